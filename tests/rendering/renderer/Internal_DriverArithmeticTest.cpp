// The renderer's copy of the driver's arithmetic gives the bits the driver's
// scalar formulas give, one row and one element at a time, also for
// negative zeros, denormals and far-apart exponents.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "DriverArithmeticCases.h"
#include "Internal_DriverArithmetic.h"
#include "Internal_OGLRendererHelpers.h"
#include "Math_Matrix4x4.h"

namespace {

using namespace RenderingTest;

float FusedRow(const float* m, int row, float x, float y, float z) {
    return std::fma(m[12 + row], 1.0f, std::fma(m[8 + row], z, std::fma(m[4 + row], y, m[row] * x)));
}

float SeparateRow(const float* m, int row, float x, float y, float z) {
    const float product = m[row] * x;
    const float first = product + m[4 + row] * y;
    const float second = first + m[8 + row] * z;
    return second + m[12 + row] * 1.0f;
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
            FillMatrixPair(seed, left, right);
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
    const std::vector<std::vector<float>> cornerSets = HeldCornerSets();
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

// Views with zeros of both signs, infinities and NaN among the entries the
// short way forms once, and planar worlds with such values in their free
// entries: every element of the product has Multiply's bits, a NaN's sign
// aside.
TEST(DriverArithmeticTest, PlanarModelViewMatchesTheProductBitForBit) {
    size_t mismatches = 0;
    size_t formed = 0;
    for (size_t seed = 0; seed < kPlanarViewCases; ++seed) {
        const Math::Matrix4x4 view = PlanarCaseView(seed);
        const Renderer::PlanarModelView planar(view.m);
        for (size_t w = 0; w < kPlanarWorldCases; ++w) {
            const Math::Matrix4x4 world = PlanarCaseWorld(seed, w);
            Math::Matrix4x4 expected;
            view.Multiply(expected, world);
            Math::Matrix4x4 product;
            if (!planar.Form(world.m, product.m))
                continue;
            ++formed;
            for (int i = 0; i < 16; ++i)
                mismatches += !SameValueBits(product.m[i], expected.m[i]);
        }
    }
    EXPECT_EQ(formed, kPlanarViewCases * kPlanarWorldCases);
    EXPECT_EQ(mismatches, 0u);
}

// A world whose fixed entry differs from the identity's bits in any way,
// even a zero's sign, takes the general product: the short way writes
// nothing and says so.
TEST(DriverArithmeticTest, PlanarModelViewTurnsAwayOtherWorlds) {
    Math::Matrix4x4 view;
    FillMatrix(3, view.m);
    const Renderer::PlanarModelView planar(view.m);
    for (const int entry : kPlanarFixed) {
        for (const float value : {-0.0f, 1.0f, 0.0f, 2.0f}) {
            Math::Matrix4x4 world;
            FillMatrix(entry + 40, world.m);
            MakePlanar(world.m);
            if (Bits(world.m[entry]) == Bits(value))
                continue;
            world.m[entry] = value;
            float product[16];
            for (float& element : product)
                element = 7.0f;
            EXPECT_FALSE(planar.Form(world.m, product)) << "entry " << entry << " value " << value;
            for (const float element : product)
                EXPECT_EQ(element, 7.0f);
        }
    }
}

// Held draws of a quad, a lone triangle and a fan of five triangles, each
// handed over in short form and whole: the short form's model-view matrix,
// formed with the view, and its texture matrix, written out, give every
// held corner and coordinate the whole form's bits, a NaN's sign aside,
// also with zeros of both signs, infinities and NaN in the kept entries.
TEST(DriverArithmeticTest, ShortFormsHoldTheBitsOfWholeMatrices) {
    const std::vector<std::vector<float>> ranges = HeldRanges();
    constexpr size_t kDraws = 7;
    size_t mismatches = 0;
    for (const std::vector<float>& range : ranges) {
        const int32_t count = int32_t(range.size() / 5);
        std::vector<float> positions;
        std::vector<float> texCoords;
        for (int32_t i = 0; i < count; ++i) {
            positions.insert(positions.end(), range.begin() + 5 * i, range.begin() + 5 * i + 3);
            texCoords.insert(texCoords.end(), range.begin() + 5 * i + 3, range.begin() + 5 * i + 5);
        }
        for (size_t seed = 0; seed < 40; ++seed) {
            Math::Matrix4x4 view;
            Math::Matrix4x4 projection;
            MakeViewAndProjection(seed, view, projection);
            const Renderer::PlanarModelView planar(view.m);
            std::vector<Renderer::PlanarSprite> sprites(kDraws);
            std::vector<Math::Matrix4x4> modelViews(kDraws);
            std::vector<Math::Matrix4x4> textures(kDraws);
            std::vector<Renderer::HeldDrawMatrices> shortDraws;
            std::vector<Renderer::HeldDrawMatrices> wholeDraws;
            for (size_t d = 0; d < kDraws; ++d) {
                sprites[d] = MakeSprite(seed, d);
                const Renderer::PlanarSprite& sprite = sprites[d];
                Math::Matrix4x4 world;
                sprite.ExpandWorld(world);
                sprite.ExpandTexture(textures[d]);
                view.Multiply(modelViews[d], world);
                const bool transform = !Renderer::IsIdentity(textures[d]);
                shortDraws.push_back({sprite.world, sprite.texture, transform, true, true});
                wholeDraws.push_back({modelViews[d].m, textures[d].m, transform});
            }
            const auto hold = [&](const std::vector<Renderer::HeldDrawMatrices>& draws, std::vector<float>& out,
                                  std::vector<float>& outCoordinates, std::vector<uint16_t>& indices) {
                out.assign(size_t(count) * kDraws * 4 + 8, 7.0f);
                outCoordinates.assign(size_t(count) * kDraws * 2 + 8, 7.0f);
                indices.assign(size_t(count) * kDraws + Renderer::kIndexSlack, 0);
                Renderer::HeldCorners job{};
                job.projection = projection.m;
                job.positionArray = positions.data();
                job.texCoords = texCoords.data();
                job.count = count;
                job.positions = out.data();
                job.coordinates = outCoordinates.data();
                job.indices = indices.data();
                job.planarView = &planar;
                return Renderer::g_holdCorners(job, draws.data(), draws.size());
            };
            std::vector<float> shortPositions, wholePositions, shortCoordinates, wholeCoordinates;
            std::vector<uint16_t> shortIndices, wholeIndices;
            const int32_t corners = hold(shortDraws, shortPositions, shortCoordinates, shortIndices);
            ASSERT_EQ(hold(wholeDraws, wholePositions, wholeCoordinates, wholeIndices), corners);
            EXPECT_EQ(shortIndices, wholeIndices);
            for (size_t i = 0; i < shortPositions.size(); ++i)
                mismatches += !SameValueBits(shortPositions[i], wholePositions[i]);
            for (size_t i = 0; i < shortCoordinates.size(); ++i)
                mismatches += !SameValueBits(shortCoordinates[i], wholeCoordinates[i]);
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

}  // namespace
