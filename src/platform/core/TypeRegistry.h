#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Component.h"
#include "platform/core/DispatchList.h"
#include "platform/core/Value.h"

namespace cl {

class Component;

// A field bound by name. The object pointer is the bound type itself (a component or a record).
struct FieldInfo {
    std::string name;
    std::function<std::string(void*, const Value&, LoadContext&)> set;  // error text, or empty
    std::function<Value(const void*)> get;
    std::function<void(const void*, void*, const Remap&)> copy;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void*, const Arg&)> call;
};

// What the engine knows of a bound type: its fields and operations, listed once in the type's
// static bind function.
struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;  // empty for records
    std::function<void*(Component*)> self;
    std::uint8_t phases = 0;  // the per-step callbacks a component type overrides
    DispatchList::Caller callers[3] = {};  // by DispatchList::Callback, for components of exactly this type
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

template <class T>
class Binder {
public:
    explicit Binder(TypeInfo& info) : info_(info) {}

    template <class C, class M>
    Binder& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "member of another type");
        FieldInfo f;
        f.name = std::move(name);
        f.set = [member](void* o, const Value& v, LoadContext& ctx) {
            return Codec<M>::decode(v, static_cast<T*>(o)->*member, ctx);
        };
        f.get = [member](const void* o) { return Codec<M>::encode(static_cast<const T*>(o)->*member); };
        f.copy = [member](const void* s, void* d, const Remap& r) {
            Codec<M>::copy(static_cast<const T*>(s)->*member, static_cast<T*>(d)->*member, r);
        };
        replace(info_.fields, std::move(f));
        return *this;
    }

    template <class C, class R>
    Binder& op(std::string name, R (C::*fn)()) {
        return addOp(std::move(name), ArgKind::None, [fn](void* o, const Arg&) { (static_cast<T*>(o)->*fn)(); });
    }
    template <class C, class R, class A>
    Binder& op(std::string name, R (C::*fn)(A)) {
        using P = std::remove_cvref_t<A>;
        return addOp(std::move(name), ArgTraits<P>::kind,
                     [fn](void* o, const Arg& a) { (static_cast<T*>(o)->*fn)(ArgTraits<P>::from(a)); });
    }

private:
    Binder& addOp(std::string name, ArgKind kind, std::function<void(void*, const Arg&)> call) {
        OpInfo op{std::move(name), kind, std::move(call)};
        replace(info_.ops, std::move(op));
        return *this;
    }
    template <class V, class X>
    static void replace(V& list, X&& item) {
        for (auto& e : list)
            if (e.name == item.name) {
                e = std::forward<X>(item);
                return;
            }
        list.push_back(std::forward<X>(item));
    }
    TypeInfo& info_;
};

// Every component type a scene may name. Built once per engine from the layers' registration
// functions; read-only afterwards.
class TypeRegistry {
public:
    template <class T>
    void add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
        if constexpr (std::is_base_of_v<Component, T>) {
            info->phases = phasesOf<T>();
            info->callers[DispatchList::kUpdate] = &DispatchList::callEach<T, DispatchList::kUpdate>;
            info->callers[DispatchList::kFixedUpdate] = &DispatchList::callEach<T, DispatchList::kFixedUpdate>;
            info->callers[DispatchList::kLateUpdate] = &DispatchList::callEach<T, DispatchList::kLateUpdate>;
        }
        Binder<T> b(*info);
        T::bind(b);
        byType_[info->type] = info.get();
        byName_[info->name] = std::move(info);
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index t) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

// Records: plain structs inside a component's field (a list of vehicle records, say). A record
// type lists its fields in `static void bind(Binder<R>&)` like a component does.
template <class R>
const TypeInfo& recordInfo() {
    static const TypeInfo info = [] {
        TypeInfo i;
        i.type = typeid(R);
        Binder<R> b(i);
        R::bind(b);
        return i;
    }();
    return info;
}

template <class R>
struct Codec<R, std::enable_if_t<IsRecord<R>::value>> {
    static std::string decode(const Value& v, R& out, LoadContext& ctx) {
        if (v.kind != Value::Kind::Object) return std::string("expected an object, got ") + Value::kindName(v.kind);
        const TypeInfo& info = recordInfo<R>();
        for (const auto& [k, fv] : v.members) {
            const FieldInfo* f = info.field(k);
            if (!f) return "unknown field '" + k + "'";
            std::string err = f->set(&out, fv, ctx);
            if (!err.empty()) return "field '" + k + "': " + err;
        }
        return {};
    }
    static Value encode(const R& r) {
        Value v = Value::object();
        for (const auto& f : recordInfo<R>().fields) v.set(f.name, f.get(&r));
        return v;
    }
    static void copy(const R& s, R& d, const Remap& m) {
        for (const auto& f : recordInfo<R>().fields) f.copy(&s, &d, m);
    }
};

} // namespace cl
