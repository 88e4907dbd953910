// rodovia-roadgraph: turns a file of road centre lines into the GPS road-graph file scenes load.
#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "game/world/GraphFile.h"
#include "game/world/RoadGraphBuilder.h"

namespace {

constexpr const char* Usage =
    R"(usage: rodovia-roadgraph ROADS.json [-o GRAPH.json] [--spacing M] [--junction-radius M]

Builds a GPS road graph from road centre lines and writes it to GRAPH.json (standard output
when -o is not given).

Every road is a polyline. Its points are kept and each segment is divided evenly so that no
step is longer than the spacing; consecutive points are joined both ways, or only in drawing
order for a one-way road. Points of any roads closer than the junction radius become one point,
and a road that ends on the side of another gets a junction point there. Heights count: a bridge
is not joined to the road under it.

ROADS.json:
  {
    "spacing": 10,          metres between graph points along a road, at most (default 10)
    "junctionRadius": 1,    metres; closer points are one junction (default 1, below spacing)
    "roads": [
      {
        "name": "BR-101",   optional, used in messages
        "points": [[x,y,z], [x,y,z], ...],   at least 2, in world metres (y up)
        "oneWay": false,    optional: true allows travel only from the first point to the last
        "weight": 0         optional: search penalty of the road's points (larger = avoided)
      }
    ]
  }
--spacing and --junction-radius override the file's values.

GRAPH.json:
  {"points":[{"position":[x,y,z],"neighbours":[i,...],"weight":w,"origin":i}, ...]}

Exit codes: 0 done, 1 bad road file or the graph could not be written, 2 bad arguments.
)";

// The whole text must be a number: "10m" stops at the m and gives nullopt, as does empty text.
// from_chars also accepts "inf" and "nan", hence the isfinite test. Zero and negative values pass
// through here.
std::optional<float> parseMetres(std::string_view text) {
    float v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Returns the exit code for bad arguments, so main can report and leave in one statement.
int bad(const std::string& message) {
    std::cerr << "rodovia-roadgraph: " << message << "\n" << Usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> input;
    std::optional<std::string> output;
    std::optional<float> spacing;
    std::optional<float> radius;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        }
        // Takes the argument after the option and moves `i` onto it, so the loop's own increment
        // then steps past the value. The value may begin with a dash: "--spacing -5" hands "-5" to
        // parseMetres instead of treating it as an option.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (arg == "-o" || arg == "--output") {
            const auto v = value();
            if (!v || v->empty()) return bad(std::string(arg) + " needs a file name");
            output = std::string(*v);
        } else if (arg == "--spacing" || arg == "--junction-radius") {
            const auto v = value();
            // A missing value and an unreadable one both end as nullopt and share one message.
            const auto metres = v ? parseMetres(*v) : std::nullopt;
            if (!metres) return bad(std::string(arg) + " needs a number of metres");
            (arg == "--spacing" ? spacing : radius) = *metres;
        } else if (!arg.starts_with("-") && !input) {
            // Only the first bare argument becomes the input. A second one, or anything
            // unrecognised that starts with a dash, falls through to the error below.
            input = std::string(arg);
        } else {
            return bad("unknown argument \"" + std::string(arg) + "\"");
        }
    }
    if (!input) return bad("a road file is required");

    game::RoadNetworkResult roads = game::RoadGraphBuilder::load(*input);
    if (!roads.ok()) {
        std::cerr << "rodovia-roadgraph: " << roads.error << "\n";
        return 1;
    }
    // The overrides go in before check runs, so it judges the values build will use, including a
    // mix of one from the file and one from the command line. Being optional, an explicit 0 still
    // counts as given and replaces the file's value.
    if (spacing) roads.network.spacing = *spacing;
    if (radius) roads.network.junctionRadius = *radius;
    if (std::string error = game::RoadGraphBuilder::check(roads.network); !error.empty()) return bad(error);

    const game::RoadGraphResult graph = game::RoadGraphBuilder::build(roads.network);
    if (!graph.ok()) {
        std::cerr << "rodovia-roadgraph: " << *input << ": " << graph.error << "\n";
        return 1;
    }
    size_t edges = 0;
    // Each neighbour entry is one direction of travel, so a two-way link counts twice: three
    // points joined in a row both ways give 4 edges.
    for (const auto& p : graph.points) edges += p.neighbours.size();
    if (output) {
        if (std::string error = game::GraphFile::save(*output, graph.points); !error.empty()) {
            std::cerr << "rodovia-roadgraph: " << error << "\n";
            return 1;
        }
    } else {
        std::cout << game::GraphFile::toJson(graph.points).dump() << "\n";
    }
    // The summary goes to the error stream because standard output may be carrying the graph's
    // JSON, which has to stay parseable when piped.
    std::cerr << "rodovia-roadgraph: " << roads.network.roads.size() << " roads, " << graph.points.size()
              << " points, " << edges << " one-way edges\n";
    return 0;
}
