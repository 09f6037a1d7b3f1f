#include "platform/scene/SceneManager.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"

namespace cl {

SceneManager::SceneManager(Engine& e) : engine_(e) {}
SceneManager::~SceneManager() = default;

bool SceneManager::loadPlan(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& ex) {
        error = path + ": syntax error: " + ex.what();
        return false;
    }
    if (!doc.is_array()) {
        error = path + ": expected a list of {index, name, file}";
        return false;
    }
    std::vector<ScenePlanEntry> plan;
    for (size_t n = 0; n < doc.size(); ++n) {
        const auto& e = doc[n];
        if (!e.is_object() || !e.contains("index") || !e["index"].is_number_integer() || !e.contains("name") ||
            !e["name"].is_string() || !e.contains("file") || !e["file"].is_string()) {
            error = path + ": entry " + std::to_string(n) + " needs an integer index, a name and a file";
            return false;
        }
        ScenePlanEntry p{e["index"].get<int>(), e["name"].get<std::string>(), e["file"].get<std::string>()};
        for (const auto& q : plan)
            if (q.index == p.index || q.name == p.name) {
                error = path + ": entry " + std::to_string(n) + " repeats index " + std::to_string(p.index) +
                        " or name '" + p.name + "'";
                return false;
            }
        plan.push_back(std::move(p));
    }
    plan_ = std::move(plan);
    return true;
}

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
    pending_.push_back({engine_.contentPath(e.file), e.name, e.index, additive,
                        engine_.time().frameCount + framesLater, std::move(op)});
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
    pending_.push_back({path, path, buildIndex, additive, engine_.time().frameCount + 1, nullptr});
}

bool SceneManager::open(const Pending& p, std::string& error) {
    // Read the whole file before touching the open scenes, so a bad file loses nothing.
    std::unique_ptr<Scene> scene = readSceneFile(engine_, p.file, p.name, p.index, error);
    if (!scene) return false;
    if (!p.additive) {
        std::vector<Scene*> old;
        for (const auto& s : engine_.openScenes())
            if (s.get() != &engine_.persistentScene()) old.push_back(s.get());
        for (Scene* s : old) engine_.unloadScene(*s);
    }
    engine_.adoptScene(std::move(scene), !p.additive || !engine_.activeScenePtr());
    return true;
}

bool SceneManager::openNow(const std::string& path, bool additive, int buildIndex, std::string& error) {
    std::string name = path;
    if (const ScenePlanEntry* e = entry(buildIndex)) name = e->name;
    return open(Pending{path, name, buildIndex, additive, 0, nullptr}, error);
}

void SceneManager::processDue() {
    const std::int64_t now = engine_.time().frameCount;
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
        if (!open(p, error)) engine_.log().line("scene load refused: " + error);
        if (p.op) p.op->isDone = true;
    }
}

GameObject* SceneManager::templateRoot(const std::string& path, std::string& error) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        std::unique_ptr<Scene> t = readSceneFile(engine_, engine_.contentPath(path), path, -1, error);
        if (!t) return nullptr;
        std::vector<GameObject*> roots = t->roots();
        if (roots.size() != 1) {
            error = path + ": a template needs exactly one root object, found " + std::to_string(roots.size());
            return nullptr;
        }
        it = templates_.emplace(path, std::move(t)).first;
    }
    std::vector<GameObject*> roots = it->second->roots();
    return roots.front();
}

int SceneManager::activeSceneIndex() const {
    Scene* s = const_cast<Engine&>(engine_).activeScenePtr();
    return s ? s->buildIndex() : -1;
}

} // namespace cl
