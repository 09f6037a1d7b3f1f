/*
 * Hands out shared materials by name, so all who ask one engine for the same name hold the same
 * object. Decoding a material field ends in that library, which is installed on first use.
 */
#include "platform/render/Material.h"

#include "platform/core/Engine.h"

namespace cl {

MaterialLibrary& MaterialLibrary::of(Engine& e) {
    if (auto* lib = e.service<MaterialLibrary>()) return *lib;
    return e.install(std::make_unique<MaterialLibrary>());
}

std::shared_ptr<Material> MaterialLibrary::get(const std::string& name) {
    // Indexing inserts a null pointer for a new name, which the next line fills.
    auto& m = byName_[name];
    if (!m) m = std::make_shared<Material>(name);
    return m;
}

std::string Codec<std::shared_ptr<Material>>::decode(const Value& v, std::shared_ptr<Material>& out, LoadContext& c) {
    if (v.kind == Value::Kind::Null) {
        out = nullptr;
        return {};
    }
    if (v.kind != Value::Kind::String)
        return std::string("expected a material name or null, got ") + Value::kindName(v.kind);
    if (v.s.empty()) return "a material name may not be empty (null means none)";
    if (!c.engine) return "material '" + v.s + "': no engine to keep it";
    out = MaterialLibrary::of(*c.engine).get(v.s);
    return {};
}

} // namespace cl
