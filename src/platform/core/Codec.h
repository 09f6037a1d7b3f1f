#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Value.h"

namespace cl {

class Engine;

// What a field decoder may need while a scene file or template is being read.
struct LoadContext {
    Engine* engine = nullptr;
    std::string file;
    // Objects of the file being read, by their id.
    std::function<GameObject*(const std::string& id)> object;
    // The root of a template file, loaded once and kept.
    std::function<GameObject*(const std::string& path, std::string& error)> templ;
};

// Maps objects and components of an original to those of its copy; anything outside the copy
// maps to itself, so references out of a template keep pointing where they did.
struct Remap {
    std::unordered_map<const Object*, Object*> map;
    Object* operator()(Object* o) const {
        if (!o) return nullptr;
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<typename T::IsRecordType>> : std::true_type {};

// Value codecs by C++ type: decode returns an error text (empty on success).
template <class T, class Enable = void>
struct Codec;

template <>
struct Codec<bool> {
    static std::string decode(const Value& v, bool& out, LoadContext&);
    static Value encode(bool b) { return Value::boolean(b); }
    static void copy(const bool& s, bool& d, const Remap&) { d = s; }
};
template <>
struct Codec<int> {
    static std::string decode(const Value& v, int& out, LoadContext&);
    static Value encode(int i) { return Value::integer(i); }
    static void copy(const int& s, int& d, const Remap&) { d = s; }
};
template <>
struct Codec<float> {
    static std::string decode(const Value& v, float& out, LoadContext&);
    static Value encode(float f) { return Value::number(f); }
    static void copy(const float& s, float& d, const Remap&) { d = s; }
};
template <>
struct Codec<std::string> {
    static std::string decode(const Value& v, std::string& out, LoadContext&);
    static Value encode(const std::string& s) { return Value::text(s); }
    static void copy(const std::string& s, std::string& d, const Remap&) { d = s; }
};
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string decode(const Value& v, E& out, LoadContext& c) {
        int i = 0;
        std::string err = Codec<int>::decode(v, i, c);
        if (err.empty()) out = static_cast<E>(i);
        return err;
    }
    static Value encode(E e) { return Value::integer(static_cast<int>(e)); }
    static void copy(const E& s, E& d, const Remap&) { d = s; }
};

std::string decodeFloats(const Value& v, float* out, int n);
template <int N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string decode(const Value& v, V& out, LoadContext&) { return decodeFloats(v, &out[0], N); }
    static Value encode(const V& x) {
        Value v = Value::array();
        for (int n = 0; n < N; ++n) v.items.push_back(Value::number(x[n]));
        return v;
    }
    static void copy(const V& s, V& d, const Remap&) { d = s; }
};
// A rotation is written as Euler angles in degrees [x, y, z].
template <>
struct Codec<glm::quat> {
    static std::string decode(const Value& v, glm::quat& out, LoadContext&);
    static Value encode(const glm::quat& q);
    static void copy(const glm::quat& s, glm::quat& d, const Remap&) { d = s; }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string decode(const Value& v, std::vector<T>& out, LoadContext& c) {
        if (v.kind != Value::Kind::Array) return std::string("expected a list, got ") + Value::kindName(v.kind);
        std::vector<T> items(v.items.size());
        for (size_t n = 0; n < v.items.size(); ++n) {
            std::string err = Codec<T>::decode(v.items[n], items[n], c);
            if (!err.empty()) return "item " + std::to_string(n) + ": " + err;
        }
        out = std::move(items);
        return {};
    }
    static Value encode(const std::vector<T>& x) {
        Value v = Value::array();
        for (const auto& e : x) v.items.push_back(Codec<T>::encode(e));
        return v;
    }
    static void copy(const std::vector<T>& s, std::vector<T>& d, const Remap& m) {
        d.resize(s.size());
        for (size_t n = 0; n < s.size(); ++n) Codec<T>::copy(s[n], d[n], m);
    }
};

// An object reference: null, {"ref": "id"} of an object in the same file, or {"template": "path"}.
std::string decodeObjectRef(const Value& v, GameObject*& out, LoadContext& c);
Value encodeObjectRef(const GameObject* o);

template <>
struct Codec<Ref<GameObject>> {
    static std::string decode(const Value& v, Ref<GameObject>& out, LoadContext& c) {
        GameObject* o = nullptr;
        std::string err = decodeObjectRef(v, o, c);
        if (err.empty()) out = o;
        return err;
    }
    static Value encode(const Ref<GameObject>& r) { return encodeObjectRef(r.get()); }
    static void copy(const Ref<GameObject>& s, Ref<GameObject>& d, const Remap& m) {
        d = static_cast<GameObject*>(m(s.get()));
    }
};

std::string componentTypeName(const std::type_info& t, const Engine* e);

// A component reference names the object; the component is that object's first of the type.
template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string decode(const Value& v, Ref<C>& out, LoadContext& c) {
        GameObject* o = nullptr;
        std::string err = decodeObjectRef(v, o, c);
        if (!err.empty()) return err;
        if (!o) {
            out = nullptr;
            return {};
        }
        C* comp = o->GetComponent<C>();
        if (!comp) return "object '" + o->name() + "' has no " + componentTypeName(typeid(C), c.engine);
        out = comp;
        return {};
    }
    static Value encode(const Ref<C>& r) { return encodeObjectRef(r ? &r->gameObject() : nullptr); }
    static void copy(const Ref<C>& s, Ref<C>& d, const Remap& m) { d = static_cast<C*>(m(s.get())); }
};

std::string decodeEvent(const Value& v, Event& out, LoadContext& c);
Value encodeEvent(const Event& e);
template <>
struct Codec<Event> {
    static std::string decode(const Value& v, Event& out, LoadContext& c) { return decodeEvent(v, out, c); }
    static Value encode(const Event& e) { return encodeEvent(e); }
    static void copy(const Event& s, Event& d, const Remap& m) {
        d.calls = s.calls;
        for (auto& call : d.calls) call.target = static_cast<GameObject*>(m(call.target.get()));
    }
};

// How operation arguments map to C++ parameter types.
template <class P, class = void>
struct ArgTraits;
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int from(const Arg& a);
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float from(const Arg& a);
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool from(const Arg& a);
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::Text;
    static std::string from(const Arg& a);
};
template <>
struct ArgTraits<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static GameObject* from(const Arg& a);
};
template <class E>
struct ArgTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr ArgKind kind = ArgKind::Int;
    static E from(const Arg& a) { return static_cast<E>(ArgTraits<int>::from(a)); }
};

// Converts an argument to the kind an operation takes (int to float, and so on); false if it
// cannot be converted.
bool convertArg(const Arg& in, ArgKind kind, Arg& out);
// Parses an argument written in a script or a scene file for an operation of this kind.
bool parseArg(const std::string& text, ArgKind kind, Arg& out);

} // namespace cl
