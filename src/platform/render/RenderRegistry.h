#pragma once
#include <iterator>
#include <vector>

#include "platform/core/Object.h"

namespace cl {

class Camera;
class Engine;
class Environment;
class MeshRenderer;
class SunLight;

// The enabled render components of one engine (enabled, on an active object), kept as they are
// enabled and disabled (OnEnable, OnDisable), so the renderer reaches what it draws without
// walking every object of every scene each frame. Each list is in the order its components
// were enabled; weak handles, so a component removed without being disabled only drops out.
class RenderRegistry {
public:
    // The engine's registry, installed on first use.
    static RenderRegistry& of(Engine& e);

    template <class T>
    class List {
    public:
        void add(T* c) { items_.push_back(c); }
        // From the back: a closing scene disables its components last first, so closing a level
        // costs one step per component rather than a walk of the whole list each.
        void remove(T* c) {
            for (auto it = items_.rbegin(); it != items_.rend(); ++it)
                if (it->get() == c) {
                    items_.erase(std::next(it).base());
                    return;
                }
        }
        // The live ones; handles of removed components are dropped on the way.
        const std::vector<Ref<T>>& live() {
            std::erase_if(items_, [](const Ref<T>& r) { return !r; });
            return items_;
        }
        T* first() {
            for (const Ref<T>& r : items_)
                if (r) return r.get();
            return nullptr;
        }

    private:
        std::vector<Ref<T>> items_;
    };

    List<MeshRenderer> meshes;
    List<Camera> cameras;
    List<Environment> environments;
    List<SunLight> suns;
};

} // namespace cl
