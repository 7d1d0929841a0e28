/*
 * Drives small scenes frame by frame to pin down when component hooks run, when a removal takes
 * hold, what lookups return and which edits change a tree's shape. Recorder components append
 * their hooks to a shared Journal, and the tests read it back by count and by first position.
 * Trees are built detached and then attached whole. Where an object may be destroyed, a Ref taken
 * beforehand tells whether it is still there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "support/test_scene.h"

using namespace wl;

namespace {

// Records every hook with the object's name, so order can be checked.
struct Journal {
    // In the order the hooks ran, each as the hook and the object's name, such as "create root".
    std::vector<std::string> events;
    int count(const std::string& e) const {
        int n = 0;
        for (auto& x : events) n += x == e;
        return n;
    }
    // Position of the first matching event. One that did not happen gives the largest size_t, so a
    // missing create, or a missing start compared with its frame hook, fails the "earlier than"
    // checks instead of passing as position 0.
    size_t index(const std::string& e) const {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i] == e) return i;
        return size_t(-1);
    }
};

struct Recorder : Component {
    WL_COMPONENT(Recorder)
    Journal* j = nullptr;
    // The hooks write through this pointer without a null check, so a Recorder that is going to
    // run needs a journal passed in.
    explicit Recorder(Journal* jj = nullptr) : j(jj) {}
    std::string name() const { return object().name(); }
    void onCreate() override { j->events.push_back("create " + name()); }
    void onEnable() override { j->events.push_back("enable " + name()); }
    void onDisable() override { j->events.push_back("disable " + name()); }
    void onStart() override { j->events.push_back("start " + name()); }
    void onFrame() override { j->events.push_back("frame " + name()); }
    void onRemove() override { j->events.push_back("remove " + name()); }
};

// Builds a root and one level of children, in the order given, with a Recorder on each that shares
// one journal. The result is still detached: the caller may change it first, for example switch a
// child off, and then attaches the root.
SceneObject* tree(Scene& s, Journal& j, const char* root, std::vector<const char*> kids) {
    SceneObject* r = s.createDetached(root);
    r->add<Recorder>(&j);
    for (auto* k : kids) {
        SceneObject* c = s.createDetached(k);
        c->setParent(r, false);
        c->add<Recorder>(&j);
    }
    return r;
}

}  // namespace

TEST(Lifecycle, SpawnedTreeRunsEveryCreateBeforeAnyStart) {
    Journal j;  // outlives the scene, whose teardown still reports
    test::TestScene ts;
    SceneObject* r = tree(*ts.scene, j, "root", {"a", "b"});
    ts.scene->attach(r);
    EXPECT_EQ(j.count("create root") + j.count("create a") + j.count("create b"), 3);
    EXPECT_EQ(j.count("start root"), 0) << "start waits for the frame";
    ts.frame();
    // The latest create is compared with the earliest start, so the check holds for the whole tree
    // without fixing the order among root, a and b.
    size_t lastCreate = std::max({j.index("create root"), j.index("create a"), j.index("create b")});
    size_t firstStart = std::min({j.index("start root"), j.index("start a"), j.index("start b")});
    EXPECT_LT(lastCreate, firstStart);
    EXPECT_LT(j.index("start a"), j.index("frame a")) << "start runs before the first frame hook";
    ts.frames(3);
    EXPECT_EQ(j.count("start a"), 1) << "start runs once";
    // One frame above and three here make four frame hooks, so the frame that runs start also runs
    // the first frame hook.
    EXPECT_EQ(j.count("frame a"), 4);
}

TEST(Lifecycle, InactiveObjectWaitsUntilActive) {
    Journal j;  // outlives the scene, whose teardown still reports
    test::TestScene ts;
    SceneObject* r = tree(*ts.scene, j, "root", {"hidden"});
    // Switched off before attaching, so that the child enters the scene inactive and its creation
    // has to wait.
    r->children()[0]->setActive(false);
    ts.scene->attach(r);
    ts.frames(2);
    EXPECT_EQ(j.count("create hidden"), 0);
    EXPECT_EQ(j.count("frame hidden"), 0);
    r->children()[0]->setActive(true);
    // Checked before another frame runs: create comes from the activation itself, while start
    // still waits for the frame below.
    EXPECT_EQ(j.count("create hidden"), 1);
    ts.frame();
    EXPECT_EQ(j.count("start hidden"), 1);
    EXPECT_EQ(j.count("frame hidden"), 1);
    // Deactivating the parent hides the child too: no frames, one disable.
    r->setActive(false);
    // Only the parent was switched off. The child's state in the hierarchy also depends on its
    // ancestors.
    EXPECT_FALSE(r->children()[0]->activeInHierarchy());
    ts.frames(2);
    EXPECT_EQ(j.count("frame hidden"), 1);
    EXPECT_EQ(j.count("disable hidden"), 1);
    r->setActive(true);
    EXPECT_EQ(j.count("create hidden"), 1) << "creation runs once";
    // Once when the child was first activated and once when its parent came back, while create
    // stays at one.
    EXPECT_EQ(j.count("enable hidden"), 2);
}

TEST(Lifecycle, SwitchedOffComponentGetsNoFrames) {
    Journal j;  // outlives the scene, whose teardown still reports
    test::TestScene ts;
    SceneObject* o = ts.object("o");
    auto* rec = o->add<Recorder>(&j);
    ts.frame();
    rec->setEnabled(false);
    ts.frames(3);
    EXPECT_EQ(j.count("frame o"), 1);
    EXPECT_EQ(j.count("disable o"), 1);
    rec->setEnabled(true);
    ts.frame();
    // One frame before the switch, none in the three while off, one after.
    EXPECT_EQ(j.count("frame o"), 2);
}

TEST(Lifecycle, RemovalTakesEffectAtTheEndOfTheFrame) {
    Journal j;  // outlives the scene, whose teardown still reports
    test::TestScene ts;
    SceneObject* r = tree(*ts.scene, j, "root", {"child"});
    ts.scene->attach(r);
    ts.frame();
    // Taken before the removal, because the raw pointer r cannot be asked whether its object still
    // exists. The Refs turn false when their targets go.
    Ref<SceneObject> root = r, child = r->children()[0];
    Ref<Recorder> rec = r->get<Recorder>();
    ts.scene->remove(r);
    ASSERT_TRUE(root) << "still there until the frame ends";
    EXPECT_TRUE(root->removing());
    EXPECT_EQ(ts.scene->find<Recorder>(), nullptr) << "lookups skip what is going away";
    ts.frame();
    EXPECT_FALSE(root);
    EXPECT_FALSE(child);
    EXPECT_FALSE(rec);
    EXPECT_EQ(j.count("remove root"), 1);
    EXPECT_EQ(j.count("remove child"), 1);
    EXPECT_EQ(ts.scene->objectCount(), 0u);
}

// The delay of 1 second is used up by scaled time: 0.9 passes, the 5 seconds at scale 0 add
// nothing, and 0.2 more brings it to 1.1, past the limit.
TEST(Lifecycle, DelayedRemovalFollowsScaledTime) {
    test::TestScene ts;
    SceneObject* o = ts.object("o");
    Ref<SceneObject> ref = o;
    ts.scene->remove(o, 1.0f);
    ts.run(0.9f);
    EXPECT_TRUE(ref);
    ts.services.time.timeScale = 0;
    ts.run(5.0f);
    EXPECT_TRUE(ref) << "a paused game does not count down";
    ts.services.time.timeScale = 1;
    ts.run(0.2f);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, RemovingOneComponentLeavesTheObject) {
    Journal j;  // outlives the scene, whose teardown still reports
    test::TestScene ts;
    SceneObject* o = ts.object("o");
    auto* a = o->add<Recorder>(&j);
    Ref<Recorder> ra = a;
    // Given a component, remove takes only that away, again by the end of the frame. The object
    // stays, and can still be found by name.
    ts.scene->remove(a);
    ts.frame();
    EXPECT_FALSE(ra);
    EXPECT_TRUE(o->components().empty());
    EXPECT_EQ(ts.scene->findByName("o"), o);
}

TEST(Lifecycle, FindersSeeActiveObjectsOnly) {
    Journal j;  // outlives the scene, whose teardown still reports
    test::TestScene ts;
    SceneObject* a = ts.object("A");
    SceneObject* b = ts.object("B", a);
    SceneObject* c = ts.object("C", b);
    c->setTag("MainCamera");
    c->add<Recorder>(&j);
    EXPECT_EQ(ts.scene->findPath("A/B/C"), c);
    EXPECT_EQ(ts.scene->findPath("A/X"), nullptr);
    EXPECT_EQ(ts.scene->findWithTag("MainCamera"), c);
    EXPECT_EQ(ts.scene->find<Recorder>(), c->get<Recorder>());
    // B is the parent of C, so C drops out of the tag and type lookups although its own switch was
    // not touched.
    b->setActive(false);
    EXPECT_EQ(ts.scene->findWithTag("MainCamera"), nullptr);
    EXPECT_EQ(ts.scene->find<Recorder>(), nullptr);
    EXPECT_TRUE(ts.scene->findAll<Recorder>().empty());
}

// What is built from a tree is built again when the tree changes shape, and only then: every kind
// of change reaches the root, and what does not change the shape leaves the count alone.
struct Plain : Component {
    WL_COMPONENT(Plain)
};

TEST(Lifecycle, TreeChangesCountReachesTheRootForEveryChangeOfShape) {
    test::TestScene ts;
    SceneObject* root = ts.object("root");
    SceneObject* mid = ts.object("mid", root);
    SceneObject* leaf = ts.object("leaf", mid);
    SceneObject* other = ts.object("other");
    struct Step {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    // Filled by the first step and used by the third, so the steps must run in the order listed.
    Component* added = nullptr;
    // Each step acts on the tree the earlier ones left. Asking for a removal leaves the count
    // alone; the frame that carries it out moves it.
    const Step steps[] = {
        {"component added below", [&] { added = leaf->add<Plain>(); }, true},
        {"moved, renamed, switched off", [&] {
             leaf->setPosition({1, 2, 0});
             leaf->setName("renamed");
             leaf->setActive(false);
             leaf->setActive(true);
         }, false},
        {"removal asked for", [&] { ts.scene->remove(added); }, false},
        {"component removed at the frame's end", [&] { ts.frame(); }, true},
        {"child attached", [&] { ts.object("late", mid); }, true},
        {"child taken out", [&] { leaf->setParent(other); }, true},
        {"child put back", [&] { leaf->setParent(mid); }, true},
        {"child removed at the frame's end", [&] {
             ts.scene->remove(leaf);
             ts.frame();
         }, true},
    };
    for (const Step& s : steps) {
        const uint32_t before = root->treeChanges();
        s.act();
        // Only whether the count moved is compared, not by how much, so one edit may raise it more
        // than once.
        EXPECT_EQ(root->treeChanges() != before, s.changes) << s.what;
    }
}

// Lookups by a base type go through the kinds of component that are one, in the order the kinds
// first appeared, including a kind whose components were all gone when it was first looked for
// and a kind that appeared after the first lookup.
struct Part : Component {};
// The four kinds below differ only in type. Their first use in the test sets the order: Wheel,
// Bolt, Nut, then Gear.
struct Wheel : Part {
    WL_COMPONENT(Wheel)
};
struct Bolt : Part {
    WL_COMPONENT(Bolt)
};
struct Nut : Part {
    WL_COMPONENT(Nut)
};
struct Gear : Part {
    WL_COMPONENT(Gear)
};

TEST(Lifecycle, LookupsByABaseTypeFindEveryKindInTheOrderTheKindsAppeared) {
    test::TestScene ts;
    Wheel* wheel = ts.object("X")->add<Wheel>();
    Bolt* gone = ts.object("Y")->add<Bolt>();
    Nut* nut = ts.object("V")->add<Nut>();
    ts.scene->remove(gone);
    ts.frame();
    // A component that is not a Part, which the base lookup has to leave out.
    ts.object("Z")->add<Plain>();
    EXPECT_EQ(ts.scene->findAll<Part>(), (std::vector<Part*>{wheel, nut}));
    EXPECT_EQ(ts.scene->find<Bolt>(), nullptr);

    Gear* gear = ts.object("U")->add<Gear>();   // a kind new since the last lookup
    Bolt* bolt = ts.object("W")->add<Bolt>();  // its kind came before the nut's
    // The bolt was added last but stands second: its kind keeps the place it got from the bolt
    // removed earlier, ahead of Nut.
    EXPECT_EQ(ts.scene->findAll<Part>(), (std::vector<Part*>{wheel, bolt, nut, gear}));
    // Starts with the nut already in it, so a lookup that appended would list the nut twice.
    std::vector<Part*> kept{nut};
    ts.scene->findAll(kept);
    EXPECT_EQ(kept, (std::vector<Part*>{wheel, bolt, nut, gear})) << "the list is filled afresh";
    EXPECT_EQ(ts.scene->find<Part>(), wheel);
    ts.scene->remove(&wheel->object());
    ts.frame();
    // With the only wheel gone, the first match comes from the next kind in order, Bolt.
    EXPECT_EQ(ts.scene->find<Part>(), bolt);
    EXPECT_EQ(ts.scene->findAll<Nut>(), (std::vector<Nut*>{nut}));
    EXPECT_NE(ts.scene->find<Plain>(), nullptr);
}
