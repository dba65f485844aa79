#pragma once
// What the files of the OpenGL renderer share: the jobs and sizes of held
// draws, and small helpers over the driver and over matrices.

#include <GL/gl.h>
#include <GL/glext.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Internal_DriverArithmetic.h"
#include "Internal_OGLRenderer.h"

namespace Renderer {

// The corners of held draws of the same elements, taken to clip space into
// the held arrays one draw after the other from positions and coordinates
// on, with the elements' indices into them from indices on. Each draw has
// its own matrices; its corners are numbered on from firstVertex. The plain
// path's job has a view of its own.
template <class View>
struct BasicHeldCorners {
    const float* projection;
    const float* positionArray;
    const float* texCoords;
    const void* indexArray;
    bool indices16Bit;
    int32_t first;
    int32_t count;
    float* positions;
    float* coordinates;
    uint16_t* indices;
    uint32_t firstVertex;
    // The view of draws that give a short world.
    const View* planarView;
};

struct HeldCorners : BasicHeldCorners<PlanarModelView> {};

// What each held draw has of its own: its model-view and texture matrices,
// and whether its texture coordinates go through the latter. The texture
// matrix is whole, or kept short as PlanarSprite::texture. In place of the
// model-view matrix a draw may give its world matrix as PlanarSprite::world
// keeps it: the model-view matrix is then formed with the job's view.
struct HeldDrawMatrices {
    const float* modelView;
    const float* textureMatrix;
    bool transformTexCoords;
    bool shortTexture = false;
    bool shortWorld = false;
};

// A run of many draws is sent once it holds this many vertices (about 48 KB),
// and goes on from the start of the arrays: what it wrote is still in the
// cache when the driver copies it, and runs of sprites stay short enough for
// the driver's own upload buffer.
constexpr int32_t kHeldRunVertices = 2048;

// The held indices keep room for this many more: a draw's are written two
// registers' worth at a time.
constexpr size_t kIndexSlack = 16;

// Short ranges are planned before their corners are transformed: sprites are
// held together only with at most this many elements each.
constexpr int32_t kMostPlannedCorners = 12;

// Takes a block of held draws of the same elements to clip space, the way
// the driver does on this processor. Returns how many corners each draw
// stored.
using HeldCornerTransform = int32_t (*)(const HeldCorners& job, const HeldDrawMatrices* draws, size_t drawCount);

extern const HeldCornerTransform g_holdCorners;

// The same for a block of planar sprites, each draw's matrices read from its
// sprite. Under the identity view (no planar view in the job) each world is
// written out whole into scratch, a matrix for each sprite.
using PlanarCornerTransform = int32_t (*)(const HeldCorners& job, const PlanarSprite* sprites, size_t spriteCount,
                                          Math::Matrix4x4* scratch);

extern const PlanarCornerTransform g_holdPlanarCorners;

// The two above of a chosen way, fused or separate; fused only where
// DriverFusesMultiplyAdd.
int32_t DriverHeldCorners(bool fused, const HeldCorners& job, const HeldDrawMatrices* draws, size_t drawCount);
int32_t DriverPlanarCorners(bool fused, const HeldCorners& job, const PlanarSprite* sprites, size_t spriteCount,
                            Math::Matrix4x4* scratch);

// The plain path: the held corners above, and IsAffine, IsIdentity and
// IsIdentityTexture below, without SSE.
namespace Plain {

struct HeldCorners : BasicHeldCorners<PlanarModelView> {};

int32_t DriverHeldCorners(bool fused, const HeldCorners& job, const HeldDrawMatrices* draws, size_t drawCount);
int32_t DriverPlanarCorners(bool fused, const HeldCorners& job, const PlanarSprite* sprites, size_t spriteCount,
                            Math::Matrix4x4* scratch);

inline bool IsAffine(const Math::Matrix4x4& matrix) {
    return matrix.m[3] == 0.0f && matrix.m[7] == 0.0f && matrix.m[11] == 0.0f && matrix.m[15] == 1.0f;
}

inline bool IsIdentity(const Math::Matrix4x4& matrix) {
    static constexpr float kIdentity[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                            0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    return std::memcmp(matrix.m, kIdentity, sizeof kIdentity) == 0;
}

inline bool IsIdentityTexture(const PlanarSprite& sprite) {
    static constexpr float kIdentity[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    return std::memcmp(sprite.texture, kIdentity, sizeof kIdentity) == 0;
}

}  // namespace Plain

inline void SetEnabled(GLenum capability, bool enabled) {
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

inline void SetTextureUnitActive(int32_t unit) {
    if (const auto activeTexture = GetExtensionEntryPoints().activeTexture)
        activeTexture(GLenum(GL_TEXTURE0_ARB + unit));
}

// A matrix whose last row is (0, 0, 0, 1) keeps w (and q) at 1. The row is
// compared as floats, all four at once.
inline bool IsAffine(const Math::Matrix4x4& matrix) {
#if defined(__SSE2__)
    const __m128 lastRow = _mm_setr_ps(matrix.m[3], matrix.m[7], matrix.m[11], matrix.m[15]);
    return _mm_movemask_ps(_mm_cmpeq_ps(lastRow, _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f))) == 0xF;
#else
    return Plain::IsAffine(matrix);
#endif
}

// Bit for bit the identity, as the driver tells it: a column at a time, the
// first that differs ending the look.
inline bool IsIdentity(const Math::Matrix4x4& matrix) {
#if defined(__SSE2__)
    const auto columnIs = [&matrix](int index, __m128i expected) {
        const __m128i column = _mm_loadu_si128(reinterpret_cast<const __m128i*>(matrix.m + 4 * index));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(column, expected)) == 0xFFFF;
    };
    const __m128i one = _mm_castps_si128(_mm_set_ss(1.0f));
    return columnIs(0, one) && columnIs(1, _mm_slli_si128(one, 4)) && columnIs(2, _mm_slli_si128(one, 8)) &&
           columnIs(3, _mm_slli_si128(one, 12));
#else
    return Plain::IsIdentity(matrix);
#endif
}

// IsIdentity for the texture matrix of a short form, whose other entries
// hold the identity's bits.
inline bool IsIdentityTexture(const PlanarSprite& sprite) {
#if defined(__SSE2__)
    const __m128i kept = _mm_load_si128(reinterpret_cast<const __m128i*>(sprite.texture));
    const __m128i identity = _mm_castps_si128(_mm_setr_ps(1.0f, 1.0f, 0.0f, 0.0f));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(kept, identity)) == 0xFFFF;
#else
    return Plain::IsIdentityTexture(sprite);
#endif
}

}  // namespace Renderer
