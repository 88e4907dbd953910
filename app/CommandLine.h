// Reading command-line options, shared by the headless runner and the window: the value that follows an
// option, numbers and screen sizes, with messages that name the option.
#pragma once

#include <string>
#include <vector>

namespace app {

// The value after args[i] (moving i onto it); false with "OPTION needs a value" at the end of the list.
bool nextValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error);
// A finite number written in full.
bool parseNumber(const std::string& s, double& out);
// The largest whole number a count or seed may be: every whole number up to it is exact in a double and
// fits the integer it is stored in.
inline constexpr double kMaxWhole = 9007199254740992.0;  // 2^53
// A whole number in [0, kMaxWhole].
bool parseWhole(const std::string& s, double& out);
// "WIDTHxHEIGHT" in whole pixels, each within [minimum, 16384].
bool parseSize(const std::string& s, int minWidth, int minHeight, int& width, int& height);

}  // namespace app
