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

// A queued copy's colour and matrices in short form: a planar sprite, whose
// keeper's float holds the bits of the index of the item in the list that
// keeps it, where the list finds the rest of the item. Copies are kept as
// planar sprites one after another, so that a renderer takes a row of them
// as it is.
//
// The world matrix keeps m0, m1, m4, m5 and its translation, every other
// entry as in the identity; the texture matrix keeps its two scales and its
// translation in s and t, every other entry as in the identity. The other
// entries must hold exactly the identity's bits, so that the matrices come
// back bit for bit.
using ShortCopy = Renderer::PlanarSprite;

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

// Whether the item's matrices have the short form and its depth is the z of
// its translation, so that the depth need not be kept either.
inline bool Fits(const Math::Matrix4x4& world, const Math::Matrix4x4& texture, float depth) {
    return std::memcmp(&depth, &world.m[14], sizeof depth) == 0 && HoldsIdentityWhere(world, kWorldFixed) &&
           HoldsIdentityWhere(texture, kTextureFixed);
}

inline bool Fits(const RenderItem& item, float depth) { return Fits(item.worldMatrix, item.textureMatrix, depth); }

// The world's half of FitsAtWorldDepth, for a submitter that keeps the answer
// for as long as its matrix stays.
inline bool WorldFitsAtItsDepth(const Math::Matrix4x4& world) {
    uint32_t depthBits;
    std::memcpy(&depthBits, &world.m[14], sizeof depthBits);
    return depthBits != 0x80000000u && HoldsIdentityWhere(world, kWorldFixed);
}

// The same for a world whose first three columns are those of one that
// fits: only its place is looked at.
inline bool MovedWorldFitsAtItsDepth(const Math::Matrix4x4& world) {
    uint32_t place[2];
    std::memcpy(place, &world.m[14], sizeof place);
    return place[0] != 0x80000000u && place[1] == kOne;
}

// Fits for the depth the queue gives an item, the z its world matrix takes
// the origin to; that depth is then world.m[14]. Under the short form the z
// is +0 + m14 (m2, m6 and m10 times zeros first), which is m14's own bits but
// for -0, which becomes +0, and a signalling NaN, which becomes quiet (and is
// let through here, as no list keeps a NaN depth short).
inline bool FitsAtWorldDepth(const Math::Matrix4x4& world, const Math::Matrix4x4& texture) {
    return WorldFitsAtItsDepth(world) && HoldsIdentityWhere(texture, kTextureFixed);
}

inline float DepthOf(const ShortCopy& copy) { return copy.world[6]; }

// The list's own index of the item the copy belongs to.
inline uint32_t ItemIndexOf(const ShortCopy& copy) { return copy.GetKeeperBits(); }

}  // namespace ShortForm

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

}  // namespace Engine
