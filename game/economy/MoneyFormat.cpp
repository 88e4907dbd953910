#include "game/economy/MoneyFormat.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string formatMoney(double reais) {
    if (std::isnan(reais)) return "R$ NaN";
    if (std::isinf(reais)) return reais < 0 ? "-R$ ∞" : "R$ ∞";
    double rounded = std::round(std::fabs(reais));
    // "%.0f" gives every integer digit of a double exactly, even beyond the range of long long.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", rounded);
    std::string number(digits);
    std::string grouped;
    grouped.reserve(number.size() + number.size() / 3);
    for (size_t i = 0; i < number.size(); ++i) {
        if (i > 0 && (number.size() - i) % 3 == 0) grouped += '.';
        grouped += number[i];
    }
    // A balance that rounds to zero is shown without a sign.
    bool negative = reais < 0 && rounded > 0;
    return (negative ? "-R$ " : "R$ ") + grouped;
}

}  // namespace game
