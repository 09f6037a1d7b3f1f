/*
 * Runs a component-based game frame by frame and carries its objects from creation to removal.
 * Changes to an object or component end in refreshEnabled() or takeDown(), which make the
 * callbacks and, through relist(), keep the dispatch lists that frame() runs in step with the
 * component's flags. Ordinary removals are only marked and queued, then carried out near the end
 * of the frame, so callbacks do not free objects under a running phase. Delayed calls and
 * coroutines share one scheduler, which follows scaled game time.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/scene/SceneManager.h"
#include "platform/store/PrefsStore.h"

namespace cl {

// Rounds to the nearest microsecond instead of cutting off, so 0.02 s gives 20000 even if the
// product lands just below it.
std::int64_t Time::toUs(double seconds) { return std::llround(seconds * 1e6); }

// The persistent scene is made live by hand because it does not pass through adoptScene(). It goes
// in first, so searches in scene order meet it first and the destructor, going backwards, unloads
// it last.
Engine::Engine(EngineConfig cfg) : config_(std::move(cfg)), clock_(config_.clock) {
    auto persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, "");
    persistent->live_ = true;
    persistent_ = persistent.get();
    scenes_list_.push_back(std::move(persistent));
    scenes_ = std::make_unique<SceneManager>(*this);
    store_ = PrefsStore::inMemory();
}

Engine::~Engine() {
    // Scenes first (their components may still use services), then services, newest first.
    for (auto it = scenes_list_.rbegin(); it != scenes_list_.rend(); ++it) unloadObjects(**it);
    scenes_list_.clear();
    scenes_.reset();
    // A coroutine handle does not free its frame when it goes away, so sequences still waiting are
    // destroyed explicitly. The scheduler's entries for them hold only ids, not handles.
    for (auto& [id, t] : tasks_)
        if (t.handle) t.handle.destroy();
    tasks_.clear();
    scheduler_.clear();
    while (!owned_.empty()) owned_.pop_back();
    services_.clear();
}

// Empty and absolute paths come back unchanged. With the root "/opt/content", "scenes/plan.json"
// becomes "/opt/content/scenes/plan.json".
std::string Engine::contentPath(const std::string& relative) const {
    if (relative.empty() || relative.front() == '/') return relative;
    return config_.contentRoot + "/" + relative;
}

PrefsStore& Engine::store() { return *store_; }

// The old store is freed here, so references taken earlier from store() end with it. The new one
// must not be null: frame() commits to it every time.
void Engine::setStore(std::unique_ptr<PrefsStore> s) { store_ = std::move(s); }

void Engine::removeFixedStepSystem(FixedStepSystem* s) {
    fixedSystems_.erase(std::remove(fixedSystems_.begin(), fixedSystems_.end(), s), fixedSystems_.end());
}

// Every enabled, awake component on an active object, in scene, creation and component order.
// By index throughout: a callback may add objects or components.
template <class Fn>
void Engine::forEachComponent(Fn&& fn) const {
    // This full walk serves the pause, focus and quit notifications; the phases of a frame use the
    // dispatch lists instead.
    for (size_t si = 0; si < scenes_list_.size(); ++si) {
        Scene& s = *scenes_list_[si];
        for (size_t oi = 0; oi < s.objects_.size(); ++oi) {
            GameObject& o = *s.objects_[oi];
            if (o.destroyRequested_ || !o.activeInHierarchy()) continue;
            for (size_t ci = 0; ci < o.components_.size(); ++ci) {
                Component& c = *o.components_[ci];
                if (c.enabled_ && c.awoken_) fn(c);
            }
        }
    }
}

// ---- dispatch lists --------------------------------------------------------------------------

DispatchKey Engine::dispatchKey(const Component& c) const {
    // The key depends on the object's scene, so a component must leave its lists before its object
    // changes scene, or remove() would search under the wrong key.
    const GameObject& o = *c.owner_;
    return DispatchKey::of(o.scene_->order_, o.id_, c.seq_);
}

void Engine::relist(Component& c) {
    // Works out which lists the component belongs in and touches only those that differ. A
    // component not yet started belongs in the starting list alone. Once started with update and
    // late update phases, the XOR gives three bits: the starting list drops it and the other two
    // take it.
    std::uint8_t want = 0;
    if (c.enabledCalled_ && !c.owner_->destroyRequested_) want = c.started_ ? c.phases_ : Component::kStarting;
    const std::uint8_t change = want ^ c.listed_;
    if (!change) return;
    const DispatchKey k = dispatchKey(c);
    struct Listing {
        std::uint8_t bit;
        DispatchList* list;
        int callback;  // -1: none (Start is called by the frame itself)
    };
    // Each callback number picks the type's direct caller for that phase. Without a type the
    // caller is null, and the run falls back to its own virtual call.
    const Listing lists[] = {{Component::kStarting, &starting_, -1},
                             {Component::kUpdate, &updating_, DispatchList::kUpdate},
                             {Component::kFixedUpdate, &fixedUpdating_, DispatchList::kFixedUpdate},
                             {Component::kLateUpdate, &lateUpdating_, DispatchList::kLateUpdate}};
    for (auto [bit, list, callback] : lists) {
        if (!(change & bit)) continue;
        if (want & bit)
            list->add(&c, k, callback >= 0 && c.type_ ? c.type_->callers[callback] : nullptr);
        else
            list->remove(&c, k);
    }
    c.listed_ = want;
}

void Engine::unlist(Component& c) {
    // Clearing the flag for a moment makes relist() want no list at all. Restoring it leaves the
    // OnEnable/OnDisable pairing alone and lets a later relist() put the component back.
    const bool wasEnabled = c.enabledCalled_;
    c.enabledCalled_ = false;
    relist(c);
    c.enabledCalled_ = wasEnabled;
}

// The flag and the lists change together here, before the matching callback runs.
void Engine::setEnabledCalled(Component& c, bool on) {
    c.enabledCalled_ = on;
    relist(c);
}

// ---- lifecycle -------------------------------------------------------------------------------

static bool sceneLive(const GameObject& o) { return o.scene().live(); }

// The object and its descendants in depth-first order (each before its children, children in
// order), without recursion: a parent chain may be thousands of objects deep.
static std::vector<GameObject*> subtreeOf(GameObject& root) {
    std::vector<GameObject*> out, stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        out.push_back(g);
        // Pushed in reverse so that the first child is popped first: for children A and B, the
        // stack gets B then A, and A's whole subtree comes out before B.
        stack.insert(stack.end(), g->children().rbegin(), g->children().rend());
    }
    return out;
}

void Engine::refreshEnabled(Component& c) {
    const GameObject& o = c.gameObject();
    // OnEnable needs all four conditions, and losing one of them brings OnDisable. Comparing with
    // enabledCalled_ makes repeated calls harmless: a callback runs only on a change.
    const bool want = c.awoken_ && c.enabled_ && sceneLive(o) && o.activeInHierarchy();
    if (want && !c.enabledCalled_) {
        // Recorded before the callback, so a component that disables itself inside OnEnable is
        // seen as enabled and gets its OnDisable.
        setEnabledCalled(c, true);
        c.OnEnable();
    } else if (!want && c.enabledCalled_) {
        setEnabledCalled(c, false);
        c.OnDisable();
        stopTasks(c);
    }
}

// The last callbacks of a component that is going away, and off every list even if a
// callback turned it back on.
void Engine::takeDown(Component& c) {
    if (c.enabledCalled_) {
        setEnabledCalled(c, false);
        c.OnDisable();
    }
    stopTasks(c);
    // A component that never woke gets no OnDestroy, just as it never got Awake.
    if (c.awoken_) c.OnDestroy();
    unlist(c);
}

void Engine::componentAdded(Component& c) {
    // Numbers rise in the order of adding, which gives components on one object their place in the
    // dispatch order.
    c.seq_ = nextComponentSeq_++;
    if (!c.type_) c.type_ = types_.find(std::type_index(typeid(c)));
    GameObject& o = c.gameObject();
    // Nothing wakes while instantiate() is still building a copy, or while the object is inactive
    // or its scene not live. awakeObject() catches up on such components later.
    if (suppressAwake_ > 0 || !sceneLive(o) || !o.activeInHierarchy()) return;
    // Set before the call, so activating or enabling the object from within Awake cannot wake the
    // component a second time.
    c.awoken_ = true;
    c.Awake();
    refreshEnabled(c);
}

// Visits the object's components, then those of each child that `enter` admits, depth first.
// By index throughout, each list read as it stands when reached: a callback may add
// components or children.
template <class Enter, class Fn>
static void forEachInTree(GameObject& root, Enter&& enter, Fn&& fn) {
    struct At {
        GameObject* object;
        size_t child;
    };
    std::vector<At> stack{{&root, 0}};
    for (size_t i = 0; i < root.components().size(); ++i) fn(*root.components()[i]);
    while (!stack.empty()) {
        At& top = stack.back();
        if (top.child >= top.object->children().size()) {
            stack.pop_back();
            continue;
        }
        // The child index moves on before any callback runs, and `top` is not used afterwards: the
        // push_back below may reallocate the stack and leave the reference dangling.
        GameObject& g = *top.object->children()[top.child++];
        if (!enter(g)) continue;
        for (size_t i = 0; i < g.components().size(); ++i) fn(*g.components()[i]);
        stack.push_back({&g, 0});
    }
}

void Engine::awakeObject(GameObject& o) {
    if (!sceneLive(o) || !o.activeInHierarchy()) return;
    // An inactive child is not entered, so its whole branch stays asleep until that child is
    // activated.
    forEachInTree(
        o, [](GameObject& g) { return sceneLive(g) && g.activeInHierarchy(); },
        [this](Component& c) {
            // Components that woke earlier skip Awake but still go through refreshEnabled(), which
            // is how a reactivated object gets OnEnable again.
            if (!c.awoken_) {
                c.awoken_ = true;
                c.Awake();
            }
            refreshEnabled(c);
        });
}

void Engine::activeChanged(GameObject& o) {
    if (suppressAwake_ > 0 || !sceneLive(o)) return;
    if (o.activeInHierarchy()) {
        awakeObject(o);
        return;
    }
    // Going inactive, every branch is entered; components that were not enabled are left alone by
    // refreshEnabled().
    forEachInTree(o, [](GameObject&) { return true; }, [this](Component& c) { refreshEnabled(c); });
}

void Engine::enabledChanged(Component& c) {
    if (suppressAwake_ > 0 || !sceneLive(c.gameObject())) return;
    if (c.enabled_ && !c.awoken_ && c.gameObject().activeInHierarchy()) {
        c.awoken_ = true;
        c.Awake();
    }
    refreshEnabled(c);
}

// ---- objects ---------------------------------------------------------------------------------

Scene& Engine::activeScene() { return active_ ? *active_ : *persistent_; }

GameObject& Engine::createObject(std::string name, Scene* scene, GameObject* parent) {
    // A parent decides the scene, even over a `scene` passed in. With neither, the object goes to
    // the active scene, or to the persistent one if none is active.
    Scene& s = parent ? parent->scene() : (scene ? *scene : activeScene());
    auto obj = std::make_unique<GameObject>(*this, s, std::move(name));
    GameObject& ref = *obj;
    s.objects_.push_back(std::move(obj));
    if (parent) ref.setParentRaw(parent);
    return ref;
}

Component* Engine::addComponent(GameObject& o, const TypeInfo& type) {
    std::unique_ptr<Component> c = type.create();
    // Filled in before the object takes the component, because componentAdded() and relist() read
    // these fields.
    c->type_ = &type;
    c->phases_ = type.phases;
    Component* raw = c.get();
    o.attach(std::move(c));
    return raw;
}

GameObject& Engine::instantiate(const GameObject& original, std::optional<glm::vec3> pos,
                                std::optional<glm::quat> rot, GameObject* parent, Scene* scene) {
    // A template named by a scene field is read at its first copy.
    if (const GameObject* src = scenes_ ? scenes_->copySource(original) : &original; src != &original)
        return instantiate(*src, pos, rot, parent, scene);
    // Copies in two passes. The first builds the objects and components and records
    // original-to-copy pairs in `remap`; the second copies fields. A field may refer to something
    // later in the tree, so its copy must exist before fields are handled.
    Remap remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // A counter rather than a flag, so nested suppressions end only with the outermost. It keeps
    // Awake from running on components whose fields are not filled in yet.
    ++suppressAwake_;
    std::function<GameObject&(const GameObject&, GameObject*, Scene*)> clone =
        [&](const GameObject& src, GameObject* par, Scene* scene) -> GameObject& {
        GameObject& dst = createObject(src.name(), scene, par);
        dst.tag_ = src.tag_;
        dst.setActiveSelfRaw(src.activeSelf_);
        dst.transform_.setLocalPosition(src.transform().localPosition());
        dst.transform_.setLocalRotation(src.transform().localRotation());
        dst.transform_.setLocalScale(src.transform().localScale());
        remap.map[&src] = &dst;
        for (const auto& c : src.components()) {
            if (!c->type_) {
                log_.line("instantiate: " + src.name() + " carries a component of no bound type; not copied");
                continue;
            }
            Component* copy = addComponent(dst, *c->type_);
            copy->enabled_ = c->enabled_;
            remap.map[c.get()] = copy;
            pairs.emplace_back(c.get(), copy);
        }
        for (const GameObject* ch : src.children()) clone(*ch, &dst, scene);
        return dst;
    };
    Scene* target = parent ? &parent->scene() : (scene ? scene : &activeScene());
    GameObject& root = clone(original, parent, target);
    for (auto& [src, dst] : pairs) {
        const TypeInfo& t = *src->type_;
        void* d = t.self(dst);
        const void* s = t.self(const_cast<Component*>(src));
        for (const auto& f : t.fields) f.copy(s, d, remap);
    }
    // Set once the root has its parent, replacing the placement copied from the original.
    if (pos) root.transform().setPosition(*pos);
    if (rot) root.transform().setRotation(*rot);
    // Lifted before waking the copy, so that whatever its Awake callbacks create wakes at once. If
    // the copied root is inactive, awakeObject() returns and the copy wakes on activation.
    --suppressAwake_;
    awakeObject(root);
    return root;
}

void Engine::destroy(GameObject& o, float delaySeconds) {
    if (delaySeconds > 0.f) {
        // The object may be gone before the delay ends, so the call holds a Ref and checks it. The
        // delay counts in scaled time: 0.5 s asked at 2000000 us falls due at 2500000 us, and a
        // time scale of 0 holds it back.
        Ref<GameObject> ref(&o);
        scheduler_.schedule(nullptr, "Destroy", time_.timeUs + Time::toUs(delaySeconds), 0, [this, ref] {
            if (GameObject* g = ref.get()) destroy(*g);
        });
        return;
    }
    if (o.destroyRequested_) return;
    // The whole subtree is on its way out: none of it gets further callbacks this frame.
    for (GameObject* g : subtreeOf(o)) {
        // With the mark set, relist() wants no list, so these components drop out of the phases at
        // once. The memory stays until frame() empties the queue.
        g->destroyRequested_ = true;
        for (const auto& c : g->components()) relist(*c);
    }
    destroyQueue_.emplace_back(&o);
}

// Unlike an object, the component is not marked, so it keeps getting callbacks until the queue is
// handled. Queuing it twice is harmless, since the second Ref is empty by then.
void Engine::destroy(Component& c) { destroyComponents_.emplace_back(&c); }

void Engine::destroyImmediate(GameObject& o) { destroyNow(o); }

void Engine::destroyNow(GameObject& o) {
    // The whole subtree: callbacks first (children before parents), then the objects go.
    const std::vector<GameObject*> subtree = subtreeOf(o);
    // A parent precedes its children in the subtree list, so walking it backwards takes children
    // first. Components of each object also go newest first.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject& g = **it;
        g.destroyRequested_ = true;
        for (size_t i = g.components().size(); i-- > 0;) takeDown(*g.components()[i]);
    }
    // The parent outlives this object, so its child list must let go of the pointer before the
    // object is freed.
    if (o.parent_) {
        auto& sib = o.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o), sib.end());
        o.parent_ = nullptr;
    }
    std::unordered_set<GameObject*> doomed(subtree.begin(), subtree.end());
    Scene& s = o.scene();
    // Objects are moved here first, so the scene's list is whole again before any destructor runs.
    std::vector<std::unique_ptr<GameObject>> removed;
    auto& objs = s.objects_;
    auto keep = std::stable_partition(objs.begin(), objs.end(), [&](const auto& p) { return !doomed.count(p.get()); });
    std::move(keep, objs.end(), std::back_inserter(removed));
    objs.erase(keep, objs.end());
    // Children before parents.
    std::sort(removed.begin(), removed.end(), [](const auto& a, const auto& b) { return a->id() > b->id(); });
    // Cleared before anything is freed, so that no parent is left holding pointers to children
    // already gone.
    for (auto& g : removed) g->children_.clear();
    removed.clear();
}

void Engine::dontDestroyOnLoad(GameObject& o) {
    // The whole tree moves, even when called on a child, because parents and children share a
    // scene.
    GameObject* root = o.root();
    if (&root->scene() == persistent_) return;
    Scene& from = root->scene();
    const std::vector<GameObject*> subtree = subtreeOf(*root);
    // Their place in the dispatch order follows their scene.
    for (GameObject* g : subtree)
        for (const auto& c : g->components()) unlist(*c);
    std::unordered_set<GameObject*> moving(subtree.begin(), subtree.end());
    auto& objs = from.objects_;
    auto keep = std::stable_partition(objs.begin(), objs.end(), [&](const auto& p) { return !moving.count(p.get()); });
    for (auto it = keep; it != objs.end(); ++it) {
        (*it)->scene_ = persistent_;
        persistent_->objects_.push_back(std::move(*it));
    }
    objs.erase(keep, objs.end());
    // Restores creation order among the persistent objects, which the walks over a scene rely on.
    std::stable_sort(persistent_->objects_.begin(), persistent_->objects_.end(),
                     [](const auto& a, const auto& b) { return a->id() < b->id(); });
    // Only now does each object point to its new scene, so the keys worked out here are the new
    // ones.
    for (GameObject* g : subtree)
        for (const auto& c : g->components()) relist(*c);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    // Returns the first match in scene order, then object order. Inactive objects and those marked
    // for removal are passed over.
    for (const auto& s : scenes_list_)
        for (const auto& o : s->objects())
            if (!o->destroyRequested() && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& s : scenes_list_)
        for (const auto& o : s->objects())
            if (!o->destroyRequested() && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

GameObject* Engine::findPath(std::string_view path) const {
    // The active scene first, then the others in load order.
    if (active_)
        if (GameObject* o = active_->findPath(path)) return o;
    for (const auto& s : scenes_list_)
        if (s.get() != active_)
            if (GameObject* o = s->findPath(path)) return o;
    return nullptr;
}

// ---- scenes ----------------------------------------------------------------------------------

Scene& Engine::adoptScene(std::unique_ptr<Scene> s, bool makeActive) {
    Scene& ref = *s;
    // Must come before waking, since awakeObject() ignores objects of a scene that is not live.
    // The rising order number places later scenes after earlier ones in each phase.
    ref.live_ = true;
    ref.order_ = nextSceneOrder_++;
    scenes_list_.push_back(std::move(s));
    // Done before the roots wake, so objects created in Awake without a named scene land in this
    // one.
    if (makeActive) setActiveScene(ref);
    // The roots as they stand: waking one may move it across scenes (kept across loads) or
    // create more, which wake by themselves since the scene is live now.
    std::vector<Ref<GameObject>> roots;
    for (const auto& o : ref.objects_)
        if (!o->parent()) roots.emplace_back(o.get());
    for (const Ref<GameObject>& r : roots)
        if (GameObject* o = r.get()) awakeObject(*o);
    return ref;
}

void Engine::unloadObjects(Scene& s) {
    // Runs the last callbacks, newest object first, but frees nothing: the objects remain until
    // the scene itself is erased.
    s.unloading_ = true;
    for (size_t i = s.objects_.size(); i-- > 0;) {
        GameObject& g = *s.objects_[i];
        g.destroyRequested_ = true;
        for (size_t k = g.components().size(); k-- > 0;) takeDown(*g.components()[k]);
    }
    s.live_ = false;
}

void Engine::unloadScene(Scene& s) {
    if (&s == persistent_) return;
    unloadObjects(s);
    // Leaves no active scene, so activeScene() answers with the persistent one. The change
    // handlers are not called for this.
    if (active_ == &s) active_ = nullptr;
    scenes_list_.erase(std::remove_if(scenes_list_.begin(), scenes_list_.end(),
                                      [&](const auto& p) { return p.get() == &s; }),
                       scenes_list_.end());
}

void Engine::setActiveScene(Scene& s) {
    Scene* old = active_;
    // Switched before the handlers run, so they see the new scene as active. `old` is null when
    // the previous one was unloaded.
    active_ = &s;
    if (old == &s) return;
    auto subs = sceneChangeSubs_;  // a handler may subscribe or destroy
    for (auto& sub : subs)
        if (sub.owner) sub.fn(old, &s);
}

void Engine::onActiveSceneChanged(Object* owner, std::function<void(Scene*, Scene*)> fn) {
    // Subscriptions end with their owner. Dead ones are skipped when a change is announced and
    // cleared out here, at the next subscription.
    sceneChangeSubs_.erase(std::remove_if(sceneChangeSubs_.begin(), sceneChangeSubs_.end(),
                                          [](const SceneChangeSub& s) { return !s.owner; }),
                           sceneChangeSubs_.end());
    sceneChangeSubs_.push_back({Ref<Object>(owner), std::move(fn)});
}

// ---- operations, delayed calls, sequences ----------------------------------------------------

bool Engine::callOperation(Component& c, std::string_view opName, const Arg& arg, std::string* error) {
    const TypeInfo* t = c.typeInfo();
    const OpInfo* op = t ? t->op(opName) : nullptr;
    if (!op) {
        if (error) *error = "no operation '" + std::string(opName) + "' on " + c.typeName();
        return false;
    }
    // The operation runs only if the name is known and the argument converts to the kind it takes;
    // otherwise the component is untouched. `error` may be null.
    Arg converted;
    if (!convertArg(arg, op->arg, converted)) {
        if (error)
            *error = "operation '" + std::string(opName) + "' of " + c.typeName() + " takes " + argKindName(op->arg);
        return false;
    }
    op->call(t->self(&c), converted);
    return true;
}

bool Engine::invoke(Component& c, std::string_view opName, std::int64_t delayUs, std::int64_t periodUs) {
    const TypeInfo* t = c.typeInfo();
    const OpInfo* op = t ? t->op(opName) : nullptr;
    if (!op) {
        log_.line("Invoke: no operation '" + std::string(opName) + "' on " + c.typeName() + " of " +
                  c.gameObject().name() + "; not scheduled");
        return false;
    }
    Component* comp = &c;
    // The name is looked up now, so an unknown one is reported at the request and not when the
    // call falls due. A negative delay counts as zero.
    void* self = t->self(comp);
    scheduler_.schedule(comp, std::string(opName), time_.timeUs + std::max<std::int64_t>(delayUs, 0), periodUs,
                        [op, self] { op->call(self, Arg{}); });
    return true;
}

void Engine::startTask(Component& owner, Task task) {
    // Ownership of the coroutine frame passes from the Task to tasks_. An empty task is ignored.
    Task::Handle h = task.release();
    if (!h) return;
    const std::uint64_t id = nextTaskId_++;
    // The promise needs both fields before the first resume, because a wait inside the sequence
    // uses them to schedule its own continuation.
    h.promise().engine = this;
    h.promise().id = id;
    tasks_[id] = TaskRec{Ref<Component>(&owner), h};
    // Runs at once up to its first wait, as a sequence started from a callback does.
    h.resume();
    // Looked up again because the sequence may have started others and changed the map. One that
    // finished without waiting is freed here.
    auto it = tasks_.find(id);
    if (it != tasks_.end() && it->second.handle.done()) {
        it->second.handle.destroy();
        tasks_.erase(it);
    }
}

void Engine::resumeAfter(Task::Handle h, std::int64_t delayUs) {
    const std::uint64_t id = h.promise().id;
    // Captures the id and not the handle, which could point to a frame already destroyed by the
    // time the call is due.
    scheduler_.schedule(nullptr, "sequence", time_.timeUs + std::max<std::int64_t>(delayUs, 0), 0, [this, id] {
        auto it = tasks_.find(id);
        if (it == tasks_.end()) return;
        // The owner is gone or stopTasks() let go of it, so the sequence is freed at its wake-up
        // time instead of being resumed.
        if (!it->second.owner) {
            it->second.handle.destroy();
            tasks_.erase(it);
            return;
        }
        Task::Handle hh = it->second.handle;
        hh.resume();
        it = tasks_.find(id);
        if (it != tasks_.end() && it->second.handle.done()) {
            it->second.handle.destroy();
            tasks_.erase(it);
        }
    });
}

void Engine::stopTasks(Component& owner) {
    // Stopping only clears the owner. The frame stays in tasks_ until resumeAfter() finds it
    // without one, or the engine is destroyed.
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        if (it->second.owner.get() == &owner) {
            // A sequence may stop its own owner; its frame is then destroyed when it suspends.
            it->second.owner.reset();
            ++it;
        } else {
            ++it;
        }
    }
}

void WaitSeconds::await_suspend(Task::Handle h) const { h.promise().engine->resumeAfter(h, Time::toUs(seconds)); }
// One frame: due at the current time, picked up by the next frame's step 5.
void NextFrame::await_suspend(Task::Handle h) const { h.promise().engine->resumeAfter(h, 0); }

// ---- application -----------------------------------------------------------------------------

void Engine::applicationPause(bool paused) {
    forEachComponent([&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::applicationFocus(bool focused) {
    forEachComponent([&](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::applicationQuit() {
    forEachComponent([](Component& c) { c.OnApplicationQuit(); });
}

// ---- the frame -------------------------------------------------------------------------------

void Engine::fixedStep() {
    time_.inFixedStep = true;
    const float dt = Time::fixedDeltaTime();
    // Code run in a fixed step reads the step length as its delta; frame() puts the frame's own
    // value back afterwards.
    time_.deltaTime = dt;
    fixedUpdating_.run([](Component& c) { c.FixedUpdate(); });
    // Two loops, so contacts are reported only after each system has moved on by this step.
    for (FixedStepSystem* s : fixedSystems_) s->step(dt);
    for (FixedStepSystem* s : fixedSystems_) s->dispatchContacts();
    time_.inFixedStep = false;
}

void Engine::frame(std::int64_t dtUs) {
    dtUs = std::clamp<std::int64_t>(dtUs, 0, Time::kMaxFrameUs);
    // A negative time scale counts as 0. With 16000 us and a scale of 0.5, game time advances by
    // 8000 us while unscaled time and the clock advance by the full 16000.
    const std::int64_t scaledUs = std::llround(double(dtUs) * std::max(0.f, time_.timeScale));
    time_.unscaledTimeUs += dtUs;
    time_.timeUs += scaledUs;
    time_.unscaledDeltaTime = float(double(dtUs) * 1e-6);
    time_.deltaTime = float(double(scaledUs) * 1e-6);
    ++time_.frameCount;
    clock_.advance(dtUs);
    input_.beginFrame();

    // 1. Scene loads that are due.
    scenes_->processDue();

    // 2. Start.
    starting_.run([this](Component& c) {
        // Marked and relisted before Start, so the component already stands in its phase lists for
        // the rest of this frame, and disabling itself in Start takes it off the right ones.
        c.started_ = true;
        relist(c);
        c.Start();
    });

    // 3. Fixed steps.
    fixedAccumUs_ += scaledUs;
    // Scaled time gathers until it fills whole steps, and the remainder carries over to the next
    // frame. If two more than the maximum are wanted, two steps' worth is dropped and exactly the
    // maximum run, so one slow frame cannot pile up work for the next.
    const std::int64_t wanted = fixedAccumUs_ / Time::kFixedStepUs;
    if (wanted > Time::kMaxFixedStepsPerFrame) {
        const std::int64_t droppedUs = (wanted - Time::kMaxFixedStepsPerFrame) * Time::kFixedStepUs;
        fixedAccumUs_ -= droppedUs;
        if (!droppingSteps_)
            log_.line("engine: a frame wanted " + std::to_string(wanted) + " fixed steps; ran " +
                      std::to_string(Time::kMaxFixedStepsPerFrame) + " and dropped " +
                      std::to_string(droppedUs / 1000) + " ms of physics time (logged once while it lasts)");
        droppingSteps_ = true;
    } else {
        // A frame within the limit ends the episode, so the next overload is logged again.
        droppingSteps_ = false;
    }
    while (fixedAccumUs_ >= Time::kFixedStepUs) {
        fixedAccumUs_ -= Time::kFixedStepUs;
        time_.fixedTimeUs += Time::kFixedStepUs;
        fixedStep();
    }
    // Needed because each fixed step overwrote deltaTime.
    time_.deltaTime = float(double(scaledUs) * 1e-6);

    // 4. Update.
    updating_.run([](Component& c) { c.Update(); });

    // 5. Delayed calls and timed sequences.
    scheduler_.runDue(time_.timeUs);

    // 6. LateUpdate.
    lateUpdating_.run([](Component& c) { c.LateUpdate(); });

    // 7. Removals, then the frame's store writes.
    while (!destroyQueue_.empty() || !destroyComponents_.empty()) {
        // Taken out of the member first, so requests made by the callbacks below go into a fresh
        // queue and do not disturb this loop.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (const Ref<Component>& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            GameObject& o = c->gameObject();
            // The object is going as a whole, and destroyNow() will take this component down with
            // it.
            if (o.destroyRequested_) continue;
            auto& list = o.components_;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it == list.end()) continue;
            takeDown(*c);
            list.erase(it);
        }
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const Ref<GameObject>& g : queue)
            if (g) destroyNow(*g);  // a parent's removal may already have taken it
    }
    // Hooks run after the removals and before the commit, so what they write to the store belongs
    // to this frame.
    for (auto& hook : endOfFrame_) hook();
    store_->commitFrame();
}

} // namespace cl
