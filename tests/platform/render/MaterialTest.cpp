/*
 * Loads one-object scenes from JSON text and checks how a renderer's material name becomes a
 * shared material. Each test builds the text around a material value, reads it into a scene and
 * looks at the renderer inside. A name leads to one material per engine, held by the library, so
 * paint applied through one scene shows in another.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneLoader.h"

namespace cl {
namespace {

struct Materials : ::testing::Test {
    Engine e;
    Materials() {
        e.log().setEcho(false);
        registerRenderTypes(e.types());
    }
    // The material is pasted in as raw JSON, so a name must bring its own quotes, while null and 3
    // go in bare. On failure the result is null and error says why.
    std::unique_ptr<Scene> read(const std::string& material, std::string& error) {
        return readSceneText(e, R"({"objects": [{"id": "c", "components": [{"type": "MeshRenderer", "fields": {
            "color": [0.9, 0.8, 0.1, 1], "material": )" + material + "}}]}]}",
                             "paint.json", "paint", -1, error);
    }
    // Needs a loaded scene whose first object has a MeshRenderer, as the text above gives.
    static const MeshRenderer& renderer(const Scene& s) { return *s.objects()[0]->GetComponent<MeshRenderer>(); }
};

TEST_F(Materials, OneNameIsOneMaterialAcrossScenes) {
    std::string error;
    auto menu = read(R"("coach_body_0")", error);
    ASSERT_TRUE(menu) << error;
    auto level = read(R"("coach_body_0")", error);
    ASSERT_TRUE(level) << error;
    // Until painted, each keeps its own colour.
    EXPECT_EQ(renderer(*level).drawColor(), glm::vec4(0.9f, 0.8f, 0.1f, 1));
    renderer(*menu).material->paint({1, 0, 0, 1});
    menu.reset();  // the material outlives the scene that painted it
    EXPECT_EQ(renderer(*level).drawColor(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(MaterialLibrary::of(e).get("coach_body_0").get(), renderer(*level).material.get());
    EXPECT_NE(MaterialLibrary::of(e).get("coach_body_1").get(), renderer(*level).material.get());
}

TEST_F(Materials, NoneOrAWrongValueIsSaidByName) {
    std::string error;
    auto none = read("null", error);
    ASSERT_TRUE(none) << error;
    EXPECT_EQ(renderer(*none).material, nullptr);
    // Without a material the renderer falls back to its own colour.
    EXPECT_EQ(renderer(*none).drawColor(), glm::vec4(0.9f, 0.8f, 0.1f, 1));
    EXPECT_FALSE(read("3", error));
    EXPECT_NE(error.find("MeshRenderer.material: expected a material name or null"), std::string::npos) << error;
    EXPECT_FALSE(read(R"("")", error));
    EXPECT_NE(error.find("material name may not be empty"), std::string::npos) << error;
}

} // namespace
} // namespace cl
