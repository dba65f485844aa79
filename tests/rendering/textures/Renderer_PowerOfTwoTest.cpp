/*
 * Checks the rounding of integers to powers of two at zero, at ties and near the top of 32 bits,
 * then the texture sizes and mip chains computed from a requested size, with and without free
 * sizing. Inputs and results are literals, and the tests share no state.
 */
#include <gtest/gtest.h>

#include "Internal_TextureOGL.h"
#include "Renderer_PowerOfTwo.h"

namespace {

using namespace Renderer;

// A tie rounds up: 3 lies midway between 2 and 4 and gives 4, and 384 gives 512. 0xC0000000 is a
// tie too, but its upper neighbour, 2^32, does not fit, so the lower one is expected.
TEST(PowerOfTwoTest, NearestPowerOfTwoTable) {
    const std::pair<uint32_t, uint32_t> table[] = {{0, 1},     {1, 1},     {2, 2},     {3, 4},     {5, 4},
                                                   {6, 8},     {12, 16},   {96, 128},  {100, 128}, {200, 256},
                                                   {320, 256}, {384, 512}, {1024, 1024}, {0xC0000000u, 0x80000000u}};
    for (const auto& [value, nearest] : table)
        EXPECT_EQ(NearestPowerOfTwo(value), nearest) << value;
}

// Both steps are strict, so 8 gives 16 and 4, not itself. Previous stops at 1, and next stays at
// the top bit even for a larger value.
TEST(PowerOfTwoTest, NextAndPreviousPowers) {
    EXPECT_EQ(NextPowerOfTwo(0), 1u);
    EXPECT_EQ(NextPowerOfTwo(5), 8u);
    EXPECT_EQ(NextPowerOfTwo(8), 16u);
    EXPECT_EQ(NextPowerOfTwo(0x80000001u), 0x80000000u);
    EXPECT_EQ(PreviousPowerOfTwo(0), 1u);
    EXPECT_EQ(PreviousPowerOfTwo(1), 1u);
    EXPECT_EQ(PreviousPowerOfTwo(5), 4u);
    EXPECT_EQ(PreviousPowerOfTwo(8), 4u);
    EXPECT_TRUE(IsPowerOfTwo(1));
    EXPECT_TRUE(IsPowerOfTwo(0x80000000u));
    EXPECT_FALSE(IsPowerOfTwo(0));
    EXPECT_FALSE(IsPowerOfTwo(6));
}

TEST(TextureSizeTest, SidesRoundToPowersOfTwoUnlessTheDriverTakesAnySize) {
    EXPECT_EQ(ComputeTextureSize(300, 200, false, 16384), (TextureSize{256, 256}));
    EXPECT_EQ(ComputeTextureSize(300, 200, true, 16384), (TextureSize{300, 200}));
    // The driver's limit holds in both modes: 3000 is nearest to 2048 and is cut to 1024, while
    // 100 still rounds to 128.
    EXPECT_EQ(ComputeTextureSize(3000, 100, false, 1024), (TextureSize{1024, 128}));
    EXPECT_EQ(ComputeTextureSize(3000, 100, true, 1024), (TextureSize{1024, 100}));
}

TEST(TextureSizeTest, MipChainRunsDownToOnePixel) {
    const std::vector<TextureSize> expected = {{256, 64}, {128, 32}, {64, 16}, {32, 8}, {16, 4},
                                               {8, 2},    {4, 1},    {2, 1},   {1, 1}};
    EXPECT_EQ(ComputeMipLevelSizes({256, 64}, true), expected);
    EXPECT_EQ(ComputeMipLevelSizes({256, 64}, false), (std::vector<TextureSize>{{256, 64}}));
    EXPECT_EQ(ComputeMipLevelSizes({1, 1}, true), (std::vector<TextureSize>{{1, 1}}));
    // Sides that are no powers of two must also end at one pixel.
    EXPECT_EQ(ComputeMipLevelSizes({5, 3}, true).back(), (TextureSize{1, 1}));
}

}  // namespace
