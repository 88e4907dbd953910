/*
 * Turns option text into values. parseNumber and parseWhole write their output even when they
 * refuse the text, while parseSize sets width and height only once both have passed.
 */
#include "CommandLine.h"

#include <cmath>
#include <cstdlib>

namespace app {

bool nextValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error) {
    if (i + 1 >= args.size()) {
        error = args[i] + " needs a value";
        return false;
    }
    out = args[++i];
    return true;
}

bool parseNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12abc" leaves end short of the
    // terminator; "inf" is read in full and only isfinite refuses it.
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

bool parseWhole(const std::string& s, double& out) {
    return parseNumber(s, out) && out >= 0 && out <= kMaxWhole && out == std::floor(out);
}

bool parseSize(const std::string& s, int minWidth, int minHeight, int& width, int& height) {
    size_t x = s.find('x');
    double w = 0, h = 0;
    if (x == std::string::npos || !parseWhole(s.substr(0, x), w) || !parseWhole(s.substr(x + 1), h))
        return false;
    if (w < minWidth || h < minHeight || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace app
