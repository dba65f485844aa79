#pragma once
// A list of render items drawn by depth, the smallest first, with equal
// depths in the order they were queued.
//
// While the list holds few distinct depths (a scene's layers), each depth
// keeps its items in a run of its own: drawing them in order then reads each
// run front to back, and only the runs are sorted. A run keeps its copies
// short where it can (see ShortCopy), and the rest whole in a table beside.
// More depths than that, or a depth that compares with nothing (NaN), turn
// the list into one array sorted by depth when it is drawn.

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Engine_RenderItem.h"
#include "Internal_QueuedDraw.h"
#include "Internal_StableOrder.h"

namespace Engine {

class DepthOrderedItems {
public:
    using ItemList = std::vector<RenderItem>;

    DepthOrderedItems() = default;
    DepthOrderedItems(const DepthOrderedItems&) = delete;
    DepthOrderedItems& operator=(const DepthOrderedItems&) = delete;
    ~DepthOrderedItems();

    // The effect and the mesh every sprite queued through QueueSprite comes
    // with, which the list keeps no references of: a sprite is then told
    // from the shared item by its texture alone.
    void ShareSpritesWith(Renderer::Effect* effect, Mesh* mesh);
    // Queues a copy of the item with the depth written into it.
    void Queue(const RenderItem& item, float depth);
    // Queues the sprite's item as Queue would at the z its world matrix
    // takes the origin to, when that keeps it as a short copy sharing the
    // whole item before it; otherwise queues nothing and returns false.
    bool QueueSprite(const SpriteSubmission& sprite);
    // Fills the list with all items' draws in drawing order. They stay good
    // until the next Queue, Settled or Clear.
    void Sort(DrawList& drawList);
    // The items as one array: those the last Sort covered in drawing order,
    // then those queued since in the order they came.
    ItemList& Settled();
    void Clear();

private:
    static constexpr size_t kMaxRuns = 32;

    // A whole copy kept for the runs. It is never destroyed on its own: the
    // list releases the references of all its runs' copies at once, from
    // runReferences, so emptying the runs reads none of the copies.
    struct RunItem {
        explicit RunItem(const RenderItem& from) : item(from) {}
        // Moved only when the run grows: the new copy takes references of
        // its own and the old one lets go of its.
        RunItem(RunItem&& other) noexcept : item(other.item) { other.item.~RenderItem(); }
        RunItem& operator=(const RunItem&) = delete;
        ~RunItem() {}

        union {
            RenderItem item;
        };
    };

    // Copies queued one after another with the same effect, mesh and
    // texture, and so holding references to the same three objects.
    struct SharedReferences {
        Renderer::Effect* effect;
        Mesh* mesh;
        Renderer::ITexture* texture;
        int32_t copies;
    };

    // The items of one depth, by the depth's ordered bits. Each copy's item
    // index names the whole item in wholeItems it shares the rest with, or
    // (kWholeItem set) the one it is kept as.
    struct DepthRun {
        std::vector<ShortCopy> items;
        // How many of the items the last Sort covered.
        size_t sortedCount = 0;
    };

    static constexpr uint32_t kNoSharedItem = 0xFFFFFFFFu;
    static constexpr uint32_t kWholeItem = 0x80000000u;

    static constexpr size_t kNoRun = kMaxRuns;

    size_t RunFor(float depth);
    // QueueSprite once its sprite is known to share the item, when no room
    // is known in the run of its depth. A copy of the submission, so that
    // the submitter need not keep its own in memory.
    bool QueueSpriteMakingRoom(SpriteSubmission sprite);
    void CopySprite(const SpriteSubmission& sprite, size_t runIndex);
    // Forgets the room known in a run.
    void ForgetRoom() { roomLeft = 0; }
    size_t FindOrAddRun(float depth);
    static void PrepareToWrite(const std::vector<ShortCopy>& copies);
    void QueueInRun(size_t runIndex, const RenderItem& item, float depth);
    bool HasRoomInRun(const DepthRun& run) const;
    void MakeRoomInRun(DepthRun& run);
    // Keeps a whole copy of the item, with its references; returns its index.
    uint32_t KeepWhole(const RenderItem& item);
    RenderItem WholeItemOf(const DepthRun& run, size_t index) const;
    // Releases the references of the runs' copies.
    void ReleaseRunReferences();
    // Moves every item into the one array, in the order Settled gives.
    void Flatten();
    // Empties the runs, keeping their storage.
    void EmptyRuns();
    void SortByDepth();

    // Whether the items are in the one array rather than in runs.
    bool flat = false;
    // The first runCount runs are in use; the others keep their storage.
    std::vector<DepthRun> runs;
    // The references the runs' copies hold, in the order queued.
    std::vector<SharedReferences> runReferences;
    // The runs' whole items: those kept whole, and those short copies share
    // everything but their values with.
    std::vector<RunItem> wholeItems;
    // The whole item the next short copy may share, if it is like it, and
    // its entry in runReferences.
    uint32_t sharedItem = kNoSharedItem;
    size_t sharedReferences = 0;
    // Given by ShareSpritesWith, or null.
    Renderer::Effect* spriteEffect = nullptr;
    Mesh* spriteMesh = nullptr;
    // The shared item's texture as a number, when the item is a sprite's
    // (SpriteSubmission::IsSpriteItem), not an overlay, with the sprites'
    // effect and mesh: all a sprite is compared with. Otherwise kNoSprite,
    // which is odd and so names no texture.
    static constexpr uintptr_t kNoSprite = 1;
    uintptr_t sharedSprite = kNoSprite;
    // Room in the run of the depth with these bits for this many more
    // copies, and as many more items.
    uint32_t roomDepthBits = 0;
    size_t roomRun = 0;
    size_t roomLeft = 0;
    // The depth's bits RunFor found last and its run; kNoRun when none.
    uint32_t lastDepthBits = 0;
    size_t lastRun = kNoRun;
    std::array<uint32_t, kMaxRuns> runKeys{};
    // For each slot of keys, one plus the run of the key that took it, or 0.
    static constexpr unsigned kRunSlotBits = 7;
    std::array<uint8_t, size_t(1) << kRunSlotBits> runInSlot{};
    size_t runCount = 0;
    // The run of each item, in the order queued, and how many of them the
    // last Sort covered.
    std::vector<uint8_t> runOfItem;
    size_t sortedItemCount = 0;
    // The runs in drawing order, as the last Sort left them.
    std::vector<uint8_t> runOrder;

    // The one array, with each item's depth beside it and its drawing order.
    ItemList items;
    std::vector<float> depths;
    Order order;
    Order sortScratch;
    // Depth sort keys: ordered depth bits above the item's index.
    std::vector<uint64_t> depthKeys;
    std::vector<uint64_t> depthScratch;
};

// Inline, as every sprite a frame draws comes through QueueSprite.

// Each short copy takes a cache line of its own, which last held something
// else, and the runs take turns: the line a few copies on is fetched while
// this one is written, rather than one line at a time as each copy is
// stored. A line past the storage is fetched for nothing, but a prefetch
// never faults, so the address needs no check. Inlined by force: as a call
// of its own, which only reads, the compiler drops it as having no effect.
inline __attribute__((always_inline)) void DepthOrderedItems::PrepareToWrite(const std::vector<ShortCopy>& copies) {
    constexpr size_t kCopiesAhead = 4;
    const uintptr_t end = reinterpret_cast<uintptr_t>(copies.data() + copies.size());
    __builtin_prefetch(reinterpret_cast<const void*>(end + kCopiesAhead * sizeof(ShortCopy)), 1);
}

// Room for everything comes first, so that once the copy is made nothing can
// fail and leave its references uncounted. Each item queued adds one to
// runOfItem and at most one to wholeItems and runReferences, so while these
// two have runOfItem's capacity, room in runOfItem is room in all three.
inline bool DepthOrderedItems::HasRoomInRun(const DepthRun& run) const {
    return run.items.size() < run.items.capacity() && runOfItem.size() < runOfItem.capacity();
}

// kNoRun when the depth needs the one array: NaN, or one depth too many.
// Items come in runs of one depth, so the depth found last is looked at
// first, by its bits.
inline size_t DepthOrderedItems::RunFor(float depth) {
    uint32_t depthBits;
    std::memcpy(&depthBits, &depth, sizeof depthBits);
    if (depthBits == lastDepthBits && lastRun != kNoRun)
        return lastRun;
    const size_t run = FindOrAddRun(depth);
    if (run != kNoRun) {
        lastDepthBits = depthBits;
        lastRun = run;
    }
    return run;
}

// The steps of QueueInRun's sharing path, read from the sprite's values.
// Every test comes before the first change, so a sprite turned away leaves
// the list as it was. While sprites come one after another at the same
// depth, the run keeps known room for them.
inline __attribute__((always_inline)) bool DepthOrderedItems::QueueSprite(const SpriteSubmission& sprite) {
    if (sprite.overlay || reinterpret_cast<uintptr_t>(sprite.texture) != sharedSprite)
        return false;
    assert(!sprite.shortForm || ShortForm::FitsAtWorldDepth(*sprite.world, *sprite.textureMatrix));
    if (!sprite.shortForm && !ShortForm::FitsAtWorldDepth(*sprite.world, *sprite.textureMatrix))
        return false;
    uint32_t depthBits;
    std::memcpy(&depthBits, &sprite.world->m[14], sizeof depthBits);
    if (depthBits != roomDepthBits || roomLeft == 0)
        return QueueSpriteMakingRoom(sprite);
    --roomLeft;
    CopySprite(sprite, roomRun);
    return true;
}

// The run has room for the copy: its references are counted, and it is kept.
inline __attribute__((always_inline)) void DepthOrderedItems::CopySprite(const SpriteSubmission& sprite,
                                                                          size_t runIndex) {
    spriteEffect->AddReference();
    spriteMesh->AddReference();
    if (sprite.texture)
        sprite.texture->AddReference();
    ++runReferences[sharedReferences].copies;
    DepthRun& run = runs[runIndex];
    PrepareToWrite(run.items);
    run.items.emplace_back(*sprite.color, *sprite.world, *sprite.textureMatrix, sharedItem);
    runOfItem.push_back(static_cast<uint8_t>(runIndex));
}

}  // namespace Engine
