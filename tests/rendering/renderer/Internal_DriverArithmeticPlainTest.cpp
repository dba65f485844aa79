// The plain path, which processors without SSE take, gives the bits of the
// SSE path beside it: the point transform and the product, separate and
// fused, the planar model-view forms, the matrix checks, and the held
// corners of draws and of planar sprites, on the driver arithmetic's cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "DriverArithmeticCases.h"
#include "Internal_DriverArithmetic.h"
#include "Internal_OGLRendererHelpers.h"
#include "Math_Matrix4x4.h"

namespace {

using namespace RenderingTest;

// Counts the differing entries instead of stopping at the first, so that callers can add up whole
// runs and report one total. Both arrays must hold at least count floats.
size_t Mismatches(const float* a, const float* b, size_t count) {
    size_t mismatches = 0;
    for (size_t i = 0; i < count; ++i)
        mismatches += !SameValueBits(a[i], b[i]);
    return mismatches;
}

// Results are compared through Bits and not with float ==, under which a NaN would differ from
// itself and -0.0 would pass for 0.0. The count starts again for each kind of arithmetic, so a
// failure names the one that differs.
TEST(DriverArithmeticPlainTest, PointTransformAndProductMatchTheSsePath) {
    for (const bool fused : DriverWays()) {
        size_t mismatches = 0;
        for (size_t seed = 0; seed < 120; ++seed) {
            float matrix[16];
            float right[16];
            FillMatrixPair(seed, matrix, right);
            float product[16];
            float plainProduct[16];
            Renderer::DriverProduct(fused, matrix, right, product);
            Renderer::Plain::DriverProduct(fused, matrix, right, plainProduct);
            for (int i = 0; i < 16; ++i)
                mismatches += Bits(product[i]) != Bits(plainProduct[i]);
            // The three coordinates step through the values at different strides, so they do not
            // move together, and the seed shifts y and z against x. For seed 2 and point 3 the
            // indices are 3, 17 and 40.
            for (size_t point = 0; point < kValues.size() * 3; ++point) {
                const float x = Value(point);
                const float y = Value(point * 5 + seed);
                const float z = Value(point * 11 + seed * 3 + 1);
                float out[4];
                float plainOut[4];
                Renderer::DriverTransformPoint(fused, matrix, x, y, z, out);
                Renderer::Plain::DriverTransformPoint(fused, matrix, x, y, z, plainOut);
                for (int row = 0; row < 4; ++row)
                    mismatches += Bits(out[row]) != Bits(plainOut[row]);
            }
        }
        EXPECT_EQ(mismatches, 0u) << (fused ? "fused" : "separate");
    }
}

// Views and planar worlds with special values as the model-view tests have
// them, and every fifth world off the planar form by one fixed entry: both
// paths form the same worlds, whole, planar and short, and turn away the
// same others, writing nothing.
TEST(DriverArithmeticPlainTest, PlanarModelViewFormsMatchTheSsePath) {
    size_t mismatches = 0;
    size_t formed = 0;
    size_t turnedAway = 0;
    for (size_t seed = 0; seed < kPlanarViewCases; ++seed) {
        const Math::Matrix4x4 view = PlanarCaseView(seed);
        const Renderer::PlanarModelView planar(view.m);
        const Renderer::Plain::PlanarModelView plain(view.m);
        for (size_t w = 0; w < kPlanarWorldCases; ++w) {
            Math::Matrix4x4 world = PlanarCaseWorld(seed, w);
            // Worlds 2, 7, 12 and so on are altered, and the seed moves which of the nine fixed
            // entries is hit. With seed 0, world 2 gets -0.0 in kPlanarFixed[2] and world 7 gets
            // 2.0 in kPlanarFixed[7]. The -0.0 differs from a fixed zero in its sign bit alone,
            // which a float comparison would not notice.
            if (w % 5 == 2)
                world.m[kPlanarFixed[(w + seed) % 9]] = w % 2 == 0 ? -0.0f : 2.0f;
            float product[16];
            float plainProduct[16];
            // Both buffers start with the same filler, so an entry that one path writes and the
            // other leaves alone shows up as a mismatch, also for a world that is turned away.
            std::fill(product, product + 16, 7.0f);
            std::fill(plainProduct, plainProduct + 16, 7.0f);
            const bool isPlanar = planar.Form(world.m, product);
            mismatches += isPlanar != plain.Form(world.m, plainProduct);
            mismatches += Mismatches(product, plainProduct, 16);
            // FormPlanar and FormShort return no verdict of their own here, so they are run only
            // on worlds that Form has accepted.
            if (!isPlanar) {
                ++turnedAway;
                continue;
            }
            ++formed;
            planar.FormPlanar(world.m, product);
            plain.FormPlanar(world.m, plainProduct);
            mismatches += Mismatches(product, plainProduct, 16);
            // The short form of a world: the two-by-two part in entries 0, 1, 4 and 5, then the
            // placement in 12 to 14. The eighth float is filled with zero.
            const float kept[8] = {world.m[0],  world.m[1],  world.m[4],  world.m[5],
                                   world.m[12], world.m[13], world.m[14], 0.0f};
            planar.FormShort(kept, product);
            plain.FormShort(kept, plainProduct);
            mismatches += Mismatches(product, plainProduct, 16);
        }
    }
    // Without both kinds of world among the cases, a mismatch count of zero would say nothing
    // about one of the two outcomes.
    EXPECT_GT(formed, 0u);
    EXPECT_GT(turnedAway, 0u);
    EXPECT_EQ(mismatches, 0u);
}

// The identity with one or two entries changed: IsAffine compares its last
// row as floats, IsIdentity the whole matrix as bits.
TEST(DriverArithmeticPlainTest, MatrixChecksMatchTheSsePath) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> changes;
        bool affine;
        bool identity;
    };
    // Entries 3, 7, 11 and 15 are the last row. A -0.0 in entry 3 equals zero as a float, so the
    // matrix stays affine, but its bits differ, so it is no identity. The denormal must count as
    // nonzero, which it would not if it were flushed to zero. The NaN in entry 10 lies outside the
    // last row and leaves the matrix affine.
    const std::vector<Case> cases = {
        {"identity", {}, true, true},
        {"negative zero off the diagonal", {{4, -0.0f}}, true, false},
        {"negative zero in the last row", {{3, -0.0f}}, true, false},
        {"denormal in the last row", {{7, 1.0e-40f}}, false, false},
        {"NaN in the last row", {{11, nan}}, false, false},
        {"w scaled", {{15, 2.0f}}, false, false},
        {"placed", {{12, 3.0f}, {13, -1.0f}}, true, false},
        {"diagonal just past one", {{5, 1.00000012f}}, true, false},
        {"NaN on the diagonal", {{10, nan}}, true, false},
    };
    for (const Case& c : cases) {
        // A default matrix has to be the identity: the first case changes nothing and expects
        // exactly that.
        Math::Matrix4x4 matrix;
        for (const auto& [entry, value] : c.changes)
            matrix.m[entry] = value;
        EXPECT_EQ(Renderer::IsAffine(matrix), c.affine) << c.name;
        EXPECT_EQ(Renderer::Plain::IsAffine(matrix), c.affine) << c.name;
        EXPECT_EQ(Renderer::IsIdentity(matrix), c.identity) << c.name;
        EXPECT_EQ(Renderer::Plain::IsIdentity(matrix), c.identity) << c.name;
    }
    // No expected answers are given for these filled matrices; the two paths are only held against
    // each other. Every other one is made planar, so that the checks do not see arbitrary matrices
    // alone.
    for (size_t seed = 0; seed < 100; ++seed) {
        Math::Matrix4x4 matrix;
        FillMatrix(seed, matrix.m);
        if (seed % 2 == 0)
            MakePlanar(matrix.m);
        EXPECT_EQ(Renderer::IsAffine(matrix), Renderer::Plain::IsAffine(matrix)) << seed;
        EXPECT_EQ(Renderer::IsIdentity(matrix), Renderer::Plain::IsIdentity(matrix)) << seed;
    }

    struct TextureCase {
        const char* name;
        // Two scales, then two offsets: the identity is 1, 1, 0, 0, again judged by bits, so that
        // -0.0 as an offset does not pass.
        float kept[4];
        bool identity;
    };
    const TextureCase textureCases[] = {
        {"identity", {1.0f, 1.0f, 0.0f, 0.0f}, true},
        {"negative zero placed", {1.0f, 1.0f, -0.0f, 0.0f}, false},
        {"denormal placed", {1.0f, 1.0f, 0.0f, 1.0e-40f}, false},
        {"scale just past one", {1.00000012f, 1.0f, 0.0f, 0.0f}, false},
        {"NaN scale", {1.0f, nan, 0.0f, 0.0f}, false},
        {"a sheet's cell", {0.25f, 0.25f, 0.5f, 0.75f}, false},
    };
    for (const TextureCase& c : textureCases) {
        Renderer::PlanarSprite sprite;
        // The length comes from the sprite's field, so kept must be at least as large as that
        // field. Copying bytes keeps the NaN and the sign of zero as they are.
        std::memcpy(sprite.texture, c.kept, sizeof sprite.texture);
        EXPECT_EQ(Renderer::IsIdentityTexture(sprite), c.identity) << c.name;
        EXPECT_EQ(Renderer::Plain::IsIdentityTexture(sprite), c.identity) << c.name;
    }
}

// A range of elements as the held arrays take it.
struct Range {
    // Three floats for each corner here and two in texCoords, while count is in corners, not
    // floats.
    std::vector<float> positions;
    std::vector<float> texCoords;
    int32_t count;
};

// The held ranges, then the corner sets with coordinates that repeat with
// their corners: all short enough to plan but the last.
std::vector<Range> Ranges() {
    std::vector<Range> ranges;
    // These elements are interleaved, five floats each: x, y, z and then two texture coordinates.
    // They are split because a job takes positions and coordinates as separate arrays.
    for (const std::vector<float>& elements : HeldRanges()) {
        Range range{{}, {}, int32_t(elements.size() / 5)};
        for (size_t i = 0; i < elements.size(); i += 5) {
            range.positions.insert(range.positions.end(), elements.begin() + long(i), elements.begin() + long(i) + 3);
            range.texCoords.insert(range.texCoords.end(), elements.begin() + long(i) + 3,
                                   elements.begin() + long(i) + 5);
        }
        ranges.push_back(range);
    }
    for (const std::vector<float>& corners : HeldCornerSets()) {
        Range range{corners, {}, int32_t(corners.size() / 3)};
        for (size_t i = 0; i < corners.size(); i += 3) {
            // The coordinates depend on x and y alone, so equal corners get equal coordinates and
            // remain full duplicates. A corner at x 2 and y 4 gets 1.25 and 3 wherever it occurs.
            range.texCoords.push_back(corners[i] * 0.5f + 0.25f);
            range.texCoords.push_back(corners[i + 1] * 0.75f);
        }
        ranges.push_back(range);
    }
    return ranges;
}

// What a block of held draws stored: only the corners and indices written.
struct Held {
    // The transform's own answer, which sets how much of the output is kept; it is compared as
    // well, since two paths that store different numbers of corners cannot match.
    int32_t cornersPerDraw = 0;
    std::vector<float> positions;
    std::vector<float> coordinates;
    std::vector<uint16_t> indices;
};

// drawCount draws of the range through transform, a job of either path's
// kind.
template <class Job, class View, class Transform>
Held Hold(const Range& range, const Math::Matrix4x4& projection, const View* view, size_t drawCount,
          Transform&& transform) {
    // Sized for the case in which every element stores a corner of its own: four floats of
    // position and two of coordinates each. The indices get kIndexSlack entries more, which are
    // cut off again below.
    const size_t elements = size_t(range.count) * drawCount;
    std::vector<float> positions(elements * 4);
    std::vector<float> coordinates(elements * 2);
    std::vector<uint16_t> indices(elements + Renderer::kIndexSlack);
    Job job{};
    // The job holds bare pointers into the range, the projection and the local vectors, so it is
    // good only within this call. The results are copied into Held before the vectors go.
    job.projection = projection.m;
    job.positionArray = range.positions.data();
    job.texCoords = range.texCoords.data();
    job.count = range.count;
    job.positions = positions.data();
    job.coordinates = coordinates.data();
    job.indices = indices.data();
    // A base other than zero, so that a path that left it out of its indices would differ from one
    // that added it.
    job.firstVertex = 40;
    job.planarView = view;
    Held held;
    held.cornersPerDraw = transform(job);
    // Corners may be fewer than elements, but there is one index for each element. With a count of
    // 6, seven draws and an answer of 4, this keeps 28 corners, that is 112 position floats and 56
    // coordinate floats, and 42 indices.
    const size_t corners = size_t(held.cornersPerDraw) * drawCount;
    held.positions.assign(positions.begin(), positions.begin() + long(corners * 4));
    held.coordinates.assign(coordinates.begin(), coordinates.begin() + long(corners * 2));
    held.indices.assign(indices.begin(), indices.begin() + long(elements));
    return held;
}

// A difference in layout counts as a single mismatch and ends the comparison, because the floats
// would no longer line up. Equal corners per draw and equal position sizes also make the
// coordinate sizes equal, so the second loop stays within both arrays.
size_t Mismatches(const Held& a, const Held& b) {
    if (a.cornersPerDraw != b.cornersPerDraw || a.indices != b.indices || a.positions.size() != b.positions.size())
        return 1;
    return Mismatches(a.positions.data(), b.positions.data(), a.positions.size()) +
           Mismatches(a.coordinates.data(), b.coordinates.data(), a.coordinates.size());
}

// Being odd, it gives the alternating draws below four short ones, at 0, 2, 4 and 6, and three
// whole ones.
constexpr size_t kDraws = 7;

// Held draws whose matrices are whole and short by turns, through every
// range, planned and not.
TEST(DriverArithmeticPlainTest, HeldDrawCornersMatchTheSsePath) {
    const std::vector<Range> ranges = Ranges();
    for (const bool fused : DriverWays()) {
        size_t mismatches = 0;
        for (const Range& range : ranges) {
            for (size_t seed = 0; seed < 24; ++seed) {
                Math::Matrix4x4 view;
                Math::Matrix4x4 projection;
                MakeViewAndProjection(seed, view, projection);
                // The draws keep pointers into these three vectors. They are given their full size
                // up front and must not grow afterwards, or the pointers would dangle.
                std::vector<Renderer::PlanarSprite> sprites(kDraws);
                std::vector<Math::Matrix4x4> modelViews(kDraws);
                std::vector<Math::Matrix4x4> textures(kDraws);
                std::vector<Renderer::HeldDrawMatrices> draws;
                for (size_t d = 0; d < kDraws; ++d) {
                    sprites[d] = MakeSprite(seed, d);
                    const Renderer::PlanarSprite& sprite = sprites[d];
                    // A short draw passes the sprite's own world, without the view, which reaches
                    // the transform only through the job's planarView. A whole draw passes a
                    // model-view matrix with the view already multiplied in. In both, the third
                    // member says whether the texture matrix is anything but the identity.
                    if (d % 2 == 0) {
                        const bool transform = !Renderer::IsIdentityTexture(sprite);
                        draws.push_back({sprite.world, sprite.texture, transform, true, true});
                        continue;
                    }
                    Math::Matrix4x4 world;
                    sprite.ExpandWorld(world);
                    sprite.ExpandTexture(textures[d]);
                    view.Multiply(modelViews[d], world);
                    draws.push_back({modelViews[d].m, textures[d].m, !Renderer::IsIdentity(textures[d])});
                }
                const Renderer::PlanarModelView planar(view.m);
                const Renderer::Plain::PlanarModelView plain(view.m);
                // Both paths get the same draws and the same range; only the job type and the
                // planar view, each built from the same matrix, belong to one path. The lambda is
                // generic because the two job types differ.
                const Held sse = Hold<Renderer::HeldCorners>(range, projection, &planar, kDraws, [&](const auto& job) {
                    return Renderer::DriverHeldCorners(fused, job, draws.data(), draws.size());
                });
                const Held plainHeld =
                    Hold<Renderer::Plain::HeldCorners>(range, projection, &plain, kDraws, [&](const auto& job) {
                        return Renderer::Plain::DriverHeldCorners(fused, job, draws.data(), draws.size());
                    });
                mismatches += Mismatches(sse, plainHeld);
            }
        }
        EXPECT_EQ(mismatches, 0u) << (fused ? "fused" : "separate");
    }
}

// Planar sprites under a view, and under the identity view, whose worlds
// both paths write out whole into their scratch matrices.
TEST(DriverArithmeticPlainTest, PlanarSpriteCornersMatchTheSsePath) {
    const std::vector<Range> ranges = Ranges();
    for (const bool fused : DriverWays()) {
        size_t mismatches = 0;
        // Kept apart from the corner count, so that a failure tells wrong world matrices from
        // wrong corners.
        size_t scratchMismatches = 0;
        for (const Range& range : ranges) {
            // Ranges above this count are left out here, while the held draws above take them too.
            if (range.count > Renderer::kMostPlannedCorners)
                continue;
            for (size_t seed = 0; seed < 24; ++seed) {
                Math::Matrix4x4 view;
                Math::Matrix4x4 projection;
                MakeViewAndProjection(seed, view, projection);
                std::vector<Renderer::PlanarSprite> sprites;
                for (size_t d = 0; d < kDraws; ++d)
                    sprites.push_back(MakeSprite(seed, d));
                const Renderer::PlanarModelView planar(view.m);
                const Renderer::Plain::PlanarModelView plain(view.m);
                // The view pointer and the scratch matrices are alternatives: with the identity
                // view the job gets no planar view and the call gets one scratch matrix per
                // sprite, and otherwise the reverse. The view made from the seed then goes unused,
                // though its projection still applies.
                for (const bool identityView : {false, true}) {
                    std::vector<Math::Matrix4x4> scratch(kDraws);
                    std::vector<Math::Matrix4x4> plainScratch(kDraws);
                    const Held sse = Hold<Renderer::HeldCorners>(
                        range, projection, identityView ? nullptr : &planar, kDraws, [&](const auto& job) {
                            return Renderer::DriverPlanarCorners(fused, job, sprites.data(), sprites.size(),
                                                                 identityView ? scratch.data() : nullptr);
                        });
                    const Held plainHeld = Hold<Renderer::Plain::HeldCorners>(
                        range, projection, identityView ? nullptr : &plain, kDraws, [&](const auto& job) {
                            return Renderer::Plain::DriverPlanarCorners(fused, job, sprites.data(), sprites.size(),
                                                                        identityView ? plainScratch.data() : nullptr);
                        });
                    mismatches += Mismatches(sse, plainHeld);
                    // Under a real view neither path is handed its scratch, so both sets keep
                    // their default values and add nothing to the count.
                    for (size_t d = 0; d < kDraws; ++d)
                        scratchMismatches += Mismatches(scratch[d].m, plainScratch[d].m, 16);
                }
            }
        }
        EXPECT_EQ(mismatches, 0u) << (fused ? "fused" : "separate");
        EXPECT_EQ(scratchMismatches, 0u) << (fused ? "fused" : "separate");
    }
}

}  // namespace
