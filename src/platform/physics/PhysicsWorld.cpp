/*
 * Runs physics on Bullet and turns its results into trigger and collision callbacks. Components
 * register under stable keys and queue changes; sync() compares what should exist with the built
 * PhysicsBody hosts, rebuilds those that differ and copies poses moved by code into Bullet. step()
 * syncs, advances Bullet once, writes poses back and diffs the pairs it finds against the last
 * step's into pending events. dispatchContacts() delivers these afterwards, while a collider that
 * leaves gets its exits at once through dropPairsOf. Raycasts sync first too, so they see the
 * current scene.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Rigidbody.h"

namespace cl {

namespace {

// A manifold point this close still counts as touching: resting contacts hover around zero.
constexpr btScalar kTouchDistance = 0.01f;

// Maps a child index reported by Bullet to the collider at that place in the compound. An index
// out of range, such as -1, falls back to the first collider; null comes back just for a body
// without colliders.
Collider* colliderAt(const PhysicsBody& h, int index) {
    if (h.colliders.empty()) return nullptr;
    if (index < 0 || index >= int(h.colliders.size())) index = 0;
    return h.colliders[size_t(index)];
}

// Relies on buildHost setting the user pointer of the Bullet objects it makes to their
// PhysicsBody.
PhysicsBody* hostOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

bool moving(PhysicsBody::Kind k) { return k == PhysicsBody::Kind::Dynamic || k == PhysicsBody::Kind::Kinematic; }

// Bullet scales velocity by (1 - damping)^dt, so 1 - exp(-drag) makes it decay as exp(-drag * dt).
// Drag 0 gives 0 and drag 1 gives about 0.632; from about 6.9 upwards the cap of 0.999 holds.
// Negative drag counts as 0.
float dampingOf(float drag) { return std::clamp(1.f - std::exp(-std::max(drag, 0.f)), 0.f, 0.999f); }

// Bullet walks all its objects every step, twice: to refresh the bounds of the active ones and
// to save the poses of kinematic ones. A town's static bodies, most of the world, are neither:
// Bullet puts a static body to sleep when it is added and nothing in a step wakes one (waking
// without force passes static bodies by; this engine forces only dynamic ones). This world walks
// the other objects only, in Bullet's own order, so the same calls are made in the same order.
class BulletWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    using btDiscreteDynamicsWorld::addRigidBody;

    // The overrides that add or remove objects mark the filtered list stale rather than patch it,
    // because a removal reorders Bullet's own array and the two orders have to match.
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
        stale_ = true;
    }
    void removeCollisionObject(btCollisionObject* o) override {
        btDiscreteDynamicsWorld::removeCollisionObject(o);
        stale_ = true;
    }
    void addRigidBody(btRigidBody* b, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(b, group, mask);
        stale_ = true;
    }
    void removeRigidBody(btRigidBody* b) override {
        btDiscreteDynamicsWorld::removeRigidBody(b);
        stale_ = true;
    }

    void updateAabbs() override {
        // When a refresh of the whole world is asked for, static bodies count too, so the filtered
        // list would be too short.
        if (m_forceUpdateAllAabbs) return btDiscreteDynamicsWorld::updateAabbs();
        for (btCollisionObject* o : unfixed())
            if (o->isActive()) updateSingleAabb(o);
    }

protected:
    // Bullet works out a kinematic body's velocity here from how far its pose moved since the last
    // save. Bodies in playback take part as well: they carry the kinematic flag while their host's
    // kind stays Dynamic.
    void saveKinematicState(btScalar dt) override {
        for (btCollisionObject* o : unfixed())
            if (btRigidBody* b = btRigidBody::upcast(o); b && b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject())
                b->saveKinematicState(dt);
    }

private:
    // The objects other than static bodies, in the world's order (which a removal reshuffles).
    const std::vector<btCollisionObject*>& unfixed() {
        // The list is rebuilt on first use after a change, so adding many bodies in a row costs
        // one rebuild. The host's kind is read at that point, which means the user pointer must be
        // set before the next step.
        if (stale_) {
            stale_ = false;
            unfixed_.clear();
            for (int i = 0; i < m_collisionObjects.size(); ++i) {
                const PhysicsBody* h = hostOf(m_collisionObjects[i]);
                // An object without a host is kept, as nothing shows that it is static.
                if (!h || h->kind != PhysicsBody::Kind::Static) unfixed_.push_back(m_collisionObjects[i]);
            }
        }
        return unfixed_;
    }

    std::vector<btCollisionObject*> unfixed_;
    bool stale_ = true;
};

// Which children of `other` exactly touch or overlap the object it is tested against.
struct ExactTest : btCollisionWorld::ContactResultCallback {
    explicit ExactTest(std::vector<int>& out) : children(out) {}
    const btCollisionObject* other = nullptr;
    std::vector<int>& children;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are still apart, with a positive distance; those are
        // near misses and do not count as an overlap.
        if (cp.getDistance() > 0) return 0;
        int idx = -1;
        // Bullet may pass the two objects in either order, so the index is taken from the side
        // that is `other`. One child can give several points, and the search below lists it once.
        if (w0->getCollisionObject() == other)
            idx = index0;
        else if (w1->getCollisionObject() == other)
            idx = index1;
        if (std::find(children.begin(), children.end(), idx) == children.end()) children.push_back(idx);
        return 0;
    }
};

// The one pair-diff of a step: a pair found again after it was announced carries on; the
// events go out as new pairs, then pairs carrying on (when the kind has such events), then
// pairs that ended (kept aside until delivered), each in key order.
template <class Key, class Pair, class Kind>
void diffPairs(PairTable<Key, Pair>& last, PairTable<Key, Pair>& now, PairTable<Key, Pair>& exited,
               std::vector<std::pair<Kind, Key>>& events, Kind enter, std::optional<std::type_identity_t<Kind>> stay,
               std::type_identity_t<Kind> exit) {
    // The announced flag is set on delivery, not here, so a pair whose enter was not delivered is
    // announced again. Traced for a trigger pair: found in step 1, it queues an enter; delivered
    // and found in step 2, it queues a stay; missing in step 3, it queues an exit and moves to
    // `exited`.
    for (auto& e : now.entries())
        if (const Pair* old = last.find(e.key); old && old->announced) e.value.announced = true;
    for (auto& e : now.entries())
        if (!e.value.announced) events.emplace_back(enter, e.key);
    if (stay)
        for (auto& e : now.entries())
            if (e.value.announced) events.emplace_back(*stay, e.key);
    // A pair that ended before its enter was delivered is dropped without a word, so receivers get
    // no exit without an enter.
    for (auto& e : last.entries())
        if (e.value.announced && !now.find(e.key)) {
            exited.put(e.key, e.value);
            events.emplace_back(exit, e.key);
        }
    // After the swap `last` holds this step's pairs, which is where dispatchContacts looks them up
    // and marks them announced.
    last.swap(now);
    now.clear();
}

// Remembers which compound child the nearest hit belongs to, which the base class does not keep.
struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    int child = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex. It reports a
        // hit when it is nearer than the best so far, so overwriting `child` on each call leaves
        // the nearest one.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Bullet asks before it tests two children of compound shapes; every child shape names its host
// and index, so an ignored collider pair is skipped even where the bodies touch elsewhere.
bool childShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    // The pointer and index were put on the shape by buildHost. A shape without a host, such as
    // the placeholder of a body without colliders, is left to collide as usual.
    const auto* ha = static_cast<const PhysicsBody*>(a->getUserPointer());
    const auto* hb = static_cast<const PhysicsBody*>(b->getUserPointer());
    if (!ha || !hb || !ha->world) return true;
    return ha->world->childPairCollides(*ha, a->getUserIndex(), *hb, b->getUserIndex());
}

} // namespace

// The key is the object's id and the component's place in its list: the third component of object
// 7 gets {7, 2}. A component that is not in the list gets the index one past the end.
StableKey stableKeyOf(const Component& c) {
    const auto& list = c.gameObject().components();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c) return {c.gameObject().id(), std::uint32_t(i)};
    return {c.gameObject().id(), std::uint32_t(list.size())};
}

GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

// Bullet's parts are built in the order they depend on each other: the configuration feeds the
// dispatcher, and the world takes raw pointers to the dispatcher, broadphase, solver and
// configuration. These must therefore outlive the world.
PhysicsWorld::PhysicsWorld(Engine& e) : engine_(e) {
    // Bullet's pools are written through when made (4096 contact manifolds, ~4 MB resident) and
    // a level touches a few dozen; past the pool Bullet allocates each one, with the same results.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<BulletWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    // Ghost objects learn of their overlaps through this callback; without it the trigger ghosts
    // would list no overlapping objects and no trigger event would come out.
    ghostCallback_ = std::make_unique<btGhostPairCallback>();
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostCallback_.get());
    world_->setGravity(btVector3(0.f, -9.81f, 0.f));
    // Bullet refreshes the bounds of moving bodies only; followTransforms refreshes those of
    // objects moved by code. A town's thousands of still colliders cost nothing per step.
    world_->setForceUpdateAllAabbs(false);
    // Process-wide hooks, but stateless: each shape leads back to its own world.
    gCompoundCompoundChildShapePairCallback = childShapesCollide;
    gCompoundChildShapePairCallback = childShapesCollide;
}

// Listeners are cleared before the hosts go, so destroyHost does not call bodyRemoved on them
// during teardown. The hosts are destroyed while the Bullet world still exists, since their
// objects have to be removed from it.
PhysicsWorld::~PhysicsWorld() {
    engine_.removeFixedStepSystem(this);
    listeners_.clear();
    for (auto& [key, h] : hosts_) destroyHost(*h);
    hosts_.clear();
    hostOrder_.clear();
    bodyHosts_.clear();
    triggerHosts_.clear();
    unfixedHosts_.clear();
}

// Creates the world on first use, hands it to the engine and registers it for fixed steps. Code
// that must not create one asks engine.service instead.
PhysicsWorld& PhysicsWorld::of(Engine& e) {
    if (PhysicsWorld* w = e.service<PhysicsWorld>()) return *w;
    PhysicsWorld& w = e.install(std::make_unique<PhysicsWorld>(e));
    e.addFixedStepSystem(&w);
    return w;
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(world_->getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
    world_->setGravity(toBt(g));
    // Bullet's own setGravity passes over sleeping bodies, so this loop sets the value on the
    // dynamic ones itself and wakes them; otherwise a body at rest would hang on to its old
    // gravity.
    for (auto& [k, h] : hosts_)
        if (h->kind == PhysicsBody::Kind::Dynamic && h->useGravity) {
            h->rigid->setGravity(toBt(g));
            h->rigid->activate();
        }
}

// ---- components ------------------------------------------------------------------------------

namespace {
// A component removed earlier on the same object shifts the indices; keep keys unique anyway.
template <class M, class T>
StableKey freeKey(const M& map, const StableKey& want, const T* self) {
    // With {7, 2} taken by another component the result is {7, 65538}, far above normal indices.
    // An entry that is already `self` is accepted, so registering the same component again keeps
    // its key.
    StableKey k = want;
    for (auto it = map.find(k); it != map.end() && it->second != self; it = map.find(k)) k.component += 1u << 16;
    return k;
}
} // namespace

// Nothing is built here: the key is queued, and the Bullet side follows at the next sync. Enabling
// many colliders at once therefore costs one rebuild.
void PhysicsWorld::colliderEnabled(Collider& c) {
    c.key_ = freeKey(colliders_, stableKeyOf(c), &c);
    c.inWorld_ = true;
    colliders_[c.key_] = &c;
    changedColliders_.push_back(c.key_);
    dirty_ = true;
}

void PhysicsWorld::colliderDisabled(Collider& c) {
    if (!c.inWorld_) return;
    c.inWorld_ = false;
    colliders_.erase(c.key_);
    // The body that carried the collider must be rebuilt without it. The collider's own key is
    // queued too, for a host filed under that key, as static and trigger colliders have.
    if (c.host_) changedHosts_.push_back(c.host_->key);
    changedHosts_.push_back(c.key_);
    c.host_ = nullptr;
    dirty_ = true;
    // This comes last because it runs user callbacks, which should find the collider already out
    // of the world and the change already queued.
    dropPairsOf(c);
}

void PhysicsWorld::rigidbodyEnabled(Rigidbody& r) {
    r.key_ = freeKey(rigidbodies_, stableKeyOf(r), &r);
    r.inWorld_ = true;
    r.world_ = this;
    rigidbodies_[r.key_] = &r;
    rebuildAll_ = true;  // the colliders below it change body
    dirty_ = true;
}

void PhysicsWorld::rigidbodyDisabled(Rigidbody& r) {
    if (!r.inWorld_) return;
    // The velocities move to the component, so a body built after enabling it again goes on at the
    // speed it had. buildHost reads them back.
    if (r.body_) {
        r.pendingVelocity_ = toGlm(r.body_->getLinearVelocity());
        r.pendingAngular_ = toGlm(r.body_->getAngularVelocity());
    }
    r.inWorld_ = false;
    // The Bullet body itself lives on until the next ensureBuilt drops its host; the component
    // lets go of it now.
    r.body_ = nullptr;
    rigidbodies_.erase(r.key_);
    // The host's pointer must not outlive the component.
    if (auto it = hosts_.find(r.key_); it != hosts_.end()) it->second->rigidbody = nullptr;
    rebuildAll_ = true;
    dirty_ = true;
}

// Before the host is built there is nothing to switch, and buildHost applies the flag itself. The
// pointer check rules out a host under the same key that belongs to another component or has lost
// its own.
void PhysicsWorld::playbackChanged(Rigidbody& r) {
    if (auto it = hosts_.find(r.key_); it != hosts_.end() && it->second->rigidbody == &r)
        applyPlayback(*it->second, r.playback_);
}

void PhysicsWorld::applyPlayback(PhysicsBody& h, bool on) {
    btRigidBody* b = h.rigid;
    // Playback applies to dynamic bodies only, and a repeated call with the same value must not
    // overwrite the saved activation state.
    if (!b || h.kind != PhysicsBody::Kind::Dynamic || h.playback == on) return;
    h.playback = on;
    // Velocities and forces are cleared in both directions, so neither old motion nor playback
    // motion is left over when the mode changes.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->clearForces();
    if (on) {
        h.activationBeforePlayback = b->getActivationState();
        // Zero inverse mass: the solver treats it as immovable, as Bullet's kinematic bodies.
        b->setMassProps(0, btVector3(0, 0, 0));
        // setMassProps with mass 0 marks the body static in Bullet, so that flag is swapped for
        // the kinematic one. A static body would get no velocity from its moves and could not push
        // others properly.
        b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        // The body must not fall asleep while code moves it, as a sleeping body is passed over
        // when kinematic poses are saved.
        b->forceActivationState(DISABLE_DEACTIVATION);
        // Bullet measures a kinematic move from the interpolation pose. Starting it at the current
        // pose keeps the first playback step from seeing a jump.
        b->setInterpolationWorldTransform(b->getWorldTransform());
    } else {
        // The same floor and fallback inertia as in buildHost: a mass of 0 becomes 0.0001, and a
        // body of mass 2 without colliders gets an inertia of 0.2 on each axis.
        const btScalar mass = std::max(h.mass, 1e-4f);
        btVector3 inertia = btVector3(mass, mass, mass) * 0.1f;
        if (!h.colliders.empty()) h.compound->calculateLocalInertia(mass, inertia);
        b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setMassProps(mass, inertia);
        b->updateInertiaTensor();
        const int was = h.activationBeforePlayback;
        // A plain setActivationState cannot leave DISABLE_DEACTIVATION, hence the forced call. A
        // body that was asleep before playback comes back awake, since its pose may have changed.
        b->forceActivationState(was == DISABLE_DEACTIVATION ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b->activate(true);
    }
    b->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b->setInterpolationAngularVelocity(btVector3(0, 0, 0));
}

bool PhysicsWorld::childPairCollides(const PhysicsBody& a, int childA, const PhysicsBody& b, int childB) const {
    // Colliding is the default: an index that names no child cannot be matched to an ignored pair,
    // and with no ignored pairs the lookup is skipped altogether.
    if (ignores_.empty() || childA < 0 || childB < 0 || size_t(childA) >= a.keys.size() ||
        size_t(childB) >= b.keys.size())
        return true;
    StableKey ka = a.keys[size_t(childA)], kb = b.keys[size_t(childB)];
    // Ignored pairs are stored with the smaller key first, by IgnoreCollision as well, so the
    // order in which Bullet names the two does not matter.
    if (kb < ka) std::swap(ka, kb);
    return ignores_.count({ka, kb}) == 0;
}

void PhysicsWorld::markStale(Collider& c) {
    if (!c.inWorld_) return;
    // The stale mark forces a rebuild even though the keys still match, as sameAs cannot see a
    // changed size or centre.
    stale_.insert(c.key_);
    changedColliders_.push_back(c.key_);
    // Both ends are queued because the change may move the collider: turning it into a trigger
    // takes it out of the current host and gives it one of its own.
    if (c.host_) changedHosts_.push_back(c.host_->key);
    dirty_ = true;
}

Rigidbody* PhysicsWorld::hostRigidbodyOf(const Collider& c) const {
    // A built solid collider knows its body; otherwise look up the parent chain.
    if (c.inWorld_ && c.host_ && !c.isTrigger && !dirty_) return c.host_->rigidbody;
    // A trigger is built as a host of its own with no rigid body, so it takes this path as well. A
    // trigger on a child of a Rigidbody's object still reports that Rigidbody.
    return hostRigidbodyOf(c.gameObject(), nullptr);
}

Rigidbody* PhysicsWorld::hostRigidbodyOf(const GameObject& start, HostMemo* memo) const {
    // The answers for the whole path up are remembered, so a rebuild of a deep chain of
    // colliders walks each link once rather than once for every collider below it.
    thread_local std::vector<const GameObject*> path;
    path.clear();
    Rigidbody* found = nullptr;
    // Walks upwards and stops at the nearest object with an enabled Rigidbody; a disabled one is
    // passed over. A remembered answer ends the walk too, even when that answer is null.
    for (const GameObject* o = &start; o && !found; o = o->parent()) {
        if (memo)
            if (auto it = memo->find(o); it != memo->end()) {
                found = it->second;
                break;
            }
        path.push_back(o);
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->inWorld_) {
                found = rb;
                break;
            }
    }
    if (memo)
        for (const GameObject* o : path) (*memo)[o] = found;
    return found;
}

void PhysicsWorld::addListener(Component& owner, PhysicsStepListener& l) {
    // Removing first keeps one entry per listener, also when it is added again under another
    // owner. The owner's stable key decides its place in the calling order.
    removeListener(l);
    listeners_[freeKey(listeners_, stableKeyOf(owner), &l)] = &l;
}

void PhysicsWorld::removeListener(PhysicsStepListener& l) {
    std::erase_if(listeners_, [&](const auto& e) { return e.second == &l; });
}

// ---- building --------------------------------------------------------------------------------

void PhysicsWorld::noteSettingChanges() {
    // Settings that need a new Bullet body; they take effect at the next step or query.
    for (PhysicsBody* h : bodyHosts_) {
        Rigidbody* rb = h->rigidbody;
        if (!rb) continue;
        // Compares with the mass as authored, not the floored one given to Bullet. With an
        // authored mass of 0 the floored value of 0.0001 would differ at every step and rebuild
        // the body each time.
        const bool kin = rb->isKinematic;
        if (kin != (h->kind == PhysicsBody::Kind::Kinematic) || rb->mass != h->mass) {
            changedHosts_.push_back(h->key);
            dirty_ = true;
        }
    }
}

void PhysicsWorld::ensureBuilt() {
    if (!dirty_) return;
    // Cleared at the start, so a change queued by code that runs during the rebuild asks for
    // another one.
    dirty_ = false;

    // What each body should carry: its rigid body (if any) and its colliders in key order. Only
    // the bodies a change touched are looked at, unless a rigid body came or went (that moves
    // every collider below it) and the whole world is compared.
    struct Want {
        Rigidbody* rb = nullptr;
        std::vector<Collider*> colliders;
    };
    // A std::map keeps the wanted bodies in key order, so new hosts enter Bullet in the same order
    // from run to run, whatever order the components were enabled in.
    std::map<StableKey, Want> want;
    HostMemo memo;
    // The host a collider belongs to: a trigger stands alone even below a Rigidbody, and other
    // colliders join the nearest one or stand alone as static geometry. The memo saves walking
    // shared parents again.
    auto hostKeyOf = [&](Collider& c) {
        Rigidbody* rb = c.isTrigger ? nullptr : hostRigidbodyOf(c.gameObject(), &memo);
        return rb ? rb->key_ : c.key_;
    };
    const bool all = rebuildAll_;
    if (all) {
        for (auto& [k, rb] : rigidbodies_) want[k].rb = rb;
        for (auto& [k, c] : colliders_) want[hostKeyOf(*c)].colliders.push_back(c);
    } else {
        std::vector<StableKey> touched = changedHosts_;
        // A collider that has been disabled since it was queued is skipped here; its former host
        // is already in changedHosts_.
        for (const StableKey& k : changedColliders_)
            if (auto it = colliders_.find(k); it != colliders_.end()) touched.push_back(hostKeyOf(*it->second));
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        for (const StableKey& k : touched) {
            // The entry is made even if nothing claims the key any more. It then stays empty,
            // fails sameAs against the old host and so gets that host dropped.
            Want& w = want[k];
            if (auto rb = rigidbodies_.find(k); rb != rigidbodies_.end()) {
                // The colliders of the body: on its object and below, not below another body.
                w.rb = rb->second;
                // The search goes through the whole subtree, including objects below a nested
                // Rigidbody. The hostKeyOf test leaves those colliders to the nested body, and
                // leaves out triggers too.
                std::vector<GameObject*> stack{&w.rb->gameObject()};
                while (!stack.empty()) {
                    GameObject* o = stack.back();
                    stack.pop_back();
                    for (const auto& comp : o->components())
                        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->inWorld_ && hostKeyOf(*c) == k)
                            w.colliders.push_back(c);
                    stack.insert(stack.end(), o->children().begin(), o->children().end());
                }
                // sameAs compares children by position, so the list must be in key order or an
                // unchanged body would look different.
                std::sort(w.colliders.begin(), w.colliders.end(),
                          [](const Collider* a, const Collider* b) { return a->key_ < b->key_; });
            } else if (auto c = colliders_.find(k); c != colliders_.end() && hostKeyOf(*c->second) == k) {
                // Reached by colliders that are hosts of their own. One that now belongs to a
                // Rigidbody fails the key test, so its old host is dropped and not built again.
                w.colliders.push_back(c->second);
            }
        }
    }
    rebuildAll_ = false;
    changedColliders_.clear();
    changedHosts_.clear();

    // Tells whether a built host can stay. The rigid body, its kinematic flag and mass, the
    // trigger flag and the list of children must match, and none of the children may be marked
    // stale.
    auto sameAs = [&](const PhysicsBody& h, const Want& w) {
        if (h.rigidbody != w.rb || h.keys.size() != w.colliders.size()) return false;
        if (w.rb && (w.rb->isKinematic != (h.kind == PhysicsBody::Kind::Kinematic) || w.rb->mass != h.mass))
            return false;
        if (!w.rb && !w.colliders.empty() && w.colliders[0]->isTrigger != (h.kind == PhysicsBody::Kind::Trigger))
            return false;
        for (size_t i = 0; i < h.keys.size(); ++i)
            if (h.keys[i] != w.colliders[i]->key_ || stale_.count(h.keys[i])) return false;
        return true;
    };
    bool changed = false;
    auto drop = [&](std::map<StableKey, std::unique_ptr<PhysicsBody>>::iterator it) {
        // The host leaves the sorted lists before it is destroyed, as these hold raw pointers that
        // the steps follow.
        listHost(*it->second, false);
        destroyHost(*it->second);
        changed = true;
        return hosts_.erase(it);
    };
    // In a full comparison a host that nobody wants has to go as well. In a partial one, a host
    // missing from `want` was not touched and stays.
    if (all) {
        for (auto it = hosts_.begin(); it != hosts_.end();) {
            auto w = want.find(it->first);
            it = (w == want.end() || !sameAs(*it->second, w->second)) ? drop(it) : std::next(it);
        }
    } else {
        for (auto& [k, w] : want)
            if (auto it = hosts_.find(k); it != hosts_.end() && !sameAs(*it->second, w)) drop(it);
    }
    for (auto& [k, w] : want) {
        // A host that passed sameAs is still there and is kept along with its contacts and sleep
        // state.
        if (hosts_.count(k)) continue;
        if (!w.rb && w.colliders.empty()) continue;
        PhysicsBody* h = buildHost(k, w.colliders, w.rb);
        // buildHost gives up ownership of the raw pointer, and the map takes it over here.
        hosts_[k].reset(h);
        listHost(*h, true);
        changed = true;
    }
    stale_.clear();
    // New Bullet objects carry no ignore marks, so a rebuild loses those of the body it replaces;
    // they are set again from the stored pairs.
    if (changed && !ignores_.empty()) ignoresDirty_ = true;
    if (ignoresDirty_) reapplyIgnores();
}

// Files a host in the sorted lists or takes it out. The kind picks the lists, so it must be the
// same at both calls; a change of kind goes through a drop and a new host, and playback leaves the
// kind alone.
void PhysicsWorld::listHost(PhysicsBody& h, bool add) {
    auto place = [&](std::vector<PhysicsBody*>& list) {
        auto at = std::lower_bound(list.begin(), list.end(), h.key,
                                   [](const PhysicsBody* x, const StableKey& k) { return x->key < k; });
        if (add)
            list.insert(at, &h);
        else if (at != list.end() && *at == &h)
            list.erase(at);
    };
    place(hostOrder_);
    if (h.kind != PhysicsBody::Kind::Static) place(unfixedHosts_);
    if (h.kind == PhysicsBody::Kind::Trigger)
        place(triggerHosts_);
    else if (h.kind != PhysicsBody::Kind::Static)
        place(bodyHosts_);
}

// Needs a Rigidbody or at least one collider, since the kind and pose object come from the first
// collider when there is no Rigidbody. The caller owns the returned host.
PhysicsBody* PhysicsWorld::buildHost(const StableKey& key, std::vector<Collider*> colliders, Rigidbody* rb) {
    auto h = std::make_unique<PhysicsBody>();
    using Kind = PhysicsBody::Kind;
    h->key = key;
    h->rigidbody = rb;
    h->world = this;
    h->kind = rb ? (rb->isKinematic ? Kind::Kinematic : Kind::Dynamic)
                 : (colliders.front()->isTrigger ? Kind::Trigger : Kind::Static);
    h->poseObject = rb ? &rb->gameObject() : &colliders.front()->gameObject();
    // Without the watch, a later move of this object would not raise the change count, and the
    // static body would stay where it was built.
    if (h->kind == Kind::Static) h->poseObject->transform().watchPose();  // see followTransforms
    const Transform& pt = h->poseObject->transform();
    const glm::vec3 pos = pt.position();
    const glm::quat rot = pt.rotation();
    const glm::quat inv = glm::inverse(rot);

    h->compound = std::make_unique<btCompoundShape>(true, int(colliders.size()));
    for (Collider* c : colliders) {
        const Transform& ct = c->transform();
        // The scale goes into the shape itself, made positive because a mirrored object still
        // needs positive sizes.
        const glm::vec3 s = glm::abs(ct.lossyScale());
        std::unique_ptr<btCollisionShape> shape = c->makeShape(s);
        // childShapesCollide reads these two to find the collider a shape stands for, so the index
        // must equal the place in `colliders` and `keys`.
        shape->setUserPointer(h.get());
        shape->setUserIndex(int(h->colliders.size()));
        // World positions are brought into the body's unscaled frame. With the body at (10, 0, 0)
        // unrotated and the collider's centre at (12, 1, 0), the child sits at (2, 1, 0).
        const glm::vec3 localPos = inv * (ct.transformPoint(c->center) - pos);
        const glm::quat localRot = inv * ct.rotation();
        h->compound->addChildShape(btTransform(toBt(localRot), toBt(localPos)), shape.get());
        h->childShapes.push_back(std::move(shape));
        h->colliders.push_back(c);
        h->keys.push_back(c->key_);
        c->host_ = h.get();
    }
    btTransform start(toBt(rot), toBt(pos));
    h->lastPos = pos;
    h->lastRot = rot;

    if (h->kind == Kind::Trigger) {
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        ghost->setCollisionShape(h->compound.get());
        ghost->setWorldTransform(start);
        ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        ghost->setUserPointer(h.get());
        // Bullet pairs two objects when each one's mask holds the other's group. Triggers
        // therefore meet dynamic and kinematic bodies and queries, but not static geometry or one
        // another.
        world_->addCollisionObject(ghost.get(), kTrigger, kDynamic | kKinematic | kQuery);
        h->object = std::move(ghost);
        return h.release();
    }

    // The defaults are those of static geometry, which meets dynamic bodies and queries. Kinematic
    // bodies leave static geometry out in turn, so such pairs are not even formed.
    int group = kStatic, mask = kDynamic | kQuery;
    btScalar mass = 0;
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = h->compound.get();
    if (h->kind == Kind::Dynamic) {
        group = kDynamic;
        mask = kStatic | kDynamic | kKinematic | kTrigger | kQuery;
        mass = std::max(rb->mass, 1e-4f);
        // Kept as authored, since noteSettingChanges and sameAs compare it with the component's
        // value.
        h->mass = rb->mass;
        if (colliders.empty()) {
            // A body without colliders still moves; it touches nothing.
            h->placeholder = std::make_unique<btSphereShape>(0.05f);
            shape = h->placeholder.get();
            // With an empty mask the placeholder sphere pairs with nothing, so neither contacts
            // nor rays find it.
            mask = 0;
            inertia = btVector3(mass, mass, mass) * 0.1f;
        } else {
            h->compound->calculateLocalInertia(mass, inertia);
        }
    } else if (h->kind == Kind::Kinematic) {
        group = kKinematic;
        mask = kDynamic | kTrigger | kQuery;
        h->mass = rb->mass;
        if (colliders.empty()) {
            h->placeholder = std::make_unique<btSphereShape>(0.05f);
            shape = h->placeholder.get();
            mask = 0;
        }
    }
    // No motion state is given, so poses go through followTransforms and writeBack rather than
    // Bullet's own synchronisation.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = start;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(h.get());
    if (h->kind == Kind::Static) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    if (h->kind == Kind::Kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body must stay awake, or its moves would no longer be turned into velocities
        // once it had rested for a while.
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    if (h->kind == Kind::Dynamic) {
        h->useGravity = rb->useGravity;
        h->drag = rb->drag;
        h->angularDrag = rb->angularDrag;
        // Must be set before the body is added, because adding it hands out the world's gravity
        // unless this flag is there.
        if (!rb->useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setDamping(dampingOf(rb->drag), dampingOf(rb->angularDrag));
    }
    world_->addRigidBody(body.get(), group, mask);
    if (h->kind == Kind::Dynamic) {
        if (!rb->useGravity) body->setGravity(btVector3(0, 0, 0));
        // These are the velocities saved by destroyHost or rigidbodyDisabled, so a rebuild, for a
        // new mass say, does not stop a moving body.
        body->setLinearVelocity(toBt(rb->pendingVelocity_));
        body->setAngularVelocity(toBt(rb->pendingAngular_));
    }
    h->rigid = body.get();
    if (rb) rb->body_ = body.get();
    h->object = std::move(body);
    // Comes after h->rigid is set, as applyPlayback does nothing without it, and after the
    // velocities, which it clears.
    if (rb && rb->playback_) applyPlayback(*h, true);
    return h.release();
}

void PhysicsWorld::destroyHost(PhysicsBody& h) {
    // Partners hold raw pointers to this object, so both their Bullet mark and their list entry
    // must go before the object does.
    for (btCollisionObject* partner : h.ignoring) {
        partner->setIgnoreCollisionCheck(h.object.get(), false);
        if (PhysicsBody* ph = hostOf(partner)) std::erase(ph->ignoring, h.object.get());
    }
    h.ignoring.clear();
    if (h.rigid) {
        // Listeners hear of the removal while the body still exists, so they can let go of
        // anything attached to it.
        for (auto& [k, l] : listeners_) l->bodyRemoved(*this, h.rigid);
        // Null when the component was disabled; in that case rigidbodyDisabled has already saved
        // the velocities.
        if (Rigidbody* rb = h.rigidbody) {
            rb->pendingVelocity_ = toGlm(h.rigid->getLinearVelocity());
            rb->pendingAngular_ = toGlm(h.rigid->getAngularVelocity());
            rb->body_ = nullptr;
        }
        world_->removeRigidBody(h.rigid);
    } else if (h.object) {
        world_->removeCollisionObject(h.object.get());
    }
    for (const StableKey& k : h.keys)
        if (auto it = colliders_.find(k); it != colliders_.end() && it->second->host_ == &h) it->second->host_ = nullptr;
    h.object.reset();
    h.rigid = nullptr;
}

void PhysicsWorld::reapplyIgnores() {
    ignoresDirty_ = false;
    // Starts from nothing: the old marks are removed from both sides, then set again from the
    // stored pairs, so a pair that is no longer ignored needs no special handling.
    for (auto& [k, h] : hosts_) {
        for (btCollisionObject* p : h->ignoring) h->object->setIgnoreCollisionCheck(p, false);
        h->ignoring.clear();
    }
    for (const auto& [ka, kb] : ignores_) {
        auto ia = colliders_.find(ka), ib = colliders_.find(kb);
        // The stored pair outlives its colliders' time in the world. It is skipped while one is
        // missing and applied when a later rebuild brings it back.
        if (ia == colliders_.end() || ib == colliders_.end()) continue;
        PhysicsBody* ha = ia->second->host_;
        PhysicsBody* hb = ib->second->host_;
        // Colliders of one body share a single Bullet object and do not meet, so there is nothing
        // to mark.
        if (!ha || !hb || ha == hb) continue;
        // Two bodies of one collider each are kept apart whole; bodies of several colliders are
        // filtered child by child (childPairCollides).
        if (ha->colliders.size() == 1 && hb->colliders.size() == 1) {
            if (std::find(ha->ignoring.begin(), ha->ignoring.end(), hb->object.get()) != ha->ignoring.end()) continue;
            // Bullet keeps the mark on one object at a time, so it is set both ways;
            // findTriggerPairs asks just the ghost's side.
            ha->object->setIgnoreCollisionCheck(hb->object.get(), true);
            hb->object->setIgnoreCollisionCheck(ha->object.get(), true);
            ha->ignoring.push_back(hb->object.get());
            hb->ignoring.push_back(ha->object.get());
        }
        // Drop contacts already made, so the pair separates from this step on.
        auto* cache = broadphase_->getOverlappingPairCache();
        // Cleaning the pair frees its collision algorithm and the contact points that one holds.
        // They are made anew, under the current rules, if the bodies are still allowed to touch.
        if (btBroadphasePair* pair =
                cache->findPair(ha->object->getBroadphaseHandle(), hb->object->getBroadphaseHandle()))
            cache->cleanOverlappingPair(*pair, dispatcher_.get());
    }
}

// The order matters: changed settings are queued first, the rebuild acts on them, and poses are
// then followed on hosts that are sure to exist.
void PhysicsWorld::sync() {
    noteSettingChanges();
    ensureBuilt();
    followTransforms();
}

void PhysicsWorld::followTransforms() {
    using Kind = PhysicsBody::Kind;
    // Most of a world is static and still: unless a watched pose changed, only the others.
    const std::uint64_t watched = Transform::watchedChanges();
    // One counter covers the watched poses. While it stands still the static hosts are not
    // visited; when it moves, the stamp check below finds the ones that changed.
    const bool staticsStill = watched == watchedChangesSeen_;
    watchedChangesSeen_ = watched;
    for (PhysicsBody* hp : staticsStill ? unfixedHosts_ : hostOrder_) {
        PhysicsBody& h = *hp;
        const Transform& t = h.poseObject->transform();
        if (h.kind == Kind::Static && t.poseSameSince(h.poseStamp)) continue;
        const glm::vec3 pos = t.position();
        const glm::quat rot = t.rotation();
        // An exact comparison is enough because writeBack stores what the transform reads back. A
        // difference therefore comes from code, or from a parent that moved.
        const bool moved = pos != h.lastPos || rot != h.lastRot;
        if (h.playback) {
            // Only the pose: Bullet takes the velocity from the move, as for a kinematic body.
            if (moved) {
                h.rigid->setWorldTransform(btTransform(toBt(rot), toBt(pos)));
                world_->updateSingleAabb(h.rigid);
            }
        } else if (h.kind == Kind::Dynamic) {
            Rigidbody* rb = h.rigidbody;
            // Gravity and drag can change on a live body, so they are compared here and need no
            // rebuild, unlike mass and the kinematic flag.
            if (rb && (rb->useGravity != h.useGravity)) {
                h.useGravity = rb->useGravity;
                if (h.useGravity) {
                    h.rigid->setFlags(h.rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
                    h.rigid->setGravity(world_->getGravity());
                } else {
                    h.rigid->setFlags(h.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                    h.rigid->setGravity(btVector3(0, 0, 0));
                }
                // A sleeping body would not start to fall, or to float, until something else woke
                // it.
                h.rigid->activate();
            }
            if (rb && (rb->drag != h.drag || rb->angularDrag != h.angularDrag)) {
                h.drag = rb->drag;
                h.angularDrag = rb->angularDrag;
                h.rigid->setDamping(dampingOf(h.drag), dampingOf(h.angularDrag));
            }
            // findContactPairs needs the speed before the solver has answered the contact;
            // afterwards a body that hit the ground would already read as stopped.
            h.preVel = toGlm(h.rigid->getLinearVelocity());
            if (moved) {
                // Moved by code: the body jumps there and keeps its velocity.
                btTransform tr(toBt(rot), toBt(pos));
                h.rigid->setWorldTransform(tr);
                // The interpolation pose jumps along, so the move is a teleport and not motion
                // between two poses.
                h.rigid->setInterpolationWorldTransform(tr);
                h.rigid->activate(true);
                world_->updateSingleAabb(h.rigid);
            }
        } else if (moved) {
            btTransform tr(toBt(rot), toBt(pos));
            h.object->setWorldTransform(tr);
            // A kinematic body keeps its old interpolation pose on purpose: Bullet takes the
            // velocity with which it pushes others from the difference.
            if (h.kind == Kind::Static) h.object->setInterpolationWorldTransform(tr);
            world_->updateSingleAabb(h.object.get());
        }
        if (h.kind == Kind::Kinematic) h.preVel = toGlm(h.rigid->getLinearVelocity());
        h.lastPos = pos;
        h.lastRot = rot;
        h.poseStamp = t.poseStamp();
    }
}

void PhysicsWorld::writeBack() {
    for (PhysicsBody* hp : bodyHosts_) {
        PhysicsBody& h = *hp;
        // Sleeping bodies have not moved, and bodies in playback get their pose from the
        // transform, so writing either back would be wasted or would undo the code's move.
        if (h.kind != PhysicsBody::Kind::Dynamic || h.playback || !h.rigid->isActive()) continue;
        const btTransform& tr = h.rigid->getWorldTransform();
        Transform& t = h.poseObject->transform();
        t.setPositionAndRotation(toGlm(tr.getOrigin()), toGlm(tr.getRotation()));
        // What the transform reads back, so only a move by code counts as a move.
        h.lastPos = t.position();
        h.lastRot = t.rotation();
    }
}

// ---- the step --------------------------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    // Listeners are called after this, so they find bodies built and poses up to date before the
    // step.
    sync();
    for (auto& [k, l] : listeners_) l->beforePhysicsStep(*this, dt);
    // Zero substeps: exactly one internal step of dt, no interpolation, no leftover time.
    world_->stepSimulation(dt, 0, dt);
    ++steps_;
    // Comes before the afterPhysicsStep calls, so listeners read the new poses from the
    // transforms.
    writeBack();
    for (auto& [k, l] : listeners_) l->afterPhysicsStep(*this, dt);
    // Triggers riding on moving bodies follow them before overlaps are judged.
    for (PhysicsBody* hp : triggerHosts_) {
        PhysicsBody& h = *hp;
        const Transform& t = h.poseObject->transform();
        const glm::vec3 pos = t.position();
        const glm::quat rot = t.rotation();
        if (pos == h.lastPos && rot == h.lastRot) continue;
        h.object->setWorldTransform(btTransform(toBt(rot), toBt(pos)));
        world_->updateSingleAabb(h.object.get());
        h.lastPos = pos;
        h.lastRot = rot;
    }

    // The rest of the step only queues events; the kinds 0, 1 and 2 are enter, stay and exit.
    // finish() must run before the diff, whose lookups need a sorted table without duplicates.
    triggersNow_.clear();
    findTriggerPairs(triggersNow_);
    triggersNow_.finish();
    pendingTrigger_.clear();
    diffPairs(triggerPairs_, triggersNow_, exitedTriggers_, pendingTrigger_, 0, 1, 2);

    contactsNow_.clear();
    findContactPairs(contactsNow_);
    contactsNow_.finish();
    pendingContact_.clear();
    // Contacts have no stay event, hence the nullopt; true stands for enter and false for exit.
    diffPairs(contactPairs_, contactsNow_, exitedContacts_, pendingContact_, true, std::nullopt, false);
}

void PhysicsWorld::findTriggerPairs(PairTable<PairKey, TriggerPair>& now) {
    for (PhysicsBody* hp : triggerHosts_) {
        PhysicsBody& h = *hp;
        if (h.colliders.empty()) continue;
        auto* ghost = static_cast<btPairCachingGhostObject*>(h.object.get());
        Collider* trigger = h.colliders.front();
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
            btCollisionObject* o = ghost->getOverlappingObject(i);
            PhysicsBody* oh = hostOf(o);
            // Overlaps count with dynamic and kinematic bodies that have a collider.
            // checkCollideWith respects the marks from reapplyIgnores, which cover pairs of single
            // colliders.
            if (!oh || !moving(oh->kind) || oh->colliders.empty() || !ghost->checkCollideWith(o)) continue;
            // The broadphase list is loose: only an exact contact counts.
            touchingChildren_.clear();
            ExactTest test(touchingChildren_);
            test.other = o;
            world_->contactPairTest(ghost, o, test);
            for (int child : touchingChildren_) {
                Collider* other = colliderAt(*oh, child);
                // Bodies of several colliders are filtered here child by child. The trigger is the
                // one child of its own host, hence index 0.
                if (!childPairCollides(h, 0, *oh, child)) continue;
                // The trigger's key comes first, whichever is smaller, so the pair keeps its roles
                // and its key is the same at every step.
                now.add(PairKey{trigger->key_, other->key_}, TriggerPair{trigger, other, false});
            }
        }
    }
}

void PhysicsWorld::findContactPairs(PairTable<PairKey, ContactPair>& now) {
    using Kind = PhysicsBody::Kind;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        PhysicsBody* h0 = hostOf(m->getBody0());
        PhysicsBody* h1 = hostOf(m->getBody1());
        if (!h0 || !h1 || h0 == h1 || h0->kind == Kind::Trigger || h1->kind == Kind::Trigger) continue;
        // Contacts need at least one body that the simulation moves. Two bodies driven by code, or
        // one against static geometry, report no collision.
        auto simulated = [](const PhysicsBody* x) { return x->kind == Kind::Dynamic && !x->playback; };
        if (!simulated(h0) && !simulated(h1)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            Collider* c0 = colliderAt(*h0, pt.m_index0);
            Collider* c1 = colliderAt(*h1, pt.m_index1);
            if (!c0 || !c1) continue;
            const glm::vec3 point = toGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            const glm::vec3 nB = toGlm(pt.m_normalWorldOnB);  // from body 1 towards body 0
            // Each side gets its own view. If body 0 falls at (0, -3, 0) onto a floor, it sees a
            // relative velocity of (0, 3, 0) and the normal (0, 1, 0), and the floor sees both
            // reversed. The rigidbody is left null here and filled in on delivery.
            Collision seen0{c1, nullptr, h1->preVel - h0->preVel, point, nB};
            Collision seen1{c0, nullptr, h0->preVel - h1->preVel, point, -nB};
            // The smaller key goes first together with its view, so a pair has one key however
            // Bullet orders the bodies. Several points of a pair add several entries, of which
            // finish() keeps the first.
            const bool order = c0->key_ < c1->key_;
            PairKey key = order ? PairKey{c0->key_, c1->key_} : PairKey{c1->key_, c0->key_};
            if (order)
                now.add(key, ContactPair{c0, c1, seen0, seen1, false});
            else
                now.add(key, ContactPair{c1, c0, seen1, seen0, false});
        }
    }
}

// ---- contact callbacks -----------------------------------------------------------------------

// The components a contact of this collider reaches: its object's and, when it belongs to a
// Rigidbody on another object, that object's. Taken before any call, as callbacks may change
// them, onto the top of a stack that nested deliveries share; returns where they start.
size_t PhysicsWorld::pushReceivers(Collider& self) {
    const size_t start = receiverStack_.size();
    for (const auto& c : self.gameObject().components()) receiverStack_.emplace_back(c.get());
    Rigidbody* rb = hostRigidbodyOf(self);
    // When the Rigidbody sits on the collider's own object its components are already on the
    // stack, and adding them again would call them twice.
    if (rb && &rb->gameObject() != &self.gameObject())
        for (const auto& c : rb->gameObject().components()) receiverStack_.emplace_back(c.get());
    return start;
}

void PhysicsWorld::deliverTrigger(int kind, Collider& self, Collider& other) {
    Ref<Collider> otherRef(&other);
    const size_t start = pushReceivers(self), end = receiverStack_.size();
    // Walks by index up to a fixed end: a callback may start a nested delivery that grows the
    // vector and moves its storage. The nested one cuts the stack back to its own start, which
    // leaves these entries in place.
    for (size_t i = start; i < end; ++i) {
        Component* c = receiverStack_[i].get();
        // Checked just before each call, because an earlier callback may have destroyed or
        // disabled this receiver.
        if (!c || !c->isActiveAndEnabled()) continue;
        Collider* o = otherRef.get();
        if (!o) break;
        if (kind == 0)
            c->OnTriggerEnter(*o);
        else if (kind == 1)
            c->OnTriggerStay(*o);
        else
            c->OnTriggerExit(*o);
    }
    // Gives the stack back to an outer delivery just as it was.
    receiverStack_.resize(start);
}

void PhysicsWorld::deliverCollision(bool enter, Collider& self, const Collision& col) {
    Ref<Collider> otherRef(col.collider);
    const size_t start = pushReceivers(self), end = receiverStack_.size();
    for (size_t i = start; i < end; ++i) {
        Component* c = receiverStack_[i].get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Collider* o = otherRef.get();
        if (!o) break;
        // Each receiver gets a fresh copy, with the other side's Rigidbody looked up now, as an
        // earlier callback may have changed it.
        Collision now = col;
        now.collider = o;
        now.rigidbody = hostRigidbodyOf(*o);
        if (enter)
            c->OnCollisionEnter(now);
        else
            c->OnCollisionExit(now);
    }
    receiverStack_.resize(start);
}

void PhysicsWorld::dispatchContacts() {
    // The events move to a second list before any callback runs, and the pending one is left empty
    // for new events. Swapping keeps the storage of both for reuse.
    deliveringTrigger_.swap(pendingTrigger_);
    pendingTrigger_.clear();
    for (const auto& [kind, key] : deliveringTrigger_) {
        TriggerPair p;
        if (kind == 2) {
            const TriggerPair* ended = exitedTriggers_.find(key);
            if (!ended) continue;  // already delivered when a side left
            // Copied and erased before delivery, so a callback that removes one of the colliders
            // does not make dropPairsOf send the same exit twice.
            p = *ended;
            exitedTriggers_.erase(key);
        } else {
            TriggerPair* live = triggerPairs_.find(key);
            if (!live) continue;  // a side left during an earlier callback
            // Marked before the calls: if a callback disables one side, dropPairsOf sees an
            // announced pair and sends the exit that matches this enter.
            if (kind == 0) live->announced = true;
            p = *live;
        }
        Ref<Collider> other(p.other);
        deliverTrigger(kind, *p.trigger, *p.other);
        if (Collider* o = other.get()) {
            // If the other side left the world during the first delivery, dropPairsOf has already
            // sent the exits. An enter or stay sent now would arrive after them.
            if (kind != 2 && !o->inWorld_) continue;
            deliverTrigger(kind, *o, *p.trigger);
        }
    }
    deliveringContact_.swap(pendingContact_);
    pendingContact_.clear();
    for (const auto& [enter, key] : deliveringContact_) {
        ContactPair p;
        if (!enter) {
            const ContactPair* ended = exitedContacts_.find(key);
            if (!ended) continue;
            p = *ended;
            exitedContacts_.erase(key);
        } else {
            ContactPair* live = contactPairs_.find(key);
            if (!live) continue;
            // Marked before delivery for the same reason as with triggers, and `p` is a copy
            // because a callback may erase the table entry.
            live->announced = true;
            p = *live;
        }
        Ref<Collider> b(p.b);
        deliverCollision(enter, *p.a, p.seenByA);
        if (Collider* cb = b.get()) {
            if (enter && !cb->inWorld_) continue;
            deliverCollision(enter, *cb, p.seenByB);
        }
    }
}

// Ends the pairs of a leaving collider at once rather than at the next step, when it may no longer
// exist. Pairs are collected and erased first and delivered afterwards, as callbacks may change
// the tables.
void PhysicsWorld::dropPairsOf(Collider& c) {
    std::vector<TriggerPair> trig;
    std::vector<ContactPair> cont;
    auto involves = [&](const PairKey& k) { return k.a == c.key_ || k.b == c.key_; };
    // The exited tables hold pairs that ended in a step but have not been delivered. Their exits
    // go out here, and dispatchContacts then finds no entry and skips them.
    for (auto* m : {&triggerPairs_, &exitedTriggers_})
        m->eraseIf([&](const PairKey& k, const TriggerPair& p) {
            if (!involves(k)) return false;
            if (p.announced) trig.push_back(p);
            return true;
        });
    for (auto* m : {&contactPairs_, &exitedContacts_})
        m->eraseIf([&](const PairKey& k, const ContactPair& p) {
            if (!involves(k)) return false;
            if (p.announced) cont.push_back(p);
            return true;
        });
    // Both sides hear of it; the leaving side only where its components are still enabled. A side
    // whose scene is closing hears nothing, and a closing scene ends no contacts.
    if (c.gameObject().scene().unloading()) return;
    auto hears = [](const Collider* x) { return x && !x->gameObject().scene().unloading(); };
    for (const TriggerPair& p : trig) {
        Ref<Collider> other(p.other);
        // Kind 2 is the exit. The other collider is checked again through its reference, since the
        // first side's callbacks may have destroyed it.
        if (hears(p.trigger)) deliverTrigger(2, *p.trigger, *p.other);
        if (Collider* o = other.get(); hears(o)) deliverTrigger(2, *o, *p.trigger);
    }
    for (const ContactPair& p : cont) {
        Ref<Collider> b(p.b);
        if (hears(p.a)) deliverCollision(false, *p.a, p.seenByA);
        if (Collider* cb = b.get(); hears(cb)) deliverCollision(false, *cb, p.seenByB);
    }
}

// ---- queries ---------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           bool hitTriggers) {
    const float len = glm::length(direction);
    // Written as negations so that NaN fails as well as zero; `hit` is left unchanged when the
    // call returns false.
    if (!(len > 0.f) || !(maxDistance > 0.f)) return false;
    // Picks up objects that were moved, enabled or disabled since the last step.
    sync();
    // The cap keeps the end point finite when the caller passes infinity.
    maxDistance = std::min(maxDistance, 1e6f);
    // The direction need not be of unit length: (0, 0, 2) with a distance of 10 ends 10 units
    // along z.
    const glm::vec3 to = origin + direction / len * maxDistance;
    NearestRay cb(toBt(origin), toBt(to));
    // Bodies and triggers accept kQuery in their masks, except those without colliders, so the
    // ray's own mask decides what it can hit.
    cb.m_collisionFilterGroup = kQuery;
    cb.m_collisionFilterMask = kStatic | kDynamic | kKinematic | (hitTriggers ? kTrigger : 0);
    // The default ray test drifts by centimetres on large boxes; GJK stays exact.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    world_->rayTest(toBt(origin), toBt(to), cb);
    if (!cb.hasHit()) return false;
    PhysicsBody* h = hostOf(cb.m_collisionObject);
    Collider* c = h ? colliderAt(*h, cb.child) : nullptr;
    if (!c) return false;
    hit.collider = c;
    hit.point = toGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
    // The fraction is a share of the capped length: 0.25 of a 40 unit ray is 10.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return true;
}

// Takes effect at the next sync, where the dirty flag leads ensureBuilt to reapplyIgnores even if
// no body changed.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // A collider outside the world is recorded under the key it would get if enabled now; one
    // inside uses its registered key, which freeKey may have shifted.
    StableKey ka = a.inWorld_ ? a.key_ : stableKeyOf(a);
    StableKey kb = b.inWorld_ ? b.key_ : stableKeyOf(b);
    if (kb < ka) std::swap(ka, kb);
    if (ignore)
        ignores_.insert({ka, kb});
    else
        ignores_.erase({ka, kb});
    ignoresDirty_ = true;
    dirty_ = true;
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    StableKey ka = a.inWorld_ ? a.key_ : stableKeyOf(a);
    StableKey kb = b.inWorld_ ? b.key_ : stableKeyOf(b);
    if (kb < ka) std::swap(ka, kb);
    // Reads the stored pairs, so the answer is current right after IgnoreCollision, before Bullet
    // has been told.
    return ignores_.count({ka, kb}) != 0;
}

} // namespace cl
