#pragma once
// A node's box in its local and in world coordinates, with a coloured debug
// mesh that shows the world box as twelve triangles. Corners follow the box
// corner order of Math::BoundingBox.

#include <cassert>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "Core_Object.h"
#include "Engine_Mesh.h"
#include "Math_BoundingBox.h"
#include "Math_Color.h"
#include "Math_Matrix4x4.h"

namespace Engine {

class BoundingVolume {
public:
    // Both boxes a cube of half-size 5; the debug colour comes from the
    // engine's random sequence (three draws: red, green, blue).
    BoundingVolume();
    // Boxes copied; the debug mesh is an independent clone.
    BoundingVolume(const BoundingVolume& other);
    BoundingVolume& operator=(const BoundingVolume&) = delete;

    // A new debug mesh in the colour, its eight vertices at the origin; both
    // boxes reset to the cube of half-size 5.
    void CreateDebugMesh(const Math::Color& color);
    // Both boxes become the box; the debug mesh follows.
    void SetBox(const Math::BoundingBox& box);
    // World corners become the local corners transformed by the matrix; the
    // world box's centre and planes stay as they were. Transforming again by
    // the same matrix, with the world box untouched since, is skipped.
    //
    // The corners are worked out when something reads them: most boxes are
    // placed anew each frame and read only in part, through their first
    // corner or their extent.
    void Transform(const Math::Matrix4x4& matrix);
    // The same for a matrix its caller worked out anew: the bits are not
    // compared, but when the world box is untouched since the last transform
    // and only the translation column differs from that transform's, the
    // products behind the first corner are kept: a node that only moved
    // places that corner with one sum. Inline, as most sprites take a new
    // matrix each frame.
    void TransformByNew(const Math::Matrix4x4& matrix) {
        if (worldIsTransformed && firstTurnKnown && HasTurnOf(matrix))
            TakePlace(matrix);
        else
            TakeMatrix(matrix);
    }
    // TransformByNew's shortcut alone, for a caller that kept the change
    // count a transform left: while the count is still that one, the world
    // box is the transformed one with nothing waiting to be settled. Takes
    // the matrix's place and says so when its first three columns are those
    // of the matrix transformed by before and the products behind the first
    // corner are kept; changes nothing otherwise.
    bool TakePlaceIfTurnKept(const Math::Matrix4x4& matrix, uint64_t changesAfterTransform) {
        if (worldChanges != changesAfterTransform || !firstTurnKnown || !HasTurnOf(matrix))
            return false;
        assert(worldIsTransformed && !worldCornersPending && !worldPlanesPending);
        TakeSettledPlace(matrix);
        return true;
    }
    // The same by a node's world matrix and its stamp: transforming again by
    // the matrix of the same stamp, with the world box untouched since, is
    // skipped without reading the matrix: equal stamps, equal bits.
    // A new stamp almost always comes with new bits, which are not compared.
    // The corners' extent is worked out on the way, where it can be without
    // the corners, as a node's box is merged into its parent's right after.
    void TransformByWorld(const Math::Matrix4x4& matrix, uint64_t stamp) {
        if (worldIsTransformed && stamp == transformedStamp)
            return;
        TakeMatrix(matrix);
        transformedStamp = stamp;
        cornerExtentKnown = KnowExtentUnplaced();
    }
    // The same for a world matrix that differs from the one of the stamp
    // before only in its last column, the place, as a node's does when it
    // moves without turning or scaling. Transformed last by that stamp's
    // matrix, the volume keeps the corners' extent under the first three
    // columns and only adds the new place.
    void TransformByMovedWorld(const Math::Matrix4x4& matrix, uint64_t stamp, uint64_t stampBefore) {
        if (!linearExtentKnown || transformedStamp != stampBefore) {
            TransformByWorld(matrix, stamp);
            return;
        }
        SettleMerges();
        TakeMovedPlace(matrix, stamp);
    }
    // Whether TransformByMovedWorld, after the stamp before, takes the new
    // place alone, with nothing of the merges to work out first.
    bool TakesPlaceAlone(uint64_t stampBefore) const {
        return linearExtentKnown && transformedStamp == stampBefore && !worldCornersPending && !worldPlanesPending;
    }
    // TransformByMovedWorld where it takes the new place alone.
    // What TookPlace leaves, with the stamp written apart from the change
    // count: written together, the two are joined into one 16-byte store
    // that costs more than two.
    void TakeMovedPlace(const Math::Matrix4x4& matrix, uint64_t stamp) {
        ++worldChanges;
        worldIsTransformed = true;
        worldCornersUnplaced = true;
        std::memcpy(transformedBy.m + 12, matrix.m + 12, 4 * sizeof(float));
        cornerExtentKnown = KnowExtentMoved();
        transformedStamp = stamp;
    }
    // The world box grows to enclose the other volume's world box. Inline
    // while merges wait, as thousands of children merge into one parent a
    // frame.
    void Merge(const BoundingVolume& other) {
        if (other.cornerExtentKnown && worldCornersPending) {
            WidenPendingExtent(other.cornerMinimum, other.cornerMaximum);
            KeepMerged();
        } else {
            MergeSettled(other);
        }
    }
    // The debug mesh's vertices become the world box corners.
    void UpdateDebugMesh();

    Core::SmartPointer<Mesh> GetDebugMesh() const { return debugMesh; }
    const Math::BoundingBox& GetWorldBox() const {
        SettleWorldBox();
        return worldBox;
    }
    // The world box's first corner: (+x, +y, +z) of the local box, placed.
    Math::Vector3D GetFirstWorldCorner() const {
        if (worldCornersUnplaced)
            return firstTurnKnown ? FirstCornerMoved() : FirstCornerPlaced();
        return GetWorldBox().corners[0];
    }
    const Math::BoundingBox& GetLocalBox() const { return localBox; }
    // The matrix of the last Transform, while the world box has not changed
    // since; otherwise what it was.
    const Math::Matrix4x4& GetTransformedBy() const { return transformedBy; }
    // Just past the last byte a frame's walks read of an unchanged volume
    // transformed by a world matrix: the change count, the stamp, the
    // corners' extent and the flags.
    const void* WalkEnd() const { return &cornerExtentKnown + 1; }
    // Counts the changes of the world box, so that an answer worked out from
    // it can be kept for as long as the box stays as it was.
    uint64_t GetWorldChanges() const { return worldChanges; }

    // The debug box: one blended part over 36 indices.
    static constexpr int kDebugIndexCount = 36;
    static const uint32_t kDebugIndices[kDebugIndexCount];

private:
    // A merge keeps only the merged box's extent, and leaves its centre,
    // corners and planes to be worked out when they are read or before its
    // corners move: most merged boxes are merged into again, thousands of
    // times a frame, before anyone looks.
    void SettleWorldBox() const {
        if (worldCornersUnplaced)
            PlaceWorldCorners();
        SettleMerges();
    }
    // What the merges left waiting: a transform replaces the corners, but
    // keeps the planes the merges gave.
    void SettleMerges() const {
        if (worldCornersPending)
            WriteOutExtent();
        if (worldPlanesPending) {
            worldBox.SetFacePlanes();
            worldPlanesPending = false;
        }
    }
    // The centre and corners Math::BoundingBox::MergeCornersOfTwo writes for
    // the pending extent.
    void WriteOutExtent() const;
    // The waiting extent, as its corners would widen, widened by the other's.
    // Inline, as thousands of children merge into one parent a frame.
#if defined(__SSE__)
    void WidenPendingExtent(const Math::Vector3D& low, const Math::Vector3D& high) {
        // The three axes at once: minps (a, b) is a < b ? a : b and maxps
        // (a, b) is a > b ? a : b. Widening from corner 0 over the corners
        // written out from the waiting extent meets on each axis the high
        // side (maximum + 0) and then the low side (minimum - 0, the minimum
        // itself); every later corner repeats one of them.
        const __m128 highs = _mm_add_ps(LoadLanes(pendingMaximum), _mm_setzero_ps());
        const __m128 lows = LoadLanes(pendingMinimum);
        const __m128 minimum = _mm_min_ps(LoadLanes(low), _mm_min_ps(lows, highs));
        const __m128 maximum = _mm_max_ps(LoadLanes(high), _mm_max_ps(lows, highs));
        StoreExtent(minimum, maximum, pendingMinimum, pendingMaximum);
    }
#else
    void WidenPendingExtent(const Math::Vector3D& low, const Math::Vector3D& high);
#endif
    // Merge when the other's corner extent is not known yet, or when this
    // box has no merge waiting.
    void MergeSettled(const BoundingVolume& other);
    // What every merge leaves: the extent waiting, and all else worked out
    // from the box out of date.
    void KeepMerged() {
        worldCornersUnplaced = false;
        worldCornersPending = true;
        ++worldChanges;
        worldIsTransformed = false;
        worldPlanesPending = true;
        cornerExtentKnown = false;
    }
    // The smallest and largest of the world corners, worked out once for as
    // long as the corners stay.
    void KnowCornerExtent() const;
    // The matrix the corners are to be placed by, with the corners left
    // unplaced. Inline, as most boxes take one each frame.
    void TakeMatrix(const Math::Matrix4x4& matrix) {
        SettleMerges();
        transformedBy = matrix;
        linearExtentKnown = false;
        firstTurnKnown = false;
        TookPlace();
    }
    // The same for a matrix whose first three columns are those of
    // transformedBy: only its place is taken, and what was kept of the first
    // three columns stays good.
    void TakePlace(const Math::Matrix4x4& matrix) {
        SettleMerges();
        TakeSettledPlace(matrix);
    }
    void TakeSettledPlace(const Math::Matrix4x4& matrix) {
        std::memcpy(transformedBy.m + 12, matrix.m + 12, 4 * sizeof(float));
        TookPlace();
    }
    // What taking a matrix leaves besides the matrix.
    void TookPlace() {
        transformedStamp = 0;
        ++worldChanges;
        worldIsTransformed = true;
        worldCornersUnplaced = true;
        cornerExtentKnown = false;
    }
    // Whether the matrix's first three columns hold transformedBy's bits.
    bool HasTurnOf(const Math::Matrix4x4& matrix) const {
#if defined(__SSE2__)
        const auto same = [&](int first) {
            return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(transformedBy.m + first)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(matrix.m + first)));
        };
        return _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(same(0), same(4)), same(8))) == 0xFFFF;
#else
        return std::memcmp(transformedBy.m, matrix.m, 12 * sizeof(float)) == 0;
#endif
    }
    // The world corners become the local ones transformed by transformedBy.
    void PlaceWorldCorners() const;
    Math::Vector3D FirstCornerPlaced() const;
    // The same while firstTurn is known: one sum. Inline, as most boxes
    // that move only change their place.
    Math::Vector3D FirstCornerMoved() const {
#if defined(__SSE__)
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, _mm_add_ps(_mm_loadu_ps(firstTurn), _mm_loadu_ps(transformedBy.m + 12)));
        return Math::Vector3D(lanes[0], lanes[1], lanes[2]);
#else
        return FirstCornerPlaced();
#endif
    }
    // Works out the unplaced corners' extent without the corners, and says
    // whether it could. On the way it keeps the extent under the first three
    // columns (see linearMinimum), when it has one.
    bool KnowExtentUnplaced();
    // The same from the kept extent under the first three columns. Inline,
    // as most moving boxes take this step each frame.
    bool KnowExtentMoved() {
#if defined(__SSE__)
        return PlaceExtent(LoadLanes(linearMinimum), LoadLanes(linearMaximum), _mm_loadu_ps(transformedBy.m + 12),
                           cornerMinimum, cornerMaximum);
#else
        return false;
#endif
    }
#if defined(__SSE__)
    // An extent's vectors, each with the spare float after it that takes
    // the fourth lane.
    static __m128 LoadLanes(const Math::Vector3D& vector) { return _mm_loadu_ps(&vector.x); }
    static void StoreExtent(__m128 low, __m128 high, Math::Vector3D& minimum, Math::Vector3D& maximum) {
        _mm_storeu_ps(&minimum.x, low);
        _mm_storeu_ps(&maximum.x, high);
    }
    // Whether lanes x, y and z of both are known to be finite and none of
    // them zero, through their products: a product is finite and not zero
    // only where both factors are (a zero gives 0 or a NaN, an infinity an
    // infinity or a NaN). A product that overflows or underflows says no
    // where both are, which leaves the extent to the corners, as any no does.
    static bool KnownFiniteAndNotZero(__m128 first, __m128 second) {
        const __m128 product = _mm_mul_ps(first, second);
        const __m128 zero = _mm_setzero_ps();
        // A finite value less itself is 0, an infinite one or a NaN gives a
        // NaN.
        const __m128 finite = _mm_cmpeq_ps(_mm_sub_ps(product, product), zero);
        return (_mm_movemask_ps(_mm_and_ps(finite, _mm_cmpneq_ps(product, zero))) & 7) == 7;
    }
    // The corners' extent: the one under the first three columns, placed,
    // when each of its values is known to be finite and not zero (see
    // KnowExtentUnplaced).
    static bool PlaceExtent(__m128 linearLow, __m128 linearHigh, __m128 place, Math::Vector3D& minimum,
                            Math::Vector3D& maximum) {
        const __m128 smallest = _mm_add_ps(linearLow, place);
        const __m128 largest = _mm_add_ps(linearHigh, place);
        if (!KnownFiniteAndNotZero(largest, smallest))
            return false;
        StoreExtent(smallest, largest, minimum, maximum);
        return true;
    }
#endif
    // Whether the local corners take just two values on each axis, as the
    // corner order has them: then the corners share their products.
    static bool IsAxisAligned(const Math::BoundingBox& box);

    // What a frame's transforms, merges and culling read of an unchanged
    // volume comes first, up to the flags: a node keeps its volume right
    // after its own most read fields, so the walk over the tree touches few
    // lines of each.
    uint64_t worldChanges = 0;
    // The stamp of the world matrix transformedBy holds, or 0 when it was
    // given without one.
    uint64_t transformedStamp = 0;
    // What a merge reads of the volume merged in, while cornerExtentKnown:
    // its corners' smallest and largest values on each axis, the first of
    // them met in corner order, a NaN never; infinite when every corner is
    // NaN on the axis. Like every extent here, each vector is read and
    // written 16 bytes at a time: the float after it takes the fourth lane,
    // and nothing reads that. The lanes are named only to hold that room:
    // no code touches them but through those loads and stores.
    mutable Math::Vector3D cornerMinimum;
    [[maybe_unused]] mutable float cornerMinimumLane = 0.0f;
    mutable Math::Vector3D cornerMaximum;
    [[maybe_unused]] mutable float cornerMaximumLane = 0.0f;
    bool worldIsTransformed = false;
    // The world corners are the local ones transformed by transformedBy, to
    // be worked out when read.
    mutable bool worldCornersUnplaced = false;
    mutable bool worldCornersPending = false;
    mutable bool worldPlanesPending = false;
    // See IsAxisAligned; set with the local box.
    bool localAxisAligned = false;
    mutable bool cornerExtentKnown = false;
    // Whether firstTurn holds the products behind the first corner for
    // transformedBy and the local box.
    mutable bool firstTurnKnown = false;
    // Whether linearMinimum and linearMaximum hold the extent for the local
    // box and the first three columns of transformedBy.
    bool linearExtentKnown = false;
    // The local box's corners 0 and 6, (+x, +y, +z) and (−x, −y, −z) of an
    // axis-aligned box, kept beside what a transform reads so that placing
    // the box does not read the local box's own lines.
    Math::Vector3D localHigh;
    // Read 16 bytes at a time, the last four from what follows.
    Math::Vector3D localLow;
    // The extent KnowExtentUnplaced adds the place to: the sums of the
    // smaller, and of the larger, of each pair of products the corners share.
    // Unlike the other extents, these two have no spare float after them, so
    // that a node keeps to whole cache lines: read 16 bytes at a time (the
    // fourth lane from what follows), stored as KnowExtentUnplaced does.
    Math::Vector3D linearMinimum;
    Math::Vector3D linearMaximum;
    // The matrix the world corners were last transformed by, while
    // worldIsTransformed: nothing else has changed them since.
    Math::Matrix4x4 transformedBy;
    // The first corner placed by transformedBy less its translation, in
    // lanes x, y, z (the fourth is not read): beside the matrix, as both
    // are read together.
    mutable float firstTurn[4];
    mutable Math::BoundingBox worldBox;
    // The last merge's minimum and maximum, while its corners are pending,
    // each with its fourth lane, like cornerMinimum's.
    Math::Vector3D pendingMinimum;
    [[maybe_unused]] float pendingMinimumLane = 0.0f;
    Math::Vector3D pendingMaximum;
    [[maybe_unused]] float pendingMaximumLane = 0.0f;
    Math::BoundingBox localBox;
    Core::SmartPointer<Mesh> debugMesh;
};

}  // namespace Engine
