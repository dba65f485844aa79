#include "Internal_DepthOrderedItems.h"

#include <cstring>

namespace Engine {

namespace {

// A float's bits turned so that they compare as unsigned numbers the way the
// floats compare with <: the magnitude counted up or down from the middle of
// the range, so both zeros meet there and the low bits of round values stay
// zero (a radix pass over such a digit is skipped). Not for NaN.
uint32_t OrderedBitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t magnitude = bits & 0x7FFFFFFFu;
    return (bits & 0x80000000u) ? 0x80000000u - magnitude : 0x80000000u + magnitude;
}

// The depth sort's radix digits: 11, 11 and 10 bits of the ordered bits,
// lowest first, and one count per value of each. Depths a few steps apart
// (layers, halves, quarters) differ in their top bits, so the top digit alone
// orders them; a digit every key shares is skipped.
constexpr size_t kDepthDigits = 3;
constexpr unsigned kDepthDigitBits = 11;
constexpr uint32_t kDepthDigitValues = 1u << kDepthDigitBits;
using DepthDigitCounts = uint32_t[kDepthDigits][kDepthDigitValues];

inline uint32_t DepthDigit(uint32_t bits, size_t digit) {
    return (bits >> (kDepthDigitBits * unsigned(digit))) & (kDepthDigitValues - 1);
}

}  // namespace

DepthOrderedItems::~DepthOrderedItems() { ReleaseRunReferences(); }

inline void DepthOrderedItems::CountReferences(const RenderItem& item) {
    if (runReferences.empty() || runReferences.back().effect != item.effect.Get() ||
        runReferences.back().mesh != item.mesh.Get() || runReferences.back().texture != item.texture.Get())
        runReferences.push_back({item.effect.Get(), item.mesh.Get(), item.texture.Get(), 0});
    ++runReferences.back().copies;
}

void DepthOrderedItems::MakeRoomForBookkeeping() {
    runOfItem.reserve(2 * runOfItem.size() + 16);
    runReferences.reserve(2 * runReferences.size() + 16);
}

void DepthOrderedItems::Queue(const RenderItem& item, float depth) {
    if (!flat) {
        if (DepthRun* run = RunFor(depth)) {
            // Room for the bookkeeping comes first, so that once the copy is
            // made nothing can fail and leave its references uncounted.
            if (runOfItem.size() == runOfItem.capacity() || runReferences.size() == runReferences.capacity())
                MakeRoomForBookkeeping();
            run->items.emplace_back(item);
            run->items.back().item.depth = depth;
            runOfItem.push_back(static_cast<uint8_t>(run - runs.data()));
            CountReferences(item);
            return;
        }
        Flatten();
    }
    items.push_back(item);
    items.back().depth = depth;
    depths.push_back(depth);
}

// Null when the depth needs the one array: NaN, or one depth too many.
DepthOrderedItems::DepthRun* DepthOrderedItems::RunFor(float depth) {
    if (depth != depth)
        return nullptr;
    const uint32_t key = OrderedBitsOf(depth);
    for (size_t i = 0; i < runCount; ++i) {
        if (runKeys[i] == key)
            return &runs[i];
    }
    if (runCount == kMaxRuns)
        return nullptr;
    if (runs.size() == runCount)
        runs.emplace_back();
    runKeys[runCount] = key;
    runs[runCount].sortedCount = 0;
    return &runs[runCount++];
}

void DepthOrderedItems::ReleaseRunReferences() {
    for (const SharedReferences& shared : runReferences) {
        if (shared.texture)
            shared.texture->ReleaseReferences(shared.copies);
        if (shared.mesh)
            shared.mesh->ReleaseReferences(shared.copies);
        if (shared.effect)
            shared.effect->ReleaseReferences(shared.copies);
    }
    runReferences.clear();
}

void DepthOrderedItems::Sort(DrawList& drawList) {
    drawList.clear();
    if (flat) {
        SortByDepth();
        AddressesInOrder(items, order, drawList);
        return;
    }
    // The runs' keys are distinct, and there are few of them.
    runOrder.resize(runCount);
    for (size_t i = 0; i < runCount; ++i) {
        size_t j = i;
        for (; j > 0 && runKeys[runOrder[j - 1]] > runKeys[i]; --j)
            runOrder[j] = runOrder[j - 1];
        runOrder[j] = static_cast<uint8_t>(i);
    }
    for (const uint8_t run : runOrder) {
        DepthRun& depthRun = runs[run];
        depthRun.sortedCount = depthRun.items.size();
        for (const RunItem& runItem : depthRun.items)
            drawList.push_back(&runItem.item);
    }
    sortedItemCount = runOfItem.size();
}

DepthOrderedItems::ItemList& DepthOrderedItems::Settled() {
    if (!flat)
        Flatten();
    if (!order.empty()) {
        Reorder(items, order);
        Reorder(depths, order);
        order.clear();
    }
    return items;
}

void DepthOrderedItems::Flatten() {
    items.reserve(runOfItem.size());
    std::array<size_t, kMaxRuns> taken{};
    if (sortedItemCount > 0) {
        for (const uint8_t run : runOrder) {
            DepthRun& depthRun = runs[run];
            for (size_t i = 0; i < depthRun.sortedCount; ++i)
                items.push_back(depthRun.items[i].item);
            taken[run] = depthRun.sortedCount;
        }
    }
    for (size_t i = sortedItemCount; i < runOfItem.size(); ++i) {
        const uint8_t run = runOfItem[i];
        items.push_back(runs[run].items[taken[run]++].item);
    }
    for (const RenderItem& item : items)
        depths.push_back(item.depth);
    EmptyRuns();
    flat = true;
}

void DepthOrderedItems::EmptyRuns() {
    ReleaseRunReferences();
    for (size_t i = 0; i < runCount; ++i)
        runs[i].items.clear();
    runCount = 0;
    runOfItem.clear();
    sortedItemCount = 0;
    runOrder.clear();
}

void DepthOrderedItems::Clear() {
    EmptyRuns();
    flat = false;
    items.clear();
    depths.clear();
    order.clear();
}

// A stable radix sort over the depths kept beside the items, so that the
// sort reads no item: each key holds the depth's bits in an order-keeping
// form above the item's index, so equal depths keep their order. Depths that
// no such form orders (NaN) take the merge sort with < itself.
void DepthOrderedItems::SortByDepth() {
    Settled();
    const size_t count = items.size();
    depthKeys.resize(count);
    DepthDigitCounts counts{};
    bool inOrder = true;
    bool comparable = true;
    uint32_t previousBits = 0;
    for (size_t i = 0; i < count; ++i) {
        const float depth = depths[i];
        comparable = comparable && depth == depth;
        const uint32_t bits = OrderedBitsOf(depth);
        inOrder = inOrder && bits >= previousBits;
        previousBits = bits;
        depthKeys[i] = uint64_t(bits) << 32 | i;
        ++counts[0][DepthDigit(bits, 0)];
        ++counts[1][DepthDigit(bits, 1)];
        ++counts[2][DepthDigit(bits, 2)];
    }
    if (!comparable) {
        StableOrder(count, order, sortScratch, [this](uint32_t a, uint32_t b) { return depths[a] < depths[b]; });
        return;
    }
    if (inOrder)
        return;

    depthScratch.resize(count);
    uint64_t* from = depthKeys.data();
    uint64_t* to = depthScratch.data();
    for (size_t digit = 0; digit < kDepthDigits; ++digit) {
        const auto digitOf = [digit](uint64_t key) { return DepthDigit(uint32_t(key >> 32), digit); };
        uint32_t* slots = counts[digit];
        // A digit shared by every key moves nothing.
        if (slots[digitOf(from[0])] == count)
            continue;
        uint32_t next = 0;
        for (size_t value = 0; value < kDepthDigitValues; ++value) {
            const uint32_t valueCount = slots[value];
            slots[value] = next;
            next += valueCount;
        }
        for (size_t i = 0; i < count; ++i)
            to[slots[digitOf(from[i])]++] = from[i];
        std::swap(from, to);
    }
    order.resize(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = uint32_t(from[i]);
}

}  // namespace Engine
