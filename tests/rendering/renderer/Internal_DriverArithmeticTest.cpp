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

}  // namespace
