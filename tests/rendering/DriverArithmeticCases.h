#pragma once
// The cases the driver arithmetic's tests share: awkward values and matrices
// drawn from them, the held ranges and corner sets, and planar sprites kept
// short with special values among their entries.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "Internal_DriverArithmetic.h"
#include "Renderer_IRenderer.h"

namespace RenderingTest {

inline uint32_t Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The same bits, or both NaN: which operand's NaN a sum passes on, and so
// its sign, is the compiler's to choose where both are NaN, and clang may
// swap an addition's operands.
inline bool SameValueBits(float a, float b) { return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b)); }

// Awkward values whose products and four-term sums stay finite.
inline const std::vector<float> kValues = {
    0.0f,   -0.0f,   1.0f,     -1.0f,    0.1f,      1.0f / 3.0f, -7.25e-10f, 12345.678f, -3.0e-39f,
    1.0e-40f, 1.17549435e-38f, 1.0e18f, -1.0e-18f, 0.5f,       -2.0f,       16777217.0f, 1.0e-7f,  -0.999999f,
};

inline float Value(size_t index) { return kValues[index % kValues.size()]; }

// Sixteen elements drawn from the table in a pattern of their own.
inline void FillMatrix(size_t seed, float matrix[16]) {
    for (size_t i = 0; i < 16; ++i)
        matrix[i] = Value(seed * 7 + i * (seed % 5 + 1) + i / 3);
}

// The two sides of a product, each of its own pattern.
inline void FillMatrixPair(size_t seed, float left[16], float right[16]) {
    FillMatrix(seed, left);
    FillMatrix(seed * 13 + 5, right);
}

// Zeros of both signs, infinities and NaN, for the entries whose products
// need not stay finite.
inline std::vector<float> SpecialValues() {
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    return {0.0f, -0.0f, infinity, -infinity, nan, 1.0f, -1.0f};
}

// Separate always; fused too where the driver fuses.
inline std::vector<bool> DriverWays() {
    if (Renderer::DriverFusesMultiplyAdd())
        return {false, true};
    return {false};
}

// The entries a planar world holds at the identity's bits.
constexpr int kPlanarFixed[] = {2, 3, 6, 7, 8, 9, 10, 11, 15};

inline void MakePlanar(float world[16]) {
    for (const int entry : kPlanarFixed)
        world[entry] = (entry == 10 || entry == 15) ? 1.0f : 0.0f;
}

// The views of the planar model-view cases: past the first few, one or two
// entries are special.
constexpr size_t kPlanarViewCases = 160;
inline Math::Matrix4x4 PlanarCaseView(size_t seed) {
    const std::vector<float> specials = SpecialValues();
    Math::Matrix4x4 view;
    FillMatrix(seed, view.m);
    if (seed >= 20) {
        view.m[seed % 16] = specials[seed % specials.size()];
        if (seed % 3 == 0)
            view.m[(seed * 7 + 3) % 16] = specials[(seed / 7) % specials.size()];
    }
    return view;
}

// Planar world w of a view's cases, with special values in some of its free
// entries.
constexpr size_t kPlanarWorldCases = 60;
inline Math::Matrix4x4 PlanarCaseWorld(size_t seed, size_t w) {
    const std::vector<float> specials = SpecialValues();
    Math::Matrix4x4 world;
    FillMatrix(seed * 3 + w * 17 + 1, world.m);
    MakePlanar(world.m);
    if (w % 4 == 1)
        world.m[w % 2 == 0 ? 0 : 13] = specials[w % specials.size()];
    if (w % 6 == 3)
        world.m[(w / 6) % 2 == 0 ? 14 : 5] = specials[(w / 5) % specials.size()];
    return world;
}

// A view and projection for each seed of the held-corner cases, special
// values in the view past the first few.
inline void MakeViewAndProjection(size_t seed, Math::Matrix4x4& view, Math::Matrix4x4& projection) {
    const std::vector<float> specials = SpecialValues();
    FillMatrix(seed + 5, view.m);
    FillMatrix(seed * 5 + 2, projection.m);
    if (seed >= 10)
        view.m[seed % 16] = specials[seed % specials.size()];
}

// Corners (x, y, z) of held draws however they repeat: a quad's six
// corners, a corner taken three times, and a range too long to plan.
inline std::vector<std::vector<float>> HeldCornerSets() {
    std::vector<float> many;
    for (size_t i = 0; i < 45; ++i)
        many.push_back(Value(i * 3 + 1));
    return {
        {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0, -0.5f, -0.5f, 0},
        {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -1, 0, 0.5f},
        many,
    };
}

// Held ranges of a quad, a lone triangle and a fan of five triangles: x, y,
// z, s, t of each element.
inline std::vector<std::vector<float>> HeldRanges() {
    return {
        {-0.5f, -0.5f, 0, 0, 0, 0.5f, -0.5f, 0, 1, 0, 0.5f, 0.5f, 0, 1, 1,
         0.5f, 0.5f, 0, 1, 1, -0.5f, 0.5f, 0, 0, 1, -0.5f, -0.5f, 0, 0, 0},
        {-0.0f, 0.25f, 0, -0.0f, 0.5f, 0.75f, -1.0f, 0, 1, 0, 0.5f, 0.5f, 0, 0.3f, 1},
        {0, 0, 0, 0.5f, 0.5f, 1, 0, 0, 1, 0.5f, 0.5f, 1, 0, 0.75f, 1, 0, 0, 0, 0.5f, 0.5f,
         0.5f, 1, 0, 0.75f, 1, -0.5f, 1, 0, 0.25f, 1, 0, 0, 0, 0.5f, 0.5f, -0.5f, 1, 0, 0.25f, 1,
         -1, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 0.5f, -1, 0, 0, 0, 0.5f, -0.5f, -1, 0, 0.25f, 0},
    };
}

// Draw d's sprite of a block: kept entries drawn from the table, every third
// draw from the second with a special value among them, every third from the
// third with the identity's texture matrix.
inline Renderer::PlanarSprite MakeSprite(size_t seed, size_t d) {
    const std::vector<float> specials = SpecialValues();
    float kept[12];
    for (size_t k = 0; k < 12; ++k)
        kept[k] = Value(seed * 13 + d * 7 + k * 3);
    if (d % 3 == 1)
        kept[(seed + d) % 12] = specials[(seed + d) % specials.size()];
    kept[7] = 0.0f;
    if (d % 3 == 2) {
        kept[8] = 1.0f;
        kept[9] = 1.0f;
        kept[10] = 0.0f;
        kept[11] = 0.0f;
    }
    Renderer::PlanarSprite sprite;
    sprite.color = Math::Color{1.0f, 1.0f, 1.0f, 1.0f};
    std::memcpy(sprite.world, kept, sizeof sprite.world);
    std::memcpy(sprite.texture, kept + 8, sizeof sprite.texture);
    return sprite;
}

}  // namespace RenderingTest
