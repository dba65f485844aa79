#pragma once
// The pairs of a layer's pass: two active dynamic objects that share a cell of
// the layer's grid and whose swept rectangles meet, accepted by the lower
// slot's can-collide table, held by the object that moved (or, when neither
// moved, by one testing on idle).
//
// Each holder receives its partners in the order a walk of the layer's cells
// gives them (columns outer, rows inner, ascending slots within a cell, each
// partner once): ordered by the first cell the two share, then by slot. The
// pairs themselves are found through a finer grid of its own, sized to the
// objects of the pass, so that crowded layer cells do not cost the square of
// their population. Objects too big for that grid, or whose rectangles are not
// plain (NaN, inverted), are met against every other object.

#include <cstdint>

#include "Collision_Containers.h"

namespace Collision2D {

class DynamicObject;

class SweptPairFinder {
public:
    // The objects are the pass's active ones in slot order, their swept
    // rectangles and layer cell ranges set. Every pair found is handed to its
    // holder through AddCandidate.
    void Find(const PoolVector<DynamicObject*>& objects);

private:
    struct Entry {
        float left;
        float right;
        float bottom;
        float top;
        // The layer cells the swept rectangle covers.
        int32_t firstColumn;
        int32_t lastColumn;
        int32_t firstRow;
        int32_t lastRow;
        // The finer grid's cells, for entries in it.
        int32_t firstBinX;
        int32_t lastBinX;
        int32_t firstBinY;
        int32_t lastBinY;
        DynamicObject* object;
        int32_t slot;
        uint8_t z;
        bool moved;
        bool idle;
        bool plain;
    };
    struct Pair {
        int32_t holder;  // index into entries
        int32_t partnerSlot;
        int32_t column;  // the first layer cell the two share
        int32_t row;
    };

    void CollectEntries(const PoolVector<DynamicObject*>& objects);
    void SizeBins();
    void FillBins();
    void PairWithinBins();
    void PairLooseEntries();
    // Applies the layer's rules to entries a < b (slot order).
    void Consider(int32_t a, int32_t b);
    void HandToHolders();

    PoolVector<Entry> entries;
    // Entries met against all others instead of through the bins.
    PoolVector<int32_t> loose;
    PoolVector<uint8_t> isLoose;
    float binOriginX = 0.0f;
    float binOriginY = 0.0f;
    float binScale = 1.0f;
    int32_t binColumns = 1;
    int32_t binRows = 1;
    // Bin b lists binEntries[binStart[b] .. binStart[b + 1]).
    PoolVector<int32_t> binStart;
    PoolVector<int32_t> binEntries;
    PoolVector<Pair> pairs;
    PoolVector<Pair> sortedPairs;
    PoolVector<int32_t> holderStart;
};

}  // namespace Collision2D
