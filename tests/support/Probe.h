#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace cl::test {

// A component that writes every callback it gets into a shared journal, so tests can assert on
// the order the engine calls things in.
class Probe : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label = "probe";
    int number = 0;
    float ratio = 0.f;
    bool flag = false;
    std::string text;
    Ref<GameObject> other;
    Ref<Probe> peer;
    std::vector<int> list;
    glm::vec3 point{0.f};
    glm::quat turn{1.f, 0.f, 0.f, 0.f};
    Event onPoke;
    bool logUpdates = false;
    bool destroyOnPing = false;
    bool keepAcrossLoads = false;  // moves itself out of its scene when it wakes

    static void bind(Binder<Probe>& b) {
        b.field("label", &Probe::label)
            .field("number", &Probe::number)
            .field("ratio", &Probe::ratio)
            .field("flag", &Probe::flag)
            .field("text", &Probe::text)
            .field("other", &Probe::other)
            .field("peer", &Probe::peer)
            .field("list", &Probe::list)
            .field("point", &Probe::point)
            .field("turn", &Probe::turn)
            .field("onPoke", &Probe::onPoke)
            .field("logUpdates", &Probe::logUpdates)
            .field("keepAcrossLoads", &Probe::keepAcrossLoads);
        b.op("Ping", &Probe::Ping)
            .op("SetNumber", &Probe::SetNumber)
            .op("SetRatio", &Probe::SetRatio)
            .op("SetFlag", &Probe::SetFlag)
            .op("SetText", &Probe::SetText)
            .op("SetOther", &Probe::SetOther)
            .op("Poke", &Probe::Poke);
    }

    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void Ping() {
        note("Ping@" + std::to_string(engine().time().timeUs));
        if (destroyOnPing) engine().destroy(gameObject());
    }
    void SetNumber(int n) { number = n; note("SetNumber(" + std::to_string(n) + ")"); }
    void SetRatio(float r) { ratio = r; }
    void SetFlag(bool f) { flag = f; }
    void SetText(const std::string& t) { text = t; }
    void SetOther(GameObject* o) { other = o; }
    void Poke() { onPoke.Invoke(); }

    void Awake() override {
        note("Awake");
        if (keepAcrossLoads) engine().dontDestroyOnLoad(gameObject());
    }
    void OnEnable() override { note("OnEnable"); }
    void OnDisable() override { note("OnDisable"); }
    void Start() override { note("Start"); }
    void Update() override {
        if (logUpdates) note("Update");
    }
    void FixedUpdate() override {
        if (logUpdates) note("FixedUpdate");
    }
    void LateUpdate() override {
        if (logUpdates) note("LateUpdate");
    }
    void OnDestroy() override { note("OnDestroy"); }
};

inline void registerTestTypes(TypeRegistry& t) { t.add<Probe>("Probe"); }

// A quiet engine with the test types and one open scene. The journal is declared first so it
// outlives the engine, whose teardown still reports OnDisable and OnDestroy.
class ProbeScene : public ::testing::Test {
protected:
    void SetUp() override {
        e.log().setEcho(false);
        registerTestTypes(e.types());
        scene = &e.adoptScene(std::make_unique<Scene>("test", 2, ""), true);
    }
    // A probe on the object, writing to the journal under its label.
    Probe& add(GameObject& o, const std::string& label, bool updates = false) {
        Probe& p = o.AddComponent<Probe>();
        p.journal = &j;
        p.label = label;
        p.logUpdates = updates;
        return p;
    }
    Probe& probe(const std::string& label, bool updates = false) {
        return add(e.createObject(label, scene), label, updates);
    }

    std::vector<std::string> j;
    Engine e;
    Scene* scene = nullptr;
};

} // namespace cl::test
