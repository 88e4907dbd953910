// The clips the build generates: each one loads by name, makes a sound, and loops (or starts and ends)
// without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Recipes.h"
#include "engine/audio/ClipLibrary.h"

using engine::ClipLibrary;

// One pass over each clip gathers its energy, its largest step between neighbours and its largest
// bend. The edges are then judged against the clip's own interior, so a rough clip gets more room
// than a smooth one.
TEST(GeneratedClips, EveryClipLoadsSoundsAndHasNoClicks) {
    ASSERT_FALSE(ClipLibrary::generatedDir().empty());
    const auto& recipes = soundgen::clipRecipes();
    // The loop further down checks only recipes that exist, so a dropped or renamed one would go
    // unnoticed without this list.
    for (const char* needed :
         {"engine", "horn", "hand_brake", "air_brake", "reverse_beeper", "wind", "wheel_thump", "indicator",
          "impact_1", "roll_asphalt", "roll_dirt", "skid", "turbo_whistle", "fuel_pump", "siren"})
        EXPECT_TRUE(std::any_of(recipes.begin(), recipes.end(), [&](const auto& r) {
            return r.name == needed;
        })) << needed;
    for (const auto& recipe : recipes) {
        SCOPED_TRACE(recipe.name);
        auto r = ClipLibrary::find(std::vector<std::string>{ClipLibrary::generatedDir()}, recipe.name);
        ASSERT_TRUE(r) << r.error;
        const std::vector<float>& s = r.clip->samples();
        // Has to end the test on failure, since the seam checks below read s[1] and s[n - 2].
        ASSERT_GT(s.size(), 1000u);
        EXPECT_EQ(r.clip->channels(), 1);
        double energy = 0;
        float largestJump = 0, largestBend = 0, peak = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            energy += static_cast<double>(s[i]) * s[i];
            peak = std::max(peak, std::abs(s[i]));
            if (i > 0) largestJump = std::max(largestJump, std::abs(s[i] - s[i - 1]));
            // The second difference is zero on a straight line and grows at a corner: 0, 0.1, 0.2
            // gives 0, while 0, 0.1, 0 gives 0.2 in size.
            if (i > 0 && i + 1 < s.size())
                largestBend = std::max(largestBend, std::abs(s[i + 1] - 2 * s[i] + s[i - 1]));
        }
        const double rms = std::sqrt(energy / static_cast<double>(s.size()));
        // A recipe marked silent must be exactly zero, and it leaves here because the rms check
        // would reject it.
        if (recipe.silent) {
            EXPECT_EQ(peak, 0.0f);
            continue;
        }
        EXPECT_GT(rms, 0.01) << "not silent";
        EXPECT_LE(peak, 1.0f);
        if (recipe.loop) {
            const size_t n = s.size();
            EXPECT_LE(std::abs(s.front() - s.back()), largestJump) << "no click where the loop wraps";
            // Nor a kink: the wave carries on across the seam as it does inside.
            EXPECT_LE(std::abs(s[0] - 2 * s[n - 1] + s[n - 2]), largestBend);
            EXPECT_LE(std::abs(s[1] - 2 * s[0] + s[n - 1]), largestBend);
        } else {
            EXPECT_LT(std::abs(s.front()), 0.01f) << "starts at rest";
            EXPECT_LT(std::abs(s.back()), 0.01f) << "ends at rest";
        }
    }
}
