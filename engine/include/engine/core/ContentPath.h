// Files named by scene data (images, meshes, terrains) live in the content folder. A name is accepted
// only when it is relative and never climbs out of that folder, by ".." or through a symbolic link, so a
// scene file cannot make the game read anything else on the machine.
#pragma once

#include <string>

namespace engine {

// True when `relative` names a file inside the content folder; `full` is then the path to open.
bool resolveContentPath(const std::string& contentDir, const std::string& relative, std::string& full);

}  // namespace engine
