#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cl {

class Engine;
class GameObject;
class Scene;

// One entry of the scene plan: build index, scene name and its file below the content root.
struct ScenePlanEntry {
    int index = 0;
    std::string name;
    std::string file;
};

// A load asked for asynchronously; done once the scene is open, or once it was refused (then
// `refused` is set and the open scenes are as they were).
struct AsyncLoad {
    bool isDone = false;
    bool refused = false;
};

// Scene loading by build index or name. A load replaces the open scenes (all but the objects kept
// across loads) at the start of a later frame; an asynchronous one completes a frame later still;
// an additive one adds the scene's objects to the open ones. A file that cannot be read is
// refused with one log line and the open scenes stay as they are.
class SceneManager {
public:
    explicit SceneManager(Engine& e);
    ~SceneManager();

    // content/scenes/plan.json: [{"index": 0, "name": "0_Start", "file": "scenes/start.json"}, ...]
    bool loadPlan(const std::string& path, std::string& error);
    void setPlan(std::vector<ScenePlanEntry> plan) { plan_ = std::move(plan); }
    const std::vector<ScenePlanEntry>& plan() const { return plan_; }
    const ScenePlanEntry* entry(int index) const;
    const ScenePlanEntry* entry(const std::string& name) const;

    void LoadScene(int index);
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int index);
    void LoadSceneAdditive(const std::string& name);
    // A scene file outside the plan (tests, the runner's --scene FILE), next frame.
    void LoadSceneFile(const std::string& path, bool additive = false, int buildIndex = -1);

    // Reads and opens a scene file at once, outside a frame: tests and tools.
    bool openNow(const std::string& path, bool additive, int buildIndex, std::string& error);

    // The root of a template file (relative to the content root), read once and kept.
    GameObject* templateRoot(const std::string& path, std::string& error);
    // A template named by a field (a vehicle to choose from): the path is checked now, the file
    // is read when the returned stand-in is first copied. One stand-in per path.
    GameObject* templateStandIn(const std::string& path, std::string& error);
    // What a copy of `o` copies: the template a stand-in stands for, read now; else `o` itself
    // (also for a template that cannot be read: the copy is empty and the reason logged).
    const GameObject* copySource(const GameObject& o);

    int activeSceneIndex() const;

    void processDue();  // engine, frame step 1
    // Drops the loads asked for and not yet done: a tool starting over from a scene of its own.
    void cancelPending() { pending_.clear(); }

private:
    struct Pending {
        std::string file;
        std::string name;
        int index;
        bool additive;
        std::int64_t dueFrame;
        std::shared_ptr<AsyncLoad> op;
    };
    void request(const ScenePlanEntry& e, bool additive, int framesLater, std::shared_ptr<AsyncLoad> op);
    bool open(const Pending& p, std::string& error);
    struct Reading;

    Engine& engine_;
    std::vector<ScenePlanEntry> plan_;
    std::vector<Pending> pending_;
    std::map<std::string, std::unique_ptr<Scene>> templates_;
    std::vector<std::pair<std::string, std::string>> reading_;  // files being read: resolved path, as named
    std::unique_ptr<Scene> standIns_;
    std::map<std::string, GameObject*> standInByPath_;
    std::map<const GameObject*, std::string> standInPath_;
};

} // namespace cl
