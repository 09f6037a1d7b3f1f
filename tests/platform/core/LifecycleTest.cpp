/*
 * Follows objects and their components from creation to removal: when callbacks fire as activity
 * and enabled state change, when references empty, and what lookups can see. Probes write their
 * callbacks to the journal j, which the tests compare in full, so an extra call fails as surely as
 * a missing one. Activity changes take effect inside the call itself, while Start, updates and
 * requested removals need a frame to run.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "support/Probe.h"

using namespace cl;
using cl::test::Probe;

namespace {
class Lifecycle : public test::ProbeScene {
protected:
    Probe& add(GameObject& o, const std::string& label) { return ProbeScene::add(o, label, true); }
};
} // namespace

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    GameObject& o = e.createObject("o", scene);
    // Switched off before the component is added, so that adding it cannot wake it.
    o.SetActive(false);
    add(o, "p");
    EXPECT_TRUE(j.empty()) << "no callbacks for an inactive object";
    e.frames(2, 16667);
    EXPECT_TRUE(j.empty()) << "an inactive object gets no start, update or fixed step";
    o.SetActive(true);
    // No frame runs in between: SetActive itself makes both calls before it returns.
    EXPECT_EQ(j, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(j, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable"}))
        << "Awake only once";
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
    GameObject& parent = e.createObject("parent", scene);
    GameObject& child = e.createObject("child", scene, &parent);
    add(child, "c");
    e.frame(16667);
    j.clear();
    parent.SetActive(false);
    // The child's own flag stays on; only the state combined with its parents changes, which is
    // why it can come back with the parent.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(j, (std::vector<std::string>{"c.OnDisable"}));
    e.frame(16667);
    EXPECT_EQ(j.size(), 1u) << "no update while the parent is inactive";
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoCallsAndStartWaits) {
    GameObject& o = e.createObject("o", scene);
    Probe& p = add(o, "p");
    p.setEnabled(false);
    e.frames(2, 20000);
    EXPECT_EQ(j, (std::vector<std::string>{"p.OnDisable"}));
    EXPECT_FALSE(p.started());
    p.setEnabled(true);
    // Start was held back, not lost, while the component was disabled, and comes in the first
    // frame after it is enabled.
    e.frame(20000);
    EXPECT_TRUE(p.started());
}

TEST_F(Lifecycle, RemovalTakesChildrenAndEmptiesReferences) {
    GameObject& parent = e.createObject("parent", scene);
    GameObject& child = e.createObject("child", scene, &parent);
    Probe& pc = add(child, "c");
    add(parent, "p");
    Ref<GameObject> childRef(&child);
    Ref<Probe> probeRef(&pc);
    e.frame(16667);
    j.clear();
    // Only the parent is named, yet the child, its probe and the references to both must go too.
    e.destroy(parent);
    e.frame(16667);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(scene->objects().size(), 0u);
    // Children go first.
    EXPECT_EQ(j, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(Lifecycle, DelayedRemovalCountsGameTime) {
    GameObject& o = e.createObject("o", scene);
    Ref<GameObject> ref(&o);
    e.destroy(o, 1.f);
    e.time().timeScale = 0.f;
    e.frames(100, 20000);
    EXPECT_TRUE(ref) << "a delayed removal stands still at time scale 0";
    e.time().timeScale = 1.f;
    // 49 frames of 20 ms make 980 ms, just short of the 1 s delay; the next frame reaches it
    // exactly.
    e.frames(49, 20000);
    EXPECT_TRUE(ref);
    e.frame(20000);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, LookUps) {
    GameObject& root = e.createObject("root", scene);
    GameObject& a = e.createObject("a", scene, &root);
    GameObject& b = e.createObject("b", scene, &a);
    add(b, "deep");
    b.setTag("Player");
    // Only the middle object is switched off; b is hidden from the lookups below through its
    // parent.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), nullptr) << "inactive children are skipped";
    // The argument true takes inactive children into the search.
    EXPECT_NE(root.GetComponentInChildren<Probe>(true), nullptr);
    EXPECT_EQ(b.root(), &root);
    EXPECT_EQ(e.FindWithTag("Player"), nullptr) << "only active objects by tag";
    EXPECT_EQ(e.FindObjectOfType<Probe>(), nullptr);
    a.SetActive(true);
    EXPECT_EQ(e.FindWithTag("Player"), &b);
    EXPECT_EQ(e.FindObjectOfType<Probe>(), b.GetComponent<Probe>());
    // The search upwards begins with the object itself, so b finds its own probe.
    EXPECT_EQ(b.GetComponentInParent<Probe>(), b.GetComponent<Probe>());
    EXPECT_EQ(e.findPath("root/a/b"), &b);
    EXPECT_EQ(e.findPath("root/x"), nullptr);
}

TEST_F(Lifecycle, SurvivesAReplacingLoadOnlyWhenKept) {
    GameObject& kept = e.createObject("kept", scene);
    GameObject& gone = e.createObject("gone", scene);
    e.dontDestroyOnLoad(kept);
    Ref<GameObject> k(&kept), g(&gone);
    // Unloading takes effect at once, so the references are checked without running a frame. The
    // kept object no longer belongs to this scene.
    e.unloadScene(*scene);
    EXPECT_TRUE(k);
    EXPECT_FALSE(g);
}
