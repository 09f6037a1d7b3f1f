/*
 * Checks how cl::findContentRoot picks the game's content folder, using real folders built in a
 * temporary directory. Each test lays out a tree with content(), then calls find(), which folds
 * the root or the error into one string to compare. The fixture makes a new directory for each
 * test and deletes it afterwards, so no layout carries over into the next.
 */
#include "platform/core/ContentRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class ContentRootTest : public ::testing::Test {
protected:
    ContentRootTest() {
        // mkdtemp writes a unique suffix over the X's in place, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/coachline-content-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    ~ContentRootTest() override {
        // With an error_code, remove_all reports a failed delete without throwing; an exception
        // leaving this destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A folder with the marker file in it.
    fs::path content(const fs::path& where) {
        fs::create_directories(where / "scenes");
        std::ofstream(where / "scenes" / "plan.json") << "[]";
        return where;
    }
    std::string find(const std::string& given, const fs::path& exeDir) {
        std::string root, error;
        if (!cl::findContentRoot(given, exeDir.string(), root, error)) return "error: " + error;
        return root;
    }

    fs::path dir_;
};

TEST_F(ContentRootTest, BuildTreeHasItNextToTheExecutable) {
    fs::create_directories(dir_ / "build");
    content(dir_ / "build" / "content");
    content(dir_ / "share" / "coachline"); // the build tree's copy comes first
    EXPECT_EQ(find("", dir_ / "build"), (dir_ / "build" / "content").string());
}

TEST_F(ContentRootTest, InstalledGameHasItInTheSharedDataFolder) {
    fs::create_directories(dir_ / "prefix" / "bin");
    // Nothing lies next to the executable in bin, so the folder is found one level up, under
    // share/coachline.
    content(dir_ / "prefix" / "share" / "coachline");
    EXPECT_EQ(find("", dir_ / "prefix" / "bin"), (dir_ / "prefix" / "share" / "coachline").string());
}

TEST_F(ContentRootTest, GivenFolderWinsAndMustBeContent) {
    fs::create_directories(dir_ / "build");
    content(dir_ / "build" / "content");
    const std::string mine = content(dir_ / "mine").string();
    EXPECT_EQ(find(mine, dir_ / "build"), mine);
    // A given folder that is not content is an error even though another would be found.
    fs::create_directories(dir_ / "empty");
    EXPECT_EQ(find((dir_ / "empty").string(), dir_ / "build"),
              "error: --content " + (dir_ / "empty").string() + ": not a content folder (it has no scenes/plan.json)");
}

TEST_F(ContentRootTest, NothingFoundNamesEveryPlaceTried) {
    fs::create_directories(dir_ / "prefix" / "bin");
    fs::create_directories(dir_ / "prefix" / "bin" / "content"); // a folder, but not content
    const std::string got = find("", dir_ / "prefix" / "bin");
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(got.rfind("error: cannot find the game's content", 0), 0u) << got;
    EXPECT_NE(got.find((dir_ / "prefix" / "bin" / "content").string()), std::string::npos) << got;
    EXPECT_NE(got.find((dir_ / "prefix" / "share" / "coachline").string()), std::string::npos) << got;
    EXPECT_NE(got.find("--content DIR"), std::string::npos) << got;
}

} // namespace
