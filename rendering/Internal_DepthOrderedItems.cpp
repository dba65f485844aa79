#include "Internal_DepthOrderedItems.h"

#include <algorithm>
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

namespace {

static_assert(sizeof(RenderItem) == 216, "a field added to RenderItem must be compared in SameButValues");

// Everything but the colour, the matrices and the depth the same.
inline bool SameButValues(const RenderItem& a, const RenderItem& b) {
    return a.effect.Get() == b.effect.Get() && a.mesh.Get() == b.mesh.Get() && a.texture.Get() == b.texture.Get() &&
           a.meshPart == b.meshPart && a.primitiveType == b.primitiveType && a.colorArray == b.colorArray &&
           a.vertexArray == b.vertexArray && a.vertexCount == b.vertexCount && a.blendSource == b.blendSource &&
           a.blendDestination == b.blendDestination && a.identityView == b.identityView && a.batched == b.batched &&
           a.overlay == b.overlay && a.particle == b.particle;
}

// The references a copy that shares a whole item's takes of its own.
inline void AddReferences(const RenderItem& item) {
    if (Renderer::Effect* effect = item.effect.Get())
        effect->AddReference();
    if (Mesh* mesh = item.mesh.Get())
        mesh->AddReference();
    if (Renderer::ITexture* texture = item.texture.Get())
        texture->AddReference();
}

template <typename Entry>
void MakeRoomFor(std::vector<Entry>& list) {
    if (list.size() == list.capacity())
        list.reserve(2 * list.size() + 16);
}

}  // namespace

void DepthOrderedItems::ShareSpritesWith(Renderer::Effect* effect, Mesh* mesh) {
    spriteEffect = effect;
    spriteMesh = mesh;
}

bool DepthOrderedItems::QueueSpriteMakingRoom(SpriteSubmission sprite) {
    const float depth = sprite.world->m[14];
    const size_t runIndex = RunFor(depth);
    if (runIndex == kNoRun)
        return false;
    DepthRun& run = runs[runIndex];
    if (!HasRoomInRun(run))
        MakeRoomInRun(run);
    std::memcpy(&roomDepthBits, &depth, sizeof roomDepthBits);
    roomRun = runIndex;
    roomLeft = std::min(run.items.capacity() - run.items.size(), runOfItem.capacity() - runOfItem.size()) - 1;
    CopySprite(sprite, runIndex);
    return true;
}

void DepthOrderedItems::MakeRoomInRun(DepthRun& run) {
    MakeRoomFor(run.items);
    MakeRoomFor(runOfItem);
    wholeItems.reserve(runOfItem.capacity());
    runReferences.reserve(runOfItem.capacity());
}

inline uint32_t DepthOrderedItems::KeepWhole(const RenderItem& item) {
    wholeItems.emplace_back(item);
    runReferences.push_back({item.effect.Get(), item.mesh.Get(), item.texture.Get(), 1});
    return static_cast<uint32_t>(wholeItems.size() - 1);
}

// A short copy like the whole item before it shares that item; the first of
// them is that item, with its references.
inline __attribute__((always_inline)) void DepthOrderedItems::QueueInRun(size_t runIndex, const RenderItem& item,
                                                                         float depth) {
    DepthRun& run = runs[runIndex];
    if (!HasRoomInRun(run))
        MakeRoomInRun(run);
    // The copy takes room that QueueSprite may count on.
    ForgetRoom();
    uint32_t itemIndex;
    if (ShortForm::Fits(item, depth)) {
        if (sharedItem != kNoSharedItem && SameButValues(wholeItems[sharedItem].item, item)) {
            AddReferences(item);
            ++runReferences[sharedReferences].copies;
        } else {
            sharedItem = KeepWhole(item);
            sharedReferences = runReferences.size() - 1;
            const bool spriteLike = SpriteSubmission::IsSpriteItem(item) && !item.overlay && spriteEffect &&
                                    spriteMesh && item.effect.Get() == spriteEffect &&
                                    item.mesh.Get() == spriteMesh;
            sharedSprite = spriteLike ? reinterpret_cast<uintptr_t>(item.texture.Get()) : kNoSprite;
        }
        itemIndex = sharedItem;
    } else {
        itemIndex = kWholeItem | KeepWhole(item);
        wholeItems.back().item.depth = depth;
    }
    // A whole item's short copy keeps a place in the run, but only its item
    // index is read.
    PrepareToWrite(run.items);
    run.items.emplace_back(item.color, item.worldMatrix, item.textureMatrix, itemIndex);
    runOfItem.push_back(static_cast<uint8_t>(runIndex));
}

void DepthOrderedItems::Queue(const RenderItem& item, float depth) {
    if (!flat) {
        const size_t run = RunFor(depth);
        if (run != kNoRun) {
            QueueInRun(run, item, depth);
            return;
        }
        Flatten();
    }
    items.push_back(item);
    items.back().depth = depth;
    depths.push_back(depth);
}

RenderItem DepthOrderedItems::WholeItemOf(const DepthRun& run, size_t index) const {
    const ShortCopy& copy = run.items[index];
    const uint32_t itemIndex = ShortForm::ItemIndexOf(copy);
    RenderItem item = wholeItems[itemIndex & ~kWholeItem].item;
    if (!(itemIndex & kWholeItem)) {
        item.color = copy.color;
        copy.ExpandWorld(item.worldMatrix);
        copy.ExpandTexture(item.textureMatrix);
        item.depth = ShortForm::DepthOf(copy);
    }
    return item;
}

// A depth's run is found through its key's slot; the first key to take a
// slot keeps it, and a later one that hashes there is looked for among the
// runs.
size_t DepthOrderedItems::FindOrAddRun(float depth) {
    if (depth != depth)
        return kNoRun;
    const uint32_t key = OrderedBitsOf(depth);
    uint8_t& slot = runInSlot[(key * 0x9E3779B1u) >> (32 - kRunSlotBits)];
    if (slot != 0 && runKeys[slot - 1u] == key)
        return slot - 1u;
    for (size_t i = 0; i < runCount; ++i) {
        if (runKeys[i] == key)
            return i;
    }
    if (runCount == kMaxRuns)
        return kNoRun;
    if (runs.size() == runCount)
        runs.emplace_back();
    runKeys[runCount] = key;
    runs[runCount].sortedCount = 0;
    if (slot == 0)
        slot = static_cast<uint8_t>(runCount + 1);
    return runCount++;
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
        DrawsInOrder(items, order, drawList);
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
    // Every copy could need a draw of its own: the list has room for that
    // first, so that filling it in keeps no count.
    drawList.resize(runOfItem.size());
    QueuedDraw* draw = drawList.data();
    for (const uint8_t run : runOrder) {
        DepthRun& depthRun = runs[run];
        depthRun.sortedCount = depthRun.items.size();
        const ShortCopy* copy = depthRun.items.data();
        const ShortCopy* const end = copy + depthRun.items.size();
        while (copy < end) {
            const uint32_t itemIndex = ShortForm::ItemIndexOf(*copy);
            const RenderItem* item = &wholeItems[itemIndex & ~kWholeItem].item;
            if (itemIndex & kWholeItem) {
                *draw++ = QueuedDraw(item, nullptr);
                ++copy;
                continue;
            }
            // Short copies one after another that share the item are one
            // draw.
            const ShortCopy* next = copy + 1;
            while (next < end && ShortForm::ItemIndexOf(*next) == itemIndex)
                ++next;
            *draw++ = QueuedDraw(item, copy, uint32_t(next - copy));
            copy = next;
        }
    }
    drawList.resize(size_t(draw - drawList.data()));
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
                items.push_back(WholeItemOf(depthRun, i));
            taken[run] = depthRun.sortedCount;
        }
    }
    for (size_t i = sortedItemCount; i < runOfItem.size(); ++i) {
        const uint8_t run = runOfItem[i];
        items.push_back(WholeItemOf(runs[run], taken[run]++));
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
    wholeItems.clear();
    sharedItem = kNoSharedItem;
    sharedSprite = kNoSprite;
    ForgetRoom();
    lastRun = kNoRun;
    runCount = 0;
    runInSlot.fill(0);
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
