#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/ComponentPool.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

namespace cl {

class Collider;
class Engine;
class GameObject;
class Transform;
struct Collision;
struct TypeInfo;

// A component on a scene object. Behaviours override the callbacks they need; the engine calls
// them in the frame order documented on Engine::frame.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;
    // Components of a frame's lists are called one after another: keep them together.
    static void* operator new(std::size_t bytes) { return allocateComponent(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { freeComponent(p, bytes); }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const { return *engine_; }
    const TypeInfo* typeInfo() const { return type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Lifecycle. Awake runs once, when the object is first active; OnEnable/OnDisable follow the
    // active-and-enabled state; Start runs before the first Update; OnDestroy at removal.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    // Contacts of the physics world; `other` is the other collider.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*c*/) {}
    virtual void OnCollisionExit(const Collision& /*c*/) {}

    // Application notifications.
    virtual void OnApplicationPause(bool /*paused*/) {}  // sent to the background, or back
    virtual void OnApplicationFocus(bool /*focused*/) {}  // the window lost or regained focus
    virtual void OnApplicationQuit() {}

    // Delayed and repeating calls of a bound operation of this component, in scaled game time.
    // An unknown operation is logged and not scheduled.
    void Invoke(std::string_view op, float delaySeconds);
    void InvokeRepeating(std::string_view op, float firstSeconds, float periodSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view op);
    bool IsInvoking(std::string_view op) const;
    // Timed sequences: run until they finish, the component is disabled or its object removed.
    void StartCoroutine(Task task);
    void StopAllCoroutines();

    // The frame phases a type takes part in: the callbacks it overrides (see phasesOf).
    enum Phase : std::uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };

private:
    friend class Engine;
    friend class GameObject;
    friend class TypeRegistry;
    static constexpr std::uint8_t kStarting = 8;  // listed for Start, not yet started
    GameObject* owner_ = nullptr;
    Engine* engine_ = nullptr;  // the owner's, kept here: behaviours reach it every frame
    const TypeInfo* type_ = nullptr;
    std::uint64_t seq_ = 0;                // order of addition, for the dispatch order
    std::uint8_t phases_ = kAllPhases;     // a type whose overrides are unknown takes part in all
    std::uint8_t listed_ = 0;              // the dispatch lists it is in now
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
};

// Which per-step callbacks T overrides, read from the class that declares each one, so the
// frame calls a component only in the phases its type has code for.
template <class T>
constexpr std::uint8_t phasesOf() {
    using Callback = void (Component::*)();
    return (std::is_same_v<decltype(&T::Update), Callback> ? 0 : Component::kUpdate) |
           (std::is_same_v<decltype(&T::FixedUpdate), Callback> ? 0 : Component::kFixedUpdate) |
           (std::is_same_v<decltype(&T::LateUpdate), Callback> ? 0 : Component::kLateUpdate);
}

} // namespace cl
