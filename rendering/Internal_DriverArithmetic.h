#pragma once
// The arithmetic the renderer repeats on the CPU for held draws, bit for bit
// as the driver does it: the combined matrix and a vertex taken through it.
// Processors with SSE2 take it in vector lanes; the plain path beside it, in
// namespace Plain, takes the same steps one row at a time, for the same bits.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>
#include <cstring>

namespace Renderer {

namespace Plain {

// PlanarModelView below, a row at a time: each row of a column takes the
// steps of that column's lane, in the same order.
class PlanarModelView {
public:
    explicit PlanarModelView(const float* view) {
        std::memcpy(c0, view, sizeof c0);
        std::memcpy(c1, view + 4, sizeof c1);
        std::memcpy(c2, view + 8, sizeof c2);
        std::memcpy(c3, view + 12, sizeof c3);
        for (int row = 0; row < 4; ++row) {
            c2TimesZero[row] = c2[row] * 0.0f;
            c3TimesZero[row] = c3[row] * 0.0f;
            c3TimesOne[row] = c3[row] * 1.0f;
            // The world's third column is (0, 0, 1, 0).
            float sum = 0.0f + c0[row] * 0.0f;
            sum = sum + c1[row] * 0.0f;
            sum = sum + c2[row] * 1.0f;
            column2[row] = sum + c3TimesZero[row];
        }
    }

    bool Form(const float* world, float* product) const {
        // The entries a planar world holds at the identity's, compared as
        // bits.
        static constexpr int kFixed[] = {2, 3, 6, 7, 8, 9, 10, 11, 15};
        for (const int entry : kFixed) {
            const float identity = (entry == 10 || entry == 15) ? 1.0f : 0.0f;
            if (std::memcmp(world + entry, &identity, sizeof identity) != 0)
                return false;
        }
        FormPlanar(world, product);
        return true;
    }

    void FormPlanar(const float* world, float* product) const {
        FormFrom(world[0], world[1], world[4], world[5], world + 12, product);
    }

    void FormShort(const float* kept, float* product) const {
        FormFrom(kept[0], kept[1], kept[2], kept[3], kept + 4, product);
    }

private:
    // From the world's m0, m1, m4 and m5, and its m12, m13 and m14.
    void FormFrom(float m0, float m1, float m4, float m5, const float* place, float* product) const {
        for (int row = 0; row < 4; ++row) {
            product[row] = PlanarRow(row, m0, m1);
            product[4 + row] = PlanarRow(row, m4, m5);
            product[8 + row] = column2[row];
            float sum = 0.0f + c0[row] * place[0];
            sum = sum + c1[row] * place[1];
            sum = sum + c2[row] * place[2];
            product[12 + row] = sum + c3TimesOne[row];
        }
    }

    float PlanarRow(int row, float x, float y) const {
        float sum = 0.0f + c0[row] * x;
        sum = sum + c1[row] * y;
        sum = sum + c2TimesZero[row];
        return sum + c3TimesZero[row];
    }

    float c0[4];
    float c1[4];
    float c2[4];
    float c3[4];
    float c2TimesZero[4];
    float c3TimesZero[4];
    float c3TimesOne[4];
    float column2[4];
};

// DriverProduct and DriverTransformPoint below, a row at a time.
void DriverProduct(bool fused, const float* left, const float* right, float* product);
void DriverTransformPoint(bool fused, const float* matrix, float x, float y, float z, float out[4]);

}  // namespace Plain

#if defined(__SSE2__)

// view × world as Math::Matrix4x4::Multiply forms it, for a world that only
// places, turns and scales in its plane (a sprite's): its entries 2, 3, 6, 7,
// 8, 9, 10, 11 and 15 hold the identity's bits. The products and sums those
// entries take part in are the same for every such world, so they are formed
// once for the view, with the same operations; the rest take Multiply's steps
// in its order. The bits are Multiply's, whatever the view holds, but for
// the sign of a NaN where two NaNs meet: the compiler may swap the operands.
class PlanarModelView {
public:
    // The view's columns, and the products and sums that are the same for
    // every planar world.
    struct Terms {
        __m128 c0;
        __m128 c1;
        __m128 c2;
        __m128 c3;
        __m128 c2TimesZero;
        __m128 c3TimesZero;
        __m128 c3TimesOne;
        __m128 column2;
    };

    explicit PlanarModelView(const float* view) {
        const __m128 c0 = _mm_loadu_ps(view);
        const __m128 c1 = _mm_loadu_ps(view + 4);
        const __m128 c2 = _mm_loadu_ps(view + 8);
        const __m128 c3 = _mm_loadu_ps(view + 12);
        terms.c0 = c0;
        terms.c1 = c1;
        terms.c2 = c2;
        terms.c3 = c3;
        const __m128 zero = _mm_setzero_ps();
        const __m128 one = _mm_set1_ps(1.0f);
        terms.c2TimesZero = _mm_mul_ps(c2, zero);
        terms.c3TimesZero = _mm_mul_ps(c3, zero);
        terms.c3TimesOne = _mm_mul_ps(c3, one);
        // The world's third column is (0, 0, 1, 0).
        __m128 sum = _mm_add_ps(zero, _mm_mul_ps(c0, zero));
        sum = _mm_add_ps(sum, _mm_mul_ps(c1, zero));
        sum = _mm_add_ps(sum, _mm_mul_ps(c2, one));
        terms.column2 = _mm_add_ps(sum, terms.c3TimesZero);
    }

    const Terms& GetTerms() const { return terms; }

    // Writes view × world; false, writing nothing, for a world not of the
    // planar form.
    bool Form(const float* world, float* product) const {
        const __m128 w0 = _mm_loadu_ps(world);
        const __m128 w1 = _mm_loadu_ps(world + 4);
        const __m128 w2 = _mm_loadu_ps(world + 8);
        const __m128 w3 = _mm_loadu_ps(world + 12);
        // (w2, w3, w6, w7) beside (0, 0, 0, 0), (w8 .. w11) beside
        // (0, 0, 1, 0) and w15 beside 1, compared as bits.
        const __m128i one = _mm_castps_si128(_mm_set_ss(1.0f));
        const __m128i fixedOfFirst = _mm_castps_si128(_mm_movehl_ps(w1, w0));
        const __m128i differ = _mm_or_si128(
            _mm_or_si128(fixedOfFirst, _mm_xor_si128(_mm_castps_si128(w2), _mm_slli_si128(one, 8))),
            _mm_andnot_si128(_mm_setr_epi32(-1, -1, -1, 0),
                             _mm_xor_si128(_mm_castps_si128(w3), _mm_slli_si128(one, 12))));
        if (!AllBitsClear(differ))
            return false;
        FormFrom(Lane<0>(w0), Lane<1>(w0), Lane<0>(w1), Lane<1>(w1), w3, product);
        return true;
    }

    // The same for a world the caller knows to be of the planar form.
    void FormPlanar(const float* world, float* product) const {
        const __m128 w0 = _mm_loadu_ps(world);
        const __m128 w1 = _mm_loadu_ps(world + 4);
        FormFrom(Lane<0>(w0), Lane<1>(w0), Lane<0>(w1), Lane<1>(w1), _mm_loadu_ps(world + 12), product);
    }

    // The same from the entries a short form keeps (PlanarSprite::world).
    void FormShort(const float* kept, float* product) const {
        const __m128 turn = _mm_loadu_ps(kept);
        FormFrom(Lane<0>(turn), Lane<1>(turn), Lane<2>(turn), Lane<3>(turn), _mm_loadu_ps(kept + 4), product);
    }

private:
    template <int kLane>
    static __m128 Lane(__m128 value) {
        return _mm_shuffle_ps(value, value, _MM_SHUFFLE(kLane, kLane, kLane, kLane));
    }

    // From the world's m0, m1, m4 and m5, each in every lane, and its fourth
    // column.
    void FormFrom(__m128 m0, __m128 m1, __m128 m4, __m128 m5, __m128 w3, float* product) const {
        const __m128 zero = _mm_setzero_ps();
        const auto planarColumn = [&](__m128 x, __m128 y) {
            __m128 sum = _mm_add_ps(zero, _mm_mul_ps(terms.c0, x));
            sum = _mm_add_ps(sum, _mm_mul_ps(terms.c1, y));
            sum = _mm_add_ps(sum, terms.c2TimesZero);
            return _mm_add_ps(sum, terms.c3TimesZero);
        };
        __m128 place = _mm_add_ps(zero, _mm_mul_ps(terms.c0, Lane<0>(w3)));
        place = _mm_add_ps(place, _mm_mul_ps(terms.c1, Lane<1>(w3)));
        place = _mm_add_ps(place, _mm_mul_ps(terms.c2, Lane<2>(w3)));
        place = _mm_add_ps(place, terms.c3TimesOne);
        _mm_storeu_ps(product, planarColumn(m0, m1));
        _mm_storeu_ps(product + 4, planarColumn(m4, m5));
        _mm_storeu_ps(product + 8, terms.column2);
        _mm_storeu_ps(product + 12, place);
    }

    static bool AllBitsClear(__m128i value) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(value, _mm_setzero_si128())) == 0xFFFF;
    }

    Terms terms;
};
#else
using Plain::PlanarModelView;
#endif

// left × right, column-major, each element summed left to right, as the
// renderer forms it beside a fused or a separate transform; fused only where
// DriverFusesMultiplyAdd.
void DriverProduct(bool fused, const float* left, const float* right, float* product);

// Whether the driver's vertex transform fuses its multiply-adds: Mesa's
// software rasterizer does where the processor can. x86 asks its processor;
// elsewhere the compiler's target tells.
bool DriverFusesMultiplyAdd();

// matrix × (x, y, z, 1), all four rows, fused or not; fused only where
// DriverFusesMultiplyAdd.
void DriverTransformPoint(bool fused, const float* matrix, float x, float y, float z, float out[4]);

// drawCount draws of the same count corners, as the renderer holds them: each
// corner (x, y, z) through projection × modelView (4 floats out) and its
// (s, t) through textureMatrix, or as it is under the identity (2 floats
// out). Fused only where DriverFusesMultiplyAdd.
void DriverTransformCorners(bool fused, const float* projection, const float* modelView, const float* textureMatrix,
                            const float* corners, const float* texCoords, int32_t count, int32_t drawCount,
                            float* positionsOut, float* texCoordsOut);

}  // namespace Renderer
