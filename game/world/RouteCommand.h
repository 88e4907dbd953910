// `rodovia route --graph FILE --from X,Y,Z --to X,Y,Z`: prints the GPS route between the graph points
// nearest two positions as {"route":[indices...]} (an empty list when there is none), for map makers
// checking a graph and for scripted tests. Exit codes: 0 (also when there is no route), 1 for a bad
// or missing graph file, 2 for bad arguments.
#pragma once

#include <ostream>

namespace game {

// argv[0] is "route"; the route goes to `out`, usage and faults to `err`.
int runRouteCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace game
