/*
 * Loads scenes from JSON text, or from files in a temporary content folder, and checks the
 * objects, field values and bound references that result, or the messages when the input is wrong.
 * The fixture gives each test a fresh runtime with the test components registered before anything
 * loads, since a scene names its components by type. A load returns its errors as a list, and an
 * empty list means success. Later tests reach the loaded objects through paths and through
 * addresses, which are parsed first and then read, written or called against the runtime.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "engine/core/Address.h"

using namespace engine;
using testing_support::Tracer;

namespace {

struct SceneFixture : ::testing::Test {
    // The process id keeps test programs running at the same time out of each other's folder.
    // Tests within one process reuse the same path, which works because the destructor removes it
    // each time.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rv_scene_" + std::to_string(::getpid()));
    std::unique_ptr<Runtime> rt;
    SceneFixture() {
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        rt = std::make_unique<Runtime>(Runtime::Options{dir.string()});
        rt->log().echo = false;
        testing_support::registerTestTypes(rt->types());
    }
    // Members are destroyed after this body, so without the explicit reset the runtime would
    // outlive its content folder.
    ~SceneFixture() override {
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next call reads it. The stream does not create folders: rel has to lie in one that the
    // constructor made.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    // The last argument is the file name that error messages start with, which is why the cases
    // below expect "S.json: ". The text must be valid JSON here; malformed text is tested through
    // a real file instead.
    std::vector<std::string> load(const std::string& json) {
        return rt->loadSceneFromJson(Json::parse(json), "S", "S.json");
    }
};

// A comes first in the file yet refers to B and B/Child, which do not exist while A's fields are
// being read. The references can therefore be resolved only once the later objects have been
// created.
TEST_F(SceneFixture, FieldsOfEveryKindLoadAndReferencesBindAfterTheWholeFile) {
    auto errors = load(R"({"objects":[
      {"name":"A","components":[{"type":"Tracer","label":"a","value":7,"mode":"All","offset":[1,2,3],
        "inner":{"speed":3,"gears":[4,5]},"curve":[[0,0,0,1],[1,1,1,0]],
        "other":"B/Child","otherTransform":"B","peer":"B"}]},
      {"name":"B","components":[{"type":"Tracer","label":"b"}],"children":[{"name":"Child"}]}]})");
    // The streamed part is evaluated only when the check fails, so errors[0] is not touched on an
    // empty list.
    ASSERT_TRUE(errors.empty()) << errors[0];
    auto* a = rt->findByPath("A")->GetComponent<Tracer>();
    EXPECT_EQ(a->value, 7);
    EXPECT_EQ(a->mode, testing_support::Mode::All);
    EXPECT_EQ(a->offset, Vector3(1, 2, 3));
    EXPECT_EQ(a->inner.gears, (std::vector<int>{4, 5}));
    // Slope 1 out of the first key and into the second makes the segment from (0,0) to (1,1) a
    // straight line, so the midpoint is 0.5.
    EXPECT_FLOAT_EQ(a->curve.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(a->other, rt->findByPath("B/Child"));
    // The same path text "B" yields a transform here and a component below: the type of the field
    // decides what is taken from the object found.
    EXPECT_EQ(a->otherTransform, &rt->findByPath("B")->transform());
    EXPECT_EQ(a->peer->label, "b");
}

TEST_F(SceneFixture, ErrorsNameFileObjectPathAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Expected texts are fragments. Those starting with "S.json" also fix the order of the parts:
    // file, object path, component and field, then the reason. The nested case shows the path as
    // A/B, not just B.
    Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Tracer","valeu":1}]}]})",
         "S.json: A: Tracer:valeu: unknown field"},
        {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Tracer","value":"x"}]}]}]})",
         "S.json: A/B: Tracer:value: expected an integer"},
        {R"({"objects":[{"name":"A","components":[{"type":"Tracer","mode":"Tga"}]}]})",
         "unknown value \"Tga\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Tracer","peer":"Nope"}]}]})",
         "S.json: A: Tracer:peer: no object \"Nope\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Tracer","peer":"A/X"}],"children":[{"name":"X"}]}]})",
         "\"X\" has no Tracer"},
        {R"({"objects":[{"name":"A","components":[{"type":"Missing"}]}]})",
         "unknown component type \"Missing\""},
        {R"({"objects":[{"name":"A","template":"nothere"}]})", "no template \"nothere\""},
        {R"({"objects":[{"name":"A","layer":40}]})", "layer"},
        {R"({"objects":[{"name":"A","inner":{"gears":[1]}}]})", "S.json: A: inner: unknown object field"},
        {R"({"object":[]})", "a scene is an object with an \"objects\" list"},
    };
    for (auto& c : cases) {
        // The cases share one runtime, each load following the failed one before it, and the first
        // error is the one compared.
        auto errors = load(c.json);
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

TEST_F(SceneFixture, NumbersTheGameCannotComputeWithAreRefused) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Two kinds of number are refused: words such as "NaN" given as strings, and values like 1e39
    // that a double holds but a float, with its limit near 3.4e38, does not. The check reaches
    // nested fields, vector elements, curve keys and the object's own position and rotation, and
    // the message names the place, as in curve[1].
    const Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Tracer","inner":{"speed":"NaN"}}]}]})",
         "S.json: A: Tracer:inner.speed: expected a finite number, got \"NaN\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Tracer","inner":{"speed":"-Infinity"}}]}]})",
         "S.json: A: Tracer:inner.speed: expected a finite number, got \"-Infinity\""},
        {R"({"objects":[{"name":"A","components":[{"type":"Tracer","offset":[0,1e39,0]}]}]})",
         "S.json: A: Tracer:offset: number 1e+39 is out of range"},
        {R"({"objects":[{"name":"A","components":[{"type":"Tracer","curve":[[0,0],[1,"Infinity"]]}]}]})",
         "S.json: A: Tracer:curve[1]: expected a finite number"},
        {R"({"objects":[{"name":"Truck","position":[1e39,0,0]}]})", "S.json: Truck: position: number 1e+39"},
        {R"({"objects":[{"name":"A","children":[{"name":"B","rotation":[0,-3.5e38,0]}]}]})",
         "S.json: A/B: rotation: number -3.5e+38 is out of range"},
    };
    for (const Case& c : cases) {
        auto errors = load(c.json);
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
    // The float range itself is fine.
    auto errors = load(
        R"({"objects":[{"name":"A","components":[{"type":"Tracer","offset":[3.4e38,-3.4e38,1e-40]}]}]})");
    // 1e-40 lies below the smallest normal float, but it is still finite, so being tiny is no
    // reason to refuse it.
    EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(SceneFixture, BrokenSceneFilesAreReportedNotFatal) {
    // The text stops where a value should follow, so the parser meets the end of input inside an
    // open object.
    write("scenes/Broken.json", "{\"objects\": [ {\"name\": ");
    auto errors = rt->loadSceneNow("Broken");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not valid JSON"), std::string::npos);
    // A name that climbs out of the content folder has to come back as an error, like any other
    // scene that cannot be loaded.
    EXPECT_FALSE(rt->loadSceneNow("../../etc/passwd").empty());
    EXPECT_FALSE(rt->LoadScene("NoSuchScene"));
}

TEST_F(SceneFixture, TemplatesInstantiateWithRelativeReferencesAndOverrides) {
    // "Door" is written relative to the template's root, so each instance must bind to its own
    // door whatever the instance is called.
    write("templates/car.json",
          R"({"name":"Car","components":[{"type":"Tracer","label":"car","other":"Door"}],
        "children":[{"name":"Door","position":[1,0,0]}]})");
    // In a "set" key the part before the colon is a path below the instance, and an empty one
    // means the instance itself. The door's local x goes from 1 to 2, and with the instance at
    // x=10 its world x becomes 12.
    auto errors = load(R"({"objects":[{"name":"Mine","template":"car","position":[10,0,0],
        "set":{":Tracer.value":5,"Door:Transform.localPosition":[2,0,0]}}]})");
    ASSERT_TRUE(errors.empty()) << errors[0];
    GameObject* mine = rt->findByPath("Mine");
    auto* t = mine->GetComponent<Tracer>();
    EXPECT_EQ(t->value, 5);
    EXPECT_EQ(t->other, rt->findByPath("Mine/Door"));
    EXPECT_EQ(rt->findByPath("Mine/Door")->transform().position(), Vector3(12, 0, 0));

    // With Mine already in the scene, a lookup by name alone could find the wrong door. Comparing
    // the parent proves that the reference stays inside the new instance.
    GameObject* second = rt->Instantiate("car", Vector3(0, 0, 5), Quaternion::identity());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<Tracer>()->other->transform().parent(), &second->transform());
    // Copying a live object carries over its current values, here the 5 that came from the
    // override, while references within the copied hierarchy are moved to the copy's own children.
    GameObject* copy = rt->Instantiate(mine);
    EXPECT_EQ(copy->GetComponent<Tracer>()->value, 5);
    EXPECT_EQ(copy->GetComponent<Tracer>()->other->transform().parent(), &copy->transform());
}

TEST_F(SceneFixture, SurvivorsKeepAcrossSceneLoadsAndOverridesApplyEveryLoad) {
    write("scenes/One.json", R"({"objects":[{"name":"Keep","dontDestroyOnLoad":true,
        "components":[{"type":"Tracer","label":"keep"}]},{"name":"Gone","components":[{"type":"Tracer"}]}]})");
    // Registered once, before the first load. The file gives Gone no value, so the default of 0
    // would show up if either load missed the override.
    rt->addSceneOverride("Gone:Tracer.value", 9);
    ASSERT_TRUE(rt->loadSceneNow("One").empty());
    EXPECT_EQ(rt->findByPath("Gone")->GetComponent<Tracer>()->value, 9);
    rt->LoadScene("One");
    // A frame runs between the request and the checks, unlike loadSceneNow above, whose result is
    // there on return.
    rt->frame(0.02f);
    EXPECT_EQ(rt->FindObjectsOfType<Tracer>().size(), 3u);  // two survivors now, one fresh Gone
    EXPECT_EQ(rt->findByPath("Gone")->GetComponent<Tracer>()->value, 9);
}

TEST_F(SceneFixture, AddressesReadWriteAndCall) {
    ASSERT_TRUE(load(R"({"objects":[{"name":"A","components":[{"type":"Tracer","inner":{"gears":[1,2]}},
        {"type":"Tracer","label":"second"}]}]})")
                    .empty());
    struct Case {
        const char* address;
        Json expected;
    };
    // List indices count from 0, so gears[1] is 2, while "#2" counts components from 1 and picks
    // the second Tracer. Without a number the first one is meant. The "static:" prefix reads a
    // value that belongs to no object.
    Case reads[] = {{"A:Tracer.inner.gears[1]", 2},
                    {"A:Tracer#2.label", "second"},
                    {"A:Transform.position", Json::array({0, 0, 0})},
                    {"A:Transform.position.y", 0},
                    {"A:GameObject.activeSelf", true},
                    {"static:Time.timeScale", 1}};
    for (auto& c : reads) {
        Address a;
        std::string err;
        ASSERT_TRUE(Address::parse(c.address, a, err)) << err;
        Json v;
        ASSERT_TRUE(a.read(*rt, v, err)) << c.address << ": " << err;
        EXPECT_EQ(v, c.expected) << c.address;
    }
    for (const char* bad :
         {"A:Tracer.nope", "A:Tracer#3.value", "B:Tracer.value", "A:Nope.value", "A:Tracer.inner.gears[5]"}) {
        Address a;
        std::string err;
        Json v;
        // A bad address may fail while being parsed or only when read against the scene, as with
        // an index past the end. Either is accepted, provided that err then says why.
        EXPECT_FALSE(Address::parse(bad, a, err) && a.read(*rt, v, err)) << bad;
        EXPECT_FALSE(err.empty()) << bad;
    }
    Address a;
    std::string err;
    ASSERT_TRUE(Address::parse("A:Transform.position.x", a, err));
    LoadContext ctx;
    // Writes a single component of a vector property, so the write has to read the position,
    // change x and set the whole again.
    EXPECT_TRUE(a.write(*rt, nullptr, 4.5, ctx));
    EXPECT_FLOAT_EQ(rt->findByPath("A")->transform().position().x, 4.5f);
    ASSERT_TRUE(Address::parse("A:Tracer.SetValue", a, err));
    EXPECT_TRUE(a.call(*rt, Json::array({42}), ctx));
    EXPECT_EQ(rt->findByPath("A")->GetComponent<Tracer>()->value, 42);
    // SetValue takes an integer, so a string argument must make the call fail.
    EXPECT_FALSE(a.call(*rt, Json::array({"x"}), ctx));
}

// "//Name" finds the first object of that name in creation order wherever it sits, switched off or not,
// and goes on below it; addresses, references and the runner reach a place by its name alone.
TEST_F(SceneFixture, DoubleSlashFindsAnObjectByNameAnywhere) {
    ASSERT_TRUE(load(R"({"objects":[
        {"name":"Mapa","children":[{"name":"Lugares","children":[
            {"name":"PostoBR","active":false,"children":[{"name":"Posto1","position":[1,0,0]}]},
            {"name":"PostoNEB","children":[{"name":"Posto1","position":[2,0,0]}]}]}]},
        {"name":"Posto1","position":[3,0,0]},
        {"name":"Ref","components":[{"type":"Tracer","label":"x"}]}]})")
                    .empty());
    struct Case {
        const char* path;
        // The objects looked for stand at x = 1, 2 and 3 under parents at the origin, so x tells
        // which was found and a negative number is free to mean none.
        float x;  // -1: nothing found
    };
    // "//Posto1" gives 1 because Mapa's subtree is created before the top-level Posto1, even
    // though PostoBR is inactive. A single slash starts at the scene's roots and therefore gives
    // 3. With nothing after the slashes there is no name to find.
    const Case cases[] = {{"//Posto1", 1}, {"//PostoNEB/Posto1", 2}, {"//PostoBR/Posto1", 1},
                          {"/Posto1", 3},  {"//Nada", -1},           {"//PostoNEB/Nada", -1},
                          {"//", -1}};
    for (const Case& c : cases) {
        GameObject* o = rt->findByPath(c.path);
        if (c.x < 0) {
            EXPECT_EQ(o, nullptr) << c.path;
        } else {
            ASSERT_NE(o, nullptr) << c.path;
            EXPECT_FLOAT_EQ(o->transform().position().x, c.x) << c.path;
        }
    }
    // Active-only lookups skip what is switched off.
    EXPECT_EQ(rt->findByPath("//PostoBR/Posto1", false), nullptr);
    Address a;
    std::string err;
    ASSERT_TRUE(Address::parse("//PostoNEB:GameObject.activeSelf", a, err)) << err;
    Json v;
    ASSERT_TRUE(a.read(*rt, v, err)) << err;
    EXPECT_EQ(v, true);
}

}  // namespace

namespace {
// Has an operation that takes an object pointer, so that a call from JSON must turn a path string
// into a live object before the method runs.
class Linker : public Component {
    RV_COMPONENT(Linker)
  public:
    GameObject* linked = nullptr;
    void Link(GameObject* o) { linked = o; }
};
RV_DESCRIBE(Linker) {
    RV_BASE(Component);
    RV_OP(Link);
}

TEST_F(SceneFixture, OperationArgumentsThatAreReferencesBindToLiveObjects) {
    rt->types().registerComponent<Linker>("Linker");
    ASSERT_TRUE(load(R"({"objects":[{"name":"A","components":[{"type":"Linker"}]},{"name":"B"}]})").empty());
    Address a;
    std::string err;
    ASSERT_TRUE(Address::parse("A:Linker.Link", a, err));
    LoadContext ctx;
    EXPECT_TRUE(a.call(*rt, Json::array({"B"}), ctx));
    EXPECT_EQ(rt->findByPath("A")->GetComponent<Linker>()->linked, rt->findByPath("B"));
    EXPECT_FALSE(a.call(*rt, Json::array({"Nope"}), ctx));
    // An argument that cannot be bound is reported through the context's error list, not through
    // err, and the newest entry belongs to this call.
    EXPECT_NE(ctx.errors.back().find("no object \"Nope\""), std::string::npos);
}
}  // namespace

namespace {
// A property whose setter reaches its object, as layout rectangles do.
class Mover : public Component {
    RV_COMPONENT(Mover)
};
RV_DESCRIBE(Mover) {
    RV_BASE(Component);
    // Height has no storage of its own: both functions go through the object's transform, so the
    // component must already be attached when the loader applies the field. Setting it also puts x
    // and z back to 0.
    b.property(
        "height", [](const Mover& m) { return m.transform().localPosition().y; },
        [](Mover& m, float y) {
            m.transform().setLocalPosition({0, y, 0});
        });
}

TEST_F(SceneFixture, PropertySettersReachTheirObjectWhileTheFileLoads) {
    rt->types().registerComponent<Mover>("Mover");
    ASSERT_TRUE(load(R"({"objects":[{"name":"A","components":[{"type":"Mover","height":3}]}]})").empty());
    EXPECT_FLOAT_EQ(rt->findByPath("A")->transform().position().y, 3.0f);
}
}  // namespace

// A list of references written again (bigger, smaller, by a "set" block or by --set) while the file's
// references still wait to bind: each bind lands in the list as it now is, and the last value written wins.
TEST_F(SceneFixture, ReferenceListsResizedBeforeTheyBindStayConsistent) {
    struct Case {
        const char* name;
        const char* setBlock;   // the object's own "set" block (paths relative to it), or empty
        const char* override_;  // a --set value for A:Tracer.targets, or empty
        std::vector<const char*> expected;
    };
    const std::vector<const char*> nine = {"B", "C", "B", "C", "B", "C", "B", "C", "B"};
    // The file always gives three targets, B, C, B, so three binds are waiting when the list is
    // replaced. Growing to nine may move the list's storage, shrinking to one leaves two binds
    // without a slot, and a null must not be filled by the older reference to the same position.
    const Case cases[] = {
        {"set block grows", R"({":Tracer.targets":["/B","/C","/B","/C","/B","/C","/B","/C","/B"]})", "",
         nine},
        {"set block shrinks", R"({":Tracer.targets":["/C"]})", "", {"C"}},
        {"set block writes null", R"({":Tracer.targets":[null,"/B"]})", "", {nullptr, "B"}},
        {"--set grows", "", R"(["B","C","B","C","B","C","B","C","B"])", nine},
        {"--set shrinks", "", R"(["C"])", {"C"}},
        {"--set grows with nulls", "", "[null,null,null,null]", {nullptr, nullptr, nullptr, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overrides stay with a runtime and apply to its later loads, so each case needs a new
        // one. The reset destroys the old runtime before the new one is built on the same folder.
        rt.reset();
        rt = std::make_unique<Runtime>(Runtime::Options{dir.string()});
        rt->log().echo = false;
        testing_support::registerTestTypes(rt->types());
        // An empty string marks a part the case does not use. The override has to be in place
        // before the load that should apply it.
        if (*c.override_) rt->addSceneOverride("A:Tracer.targets", Json::parse(c.override_));
        std::string a = R"({"name":"A","components":[{"type":"Tracer","targets":["B","C","B"]}])";
        if (*c.setBlock) a += std::string(R"(,"set":)") + c.setBlock;
        a += "}";
        auto errors = load(R"({"objects":[)" + a + R"(,{"name":"B"},{"name":"C"}]})");
        ASSERT_TRUE(errors.empty()) << errors[0];
        const auto& targets = rt->findByPath("A")->GetComponent<Tracer>()->targets;
        ASSERT_EQ(targets.size(), c.expected.size());
        for (size_t i = 0; i < targets.size(); ++i)
            EXPECT_EQ(targets[i], c.expected[i] ? rt->findByPath(c.expected[i]) : nullptr) << i;
    }
}
