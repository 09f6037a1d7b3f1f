/*
 * Looks up bound types by name or C++ type, and their fields and operations by name, giving null
 * for an unknown one.
 */
#include "platform/core/TypeRegistry.h"

namespace cl {

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index t) const {
    // byType_ holds plain pointers to entries owned by byName_, so the two maps must be kept in
    // step.
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    // Names come out sorted, as byName_ is an ordered map.
    for (const auto& [n, i] : byName_) out.push_back(n);
    return out;
}

} // namespace cl
