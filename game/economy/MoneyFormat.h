// Money as the player reads it: Brazilian reais with no decimals ("R$ 1.234", "-R$ 1.234"). Formatted
// here rather than through the C library, because a fresh machine has no pt_BR locale.
#pragma once

#include <string>

namespace game {

// Rounds half away from zero; thousands are grouped with dots. NaN and infinities, which no rule
// should produce, still give a readable text.
std::string formatMoney(double reais);

}  // namespace game
