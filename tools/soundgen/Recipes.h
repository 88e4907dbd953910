// The game's sound clips, each made from oscillators, filtered noise and envelopes. Loops hold a whole
// number of every periodic part and are filtered circularly, so they repeat without a click; one-shots
// start and end at rest. The same build always writes the same samples.
#pragma once

#include <string>
#include <vector>

#include "Dsp.h"

namespace soundgen {

struct ClipRecipe {
    std::string name;  // file name without ".wav"
    bool loop = false;
    bool silent = false;  // the deliberately silent clip
    Buffer (*make)() = nullptr;
};

const std::vector<ClipRecipe>& clipRecipes();

}  // namespace soundgen
