/*
 * Turns JSON text into a Scene by walking one parsed tree several times. The first pass makes the
 * objects, their transforms and their components with no fields set; parents are linked next; the
 * last pass decodes fields and template overrides, since by then an id may name an object that
 * comes later in the file. The first fault ends the read with one message, and the half-built
 * scene is dropped. Ids and keys are views into the text and the tree, so both must live until the
 * read ends.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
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

// The objects of a file by id: open addressing in one array, sized once for the file. A slot
// holds a copy of the id's node, so a short id is compared without a second trip to memory: a
// large file costs one cache miss a lookup.
class IdTable {
public:
    // Room for at least twice the objects, rounded up to a power of two: 5 objects ask for 12 and
    // get 16 slots. The power of two lets a mask replace the modulo, and the spare slots guarantee
    // that a probe for a missing id meets an empty one.
    explicit IdTable(size_t n) : slots_(std::bit_ceil(2 * n + 2)) {}
    // A missing id ends on an empty slot, whose object is null, so null means not found.
    GameObject* find(std::string_view id) { return slot(id, std::hash<std::string_view>{}(id)).object; }
    // The place for the object of the text node `id`, to be filled before the next lookup; null
    // if the id is taken.
    GameObject** claim(const JsonNode& id) {
        const size_t h = std::hash<std::string_view>{}(id.text());
        Slot& s = slot(id.text(), h);
        // A slot that already has an object can only be one with the same id, since the probe
        // stops at a match or at an empty slot.
        if (s.object) return nullptr;
        s.hash = h;
        s.id = id;
        return &s.object;
    }

private:
    // On a 64-bit build the hash, the pointer and the 16-byte node fill exactly these 32 bytes.
    struct alignas(32) Slot {  // never across two cache lines
        size_t hash = 0;
        GameObject* object = nullptr;
        JsonNode id;
    };
    // The slot holding `id`, or the empty one where it would go.
    Slot& slot(std::string_view id, size_t h) {
        const size_t mask = slots_.size() - 1;
        // Linear probing that wraps at the end: with 8 slots the mask is 7, so slot 7 is followed
        // by (7 + 1) & 7 = 0. The loop has no other end than its return, so the table must never
        // fill up.
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            // The object pointer alone marks a slot as used. Comparing hashes first spares most
            // text comparisons, and the text comparison settles two ids with equal hashes.
            if (!s.object || (s.hash == h && s.id.text() == id)) return s;
        }
    }
    std::vector<Slot> slots_;
};

// The keys of one object entry, found in one pass.
struct ObjectKeys {
    const JsonNode *id = nullptr, *name = nullptr, *tag = nullptr, *active = nullptr, *parent = nullptr,
                   *position = nullptr, *rotation = nullptr, *scale = nullptr, *components = nullptr,
                   *templ = nullptr, *overrides = nullptr;
    // The first member that is no key of an object.
    const JsonNode* unknown = nullptr;
    // Kept beside the value because a node does not know its own key, and the message has to name
    // it.
    std::string_view unknownKey;

    // Only sorts the members; kinds are checked by the reader. A key the entry lacks stays null,
    // which is how later steps tell "not given" from a given value. Only the first unknown key is
    // kept, so the message points at the earliest one.
    void take(const JsonTree& tree, const JsonNode& o) {
        for (std::uint32_t n = 0; n < o.size; ++n) {
            const std::string_view k = tree.key(o, n);
            const JsonNode* v = &tree.member(o, n);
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
            else if (k != "comment" && !unknown) unknown = v, unknownKey = k;
        }
    }
};

// Needed for building messages, as std::string has no operator+ for a string_view before C++26.
std::string str(std::string_view v) { return std::string(v); }

// The state of one read of one file. The scratch value is shared by the transform and field
// decoding, so what it holds lasts only until the next value is converted.
struct Reader {
    Engine& engine;
    const std::string& file;
    Scene& scene;
    const JsonTree& tree;
    std::string error;
    Value field;  // the value handed to a field's decoder; reused, so its storage is too

    // `at` is the value at fault, for its line.
    bool fail(const JsonNode* at, std::string_view id, const std::string& what) {
        // Without a node, or with a node whose line is 0, the message leaves the line out.
        const int line = at ? at->line() : 0;
        error = file + (line ? ":" + std::to_string(line) : std::string()) + ": " +
                (id.empty() ? std::string() : "object '" + str(id) + "': ") + what;
        // Always false, so a caller can report and leave in one return statement.
        return false;
    }

    // A missing key is a success and leaves `out` as the caller set it, so the caller chooses the
    // default.
    bool vec3(const JsonNode* v, const char* key, glm::vec3& out, std::string_view id) {
        if (!v) return true;
        // Three numbers in the range of a float, as nearly every file has them; anything else is
        // left to the decoder, for its message.
        if (v->kind() == Value::Kind::Array && v->size == 3) {
            const auto xyz = tree.items(*v);
            bool plain = true;
            for (int k = 0; k < 3 && plain; ++k) {
                // Something that is no number becomes HUGE_VAL, so the one range test below turns
                // away wrong kinds, values such as 1e39 that a float cannot hold, and the
                // infinities the parser makes of numbers beyond a double.
                const double d = xyz[size_t(k)].isNumber() ? xyz[size_t(k)].asDouble() : HUGE_VAL;
                plain = std::fabs(d) <= double(std::numeric_limits<float>::max());
                if (plain) out[k] = float(d);
            }
            if (plain) return true;
        }
        tree.toValue(*v, field);
        std::string err = decodeFloats(field, &out[0], 3);
        return err.empty() || fail(v, id, std::string("'") + key + "': " + err);
    }

    // "enabled" and "fields" of a component entry (one the file adds, or an override).
    bool apply(const JsonNode& entry, Component& comp, std::string_view id, const std::string& where,
               LoadContext& ctx) {
        // The component's own type decides which field names exist, so one routine serves added
        // components and overrides. `where` is put before the type name in messages and is empty
        // for added components.
        const TypeInfo& info = *comp.typeInfo();
        if (const JsonNode* en = tree.find(entry, "enabled")) {
            if (en->kind() != Value::Kind::Bool)
                return fail(en, id, where + info.name + ": 'enabled' must be true or false");
            comp.setEnabled(en->b);
        }
        const JsonNode* fields = tree.find(entry, "fields");
        if (!fields) return true;
        if (fields->kind() != Value::Kind::Object)
            return fail(fields, id, where + info.name + ": 'fields' must be an object");
        // Fields are set in the order of the file. A fault leaves the earlier ones set, which does
        // no harm because the caller then discards the whole scene.
        for (std::uint32_t n = 0; n < fields->size; ++n) {
            const std::string_view key = tree.key(*fields, n);
            const JsonNode& v = tree.member(*fields, n);
            const FieldInfo* f = info.field(key);
            if (!f) return fail(&v, id, where + info.name + ": unknown field '" + str(key) + "'");
            tree.toValue(v, field);
            // The decoder gets the context as well, because a field may name an object by id or a
            // template by path, and only the context can look those up.
            std::string err = f->set(info.self(&comp), field, ctx);
            // Asked only once the decoder has accepted the value, so a value of the wrong kind
            // gets the decoder's message.
            if (err.empty()) err = missingPicture(info.name, key, field);
            if (!err.empty()) return fail(&v, id, where + info.name + "." + str(key) + ": " + err);
        }
        return true;
    }

    // The fields that name a picture of content/pictures/. A picture that is not there refuses
    // the file, as a missing sound or template does, so a level never opens half drawn. An
    // engine with no content folder (a scene made in a test) has no pictures to look for.
    std::string missingPicture(const std::string& type, std::string_view key, const Value& v) const {
        const bool picture = (type == "Image" && key == "picture") || (type == "MeshRenderer" && key == "texture");
        // rfind with position 0 can match only at the start, so this is a prefix test. An empty
        // name, or one that starts with "rt:", is not looked up as a file.
        if (!picture || v.kind != Value::Kind::String || v.s.empty() || v.s.rfind("rt:", 0) == 0) return {};
        std::error_code ec;
        // The overload with an error code does not throw; a folder that cannot be examined counts
        // as not there, and the check is skipped.
        if (!std::filesystem::is_directory(engine.config().contentRoot, ec)) return {};
        std::string resolved, why;
        // A field value of hero.png is looked up as pictures/hero.png. Only success matters here:
        // the resolved path is dropped and the field keeps the name as written.
        if (resolveContentPath(engine.config().contentRoot, "pictures/" + v.s, resolved, why)) return {};
        return "picture '" + v.s + "': " + why;
    }

    // A template copy's "override": [{"path": "HUD/Timer", "type": "Text", "enabled": ..., "fields": {...}},
    // {"path": "HUD/Pause", "active": false}]; without "path" the copy's root.
    bool override(const JsonNode& list, GameObject& copy, std::string_view id, LoadContext& ctx) {
        if (list.kind() != Value::Kind::Array) return fail(&list, id, "'override' must be a list");
        for (const JsonNode& o : tree.items(list)) {
            if (o.kind() != Value::Kind::Object) return fail(&o, id, "every entry of 'override' must be an object");
            // Keys are sorted before anything is applied, so their order within an entry makes no
            // difference and an unknown one is refused before its entry changes the copy.
            const JsonNode *path = nullptr, *type = nullptr, *active = nullptr;
            for (std::uint32_t n = 0; n < o.size; ++n) {
                const std::string_view key = tree.key(o, n);
                const JsonNode* v = &tree.member(o, n);
                if (key == "path") path = v;
                else if (key == "type") type = v;
                else if (key == "active") active = v;
                else if (key != "enabled" && key != "fields" && key != "comment")
                    return fail(v, id, "override: unknown key '" + str(key) + "'");
            }
            if (path && path->kind() != Value::Kind::String) return fail(path, id, "override: 'path' must be a text");
            const std::string where = "override '" + (path ? str(path->text()) : std::string()) + "': ";
            // An empty path means the root too, the same as no path at all.
            GameObject* target = path && path->size ? copy.findChild(path->text()) : &copy;
            // Reached only when a path was given, since the root is never null, so `path` has a
            // line to report.
            if (!target) return fail(path, id, where + "no such object inside the copy");
            if (active) {
                if (active->kind() != Value::Kind::Bool)
                    return fail(active, id, where + "'active' must be true or false");
                target->SetActive(active->b);
            }
            // An entry without a type may only switch the object on or off. Component keys are
            // refused here, because without a type there is nothing to apply them to and they
            // would be lost silently.
            if (!type) {
                if (tree.find(o, "fields") || tree.find(o, "enabled"))
                    return fail(&o, id, where + "'fields' need the component's \"type\"");
                continue;
            }
            if (type->kind() != Value::Kind::String) return fail(type, id, where + "'type' must be a text");
            Component* comp = target->GetComponentByTypeName(type->text());
            if (!comp) return fail(type, id, where + "the object has no " + str(type->text()));
            // The keys "enabled" and "fields" are read from the override entry itself, which has
            // the same shape as a component entry.
            if (!apply(o, *comp, id, where, ctx)) return false;
        }
        return true;
    }

    bool read() {
        const JsonNode& doc = tree.root();
        if (doc.kind() != Value::Kind::Object) return fail(&doc, "", "expected an object with \"objects\"");
        // Unknown keys are refused at every level of the file, so a misspelt key is reported
        // rather than ignored.
        for (std::uint32_t n = 0; n < doc.size; ++n) {
            const std::string_view key = tree.key(doc, n);
            if (key != "objects" && key != "name" && key != "comment")
                return fail(&tree.member(doc, n), "", "unknown key '" + str(key) + "'");
        }
        const JsonNode* objs = tree.find(doc, "objects");
        if (!objs || objs->kind() != Value::Kind::Array)
            return fail(objs ? objs : &doc, "", "\"objects\" must be a list");

        // Each entry claims at most one slot, so the list's size is the upper bound the table
        // needs.
        IdTable byId(objs->size);
        // What the later passes need of each object made.
        struct Made {
            const JsonNode *id, *parent, *components, *overrides;
            GameObject* object;
        };
        std::vector<Made> made;
        made.reserve(objs->size);
        LoadContext ctx;
        ctx.engine = &engine;
        ctx.file = file;
        // Views of the id texts held by the tree or its source, both of which outlive this set.
        std::unordered_set<std::string_view> copies;  // ids of template copies
        // An id of the file, or "copy/child/..." for an object inside a template copy.
        auto lookup = [&](std::string_view ref) -> GameObject* {
            // The whole reference is tried as an id first, so an id that itself contains a slash
            // wins over a path into a copy.
            if (GameObject* o = byId.find(ref)) return o;
            const size_t slash = ref.find('/');
            // Split at the first slash: "hud/Panel/Timer" is the copy hud and the child path
            // Panel/Timer. A path into an object that is not a template copy finds nothing.
            if (slash == std::string_view::npos || !copies.count(ref.substr(0, slash))) return nullptr;
            return byId.find(ref.substr(0, slash))->findChild(ref.substr(slash + 1));
        };
        // Both callbacks capture locals of this call by reference, so they must not be called
        // after the read ends.
        ctx.object = [&](const std::string& id) { return lookup(id); };
        ctx.templ = [&](const std::string& path, std::string& err) {
            return engine.scenes().templateStandIn(path, err);
        };

        // Pass 1: objects and their components.
        for (const JsonNode& o : tree.items(*objs)) {
            if (o.kind() != Value::Kind::Object) return fail(&o, "", "every entry of \"objects\" must be an object");
            ObjectKeys k;
            k.take(tree, o);
            // An empty id is refused as well: nothing could refer to it clearly, and messages take
            // an empty id to mean no object.
            if (!k.id || k.id->kind() != Value::Kind::String || !k.id->size)
                return fail(&o, "", "an object without a text \"id\"");
            const std::string_view id = k.id->text();
            if (k.unknown) return fail(k.unknown, id, "unknown key '" + str(k.unknownKey) + "'");
            // Claimed before the object is made, so a repeated id stops the read without making a
            // second object. The slot counts as empty until it is filled below.
            GameObject** place = byId.claim(*k.id);
            if (!place) return fail(k.id, id, "id used twice");
            if (k.overrides && !k.templ) return fail(k.overrides, id, "'override' is for a template copy");
            GameObject* g = nullptr;
            if (const JsonNode* t = k.templ) {
                if (t->kind() != Value::Kind::String) return fail(t, id, "'template' must be a file name");
                std::string err;
                // May read the template's file, which runs this reader again for that file with
                // its own table and context.
                GameObject* root = engine.scenes().templateRoot(str(t->text()), err);
                if (!root) return fail(t, id, "template '" + str(t->text()) + "': " + err);
                g = &engine.instantiate(*root, {}, {}, nullptr, &scene);
            } else {
                g = &engine.createObject(str(id), &scene);
            }
            if (const JsonNode* n = k.name) {
                if (n->kind() != Value::Kind::String) return fail(n, id, "'name' must be a text");
                g->setName(str(n->text()));
            }
            if (const JsonNode* tg = k.tag) {
                if (tg->kind() != Value::Kind::String) return fail(tg, id, "'tag' must be a text");
                g->setTag(str(tg->text()));
            }
            if (const JsonNode* a = k.active) {
                if (a->kind() != Value::Kind::Bool) return fail(a, id, "'active' must be true or false");
                g->SetActive(a->b);
            }
            if (k.position || k.rotation || k.scale) {
                Transform& tf = g->transform();
                // Position and scale start from the object's current values, so a template copy
                // keeps those the file does not mention. Rotation starts from zero and is no
                // reading of the current one.
                glm::vec3 p = tf.localPosition(), sc = tf.localScale(), r{0.f};
                if (!vec3(k.position, "position", p, id) || !vec3(k.rotation, "rotation", r, id) ||
                    !vec3(k.scale, "scale", sc, id))
                    return false;
                tf.setLocalPosition(p);
                // Set only when given; otherwise a copy that only moves would have its template's
                // rotation reset to zero.
                if (k.rotation) tf.setLocalRotation(quatFromEulerDegrees(r));
                tf.setLocalScale(sc);
            }
            *place = g;
            // Recorded only after the slot is filled, so a lookup that finds an id in this set can
            // use its object without a null test.
            if (k.templ) copies.insert(id);
            made.push_back({k.id, k.parent, k.components, k.overrides, g});

            if (const JsonNode* cs = k.components) {
                if (cs->kind() != Value::Kind::Array) return fail(cs, id, "'components' must be a list");
                for (const JsonNode& c : tree.items(*cs)) {
                    // An entry that is no object is treated like one without a type, and both get
                    // the same message.
                    const JsonNode* tv = c.kind() == Value::Kind::Object ? tree.find(c, "type") : nullptr;
                    if (!tv || tv->kind() != Value::Kind::String)
                        return fail(&c, id, "a component without a text \"type\"");
                    const TypeInfo* info = engine.types().find(tv->text());
                    // A type that is registered but has no create function cannot be made from a
                    // file.
                    if (!info || !info->create)
                        return fail(tv, id, "unknown component type '" + str(tv->text()) + "'");
                    for (std::uint32_t n = 0; n < c.size; ++n) {
                        const std::string_view key = tree.key(c, n);
                        if (key != "type" && key != "enabled" && key != "fields")
                            return fail(&tree.member(c, n), id, str(tv->text()) + ": unknown key '" + str(key) + "'");
                    }
                    // Added without its fields, which may refer to objects not made yet. One
                    // component per entry, in order, is what the last pass relies on to match the
                    // two lists.
                    engine.addComponent(*g, *info);
                }
            }
        }
        // Parents, once every object exists.
        for (const Made& m : made) {
            // An explicit null means the same as no parent key.
            const JsonNode* p = m.parent;
            if (!p || p->kind() == Value::Kind::Null) continue;
            const std::string_view id = m.id->text();
            if (p->kind() != Value::Kind::String) return fail(p, id, "'parent' must be an object id");
            // Uses the same lookup as fields, so an object can be hung under a child inside a
            // template copy.
            GameObject* parent = lookup(p->text());
            if (!parent) return fail(p, id, "parent '" + str(p->text()) + "' is not in this file");
            if (parent == m.object) return fail(p, id, "an object cannot be its own parent");
            m.object->transform().setParent(&parent->transform(), false);
            // The parent is read back to see whether the link took. If a already hangs under b,
            // asking for b under a must not take, and that is reported as a cycle.
            if (m.object->parent() != parent) return fail(p, id, "parent '" + str(p->text()) + "' would make a cycle");
        }
        // Pass 2: fields, with every id known.
        for (const Made& m : made) {
            const std::string_view id = m.id->text();
            if (m.components) {
                const auto entries = tree.items(*m.components);
                const auto& comps = m.object->components();
                // The file's components are the last ones on the object. A template copy that came
                // with 2 components and lists 1 more has 3, so 3 - 1 = 2 is the index of the first
                // added one.
                const size_t first = comps.size() - entries.size();
                for (size_t n = 0; n < entries.size(); ++n)
                    if (!apply(entries[n], *comps[first + n], id, "", ctx)) return false;
            }
            // Overrides follow the object's own component fields and can reach objects anywhere
            // inside the copy.
            if (m.overrides && !override(*m.overrides, *m.object, id, ctx)) return false;
        }
        return true;
    }
};

} // namespace

std::unique_ptr<Scene> readSceneText(Engine& e, const std::string& text, const std::string& fileLabel,
                                     const std::string& sceneName, int buildIndex, std::string& error) {
    JsonTree doc;
    JsonError why;
    // Huge numbers are let through as infinities, so the refusal comes from the field's decoder
    // and can name the object and the field.
    if (!parseJson(text, doc, why, true)) {
        error = why.in(fileLabel);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(sceneName, buildIndex, fileLabel);
    Reader r{e, fileLabel, *scene, doc, {}, {}};
    // Returning null destroys the scene built so far, so a caller never sees a partial one.
    if (!r.read()) {
        error = r.error;
        return nullptr;
    }
    return scene;
}

// Huge numbers are refused here, as the parser's flag stays at its default. `beyondDouble` is
// written only on failure, so a caller that reads it after a success sees its own starting value.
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
    // The path doubles as the label, so messages name the file as the caller gave it.
    return readSceneText(e, text, path, sceneName, buildIndex, error);
}

} // namespace cl
