#include "Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "Internal_DriverArithmetic.h"
#include "Internal_GLCodes.h"
#include "PAL_Error.h"
#include "PAL_Window.h"
#include "Renderer_Platform.h"
#include "Renderer_StateList.h"
#include "Renderer_TextureCache.h"

namespace Renderer {

// The corners of held draws of the same elements, taken to clip space into
// the held arrays one draw after the other from positions and coordinates
// on, with the elements' indices into them from indices on. Each draw has
// its own matrices; its corners are numbered on from firstVertex.
struct HeldCorners {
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
};

// What each held draw has of its own: its model-view and texture matrices,
// and whether its texture coordinates go through the latter.
struct HeldDrawMatrices {
    const float* modelView;
    const float* textureMatrix;
    bool transformTexCoords;
};

namespace {

constexpr const char* kSourceFile = "Internal_OGLRenderer";

// Each element of the secondary-colour array is a 4-float colour of which
// red, green and blue are read.
constexpr GLsizei kSecondaryColorStride = 4 * sizeof(float);

// Held runs of at least this many vertices (about 200 KB of corners and
// coordinates) go to the driver through a buffer object.
constexpr int32_t kLongHeldRun = 8192;

// A run of many draws is sent once it holds this many vertices (about 48 KB),
// and goes on from the start of the arrays: what it wrote is still in the
// cache when the driver copies it, and runs of sprites stay short enough for
// the driver's own upload buffer.
constexpr int32_t kHeldRunVertices = 2048;

// Held corners are named by 16-bit indices. A draw is held only while it
// fits beside a run just short of kHeldRunVertices; sprites are held
// together only with at most CornerPlan::kMostCorners elements each.
constexpr int32_t kMostHeldElements = 65536 - kHeldRunVertices;

// The held indices keep room for this many more: a draw's are written two
// registers' worth at a time.
constexpr size_t kIndexSlack = 16;

void SetEnabled(GLenum capability, bool enabled) {
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

void SetClientArray(GLenum array, bool enabled) {
    if (enabled)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

void SetTextureUnitActive(int32_t unit) {
    if (const auto activeTexture = GetExtensionEntryPoints().activeTexture)
        activeTexture(GLenum(GL_TEXTURE0_ARB + unit));
}

void ToDoubles(const Math::Matrix4x4& matrix, GLdouble out[16]) {
    for (int index = 0; index < 16; ++index)
        out[index] = matrix.m[index];
}

// Eye-linear generation with one of the unit planes for each coordinate.
void SetEyeLinearGeneration(bool enabled) {
    static const GLenum coordinates[4] = {GL_S, GL_T, GL_R, GL_Q};
    static const GLenum generations[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    for (int index = 0; index < 4; ++index) {
        if (enabled) {
            GLfloat plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            plane[index] = 1.0f;
            glTexGeni(coordinates[index], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
            glTexGenfv(coordinates[index], GL_EYE_PLANE, plane);
        }
        SetEnabled(generations[index], enabled);
    }
}

// A matrix whose last row is (0, 0, 0, 1) keeps w (and q) at 1. The row is
// compared as floats, all four at once.
inline bool IsAffine(const Math::Matrix4x4& matrix) {
    const __m128 lastRow = _mm_setr_ps(matrix.m[3], matrix.m[7], matrix.m[11], matrix.m[15]);
    return _mm_movemask_ps(_mm_cmpeq_ps(lastRow, _mm_setr_ps(0.0f, 0.0f, 0.0f, 1.0f))) == 0xF;
}

// Bit for bit the identity, as the driver tells it: a column at a time, the
// first that differs ending the look.
inline bool IsIdentity(const Math::Matrix4x4& matrix) {
    const auto columnIs = [&matrix](int index, __m128i expected) {
        const __m128i column = _mm_loadu_si128(reinterpret_cast<const __m128i*>(matrix.m + 4 * index));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(column, expected)) == 0xFFFF;
    };
    const __m128i one = _mm_castps_si128(_mm_set_ss(1.0f));
    return columnIs(0, one) && columnIs(1, _mm_slli_si128(one, 4)) && columnIs(2, _mm_slli_si128(one, 8)) &&
           columnIs(3, _mm_slli_si128(one, 12));
}

// A matrix's four columns, loaded once per draw.
struct MatrixColumns {
    explicit MatrixColumns(const float* m)
        : c0(_mm_loadu_ps(m)), c1(_mm_loadu_ps(m + 4)), c2(_mm_loadu_ps(m + 8)), c3(_mm_loadu_ps(m + 12)) {}
    MatrixColumns() = default;
    MatrixColumns(__m128 c0, __m128 c1, __m128 c2, __m128 c3) : c0(c0), c1(c1), c2(c2), c3(c3) {}
    __m128 c0;
    __m128 c1;
    __m128 c2;
    __m128 c3;
};

// left × right, column-major, each element summed left to right as the
// driver forms its combined matrix. A column of the product is the left
// matrix's columns weighted by the right column's elements: four rows at
// once, each lane the same products and sums in the same order.
inline MatrixColumns ProductColumns(const MatrixColumns& l, const float* right) {
    const auto column = [&l](const float* r) {
        __m128 sum = _mm_mul_ps(l.c0, _mm_set1_ps(r[0]));
        sum = _mm_add_ps(sum, _mm_mul_ps(l.c1, _mm_set1_ps(r[1])));
        sum = _mm_add_ps(sum, _mm_mul_ps(l.c2, _mm_set1_ps(r[2])));
        return _mm_add_ps(sum, _mm_mul_ps(l.c3, _mm_set1_ps(r[3])));
    };
    return MatrixColumns(column(right), column(right + 4), column(right + 8), column(right + 12));
}

// The left matrix of the same product taken two right columns at a time:
// each of its columns in both halves of 256 bits.
struct WideColumns {
    __attribute__((target("fma"))) explicit WideColumns(const float* m)
        : c0(_mm256_broadcast_ps(reinterpret_cast<const __m128*>(m))),
          c1(_mm256_broadcast_ps(reinterpret_cast<const __m128*>(m + 4))),
          c2(_mm256_broadcast_ps(reinterpret_cast<const __m128*>(m + 8))),
          c3(_mm256_broadcast_ps(reinterpret_cast<const __m128*>(m + 12))) {}
    __m256 c0;
    __m256 c1;
    __m256 c2;
    __m256 c3;
};

// Two columns of the product, each half one column: its lanes take the
// steps of ProductColumns in the same order.
__attribute__((target("fma"))) inline __m256 ProductColumnPair(const WideColumns& l, const float* right) {
    const __m256 r = _mm256_loadu_ps(right);
    __m256 sum = _mm256_mul_ps(l.c0, _mm256_permute_ps(r, 0x00));
    sum = _mm256_add_ps(sum, _mm256_mul_ps(l.c1, _mm256_permute_ps(r, 0x55)));
    sum = _mm256_add_ps(sum, _mm256_mul_ps(l.c2, _mm256_permute_ps(r, 0xAA)));
    return _mm256_add_ps(sum, _mm256_mul_ps(l.c3, _mm256_permute_ps(r, 0xFF)));
}

__attribute__((target("fma"))) inline MatrixColumns ProductColumns(const WideColumns& l, const float* right) {
    const __m256 first = ProductColumnPair(l, right);
    const __m256 second = ProductColumnPair(l, right + 8);
    return MatrixColumns(_mm256_castps256_ps128(first), _mm256_extractf128_ps(first, 1),
                         _mm256_castps256_ps128(second), _mm256_extractf128_ps(second, 1));
}

// matrix × (x, y, z, 1), the four rows in the four lanes, as the driver's
// vertex program forms it: a product, then multiply-adds; the coordinates
// come in every lane. Mesa's software rasterizer fuses those where the
// processor can, so the renderer does the same; a hardware driver may round
// in its own way. Each lane takes the scalar steps in the scalar order, so
// the bits are those of one row at a time.
//
// Each way also forms the combined matrices from Left, the projection read
// once for a block of draws. Every processor that fuses has 256-bit lanes,
// so the fused way also takes planned corners two at a time.
struct FusedTransform {
    using Left = WideColumns;
    static constexpr bool kPairsCorners = true;
    __attribute__((target("fma"))) static __m128 Apply(const MatrixColumns& m, __m128 x, __m128 y, __m128 z) {
        __m128 sum = _mm_mul_ps(m.c0, x);
        sum = _mm_fmadd_ps(m.c1, y, sum);
        sum = _mm_fmadd_ps(m.c2, z, sum);
        return _mm_fmadd_ps(m.c3, _mm_set1_ps(1.0f), sum);
    }
    __attribute__((target("fma"))) static __m128 Apply(const MatrixColumns& m, float x, float y, float z) {
        return Apply(m, _mm_set1_ps(x), _mm_set1_ps(y), _mm_set1_ps(z));
    }
};

struct SeparateTransform {
    using Left = MatrixColumns;
    static constexpr bool kPairsCorners = false;
    static __m128 Apply(const MatrixColumns& m, __m128 x, __m128 y, __m128 z) {
        __m128 sum = _mm_mul_ps(m.c0, x);
        sum = _mm_add_ps(sum, _mm_mul_ps(m.c1, y));
        sum = _mm_add_ps(sum, _mm_mul_ps(m.c2, z));
        return _mm_add_ps(sum, _mm_mul_ps(m.c3, _mm_set1_ps(1.0f)));
    }
    static __m128 Apply(const MatrixColumns& m, float x, float y, float z) {
        return Apply(m, _mm_set1_ps(x), _mm_set1_ps(y), _mm_set1_ps(z));
    }
};

bool ProcessorFuses() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma");
}

const bool g_processorFuses = ProcessorFuses();

__attribute__((target("fma"))) MatrixColumns WideProduct(const float* left, const float* right) {
    return ProductColumns(WideColumns(left), right);
}

__attribute__((target("fma"))) void FusedTransformPoint(const float* matrix, float x, float y, float z,
                                                          float out[4]) {
    _mm_storeu_ps(out, FusedTransform::Apply(MatrixColumns(matrix), x, y, z));
}

// Where the draw's element i comes from in the arrays: straight through
// them, or through 16- or 32-bit indices.
inline size_t SourceOf(const HeldCorners& job, int32_t i) {
    if (!job.indexArray)
        return size_t(i);
    return job.indices16Bit ? size_t(static_cast<const uint16_t*>(job.indexArray)[i])
                            : size_t(static_cast<const uint32_t*>(job.indexArray)[i]);
}

// Long ranges take this loop, every element a corner of its own; short ones
// are planned first.
template <class Transform, bool kTransformTexCoords>
inline __attribute__((always_inline)) void TransformCornersFrom(const HeldCorners& job, const MatrixColumns& matrix,
                                                                const float* textureValues, float* position,
                                                                float* texCoord) {
    const MatrixColumns textureMatrix(textureValues);
    const float* const positionArray = job.positionArray;
    const float* const texCoords = job.texCoords;
    const int32_t end = job.first + job.count;
    for (int32_t i = job.first; i < end; ++i, position += 4, texCoord += 2) {
        const size_t source = SourceOf(job, i);
        const float* p = positionArray + source * 3;
        const float* c = texCoords + source * 2;
        // Applied to (x, y, z, 1) and (s, t, 0, 1).
        _mm_storeu_ps(position, Transform::Apply(matrix, p[0], p[1], p[2]));
        if (kTransformTexCoords) {
            _mm_storel_pi(reinterpret_cast<__m64*>(texCoord), Transform::Apply(textureMatrix, c[0], c[1], 0.0f));
        } else {
            texCoord[0] = c[0];
            texCoord[1] = c[1];
        }
    }
}

// The corners of a short range, read once for a whole block of draws. An
// element whose position and coordinates repeat an earlier one's bit for bit
// (a quad's shared corners) would come out the same, so it names the
// earlier one's corner: each draw stores only its distinct corners.
struct CornerPlan {
    static constexpr int32_t kMostCorners = 12;
    // x, y, z, s and t, each in all four lanes.
    struct Corner {
        __m128 x, y, z, s, t;
    };
    Corner corners[kMostCorners];
    int32_t cornerCount = 0;
    // The corner each element of the range names, in two registers' worth
    // of lanes.
    alignas(16) uint16_t cornerOf[16] = {};
};

void PlanCorners(const HeldCorners& job, CornerPlan& plan) {
    using Bits = std::array<uint32_t, 5>;
    std::array<Bits, CornerPlan::kMostCorners> seen;
    for (int32_t i = 0; i < job.count; ++i) {
        const size_t source = SourceOf(job, job.first + i);
        Bits& bits = seen[size_t(i)];
        std::memcpy(bits.data(), job.positionArray + source * 3, 3 * sizeof(float));
        std::memcpy(bits.data() + 3, job.texCoords + source * 2, 2 * sizeof(float));
        const int32_t same = int32_t(std::find(seen.begin(), seen.begin() + i, bits) - seen.begin());
        if (same < i) {
            plan.cornerOf[i] = plan.cornerOf[same];
            continue;
        }
        float values[5];
        std::memcpy(values, bits.data(), sizeof values);
        plan.cornerOf[i] = uint16_t(plan.cornerCount);
        plan.corners[plan.cornerCount++] = {_mm_set1_ps(values[0]), _mm_set1_ps(values[1]), _mm_set1_ps(values[2]),
                                            _mm_set1_ps(values[3]), _mm_set1_ps(values[4])};
    }
}

inline void StoreCorner(float* positions, float* texCoords, int32_t corner, __m128 position, __m128 texCoord) {
    _mm_storeu_ps(positions + size_t(corner) * 4, position);
    _mm_storel_pi(reinterpret_cast<__m64*>(texCoords + size_t(corner) * 2), texCoord);
}

template <class Transform, bool kTransformTexCoords>
inline __attribute__((always_inline)) void TransformCornersFrom(const CornerPlan& plan, const MatrixColumns& matrix,
                                                                const float* textureValues, float* positions,
                                                                float* texCoords) {
    const MatrixColumns textureMatrix(textureValues);
    for (int32_t i = 0; i < plan.cornerCount; ++i) {
        const CornerPlan::Corner& corner = plan.corners[i];
        const __m128 position = Transform::Apply(matrix, corner.x, corner.y, corner.z);
        const __m128 texCoord = kTransformTexCoords
                                    ? Transform::Apply(textureMatrix, corner.s, corner.t, _mm_setzero_ps())
                                    : _mm_unpacklo_ps(corner.s, corner.t);
        StoreCorner(positions, texCoords, i, position, texCoord);
    }
}

// The planned corners two at a time, one in each half of 256 bits: each
// half takes the steps of FusedTransform::Apply. An odd last corner is
// paired with itself.
struct CornerPairs {
    struct Pair {
        __m256 x, y, z, s, t;
        int32_t corners[2];
    };
    __attribute__((target("fma"))) explicit CornerPairs(const CornerPlan& plan) {
        for (int32_t i = 0; i < plan.cornerCount; i += 2) {
            const int32_t j = std::min(i + 1, plan.cornerCount - 1);
            const CornerPlan::Corner& a = plan.corners[i];
            const CornerPlan::Corner& b = plan.corners[j];
            pairs[pairCount++] = {_mm256_set_m128(b.x, a.x),
                                  _mm256_set_m128(b.y, a.y),
                                  _mm256_set_m128(b.z, a.z),
                                  _mm256_set_m128(b.s, a.s),
                                  _mm256_set_m128(b.t, a.t),
                                  {i, j}};
        }
    }
    Pair pairs[(CornerPlan::kMostCorners + 1) / 2];
    int32_t pairCount = 0;
};

__attribute__((target("fma"))) inline __m256 BothHalves(__m128 value) { return _mm256_set_m128(value, value); }

template <class Transform, bool kTransformTexCoords>
__attribute__((target("fma"))) inline void TransformCornersFrom(const CornerPairs& corners,
                                                                const MatrixColumns& matrix,
                                                                const float* textureValues, float* positions,
                                                                float* texCoords) {
    const __m256 c0 = BothHalves(matrix.c0);
    const __m256 c1 = BothHalves(matrix.c1);
    const __m256 c2 = BothHalves(matrix.c2);
    const __m256 c3 = BothHalves(matrix.c3);
    const WideColumns textureMatrix(textureValues);
    const __m256 one = _mm256_set1_ps(1.0f);
    for (int32_t i = 0; i < corners.pairCount; ++i) {
        const CornerPairs::Pair& pair = corners.pairs[i];
        __m256 position = _mm256_mul_ps(c0, pair.x);
        position = _mm256_fmadd_ps(c1, pair.y, position);
        position = _mm256_fmadd_ps(c2, pair.z, position);
        position = _mm256_fmadd_ps(c3, one, position);
        __m256 texCoord = _mm256_unpacklo_ps(pair.s, pair.t);
        if (kTransformTexCoords) {
            texCoord = _mm256_mul_ps(textureMatrix.c0, pair.s);
            texCoord = _mm256_fmadd_ps(textureMatrix.c1, pair.t, texCoord);
            texCoord = _mm256_fmadd_ps(textureMatrix.c2, _mm256_setzero_ps(), texCoord);
            texCoord = _mm256_fmadd_ps(textureMatrix.c3, one, texCoord);
        }
        StoreCorner(positions, texCoords, pair.corners[0], _mm256_castps256_ps128(position),
                    _mm256_castps256_ps128(texCoord));
        StoreCorner(positions, texCoords, pair.corners[1], _mm256_extractf128_ps(position, 1),
                    _mm256_extractf128_ps(texCoord, 1));
    }
}

// Each draw's combined matrix is formed here too, with the same instructions
// as the corners. The corners come from the job's arrays or from its plan;
// each draw stores cornersPerDraw of them.
template <class Transform, class Corners>
inline __attribute__((always_inline)) void TransformDraws(const Corners& corners, const HeldCorners& job,
                                                          const HeldDrawMatrices* draws, size_t drawCount,
                                                          int32_t cornersPerDraw) {
    float* position = job.positions;
    float* texCoord = job.coordinates;
    const typename Transform::Left projection(job.projection);
    for (const HeldDrawMatrices* draw = draws; draw < draws + drawCount; ++draw) {
        const MatrixColumns matrix = ProductColumns(projection, draw->modelView);
        if (draw->transformTexCoords)
            TransformCornersFrom<Transform, true>(corners, matrix, draw->textureMatrix, position, texCoord);
        else
            TransformCornersFrom<Transform, false>(corners, matrix, draw->textureMatrix, position, texCoord);
        position += size_t(cornersPerDraw) * 4;
        texCoord += size_t(cornersPerDraw) * 2;
    }
}

// Each draw's elements name its corners, numbered on from the first
// vertex, one corner each.
void IndexHeldElements(const HeldCorners& job, size_t drawCount) {
    uint16_t* index = job.indices;
    uint32_t base = job.firstVertex;
    for (size_t draw = 0; draw < drawCount; ++draw, base += uint32_t(job.count)) {
        for (int32_t i = 0; i < job.count; ++i)
            *index++ = uint16_t(base + uint32_t(i));
    }
}

// The same through the plan's map, all of a draw's indices at once. Its
// stores run up to kIndexSlack indices past the draw's.
void IndexHeldElements(const HeldCorners& job, const CornerPlan& plan, size_t drawCount) {
    const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(plan.cornerOf));
    const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(plan.cornerOf + 8));
    uint16_t* index = job.indices;
    uint32_t base = job.firstVertex;
    for (size_t draw = 0; draw < drawCount; ++draw, base += uint32_t(plan.cornerCount), index += job.count) {
        const __m128i first = _mm_set1_epi16(int16_t(base));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index), _mm_add_epi16(low, first));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index + 8), _mm_add_epi16(high, first));
    }
}

// Returns how many corners each draw stored.
template <class Transform>
inline __attribute__((always_inline)) int32_t TransformHeldCorners(const HeldCorners& job,
                                                                   const HeldDrawMatrices* draws, size_t drawCount) {
    if (job.count > CornerPlan::kMostCorners) {
        TransformDraws<Transform>(job, job, draws, drawCount, job.count);
        IndexHeldElements(job, drawCount);
        return job.count;
    }
    CornerPlan plan;
    PlanCorners(job, plan);
    if constexpr (Transform::kPairsCorners)
        TransformDraws<Transform>(CornerPairs(plan), job, draws, drawCount, plan.cornerCount);
    else
        TransformDraws<Transform>(plan, job, draws, drawCount, plan.cornerCount);
    IndexHeldElements(job, plan, drawCount);
    return plan.cornerCount;
}

__attribute__((target("fma"))) int32_t TransformHeldCornersFused(const HeldCorners& job,
                                                                 const HeldDrawMatrices* draws, size_t drawCount) {
    return TransformHeldCorners<FusedTransform>(job, draws, drawCount);
}

int32_t TransformHeldCornersSeparate(const HeldCorners& job, const HeldDrawMatrices* draws, size_t drawCount) {
    return TransformHeldCorners<SeparateTransform>(job, draws, drawCount);
}

using HeldCornerTransform = int32_t (*)(const HeldCorners& job, const HeldDrawMatrices* draws, size_t drawCount);

const HeldCornerTransform g_holdCorners = g_processorFuses ? TransformHeldCornersFused : TransformHeldCornersSeparate;

// The four channels compared as floats at once.
inline bool SameColor(const Math::Color& a, const Math::Color& b) {
    const __m128 same = _mm_cmpeq_ps(_mm_setr_ps(a.r, a.g, a.b, a.a), _mm_setr_ps(b.r, b.g, b.b, b.a));
    return _mm_movemask_ps(same) == 0xF;
}

// The name no texture object has: the driver's binding is not known.
constexpr uint32_t kUnknownTexture = 0xFFFFFFFFu;

// The renderer made last, while it lives: textures are made in its context.
// Not counted, so that a texture released while the renderer is destroyed
// does not reach it.
OGLRenderer* g_textureRenderer = nullptr;

OGLRenderer* CurrentOGLRenderer() { return dynamic_cast<OGLRenderer*>(IRenderer::GetInstance().Get()); }

}  // namespace

void DriverProduct(bool fused, const float* left, const float* right, float* product) {
    const MatrixColumns columns = fused ? WideProduct(left, right) : ProductColumns(MatrixColumns(left), right);
    _mm_storeu_ps(product, columns.c0);
    _mm_storeu_ps(product + 4, columns.c1);
    _mm_storeu_ps(product + 8, columns.c2);
    _mm_storeu_ps(product + 12, columns.c3);
}

bool DriverFusesMultiplyAdd() { return g_processorFuses; }

void DriverTransformPoint(bool fused, const float* matrix, float x, float y, float z, float out[4]) {
    if (fused)
        FusedTransformPoint(matrix, x, y, z, out);
    else
        _mm_storeu_ps(out, SeparateTransform::Apply(MatrixColumns(matrix), x, y, z));
}

void DriverTransformCorners(bool fused, const float* projection, const float* modelView, const float* textureMatrix,
                            const float* corners, const float* texCoords, int32_t count, int32_t drawCount,
                            float* positionsOut, float* texCoordsOut) {
    const size_t elementCount = size_t(count) * size_t(drawCount);
    std::vector<float> positions(elementCount * 4);
    std::vector<float> coordinates(elementCount * 2);
    std::vector<uint16_t> indices(elementCount + kIndexSlack);
    HeldCorners job{};
    job.projection = projection;
    job.positionArray = corners;
    job.texCoords = texCoords;
    job.count = count;
    job.positions = positions.data();
    job.coordinates = coordinates.data();
    job.indices = indices.data();
    Math::Matrix4x4 texture;
    std::copy(textureMatrix, textureMatrix + 16, texture.m);
    const std::vector<HeldDrawMatrices> draws(size_t(drawCount), {modelView, textureMatrix, !IsIdentity(texture)});
    if (fused)
        TransformHeldCornersFused(job, draws.data(), draws.size());
    else
        TransformHeldCornersSeparate(job, draws.data(), draws.size());
    // Each element gets the corner its index names.
    for (size_t i = 0; i < elementCount; ++i) {
        std::copy_n(positions.data() + size_t(indices[i]) * 4, 4, positionsOut + i * 4);
        std::copy_n(coordinates.data() + size_t(indices[i]) * 2, 2, texCoordsOut + i * 2);
    }
}

bool IsExtensionSupported(const char* name) {
    const OGLRenderer* renderer = CurrentOGLRenderer();
    return renderer && HasExtension(renderer->GetGLExtensions(), name);
}

void BeforeTextureObjectChange() {
    if (OGLRenderer* renderer = g_textureRenderer) {
        renderer->SubmitHeldDraws();
        renderer->ForgetDriverTextures();
    }
}

// ---- Construction and destruction --------------------------------------------

Core::SmartPointer<IRenderer> OGLRenderer::Create(const RendererSettings& settings) {
    OGLRenderer* renderer = new (kSourceFile, __LINE__) OGLRenderer(settings);
    SetInstance(renderer);
    g_textureRenderer = renderer;
    return renderer;
}

OGLRenderer::OGLRenderer(const RendererSettings& requested) : settings(requested) {
    ForgetDriverTextures();
    viewport = ViewportParameters{0, 0, settings.width, settings.height, 0.0f, 1.0f};
    material = new (kSourceFile, __LINE__)
        Material(0.2f, 0.2f, 0.2f, 1.0f, 0.8f, 0.8f, 0.8f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    colorMask = new (kSourceFile, __LINE__) ColorMaskState();
    scissor = new (kSourceFile, __LINE__) ScissorState();
    alphaBlending = new (kSourceFile, __LINE__) AlphaBlendingState();
    alphaTesting = new (kSourceFile, __LINE__) AlphaTestingState();
    culling = new (kSourceFile, __LINE__) CullingState();
    fog = new (kSourceFile, __LINE__) FogState();
    filling = new (kSourceFile, __LINE__) FillingState();
    shading = new (kSourceFile, __LINE__) ShadingState();
    depthBuffer = new (kSourceFile, __LINE__) DepthBufferState();
    stencilBuffer = new (kSourceFile, __LINE__) StencilBufferState();
    triangleOffset = new (kSourceFile, __LINE__) TriangleOffsetState();
    dithering = new (kSourceFile, __LINE__) DitheringState();
    point = new (kSourceFile, __LINE__) PointState();
    line = new (kSourceFile, __LINE__) LineState();
    textureUnits = {new (kSourceFile, __LINE__) TextureUnit0State(), new (kSourceFile, __LINE__) TextureUnit1State(),
                    new (kSourceFile, __LINE__) TextureUnit2State(), new (kSourceFile, __LINE__) TextureUnit3State(),
                    new (kSourceFile, __LINE__) TextureUnit4State(), new (kSourceFile, __LINE__) TextureUnit5State(),
                    new (kSourceFile, __LINE__) TextureUnit6State(), new (kSourceFile, __LINE__) TextureUnit7State()};
    lighting = new (kSourceFile, __LINE__) LightingState();
    normalizeNormals = new (kSourceFile, __LINE__) NormalizeNormalsState();

    // Full screen only when the display takes the mode.
    if (settings.fullScreen) {
        Adapter& shared = *adapter.Get();
        shared.SetRequestedDisplayMode(settings.width, settings.height, settings.colorBits, settings.refreshRate);
        if (shared.TestDisplayMode())
            shared.SetFullScreenDisplayMode(true, settings.window);
        else
            settings.fullScreen = false;
    }

    PixelFormat request;
    request.colorBits = settings.colorBits;
    request.depthBits = settings.depthBits;
    request.stencilBits = settings.stencilBits;
    request.samples = settings.samples;
    request.multisample = settings.samples != 0;
    request.swapMethod = kSwapExchange;
    settings.window->SetPixelFormat(adapter.Get()->ChoosePixelFormat(request));

    renderingContext = new (kSourceFile, __LINE__) RenderingContext(settings.window);
    renderingContext->MakeCurrent(nullptr);

    FillExtensionLists();
    DetectCapabilities();
    SetVSync(settings.verticalSync);

    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glHint(GL_FOG_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);

    SetWorldMatrix(Math::Matrix4x4());
    SetViewMatrix(Math::Matrix4x4());
    SetProjectionMatrix(Math::Matrix4x4());
    if (multitexture) {
        SetTextureUnitActive(0);
        driverActiveUnit = 0;
    }
    textureMatrices[0] = Math::Matrix4x4();
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(textureMatrices[0].m);
    // The driver starts from white: it is given the renderer's own starting
    // colour, so that a draw before any SetCurrentColor shows the colour
    // GetCurrentColor reports, held or drawn at once.
    SendCurrentColor();

    SetViewport(viewport);
    textureCache = std::make_unique<TextureCache>();
}

OGLRenderer::~OGLRenderer() {
    if (g_textureRenderer == this)
        g_textureRenderer = nullptr;
    textureCache.reset();
    renderingContext = nullptr;
    if (settings.fullScreen)
        adapter.Get()->SetFullScreenDisplayMode(false, settings.window);
}

void OGLRenderer::FillExtensionLists() {
    glExtensions = SplitExtensionString(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    gluExtensions = SplitExtensionString(reinterpret_cast<const char*>(gluGetString(GLU_EXTENSIONS)));
    FillWindowSystemExtensions();
}

void OGLRenderer::FillWindowSystemExtensions() {
    windowSystemExtensions = SplitExtensionString(Platform::GetWindowSystemExtensions().c_str());
}

void OGLRenderer::DetectCapabilities() {
    multitexture = HasExtension(glExtensions, "GL_ARB_multitexture") && GetExtensionEntryPoints().activeTexture &&
                   GetExtensionEntryPoints().clientActiveTexture;
    textureUnitCount = 1;
    if (multitexture) {
        GLint units = 1;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        textureUnitCount = units;
    }
    // The window system's list: swap control is no OpenGL extension here.
    swapControl = OffersSwapControl(windowSystemExtensions);
}

// ---- States ---------------------------------------------------------------------
//
// The states a run of sprites sets back and forth between its draws (depth
// buffer, blending, alpha test, lighting, culling, unit 0) are compared with
// what the driver has and wait while draws are held; every other change
// first sends the held draws.

bool OGLRenderer::HoldChange(uint32_t kind, bool driverHasIt) {
    if (driverHasIt) {
        heldChanges &= ~kind;
        return true;
    }
    if (heldVertexCount > 0) {
        heldChanges |= kind;
        return true;
    }
    return false;
}

void OGLRenderer::SetMaterial(const Material& state) {
    SubmitHeldDraws();
    *material = state;
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &state.ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &state.diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &state.specular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &state.emission.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, state.shininess);
}

void OGLRenderer::SetNormalizeNormalsState(const NormalizeNormalsState& state) {
    SubmitHeldDraws();
    *normalizeNormals = state;
    SetEnabled(GL_NORMALIZE, state.enabled);
}

void OGLRenderer::SetLightingState(const LightingState& state) {
    *lighting = state;
    if (!HoldChange(kHeldLighting, (driverKnown & kHeldLighting) && driverLighting == state))
        SendLightingState();
}

void OGLRenderer::SendLightingState() {
    const LightingState& state = *lighting;
    SetEnabled(GL_LIGHTING, state.enabled);
    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, state.localViewer ? 1.0f : 0.0f);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, &state.modelAmbient.r);
    driverLighting = state;
    driverKnown |= kHeldLighting;
}

void OGLRenderer::SetTextureUnitState(int32_t unit, const TexturingState& state) {
    if (unit == 0) {
        SetTextureUnit0(state);
        return;
    }
    SubmitHeldDraws();
    *textureUnits[unit] = state;
    if (multitexture && unit < textureUnitCount) {
        activeUnit = unit;
        UseDriverUnit(unit);
    } else {
        activeUnit = 0;
        UseDriverUnit(0);
        // Without a unit of its own the state lands on unit 0.
        driverKnown &= ~kHeldUnit0State;
    }
    ApplyTextureUnit(state);
}

// Unit 0's state and texture come back between sprites: a state set again on
// the texture the driver already has it for costs nothing.
void OGLRenderer::SetTextureUnit0(const TexturingState& state) {
    *textureUnits[0] = state;
    activeUnit = 0;
    UseDriverUnit(0);
    ITexture* texture = textures[0].Get();
    // A state still waiting for another texture goes to that texture first.
    if ((heldChanges & kHeldUnit0State) && unit0StateTexture.Get() != texture)
        SubmitHeldDraws();
    if (unit0StateTexture.Get() != texture)
        unit0StateTexture = texture;
    const bool driverHasIt = !texture || ((driverKnown & kHeldUnit0State) && driverUnit0Texture == texture &&
                                          driverUnit0State == state);
    if (!HoldChange(kHeldUnit0State, driverHasIt))
        SendUnit0State();
}

void OGLRenderer::SendUnit0State() {
    const ITexture* texture = unit0StateTexture.Get();
    if (!texture)
        return;
    BindOnDriverUnit(0, texture);
    ApplyTextureUnit(*textureUnits[0], *texture);
    static_cast<TexturingState&>(driverUnit0State) = *textureUnits[0];
    driverUnit0Texture = texture;
    driverKnown |= kHeldUnit0State;
}

void OGLRenderer::ApplyTextureUnit(const TexturingState& state) {
    SubmitHeldDraws();
    if (const ITexture* texture = textures[activeUnit].Get())
        ApplyTextureUnit(state, *texture);
}

void OGLRenderer::ApplyTextureUnit(const TexturingState& state, const ITexture& texture) {
    const GLenum target = state.oneDimensional ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    SetEnabled(target, state.enabled);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GLint(ToGLMagnificationFilter(state.filter)));
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(ToGLMinificationFilter(state.filter, texture.HasMipmaps())));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(ToGLTextureEnvironment(state.environmentMode)));
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GLint(ToGLWrap(state.wrapS)));
    if (target == GL_TEXTURE_2D)
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GLint(ToGLWrap(state.wrapT)));

    const bool generate = state.coordinateGeneration == 1;
    if (target == GL_TEXTURE_2D) {
        SetEyeLinearGeneration(generate);
    } else {
        if (generate) {
            glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
            glTexGenfv(GL_S, GL_OBJECT_PLANE, textureGenerationPlane);
        }
        SetEnabled(GL_TEXTURE_GEN_S, generate);
    }
}

void OGLRenderer::SetLineState(const LineState& state) {
    SubmitHeldDraws();
    *line = state;
    glLineWidth(state.width);
}

void OGLRenderer::SetPointState(const PointState& state) {
    SubmitHeldDraws();
    *point = state;
    glPointSize(state.size);
}

void OGLRenderer::SetDitheringState(const DitheringState& state) {
    SubmitHeldDraws();
    *dithering = state;
    SetEnabled(GL_DITHER, state.enabled);
}

void OGLRenderer::SetTriangleOffsetState(const TriangleOffsetState& state) {
    SubmitHeldDraws();
    *triangleOffset = state;
    SetEnabled(GL_POLYGON_OFFSET_FILL, state.enabled);
    glPolygonOffset(state.factor, state.units);
}

void OGLRenderer::SetStencilBufferState(const StencilBufferState& state) {
    SubmitHeldDraws();
    *stencilBuffer = state;
    SetEnabled(GL_STENCIL_TEST, state.enabled);
    glStencilMask(state.writeMask);
    glStencilFunc(ToGLCompareFunction(state.function), state.reference, state.compareMask);
    glStencilOp(ToGLStencilOperation(state.failOperation), ToGLStencilOperation(state.depthFailOperation),
                ToGLStencilOperation(state.depthPassOperation));
}

void OGLRenderer::SetDepthBufferState(const DepthBufferState& state) {
    *depthBuffer = state;
    if (!HoldChange(kHeldDepthBuffer, (driverKnown & kHeldDepthBuffer) && driverDepthBuffer == state))
        SendDepthBufferState();
}

void OGLRenderer::SendDepthBufferState() {
    const DepthBufferState& state = *depthBuffer;
    SetEnabled(GL_DEPTH_TEST, state.testEnabled);
    glDepthMask(state.writesEnabled ? GL_TRUE : GL_FALSE);
    glDepthFunc(ToGLCompareFunction(state.function));
    driverDepthBuffer = state;
    driverKnown |= kHeldDepthBuffer;
}

void OGLRenderer::SetShadingState(const ShadingState& state) {
    SubmitHeldDraws();
    *shading = state;
    glShadeModel(ToGLShadeModel(state.mode));
}

void OGLRenderer::SetFillingState(const FillingState& state) {
    SubmitHeldDraws();
    *filling = state;
    glPolygonMode(GL_FRONT_AND_BACK, ToGLPolygonMode(state.mode));
}

void OGLRenderer::SetFogState(const FogState& state) {
    SubmitHeldDraws();
    *fog = state;
    SetEnabled(GL_FOG, state.enabled);
    glFogi(GL_FOG_MODE, GLint(ToGLFogMode(state.mode)));
    glFogfv(GL_FOG_COLOR, &state.color.r);
    glFogf(GL_FOG_DENSITY, state.density);
    glFogf(GL_FOG_START, state.start);
    glFogf(GL_FOG_END, state.end);
}

void OGLRenderer::SetCullingState(const CullingState& state) {
    *culling = state;
    if (!HoldChange(kHeldCulling, (driverKnown & kHeldCulling) && driverCulling == state))
        SendCullingState();
}

void OGLRenderer::SendCullingState() {
    const CullingState& state = *culling;
    SetEnabled(GL_CULL_FACE, state.enabled);
    glCullFace(ToGLCullFace(state.mode));
    driverCulling = state;
    driverKnown |= kHeldCulling;
}

void OGLRenderer::SetAlphaTestingState(const AlphaTestingState& state) {
    *alphaTesting = state;
    if (!HoldChange(kHeldAlphaTesting, (driverKnown & kHeldAlphaTesting) && driverAlphaTesting == state))
        SendAlphaTestingState();
}

void OGLRenderer::SendAlphaTestingState() {
    const AlphaTestingState& state = *alphaTesting;
    SetEnabled(GL_ALPHA_TEST, state.enabled);
    glAlphaFunc(ToGLCompareFunction(state.function), state.reference);
    driverAlphaTesting = state;
    driverKnown |= kHeldAlphaTesting;
}

void OGLRenderer::SetAlphaBlendingState(const AlphaBlendingState& state) {
    *alphaBlending = state;
    if (!HoldChange(kHeldAlphaBlending, (driverKnown & kHeldAlphaBlending) && driverAlphaBlending == state))
        SendAlphaBlendingState();
}

void OGLRenderer::SendAlphaBlendingState() {
    const AlphaBlendingState& state = *alphaBlending;
    SetEnabled(GL_BLEND, state.enabled);
    glBlendFunc(ToGLBlendFactor(state.sourceFactor), ToGLBlendFactor(state.destinationFactor));
    driverAlphaBlending = state;
    driverKnown |= kHeldAlphaBlending;
}

void OGLRenderer::SetScissorState(const ScissorState& state) {
    SubmitHeldDraws();
    *scissor = state;
    SetEnabled(GL_SCISSOR_TEST, state.enabled);
    glScissor(state.x, state.y, state.width, state.height);
}

void OGLRenderer::SetColorMaskState(const ColorMaskState& state) {
    SubmitHeldDraws();
    *colorMask = state;
    glColorMask(state.red ? GL_TRUE : GL_FALSE, state.green ? GL_TRUE : GL_FALSE, state.blue ? GL_TRUE : GL_FALSE,
                state.alpha ? GL_TRUE : GL_FALSE);
}

// ---- Textures and lights ------------------------------------------------------------

void OGLRenderer::ChooseActiveUnit(int32_t unit) {
    if (multitexture && unit >= 0 && unit < textureUnitCount) {
        activeUnit = unit;
        UseDriverUnit(unit);
    } else {
        activeUnit = 0;
    }
}

void OGLRenderer::UseDriverUnit(int32_t unit) {
    if (!multitexture || unit == driverActiveUnit)
        return;
    SetTextureUnitActive(unit);
    driverActiveUnit = unit;
}

void OGLRenderer::UseDriverClientUnit(int32_t unit) {
    if (!multitexture || unit == driverClientUnit)
        return;
    GetExtensionEntryPoints().clientActiveTexture(GLenum(GL_TEXTURE0_ARB + unit));
    driverClientUnit = unit;
}

void OGLRenderer::BindOnDriverUnit(int32_t unit, const ITexture* texture) {
    UseDriverUnit(unit);
    const auto bind = [](GLenum target, uint32_t& driverName, GLuint name) {
        if (driverName != name) {
            glBindTexture(target, name);
            driverName = name;
        }
    };
    if (!texture) {
        bind(GL_TEXTURE_1D, driverBound1D[unit], 0);
        bind(GL_TEXTURE_2D, driverBound2D[unit], 0);
    } else if (texture->GetType() == kTextureType2D) {
        bind(GL_TEXTURE_2D, driverBound2D[unit], texture->GetHandle());
    } else {
        bind(GL_TEXTURE_1D, driverBound1D[unit], texture->GetHandle());
    }
}

void OGLRenderer::ForgetDriverTextures() {
    driverBound1D.fill(kUnknownTexture);
    driverBound2D.fill(kUnknownTexture);
    driverKnown &= ~kHeldUnit0State;
}

void OGLRenderer::SetTexture(int32_t unit, ITexture* texture) {
    if (unit < 0 || unit >= kTextureSlots)
        return;
    if (unit != 0)
        SubmitHeldDraws();
    ChooseActiveUnit(unit);
    textures[unit] = texture;
    if (unit == 0) {
        const bool driverHasIt =
            texture ? (texture->GetType() == kTextureType2D ? driverBound2D[0] : driverBound1D[0]) == texture->GetHandle()
                    : driverBound1D[0] == 0 && driverBound2D[0] == 0;
        if (HoldChange(kHeldUnit0Texture, driverHasIt))
            return;
    }
    // Bound on the unit the driver has active, as a unit the pipeline lacks
    // binds there too.
    BindOnDriverUnit(multitexture ? std::max(driverActiveUnit, 0) : 0, texture);
}

Core::SmartPointer<ITexture> OGLRenderer::GetTexture(int32_t unit) const {
    return unit >= 0 && unit < kTextureSlots ? textures[unit] : nullptr;
}

void OGLRenderer::SetLight(int32_t index, Light* light) {
    if (index < 0 || index >= kLightSlots)
        return;
    SubmitHeldDraws();
    lights[index] = light;
    LightParameters parameters;
    if (!light) {
        UploadLight(index, parameters);
        return;
    }
    parameters.ambient = light->ambient;
    parameters.diffuse = light->diffuse;
    parameters.specular = light->specular;
    parameters.enabled = light->enabled;
    if (const auto* directional = dynamic_cast<const DirectionalLight*>(light)) {
        parameters.kind = LightParameters::kDirectional;
        parameters.direction = directional->direction;
    } else if (const auto* pointLight = dynamic_cast<const PointLight*>(light)) {
        parameters.kind = LightParameters::kPoint;
        parameters.position = pointLight->position;
        parameters.constantAttenuation = pointLight->constantAttenuation;
        parameters.linearAttenuation = pointLight->linearAttenuation;
        parameters.quadraticAttenuation = pointLight->quadraticAttenuation;
    } else if (const auto* spot = dynamic_cast<const SpotLight*>(light)) {
        parameters.kind = LightParameters::kSpot;
        parameters.position = spot->position;
        parameters.direction = spot->direction;
        parameters.exponent = spot->exponent;
        parameters.cutOff = spot->cutOff;
        parameters.constantAttenuation = spot->constantAttenuation;
        parameters.linearAttenuation = spot->linearAttenuation;
        parameters.quadraticAttenuation = spot->quadraticAttenuation;
    } else {
        return;
    }
    UploadLight(index, parameters);
}

Core::SmartPointer<Light> OGLRenderer::GetLight(int32_t index) const {
    return index >= 0 && index < kLightSlots ? lights[index] : nullptr;
}

void OGLRenderer::UploadLight(int32_t index, const LightParameters& parameters) {
    if (index < 0 || index >= kLightSlots)
        return;
    // Positions go through the model-view matrix the driver has now.
    SubmitHeldDraws();
    const GLenum light = GLenum(GL_LIGHT0 + index);
    SetEnabled(light, parameters.enabled);
    glLightfv(light, GL_AMBIENT, &parameters.ambient.r);
    glLightfv(light, GL_DIFFUSE, &parameters.diffuse.r);
    glLightfv(light, GL_SPECULAR, &parameters.specular.r);
    if (parameters.kind == LightParameters::kDirectional) {
        // A position with w = 0 is a direction towards the light.
        const GLfloat position[4] = {-parameters.direction.x, -parameters.direction.y, -parameters.direction.z, 0.0f};
        glLightfv(light, GL_POSITION, position);
        return;
    }
    const GLfloat position[4] = {parameters.position.x, parameters.position.y, parameters.position.z, 1.0f};
    glLightfv(light, GL_POSITION, position);
    if (parameters.kind == LightParameters::kSpot) {
        const GLfloat direction[3] = {parameters.direction.x, parameters.direction.y, parameters.direction.z};
        glLightf(light, GL_SPOT_CUTOFF, parameters.cutOff);
        glLightfv(light, GL_SPOT_DIRECTION, direction);
        glLightf(light, GL_SPOT_EXPONENT, parameters.exponent);
    } else {
        glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    }
    glLightf(light, GL_CONSTANT_ATTENUATION, parameters.constantAttenuation);
    glLightf(light, GL_LINEAR_ATTENUATION, parameters.linearAttenuation);
    glLightf(light, GL_QUADRATIC_ATTENUATION, parameters.quadraticAttenuation);
}

void OGLRenderer::SetTextureGenerationPlane(const float plane[4]) {
    SubmitHeldDraws();
    std::copy(plane, plane + 4, textureGenerationPlane);
    // Unit 0's generation is sent again with the new plane.
    driverKnown &= ~kHeldUnit0State;
}

void OGLRenderer::SetCurrentColor(const Math::Color& color) {
    currentColor = color;
    const bool driverHasIt = (driverKnown & kHeldColor) && driverColor.r == color.r && driverColor.g == color.g &&
                             driverColor.b == color.b && driverColor.a == color.a;
    if (!HoldChange(kHeldColor, driverHasIt))
        SendCurrentColor();
}

// The class is final: the list's own kinds reach these setters and getters
// directly.
void OGLRenderer::ApplyStates(const StateList& states) { states.ForEach(StatePusher<OGLRenderer>{*this}); }

void OGLRenderer::FetchStates(const StateList& states) { states.ForEach(StatePuller<OGLRenderer>{*this}); }

void OGLRenderer::SendCurrentColor() {
    glColor4f(currentColor.r, currentColor.g, currentColor.b, currentColor.a);
    driverColor = currentColor;
    driverKnown |= kHeldColor;
}

// ---- Client arrays and drawing ----------------------------------------------------------
//
// Arrays are only recorded; a draw sends those that differ from what the
// driver has. Consecutive draws of triangles from client arrays that differ
// only in matrices and current colour are held and drawn as one: corners go
// through the model-view matrix and texture coordinates through unit 0's
// texture matrix on the CPU, the current colour becomes a vertex colour, and
// the driver draws the run with identity matrices.

void OGLRenderer::SetVertexArray(const float* positions) { positionArray = positions; }

void OGLRenderer::SetNormalArray(const float* normals) { normalArray = normals; }

void OGLRenderer::SetColorArray(const float* colors) { colorArray = colors; }

void OGLRenderer::SetSecondaryColorArray(const float* colors) { secondaryColorArray = colors; }

// Without multitexturing every unit's coordinates are unit 0's.
void OGLRenderer::SetTexCoordArray(int32_t unit, const float* coordinates) {
    if (!multitexture)
        unit = 0;
    if (unit < 0 || unit >= std::min<int32_t>(textureUnitCount, kTextureMatrices))
        return;
    texCoordArrays[unit] = coordinates;
    if (unit != 0) {
        if (coordinates)
            otherTexCoordUnits |= 1u << unit;
        else
            otherTexCoordUnits &= ~(1u << unit);
    }
}

void OGLRenderer::SetIndexArray32(const uint32_t* indices) {
    indexArray = indices;
    indices16Bit = false;
}

void OGLRenderer::SetIndexArray16(const uint16_t* indices) {
    indexArray = indices;
    indices16Bit = true;
}

void OGLRenderer::SendClientArray(DriverArray& driver, uint32_t array, const float* pointer, int32_t size) {
    if (driver.known && driver.pointer == pointer && (!pointer || driver.size == size))
        return;
    if (!driver.known || (driver.pointer != nullptr) != (pointer != nullptr))
        SetClientArray(array, pointer != nullptr);
    if (pointer) {
        switch (array) {
            case GL_VERTEX_ARRAY:
                glVertexPointer(size, GL_FLOAT, 0, pointer);
                break;
            case GL_NORMAL_ARRAY:
                glNormalPointer(GL_FLOAT, 0, pointer);
                break;
            case GL_COLOR_ARRAY:
                glColorPointer(size, GL_FLOAT, 0, pointer);
                break;
            case GL_SECONDARY_COLOR_ARRAY_EXT:
                GetExtensionEntryPoints().secondaryColorPointerEXT(3, GL_FLOAT, kSecondaryColorStride, pointer);
                break;
            default:
                glTexCoordPointer(size, GL_FLOAT, 0, pointer);
                break;
        }
    }
    driver.pointer = pointer;
    driver.size = size;
    driver.known = true;
}

void OGLRenderer::SendClientArrays(const ArraySet& arrays) {
    SendClientArray(driverVertices, GL_VERTEX_ARRAY, arrays.vertices, arrays.vertexSize);
    SendClientArray(driverNormals, GL_NORMAL_ARRAY, arrays.normals, 3);
    SendClientArray(driverColors, GL_COLOR_ARRAY, arrays.colors, 4);
    // Without the entry point the array stays off.
    if (GetExtensionEntryPoints().secondaryColorPointerEXT)
        SendClientArray(driverSecondaryColors, GL_SECONDARY_COLOR_ARRAY_EXT, arrays.secondaryColors, 3);
    const int32_t units = multitexture ? std::min<int32_t>(textureUnitCount, kTextureMatrices) : 1;
    for (int32_t unit = 0; unit < units; ++unit) {
        DriverArray& driver = driverTexCoords[unit];
        const float* pointer = arrays.texCoords[unit];
        if (driver.known && driver.pointer == pointer && (!pointer || driver.size == arrays.texCoordSize))
            continue;
        UseDriverClientUnit(unit);
        SendClientArray(driver, GL_TEXTURE_COORD_ARRAY, pointer, arrays.texCoordSize);
    }
}

void OGLRenderer::SendRecordedArrays() {
    ArraySet arrays;
    arrays.vertices = positionArray;
    arrays.normals = normalArray;
    arrays.colors = colorArray;
    arrays.secondaryColors = secondaryColorArray;
    arrays.texCoords = texCoordArrays;
    SendClientArrays(arrays);
}

void OGLRenderer::ForgetDriverArrays() {
    driverVertices.known = false;
    driverNormals.known = false;
    driverColors.known = false;
    driverSecondaryColors.known = false;
    for (DriverArray& driver : driverTexCoords)
        driver.known = false;
}

void OGLRenderer::Draw(int32_t elementCount) {
    count = elementCount;
    if (positionArray && count > 0)
        DrawArrays();
    count = 0;
}

void OGLRenderer::DrawRange(int32_t firstElement, int32_t lastElement) {
    first = firstElement;
    last = lastElement;
    count = last - first + 1;
    if (positionArray && count > 0)
        DrawArrays();
    count = 0;
    first = 0;
    last = 0;
}

void OGLRenderer::DrawArrays() {
    // Only triangles are held.
    if (CanHoldDraw()) {
        // Waiting changes other than those the vertices carry end the run.
        if (heldChanges & ~kHeldInVertices)
            SubmitHeldDraws();
        else if (heldVertexCount >= kHeldRunVertices)
            DrawHeldVertices();
        HoldDraw(world, textureMatrices[0], textureMatrix0IsIdentity, currentColor);
        return;
    }
    GLenum mode = GL_TRIANGLES;
    if (!ToGLPrimitive(primitiveType, mode))
        return;
    SubmitHeldDraws();
    SendRecordedArrays();
    if (!indexArray) {
        glDrawArrays(mode, first, count);
    } else if (indices16Bit) {
        glDrawElements(mode, count, GL_UNSIGNED_SHORT, static_cast<const uint16_t*>(indexArray) + first);
    } else {
        glDrawElements(mode, count, GL_UNSIGNED_INT, static_cast<const uint32_t*>(indexArray) + first);
    }
}

// Triangles whose every vertex comes from the client arrays and whose
// shading needs nothing the CPU transform loses: no lighting (normals), no
// coordinate generation (eye or object positions) and no projective
// model-view or texture matrix.
bool OGLRenderer::CanHoldDraw() const { return CanHoldArrays(count) && worldIsAffine && textureMatrix0IsAffine; }

bool OGLRenderer::CanHoldArrays(int32_t elementCount) const {
    if (!coalescing || primitiveType != kPrimitiveTriangles || elementCount < 3 || elementCount > kMostHeldElements ||
        !positionArray || normalArray || colorArray || secondaryColorArray || !texCoordArrays[0] || lighting->enabled)
        return false;
    if (textureUnits[0]->coordinateGeneration == 1 ||
        ((driverKnown & kHeldUnit0State) && driverUnit0State.coordinateGeneration == 1))
        return false;
    return viewIsAffine && otherTexCoordUnits == 0 && !indexBuffer && vertexBufferCount == 0;
}

// Sprites the held run can take go straight into it; any other sprite, or
// one while nothing is held, goes through the four calls themselves.
void OGLRenderer::DrawRangeForEach(const SpriteInstance* sprites, size_t spriteCount, int32_t firstElement,
                                   int32_t lastElement) {
    size_t next = 0;
    while (next < spriteCount) {
        const size_t held = HoldSprites(sprites + next, std::min(spriteCount - next, kSpritesHeldAtOnce),
                                        firstElement, lastElement);
        next += held;
        if (held == 0) {
            IRenderer::DrawRangeForEach(sprites + next, 1, firstElement, lastElement);
            ++next;
        }
    }
}

// While draws are held, with only the values the vertices carry waiting and
// unit 0 active, the four calls of a sprite would send nothing: they would
// mark its colour and matrices as waiting and hold its triangles. So the
// triangles are held directly, and the last sprite's values become the
// current ones at the end, as its calls would have left them.
size_t OGLRenderer::HoldSprites(const SpriteInstance* sprites, size_t spriteCount, int32_t firstElement,
                                int32_t lastElement) {
    const int32_t elementCount = lastElement - firstElement + 1;
    if (heldVertexCount >= kHeldRunVertices)
        DrawHeldVertices();
    if (heldVertexCount == 0 || (heldChanges & ~kHeldInVertices) || activeUnit != 0 ||
        (multitexture && driverActiveUnit != 0) || elementCount > CornerPlan::kMostCorners ||
        !CanHoldArrays(elementCount))
        return 0;
    first = firstElement;
    count = elementCount;
    HeldCorners corners;
    BeginHeldCorners(corners, spriteCount);
    std::array<HeldDrawMatrices, kSpritesHeldAtOnce> draws;
    size_t held = 0;
    bool lastTextureIsIdentity = false;
    for (; held < spriteCount; ++held) {
        const SpriteInstance& sprite = sprites[held];
        // The identity is affine: its last row needs no second look.
        const bool textureIsIdentity = IsIdentity(*sprite.textureMatrix);
        if (!IsAffine(*sprite.world) || (!textureIsIdentity && !IsAffine(*sprite.textureMatrix)))
            break;
        lastTextureIsIdentity = textureIsIdentity;
        draws[held] = {HeldModelView(*sprite.world, held), sprite.textureMatrix->m, !textureIsIdentity};
    }
    first = 0;
    count = 0;
    if (held == 0)
        return 0;
    const int32_t base = heldVertexCount;
    HoldSpriteColors(sprites, held, base, EndHeldCorners(corners, draws.data(), held));

    const SpriteInstance& lastSprite = sprites[held - 1];
    world = *lastSprite.world;
    worldIsAffine = true;
    modelViewStale = true;
    textureMatrices[0] = *lastSprite.textureMatrix;
    textureMatrix0IsAffine = true;
    textureMatrix0IsIdentity = lastTextureIsIdentity;
    currentColor = *lastSprite.color;
    heldChanges |= kHeldModelView | kHeldTextureMatrix0;
    HoldChange(kHeldColor, (driverKnown & kHeldColor) && SameColor(driverColor, currentColor));
    return held;
}

// Corners (x, y, z) and coordinates (s, t) as the driver would transform
// them, w and q staying 1, each distinct corner of a draw once, and the
// draw's triangles as indices into them: the driver then shades a quad's
// four corners, not six. A run of one colour keeps it as the current
// colour; the first other colour gives every vertex its own.
void OGLRenderer::HoldDraw(const Math::Matrix4x4& worldMatrix, const Math::Matrix4x4& textureMatrix,
                           bool textureIsIdentity, const Math::Color& color) {
    HeldCorners corners;
    BeginHeldCorners(corners, 1);
    const int32_t base = heldVertexCount;
    const HeldDrawMatrices draw{HeldModelView(worldMatrix, 0), textureMatrix.m, !textureIsIdentity};
    HoldColor(base, EndHeldCorners(corners, &draw, 1), color);
}

void OGLRenderer::BeginHeldCorners(HeldCorners& corners, size_t drawCount) {
    // A trailing part of a triangle is not drawn.
    corners.count = count - count % 3;
    // At most one corner for each element.
    const size_t elementTotal = size_t(heldIndexCount) + size_t(corners.count) * drawCount;
    const size_t vertexTotal = size_t(heldVertexCount) + size_t(corners.count) * drawCount;
    if (heldPositions.size() < vertexTotal * 4) {
        const size_t grown = std::max(vertexTotal, heldPositions.size() / 4 * 2);
        heldPositions.resize(grown * 4);
        heldTexCoords.resize(grown * 2);
    }
    if (heldIndices.size() < elementTotal + kIndexSlack)
        heldIndices.resize(std::max(elementTotal + kIndexSlack, heldIndices.size() * 2));
    corners.projection = projection.m;
    corners.positionArray = positionArray;
    corners.texCoords = texCoordArrays[0];
    corners.indexArray = indexArray;
    corners.indices16Bit = indices16Bit;
    corners.first = first;
    corners.positions = heldPositions.data() + size_t(heldVertexCount) * 4;
    corners.coordinates = heldTexCoords.data() + size_t(heldVertexCount) * 2;
    corners.indices = heldIndices.data() + heldIndexCount;
    corners.firstVertex = uint32_t(heldVertexCount);
}

// Corners go all the way to clip space, as the driver would take them
// through its combined matrix. Under the identity view the model-view matrix
// is the world matrix itself.
inline const float* OGLRenderer::HeldModelView(const Math::Matrix4x4& worldMatrix, size_t slot) {
    if (viewIsIdentity)
        return worldMatrix.m;
    view.Multiply(heldModelViews[slot], worldMatrix);
    return heldModelViews[slot].m;
}

inline void OGLRenderer::HoldColor(int32_t base, int32_t cornerCount, const Math::Color& color) {
    if (base == 0) {
        heldColor = color;
        heldColorsPerVertex = false;
    } else if (!heldColorsPerVertex && !SameColor(color, heldColor)) {
        heldColorsPerVertex = true;
        FillHeldColors(0, base, heldColor);
    }
    if (heldColorsPerVertex)
        FillHeldColors(base, base + cornerCount, color);
}

// The sprites' corners follow one another from base on. While they keep the
// run's one colour nothing is written per vertex, so only that is compared.
void OGLRenderer::HoldSpriteColors(const SpriteInstance* sprites, size_t spriteCount, int32_t base,
                                   int32_t cornerCount) {
    size_t next = 0;
    if (!heldColorsPerVertex) {
        const Math::Color runColor = heldColor;
        while (next < spriteCount && SameColor(*sprites[next].color, runColor))
            ++next;
    }
    for (; next < spriteCount; ++next)
        HoldColor(base + int32_t(next) * cornerCount, cornerCount, *sprites[next].color);
}

int32_t OGLRenderer::EndHeldCorners(const HeldCorners& corners, const HeldDrawMatrices* draws, size_t drawCount) {
    const int32_t cornersPerDraw = g_holdCorners(corners, draws, drawCount);
    heldVertexCount += cornersPerDraw * int32_t(drawCount);
    heldIndexCount += corners.count * int32_t(drawCount);
    return cornersPerDraw;
}

void OGLRenderer::FillHeldColors(int32_t from, int32_t to, const Math::Color& color) {
    if (heldColors.size() < size_t(to) * 4)
        heldColors.resize(std::max(size_t(to), heldColors.size() / 4 * 2) * 4);
    for (float* out = heldColors.data() + size_t(from) * 4; out < heldColors.data() + size_t(to) * 4; out += 4) {
        out[0] = color.r;
        out[1] = color.g;
        out[2] = color.b;
        out[3] = color.a;
    }
}

void OGLRenderer::DrawHeldVertices() {
    const int32_t vertexCount = heldVertexCount;
    const int32_t indexCount = heldIndexCount;
    heldVertexCount = 0;
    heldIndexCount = 0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    UseDriverUnit(0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    if (heldColorsPerVertex) {
        // The colour array leaves the current colour undefined.
        driverKnown &= ~kHeldColor;
    } else if (!(driverKnown & kHeldColor) || !SameColor(driverColor, heldColor)) {
        glColor4f(heldColor.r, heldColor.g, heldColor.b, heldColor.a);
        driverColor = heldColor;
        driverKnown |= kHeldColor;
    }
    SendHeldArrays(vertexCount);
    glDrawRangeElements(GL_TRIANGLES, 0, GLuint(vertexCount - 1), indexCount, GL_UNSIGNED_SHORT, heldIndices.data());
    // The matrices and the caller's colour go back.
    heldChanges |= kHeldProjection | kHeldModelView | kHeldTextureMatrix0;
    if (!SameColor(driverColor, currentColor) || !(driverKnown & kHeldColor))
        heldChanges |= kHeldColor;
}

// Client arrays of a long run cost Mesa an upload buffer of the run's size,
// made and freed for every draw. Long runs go through one buffer object
// instead, given new storage for every run so the driver never waits for the
// last one. Short runs fit the driver's own upload buffer, which is cheaper
// than a buffer object's storage.
void OGLRenderer::SendHeldArrays(int32_t vertexCount) {
    ArraySet arrays;
    arrays.vertices = heldPositions.data();
    arrays.vertexSize = 4;
    arrays.texCoords[0] = heldTexCoords.data();
    if (heldColorsPerVertex)
        arrays.colors = heldColors.data();
    // Every array the run does not use goes off.
    SendClientArrays(arrays);

    const ExtensionEntryPoints& entryPoints = GetExtensionEntryPoints();
    if (vertexCount < kLongHeldRun || !entryPoints.genBuffers || !entryPoints.bindBuffer || !entryPoints.bufferData ||
        !entryPoints.bufferSubData)
        return;
    if (streamBuffer == 0)
        entryPoints.genBuffers(1, &streamBuffer);
    const size_t positionBytes = size_t(vertexCount) * 4 * sizeof(float);
    const size_t coordinateBytes = size_t(vertexCount) * 2 * sizeof(float);
    const size_t colorBytes = heldColorsPerVertex ? size_t(vertexCount) * 4 * sizeof(float) : 0;
    entryPoints.bindBuffer(GL_ARRAY_BUFFER_ARB, streamBuffer);
    entryPoints.bufferData(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(positionBytes + coordinateBytes + colorBytes), nullptr,
                           GL_STREAM_DRAW_ARB);
    entryPoints.bufferSubData(GL_ARRAY_BUFFER_ARB, 0, GLsizeiptrARB(positionBytes), heldPositions.data());
    entryPoints.bufferSubData(GL_ARRAY_BUFFER_ARB, GLintptrARB(positionBytes), GLsizeiptrARB(coordinateBytes),
                              heldTexCoords.data());
    if (colorBytes > 0)
        entryPoints.bufferSubData(GL_ARRAY_BUFFER_ARB, GLintptrARB(positionBytes + coordinateBytes),
                                  GLsizeiptrARB(colorBytes), heldColors.data());
    // Pointers given while the buffer is bound are offsets into it, and the
    // arrays keep the buffer after it is unbound.
    glVertexPointer(4, GL_FLOAT, 0, nullptr);
    UseDriverClientUnit(0);
    glTexCoordPointer(2, GL_FLOAT, 0, reinterpret_cast<const void*>(positionBytes));
    if (colorBytes > 0)
        glColorPointer(4, GL_FLOAT, 0, reinterpret_cast<const void*>(positionBytes + coordinateBytes));
    entryPoints.bindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    // No client pointer matches these arrays now.
    driverVertices.known = false;
    driverTexCoords[0].known = false;
    driverColors.known = false;
}

void OGLRenderer::SubmitHeldDraws() {
    if (heldVertexCount > 0)
        DrawHeldVertices();
    if (heldChanges != 0)
        SendHeldChanges();
}

// Unit 0's state goes to the texture it was set for before unit 0 is bound
// to its own texture again.
void OGLRenderer::SendHeldChanges() {
    const uint32_t changes = heldChanges;
    heldChanges = 0;
    if (changes & kHeldDepthBuffer)
        SendDepthBufferState();
    if (changes & kHeldAlphaBlending)
        SendAlphaBlendingState();
    if (changes & kHeldAlphaTesting)
        SendAlphaTestingState();
    if (changes & kHeldLighting)
        SendLightingState();
    if (changes & kHeldCulling)
        SendCullingState();
    if (changes & kHeldUnit0State)
        SendUnit0State();
    if (changes & (kHeldUnit0State | kHeldUnit0Texture))
        BindOnDriverUnit(0, textures[0].Get());
    if (changes & kHeldProjection)
        LoadProjection();
    if (changes & kHeldModelView)
        LoadModelView();
    if (changes & kHeldTextureMatrix0)
        LoadTextureMatrix0();
    if (changes & kHeldColor)
        SendCurrentColor();
    // The texture unit the caller chose stays the driver's active one.
    ChooseActiveUnit(activeUnit);
}

void OGLRenderer::SetDrawCoalescing(bool on) {
    SubmitHeldDraws();
    coalescing = on;
}

// Vertex buffers bind their own arrays; without them the recorded ones are
// drawn.
bool OGLRenderer::HasVertexBuffers() const { return vertexBufferCount > 0; }

void OGLRenderer::DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount) {
    SubmitHeldDraws();
    if (!HasVertexBuffers())
        SendRecordedArrays();
    GLenum mode = GL_TRIANGLES;
    if (ToGLPrimitive(type, mode))
        glDrawArrays(mode, firstVertex, GetVertexCount(type, primitiveCount));
}

void OGLRenderer::DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount) {
    SubmitHeldDraws();
    if (!HasVertexBuffers())
        SendRecordedArrays();
    GLenum mode = GL_TRIANGLES;
    if (!indexBuffer || !ToGLPrimitive(type, mode))
        return;
    const bool wide = indexBuffer->Is32Bit();
    const size_t indexSize = wide ? sizeof(uint32_t) : sizeof(uint16_t);
    const auto* start = static_cast<const uint8_t*>(indexBuffer->GetData()) + size_t(firstIndex) * indexSize;
    glDrawElements(mode, GetVertexCount(type, primitiveCount), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, start);
}

// A buffer binds its own arrays: the driver's are no longer known.
void OGLRenderer::SetVertexBuffer(int32_t stream, IBuffer* buffer) {
    if (stream < 0 || stream >= kVertexStreams)
        return;
    SubmitHeldDraws();
    if (vertexBuffers[stream]) {
        vertexBuffers[stream]->Unbind();
        --vertexBufferCount;
    }
    vertexBuffers[stream] = buffer;
    if (buffer) {
        ++vertexBufferCount;
        buffer->Bind();
    }
    ForgetDriverArrays();
}

void OGLRenderer::SetIndexBuffer(IBuffer* buffer) {
    SubmitHeldDraws();
    if (indexBuffer)
        indexBuffer->Unbind();
    indexBuffer = buffer;
    if (buffer)
        buffer->Bind();
    ForgetDriverArrays();
}

void OGLRenderer::DrawRect(float x1, float y1, float x2, float y2) {
    SubmitHeldDraws();
    glRectf(x1, y1, x2, y2);
}

void OGLRenderer::SetLineStipple(bool on) {
    SubmitHeldDraws();
    lineStipple = on;
    SetEnabled(GL_LINE_STIPPLE, on);
}

void OGLRenderer::SetLineStipplePattern(uint16_t pattern) {
    SubmitHeldDraws();
    lineStipplePattern = pattern;
    glLineStipple(lineStippleFactor, lineStipplePattern);
}

void OGLRenderer::SetLineStippleFactor(int32_t factor) {
    SubmitHeldDraws();
    lineStippleFactor = factor;
    glLineStipple(lineStippleFactor, lineStipplePattern);
}

// ---- Raster commands and presentation ----------------------------------------------------------

void OGLRenderer::DrawSurface(Surface* surface, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY,
                              int32_t sourceWidth, int32_t sourceHeight, bool flipHorizontally, bool flipVertically) {
    rasterCommands.push_back(new (kSourceFile, __LINE__) DrawSurfaceCommand(
        surface, x, y, sourceX, sourceY, sourceWidth, sourceHeight, flipHorizontally, flipVertically));
}

void OGLRenderer::Present() {
    SubmitHeldDraws();
    if (!rasterCommands.empty())
        ExecuteRasterCommands();
    Platform::SwapBuffers(*settings.window);
}

void OGLRenderer::ExecuteRasterCommands() {
    SubmitHeldDraws();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, viewport.width, 0.0, viewport.height);

    // Pixels go over whatever the frame holds.
    DepthBufferState saved;
    GetDepthBufferState(saved);
    DepthBufferState overlay;
    overlay.function = kCompareLess;
    overlay.testEnabled = false;
    overlay.writesEnabled = false;
    SetDepthBufferState(overlay);
    for (const Core::SmartPointer<RasterCommand>& command : rasterCommands)
        command->Execute(*this);
    SetDepthBufferState(saved);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    rasterCommands.clear();
}

DrawSurfaceCommand::DrawSurfaceCommand(Surface* surface, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY,
                                       int32_t sourceWidth, int32_t sourceHeight, bool flipHorizontally,
                                       bool flipVertically)
    : surface(surface),
      x(x),
      y(y),
      sourceX(sourceX),
      sourceY(sourceY),
      sourceWidth(sourceWidth),
      sourceHeight(sourceHeight),
      flipHorizontally(flipHorizontally),
      flipVertically(flipVertically) {}

void DrawSurfaceCommand::Execute(IRenderer& renderer) {
    if (!surface)
        return;
    // The source region within the surface.
    const int64_t left = std::clamp(sourceX, 0, surface->GetWidth());
    const int64_t bottom = std::clamp(sourceY, 0, surface->GetHeight());
    const int64_t width = std::min<int64_t>(sourceWidth, surface->GetWidth() - left);
    const int64_t height = std::min<int64_t>(sourceHeight, surface->GetHeight() - bottom);
    if (width <= 0 || height <= 0)
        return;

    // The destination within the viewport.
    const ViewportParameters viewport = renderer.GetViewport();
    const int64_t clippedLeft = std::max<int64_t>(x, 0);
    const int64_t clippedBottom = std::max<int64_t>(y, 0);
    const int64_t clippedRight = std::min<int64_t>(x + width, viewport.width);
    const int64_t clippedTop = std::min<int64_t>(y + height, viewport.height);
    if (clippedRight <= clippedLeft || clippedTop <= clippedBottom)
        return;

    // The source shifts by what was cut off where its first column and row
    // land: the left and bottom edges, or the right and top ones when flipped.
    const int64_t skipX = flipHorizontally ? x + width - clippedRight : clippedLeft - x;
    const int64_t skipY = flipVertically ? y + height - clippedTop : clippedBottom - y;

    GLint savedAlignment = 4;
    GLint savedRowLength = 0;
    GLint savedSkipPixels = 0;
    GLint savedSkipRows = 0;
    GLfloat savedZoomX = 1.0f;
    GLfloat savedZoomY = 1.0f;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &savedRowLength);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &savedSkipPixels);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &savedSkipRows);
    glGetFloatv(GL_ZOOM_X, &savedZoomX);
    glGetFloatv(GL_ZOOM_Y, &savedZoomY);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->GetWidth());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, GLint(left + skipX));
    glPixelStorei(GL_UNPACK_SKIP_ROWS, GLint(bottom + skipY));
    glPixelZoom(flipHorizontally ? -1.0f : 1.0f, flipVertically ? -1.0f : 1.0f);
    glRasterPos2i(GLint(flipHorizontally ? clippedRight : clippedLeft),
                  GLint(flipVertically ? clippedTop : clippedBottom));
    glDrawPixels(GLsizei(clippedRight - clippedLeft), GLsizei(clippedTop - clippedBottom), GL_RGBA, GL_UNSIGNED_BYTE,
                 surface->GetPixels());

    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, savedRowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, savedSkipPixels);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, savedSkipRows);
    glPixelZoom(savedZoomX, savedZoomY);
    glRasterPos2i(0, 0);
}

// ---- Viewport, matrices and clears ---------------------------------------------------------------

void OGLRenderer::SetViewport(const ViewportParameters& parameters) {
    SubmitHeldDraws();
    viewport = parameters;
    glViewport(parameters.x, parameters.y, parameters.width, parameters.height);
    glDepthRange(parameters.nearDepth, parameters.farDepth);
}

ViewportParameters OGLRenderer::GetViewport() const {
    GLint rectangle[4] = {0, 0, 0, 0};
    GLfloat depthRange[2] = {0.0f, 1.0f};
    glGetIntegerv(GL_VIEWPORT, rectangle);
    glGetFloatv(GL_DEPTH_RANGE, depthRange);
    return ViewportParameters{rectangle[0], rectangle[1], rectangle[2], rectangle[3], depthRange[0], depthRange[1]};
}

void OGLRenderer::LoadModelView() {
    UpdateModelView();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView.m);
}

// The product is made when it is used; under the identity view it is the
// world matrix itself.
void OGLRenderer::UpdateModelView() {
    if (!modelViewStale)
        return;
    if (viewIsIdentity)
        modelView = world;
    else
        view.Multiply(modelView, world);
    modelViewStale = false;
}

// Held draws carry the model-view matrix in their vertices.
void OGLRenderer::SetWorldMatrix(const Math::Matrix4x4& matrix) {
    world = matrix;
    worldIsAffine = IsAffine(matrix);
    modelViewStale = true;
    if (!HoldChange(kHeldModelView, false))
        LoadModelView();
}

void OGLRenderer::SetViewMatrix(const Math::Matrix4x4& matrix) {
    view = matrix;
    viewIsIdentity = std::equal(matrix.m, matrix.m + 16, Math::Matrix4x4::Identity().m);
    viewIsAffine = IsAffine(matrix);
    modelViewStale = true;
    if (!HoldChange(kHeldModelView, false))
        LoadModelView();
}

void OGLRenderer::SetProjectionMatrix(const Math::Matrix4x4& matrix) {
    SubmitHeldDraws();
    projection = matrix;
    LoadProjection();
}

void OGLRenderer::LoadProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.m);
}

void OGLRenderer::LoadTextureMatrix0() {
    UseDriverUnit(0);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(textureMatrices[0].m);
}

void OGLRenderer::SetTextureMatrix(int32_t unit, const Math::Matrix4x4& matrix) {
    if (unit < 0 || unit >= kTextureMatrices)
        return;
    if (unit == 0) {
        ChooseActiveUnit(0);
        textureMatrices[0] = matrix;
        textureMatrix0IsAffine = IsAffine(matrix);
        textureMatrix0IsIdentity = IsIdentity(matrix);
        if (!HoldChange(kHeldTextureMatrix0, false))
            LoadTextureMatrix0();
        return;
    }
    SubmitHeldDraws();
    ChooseActiveUnit(unit);
    textureMatrices[unit] = matrix;
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(matrix.m);
}

Math::Matrix4x4 OGLRenderer::GetTextureMatrix(int32_t unit) const {
    return unit >= 0 && unit < kTextureMatrices ? textureMatrices[unit] : Math::Matrix4x4();
}

// gluProject and gluUnProject share one signature: from a point, through the
// current matrices and viewport, to the other space.
bool OGLRenderer::MapPoint(GluMapping mapping, Math::Vector3D& result, const Math::Vector3D& point) const {
    GLdouble modelViewValues[16];
    GLdouble projectionValues[16];
    Math::Matrix4x4 currentModelView = modelView;
    if (modelViewStale)
        view.Multiply(currentModelView, world);
    ToDoubles(currentModelView, modelViewValues);
    ToDoubles(projection, projectionValues);
    const GLint rectangle[4] = {viewport.x, viewport.y, viewport.width, viewport.height};
    GLdouble x = 0.0;
    GLdouble y = 0.0;
    GLdouble z = 0.0;
    if (mapping(point.x, point.y, point.z, modelViewValues, projectionValues, rectangle, &x, &y, &z) != GL_TRUE)
        return false;
    result.Set(float(x), float(y), float(z));
    return true;
}

bool OGLRenderer::Project(Math::Vector3D& window, const Math::Vector3D& object) const {
    return MapPoint(&gluProject, window, object);
}

bool OGLRenderer::Unproject(Math::Vector3D& object, const Math::Vector3D& window) const {
    return MapPoint(&gluUnProject, object, window);
}

void OGLRenderer::ClearColor(const Math::Color& color) {
    SubmitHeldDraws();
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OGLRenderer::ClearDepth(float depth) {
    SubmitHeldDraws();
    glClearDepth(depth);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void OGLRenderer::ClearStencil(int32_t value) {
    SubmitHeldDraws();
    glClearStencil(value);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void OGLRenderer::ClearAll(const Math::Color& color, float depth, int32_t stencil) {
    SubmitHeldDraws();
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepth(depth);
    glClearStencil(stencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void OGLRenderer::ReadPixels(uint8_t* destination) const {
    // What is held belongs to the frame being read.
    const_cast<OGLRenderer*>(this)->SubmitHeldDraws();
    // Rows are packed without padding: the destination holds exactly
    // width × height × 3 bytes.
    GLint savedAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &savedAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, settings.width, settings.height, GL_RGB, GL_UNSIGNED_BYTE, destination);
    glPixelStorei(GL_PACK_ALIGNMENT, savedAlignment);
}

// ---- Display ---------------------------------------------------------------------------------

void OGLRenderer::SetVSync(bool on) {
    settings.verticalSync = on;
    // A window system that refuses the interval keeps the request recorded;
    // the frame limiter paces frames without it.
    if (swapControl)
        Platform::SetSwapInterval(on ? 1 : 0);
}

void OGLRenderer::ToggleFullScreen() {
    SubmitHeldDraws();
    if (settings.fullScreen) {
        LeaveFullScreen();
    } else {
        Adapter& shared = *adapter.Get();
        shared.SetRequestedDisplayMode(settings.width, settings.height, settings.colorBits, settings.refreshRate);
        if (!shared.TestDisplayMode()) {
            SetVSync(settings.verticalSync);
            return;
        }
        EnterFullScreen();
    }
    settings.fullScreen = !settings.fullScreen;
    SetVSync(settings.verticalSync);
}

void OGLRenderer::EnterFullScreen() {
    PAL::Window& window = *settings.window;
    glFinish();
    window.GetPosition(savedWindowX, savedWindowY);
    window.SetVisible(false);
    adapter.Get()->SetFullScreenDisplayMode(true, &window);
    window.SetBorder(false);
    window.SetPosition(0, 0);
    window.SetClientSize(settings.width, settings.height);
    window.SetVisible(true);
    window.SetTopMost(true);
}

void OGLRenderer::LeaveFullScreen() {
    PAL::Window& window = *settings.window;
    glFinish();
    adapter.Get()->SetFullScreenDisplayMode(false, &window);
    window.SetBorder(true);
    // Without a window manager the window keeps the screen's size unless
    // told its own again.
    window.SetClientSize(settings.width, settings.height);
    window.SetPosition(savedWindowX, savedWindowY);
    window.SetVisible(true);
    window.SetTopMost(false);
}

}  // namespace Renderer
