#pragma once
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Codec.h"

namespace cl {

// A surface colour shared by every renderer that names it, across scene loads: painting a
// material in one scene (the menu's body colour) shows on whatever names it in the next one.
// Until it is first painted, each renderer keeps its own authored colour.
class Material {
public:
    explicit Material(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void paint(const glm::vec4& c) {
        color_ = c;
        painted_ = true;
    }
    bool painted() const { return painted_; }
    const glm::vec4& color() const { return color_; }

private:
    std::string name_;
    glm::vec4 color_{1.f};  // linear RGBA
    bool painted_ = false;
};

// The engine's materials by name, made on first use; they live as long as the engine.
class MaterialLibrary {
public:
    static MaterialLibrary& of(Engine& e);
    std::shared_ptr<Material> get(const std::string& name);

private:
    std::map<std::string, std::shared_ptr<Material>> byName_;
};

// Scene files name a material by a plain name ("coach_body_0") or null for none.
template <>
struct Codec<std::shared_ptr<Material>> {
    static std::string decode(const Value& v, std::shared_ptr<Material>& out, LoadContext& c);
    static Value encode(const std::shared_ptr<Material>& m) { return m ? Value::text(m->name()) : Value::null(); }
    static void copy(const std::shared_ptr<Material>& s, std::shared_ptr<Material>& d, const Remap&) { d = s; }
};

} // namespace cl
