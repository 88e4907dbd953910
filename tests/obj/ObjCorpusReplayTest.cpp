// Replays the fuzzing corpus (and any crash inputs saved beside it) through the fuzz target's own entry
// point, so inputs the fuzzer once found stay fixed in builds without libFuzzer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(ObjCorpusReplay, EveryInputLoadsOrFailsCleanly) {
    const std::filesystem::path corpus = std::filesystem::path(RODOVIA_SOURCE_DIR) / "tests/obj/corpus";
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  0);
        ++count;
    }
    EXPECT_GE(count, 10u);
}
