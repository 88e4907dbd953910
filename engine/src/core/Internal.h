// Helpers shared by the core's own sources.
#pragma once

#include <string_view>
#include <vector>

namespace engine {
class Transform;
// The child matching "Name" or "Name#2" (second of that name) among `children`.
Transform* findChildIndexed(const std::vector<Transform*>& children, std::string_view part);
}  // namespace engine
