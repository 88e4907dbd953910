// Bad input through the executable: each file or argument gets a message naming what is wrong and a
// clean exit, never a crash, a hang or memory that grows without end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "../support/TinyDisk.h"
#include "RunnerSupport.h"
#include "engine/core/Json.h"

namespace {

namespace fs = std::filesystem;

// Binary mode and a string with its own length let NUL bytes reach the file unchanged. Missing
// parent folders are created, so cases can write to places such as gps or templates directly.
void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string scene(const std::string& objects) {
    return R"({"objects":[)" + objects + "]}";
}

// Each level opens an object and a list, and the second loop closes both. A depth of 1 gives
// {"name":"N","children":[{"name":"Leaf"}]}. Building the text in loops avoids deep recursion in
// the test itself.
std::string nestedChildren(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name":"N","children":[)";
    s += R"({"name":"Leaf"})";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// Templates t0…t4, each holding 20 of the next: 20^4 instances from a file of a few hundred bytes.
void fanOutTemplates(const fs::path& content) {
    for (int level = 0; level < 5; ++level) {
        std::string children;
        // The level test sits in the loop condition, so t4 gets an empty list and the chain ends
        // there.
        for (int i = 0; level < 4 && i < 20; ++i)
            children += std::string(i ? "," : "") + R"({"template":"t)" + std::to_string(level + 1) + "\"}";
        write(content / "templates" / ("t" + std::to_string(level) + ".json"),
              R"({"name":"T","children":[)" + children + "]}");
    }
}

// Two points that name each other as neighbours. The graph is meant to be well formed, so that a
// complaint comes from the bytes after it or from where the file lies.
const char* kGraph = R"({"points":[{"position":[0,0,0],"neighbours":[1],"weight":1,"origin":0},
    {"position":[10,0,0],"neighbours":[0],"weight":1,"origin":0}]})";

struct Case {
    const char* name;
    // May be null for cases whose fault is in the arguments alone.
    std::function<void(const fs::path& content, const fs::path& outside)> setUp;
    std::string args;  // CONTENT and OUTSIDE are replaced by the folders
    int code;
    // A fragment that must appear somewhere in the run's output.
    const char* message;
};

TEST(BadInput, EveryBadFileOrArgumentIsNamedAndNothingCrashes) {
    const fs::path root = e2e::tempDir("badinput");
    // The exit codes follow where the trouble lies. Arguments and scenes that cannot be used give
    // 2, output that could not be written gives 1, and a texture, graph or map that one component
    // cannot load gives 0 with a message, because the scene still runs. The NUL case passes its
    // length, 20, explicitly: the JSON takes bytes 0 to 13, so the NUL is byte 14.
    const Case cases[] = {
        {"a folder as input script", [](auto& c, auto&) { fs::create_directories(c / "script"); },
         "--scene S --input CONTENT/script", 2, "is a folder"},
        {"a frame count beyond any run", nullptr, "--scene S --frames 1e30", 2,
         "--frames needs a whole number"},
        {"a seed beyond any integer", nullptr, "--scene S --seed 1e30", 2, "--seed needs a whole number"},
        {"a scene file that is a FIFO",
         [](auto& c, auto&) { ASSERT_EQ(::mkfifo((c / "scenes/F.json").c_str(), 0600), 0); }, "--scene F", 2,
         "F.json: is not a regular file"},
        {"a scene file that is /dev/zero",
         [](auto& c, auto&) { fs::create_symlink("/dev/zero", c / "scenes/Z.json"); }, "--scene Z", 2,
         "Z.json: is not a regular file"},
        {"bytes after a NUL in a scene file",
         [](auto& c, auto&) { write(c / "scenes/N.json", std::string("{\"objects\":[]}\0{junk", 20)); },
         "--scene N", 2, "N.json: holds a NUL byte at byte 14"},
        {"10,000 nested children",
         [](auto& c, auto&) { write(c / "scenes/D.json", scene(nestedChildren(10000))); }, "--scene D", 2,
         "objects nest more than 256 deep"},
        {"a template that contains itself three times",
         [](auto& c, auto&) {
             // The loop is caught at its first return to the same template, as the message's "loop
             // > loop" shows. Following it would triple the instances at each level.
             write(
                 c / "templates/loop.json",
                 R"({"name":"L","children":[{"template":"loop"},{"template":"loop"},{"template":"loop"}]})");
             write(c / "scenes/L.json", scene(R"({"template":"loop"})"));
         },
         "--scene L", 2, "template \"loop\" contains itself (loop > loop)"},
        {"templates that fan out to 160,000 instances",
         [](auto& c, auto&) {
             // No template here contains itself, so a check for loops finds nothing; the total of
             // 160,000 is what runs past the limit of 100,000.
             fanOutTemplates(c);
             write(c / "scenes/W.json", scene(R"({"template":"t0"})"));
         },
         "--scene W", 2, "more than 100000 template instances in one load"},
        {"a line of two billion points",
         [](auto& c, auto&) {
             // Two billion still fits a 32-bit int, so the number itself is readable and the
             // property's own range has to refuse it before room is made for the points.
             write(
                 c / "scenes/P.json",
                 scene(
                     R"({"name":"Route","components":[{"type":"LineRenderer","positionCount":2000000000}]})"));
         },
         "--scene P", 2, "P.json: Route: LineRenderer:positionCount: must be 0…1048576, got 2000000000"},
        {"a name that is a number",
         [](auto& c, auto&) { write(c / "scenes/M.json", scene(R"({"name":5})")); }, "--scene M", 2,
         "M.json: GameObject: name: must be a string, got number"},
        {"a layer beyond the int range",
         [](auto& c, auto&) { write(c / "scenes/Y.json", scene(R"({"name":"A","layer":4294967296})")); },
         "--scene Y", 2, "Y.json: A: \"layer\" must be an integer 0…31"},
        {"a negative layer",
         [](auto& c, auto&) { write(c / "scenes/Y.json", scene(R"({"name":"A","layer":-1})")); }, "--scene Y",
         2, "Y.json: A: \"layer\" must be an integer 0…31"},
        {"telemetry to a device that is always full", nullptr, "--scene S --frames 3 --telemetry /dev/full",
         1, "telemetry could not be written to /dev/full"},
        {"a material texture that is a folder",
         [](auto& c, auto&) {
             fs::create_directories(c / "textures/dir.png");
             write(c / "scenes/T.json", scene(R"({"name":"Box","components":[{"type":"MeshRenderer",
                 "materials":[{"shader":"Standard","mainTexture":"textures/dir.png"}]}]})"));
         },
         "--scene T --frames 1", 0, "is a folder, not a file"},
        {"a graph file with bytes after a NUL",
         [](auto& c, auto&) {
             // The length of 5 is needed: built from the literal alone, the string would end at
             // the leading NUL and add nothing to the valid graph.
             write(c / "gps/nul.json", std::string(kGraph) + std::string("\0junk", 5));
             write(c / "scenes/G.json",
                   scene(R"({"name":"Gps","components":[{"type":"GPS","graphFile":"gps/nul.json"}]})"));
         },
         "--scene G --frames 1", 0, "holds a NUL byte"},
        {"a graph file linked from outside the content folder",
         [](auto& c, auto& o) {
             write(o / "graph.json", kGraph);
             fs::create_directories(c / "gps");
             // The path in the scene looks as if it lies inside the content folder, and only
             // following the link shows that it leads out. The check therefore cannot rest on the
             // text of the path.
             fs::create_symlink(o / "graph.json", c / "gps/out.json");
             write(c / "scenes/G.json",
                   scene(R"({"name":"Gps","components":[{"type":"GPS","graphFile":"gps/out.json"}]})"));
         },
         "--scene G --frames 1", 0,
         "graphFile \"gps/out.json\" must be a path inside the content folder (it leads out of it)"},
        {"a map file linked from outside the content folder",
         [](auto& c, auto& o) {
             write(o / "map.obj", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3\n");
             fs::create_directories(c / "maps");
             // Here a folder on the way is the link and the file itself is an ordinary one, so
             // looking at the last part of the path would not be enough.
             fs::create_symlink(o, c / "maps/elsewhere");
             write(
                 c / "scenes/O.json",
                 scene(
                     R"({"name":"Map","components":[{"type":"ObjMapModel","file":"maps/elsewhere/map.obj"}]})"));
         },
         "--scene O --frames 1", 0,
         "ObjMapModel.file: \"maps/elsewhere/map.obj\" is not a name inside the content folder"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own numbered pair of folders, so files from one cannot affect the
        // next. The counter moves on after the second use.
        const fs::path content = root / std::to_string(n) / "content";
        const fs::path outside = root / std::to_string(n++) / "outside";
        fs::create_directories(content / "scenes");
        fs::create_directories(outside);
        // A good scene for the cases whose fault lies in the arguments. It is written before
        // setUp, which also relies on the scenes folder being there.
        write(content / "scenes/S.json", scene(R"({"name":"A"})"));
        if (c.setUp) c.setUp(content, outside);
        std::string args = c.args;
        // Each placeholder is replaced until none is left, so more than one use in args works. The
        // folder paths must not contain the placeholder words themselves, or the inner loop would
        // not end.
        for (auto [key, value] : {std::pair{"CONTENT", content.string()}, {"OUTSIDE", outside.string()}})
            for (size_t at; (at = args.find(key)) != std::string::npos;)
                args.replace(at, std::strlen(key), value);
        auto r = e2e::run("--headless --content " + content.string() + " " + args);
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
    fs::remove_all(root);
}

// The list of brake lamps on the test track's truck made longer by --set while the scene's references to
// its lamps still wait to be bound.
TEST(BadInput, AReferenceListResizedBySetBindsIntoTheNewList) {
    // Gives nine nulls, with a comma before each but the first.
    std::string lights = "[";
    for (int i = 0; i < 9; ++i) lights += std::string(i ? "," : "") + "null";
    lights += "]";
    auto r = e2e::run(
        "--headless --scene TestTrack --frames 1 --set "
        "'Truck:RodoVehicleController._lights.brakeLights.lights=" +
        lights + "' --watch Truck:RodoVehicleController._lights.brakeLights.lights --telemetry -");
    ASSERT_EQ(r.code, 0) << r.out;
    // Watching the same list prints its final state. A reference from the scene file bound into
    // the new list by its old position would show in place of a null.
    EXPECT_NE(r.out.find("[null,null,null,null,null,null,null,null,null]"), std::string::npos) << r.out;
}

// Output to a full disk: the run says the output was lost and exits 1; no cut-off file is left behind.
TEST(BadInput, OutputLostToAFullDiskExitsOne) {
    tiny_disk::run(e2e::tempDir("fulldisk").string() + "/tiny", 256 * 1024, [](const std::string& dir) {
        // The disk is filled before the program starts, so its output finds no room from the
        // outset.
        tiny_disk::fill(dir);
        auto r = e2e::run(
            "--headless --scene Sandbox --frames 20 --watch Turntable:Transform.eulerAngles "
            "--telemetry " +
            dir + "/t.jsonl");
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find("telemetry could not be written to " + dir + "/t.jsonl"), std::string::npos)
            << r.out;

        r = e2e::run("--headless --scene Sandbox --frames 2 --screenshot " + dir + "/s.png --at 0");
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find("could not be written in full"), std::string::npos) << r.out;
        // Writing the image fails partway or at once, and in either case the file must be gone
        // afterwards, as a later reader could not tell a cut-off image from a finished one.
        EXPECT_FALSE(fs::exists(dir + "/s.png"));
    });
}

}  // namespace
