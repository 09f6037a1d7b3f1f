/*
 * Builds a running game from a Settings: an engine with its clock, store, outside services and
 * scene plan, and the first scene opened. start does this in a fixed order and stops at the first
 * step that fails, with a message. Unless a store path or the player's own data is chosen, the
 * store lives in a temporary folder that the destructor removes. resolveScene turns a scene's
 * number, name or file into a path and index, both for start and for the script's load command.
 */
#include "app/runner/Session.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>

#include "game/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/AdvertService.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AppServices.h"
#include "platform/store/PrefsStore.h"

namespace cl {

std::string playerDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules want an absolute path, so a relative value is ignored and HOME is used. With
    // HOME unset or empty the folder is placed under the current one.
    if (xdg && *xdg == '/') return std::string(xdg) + "/coachline";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/coachline";
}

// The outside services, configured from the settings.
static void installServices(Engine& e, const Settings& s) {
    AppServices::Settings app;
    app.openLinks = s.openLinks;
    app.reachability = s.reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
    app.version = s.versionText;
    app.systemMemoryMB = s.memoryMb;
    e.install(std::make_unique<AppServices>(e, app));

    AnalyticsService::Settings an;
    // With player data on and no path given, neither branch runs and the service keeps its own
    // default path.
    if (s.analyticsPath == "-" || (s.analyticsPath.empty() && !s.playerData))
        an.path = "";
    else if (!s.analyticsPath.empty())
        an.path = s.analyticsPath;
    e.install(std::make_unique<AnalyticsService>(e, an));

    AdvertService::Settings ad;
    ad.gameId = s.adGameId;
    ad.readyDelaySeconds = s.adReadyDelay;
    ad.videoSeconds = s.adVideoSeconds;
    using PS = AdvertService::PlacementState;
    // Any other text matches none of these lines and leaves the service's default state; the
    // outcomes below work the same way.
    if (s.adState == "ready") ad.forcedState = PS::Ready;
    if (s.adState == "not-available") ad.forcedState = PS::NotAvailable;
    if (s.adState == "disabled") ad.forcedState = PS::Disabled;
    if (s.adState == "waiting") ad.forcedState = PS::Waiting;
    if (s.adState == "no-fill") ad.forcedState = PS::NoFill;
    using AO = AdvertService::AutoOutcome;
    if (s.adOutcome == "finish") ad.autoOutcome = AO::Finish;
    if (s.adOutcome == "skip") ad.autoOutcome = AO::Skip;
    if (s.adOutcome == "fail") ad.autoOutcome = AO::Fail;
    if (s.adOutcome == "never") ad.autoOutcome = AO::NeverReady;
    e.install(std::make_unique<AdvertService>(e, ad));

    AudioDevice::Mode mode = AudioDevice::Mode::Null;
    AudioDevice::parseMode(s.audio, mode);
    AudioDevice::install(e, mode);
}

Session::Session(Settings s) : settings_(std::move(s)) {}

Session::~Session() {
    engine_.reset();  // closes the store before its folder goes
    if (!scratchDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratchDir_, ec);
    }
}

// Makes the folder on the first call and reuses it afterwards. An empty result means it could not
// be made, and start then keeps the store in memory.
std::string Session::scratchFile(const std::string& name) {
    if (scratchDir_.empty()) {
        std::error_code ec;
        std::string dir = (std::filesystem::temp_directory_path(ec) / "coachline-XXXXXX").string();
        // mkdtemp creates the folder and writes its unique name over the X's in dir. scratchDir_
        // is set only after that succeeds, so the destructor removes nothing this session did not
        // create.
        if (ec || !mkdtemp(dir.data())) return {};
        scratchDir_ = dir;
    }
    return scratchDir_ + "/" + name;
}

// The plan's entry `index` becomes `file` for this run, so the game's own loads of that index
// (retry, a menu's choice) open it again.
static void standIn(SceneManager& scenes, const std::string& file, int index) {
    std::vector<ScenePlanEntry> plan = scenes.plan();
    std::error_code ec;
    // An absolute path keeps the entry independent of the current folder.
    const std::string absolute = std::filesystem::absolute(file, ec).lexically_normal().string();
    auto it = std::find_if(plan.begin(), plan.end(), [&](const ScenePlanEntry& p) { return p.index == index; });
    if (it == plan.end()) {
        // An index the plan lacks gets a new entry named after the file without its extension; an
        // existing entry keeps its name and changes only its file.
        plan.push_back({index, std::filesystem::path(file).stem().string(), absolute});
    } else {
        it->file = absolute;
    }
    scenes.setPlan(std::move(plan));
}

// Tries a build index, then a plan name, then a file on disk, so a file called 3 is taken as index
// 3. An empty scene means index 0.
bool resolveScene(Engine& e, const std::string& scene, std::string& file, int& index, std::string& error) {
    const std::string s = scene.empty() ? "0" : scene;
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 10);
    // The whole text must be a number: 12a is not an index and goes on to the name and file tests.
    if (!s.empty() && *end == '\0') {
        const ScenePlanEntry* p = e.scenes().entry(int(n));
        if (!p) {
            error = "no scene with build index " + s + " in the scene plan";
            return false;
        }
        file = e.contentPath(p->file);
        index = p->index;
        return true;
    }
    if (const ScenePlanEntry* p = e.scenes().entry(s)) {
        file = e.contentPath(p->file);
        index = p->index;
        return true;
    }
    if (std::filesystem::exists(s)) {
        file = s;
        // Stays -1 when the file is not in the plan. equivalent compares the files themselves, so
        // a relative path or a symbolic link still matches; it needs existing files, hence the
        // test before it.
        index = -1;
        // A plan scene named by its file keeps its index.
        for (const auto& p : e.scenes().plan())
            if (std::filesystem::exists(e.contentPath(p.file)) &&
                std::filesystem::equivalent(e.contentPath(p.file), s))
                index = p.index;
        return true;
    }
    error = "'" + s + "' is neither a build index, a scene name of the plan nor a scene file";
    return false;
}

bool Session::start(std::string& error) {
    EngineConfig cfg;
    cfg.clock = settings_.clock;
    cfg.contentRoot = settings_.contentRoot;
    engine_ = std::make_unique<Engine>(cfg);
    Engine& e = *engine_;
    e.log().setEcho(!settings_.quiet);
    if (!settings_.logPath.empty() && !e.log().setFile(settings_.logPath)) {
        error = "cannot open the log file " + settings_.logPath;
        return false;
    }
    registerPlatformTypes(e.types());
    registerGameTypes(e.types());

    // Shifted before the store, services and scene are set up, so they start with the chosen time.
    if (settings_.localTimeUs) e.clock().shiftLocal(*settings_.localTimeUs - e.clock().localNowUs());

    std::string storePath = settings_.storePath;
    // An explicit path wins, then the player's own folder, then the temporary one.
    if (storePath.empty()) storePath = settings_.playerData ? playerDataDir() + "/prefs.db" : scratchFile("prefs.db");
    if (storePath.empty()) {
        e.log().line("Session: no temporary folder for the store; it is kept in memory");
        e.setStore(PrefsStore::inMemory());
    } else {
        if (settings_.freshStore) {
            std::error_code ec;
            // SQLite keeps recent writes in the -wal file and its index in -shm, so a fresh store
            // means removing all three. A file that is not there is no error.
            for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(storePath + suffix, ec);
        }
        e.setStore(PrefsStore::open(storePath, e.log()));
    }

    installServices(e, settings_);

    const std::string plan = settings_.planPath.empty() ? e.contentPath("scenes/plan.json") : settings_.planPath;
    if (!e.scenes().loadPlan(plan, error)) return false;
    std::string file;
    int index = 0;
    if (!resolveScene(e, settings_.scene, file, index, error)) return false;
    // The plan entry and the index passed to openNow change together; otherwise the scene would
    // run under one index and a reload of that index would open another file.
    if (settings_.asIndex >= 0) {
        standIn(e.scenes(), file, settings_.asIndex);
        index = settings_.asIndex;
    }
    return e.scenes().openNow(file, false, index, error);
}

} // namespace cl
