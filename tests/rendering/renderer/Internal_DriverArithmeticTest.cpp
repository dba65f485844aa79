// The renderer's copy of the driver's arithmetic gives the bits the driver's
// scalar formulas give, one row and one element at a time, also for
// negative zeros, denormals and far-apart exponents.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Internal_DriverArithmetic.h"

namespace {

uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Awkward values whose products and four-term sums stay finite.
const std::vector<float> kValues = {
    0.0f,   -0.0f,   1.0f,     -1.0f,    0.1f,      1.0f / 3.0f, -7.25e-10f, 12345.678f, -3.0e-39f,
    1.0e-40f, 1.17549435e-38f, 1.0e18f, -1.0e-18f, 0.5f,       -2.0f,       16777217.0f, 1.0e-7f,  -0.999999f,
};

float Value(size_t index) { return kValues[index % kValues.size()]; }

// Sixteen elements drawn from the table in a pattern of their own.
void FillMatrix(size_t seed, float matrix[16]) {
    for (size_t i = 0; i < 16; ++i)
        matrix[i] = Value(seed * 7 + i * (seed % 5 + 1) + i / 3);
}

float FusedRow(const float* m, int row, float x, float y, float z) {
    return std::fma(m[12 + row], 1.0f, std::fma(m[8 + row], z, std::fma(m[4 + row], y, m[row] * x)));
}

float SeparateRow(const float* m, int row, float x, float y, float z) {
    const float product = m[row] * x;
    const float first = product + m[4 + row] * y;
    const float second = first + m[8 + row] * z;
    return second + m[12 + row] * 1.0f;
}

// Separate always; fused too where the driver fuses.
std::vector<bool> DriverWays() {
    if (Renderer::DriverFusesMultiplyAdd())
        return {false, true};
    return {false};
}

TEST(DriverArithmeticTest, PointTransformMatchesTheScalarRowsBitForBit) {
    for (const bool fused : DriverWays()) {
        size_t mismatches = 0;
        for (size_t seed = 0; seed < 120; ++seed) {
            float matrix[16];
            FillMatrix(seed, matrix);
            for (size_t point = 0; point < kValues.size() * 3; ++point) {
                const float x = Value(point);
                const float y = Value(point * 5 + seed);
                const float z = Value(point * 11 + seed * 3 + 1);
                float out[4];
                Renderer::DriverTransformPoint(fused, matrix, x, y, z, out);
                for (int row = 0; row < 4; ++row) {
                    const float expected = fused ? FusedRow(matrix, row, x, y, z) : SeparateRow(matrix, row, x, y, z);
                    mismatches += Bits(out[row]) != Bits(expected);
                }
            }
        }
        EXPECT_EQ(mismatches, 0u) << (fused ? "fused" : "separate");
    }
}

TEST(DriverArithmeticTest, ProductMatchesTheScalarSumsBitForBit) {
    for (const bool fused : DriverWays()) {
        size_t mismatches = 0;
        for (size_t seed = 0; seed < 200; ++seed) {
            float left[16];
            float right[16];
            FillMatrix(seed, left);
            FillMatrix(seed * 13 + 5, right);
            float product[16];
            Renderer::DriverProduct(fused, left, right, product);
            for (int column = 0; column < 4; ++column) {
                for (int row = 0; row < 4; ++row) {
                    const float* r = right + column * 4;
                    float expected = left[row] * r[0];
                    expected = expected + left[4 + row] * r[1];
                    expected = expected + left[8 + row] * r[2];
                    expected = expected + left[12 + row] * r[3];
                    mismatches += Bits(product[column * 4 + row]) != Bits(expected);
                }
            }
        }
        EXPECT_EQ(mismatches, 0u) << (fused ? "fused" : "separate");
    }
}

// Held corners come out as the point transform and the product give them,
// however they repeat: a quad's six corners, a corner taken three times, and
// a range too long to plan, each over a few draws, through a texture matrix
// and through the identity.
TEST(DriverArithmeticTest, HeldCornersMatchThePointTransformBitForBit) {
    const std::vector<std::vector<float>> cornerSets = {
        {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0, -0.5f, -0.5f, 0},
        {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -1, 0, 0.5f},
        [] {
            std::vector<float> many;
            for (size_t i = 0; i < 45; ++i)
                many.push_back(Value(i * 3 + 1));
            return many;
        }(),
    };
    float identity[16] = {};
    for (int i = 0; i < 4; ++i)
        identity[i * 5] = 1.0f;
    for (const bool fused : DriverWays()) {
        size_t mismatches = 0;
        for (size_t set = 0; set < cornerSets.size(); ++set) {
            const std::vector<float>& corners = cornerSets[set];
            const int32_t count = int32_t(corners.size() / 3);
            // Coordinates that repeat with the corners.
            std::vector<float> texCoords;
            for (int32_t i = 0; i < count; ++i) {
                texCoords.push_back(corners[size_t(i) * 3] * 0.5f + 0.25f);
                texCoords.push_back(corners[size_t(i) * 3 + 1] * 0.75f);
            }
            for (size_t seed = 0; seed < 8; ++seed) {
                float projection[16];
                float modelView[16];
                float texture[16];
                FillMatrix(seed * 5 + set, projection);
                FillMatrix(seed * 11 + 3, modelView);
                FillMatrix(seed * 3 + 7, texture);
                const float* textureMatrix = seed % 2 == 0 ? texture : identity;
                const int32_t drawCount = 3;
                std::vector<float> positions(size_t(count * drawCount) * 4);
                std::vector<float> coordinates(size_t(count * drawCount) * 2);
                Renderer::DriverTransformCorners(fused, projection, modelView, textureMatrix, corners.data(),
                                                 texCoords.data(), count, drawCount, positions.data(),
                                                 coordinates.data());
                float combined[16];
                Renderer::DriverProduct(fused, projection, modelView, combined);
                for (int32_t i = 0; i < count * drawCount; ++i) {
                    const size_t corner = size_t(i % count);
                    float position[4];
                    Renderer::DriverTransformPoint(fused, combined, corners[corner * 3], corners[corner * 3 + 1],
                                                   corners[corner * 3 + 2], position);
                    float coordinate[4] = {texCoords[corner * 2], texCoords[corner * 2 + 1], 0.0f, 1.0f};
                    if (textureMatrix == texture)
                        Renderer::DriverTransformPoint(fused, texture, coordinate[0], coordinate[1], 0.0f,
                                                       coordinate);
                    for (int lane = 0; lane < 4; ++lane)
                        mismatches += Bits(positions[size_t(i) * 4 + lane]) != Bits(position[lane]);
                    for (int lane = 0; lane < 2; ++lane)
                        mismatches += Bits(coordinates[size_t(i) * 2 + lane]) != Bits(coordinate[lane]);
                }
            }
        }
        EXPECT_EQ(mismatches, 0u) << (fused ? "fused" : "separate");
    }
}

}  // namespace
