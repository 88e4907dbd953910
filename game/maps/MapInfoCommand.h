// `rodovia map-info FILE.obj`: reads a custom map the way the map screen does and prints what each part
// will become in the game, as one line of JSON, so map makers can check a map before driving it:
//   {"parts":[{"name":"...","vertices":N,"triangles":N,"collider":true,"tag":"dirt","light":false,
//              "transparent":false,"layer":0},...]}
// Warnings (a missing texture, say) go to `err` and do not fail the command.
// Exit codes: 0 printed, 1 the file cannot be loaded (message on `err`), 2 bad arguments.
#pragma once

#include <ostream>

namespace game {

// argv[0] is "map-info".
int runMapInfoCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace game
