#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/DispatchList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace cl {

class PrefsStore;
class SceneManager;

// A part of the engine that takes part in every fixed step (the physics world).
class FixedStepSystem {
public:
    virtual ~FixedStepSystem() = default;
    virtual void step(float dt) = 0;           // after the behaviours' FixedUpdate
    virtual void dispatchContacts() = 0;       // trigger and collision callbacks, stable order
    virtual void parentChanged(GameObject& /*o*/) {}  // an object was moved under another
};

struct EngineConfig {
    Clock::Mode clock = Clock::Mode::Stepped;
    std::string contentRoot = "content";
};

// One engine context: time, scheduler, types, scenes, store, services and log. Everything a
// component needs it reaches through its object; two engines in one process share nothing.
//
// One frame (Engine::frame), in this order:
//   1. scene loads that are due finish; what they bring is created (Awake, OnEnable);
//   2. Start of every enabled behaviour on an active object that has not started yet;
//   3. fixed steps of 0.02 s of scaled time, each: FixedUpdate, the physics step, then the
//      trigger and collision callbacks (enter, stay, exit) in a stable order; at most
//      Time::kMaxFixedStepsPerFrame of them, the excess time dropped with one log line;
//   4. Update;
//   5. delayed and repeating calls and timed sequences that are due, in due-time order;
//   6. LateUpdate;
//   7. removal of objects whose destruction was requested; then the store commits the frame.
// With time scale 0 no fixed step runs and no scaled timer moves; Update still runs.
class Engine {
public:
    explicit Engine(EngineConfig cfg = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Clock& clock() { return clock_; }
    Input& input() { return input_; }
    Scheduler& scheduler() { return scheduler_; }
    TypeRegistry& types() { return types_; }
    const TypeRegistry& types() const { return types_; }
    SceneManager& scenes() { return *scenes_; }
    const EngineConfig& config() const { return config_; }
    std::string contentPath(const std::string& relative) const;

    PrefsStore& store();
    void setStore(std::unique_ptr<PrefsStore> s);

    // Typed services (physics, audio, adverts, analytics, application). Owned by the engine and
    // torn down in reverse order of installation, after every scene.
    template <class S>
    S* service() const {
        auto it = services_.find(typeid(S));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second);
    }
    template <class S>
    S& install(std::unique_ptr<S> s) {
        S& ref = *s;
        services_[typeid(S)] = s.get();
        owned_.push_back(std::shared_ptr<void>(std::move(s)));
        return ref;
    }

    void addFixedStepSystem(FixedStepSystem* s) { fixedSystems_.push_back(s); }
    void removeFixedStepSystem(FixedStepSystem* s);
    // Called at the end of every frame, after removals (the store's commit comes last).
    void addEndOfFrameHook(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

    // Steps one frame of dtUs unscaled microseconds.
    void frame(std::int64_t dtUs);
    void frames(int n, std::int64_t dtUs) {
        for (int i = 0; i < n; ++i) frame(dtUs);
    }

    // Objects.
    Scene& activeScene();
    Scene* activeScenePtr() { return active_; }
    GameObject& createObject(std::string name, Scene* scene = nullptr, GameObject* parent = nullptr);
    // A deep copy of an object and its children; references inside the copy point into the copy.
    // Into the parent's scene, else the given scene, else the active one.
    GameObject& instantiate(const GameObject& original, std::optional<glm::vec3> pos = {},
                            std::optional<glm::quat> rot = {}, GameObject* parent = nullptr,
                            Scene* scene = nullptr);
    void destroy(GameObject& o, float delaySeconds = 0.f);
    void destroyImmediate(GameObject& o);
    void destroy(Component& c);
    void dontDestroyOnLoad(GameObject& o);

    // Adds a component whose type is known by name (scene files); null if unknown.
    Component* addComponent(GameObject& o, const TypeInfo& type);
    // Calls the start and enable callbacks for objects created outside a frame's step 1.
    void awakeObject(GameObject& o);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* FindWithTag(std::string_view tag) const;  // active objects only
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* findPath(std::string_view path) const;  // in any open scene

    // Scenes (used by the scene manager).
    const std::vector<std::unique_ptr<Scene>>& openScenes() const { return scenes_list_; }
    // Takes a scene whose objects are built, opens it and creates what it brings.
    Scene& adoptScene(std::unique_ptr<Scene> s, bool makeActive);
    void unloadScene(Scene& s);
    void setActiveScene(Scene& s);
    Scene& persistentScene() { return *persistent_; }
    // Active-scene-changed notifications; a subscription ends when its owner is removed.
    void onActiveSceneChanged(Object* owner, std::function<void(Scene*, Scene*)> fn);

    // Operations and fields by name.
    bool callOperation(Component& c, std::string_view op, const Arg& arg, std::string* error = nullptr);
    // Work for Component::Invoke and timed sequences.
    bool invoke(Component& c, std::string_view op, std::int64_t delayUs, std::int64_t periodUs);
    void startTask(Component& owner, Task task);
    void resumeAfter(Task::Handle h, std::int64_t delayUs);
    void stopTasks(Component& owner);

    // Application notifications (background, quit) to every component.
    void applicationPause(bool paused);
    void applicationFocus(bool focused);
    void applicationQuit();
    bool quitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }

    // Lifecycle plumbing used by GameObject and Component.
    void componentAdded(Component& c);
    void activeChanged(GameObject& o);
    void enabledChanged(Component& c);
    void parentChanged(GameObject& o) {
        for (FixedStepSystem* s : fixedSystems_) s->parentChanged(o);
    }
    void unlist(Component& c);  // off every dispatch list (a component on its way out)

    std::uint64_t nextObjectId() { return nextObjectId_++; }
    // The engine's one copy of a tag text; objects hold a pointer to it.
    const std::string& internTag(std::string tag) { return *tags_.insert(std::move(tag)).first; }

private:
    template <class Fn>
    void forEachComponent(Fn&& fn) const;
    // Puts a component on the dispatch lists its state calls for: Start while it waits for it,
    // then the phases its type overrides, while it is enabled on an active object that stays.
    void relist(Component& c);
    DispatchKey dispatchKey(const Component& c) const;
    void setEnabledCalled(Component& c, bool on);
    void refreshEnabled(Component& c);
    void takeDown(Component& c);
    void destroyNow(GameObject& o);
    void unloadObjects(Scene& s);
    void fixedStep();

    EngineConfig config_;
    Log log_;
    Time time_;
    Clock clock_;
    Input input_;
    Scheduler scheduler_;
    TypeRegistry types_;
    std::unique_ptr<PrefsStore> store_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<Scene>> scenes_list_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::shared_ptr<void>> owned_;
    std::vector<FixedStepSystem*> fixedSystems_;
    std::vector<std::function<void()>> endOfFrame_;
    struct SceneChangeSub {
        Ref<Object> owner;
        std::function<void(Scene*, Scene*)> fn;
    };
    std::vector<SceneChangeSub> sceneChangeSubs_;
    struct TaskRec {
        Ref<Component> owner;
        Task::Handle handle;
    };
    std::unordered_map<std::uint64_t, TaskRec> tasks_;
    std::uint64_t nextTaskId_ = 1;
    DispatchList starting_, updating_, fixedUpdating_, lateUpdating_;
    std::uint64_t nextComponentSeq_ = 1;
    std::uint32_t nextSceneOrder_ = 1;  // 0 is the scene kept across loads, always first
    std::int64_t fixedAccumUs_ = 0;
    bool droppingSteps_ = false;  // the last frame hit the fixed-step cap
    std::uint64_t nextObjectId_ = 1;
    std::unordered_set<std::string> tags_;  // node-based: the texts stay put
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponents_;
    int suppressAwake_ = 0;  // objects being built (copies, scene files) wake up when complete
    bool quitRequested_ = false;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    for (const auto& s : scenes_list_)
        for (const auto& o : s->objects())
            if (!o->destroyRequested() && (includeInactive || o->activeInHierarchy()))
                for (const auto& c : o->components())
                    if (auto* t = componentAs<T>(c.get()))
                        if (includeInactive || c->enabled()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& s : scenes_list_)
        for (const auto& o : s->objects())
            if (!o->destroyRequested() && (includeInactive || o->activeInHierarchy()))
                for (const auto& c : o->components())
                    if (auto* t = componentAs<T>(c.get())) out.push_back(t);
    return out;
}

} // namespace cl
