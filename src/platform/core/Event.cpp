/*
 * Raises an event's authored calls in list order and then its code listeners, and converts the
 * call list to and from data values. Decoding checks each entry against the engine's type registry
 * but keeps the component and operation as names, and Invoke looks the component up on the live
 * target each time the event is raised. A call that cannot run is skipped or logged and the rest
 * still go ahead. Encoding covers the authored calls only; listeners are not written out.
 */
#include "platform/core/Event.h"

#include "platform/core/Engine.h"

namespace cl {

void Event::Invoke(const Arg& raised) const {
    // A call may change the list (a scene load, a removal): work on a copy.
    const std::vector<EventCall> snapshot = calls;
    for (const auto& call : snapshot) {
        GameObject* target = call.target.get();
        if (!target) continue;
        Component* c = target->GetComponentByTypeName(call.component);
        Engine& e = target->engine();
        if (!c) {
            e.log().line("event: " + target->name() + " has no " + call.component + " for '" + call.op + "'");
            continue;
        }
        std::string err;
        if (!e.callOperation(*c, call.op, call.dynamic ? raised : call.arg, &err)) e.log().line("event: " + err);
    }
    // Copied only after the authored calls have run, so a listener that one of them adds to this
    // event is called in this same raise, while one added by a listener waits for the next.
    const auto listeners = listeners_;
    for (const auto& fn : listeners) fn(raised);
}

// [{"target": {"ref": "id"}, "component": "Type", "op": "name", "arg": 2}, ...]
std::string decodeEvent(const Value& v, Event& out, LoadContext& c) {
    if (v.kind != Value::Kind::Array) return "expected a list of calls";
    // Filled on the side and moved into the event at the very end, so an error in any entry leaves
    // the event's earlier calls untouched.
    std::vector<EventCall> calls;
    for (size_t n = 0; n < v.items.size(); ++n) {
        const Value& item = v.items[n];
        const std::string where = "call " + std::to_string(n) + ": ";
        if (item.kind != Value::Kind::Object) return where + "expected an object";
        // Rejecting unknown keys matters for a misspelt "arg": it would otherwise load as a call
        // that passes on the raised argument.
        for (const auto& [k, x] : item.members)
            if (k != "target" && k != "component" && k != "op" && k != "arg")
                return where + "unknown key '" + k + "'";
        const Value* target = item.find("target");
        const Value* comp = item.find("component");
        const Value* op = item.find("op");
        if (!target || !comp || !op || comp->kind != Value::Kind::String || op->kind != Value::Kind::String)
            return where + "needs target, component and op";
        EventCall call;
        GameObject* t = nullptr;
        std::string err = decodeObjectRef(*target, t, c);
        if (!err.empty()) return where + err;
        call.target = t;
        call.component = comp->s;
        call.op = op->s;
        // Names are resolved here just to check them, so a wrong one fails the load. Without an
        // engine in the context every type counts as unknown.
        const TypeInfo* type = c.engine ? c.engine->types().find(comp->s) : nullptr;
        if (!type) return where + "unknown component type '" + comp->s + "'";
        const OpInfo* info = type->op(op->s);
        if (!info) return where + "unknown operation '" + op->s + "' of " + comp->s;
        if (const Value* a = item.find("arg")) {
            call.dynamic = false;
            // The operation's declared kind picks the decoder, not the look of the value: "arg": 2
            // becomes an int for an Int operation and 2.0f for a Float one.
            switch (info->arg) {
            case ArgKind::None: return where + "operation '" + op->s + "' takes no argument";
            case ArgKind::Int: {
                int i = 0;
                err = Codec<int>::decode(*a, i, c);
                call.arg = i;
                break;
            }
            case ArgKind::Float: {
                float f = 0;
                err = Codec<float>::decode(*a, f, c);
                call.arg = f;
                break;
            }
            case ArgKind::Bool: {
                bool b = false;
                err = Codec<bool>::decode(*a, b, c);
                call.arg = b;
                break;
            }
            case ArgKind::Text: {
                std::string s;
                err = Codec<std::string>::decode(*a, s, c);
                call.arg = s;
                break;
            }
            case ArgKind::Object: {
                GameObject* o = nullptr;
                err = decodeObjectRef(*a, o, c);
                call.arg = Ref<GameObject>(o);
                break;
            }
            }
            if (!err.empty()) return where + "arg: " + err;
        }
        calls.push_back(std::move(call));
    }
    out.calls = std::move(calls);
    return {};
}

Value encodeEvent(const Event& e) {
    Value v = Value::array();
    for (const auto& call : e.calls) {
        Value c = Value::object();
        c.set("target", encodeObjectRef(call.target.get()));
        c.set("component", Value::text(call.component));
        c.set("op", Value::text(call.op));
        // The argument holds one kind at a time, so at most one of these tests writes the key. A
        // dynamic call omits it, which is how decoding recognises it again.
        if (!call.dynamic) {
            if (auto* i = std::get_if<int>(&call.arg)) c.set("arg", Value::integer(*i));
            if (auto* f = std::get_if<float>(&call.arg)) c.set("arg", Value::number(*f));
            if (auto* b = std::get_if<bool>(&call.arg)) c.set("arg", Value::boolean(*b));
            if (auto* t = std::get_if<std::string>(&call.arg)) c.set("arg", Value::text(*t));
            if (auto* o = std::get_if<Ref<GameObject>>(&call.arg)) c.set("arg", encodeObjectRef(o->get()));
        }
        v.items.push_back(std::move(c));
    }
    return v;
}

} // namespace cl
