/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * them on demand. Setters given world values convert them to local ones through the parent, then
 * call markDirty; getters go through world(), which recomputes what is marked. A root has no
 * cache: its local values are its world values, so readers test for a parent first. Stamps and the
 * shared watched count let callers detect movement without computing a pose.
 */
#include "platform/core/Transform.h"

#include <atomic>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace cl {

Transform::Transform(GameObject& owner) : owner_(owner) {}
Transform::~Transform() = default;

// Applied to a point from right to left: scale, then rotation, then translation.
glm::mat4 Transform::localMatrix() const {
    return glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(glm::mat4(1.f), localScale_);
}

namespace {
std::atomic<std::uint64_t> watchedChangeCount{0};
// Relaxed order is enough because the count publishes no other data.
void noteWatchedChange() { watchedChangeCount.fetch_add(1, std::memory_order_relaxed); }
} // namespace

std::uint64_t Transform::watchedChanges() { return watchedChangeCount.load(std::memory_order_relaxed); }

void Transform::markDirty() {
    // Raised before the early return below, so a second local change is noticed even while the
    // transform is still marked.
    ++stamp_;
    if (watched_) noteWatchedChange();
    // Everything below a marked transform is marked too, and each watched one was counted when
    // it was marked; it stays marked until read, so its watcher, sent by that count, sees this too.
    if (dirty_) return;
    dirty_ = true;
    // An explicit stack instead of recursion, so a very deep hierarchy cannot exhaust the call
    // stack.
    std::vector<GameObject*> stack(owner_.children().begin(), owner_.children().end());
    while (!stack.empty()) {
        Transform& t = stack.back()->transform();
        stack.pop_back();
        if (t.dirty_) continue;
        t.dirty_ = true;
        if (t.watched_) noteWatchedChange();
        stack.insert(stack.end(), t.owner_.children().begin(), t.owner_.children().end());
    }
}

// Call only on a transform with a parent: a root is skipped in the loop and gets no World, so the
// final dereference would have nothing to read.
const Transform::World& Transform::world() const {
    if (!world_) dirty_ = true;  // first read since it was given a parent
    if (!dirty_) return *world_;
    // The marked chain above, top first; its top is a root or sits under an up-to-date parent.
    thread_local std::vector<const Transform*> chain;
    chain.clear();
    for (const Transform* t = this; t && t->dirty_; t = t->parent()) chain.push_back(t);
    // Top first, so each parent is current before its child builds on it. The nested p->world()
    // then returns its cache at once; a walk of its own would clear the chain being iterated here.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform& t = **it;
        t.dirty_ = false;
        const Transform* p = t.parent();
        if (!p) continue;  // a root's world values are its own
        // An ancestor's change only marks this transform. Moving the stamp on recomputation keeps
        // an older reading from matching once the mark is cleared.
        ++t.stamp_;
        if (!t.world_) t.world_ = std::make_unique<World>();
        World& w = *t.world_;
        const glm::mat4 m = t.localMatrix();
        if (const World* pw = p->parent() ? &p->world() : nullptr) {
            w.matrix = pw->matrix * m;
            // The parent's matrix includes its scale: under an unrotated parent at x = 10 with
            // scale 2, a local x of 1 lands at 12.
            w.position = glm::vec3(pw->matrix * glm::vec4(t.localPosition_, 1.f));
            w.rotation = glm::normalize(pw->rotation * t.localRotation_);
            // Multiplied axis by axis, so unlike the matrix it does not show the shear that a
            // rotated child gets under uneven scale.
            w.scale = pw->scale * t.localScale_;
        } else {
            const glm::mat4 pm = p->localMatrix();
            w.matrix = pm * m;
            w.position = glm::vec3(pm * glm::vec4(t.localPosition_, 1.f));
            w.rotation = glm::normalize(p->localRotation_ * t.localRotation_);
            w.scale = p->localScale_ * t.localScale_;
        }
    }
    return *world_;
}

bool Transform::poseSameSince(std::uint64_t stamp) const {
    // A root's values change only through markDirty; one below a marked parent is marked too.
    return stamp == stamp_ && !(dirty_ && owner_.parent());
}

glm::vec3 Transform::position() const { return owner_.parent() ? world().position : localPosition_; }

glm::quat Transform::rotation() const { return owner_.parent() ? world().rotation : localRotation_; }

glm::vec3 Transform::lossyScale() const { return owner_.parent() ? world().scale : localScale_; }

void Transform::setPosition(const glm::vec3& p) {
    const GameObject* par = owner_.parent();
    // Only the parent's matrix is used, so this transform's own rotation and scale do not matter.
    // With an unrotated parent at x = 10 and scale 2, world x 14 is stored as 2.
    localPosition_ = par ? par->transform().inverseTransformPoint(p) : p;
    markDirty();
}

void Transform::setRotation(const glm::quat& q) {
    const GameObject* par = owner_.parent();
    // World rotation is parent * local, so the parent's inverse must stand on the left.
    localRotation_ = glm::normalize(par ? glm::inverse(par->transform().rotation()) * q : q);
    markDirty();
}

void Transform::setPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::eulerAngles() const { return eulerDegreesFromQuat(rotation()); }
glm::vec3 Transform::localEulerAngles() const { return eulerDegreesFromQuat(localRotation_); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(quatFromEulerDegrees(d)); }
void Transform::setLocalEulerAngles(const glm::vec3& d) {
    // Needs no normalizing here, as quatFromEulerDegrees returns a unit quaternion.
    localRotation_ = quatFromEulerDegrees(d);
    markDirty();
}

glm::vec3 Transform::forward() const { return rotation() * kForward; }
glm::vec3 Transform::right() const { return rotation() * kRight; }
glm::vec3 Transform::up() const { return rotation() * kUp; }

glm::mat4 Transform::localToWorld() const { return owner_.parent() ? world().matrix : localMatrix(); }

// Inverted anew on each call; to convert many points, take the matrix once and reuse it.
glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.f));
}

// Rotation only: position and scale are left out, so the vector keeps its length.
glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    // The world pose must be read before the parent changes, since afterwards these getters would
    // answer relative to the new one.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    owner_.setParentRaw(parent ? &parent->gameObject() : nullptr);
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.f);
        // Divides out the new parent's scale: world 6 under a parent of 2 becomes local 3. An axis
        // where the parent's scale is 0 keeps the world value, avoiding a division by zero.
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
        markDirty();
    }
}

const std::vector<GameObject*>& Transform::children() const { return owner_.children(); }

Transform* Transform::child(size_t i) const {
    const auto& c = owner_.children();
    // An index past the end gives null, so callers must check.
    return i < c.size() ? &c[i]->transform() : nullptr;
}

Transform* Transform::root() { return &owner_.root()->transform(); }

Transform* Transform::find(std::string_view path) const {
    GameObject* o = owner_.findChild(path);
    return o ? &o->transform() : nullptr;
}

void Transform::rotate(const glm::vec3& localEulerDegrees) {
    // Multiplying on the right turns about the transform's own axes rather than the parent's.
    // Normalizing stops rounding errors from building up over repeated calls.
    localRotation_ = glm::normalize(localRotation_ * quatFromEulerDegrees(localEulerDegrees));
    markDirty();
}

} // namespace cl
