#include "platform/scene/SceneManager.h"

#include <climits>
#include <filesystem>

#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"
#include "platform/scene/JsonText.h"
#include "platform/scene/SceneLoader.h"

namespace cl {

SceneManager::SceneManager(Engine& e) : engine_(e) {}
SceneManager::~SceneManager() = default;

bool SceneManager::loadPlan(const std::string& path, std::string& error) {
    std::string text;
    if (!readFileCapped(path, text, error)) return false;
    Value doc;
    JsonError why;
    if (!parseJson(text, doc, why)) {
        error = why.in(path);
        return false;
    }
    if (doc.kind != Value::Kind::Array) {
        error = path + ": expected a list of {index, name, file}";
        return false;
    }
    // Built aside and moved in at the end, so a faulty plan file leaves the current plan as it
    // was.
    std::vector<ScenePlanEntry> plan;
    for (size_t n = 0; n < doc.items.size(); ++n) {
        const Value& e = doc.items[n];
        const Value* index = e.find("index");
        const Value* name = e.find("name");
        const Value* file = e.find("file");
        // The range is tested before the cast to int: 4294967296 fits the parsed 64-bit value but
        // would become 0 and pass for another scene.
        if (!index || index->kind != Value::Kind::Int || index->i < INT_MIN || index->i > INT_MAX || !name ||
            name->kind != Value::Kind::String || !file || file->kind != Value::Kind::String) {
            error = path + ":" + std::to_string(e.line) + ": entry " + std::to_string(n) +
                    " needs an integer index, a name and a file";
            return false;
        }
        ScenePlanEntry p{int(index->i), name->s, file->s};
        if (std::string why; !checkContentRelative(p.file, why)) {
            error = path + ":" + std::to_string(file->line) + ": entry " + std::to_string(n) + ": " + why;
            return false;
        }
        // Index and name are each a lookup key, so a repeat of either is refused: index 0 "Menu"
        // followed by index 0 "Level" fails although the names differ.
        for (const auto& q : plan)
            if (q.index == p.index || q.name == p.name) {
                error = path + ":" + std::to_string(e.line) + ": entry " + std::to_string(n) + " repeats index " +
                        std::to_string(p.index) + " or name '" + p.name + "'";
                return false;
            }
        plan.push_back(std::move(p));
    }
    plan_ = std::move(plan);
    return true;
}

// The result points into the plan, so it is good only until another plan is loaded.
const ScenePlanEntry* SceneManager::entry(int index) const {
    for (const auto& e : plan_)
        if (e.index == index) return &e;
    return nullptr;
}

const ScenePlanEntry* SceneManager::entry(const std::string& name) const {
    for (const auto& e : plan_)
        if (e.name == name) return &e;
    return nullptr;
}

void SceneManager::request(const ScenePlanEntry& e, bool additive, int framesLater, std::shared_ptr<AsyncLoad> op) {
    // A plan read from content names files below it; one set by code (tests, tools) may name any.
    std::string file = e.file, error;
    if (!std::filesystem::path(e.file).is_absolute() &&
        !resolveContentPath(engine_.config().contentRoot, e.file, file, error)) {
        engine_.log().line("scene load refused: scene '" + e.name + "': " + error);
        // A refused request is finished at once, so code waiting on the operation does not wait
        // for a load that will not come.
        if (op) op->isDone = op->refused = true;
        return;
    }
    // File and name are copied, so a queued request survives a change of plan. At frame 100 a
    // plain load is due at 101 and an asynchronous one at 102.
    pending_.push_back({file, e.name, e.index, additive, engine_.time().frameCount + framesLater, std::move(op)});
}

void SceneManager::LoadScene(int index) {
    const ScenePlanEntry* e = entry(index);
    if (!e) {
        engine_.log().line("LoadScene: no scene with build index " + std::to_string(index) + " in the scene plan");
        return;
    }
    request(*e, false, 1, nullptr);
}

void SceneManager::LoadScene(const std::string& name) {
    const ScenePlanEntry* e = entry(name);
    if (!e) {
        engine_.log().line("LoadScene: no scene named '" + name + "' in the scene plan");
        return;
    }
    request(*e, false, 1, nullptr);
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncLoad>();
    const ScenePlanEntry* e = entry(index);
    if (!e) {
        engine_.log().line("LoadSceneAsync: no scene with build index " + std::to_string(index) + " in the scene plan");
        return op;
    }
    // Two frames ahead, so the caller can see the operation unfinished during the next frame.
    request(*e, false, 2, op);
    return op;
}

void SceneManager::LoadSceneAdditive(const std::string& name) {
    const ScenePlanEntry* e = entry(name);
    if (!e) {
        engine_.log().line("LoadSceneAdditive: no scene named '" + name + "' in the scene plan");
        return;
    }
    request(*e, true, 1, nullptr);
}

void SceneManager::LoadSceneFile(const std::string& path, bool additive, int buildIndex) {
    // Bypasses the plan and the content folder: the path is used as given and also serves as the
    // scene's name.
    pending_.push_back({path, path, buildIndex, additive, engine_.time().frameCount + 1, nullptr});
}

// Marks a file as being read for as long as it is, so a template that reaches itself is caught.
struct SceneManager::Reading {
    // Tied to scope, so each early return removes its entry too. Marks nest like the calls that
    // hold them, which is why popping the last entry removes the right one.
    SceneManager& m;
    Reading(SceneManager& sm, std::string key, std::string shown) : m(sm) {
        m.reading_.emplace_back(std::move(key), std::move(shown));
    }
    ~Reading() { m.reading_.pop_back(); }
};

// Gives different spellings of an existing file, such as levels/../menu.json and menu.json, one
// key. If the path cannot be resolved, it is its own key.
static std::string fileKey(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : p.string();
}

bool SceneManager::open(const Pending& p, std::string& error) {
    // Read the whole file before touching the open scenes, so a bad file loses nothing.
    Reading mark(*this, fileKey(p.file), p.file);
    std::unique_ptr<Scene> scene = readSceneFile(engine_, p.file, p.name, p.index, error);
    if (!scene) return false;
    if (!p.additive) {
        // Collected first, because unloading may change the list being walked. The persistent
        // scene is left out and stays open.
        std::vector<Scene*> old;
        for (const auto& s : engine_.openScenes())
            if (s.get() != &engine_.persistentScene()) old.push_back(s.get());
        for (Scene* s : old) engine_.unloadScene(*s);
    }
    // An additive scene passes true here only if no scene is active; a replacing one always does.
    engine_.adoptScene(std::move(scene), !p.additive || !engine_.activeScenePtr());
    return true;
}

bool SceneManager::openNow(const std::string& path, bool additive, int buildIndex, std::string& error) {
    std::string name = path;
    // Takes the plan's name if the index is in the plan, otherwise the path serves as the name.
    if (const ScenePlanEntry* e = entry(buildIndex)) name = e->name;
    return open(Pending{path, name, buildIndex, additive, 0, nullptr}, error);
}

void SceneManager::processDue() {
    const std::int64_t now = engine_.time().frameCount;
    // Due requests are moved out before any is opened, so a load requested during an opening joins
    // the queue without disturbing this walk. They open in the order they were queued.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueFrame <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& p : due) {
        std::string error;
        const bool opened = open(p, error);
        if (!opened) engine_.log().line("scene load refused: " + error);
        if (p.op) {
            // Done is set for a failed load as well; `refused` tells the two apart.
            p.op->isDone = true;
            p.op->refused = !opened;
        }
    }
}

GameObject* SceneManager::templateRoot(const std::string& path, std::string& error) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        std::string file;
        if (!resolveContentPath(engine_.config().contentRoot, path, file, error)) return nullptr;
        for (size_t n = 0; n < reading_.size(); ++n) {
            // The stack also holds the scene file being opened. If a.json uses b.json and that
            // uses a.json, the message reads "template cycle: a.json -> b.json -> a.json".
            if (reading_[n].first != file) continue;
            error = "template cycle: ";
            for (size_t k = n; k < reading_.size(); ++k) error += reading_[k].second + " -> ";
            error += path;
            return nullptr;
        }
        // Must stay in place while the text is read below, as that is when nested templates come
        // back to this method.
        Reading mark(*this, file, path);
        std::string text;
        if (!readFileCapped(file, text, error)) return nullptr;
        std::unique_ptr<Scene> t = readSceneText(engine_, text, engine_.contentPath(path), path, -1, error);
        if (!t) return nullptr;
        std::vector<GameObject*> roots = t->roots();
        // A copy is made from a single object, so a template with no root or several has no clear
        // source.
        if (roots.size() != 1) {
            error = path + ": a template needs exactly one root object, found " + std::to_string(roots.size());
            return nullptr;
        }
        // Only a template that was read in full is kept, so a failed one is read again on the next
        // request.
        it = templates_.emplace(path, std::move(t)).first;
    }
    return it->second->roots().front();
}

GameObject* SceneManager::templateStandIn(const std::string& path, std::string& error) {
    if (auto it = standInByPath_.find(path); it != standInByPath_.end()) return it->second;
    std::string file;
    if (!resolveContentPath(engine_.config().contentRoot, path, file, error)) return nullptr;
    if (!standIns_) standIns_ = std::make_unique<Scene>("template stand-ins", -1, "");
    GameObject& o = engine_.createObject(path, standIns_.get());
    standInByPath_.emplace(path, &o);
    standInPath_.emplace(&o, path);
    return &o;
}

const GameObject* SceneManager::copySource(const GameObject& o) {
    auto it = standInPath_.find(&o);
    // An ordinary object is its own source.
    if (it == standInPath_.end()) return &o;
    std::string error;
    if (GameObject* root = templateRoot(it->second, error)) return root;
    engine_.log().line("template '" + it->second + "' cannot be copied: " + error);
    return &o;
}

int SceneManager::activeSceneIndex() const {
    Scene* s = const_cast<Engine&>(engine_).activeScenePtr();
    // With no active scene the answer is -1.
    return s ? s->buildIndex() : -1;
}

} // namespace cl
