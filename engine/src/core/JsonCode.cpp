// The one copy of the JSON value and its writer that the core's header leaves to this library.
#include <nlohmann/json.hpp>

template class nlohmann::basic_json<>;
template class nlohmann::detail::serializer<nlohmann::json>;
