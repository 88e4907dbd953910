/*
 * Checks the order in which a runtime calls component hooks, what its finds return as objects come
 * and go, and how it reports preferences that cannot be saved. Most of the lifecycle tests use a
 * component that appends its label and the hook's name to a shared trace, which is compared with
 * an exact list. Creation and enabling happen at once on an active object, while starts wait for
 * the next frame and destruction for the end of a frame. Tests therefore run a frame wherever they
 * need those to have happened.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "TestComponents.h"
#include "engine/store/PrefStore.h"

using namespace engine;
using testing_support::trace;
using testing_support::Tracer;

namespace {

struct LifecycleFixture : ::testing::Test {
    Runtime rt{Runtime::Options{}};
    LifecycleFixture() {
        // The trace outlives a single test, so entries from the previous one must go first.
        trace().clear();
        rt.log().echo = false;
        // Scene files name components by type, so "Tracer" has to be registered before a scene is
        // loaded.
        testing_support::registerTestTypes(rt.types());
    }
    Tracer* add(GameObject* o, const std::string& label, bool enabled = true) {
        // Label and enabled state are set before the object takes ownership, because attaching to
        // an active object can run hooks at once. The returned pointer is valid only while the
        // object keeps the component.
        auto* t = new Tracer;
        t->label = label;
        t->setEnabled(enabled);
        o->addComponent(std::unique_ptr<Component>(t));
        return t;
    }
};

using Trace = std::vector<std::string>;

TEST_F(LifecycleFixture, SceneLoadCreatesEverythingBeforeStartsAndRunsFrameOrder) {
    Json scene = Json::parse(R"({"objects":[
        {"name":"A","components":[{"type":"Tracer","label":"a"}]},
        {"name":"B","active":false,"components":[{"type":"Tracer","label":"b"}]},
        {"name":"C","components":[{"type":"Tracer","label":"c","enabled":false}],
         "children":[{"name":"D","components":[{"type":"Tracer","label":"d"}]}]}]})");
    ASSERT_TRUE(rt.loadSceneFromJson(scene, "S", "s.json").empty());
    rt.frame(0.02f);
    // Nothing comes from b, whose object is inactive. The disabled c is created but neither
    // enabled nor started, and its child d is unaffected. Each phase finishes for all components
    // before the next begins, and 0.02 s makes exactly one physics step.
    EXPECT_EQ(trace(), (Trace{"a.create", "a.enable", "c.create", "d.create", "d.enable", "a.start",
                              "d.start", "a.step", "d.step", "a.frame", "d.frame", "a.after", "d.after"}));
}

TEST_F(LifecycleFixture, ActivationTable) {
    struct Case {
        const char* name;
        std::function<void(Runtime&, GameObject*, Tracer*)> act;
        Trace expected;
    };
    std::vector<Case> cases = {
        {"switch off then on: no second create or start",
         [](Runtime& r, GameObject* o, Tracer*) {
             o->SetActive(false);
             o->SetActive(true);
             r.frame(0.02f);
         },
         {"x.disable", "x.enable"}},
        {"disable component: disable hook, no frame hooks",
         [](Runtime& r, GameObject*, Tracer* t) {
             t->setEnabled(false);
             t->frames = 0;
             r.frame(0.02f);
         },
         {"x.disable"}},
        {"destroy is deferred to the end of the frame",
         [](Runtime& r, GameObject* o, Tracer*) {
             r.Destroy(o);
             // Marks the moment after the request, so the trace shows that Destroy itself ran no
             // hooks.
             trace().push_back("queued");
             r.frame(0.02f);
         },
         {"queued", "x.disable", "x.destroy"}},
        {"parent switched off disables children",
         [](Runtime&, GameObject* o, Tracer*) { o->transform().parent()->gameObject()->SetActive(false); },
         {"x.disable"}},
    };
    for (auto& c : cases) {
        GameObject* parent = rt.CreateGameObject("P");
        GameObject* o = rt.CreateGameObject("X", &parent->transform());
        Tracer* t = add(o, "x");
        // Gets create, enable and start out of the way, so that the cleared trace records only
        // what the case does.
        rt.frame(0.02f);
        trace().clear();
        c.act(rt, o, t);
        EXPECT_EQ(trace(), c.expected) << c.name;
        // Destroying the parent takes the child along, and the frame carries it out before the
        // next case builds its own pair.
        rt.Destroy(parent);
        rt.frame(0.02f);
    }
}

TEST_F(LifecycleFixture, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    GameObject* o = rt.CreateGameObject("X");
    Tracer* t = add(o, "x", false);
    rt.frame(0.02f);
    EXPECT_EQ(trace(), (Trace{"x.create"}));
    t->setEnabled(true);
    rt.frame(0.02f);
    EXPECT_EQ(trace(), (Trace{"x.create", "x.enable", "x.start", "x.step", "x.frame", "x.after"}));
}

TEST_F(LifecycleFixture, InactiveObjectGetsCreateOnFirstActivationOnly) {
    GameObject* o = rt.CreateGameObject("X");
    o->SetActive(false);
    add(o, "x");
    rt.frame(0.02f);
    EXPECT_TRUE(trace().empty());
    o->SetActive(true);
    // No frame has run since the activation, so both hooks came from within SetActive; start is
    // still to come.
    EXPECT_EQ(trace(), (Trace{"x.create", "x.enable"}));
}

TEST_F(LifecycleFixture, PhysicsStepsFollowScaledTimeWithCap) {
    GameObject* o = rt.CreateGameObject("X");
    Tracer* t = add(o, "x");
    rt.frame(0.1f);  // 5 steps of 0.02
    EXPECT_EQ(t->physicsSteps, 5);
    Time::setTimeScale(0.0f);
    rt.frame(0.1f);
    EXPECT_EQ(t->physicsSteps, 5);
    Time::setTimeScale(1.0f);
    rt.frame(5.0f);  // capped at a third of a second
    // The 5 s frame is cut to 0.333 s, which holds 16 whole steps of 0.02 s (0.32 s).
    EXPECT_EQ(t->physicsSteps, 5 + 16);
}

TEST_F(LifecycleFixture, FindByNameTagPathAndType) {
    Json scene = Json::parse(R"({"objects":[
        {"name":"Car","tag":"Player","children":[{"name":"Wheel"},{"name":"Wheel","tag":"W"}]},
        {"name":"Car","components":[{"type":"Tracer","label":"second"}]}]})");
    ASSERT_TRUE(rt.loadSceneFromJson(scene, "S", "s.json").empty());
    EXPECT_EQ(rt.Find("Car"), rt.rootObjects()[0]);
    // The number after # counts from 1 among siblings of the same name, so Car#2 is the second
    // root and Car#3 finds nothing.
    EXPECT_EQ(rt.findByPath("Car#2"), rt.rootObjects()[1]);
    EXPECT_EQ(rt.findByPath("Car/Wheel#2")->tag, "W");
    EXPECT_EQ(rt.FindWithTag("Player")->name, "Car");
    EXPECT_EQ(rt.FindObjectOfType<Tracer>()->label, "second");
    EXPECT_EQ(rt.findByPath("Car/Nothing"), nullptr);
    EXPECT_EQ(rt.findByPath("Car#3"), nullptr);
}

// A kind of Tracer the finds first meet after their lists for Tracer exist.
class LateTracer : public Tracer {
    RV_COMPONENT(LateTracer)
};
RV_DESCRIBE(LateTracer) {
    // Naming Tracer as the base is what lets a search for Tracer return this type too.
    RV_BASE(Tracer);
}

template <class T>
std::vector<std::string> labels(const std::vector<T*>& found) {
    std::vector<std::string> out;
    for (T* t : found) out.push_back(static_cast<Tracer*>(t)->label);
    return out;
}

TEST_F(LifecycleFixture, FindsByTypeKeepCreationOrderAsComponentsComeAndGo) {
    using L = std::vector<std::string>;
    Json scene = Json::parse(R"({"objects":[
        {"name":"A","components":[{"type":"Tracer","label":"a"}]},
        {"name":"B","active":false,"components":[{"type":"Tracer","label":"b"}]},
        {"name":"C","components":[{"type":"Tracer","label":"c"}],
         "children":[{"name":"D","components":[{"type":"Tracer","label":"d"},{"type":"Tracer","label":"d2"}]}]}]})");
    ASSERT_TRUE(rt.loadSceneFromJson(scene, "S", "s.json").empty());
    // b is missing because its object is inactive.
    EXPECT_EQ(labels(rt.FindObjectsOfType<Tracer>()), (L{"a", "c", "d", "d2"}));
    // Never-created components count for the scene-wide list, in file order.
    EXPECT_EQ(labels(rt.findAllComponents<Tracer>()), (L{"a", "b", "c", "d", "d2"}));

    GameObject* e = rt.CreateGameObject("E");
    add(e, "e");
    // The Tracer lists were already used above, so this checks that a type first seen later still
    // joins them.
    e->AddComponent<LateTracer>()->label = "late";
    rt.findByPath("B")->SetActive(true);
    rt.findByPath("C")->GetComponent<Tracer>()->setEnabled(false);
    // b now comes last because it was only created when B was switched on, after e and late. c is
    // left out as disabled, and passing true brings it back in its old place.
    EXPECT_EQ(labels(rt.FindObjectsOfType<Tracer>()), (L{"a", "d", "d2", "e", "late", "b"}));
    EXPECT_EQ(labels(rt.FindObjectsOfType<Tracer>(true)), (L{"a", "c", "d", "d2", "e", "late", "b"}));
    EXPECT_EQ(labels(rt.FindObjectsOfType<LateTracer>()), (L{"late"}));
    // Component is the base of them all: a, c, d, d2, e, late and b.
    EXPECT_EQ(rt.FindObjectsOfType<Component>(true).size(), 7u);
    EXPECT_EQ(rt.FindObjectOfType<Tracer>()->label, "a");

    rt.Destroy(rt.findByPath("A"));
    rt.Destroy(rt.findByPath("C/D")->GetComponent<Tracer>());
    EXPECT_EQ(labels(rt.FindObjectsOfType<Tracer>()).size(), 6u);  // destroys wait for the frame end
    rt.frame(0.02f);
    EXPECT_EQ(labels(rt.FindObjectsOfType<Tracer>(true)), (L{"c", "d2", "e", "late", "b"}));
    // This list follows the scene's order instead, so b stays ahead of c although it was created
    // last.
    EXPECT_EQ(labels(rt.findAllComponents<Tracer>()), (L{"b", "c", "d2", "e", "late"}));
    // c is first in creation order but disabled, so the single find skips to d2.
    EXPECT_EQ(rt.FindObjectOfType<Tracer>()->label, "d2");

    // A new scene starts the lists afresh.
    ASSERT_TRUE(rt.loadSceneFromJson(scene, "S", "s.json").empty());
    EXPECT_EQ(labels(rt.FindObjectsOfType<Tracer>()), (L{"a", "c", "d", "d2"}));
}

}  // namespace

// A store that cannot commit (another program holds it) is reported once, not once per frame, and again
// when saving works again.
TEST(RuntimePrefs, ACommitThatKeepsFailingIsLoggedOnce) {
    const auto dir = std::filesystem::temp_directory_path() / ("rv_prefs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "preferences.db").string();
    {
        Runtime rt{Runtime::Options{}};
        rt.log().echo = false;
        rt.setPrefs(PrefStore::open(path));
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes SQLite's write lock straight away, so the runtime's own connection
        // cannot commit until this one ends its transaction.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        for (int frame = 0; frame < 30; ++frame) {
            // A different value each time leaves something new to save in every frame, so the
            // failure has 30 chances to be logged.
            rt.prefs().setInt("frame", frame);
            rt.frame(0.02f);
        }
        EXPECT_EQ(rt.log().count(Log::Level::Error), 1);
        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        rt.prefs().setInt("frame", 99);
        rt.frame(0.02f);
        // The count is unchanged because the recovery is logged as a warning, not as another
        // error.
        EXPECT_EQ(rt.log().count(Log::Level::Error), 1);
        EXPECT_TRUE(rt.log().contains("saving works again", Log::Level::Warning));
    }
    // The runtime is gone by now, so the value is read back through a fresh store and must have
    // reached the file.
    EXPECT_EQ(PrefStore::open(path)->getInt("frame"), 99);
    std::filesystem::remove_all(dir);
}
