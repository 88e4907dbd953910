/*
 * Turns a command line into one route query and prints the answer as JSON. Options are first
 * gathered as text, then the two positions are parsed, and only then is the graph file loaded, so
 * an argument fault returns 2 without touching the file. Each position is snapped to its nearest
 * graph point, and the search between those two points gives the printed indices.
 */
#include "game/world/RouteCommand.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/GraphFile.h"
#include "game/world/RoadGraph.h"

namespace game {

namespace {

constexpr const char* Usage =
    "usage: rodovia route --graph FILE --from X,Y,Z --to X,Y,Z\n"
    "  Prints {\"route\":[...]}: the indices of the graph points on the GPS route from the point\n"
    "  nearest --from to the point nearest --to (an empty list when there is no route).\n"
    "  FILE holds "
    "{\"points\":[{\"position\":[x,y,z],\"neighbours\":[i,...],\"weight\":w,\"origin\":i},...]}.\n"
    "  Exit codes: 0 done (also when there is no route), 1 bad or missing graph file, 2 bad arguments.\n";

// Accepts text only when the whole of it is one finite number: from_chars stops at the first
// character it can't use, so "12m" fails the end-pointer test, while "inf" parses but fails
// isfinite.
std::optional<float> parseNumber(std::string_view text) {
    // from_chars takes no leading plus, so one is stripped here: "+5" reads as 5, and "++5" is
    // refused.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    float value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<engine::Vector3> parseVector(std::string_view text) {
    engine::Vector3 v;
    for (int a = 0; a < 3; ++a) {
        const size_t comma = text.find(',');
        // A comma must follow the first two parts and not the third: "1,2" fails at a = 1,
        // "1,2,3,4" at a = 2.
        if ((a < 2) != (comma != std::string_view::npos)) return std::nullopt;
        const auto number = parseNumber(text.substr(0, comma));
        if (!number) return std::nullopt;
        v[a] = *number;
        text = a < 2 ? text.substr(comma + 1) : std::string_view{};
    }
    return v;
}

}  // namespace

int runRouteCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::optional<std::string> graphPath;
    std::optional<std::string> fromText;
    std::optional<std::string> toText;
    auto bad = [&](const std::string& message) {
        err << "rodovia route: " << message << "\n" << Usage;
        return 2;
    };

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h") {
            out << Usage;
            return 0;
        }
        std::string_view name = arg;
        std::optional<std::string> value;
        // Splits at the first equals sign, so --graph=a=b.json names a=b.json. "--graph=" yields
        // an empty value, not a missing one, and is refused after the loop.
        if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = std::string(arg.substr(eq + 1));
        }
        std::optional<std::string>* slot = nullptr;
        if (name == "--graph") {
            slot = &graphPath;
        } else if (name == "--from") {
            slot = &fromText;
        } else if (name == "--to") {
            slot = &toText;
        } else {
            return bad("unknown argument \"" + std::string(arg) + "\"");
        }
        if (!value) {
            // The next argument is taken whatever it starts with, which lets --from -5,0,3 work.
            if (i + 1 >= argc || argv[i + 1] == nullptr) return bad(std::string(name) + " needs a value");
            value = argv[++i];
        }
        if (*slot) return bad(std::string(name) + " is given twice");
        *slot = std::move(*value);
    }
    if (!graphPath) return bad("--graph FILE is required");
    if (!fromText) return bad("--from X,Y,Z is required");
    if (!toText) return bad("--to X,Y,Z is required");
    const auto from = parseVector(*fromText);
    if (!from) return bad("--from must be three numbers X,Y,Z, got \"" + *fromText + "\"");
    const auto to = parseVector(*toText);
    if (!to) return bad("--to must be three numbers X,Y,Z, got \"" + *toText + "\"");
    if (graphPath->empty()) return bad("--graph needs a file name");

    GraphFileResult file = GraphFile::load(*graphPath);
    if (!file.ok()) {
        err << "rodovia route: " << file.error << "\n";
        return 1;
    }
    RoadGraph graph(file.points);
    std::vector<int32_t> route;
    // A failed search still exits with 0, so route is cleared to print an empty list.
    if (!graph.FindRoute(graph.FindNearestPoint(*from), graph.FindNearestPoint(*to), route)) route.clear();

    out << "{\"route\":[";
    for (size_t k = 0; k < route.size(); ++k) out << (k ? "," : "") << route[k];
    out << "]}\n";
    return 0;
}

}  // namespace game
