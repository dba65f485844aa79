/*
 * Finds the pairs of objects whose swept rectangles meet and gives each pair to one of its two
 * objects as a candidate to test. Find copies what it needs into entries, sorts them into a
 * uniform grid of bins, and compares entries that share a bin; entries unfit for the grid are
 * compared with all others. Both routes end in Consider, which picks the holder and drops unwanted
 * pairs. HandToHolders then groups the pairs by holder and orders them, so candidates do not
 * depend on how the bins were laid out.
 */
#include "Collision_SweptPairs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "Collision_DynamicObject.h"
#include "Collision_QwRect.h"

namespace Collision2D {

namespace {

// Bins are twice the mean size of the objects, and there are at most about
// two bins per object, so that clearing them stays cheap for sparse layers.
constexpr double kBinsPerMeanSize = 0.5;
constexpr double kBinsPerEntry = 2.0;
// An object covering more bins than this is met against all others instead.
constexpr int64_t kMaxBinsPerEntry = 64;
constexpr size_t kInsertionSortLimit = 16;

// Truncates toward zero, then clamps into [0, count - 1]; monotonic in value.
int32_t ClampedBin(float value, int32_t count) {
    // Written as a negation so that NaN lands in bin 0 along with negatives and fractions. With 8
    // bins, -3 gives 0, 2.7 gives 2 and 9 gives 7; large values are caught before the cast, which
    // would be undefined for them.
    if (!(value >= 1.0f))
        return 0;
    if (value >= static_cast<float>(count))
        return count - 1;
    return std::min(static_cast<int32_t>(value), count - 1);
}

// NaN, infinite or inverted rectangles would spoil the grid's extent and have no sensible bin
// range, so they are kept out of it.
bool IsPlain(const QwRect& rectangle) {
    return std::isfinite(rectangle.left) && std::isfinite(rectangle.right) && std::isfinite(rectangle.bottom) &&
           std::isfinite(rectangle.top) && rectangle.left <= rectangle.right && rectangle.bottom <= rectangle.top;
}

}  // namespace

// The order matters: bins are sized from the collected entries, filling needs the grid's size, and
// both pairing passes append to the same list, which is emptied once before them.
void SweptPairFinder::Find(const PoolVector<DynamicObject*>& objects) {
    CollectEntries(objects);
    SizeBins();
    FillBins();
    pairs.clear();
    PairWithinBins();
    PairLooseEntries();
    HandToHolders();
}

// An entry's index is its position in the given list, while its slot is the object's own index.
// Bins, loose entries and holders use the former, and only the partner handed out is a slot.
void SweptPairFinder::CollectEntries(const PoolVector<DynamicObject*>& objects) {
    entries.resize(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        DynamicObject* object = objects[i];
        const QwRect& swept = object->GetSweptRectangle();
        Entry& entry = entries[i];
        entry.left = swept.left;
        entry.right = swept.right;
        entry.bottom = swept.bottom;
        entry.top = swept.top;
        entry.firstColumn = object->GetFirstColumn();
        entry.lastColumn = object->GetLastColumn();
        entry.firstRow = object->GetFirstRow();
        entry.lastRow = object->GetLastRow();
        entry.object = object;
        entry.slot = object->GetIndex();
        entry.z = object->GetZCollision();
        entry.moved = object->HasMoved();
        entry.idle = object->GetUpdateOnIdle();
        entry.plain = IsPlain(swept);
    }
}

void SweptPairFinder::SizeBins() {
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double maxY = std::numeric_limits<double>::lowest();
    double sizeSum = 0.0;
    int64_t plainCount = 0;
    for (const Entry& entry : entries) {
        if (!entry.plain)
            continue;
        minX = std::min(minX, static_cast<double>(entry.left));
        minY = std::min(minY, static_cast<double>(entry.bottom));
        maxX = std::max(maxX, static_cast<double>(entry.right));
        maxY = std::max(maxY, static_cast<double>(entry.top));
        sizeSum += std::max(static_cast<double>(entry.right) - entry.left, static_cast<double>(entry.top) - entry.bottom);
        ++plainCount;
    }
    // These values stand when no entry is plain: a single bin, which stays empty because all
    // entries are then loose.
    binColumns = 1;
    binRows = 1;
    binOriginX = 0.0f;
    binOriginY = 0.0f;
    binScale = 0.0f;
    if (plainCount == 0)
        return;
    const double width = maxX - minX;
    const double height = maxY - minY;
    const double maxBins = kBinsPerEntry * static_cast<double>(plainCount) + 16.0;
    // Four objects of mean size 10 give bins of 20 and a ceiling of 24 bins. Over a span of 200 by
    // 100 that would make 11 * 6 = 66 bins, so the size rises to about 28.9, still 7 * 4 = 28, and
    // one growth step to about 36.1 leaves 6 * 3 = 18.
    double size = sizeSum / static_cast<double>(plainCount) / kBinsPerMeanSize;
    // Rectangles that are all points have a mean size of 0, which would divide by zero below; the
    // whole span, or at least 1, serves instead.
    if (!(size > 0.0))
        size = std::max({width, height, 1.0});
    const auto binsFor = [&](double binSize) { return (std::floor(width / binSize) + 1.0) * (std::floor(height / binSize) + 1.0); };
    if (binsFor(size) > maxBins)
        size = std::max(size, std::sqrt(width * height / maxBins));
    // The square root ignores the extra bin each axis gets, so it can fall short. The loop ends
    // because growing bins approach a single one, and the ceiling is above 16.
    while (binsFor(size) > maxBins)
        size *= 1.25;
    binColumns = static_cast<int32_t>(std::floor(width / size)) + 1;
    binRows = static_cast<int32_t>(std::floor(height / size)) + 1;
    binOriginX = static_cast<float>(minX);
    binOriginY = static_cast<float>(minY);
    binScale = static_cast<float>(1.0 / size);
}

// A counting sort in two passes: the first counts entries per bin, the second places them in one
// shared array. An entry covering several bins is listed in each of them.
void SweptPairFinder::FillBins() {
    loose.clear();
    isLoose.assign(entries.size(), 0);
    const size_t binCount = static_cast<size_t>(binColumns) * static_cast<size_t>(binRows);
    binStart.assign(binCount + 1, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& entry = entries[i];
        entry.firstBinX = entry.plain ? ClampedBin((entry.left - binOriginX) * binScale, binColumns) : 0;
        entry.lastBinX = entry.plain ? ClampedBin((entry.right - binOriginX) * binScale, binColumns) : 0;
        entry.firstBinY = entry.plain ? ClampedBin((entry.bottom - binOriginY) * binScale, binRows) : 0;
        entry.lastBinY = entry.plain ? ClampedBin((entry.top - binOriginY) * binScale, binRows) : 0;
        const int64_t covered = static_cast<int64_t>(entry.lastBinX - entry.firstBinX + 1) *
                                static_cast<int64_t>(entry.lastBinY - entry.firstBinY + 1);
        // Skipped in the counts here and in the filling below alike; the two passes must agree, or
        // entries would spill into a neighbouring bin's range.
        if (!entry.plain || covered > kMaxBinsPerEntry) {
            loose.push_back(static_cast<int32_t>(i));
            isLoose[i] = 1;
            continue;
        }
        for (int32_t x = entry.firstBinX; x <= entry.lastBinX; ++x)
            for (int32_t y = entry.firstBinY; y <= entry.lastBinY; ++y)
                ++binStart[static_cast<size_t>(x) * static_cast<size_t>(binRows) + static_cast<size_t>(y) + 1];
    }
    // Counts sit one place up, so the running sum yields starts: bins holding 2, 0 and 3 entries
    // are stored as 0, 2, 0, 3 and become 0, 2, 2, 5, the last being the total.
    for (size_t b = 0; b < binCount; ++b)
        binStart[b + 1] += binStart[b];
    binEntries.resize(static_cast<size_t>(binStart[binCount]));
    // Filled in entry order, so every bin lists its entries ascending; the
    // start of each bin moves up while filling and is moved back after.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (isLoose[i])
            continue;
        const Entry& entry = entries[i];
        for (int32_t x = entry.firstBinX; x <= entry.lastBinX; ++x)
            for (int32_t y = entry.firstBinY; y <= entry.lastBinY; ++y)
                binEntries[static_cast<size_t>(
                    binStart[static_cast<size_t>(x) * static_cast<size_t>(binRows) + static_cast<size_t>(y)]++)] =
                    static_cast<int32_t>(i);
    }
    // Each start has moved up to the next bin's start, as in 2, 2, 5, 5; shifting by one place
    // restores 0, 2, 2, 5. It runs from the top so that no value is overwritten before it is read.
    for (size_t b = binCount; b > 0; --b)
        binStart[b] = binStart[b - 1];
    binStart[0] = 0;
}

// Rectangles that touch are sure to share a bin, since ClampedBin never decreases as its value
// grows. Entries covering columns 1 to 4 and 3 to 5 meet in columns 3 and 4, and column 3 alone
// counts.
void SweptPairFinder::PairWithinBins() {
    for (int32_t x = 0; x < binColumns; ++x) {
        for (int32_t y = 0; y < binRows; ++y) {
            const size_t bin = static_cast<size_t>(x) * static_cast<size_t>(binRows) + static_cast<size_t>(y);
            const int32_t end = binStart[bin + 1];
            for (int32_t p = binStart[bin]; p < end; ++p) {
                const int32_t a = binEntries[static_cast<size_t>(p)];
                const Entry& first = entries[static_cast<size_t>(a)];
                // Bins list entries in ascending order, so a is below b, as Consider expects.
                for (int32_t q = p + 1; q < end; ++q) {
                    const int32_t b = binEntries[static_cast<size_t>(q)];
                    const Entry& second = entries[static_cast<size_t>(b)];
                    // A pair is met in the first bin the two share only.
                    if (std::max(first.firstBinX, second.firstBinX) != x ||
                        std::max(first.firstBinY, second.firstBinY) != y)
                        continue;
                    // Plain rectangles: edges that touch count, as in RectanglesOverlap.
                    if (first.left <= second.right && second.left <= first.right && first.bottom <= second.top &&
                        second.bottom <= first.top)
                        Consider(a, b);
                }
            }
        }
    }
}

// Costs one pass over all entries for each loose one. A loose entry meets every entry outside the
// bins' pairing exactly once, whichever index is lower.
void SweptPairFinder::PairLooseEntries() {
    const int32_t count = static_cast<int32_t>(entries.size());
    for (int32_t l : loose) {
        for (int32_t k = 0; k < count; ++k) {
            // Two loose entries meet once, from the lower.
            if (k == l || (isLoose[static_cast<size_t>(k)] && k < l))
                continue;
            const int32_t a = std::min(k, l);
            const int32_t b = std::max(k, l);
            const Entry& first = entries[static_cast<size_t>(a)];
            const Entry& second = entries[static_cast<size_t>(b)];
            // Consider repeats this test; here it spares the rectangle comparison for objects
            // without a common cell.
            if (std::max(first.firstColumn, second.firstColumn) > std::min(first.lastColumn, second.lastColumn) ||
                std::max(first.firstRow, second.firstRow) > std::min(first.lastRow, second.lastRow))
                continue;
            if (RectanglesOverlap(first.object->GetSweptRectangle(), second.object->GetSweptRectangle()))
                Consider(a, b);
        }
    }
}

// Expects a to be the lower entry index, because that entry wins when both qualify as holder and
// its table is the one asked.
void SweptPairFinder::Consider(int32_t a, int32_t b) {
    const Entry& first = entries[static_cast<size_t>(a)];
    const Entry& second = entries[static_cast<size_t>(b)];
    // Only objects sharing a layer cell are paired; the first shared cell
    // orders the holder's partners.
    const int32_t column = std::max(first.firstColumn, second.firstColumn);
    const int32_t row = std::max(first.firstRow, second.firstRow);
    if (column > std::min(first.lastColumn, second.lastColumn) || row > std::min(first.lastRow, second.lastRow))
        return;
    // The mover tests; between still objects, one testing on idle.
    int32_t holder = 0;
    int32_t partner = 0;
    // If both moved, the lower entry holds the pair; if one moved, that one does, even when the
    // other tests on idle. Two still objects need an idle tester, the lower one first, or the pair
    // is dropped.
    if (first.moved || (!second.moved && first.idle)) {
        holder = a;
        partner = b;
    } else if (second.moved || second.idle) {
        holder = b;
        partner = a;
    } else {
        return;
    }
    // Only the lower slot's table decides.
    if (!first.object->GetCanCollid(second.z))
        return;
    pairs.push_back(Pair{holder, entries[static_cast<size_t>(partner)].slot, column, row});
}

// Groups the pairs by a counting sort on the holder's entry index, then sorts each group. Here the
// starts are not moved back after placing, since the loop below needs just the ends.
void SweptPairFinder::HandToHolders() {
    holderStart.assign(entries.size() + 1, 0);
    for (const Pair& pair : pairs)
        ++holderStart[static_cast<size_t>(pair.holder) + 1];
    for (size_t h = 0; h < entries.size(); ++h)
        holderStart[h + 1] += holderStart[h];
    sortedPairs.resize(pairs.size());
    for (const Pair& pair : pairs)
        sortedPairs[static_cast<size_t>(holderStart[static_cast<size_t>(pair.holder)]++)] = pair;
    const auto before = [](const Pair& x, const Pair& y) {
        if (x.column != y.column)
            return x.column < y.column;
        if (x.row != y.row)
            return x.row < y.row;
        // One holder's pairs in the same cell are told apart by slot, which fixes their order
        // although std::sort is not stable.
        return x.partnerSlot < y.partnerSlot;
    };
    size_t begin = 0;
    for (size_t h = 0; h < entries.size(); ++h) {
        // holderStart[h] now ends holder h's pairs.
        const size_t end = static_cast<size_t>(holderStart[h]);
        // A holder mostly has a handful of partners: insertion sort then.
        if (end - begin > kInsertionSortLimit) {
            std::sort(sortedPairs.begin() + static_cast<std::ptrdiff_t>(begin),
                      sortedPairs.begin() + static_cast<std::ptrdiff_t>(end), before);
        } else {
            for (size_t i = begin + 1; i < end; ++i) {
                const Pair moving = sortedPairs[i];
                size_t j = i;
                for (; j > begin && before(moving, sortedPairs[j - 1]); --j)
                    sortedPairs[j] = sortedPairs[j - 1];
                sortedPairs[j] = moving;
            }
        }
        // Called for every entry in index order, but an object holding no pairs has an empty range
        // and receives nothing.
        DynamicObject* object = entries[h].object;
        for (size_t i = begin; i < end; ++i)
            object->AddCandidate(sortedPairs[i].partnerSlot);
        begin = end;
    }
}

}  // namespace Collision2D
