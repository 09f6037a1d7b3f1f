#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace cl {

class GameObject;

// Position, rotation and scale relative to the parent. The world values of a transform with a
// parent are cached and recomputed only after it or an ancestor changed: a change marks the
// subtree below it (stopping where it is marked already, as everything below a marked transform
// is marked too), and a read brings the marked chain above it up to date from the top, by
// iteration, so a chain thousands of objects deep costs no more per read than a shallow one.
class Transform {
public:
    explicit Transform(GameObject& owner);
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        markDirty();
    }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        markDirty();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        markDirty();
    }

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 eulerAngles() const;       // world, degrees
    glm::vec3 localEulerAngles() const;  // degrees
    void setEulerAngles(const glm::vec3& degrees);
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;

    Transform* parent() const;
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& children() const;
    size_t childCount() const { return children().size(); }
    Transform* child(size_t i) const;
    Transform* root();
    Transform* find(std::string_view path) const;  // "a/b/c" of child names

    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const glm::vec3& localEulerDegrees);

    // Its world values, and those of everything below it, are to be recomputed (a parent change).
    void markDirty();

    // A reading that changes whenever the world pose may have changed. poseSameSince(s) is true
    // when the pose certainly stayed as it was at the reading s; it computes nothing, so a
    // caller watching many objects that seldom move skips the still ones cheaply.
    std::uint64_t poseStamp() const { return stamp_; }
    bool poseSameSince(std::uint64_t stamp) const;
    // From now on every change that may move this transform's world pose (its own, or an
    // ancestor's) also moves the count watchedChanges(), shared by all watched transforms: a
    // watcher of thousands of still objects sees from one number that none of them moved.
    void watchPose() { watched_ = true; }
    static std::uint64_t watchedChanges();

private:
    struct World {
        glm::mat4 matrix{1.f};
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 scale{1.f};
    };
    glm::mat4 localMatrix() const;
    // The cached world values of a transform with a parent, brought up to date.
    const World& world() const;

    GameObject& owner_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    mutable std::unique_ptr<World> world_;  // made for a transform with a parent, when first read
    mutable bool dirty_ = true;
    bool watched_ = false;
    // Counts changes of the local values and recomputations of the cached world values. While
    // dirty_ is clear, an ancestor's change has not reached this one yet: the count is current.
    mutable std::uint64_t stamp_ = 0;
};

} // namespace cl
