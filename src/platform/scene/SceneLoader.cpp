#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <string_view>
#include <unordered_set>

#include "platform/core/Codec.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/SceneManager.h"

namespace cl {

namespace {

// The objects of a file by id: open addressing in one array, sized once for the file, so a large
// file costs one cache miss a lookup rather than a node chase.
class IdTable {
public:
    explicit IdTable(size_t n) : slots_(std::bit_ceil(2 * n + 2)) {}
    GameObject* find(std::string_view id) const {
        const size_t h = std::hash<std::string_view>{}(id);
        for (size_t i = h & mask();; i = (i + 1) & mask()) {
            const Slot& s = slots_[i];
            if (!s.object) return nullptr;
            if (s.hash == h && s.id == id) return s.object;
        }
    }
    void add(std::string_view id, GameObject* o) {  // ids are checked unique first
        const size_t h = std::hash<std::string_view>{}(id);
        size_t i = h & mask();
        while (slots_[i].object) i = (i + 1) & mask();
        slots_[i] = {h, id, o};
    }

private:
    struct Slot {
        size_t hash = 0;
        std::string_view id;
        GameObject* object = nullptr;
    };
    size_t mask() const { return slots_.size() - 1; }
    std::vector<Slot> slots_;
};

// The keys of one object entry, found in one pass.
struct ObjectKeys {
    const Value *id = nullptr, *name = nullptr, *tag = nullptr, *active = nullptr, *parent = nullptr,
                *position = nullptr, *rotation = nullptr, *scale = nullptr, *components = nullptr, *templ = nullptr,
                *overrides = nullptr;

    // The first member that is no key of an object, or null.
    const std::pair<std::string, Value>* take(const Value& o) {
        const std::pair<std::string, Value>* unknown = nullptr;
        for (const auto& m : o.members) {
            const std::string_view k = m.first;
            const Value* v = &m.second;
            if (k == "id") id = v;
            else if (k == "name") name = v;
            else if (k == "tag") tag = v;
            else if (k == "active") active = v;
            else if (k == "parent") parent = v;
            else if (k == "position") position = v;
            else if (k == "rotation") rotation = v;
            else if (k == "scale") scale = v;
            else if (k == "components") components = v;
            else if (k == "template") templ = v;
            else if (k == "override") overrides = v;
            else if (k != "comment" && !unknown) unknown = &m;
        }
        return unknown;
    }
};

struct Reader {
    Engine& engine;
    const std::string& file;
    Scene& scene;
    std::string error;

    // `at` is the value at fault, for its line.
    bool fail(const Value* at, const std::string& id, const std::string& what) {
        const int line = at ? at->line : 0;
        error = file + (line ? ":" + std::to_string(line) : std::string()) + ": " +
                (id.empty() ? std::string() : "object '" + id + "': ") + what;
        return false;
    }

    bool vec3(const Value* v, const char* key, glm::vec3& out, const std::string& id) {
        if (!v) return true;
        std::string err = decodeFloats(*v, &out[0], 3);
        return err.empty() || fail(v, id, std::string("'") + key + "': " + err);
    }

    // "enabled" and "fields" of a component entry (one the file adds, or an override).
    bool apply(const Value& entry, Component& comp, const std::string& id, const std::string& where, LoadContext& ctx) {
        const TypeInfo& info = *comp.typeInfo();
        if (const Value* en = entry.find("enabled")) {
            if (en->kind != Value::Kind::Bool)
                return fail(en, id, where + info.name + ": 'enabled' must be true or false");
            comp.setEnabled(en->b);
        }
        const Value* fields = entry.find("fields");
        if (!fields) return true;
        if (fields->kind != Value::Kind::Object)
            return fail(fields, id, where + info.name + ": 'fields' must be an object");
        for (const auto& [key, v] : fields->members) {
            const FieldInfo* f = info.field(key);
            if (!f) return fail(&v, id, where + info.name + ": unknown field '" + key + "'");
            std::string err = f->set(info.self(&comp), v, ctx);
            if (err.empty()) err = missingPicture(info.name, key, v);
            if (!err.empty()) return fail(&v, id, where + info.name + "." + key + ": " + err);
        }
        return true;
    }

    // The fields that name a picture of content/pictures/. A picture that is not there refuses
    // the file, as a missing sound or template does, so a level never opens half drawn. An
    // engine with no content folder (a scene made in a test) has no pictures to look for.
    std::string missingPicture(const std::string& type, const std::string& key, const Value& v) const {
        const bool picture = (type == "Image" && key == "picture") || (type == "MeshRenderer" && key == "texture");
        if (!picture || v.kind != Value::Kind::String || v.s.empty() || v.s.rfind("rt:", 0) == 0) return {};
        std::error_code ec;
        if (!std::filesystem::is_directory(engine.config().contentRoot, ec)) return {};
        std::string resolved, why;
        if (resolveContentPath(engine.config().contentRoot, "pictures/" + v.s, resolved, why)) return {};
        return "picture '" + v.s + "': " + why;
    }

    // A template copy's "override": [{"path": "HUD/Timer", "type": "Text", "enabled": ..., "fields": {...}},
    // {"path": "HUD/Pause", "active": false}]; without "path" the copy's root.
    bool override(const Value& list, GameObject& copy, const std::string& id, LoadContext& ctx) {
        if (list.kind != Value::Kind::Array) return fail(&list, id, "'override' must be a list");
        for (const Value& o : list.items) {
            if (o.kind != Value::Kind::Object) return fail(&o, id, "every entry of 'override' must be an object");
            const Value *path = nullptr, *type = nullptr, *active = nullptr;
            for (const auto& [key, v] : o.members) {
                if (key == "path") path = &v;
                else if (key == "type") type = &v;
                else if (key == "active") active = &v;
                else if (key != "enabled" && key != "fields" && key != "comment")
                    return fail(&v, id, "override: unknown key '" + key + "'");
            }
            if (path && path->kind != Value::Kind::String) return fail(path, id, "override: 'path' must be a text");
            const std::string where = "override '" + (path ? path->s : std::string()) + "': ";
            GameObject* target = path && !path->s.empty() ? copy.findChild(path->s) : &copy;
            if (!target) return fail(path, id, where + "no such object inside the copy");
            if (active) {
                if (active->kind != Value::Kind::Bool)
                    return fail(active, id, where + "'active' must be true or false");
                target->SetActive(active->b);
            }
            if (!type) {
                if (o.find("fields") || o.find("enabled"))
                    return fail(&o, id, where + "'fields' need the component's \"type\"");
                continue;
            }
            if (type->kind != Value::Kind::String) return fail(type, id, where + "'type' must be a text");
            Component* comp = target->GetComponentByTypeName(type->s);
            if (!comp) return fail(type, id, where + "the object has no " + type->s);
            if (!apply(o, *comp, id, where, ctx)) return false;
        }
        return true;
    }

    bool read(const Value& doc) {
        if (doc.kind != Value::Kind::Object) return fail(&doc, "", "expected an object with \"objects\"");
        for (const auto& [key, v] : doc.members)
            if (key != "objects" && key != "name" && key != "comment") return fail(&v, "", "unknown key '" + key + "'");
        const Value* objs = doc.find("objects");
        if (!objs || objs->kind != Value::Kind::Array)
            return fail(objs ? objs : &doc, "", "\"objects\" must be a list");

        IdTable byId(objs->items.size());
        std::vector<std::pair<ObjectKeys, GameObject*>> made;
        made.reserve(objs->items.size());
        LoadContext ctx;
        ctx.engine = &engine;
        ctx.file = file;
        std::unordered_set<std::string_view> copies;  // ids of template copies
        // An id of the file, or "copy/child/..." for an object inside a template copy.
        auto lookup = [&](std::string_view ref) -> GameObject* {
            if (GameObject* o = byId.find(ref)) return o;
            const size_t slash = ref.find('/');
            if (slash == std::string_view::npos || !copies.count(ref.substr(0, slash))) return nullptr;
            return byId.find(ref.substr(0, slash))->findChild(ref.substr(slash + 1));
        };
        ctx.object = [&](const std::string& id) { return lookup(id); };
        ctx.templ = [&](const std::string& path, std::string& err) {
            return engine.scenes().templateStandIn(path, err);
        };

        // Pass 1: objects and their components.
        for (const Value& o : objs->items) {
            if (o.kind != Value::Kind::Object) return fail(&o, "", "every entry of \"objects\" must be an object");
            ObjectKeys k;
            const std::pair<std::string, Value>* unknown = k.take(o);
            if (!k.id || k.id->kind != Value::Kind::String || k.id->s.empty())
                return fail(&o, "", "an object without a text \"id\"");
            const std::string& id = k.id->s;
            if (unknown) return fail(&unknown->second, id, "unknown key '" + unknown->first + "'");
            if (byId.find(id)) return fail(k.id, id, "id used twice");
            if (k.overrides && !k.templ) return fail(k.overrides, id, "'override' is for a template copy");
            GameObject* g = nullptr;
            if (const Value* t = k.templ) {
                if (t->kind != Value::Kind::String) return fail(t, id, "'template' must be a file name");
                std::string err;
                GameObject* root = engine.scenes().templateRoot(t->s, err);
                if (!root) return fail(t, id, "template '" + t->s + "': " + err);
                g = &engine.instantiate(*root, {}, {}, nullptr, &scene);
            } else {
                g = &engine.createObject(id, &scene);
            }
            if (const Value* n = k.name) {
                if (n->kind != Value::Kind::String) return fail(n, id, "'name' must be a text");
                g->setName(n->s);
            }
            if (const Value* tg = k.tag) {
                if (tg->kind != Value::Kind::String) return fail(tg, id, "'tag' must be a text");
                g->setTag(tg->s);
            }
            if (const Value* a = k.active) {
                if (a->kind != Value::Kind::Bool) return fail(a, id, "'active' must be true or false");
                g->SetActive(a->b);
            }
            if (k.position || k.rotation || k.scale) {
                Transform& tf = g->transform();
                glm::vec3 p = tf.localPosition(), sc = tf.localScale(), r{0.f};
                if (!vec3(k.position, "position", p, id) || !vec3(k.rotation, "rotation", r, id) ||
                    !vec3(k.scale, "scale", sc, id))
                    return false;
                tf.setLocalPosition(p);
                if (k.rotation) tf.setLocalRotation(quatFromEulerDegrees(r));
                tf.setLocalScale(sc);
            }
            byId.add(id, g);
            if (k.templ) copies.insert(id);
            made.emplace_back(k, g);

            if (const Value* cs = k.components) {
                if (cs->kind != Value::Kind::Array) return fail(cs, id, "'components' must be a list");
                for (const Value& c : cs->items) {
                    const Value* tv = c.kind == Value::Kind::Object ? c.find("type") : nullptr;
                    if (!tv || tv->kind != Value::Kind::String)
                        return fail(&c, id, "a component without a text \"type\"");
                    const TypeInfo* info = engine.types().find(tv->s);
                    if (!info || !info->create) return fail(tv, id, "unknown component type '" + tv->s + "'");
                    for (const auto& [key, v] : c.members)
                        if (key != "type" && key != "enabled" && key != "fields")
                            return fail(&v, id, tv->s + ": unknown key '" + key + "'");
                    engine.addComponent(*g, *info);
                }
            }
        }
        // Parents, once every object exists.
        for (auto& [k, g] : made) {
            const Value* p = k.parent;
            if (!p || p->kind == Value::Kind::Null) continue;
            const std::string& id = k.id->s;
            if (p->kind != Value::Kind::String) return fail(p, id, "'parent' must be an object id");
            GameObject* parent = lookup(p->s);
            if (!parent) return fail(p, id, "parent '" + p->s + "' is not in this file");
            if (parent == g) return fail(p, id, "an object cannot be its own parent");
            g->transform().setParent(&parent->transform(), false);
            if (g->parent() != parent) return fail(p, id, "parent '" + p->s + "' would make a cycle");
        }
        // Pass 2: fields, with every id known.
        for (auto& [k, g] : made) {
            const std::string& id = k.id->s;
            if (const Value* cs = k.components) {
                const size_t first = g->components().size() - cs->items.size();
                for (size_t n = 0; n < cs->items.size(); ++n)
                    if (!apply(cs->items[n], *g->components()[first + n], id, "", ctx)) return false;
            }
            if (k.overrides && !override(*k.overrides, *g, id, ctx)) return false;
        }
        return true;
    }
};

} // namespace

std::unique_ptr<Scene> readSceneText(Engine& e, const std::string& text, const std::string& fileLabel,
                                     const std::string& sceneName, int buildIndex, std::string& error) {
    Value doc;
    JsonError why;
    if (!parseJson(text, doc, why, true)) {
        error = why.in(fileLabel);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(sceneName, buildIndex, fileLabel);
    Reader r{e, fileLabel, *scene, {}};
    if (!r.read(doc)) {
        error = r.error;
        return nullptr;
    }
    return scene;
}

bool parseValueText(const std::string& text, Value& out, std::string& error, bool* beyondDouble) {
    JsonError why;
    if (parseJson(text, out, why)) return true;
    error = why.text();
    if (beyondDouble) *beyondDouble = why.beyondDouble;
    return false;
}

std::unique_ptr<Scene> readSceneFile(Engine& e, const std::string& path, const std::string& sceneName,
                                     int buildIndex, std::string& error) {
    std::string text;
    if (!readFileCapped(path, text, error)) return nullptr;
    return readSceneText(e, text, path, sceneName, buildIndex, error);
}

} // namespace cl
