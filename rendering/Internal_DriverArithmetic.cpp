// The held draws' corners taken to clip space on the CPU, bit for bit as the
// driver would take them: the combined matrices, the corners of short ranges
// planned once for a block of draws, and the fused and the separate
// transform, the one the driver uses chosen once for the processor.
//
// The planning, the indices and the lists of draws are shared by two kinds
// of arithmetic: x86's vector lanes, and the plain path that every other
// processor takes, a row at a time. Each row takes the steps of its lane in
// the same order, so both give the same bits.

#include "Internal_DriverArithmetic.h"

// Only x86 can ask its processor for FMA and take the fused way where it has
// it; elsewhere the plain path is the only one.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
#define QUARROW_VECTOR_CORNERS 1
#include <immintrin.h>
#else
#define QUARROW_VECTOR_CORNERS 0
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "Internal_OGLRendererHelpers.h"

namespace Renderer {

namespace {

// A matrix's four columns as the plain path reads them: row r of column c
// is m[4c + r].
struct PlainColumns {
    PlainColumns() = default;
    explicit PlainColumns(const float* matrix) { std::copy_n(matrix, 16, m); }
    float m[16];
};

// ProductColumns below, a row at a time.
inline PlainColumns ProductColumns(const PlainColumns& l, const float* right) {
    PlainColumns product;
    for (int column = 0; column < 4; ++column) {
        const float* r = right + 4 * column;
        for (int row = 0; row < 4; ++row) {
            float sum = l.m[row] * r[0];
            sum = sum + l.m[4 + row] * r[1];
            sum = sum + l.m[8 + row] * r[2];
            product.m[4 * column + row] = sum + l.m[12 + row] * r[3];
        }
    }
    return product;
}

// A planned corner's x, y, z, s and t.
struct PlainCorner {
    static PlainCorner Of(const float values[5]) { return {values[0], values[1], values[2], values[3], values[4]}; }
    float x, y, z, s, t;
};

// What the plain ways share: a planned corner's values stand alone, and a
// transformed corner is its four rows.
struct PlainArithmetic {
    using Corner = PlainCorner;
    using Matrix = PlainColumns;
    using Left = PlainColumns;
    using Rows = std::array<float, 4>;
    static constexpr bool kPairsCorners = false;

    static float Zero() { return 0.0f; }
    static Rows Coordinates(float s, float t) { return {s, t, 0.0f, 0.0f}; }
    static void StorePosition(float* out, const Rows& position) { std::copy_n(position.data(), 4, out); }
    static void StoreTexCoord(float* out, const Rows& texCoord) { std::copy_n(texCoord.data(), 2, out); }
    static bool IsIdentityTexture(const PlanarSprite& sprite) { return Plain::IsIdentityTexture(sprite); }

    // A draw's texture matrix, whole or written out from its short form.
    static PlainColumns TextureColumnsOf(const HeldDrawMatrices& draw) {
        if (!draw.shortTexture)
            return PlainColumns(draw.textureMatrix);
        const float* kept = draw.textureMatrix;
        const float whole[16] = {kept[0], 0, 0, 0, 0, kept[1], 0, 0, 0, 0, 1.0f, 0, kept[2], kept[3], 0, 1.0f};
        return PlainColumns(whole);
    }
};

// The transforms below, a row at a time; std::fma where a lane fuses.
struct PlainFusedTransform : PlainArithmetic {
    static Rows Apply(const PlainColumns& m, float x, float y, float z) {
        Rows rows;
        for (int row = 0; row < 4; ++row) {
            float sum = m.m[row] * x;
            sum = std::fma(m.m[4 + row], y, sum);
            sum = std::fma(m.m[8 + row], z, sum);
            rows[size_t(row)] = std::fma(m.m[12 + row], 1.0f, sum);
        }
        return rows;
    }
};

struct PlainSeparateTransform : PlainArithmetic {
    static Rows Apply(const PlainColumns& m, float x, float y, float z) {
        Rows rows;
        for (int row = 0; row < 4; ++row) {
            float sum = m.m[row] * x;
            sum = sum + m.m[4 + row] * y;
            sum = sum + m.m[8 + row] * z;
            rows[size_t(row)] = sum + m.m[12 + row] * 1.0f;
        }
        return rows;
    }
};

#if QUARROW_VECTOR_CORNERS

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
__attribute__((target("fma"))) inline __m256 ProductColumnPair(const WideColumns& l, __m256 r) {
    __m256 sum = _mm256_mul_ps(l.c0, _mm256_permute_ps(r, 0x00));
    sum = _mm256_add_ps(sum, _mm256_mul_ps(l.c1, _mm256_permute_ps(r, 0x55)));
    sum = _mm256_add_ps(sum, _mm256_mul_ps(l.c2, _mm256_permute_ps(r, 0xAA)));
    return _mm256_add_ps(sum, _mm256_mul_ps(l.c3, _mm256_permute_ps(r, 0xFF)));
}

__attribute__((target("fma"))) inline MatrixColumns ProductColumns(const WideColumns& l, const float* right) {
    const __m256 first = ProductColumnPair(l, _mm256_loadu_ps(right));
    const __m256 second = ProductColumnPair(l, _mm256_loadu_ps(right + 8));
    return MatrixColumns(_mm256_castps256_ps128(first), _mm256_extractf128_ps(first, 1),
                         _mm256_castps256_ps128(second), _mm256_extractf128_ps(second, 1));
}

// A planned corner's x, y, z, s and t, each in all four lanes.
struct VectorCorner {
    static VectorCorner Of(const float values[5]) {
        return {_mm_set1_ps(values[0]), _mm_set1_ps(values[1]), _mm_set1_ps(values[2]), _mm_set1_ps(values[3]),
                _mm_set1_ps(values[4])};
    }
    __m128 x, y, z, s, t;
};

// What the vector ways share.
struct VectorArithmetic {
    using Corner = VectorCorner;
    using Matrix = MatrixColumns;

    static __m128 Zero() { return _mm_setzero_ps(); }
    static __m128 Coordinates(__m128 s, __m128 t) { return _mm_unpacklo_ps(s, t); }
    static void StorePosition(float* out, __m128 position) { _mm_storeu_ps(out, position); }
    static void StoreTexCoord(float* out, __m128 texCoord) {
        _mm_storel_pi(reinterpret_cast<__m64*>(out), texCoord);
    }
    static bool IsIdentityTexture(const PlanarSprite& sprite) { return Renderer::IsIdentityTexture(sprite); }

    // A draw's texture matrix, whole or written out from its short form with
    // the same values.
    static MatrixColumns TextureColumnsOf(const HeldDrawMatrices& draw) {
        if (!draw.shortTexture)
            return MatrixColumns(draw.textureMatrix);
        const __m128 zero = _mm_setzero_ps();
        const __m128 kept = _mm_loadu_ps(draw.textureMatrix);
        const __m128 secondLane = _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, 0));
        return MatrixColumns(_mm_move_ss(zero, kept), _mm_and_ps(kept, secondLane), _mm_setr_ps(0, 0, 1.0f, 0),
                             _mm_or_ps(_mm_movehl_ps(zero, kept), _mm_setr_ps(0, 0, 0, 1.0f)));
    }
};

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
struct FusedTransform : VectorArithmetic {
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

struct SeparateTransform : VectorArithmetic {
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

#endif

// Where the draw's element i comes from in the arrays: straight through
// them, or through 16- or 32-bit indices.
template <class Job>
inline size_t SourceOf(const Job& job, int32_t i) {
    if (!job.indexArray)
        return size_t(i);
    return job.indices16Bit ? size_t(static_cast<const uint16_t*>(job.indexArray)[i])
                            : size_t(static_cast<const uint32_t*>(job.indexArray)[i]);
}

// Long ranges take this loop, every element a corner of its own; short ones
// are planned first.
template <class Transform, bool kTransformTexCoords, class Job, class Matrix>
inline __attribute__((always_inline)) void TransformCornersFrom(const Job& job, const Matrix& matrix,
                                                                const HeldDrawMatrices& draw, float* position,
                                                                float* texCoord) {
    const Matrix textureMatrix = kTransformTexCoords ? Transform::TextureColumnsOf(draw) : Matrix();
    const float* const positionArray = job.positionArray;
    const float* const texCoords = job.texCoords;
    const int32_t end = job.first + job.count;
    for (int32_t i = job.first; i < end; ++i, position += 4, texCoord += 2) {
        const size_t source = SourceOf(job, i);
        const float* p = positionArray + source * 3;
        const float* c = texCoords + source * 2;
        // Applied to (x, y, z, 1) and (s, t, 0, 1).
        Transform::StorePosition(position, Transform::Apply(matrix, p[0], p[1], p[2]));
        if (kTransformTexCoords) {
            Transform::StoreTexCoord(texCoord, Transform::Apply(textureMatrix, c[0], c[1], 0.0f));
        } else {
            texCoord[0] = c[0];
            texCoord[1] = c[1];
        }
    }
}

// The corners of a short range, read once for a whole block of draws. An
// element whose position and coordinates repeat an earlier one's bit for bit
// (a quad's shared corners) would come out the same, so it names the
// earlier one's corner: each draw stores only its distinct corners. A
// corner is the kind of arithmetic's Corner.
template <class Corner>
struct CornerPlan {
    Corner corners[kMostPlannedCorners];
    int32_t cornerCount = 0;
    // The corner each element of the range names, in two registers' worth
    // of lanes.
    alignas(16) uint16_t cornerOf[16] = {};
};

// Each element's position and coordinates, as bits.
using ElementBits = std::array<uint32_t, 5>;
using RangeBits = std::array<ElementBits, kMostPlannedCorners>;

template <class Job>
void ReadRangeBits(const Job& job, RangeBits& range) {
    for (int32_t i = 0; i < job.count; ++i) {
        const size_t source = SourceOf(job, job.first + i);
        ElementBits& bits = range[size_t(i)];
        std::memcpy(bits.data(), job.positionArray + source * 3, 3 * sizeof(float));
        std::memcpy(bits.data() + 3, job.texCoords + source * 2, 2 * sizeof(float));
    }
}

template <class Corner>
void PlanCorners(const RangeBits& range, int32_t count, CornerPlan<Corner>& plan) {
    plan.cornerCount = 0;
    std::fill(std::begin(plan.cornerOf) + count, std::end(plan.cornerOf), uint16_t(0));
    for (int32_t i = 0; i < count; ++i) {
        const ElementBits& bits = range[size_t(i)];
        const int32_t same = int32_t(std::find(range.begin(), range.begin() + i, bits) - range.begin());
        if (same < i) {
            plan.cornerOf[i] = plan.cornerOf[same];
            continue;
        }
        float values[5];
        std::memcpy(values, bits.data(), sizeof values);
        plan.cornerOf[i] = uint16_t(plan.cornerCount);
        plan.corners[plan.cornerCount++] = Corner::Of(values);
    }
}

// Sprites come block after block from one mesh part: the plan of the last
// range whose elements held the same bits is kept for the next.
template <class Corner, class Job>
const CornerPlan<Corner>& PlanFor(const Job& job) {
    struct KeptPlan {
        RangeBits range;
        int32_t count = -1;
        CornerPlan<Corner> plan;
    };
    thread_local KeptPlan kept;
    RangeBits range;
    ReadRangeBits(job, range);
    const size_t bytes = size_t(job.count) * sizeof(ElementBits);
    if (job.count != kept.count || std::memcmp(range.data(), kept.range.data(), bytes) != 0) {
        PlanCorners(range, job.count, kept.plan);
        std::memcpy(kept.range.data(), range.data(), bytes);
        kept.count = job.count;
    }
    return kept.plan;
}

template <class Transform, bool kTransformTexCoords, class Corner, class Matrix>
inline __attribute__((always_inline)) void TransformCornersFrom(const CornerPlan<Corner>& plan, const Matrix& matrix,
                                                                const HeldDrawMatrices& draw, float* positions,
                                                                float* texCoords) {
    const Matrix textureMatrix = kTransformTexCoords ? Transform::TextureColumnsOf(draw) : Matrix();
    for (int32_t i = 0; i < plan.cornerCount; ++i) {
        const Corner& corner = plan.corners[i];
        const auto position = Transform::Apply(matrix, corner.x, corner.y, corner.z);
        const auto texCoord = kTransformTexCoords
                                  ? Transform::Apply(textureMatrix, corner.s, corner.t, Transform::Zero())
                                  : Transform::Coordinates(corner.s, corner.t);
        Transform::StorePosition(positions + size_t(i) * 4, position);
        Transform::StoreTexCoord(texCoords + size_t(i) * 2, texCoord);
    }
}

// The matrices of a block's draws, as the held run lists them.
struct HeldDrawList {
    const HeldDrawMatrices* draws;
    const HeldDrawMatrices& operator[](size_t i) const { return draws[i]; }
};

// The matrices of a block of planar sprites, read from the sprites
// themselves. Under the identity view (a job without a planar view) each
// world is written out whole as its model-view matrix, into the scratch
// matrices.
template <class Arithmetic>
struct PlanarDrawList {
    const PlanarSprite* sprites;
    Math::Matrix4x4* scratch;
    HeldDrawMatrices operator[](size_t i) const {
        const PlanarSprite& sprite = sprites[i];
        const bool transformTexCoords = !Arithmetic::IsIdentityTexture(sprite);
        if (!scratch)
            return {sprite.world, sprite.texture, transformTexCoords, true, true};
        sprite.ExpandWorld(scratch[i]);
        return {scratch[i].m, sprite.texture, transformTexCoords, true};
    }
};

// Each draw's combined matrix is formed here too, with the same instructions
// as the corners. The corners come from the job's arrays or from its plan;
// each draw stores cornersPerDraw of them.
template <class Transform, class Corners, class Job, class Draws>
inline __attribute__((always_inline)) void TransformDraws(const Corners& corners, const Job& job, const Draws& draws,
                                                          size_t drawCount, int32_t cornersPerDraw) {
    float* position = job.positions;
    float* texCoord = job.coordinates;
    const typename Transform::Left projection(job.projection);
    for (size_t i = 0; i < drawCount; ++i) {
        const HeldDrawMatrices& draw = draws[i];
        float planarModelView[16];
        const float* modelView = draw.modelView;
        if (draw.shortWorld) {
            job.planarView->FormShort(modelView, planarModelView);
            modelView = planarModelView;
        }
        const typename Transform::Matrix matrix = ProductColumns(projection, modelView);
        if (draw.transformTexCoords)
            TransformCornersFrom<Transform, true>(corners, matrix, draw, position, texCoord);
        else
            TransformCornersFrom<Transform, false>(corners, matrix, draw, position, texCoord);
        position += size_t(cornersPerDraw) * 4;
        texCoord += size_t(cornersPerDraw) * 2;
    }
}

// Each draw's elements name its corners, numbered on from the first
// vertex, one corner each.
template <class Job>
void IndexHeldElements(const Job& job, size_t drawCount) {
    uint16_t* index = job.indices;
    uint32_t base = job.firstVertex;
    for (size_t draw = 0; draw < drawCount; ++draw, base += uint32_t(job.count)) {
        for (int32_t i = 0; i < job.count; ++i)
            *index++ = uint16_t(base + uint32_t(i));
    }
}

// The same through the plan's map, for the plain path.
template <class Job>
void IndexHeldElements(const Job& job, const CornerPlan<PlainCorner>& plan, size_t drawCount) {
    uint16_t* index = job.indices;
    uint32_t base = job.firstVertex;
    for (size_t draw = 0; draw < drawCount; ++draw, base += uint32_t(plan.cornerCount)) {
        for (int32_t i = 0; i < job.count; ++i)
            *index++ = uint16_t(base + plan.cornerOf[i]);
    }
}

#if QUARROW_VECTOR_CORNERS

// The planned corners two at a time, one in each half of 256 bits: each
// half takes the steps of FusedTransform::Apply. An odd last corner is
// paired with itself. Their coordinates go four corners at a time, each
// lane a row of one corner's, so that a draw's coordinates are stored whole;
// a last group of fewer repeats its last corner and is stored in part.
struct CornerPairs {
    struct Pair {
        __m256 x, y, z;
    };
    struct Quad {
        // Each corner's s, then t, in both lanes of its (s, t); and the
        // (s, t) themselves.
        __m256 s, t, st;
    };
    __attribute__((target("fma"))) explicit CornerPairs(const CornerPlan<VectorCorner>& plan) {
        for (int32_t i = 0; i < plan.cornerCount; i += 2) {
            const VectorCorner& a = plan.corners[i];
            const VectorCorner& b = plan.corners[std::min(i + 1, plan.cornerCount - 1)];
            pairs[pairCount++] = {_mm256_set_m128(b.x, a.x), _mm256_set_m128(b.y, a.y), _mm256_set_m128(b.z, a.z)};
        }
        fullPairs = plan.cornerCount / 2;
        for (int32_t i = 0; i < plan.cornerCount; i += 4) {
            float s[4];
            float t[4];
            for (int32_t k = 0; k < 4; ++k) {
                const VectorCorner& corner = plan.corners[std::min(i + k, plan.cornerCount - 1)];
                s[k] = _mm_cvtss_f32(corner.s);
                t[k] = _mm_cvtss_f32(corner.t);
            }
            quads[quadCount++] = {_mm256_setr_ps(s[0], s[0], s[1], s[1], s[2], s[2], s[3], s[3]),
                                  _mm256_setr_ps(t[0], t[0], t[1], t[1], t[2], t[2], t[3], t[3]),
                                  _mm256_setr_ps(s[0], t[0], s[1], t[1], s[2], t[2], s[3], t[3])};
        }
        fullQuads = plan.cornerCount / 4;
        const int32_t tailFloats = 2 * (plan.cornerCount % 4);
        tailMask = _mm256_setr_epi32(0 < tailFloats ? -1 : 0, 1 < tailFloats ? -1 : 0, 2 < tailFloats ? -1 : 0,
                                     3 < tailFloats ? -1 : 0, 4 < tailFloats ? -1 : 0, 5 < tailFloats ? -1 : 0, 0, 0);
    }
    Pair pairs[(kMostPlannedCorners + 1) / 2];
    int32_t pairCount = 0;
    int32_t fullPairs = 0;
    Quad quads[(kMostPlannedCorners + 3) / 4];
    int32_t quadCount = 0;
    int32_t fullQuads = 0;
    __m256i tailMask;
};

// A combined matrix's columns, each in both halves of 256 bits.
struct WideMatrix {
    __m256 c0, c1, c2, c3;
};

// From the product's columns taken two at a time (ProductColumnPair).
__attribute__((target("fma"))) inline WideMatrix WideMatrixOf(__m256 first, __m256 second) {
    return {_mm256_permute2f128_ps(first, first, 0x00), _mm256_permute2f128_ps(first, first, 0x11),
            _mm256_permute2f128_ps(second, second, 0x00), _mm256_permute2f128_ps(second, second, 0x11)};
}

// Rows s and t of a draw's texture matrix, each element beside its
// neighbour in the row below in every pair of lanes: entries 0 and 1, 4 and
// 5, 8 and 9, 12 and 13, whole or written out from the short form.
struct TextureRows {
    __m256 c0, c1, c2, c3;
};

__attribute__((target("fma"))) inline __m256 EntryPair(const float* entries) {
    double pair;
    std::memcpy(&pair, entries, sizeof pair);
    return _mm256_castpd_ps(_mm256_set1_pd(pair));
}

__attribute__((target("fma"))) inline TextureRows TextureRowsOf(const HeldDrawMatrices& draw) {
    const float* m = draw.textureMatrix;
    if (!draw.shortTexture)
        return {EntryPair(m), EntryPair(m + 4), EntryPair(m + 8), EntryPair(m + 12)};
    // (m0, m5) in every pair; m1 and m4 are zeros, as are m8 and m9.
    const __m256 scales = EntryPair(m);
    const __m256 firstOfPair = _mm256_castsi256_ps(_mm256_setr_epi32(-1, 0, -1, 0, -1, 0, -1, 0));
    return {_mm256_and_ps(scales, firstOfPair), _mm256_andnot_ps(firstOfPair, scales), _mm256_setzero_ps(),
            EntryPair(m + 2)};
}

// With kCorners 0 for any number of corners, or the number every draw has
// (a quad's four), so that the loops unroll.
template <int32_t kCorners, bool kTransformTexCoords>
__attribute__((target("fma"))) inline void TransformCornersFrom(const CornerPairs& corners, const WideMatrix& matrix,
                                                                const HeldDrawMatrices& draw, float* positions,
                                                                float* texCoords) {
    const int32_t pairCount = kCorners ? (kCorners + 1) / 2 : corners.pairCount;
    const int32_t fullPairs = kCorners ? kCorners / 2 : corners.fullPairs;
    const int32_t quadCount = kCorners ? (kCorners + 3) / 4 : corners.quadCount;
    const int32_t fullQuads = kCorners ? kCorners / 4 : corners.fullQuads;
    const __m256 one = _mm256_set1_ps(1.0f);
    for (int32_t i = 0; i < pairCount; ++i) {
        const CornerPairs::Pair& pair = corners.pairs[i];
        __m256 position = _mm256_mul_ps(matrix.c0, pair.x);
        position = _mm256_fmadd_ps(matrix.c1, pair.y, position);
        position = _mm256_fmadd_ps(matrix.c2, pair.z, position);
        position = _mm256_fmadd_ps(matrix.c3, one, position);
        if (i < fullPairs)
            _mm256_storeu_ps(positions + 8 * i, position);
        else
            _mm_storeu_ps(positions + 8 * i, _mm256_castps256_ps128(position));
    }
    const TextureRows rows = kTransformTexCoords ? TextureRowsOf(draw) : TextureRows();
    for (int32_t i = 0; i < quadCount; ++i) {
        const CornerPairs::Quad& quad = corners.quads[i];
        __m256 texCoord = quad.st;
        if (kTransformTexCoords) {
            texCoord = _mm256_mul_ps(rows.c0, quad.s);
            texCoord = _mm256_fmadd_ps(rows.c1, quad.t, texCoord);
            texCoord = _mm256_fmadd_ps(rows.c2, _mm256_setzero_ps(), texCoord);
            texCoord = _mm256_fmadd_ps(rows.c3, one, texCoord);
        }
        if (i < fullQuads)
            _mm256_storeu_ps(texCoords + 8 * i, texCoord);
        else
            _mm256_maskstore_ps(texCoords + 8 * i, corners.tailMask, texCoord);
    }
}

// The view of a block of planar worlds in both halves of 256 bits, so that
// each world's model-view matrix is formed two columns at a time.
struct WidePlanarView {
    __attribute__((target("fma"))) explicit WidePlanarView(const PlanarModelView::Terms& terms)
        : c0(_mm256_set_m128(terms.c0, terms.c0)),
          c1(_mm256_set_m128(terms.c1, terms.c1)),
          c2TimesZero(_mm256_set_m128(terms.c2TimesZero, terms.c2TimesZero)),
          c3TimesZero(_mm256_set_m128(terms.c3TimesZero, terms.c3TimesZero)),
          terms(terms) {}
    __m256 c0, c1, c2TimesZero, c3TimesZero;
    const PlanarModelView::Terms& terms;
};

// PlanarModelView::FormShort, each lane with the same steps: the first two
// columns of the model-view matrix side by side, then the last two.
__attribute__((target("fma"))) inline void FormShortWide(const WidePlanarView& view, const float* kept,
                                                         __m256& first, __m256& second) {
    const __m256 turn = _mm256_broadcast_ps(reinterpret_cast<const __m128*>(kept));
    const __m256 x = _mm256_permutevar_ps(turn, _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2));
    const __m256 y = _mm256_permutevar_ps(turn, _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3));
    __m256 sum = _mm256_add_ps(_mm256_setzero_ps(), _mm256_mul_ps(view.c0, x));
    sum = _mm256_add_ps(sum, _mm256_mul_ps(view.c1, y));
    sum = _mm256_add_ps(sum, view.c2TimesZero);
    first = _mm256_add_ps(sum, view.c3TimesZero);
    const PlanarModelView::Terms& terms = view.terms;
    __m128 place = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(terms.c0, _mm_broadcast_ss(kept + 4)));
    place = _mm_add_ps(place, _mm_mul_ps(terms.c1, _mm_broadcast_ss(kept + 5)));
    place = _mm_add_ps(place, _mm_mul_ps(terms.c2, _mm_broadcast_ss(kept + 6)));
    place = _mm_add_ps(place, terms.c3TimesOne);
    second = _mm256_set_m128(place, terms.column2);
}

// TransformDraws for the planned corners in pairs, where each product
// column stays in both halves, and a planar world's model-view matrix is
// formed in the same registers. kCorners as for TransformCornersFrom.
template <int32_t kCorners, class Draws>
__attribute__((target("fma"))) inline void TransformPairedDraws(const CornerPairs& corners, const HeldCorners& job,
                                                                const Draws& draws, size_t drawCount,
                                                                int32_t cornersPerDraw) {
    float* position = job.positions;
    float* texCoord = job.coordinates;
    const WideColumns projection(job.projection);
    // Only a block with short worlds has a planar view.
    const PlanarModelView::Terms noTerms{};
    const WidePlanarView view(job.planarView ? job.planarView->GetTerms() : noTerms);
    for (size_t i = 0; i < drawCount; ++i) {
        const HeldDrawMatrices& draw = draws[i];
        __m256 first;
        __m256 second;
        if (draw.shortWorld) {
            FormShortWide(view, draw.modelView, first, second);
        } else {
            first = _mm256_loadu_ps(draw.modelView);
            second = _mm256_loadu_ps(draw.modelView + 8);
        }
        const WideMatrix matrix =
            WideMatrixOf(ProductColumnPair(projection, first), ProductColumnPair(projection, second));
        if (draw.transformTexCoords)
            TransformCornersFrom<kCorners, true>(corners, matrix, draw, position, texCoord);
        else
            TransformCornersFrom<kCorners, false>(corners, matrix, draw, position, texCoord);
        position += size_t(cornersPerDraw) * 4;
        texCoord += size_t(cornersPerDraw) * 2;
    }
}

// The same through the plan's map, all of a draw's indices at once. Its
// stores run up to kIndexSlack indices past the draw's.
void IndexHeldElements(const HeldCorners& job, const CornerPlan<VectorCorner>& plan, size_t drawCount) {
    const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(plan.cornerOf));
    const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(plan.cornerOf + 8));
    uint16_t* index = job.indices;
    uint32_t base = job.firstVertex;
    // Read once: the stores could alias them.
    const uint32_t cornerCount = uint32_t(plan.cornerCount);
    const int32_t elementCount = job.count;
    for (size_t draw = 0; draw < drawCount; ++draw, base += cornerCount, index += elementCount) {
        const __m128i first = _mm_set1_epi16(int16_t(base));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index), _mm_add_epi16(low, first));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index + 8), _mm_add_epi16(high, first));
    }
}

#endif

// Returns how many corners each draw stored.
template <class Transform, class Job, class Draws>
inline __attribute__((always_inline)) int32_t TransformHeldCorners(const Job& job, const Draws& draws,
                                                                   size_t drawCount) {
    if (job.count > kMostPlannedCorners) {
        TransformDraws<Transform>(job, job, draws, drawCount, job.count);
        IndexHeldElements(job, drawCount);
        return job.count;
    }
    const CornerPlan<typename Transform::Corner>& plan = PlanFor<typename Transform::Corner>(job);
    if constexpr (Transform::kPairsCorners) {
        // Only the fused vector way takes corners in pairs. A quad's four
        // corners, a sprite's, take the unrolled loops.
#if QUARROW_VECTOR_CORNERS
        const CornerPairs corners(plan);
        if (plan.cornerCount == 4)
            TransformPairedDraws<4>(corners, job, draws, drawCount, 4);
        else
            TransformPairedDraws<0>(corners, job, draws, drawCount, plan.cornerCount);
#endif
    } else {
        TransformDraws<Transform>(plan, job, draws, drawCount, plan.cornerCount);
    }
    IndexHeldElements(job, plan, drawCount);
    return plan.cornerCount;
}

// The plain path's, for a job with either view.
template <class Transform, class Job>
int32_t TransformHeldCornersPlain(const Job& job, const HeldDrawMatrices* draws, size_t drawCount) {
    return TransformHeldCorners<Transform>(job, HeldDrawList{draws}, drawCount);
}

template <class Transform, class Job>
int32_t TransformPlanarCornersPlain(const Job& job, const PlanarSprite* sprites, size_t spriteCount,
                                    Math::Matrix4x4* scratch) {
    return TransformHeldCorners<Transform>(job, PlanarDrawList<Transform>{sprites, scratch}, spriteCount);
}

// The same of a chosen way.
template <class Job>
int32_t PlainHeldCorners(bool fused, const Job& job, const HeldDrawMatrices* draws, size_t drawCount) {
    return fused ? TransformHeldCornersPlain<PlainFusedTransform>(job, draws, drawCount)
                 : TransformHeldCornersPlain<PlainSeparateTransform>(job, draws, drawCount);
}

template <class Job>
int32_t PlainPlanarCorners(bool fused, const Job& job, const PlanarSprite* sprites, size_t spriteCount,
                           Math::Matrix4x4* scratch) {
    return fused ? TransformPlanarCornersPlain<PlainFusedTransform>(job, sprites, spriteCount, scratch)
                 : TransformPlanarCornersPlain<PlainSeparateTransform>(job, sprites, spriteCount, scratch);
}

#if QUARROW_VECTOR_CORNERS

__attribute__((target("fma"))) int32_t TransformHeldCornersFused(const HeldCorners& job,
                                                                 const HeldDrawMatrices* draws, size_t drawCount) {
    return TransformHeldCorners<FusedTransform>(job, HeldDrawList{draws}, drawCount);
}

int32_t TransformHeldCornersSeparate(const HeldCorners& job, const HeldDrawMatrices* draws, size_t drawCount) {
    return TransformHeldCorners<SeparateTransform>(job, HeldDrawList{draws}, drawCount);
}

__attribute__((target("fma"))) int32_t TransformPlanarCornersFused(const HeldCorners& job,
                                                                   const PlanarSprite* sprites, size_t spriteCount,
                                                                   Math::Matrix4x4* scratch) {
    return TransformHeldCorners<FusedTransform>(job, PlanarDrawList<VectorArithmetic>{sprites, scratch}, spriteCount);
}

int32_t TransformPlanarCornersSeparate(const HeldCorners& job, const PlanarSprite* sprites, size_t spriteCount,
                                       Math::Matrix4x4* scratch) {
    return TransformHeldCorners<SeparateTransform>(job, PlanarDrawList<VectorArithmetic>{sprites, scratch},
                                                   spriteCount);
}

#else

// Without the x86 check the compiler's target tells: Mesa's software
// rasterizer fuses where the processor has fused multiply-adds, and every
// arm64 processor has them.
#if defined(__FP_FAST_FMAF) || defined(__ARM_FEATURE_FMA)
constexpr bool kProcessorFuses = true;
#else
constexpr bool kProcessorFuses = false;
#endif

#endif

}  // namespace

namespace Plain {

void DriverProduct(bool, const float* left, const float* right, float* product) {
    // Both ways form the product with the same steps.
    std::copy_n(ProductColumns(PlainColumns(left), right).m, 16, product);
}

void DriverTransformPoint(bool fused, const float* matrix, float x, float y, float z, float out[4]) {
    const PlainColumns columns(matrix);
    const PlainArithmetic::Rows rows = fused ? PlainFusedTransform::Apply(columns, x, y, z)
                                             : PlainSeparateTransform::Apply(columns, x, y, z);
    std::copy_n(rows.data(), 4, out);
}

int32_t DriverHeldCorners(bool fused, const HeldCorners& job, const HeldDrawMatrices* draws, size_t drawCount) {
    return PlainHeldCorners(fused, job, draws, drawCount);
}

int32_t DriverPlanarCorners(bool fused, const HeldCorners& job, const PlanarSprite* sprites, size_t spriteCount,
                            Math::Matrix4x4* scratch) {
    return PlainPlanarCorners(fused, job, sprites, spriteCount, scratch);
}

}  // namespace Plain

#if QUARROW_VECTOR_CORNERS

const HeldCornerTransform g_holdCorners = g_processorFuses ? TransformHeldCornersFused : TransformHeldCornersSeparate;
const PlanarCornerTransform g_holdPlanarCorners =
    g_processorFuses ? TransformPlanarCornersFused : TransformPlanarCornersSeparate;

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

int32_t DriverHeldCorners(bool fused, const HeldCorners& job, const HeldDrawMatrices* draws, size_t drawCount) {
    return fused ? TransformHeldCornersFused(job, draws, drawCount)
                 : TransformHeldCornersSeparate(job, draws, drawCount);
}

int32_t DriverPlanarCorners(bool fused, const HeldCorners& job, const PlanarSprite* sprites, size_t spriteCount,
                            Math::Matrix4x4* scratch) {
    return fused ? TransformPlanarCornersFused(job, sprites, spriteCount, scratch)
                 : TransformPlanarCornersSeparate(job, sprites, spriteCount, scratch);
}

#else

const HeldCornerTransform g_holdCorners = kProcessorFuses
                                              ? TransformHeldCornersPlain<PlainFusedTransform, HeldCorners>
                                              : TransformHeldCornersPlain<PlainSeparateTransform, HeldCorners>;
const PlanarCornerTransform g_holdPlanarCorners =
    kProcessorFuses ? TransformPlanarCornersPlain<PlainFusedTransform, HeldCorners>
                    : TransformPlanarCornersPlain<PlainSeparateTransform, HeldCorners>;

void DriverProduct(bool fused, const float* left, const float* right, float* product) {
    Plain::DriverProduct(fused, left, right, product);
}

bool DriverFusesMultiplyAdd() { return kProcessorFuses; }

void DriverTransformPoint(bool fused, const float* matrix, float x, float y, float z, float out[4]) {
    Plain::DriverTransformPoint(fused, matrix, x, y, z, out);
}

int32_t DriverHeldCorners(bool fused, const HeldCorners& job, const HeldDrawMatrices* draws, size_t drawCount) {
    return PlainHeldCorners(fused, job, draws, drawCount);
}

int32_t DriverPlanarCorners(bool fused, const HeldCorners& job, const PlanarSprite* sprites, size_t spriteCount,
                            Math::Matrix4x4* scratch) {
    return PlainPlanarCorners(fused, job, sprites, spriteCount, scratch);
}

#endif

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
    DriverHeldCorners(fused, job, draws.data(), draws.size());
    // Each element gets the corner its index names.
    for (size_t i = 0; i < elementCount; ++i) {
        std::copy_n(positions.data() + size_t(indices[i]) * 4, 4, positionsOut + i * 4);
        std::copy_n(coordinates.data() + size_t(indices[i]) * 2, 2, texCoordsOut + i * 2);
    }
}

}  // namespace Renderer
