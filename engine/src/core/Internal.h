// Helpers shared by the core's own sources.
#pragma once

#include <string_view>
#include <vector>

namespace engine {
class Transform;
// Splits "Name#2" into the name and a 1-based index (index 1 and the whole text when there is none).
void splitIndexed(std::string_view part, std::string_view& name, int& index);
// The child matching "Name" or "Name#2" (second of that name) among `children`.
Transform* findChildIndexed(const std::vector<Transform*>& children, std::string_view part);
}  // namespace engine
