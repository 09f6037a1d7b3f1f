#pragma once
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PairTable.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;
class btRigidBody;
class btSequentialImpulseConstraintSolver;

namespace cl {

class Rigidbody;
class PhysicsWorld;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
};

// Parts of the engine that drive bodies from inside the physics step (the vehicle controller).
class PhysicsStepListener {
public:
    virtual ~PhysicsStepListener() = default;
    virtual void beforePhysicsStep(PhysicsWorld&, float /*dt*/) {}  // bodies are built and posed
    virtual void afterPhysicsStep(PhysicsWorld&, float /*dt*/) {}   // poses are written back
    virtual void bodyRemoved(PhysicsWorld&, btRigidBody*) {}       // before the body is freed
};

// The physics world of one engine, on Bullet: gravity (0, -9.81, 0), one exact Bullet step of
// 0.02 s per engine fixed step, so the same inputs give the same poses bit for bit.
//
// Bodies are (re)built lazily from the enabled colliders and rigid bodies at the start of the
// next step or query, in stable-key order. So a collider that is disabled or removed during a
// contact callback leaves Bullet only after the step. Its exits are delivered at once, while
// both colliders still exist; when a scene closes, that reaches its objects not yet taken down.
//
// Contacts each step, after the step: trigger enters, stays, exits; then collision enters,
// exits; each list sorted by the stable keys of the two colliders. A callback goes to the
// enabled components of the collider's object and, when the collider belongs to a Rigidbody on
// another object, to that object's as well; the argument is the other collider. Triggers
// overlap dynamic and kinematic bodies only: not static geometry, and never another trigger.
class PhysicsWorld : public FixedStepSystem {
public:
    // Collision groups. The query bit lets ray casts reach every kind of object.
    static constexpr int kStatic = 1, kDynamic = 2, kKinematic = 4, kTrigger = 8, kQuery = 16;

    explicit PhysicsWorld(Engine& e);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's world, installed (and added to the fixed step) on first use.
    static PhysicsWorld& of(Engine& e);

    void step(float dt) override;
    void dispatchContacts() override;
    // Colliders below a moved object may now belong to another body.
    void parentChanged(GameObject&) override {
        if (!colliders_.empty()) markDirty();
    }

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    // The nearest hit along the ray within maxDistance; triggers only when asked.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 bool hitTriggers = false);
    // No contact (and no trigger overlap) between these two colliders. The other colliders of
    // the same two bodies still touch (a piece of luggage rides on a coach's roof rack while it
    // passes through the coach's shell).
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // Brings Bullet up to date with the components: rebuilds changed bodies and moves static,
    // kinematic and trigger objects to their transforms. Steps and queries call it first.
    void sync();
    // Only the rebuild of bodies whose colliders or rigid bodies came, went or changed shape:
    // nothing when none did, so component accessors may call it freely.
    void ensureBuilt();

    btDiscreteDynamicsWorld& bullet() { return *world_; }
    Engine& engine() { return engine_; }
    std::int64_t stepCount() const { return steps_; }

    void addListener(Component& owner, PhysicsStepListener& l);
    void removeListener(PhysicsStepListener& l);

    // Component plumbing.
    void colliderEnabled(Collider& c);
    void colliderDisabled(Collider& c);
    void rigidbodyEnabled(Rigidbody& r);
    void rigidbodyDisabled(Rigidbody& r);
    void playbackChanged(Rigidbody& r);
    // Whether Bullet may make contacts between these two compound children (shape user data).
    bool childPairCollides(const PhysicsBody& a, int childA, const PhysicsBody& b, int childB) const;
    void markDirty() {
        rebuildAll_ = true;
        dirty_ = true;
    }
    void markStale(Collider& c);
    Rigidbody* hostRigidbodyOf(const Collider& c) const;

private:
    struct PairKey {
        StableKey a, b;  // a < b for collisions; a is the trigger for trigger pairs
        auto operator<=>(const PairKey&) const = default;
    };
    struct TriggerPair {
        Collider* trigger;
        Collider* other;
        bool announced = false;
    };
    struct ContactPair {
        Collider* a;
        Collider* b;
        Collision seenByA, seenByB;
        bool announced = false;
    };

    using HostMemo = std::unordered_map<const GameObject*, Rigidbody*>;
    Rigidbody* hostRigidbodyOf(const GameObject& start, HostMemo* memo) const;
    PhysicsBody* buildHost(const StableKey& key, std::vector<Collider*> colliders, Rigidbody* rb);
    void destroyHost(PhysicsBody& h);
    void applyPlayback(PhysicsBody& h, bool on);
    void noteSettingChanges();
    void reapplyIgnores();
    void listHost(PhysicsBody& h, bool add);
    void followTransforms();
    void writeBack();
    void findTriggerPairs(PairTable<PairKey, TriggerPair>& now);
    void findContactPairs(PairTable<PairKey, ContactPair>& now);
    void dropPairsOf(Collider& c);
    size_t pushReceivers(Collider& self);
    void deliverTrigger(int kind, Collider& self, Collider& other);
    void deliverCollision(bool enter, Collider& self, const Collision& c);

    Engine& engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btGhostPairCallback> ghostCallback_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::map<StableKey, Collider*> colliders_;
    std::map<StableKey, Rigidbody*> rigidbodies_;
    std::map<StableKey, std::unique_ptr<PhysicsBody>> hosts_;
    // The same in key order, walked every step: all of them, those of a rigid body, triggers,
    // and all but the static ones.
    std::vector<PhysicsBody*> hostOrder_, bodyHosts_, triggerHosts_, unfixedHosts_;
    // Static bodies watch their objects' poses: followTransforms looks at them only when one of
    // those may have moved since its last walk (Transform::watchedChanges). One built since
    // then stands where it was built.
    std::uint64_t watchedChangesSeen_ = ~std::uint64_t(0);
    std::map<StableKey, PhysicsStepListener*> listeners_;
    std::set<std::pair<StableKey, StableKey>> ignores_;
    std::set<StableKey> stale_;  // colliders whose shape must be rebuilt  // collider keys, smaller first
    // The pairs of the last step, and the ones being found for this one (buffers kept between
    // steps, so steady contact costs no allocation).
    PairTable<PairKey, TriggerPair> triggerPairs_, triggersNow_;
    PairTable<PairKey, ContactPair> contactPairs_, contactsNow_;
    // Computed by step(), delivered by dispatchContacts().
    std::vector<std::pair<int, PairKey>> pendingTrigger_, deliveringTrigger_;   // 0 enter, 1 stay, 2 exit
    std::vector<std::pair<bool, PairKey>> pendingContact_, deliveringContact_;  // true enter, false exit
    PairTable<PairKey, ContactPair> exitedContacts_;
    PairTable<PairKey, TriggerPair> exitedTriggers_;
    std::vector<int> touchingChildren_;           // scratch of the exact overlap test
    std::vector<Ref<Component>> receiverStack_;  // scratch of deliveries, which may nest
    bool dirty_ = false;
    bool ignoresDirty_ = false;
    // Since the last build: colliders that came or changed, bodies that lost one or changed
    // settings, and whether a rigid body came or went (then every body is compared).
    std::vector<StableKey> changedColliders_, changedHosts_;
    bool rebuildAll_ = false;
    std::int64_t steps_ = 0;
};

} // namespace cl
