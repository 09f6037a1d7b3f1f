#include "platform/scene/SceneLoader.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/core/Codec.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/scene/SceneManager.h"

namespace cl {

namespace {

using json = nlohmann::json;

Value toValue(const json& j) {
    switch (j.type()) {
    case json::value_t::null: return Value::null();
    case json::value_t::boolean: return Value::boolean(j.get<bool>());
    case json::value_t::number_integer: return Value::integer(j.get<std::int64_t>());
    case json::value_t::number_unsigned: return Value::integer(std::int64_t(j.get<std::uint64_t>()));
    case json::value_t::number_float: return Value::number(j.get<double>());
    case json::value_t::string: return Value::text(j.get<std::string>());
    case json::value_t::array: {
        Value v = Value::array();
        for (const auto& e : j) v.items.push_back(toValue(e));
        return v;
    }
    case json::value_t::object: {
        Value v = Value::object();
        for (auto it = j.begin(); it != j.end(); ++it) v.members.emplace_back(it.key(), toValue(it.value()));
        return v;
    }
    default: return Value::null();
    }
}

// The line of an object's id in the file text, so messages point at the object.
int lineOf(const std::string& text, const std::string& id) {
    if (id.empty()) return 0;
    const std::string needle = "\"" + id + "\"";
    size_t at = 0;
    while ((at = text.find(needle, at)) != std::string::npos) {
        const size_t before = text.rfind("\"id\"", at);
        if (before != std::string::npos && text.find_first_not_of(" \t\r\n:", before + 4) == at) {
            return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
        }
        at += needle.size();
    }
    return 0;
}

struct Reader {
    Engine& engine;
    const std::string& text;
    const std::string& file;
    Scene& scene;
    std::string error;

    bool fail(const std::string& id, const std::string& what) {
        const int line = lineOf(text, id);
        error = file + (line ? ":" + std::to_string(line) : std::string()) + ": " +
                (id.empty() ? std::string() : "object '" + id + "': ") + what;
        return false;
    }

    bool vec3(const json& o, const char* key, glm::vec3& out, const std::string& id) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        std::string err = decodeFloats(toValue(*it), &out[0], 3);
        return err.empty() || fail(id, std::string("'") + key + "': " + err);
    }

    bool read(const json& doc) {
        if (!doc.is_object()) return fail("", "expected an object with \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects" && it.key() != "name" && it.key() != "comment")
                return fail("", "unknown key '" + it.key() + "'");
        auto objs = doc.find("objects");
        if (objs == doc.end() || !objs->is_array()) return fail("", "\"objects\" must be a list");

        std::unordered_map<std::string, GameObject*> byId;
        std::vector<std::pair<const json*, GameObject*>> made;
        LoadContext ctx;
        ctx.engine = &engine;
        ctx.file = file;
        ctx.object = [&](const std::string& id) -> GameObject* {
            auto f = byId.find(id);
            return f == byId.end() ? nullptr : f->second;
        };
        ctx.templ = [&](const std::string& path, std::string& err) { return engine.scenes().templateRoot(path, err); };

        static const char* kObjectKeys[] = {"id", "name", "tag", "active", "parent", "position", "rotation",
                                            "scale", "components", "template", "comment"};
        // Pass 1: objects and their components.
        for (const json& o : *objs) {
            if (!o.is_object()) return fail("", "every entry of \"objects\" must be an object");
            auto idIt = o.find("id");
            if (idIt == o.end() || !idIt->is_string() || idIt->get<std::string>().empty())
                return fail("", "an object without a text \"id\"");
            const std::string id = idIt->get<std::string>();
            for (auto it = o.begin(); it != o.end(); ++it)
                if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), it.key()) == std::end(kObjectKeys))
                    return fail(id, "unknown key '" + it.key() + "'");
            if (byId.count(id)) return fail(id, "id used twice");
            GameObject* g = nullptr;
            if (auto t = o.find("template"); t != o.end()) {
                if (!t->is_string()) return fail(id, "'template' must be a file name");
                std::string err;
                GameObject* root = engine.scenes().templateRoot(t->get<std::string>(), err);
                if (!root) return fail(id, "template '" + t->get<std::string>() + "': " + err);
                g = &engine.instantiate(*root, {}, {}, nullptr, &scene);
            } else {
                g = &engine.createObject(id, &scene);
            }
            if (auto n = o.find("name"); n != o.end()) {
                if (!n->is_string()) return fail(id, "'name' must be a text");
                g->setName(n->get<std::string>());
            } else if (o.find("template") == o.end()) {
                g->setName(id);
            }
            if (auto tg = o.find("tag"); tg != o.end()) {
                if (!tg->is_string()) return fail(id, "'tag' must be a text");
                g->setTag(tg->get<std::string>());
            }
            if (auto a = o.find("active"); a != o.end()) {
                if (!a->is_boolean()) return fail(id, "'active' must be true or false");
                g->SetActive(a->get<bool>());
            }
            glm::vec3 p = g->transform().localPosition(), s = g->transform().localScale();
            glm::vec3 r = g->transform().localEulerAngles();
            if (!vec3(o, "position", p, id) || !vec3(o, "rotation", r, id) || !vec3(o, "scale", s, id)) return false;
            g->transform().setLocalPosition(p);
            if (o.contains("rotation")) g->transform().setLocalRotation(quatFromEulerDegrees(r));
            g->transform().setLocalScale(s);
            byId[id] = g;
            made.emplace_back(&o, g);

            if (auto cs = o.find("components"); cs != o.end()) {
                if (!cs->is_array()) return fail(id, "'components' must be a list");
                for (const json& c : *cs) {
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                        return fail(id, "a component without a text \"type\"");
                    const std::string type = c["type"].get<std::string>();
                    const TypeInfo* info = engine.types().find(type);
                    if (!info || !info->create) return fail(id, "unknown component type '" + type + "'");
                    for (auto it = c.begin(); it != c.end(); ++it)
                        if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                            return fail(id, type + ": unknown key '" + it.key() + "'");
                    engine.addComponent(*g, *info);
                }
            }
        }
        // Parents, once every object exists.
        for (auto& [o, g] : made) {
            auto p = o->find("parent");
            if (p == o->end() || p->is_null()) continue;
            const std::string id = (*o)["id"].get<std::string>();
            if (!p->is_string()) return fail(id, "'parent' must be an object id");
            auto f = byId.find(p->get<std::string>());
            if (f == byId.end()) return fail(id, "parent '" + p->get<std::string>() + "' is not in this file");
            if (f->second == g) return fail(id, "an object cannot be its own parent");
            g->transform().setParent(&f->second->transform(), false);
            if (g->parent() != f->second) return fail(id, "parent '" + p->get<std::string>() + "' would make a cycle");
        }
        // Pass 2: fields, with every id known.
        for (auto& [o, g] : made) {
            auto cs = o->find("components");
            if (cs == o->end()) continue;
            const std::string id = (*o)["id"].get<std::string>();
            const size_t first = g->components().size() - cs->size();
            size_t n = 0;
            for (const json& c : *cs) {
                Component* comp = g->components()[first + n++].get();
                const TypeInfo& info = *comp->typeInfo();
                if (auto en = c.find("enabled"); en != c.end()) {
                    if (!en->is_boolean()) return fail(id, info.name + ": 'enabled' must be true or false");
                    comp->setEnabled(en->get<bool>());
                }
                auto fields = c.find("fields");
                if (fields == c.end()) continue;
                if (!fields->is_object()) return fail(id, info.name + ": 'fields' must be an object");
                for (auto it = fields->begin(); it != fields->end(); ++it) {
                    const FieldInfo* f = info.field(it.key());
                    if (!f) return fail(id, info.name + ": unknown field '" + it.key() + "'");
                    std::string err = f->set(info.self(comp), toValue(it.value()), ctx);
                    if (!err.empty()) return fail(id, info.name + "." + it.key() + ": " + err);
                }
            }
        }
        return true;
    }
};

} // namespace

std::unique_ptr<Scene> readSceneText(Engine& e, const std::string& text, const std::string& fileLabel,
                                     const std::string& sceneName, int buildIndex, std::string& error) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& ex) {
        // The library's message carries line and column.
        error = fileLabel + ": syntax error: " + ex.what();
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(sceneName, buildIndex, fileLabel);
    Reader r{e, text, fileLabel, *scene, {}};
    if (!r.read(doc)) {
        error = r.error;
        return nullptr;
    }
    return scene;
}

bool parseValueText(const std::string& text, Value& out, std::string& error) {
    try {
        out = toValue(json::parse(text));
        return true;
    } catch (const json::parse_error& ex) {
        error = ex.what();
        return false;
    }
}

std::unique_ptr<Scene> readSceneFile(Engine& e, const std::string& path, const std::string& sceneName,
                                     int buildIndex, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return readSceneText(e, ss.str(), path, sceneName, buildIndex, error);
}

} // namespace cl
