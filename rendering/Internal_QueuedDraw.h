#pragma once
// What the drawing passes read of a queued item. Most copies the blended and
// overlay lists keep are sprites: everything but their colour and matrices is
// shared with the copies queued before them, and their matrices only place,
// turn and scale them in their plane. Such a copy is kept short, in one cache
// line, beside the whole item it shares the rest with.

#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Engine_RenderItem.h"
#include "Internal_StableOrder.h"
#include "Renderer_IRenderer.h"

namespace Engine {

// A queued copy's colour and matrices in short form, and where the list
// that keeps it finds the rest of the item.
//
// The world matrix keeps m0, m1, m4, m5 and its translation, every other
// entry as in the identity; the texture matrix keeps its two scales and its
// translation in s and t, every other entry as in the identity. The other
// entries must hold exactly the identity's bits, so that the matrices come
// back bit for bit.
struct alignas(64) ShortCopy : Renderer::PlanarSprite {
    // The keeper's float of the world holds the bits of the item index.

    // Whether the item's matrices have the short form and its depth is the
    // z of its translation, so that the depth need not be kept either.
    static bool Fits(const RenderItem& item, float depth) { return Fits(item.worldMatrix, item.textureMatrix, depth); }
    static bool Fits(const Math::Matrix4x4& world, const Math::Matrix4x4& texture, float depth);
    // Fits for the depth the queue gives an item, the z its world matrix
    // takes the origin to; that depth is then world.m[14]. Under the short
    // form the z is +0 + m14 (m2, m6 and m10 times zeros first), which is
    // m14's own bits but for -0, which becomes +0, and a signalling NaN,
    // which becomes quiet (and is let through here, as no list keeps a NaN
    // depth short).
    static bool FitsAtWorldDepth(const Math::Matrix4x4& world, const Math::Matrix4x4& texture);
    // The world's half of FitsAtWorldDepth, for a submitter that keeps the
    // answer for as long as its matrix stays.
    static bool WorldFitsAtItsDepth(const Math::Matrix4x4& world);
    // The same for a world whose first three columns are those of one that
    // fits: only its place is looked at.
    static bool MovedWorldFitsAtItsDepth(const Math::Matrix4x4& world);

    // The item's values, taken as if it fits; an item that does not leaves
    // values that are not to be read.
    ShortCopy(const RenderItem& item, uint32_t itemIndex)
        : ShortCopy(item.color, item.worldMatrix, item.textureMatrix, itemIndex) {}
    ShortCopy(const Math::Color& color, const Math::Matrix4x4& world, const Math::Matrix4x4& texture,
              uint32_t itemIndex);
    float Depth() const { return world[6]; }
    // The list's own index of the item the copy belongs to.
    uint32_t ItemIndex() const {
        uint32_t index;
        std::memcpy(&index, &world[7], sizeof index);
        return index;
    }
};

static_assert(sizeof(ShortCopy) == 64, "a short copy is one cache line");

// A short copy is a planar sprite and nothing more, so that short copies
// one after another are planar sprites one after another to a renderer.
static_assert(sizeof(ShortCopy) == sizeof(Renderer::PlanarSprite), "a short copy adds nothing to its sprite");

// Draws of a pass: the item, or short copies one after another that share
// the same whole item, each with the values that differ from it.
struct QueuedDraw {
    // Left unset: a list is sized first and then filled.
    QueuedDraw() {}
    QueuedDraw(const RenderItem* item, const ShortCopy* values, uint32_t count = 1)
        : item(item), values(values), count(count) {}

    // The item, or the whole item the short copies share everything else with.
    const RenderItem* item;
    // The first short copy's colour and matrices; null when the item holds
    // them.
    const ShortCopy* values;
    // How many short copies there are; 1 for the item itself.
    uint32_t count;
};

using DrawList = std::vector<QueuedDraw>;

// The list's items as draws in order (all of them, in the list's own order,
// when the order is empty).
inline void DrawsInOrder(const std::vector<RenderItem>& list, const Order& order, DrawList& draws) {
    draws.clear();
    if (order.empty()) {
        for (const RenderItem& item : list)
            draws.emplace_back(&item, nullptr);
    } else {
        for (const uint32_t index : order)
            draws.emplace_back(&list[index], nullptr);
    }
}

namespace ShortForm {

constexpr uint32_t kOne = 0x3F800000u;
constexpr uint32_t kAll = 0xFFFFFFFFu;

// Sixteen entries' bits, aligned to be read a column at a time.
struct alignas(16) EntryBits {
    uint32_t bits[16];
};

constexpr EntryBits kIdentity = {{kOne, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne}};
// The entries each short form fixes to the identity's bits; it keeps the
// others.
constexpr EntryBits kWorldFixed = {{0, 0, kAll, kAll, 0, 0, kAll, kAll, kAll, kAll, kAll, kAll, 0, 0, 0, kAll}};
constexpr EntryBits kTextureFixed = {
    {0, kAll, kAll, kAll, kAll, 0, kAll, kAll, kAll, kAll, kAll, kAll, 0, 0, kAll, kAll}};

// Whether the fixed entries hold exactly the identity's bits.
inline bool HoldsIdentityWhere(const Math::Matrix4x4& matrix, const EntryBits& fixed) {
#if defined(__SSE2__)
    __m128i differ = _mm_setzero_si128();
    // Unrolled, the masks' all-ones columns fold away.
#pragma GCC unroll 4
    for (int column = 0; column < 4; ++column) {
        const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(matrix.m + 4 * column));
        const __m128i identity = _mm_load_si128(reinterpret_cast<const __m128i*>(kIdentity.bits + 4 * column));
        const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(fixed.bits + 4 * column));
        differ = _mm_or_si128(differ, _mm_and_si128(_mm_xor_si128(values, identity), mask));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi32(differ, _mm_setzero_si128())) == 0xFFFF;
#else
    uint32_t values[16];
    std::memcpy(values, matrix.m, sizeof values);
    uint32_t differ = 0;
    for (int i = 0; i < 16; ++i)
        differ |= (values[i] ^ kIdentity.bits[i]) & fixed.bits[i];
    return differ == 0;
#endif
}

}  // namespace ShortForm

inline bool ShortCopy::Fits(const Math::Matrix4x4& world, const Math::Matrix4x4& texture, float depth) {
    return std::memcmp(&depth, &world.m[14], sizeof depth) == 0 &&
           ShortForm::HoldsIdentityWhere(world, ShortForm::kWorldFixed) &&
           ShortForm::HoldsIdentityWhere(texture, ShortForm::kTextureFixed);
}

inline bool ShortCopy::WorldFitsAtItsDepth(const Math::Matrix4x4& world) {
    uint32_t depthBits;
    std::memcpy(&depthBits, &world.m[14], sizeof depthBits);
    return depthBits != 0x80000000u && ShortForm::HoldsIdentityWhere(world, ShortForm::kWorldFixed);
}

inline bool ShortCopy::MovedWorldFitsAtItsDepth(const Math::Matrix4x4& world) {
    uint32_t place[2];
    std::memcpy(place, &world.m[14], sizeof place);
    return place[0] != 0x80000000u && place[1] == ShortForm::kOne;
}

inline bool ShortCopy::FitsAtWorldDepth(const Math::Matrix4x4& world, const Math::Matrix4x4& texture) {
    return WorldFitsAtItsDepth(world) && ShortForm::HoldsIdentityWhere(texture, ShortForm::kTextureFixed);
}

// Whole 16-byte stores, so that the 16-byte reads of the copy as it is
// drawn do not wait on them.
inline ShortCopy::ShortCopy(const Math::Color& tint, const Math::Matrix4x4& worldMatrix,
                            const Math::Matrix4x4& textureMatrix, uint32_t index)
    : PlanarSprite(tint) {
    const float* w = worldMatrix.m;
    const float* t = textureMatrix.m;
#if defined(__SSE2__)
    const __m128 lastLane = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
    const __m128 indexLane = _mm_castsi128_ps(_mm_slli_si128(_mm_cvtsi32_si128(int(index)), 12));
    _mm_store_ps(world, _mm_movelh_ps(_mm_loadu_ps(w), _mm_loadu_ps(w + 4)));
    _mm_store_ps(world + 4, _mm_or_ps(_mm_andnot_ps(lastLane, _mm_loadu_ps(w + 12)), indexLane));
    // (t0, t0, t5, t5), then (t0, t5, t12, t13).
    const __m128 scales = _mm_shuffle_ps(_mm_loadu_ps(t), _mm_loadu_ps(t + 4), _MM_SHUFFLE(1, 1, 0, 0));
    _mm_store_ps(texture, _mm_shuffle_ps(scales, _mm_loadu_ps(t + 12), _MM_SHUFFLE(1, 0, 2, 0)));
#else
    const float values[12] = {w[0], w[1], w[4], w[5], w[12], w[13], w[14], 0.0f, t[0], t[5], t[12], t[13]};
    std::memcpy(world, values, sizeof world);
    std::memcpy(&world[7], &index, sizeof index);
    std::memcpy(texture, values + 8, sizeof texture);
#endif
}

}  // namespace Engine
