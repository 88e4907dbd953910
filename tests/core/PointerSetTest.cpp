#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/PointerSet.h"
#include "engine/core/Random.h"

using engine::PointerSet;

namespace {

// Inserts and erases in a random order, with addresses that come back after being erased, across many
// growths, must answer as an ordinary set does.
TEST(PointerSet, AnswersAsASetThroughGrowthAndErasure) {
    std::vector<int> storage(4000);
    PointerSet set;
    std::set<const void*> reference;
    engine::Random rng(7);
    for (int step = 0; step < 40000; ++step) {
        const void* p = &storage[static_cast<size_t>(rng.Range(0, 4000))];
        if (rng.value() < 0.6f) {
            EXPECT_EQ(set.insert(p), reference.insert(p).second);
        } else {
            EXPECT_EQ(set.erase(p), reference.erase(p) == 1);
        }
        if (step % 997 == 0) {
            for (const int& s : storage) ASSERT_EQ(set.contains(&s), reference.count(&s) == 1) << step;
            ASSERT_EQ(set.size(), reference.size());
        }
    }
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_FALSE(set.insert(nullptr));
    set.clear();
    EXPECT_FALSE(set.contains(&storage[0]));
    EXPECT_EQ(set.size(), 0u);
}

}  // namespace
