#include "Engine_BoundingVolume.h"

#include <cstddef>
#include <cstring>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "Core_Random.h"

namespace Engine {

namespace {

constexpr float kDefaultHalfSize = 5.0f;
constexpr float kDebugAlpha = 0.5f;

float RandomChannel() { return static_cast<float>(Core::Rand()) / static_cast<float>(Core::kRandMax); }

// The box grows over each value as Math::BoundingBox's merges widen it:
// maximum = value > maximum ? value : maximum, and the same for the minimum
// with <, so a NaN moves neither.
void WidenByCorners(const Math::BoundingBox& box, Math::Vector3D& minimum, Math::Vector3D& maximum) {
#if defined(__SSE__)
    // maxps (a, b) is a > b ? a : b, minps (a, b) is a < b ? a : b. The
    // fourth lane, read past a corner but inside the box, is never stored.
    __m128 low = _mm_setr_ps(minimum.x, minimum.y, minimum.z, 0.0f);
    __m128 high = _mm_setr_ps(maximum.x, maximum.y, maximum.z, 0.0f);
    for (const Math::Vector3D& corner : box.corners) {
        const __m128 value = _mm_loadu_ps(&corner.x);
        high = _mm_max_ps(value, high);
        low = _mm_min_ps(value, low);
    }
    alignas(16) float lows[4];
    alignas(16) float highs[4];
    _mm_store_ps(lows, low);
    _mm_store_ps(highs, high);
    minimum.Set(lows[0], lows[1], lows[2]);
    maximum.Set(highs[0], highs[1], highs[2]);
#else
    for (const Math::Vector3D& corner : box.corners) {
        const float values[3] = {corner.x, corner.y, corner.z};
        float* lows[3] = {&minimum.x, &minimum.y, &minimum.z};
        float* highs[3] = {&maximum.x, &maximum.y, &maximum.z};
        for (int axis = 0; axis < 3; ++axis) {
            *highs[axis] = values[axis] > *highs[axis] ? values[axis] : *highs[axis];
            *lows[axis] = values[axis] < *lows[axis] ? values[axis] : *lows[axis];
        }
    }
#endif
}

// The same widening over a box's corners in one step: each merge keeps the
// first value it meets of the largest (and of the smallest), a NaN never, so
// widening over the corners' extent, itself widened from the infinities in
// corner order, ends where widening over the corners does.
void WidenByExtent(const Math::Vector3D& low, const Math::Vector3D& high, Math::Vector3D& minimum,
                   Math::Vector3D& maximum) {
    minimum.Set(low.x < minimum.x ? low.x : minimum.x, low.y < minimum.y ? low.y : minimum.y,
                low.z < minimum.z ? low.z : minimum.z);
    maximum.Set(high.x > maximum.x ? high.x : maximum.x, high.y > maximum.y ? high.y : maximum.y,
                high.z > maximum.z ? high.z : maximum.z);
}

// Widening from corner 0 over the corners of a box written out from an
// extent meets on each axis just two values: the high side (maximum + 0,
// corner 0's) and then the low side (minimum - 0); every later corner repeats
// one of them and changes nothing. So the widening ends as below.
// (With SSE, WidenPendingExtent takes these steps three axes at once.)
#if !defined(__SSE__)
float WidenedHigh(float low, float high) { return low > high ? low : high; }
float WidenedLow(float low, float high) { return low < high ? low : high; }
#endif

}  // namespace

const uint32_t BoundingVolume::kDebugIndices[kDebugIndexCount] = {
    0, 1, 5, 0, 5, 4, 3, 2, 1, 3, 1, 0, 3, 6, 2, 3, 7, 6,
    5, 6, 4, 4, 6, 7, 0, 7, 3, 0, 4, 7, 2, 6, 1, 6, 5, 1,
};

BoundingVolume::BoundingVolume() {
    // Evaluated in order: red, green, blue.
    const float red = RandomChannel();
    const float green = RandomChannel();
    const float blue = RandomChannel();
    CreateDebugMesh(Math::Color(red, green, blue, kDebugAlpha));
}

BoundingVolume::BoundingVolume(const BoundingVolume& other)
    : localAxisAligned(other.localAxisAligned),
      localHigh(other.localHigh),
      localLow(other.localLow),
      worldBox(other.GetWorldBox()),
      localBox(other.localBox),
      debugMesh(other.debugMesh->Clone()) {}

void BoundingVolume::CreateDebugMesh(const Math::Color& color) {
    debugMesh = new ("Engine_BoundingVolume", __LINE__) Mesh();
    MeshPart part;
    part.firstIndex = 0;
    part.lastIndex = kDebugIndexCount - 1;
    part.reserved = -1;
    part.blended = true;
    debugMesh->AddPart(part);
    for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i) {
        debugMesh->AddVertex(Math::Vector3D(0.0f, 0.0f, 0.0f));
        debugMesh->AddColor(color);
    }
    for (uint32_t index : kDebugIndices)
        debugMesh->AddIndex(index);

    const float h = kDefaultHalfSize;
    localBox.corners[0].Set(h, h, h);
    localBox.corners[1].Set(-h, h, h);
    localBox.corners[2].Set(-h, h, -h);
    localBox.corners[3].Set(h, h, -h);
    localBox.corners[4].Set(h, -h, h);
    localBox.corners[5].Set(-h, -h, h);
    localBox.corners[6].Set(-h, -h, -h);
    localBox.corners[7].Set(h, -h, -h);
    localAxisAligned = true;
    localHigh = localBox.corners[0];
    localLow = localBox.corners[6];
    linearExtentKnown = false;
    worldBox = localBox;
    ++worldChanges;
    worldIsTransformed = false;
    worldCornersUnplaced = false;
    worldCornersPending = false;
    worldPlanesPending = false;
    cornerExtentKnown = false;
    firstTurnKnown = false;
}

void BoundingVolume::SetBox(const Math::BoundingBox& box) {
    localBox = box;
    localAxisAligned = IsAxisAligned(box);
    localHigh = box.corners[0];
    localLow = box.corners[6];
    linearExtentKnown = false;
    worldBox = box;
    ++worldChanges;
    worldIsTransformed = false;
    worldCornersUnplaced = false;
    worldCornersPending = false;
    worldPlanesPending = false;
    cornerExtentKnown = false;
    firstTurnKnown = false;
    UpdateDebugMesh();
}

// The same bits give the same corners, so a node that has not moved keeps
// the ones it has.
void BoundingVolume::Transform(const Math::Matrix4x4& matrix) {
    if (worldIsTransformed && transformedBy.HasSameBits(matrix))
        return;
    TakeMatrix(matrix);
}


// Corner order: (+x, +y, +z), (−x, +y, +z), (−x, +y, −z), (+x, +y, −z), then
// the same with −y.
bool BoundingVolume::IsAxisAligned(const Math::BoundingBox& box) {
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const Math::Vector3D& high = box.corners[0];
    const Math::Vector3D& low = box.corners[6];
    static constexpr bool kHighX[8] = {true, false, false, true, true, false, false, true};
    static constexpr bool kHighY[8] = {true, true, true, true, false, false, false, false};
    static constexpr bool kHighZ[8] = {true, true, false, false, true, true, false, false};
    for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i) {
        const Math::Vector3D& corner = box.corners[i];
        if (!same(corner.x, kHighX[i] ? high.x : low.x) || !same(corner.y, kHighY[i] ? high.y : low.y) ||
            !same(corner.z, kHighZ[i] ? high.z : low.z))
            return false;
    }
    return true;
}

#if defined(__SSE__)
namespace {

// A matrix's columns: (m0, m1, m2, m3) and so on.
struct Columns {
    explicit Columns(const Math::Matrix4x4& matrix)
        : x(_mm_loadu_ps(matrix.m)),
          y(_mm_loadu_ps(matrix.m + 4)),
          z(_mm_loadu_ps(matrix.m + 8)),
          place(_mm_loadu_ps(matrix.m + 12)) {}
    __m128 x, y, z, place;
};

// A corner as Math::Matrix4x4::TransformPoint works it out, ((m0 x + m4 y) +
// m8 z) + m12 and so on, one lane for each coordinate: the same operations
// in the same order give the same bits. Turned is all but the last sum.
inline __m128 Turned(const Columns& m, const Math::Vector3D& corner) {
    const __m128 sum = _mm_add_ps(_mm_mul_ps(m.x, _mm_set1_ps(corner.x)), _mm_mul_ps(m.y, _mm_set1_ps(corner.y)));
    return _mm_add_ps(sum, _mm_mul_ps(m.z, _mm_set1_ps(corner.z)));
}

inline __m128 Placed(const Columns& m, const Math::Vector3D& corner) { return _mm_add_ps(Turned(m, corner), m.place); }

// The products an axis-aligned box's corners share: each column of the
// matrix times the box's two values on its axis, (+x, +y, +z) and (−x, −y,
// −z), which come each in one load and are spread from there.
struct AxisProducts {
    AxisProducts(const Columns& m, const Math::Vector3D& high, const Math::Vector3D& low) {
        const __m128 highs = _mm_loadu_ps(&high.x);
        const __m128 lows = _mm_loadu_ps(&low.x);
        right = _mm_mul_ps(m.x, _mm_shuffle_ps(highs, highs, _MM_SHUFFLE(0, 0, 0, 0)));
        left = _mm_mul_ps(m.x, _mm_shuffle_ps(lows, lows, _MM_SHUFFLE(0, 0, 0, 0)));
        top = _mm_mul_ps(m.y, _mm_shuffle_ps(highs, highs, _MM_SHUFFLE(1, 1, 1, 1)));
        bottom = _mm_mul_ps(m.y, _mm_shuffle_ps(lows, lows, _MM_SHUFFLE(1, 1, 1, 1)));
        front = _mm_mul_ps(m.z, _mm_shuffle_ps(highs, highs, _MM_SHUFFLE(2, 2, 2, 2)));
        back = _mm_mul_ps(m.z, _mm_shuffle_ps(lows, lows, _MM_SHUFFLE(2, 2, 2, 2)));
    }
    __m128 right, left, top, bottom, front, back;
};

}  // namespace
#endif

// The corners of an axis-aligned box share their products and their first
// sums; corner 0 takes the same steps as Placed.
void BoundingVolume::PlaceWorldCorners() const {
    Math::Vector3D* corners = worldBox.corners;
#if defined(__SSE__)
    const Columns m(transformedBy);
    __m128 placed[Math::BoundingBox::kCornerCount];
    if (localAxisAligned) {
        const AxisProducts p(m, localHigh, localLow);
        const __m128 topRight = _mm_add_ps(p.right, p.top);
        const __m128 topLeft = _mm_add_ps(p.left, p.top);
        const __m128 bottomRight = _mm_add_ps(p.right, p.bottom);
        const __m128 bottomLeft = _mm_add_ps(p.left, p.bottom);
        placed[0] = _mm_add_ps(_mm_add_ps(topRight, p.front), m.place);
        placed[1] = _mm_add_ps(_mm_add_ps(topLeft, p.front), m.place);
        placed[2] = _mm_add_ps(_mm_add_ps(topLeft, p.back), m.place);
        placed[3] = _mm_add_ps(_mm_add_ps(topRight, p.back), m.place);
        placed[4] = _mm_add_ps(_mm_add_ps(bottomRight, p.front), m.place);
        placed[5] = _mm_add_ps(_mm_add_ps(bottomLeft, p.front), m.place);
        placed[6] = _mm_add_ps(_mm_add_ps(bottomLeft, p.back), m.place);
        placed[7] = _mm_add_ps(_mm_add_ps(bottomRight, p.back), m.place);
    } else {
#pragma GCC unroll 8
        for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i)
            placed[i] = Placed(m, localBox.corners[i]);
    }
    // Each whole store also writes the next corner's x, which the next store
    // then puts right; the last corner is stored in two parts, as the face
    // planes follow it.
#pragma GCC unroll 8
    for (int i = 0; i < Math::BoundingBox::kCornerCount - 1; ++i)
        _mm_storeu_ps(&corners[i].x, placed[i]);
    const __m128 last = placed[Math::BoundingBox::kCornerCount - 1];
    _mm_storel_pi(reinterpret_cast<__m64*>(&corners[Math::BoundingBox::kCornerCount - 1].x), last);
    _mm_store_ss(&corners[Math::BoundingBox::kCornerCount - 1].z, _mm_movehl_ps(last, last));
#else
    for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i)
        Math::Matrix4x4::TransformPoint(corners[i], transformedBy, localBox.corners[i]);
#endif
    worldCornersUnplaced = false;
}

// Placed, with the turned corner kept for as long as the matrix only moves
// (see TransformByNew).
Math::Vector3D BoundingVolume::FirstCornerPlaced() const {
#if defined(__SSE__)
    _mm_storeu_ps(firstTurn, Turned(Columns(transformedBy), localHigh));
    firstTurnKnown = true;
    return FirstCornerMoved();
#else
    Math::Vector3D corner;
    Math::Matrix4x4::TransformPoint(corner, transformedBy, localHigh);
    return corner;
#endif
}

// Rounding keeps order: a sum is never smaller for a larger term. So on each
// axis the largest placed corner sums the larger of each pair of products the
// corners share, and the smallest the smaller, and the extent needs two sums
// rather than eight corners. A value other than zero has one bit pattern, so
// whichever corners reach it, the widening from the infinities in corner
// order (KnowCornerExtent) ends with these bits. A zero, whose sign depends
// on the corner, a NaN, which the widening passes over, or an infinity, which
// may come of terms that are not, leaves the extent to the corners.
//
// The sums before the place depend on the local box and the first three
// columns alone: they are kept for a matrix that differs only in its place.
bool BoundingVolume::KnowExtentUnplaced() {
#if defined(__SSE__)
    static_assert(offsetof(BoundingVolume, cornerMinimumLane) == offsetof(BoundingVolume, cornerMinimum) + 12 &&
                      offsetof(BoundingVolume, cornerMaximumLane) == offsetof(BoundingVolume, cornerMaximum) + 12 &&
                      offsetof(BoundingVolume, linearMaximum) == offsetof(BoundingVolume, linearMinimum) + 12 &&
                      offsetof(BoundingVolume, pendingMinimumLane) == offsetof(BoundingVolume, pendingMinimum) + 12 &&
                      offsetof(BoundingVolume, pendingMaximumLane) == offsetof(BoundingVolume, pendingMaximum) + 12,
                  "each extent vector is followed by the float its fourth lane lands in");
    if (!localAxisAligned)
        return false;
    static_assert(offsetof(BoundingVolume, localLow) + 4 * sizeof(float) <= sizeof(BoundingVolume),
                  "the local corners are read 16 bytes at a time inside the volume");
    const Columns m(transformedBy);
    const AxisProducts p(m, localHigh, localLow);
    const __m128 unordered = _mm_or_ps(_mm_or_ps(_mm_cmpunord_ps(p.right, p.left), _mm_cmpunord_ps(p.top, p.bottom)),
                                       _mm_cmpunord_ps(p.front, p.back));
    if ((_mm_movemask_ps(unordered) & 7) != 0)
        return false;
    const __m128 largest =
        _mm_add_ps(_mm_add_ps(_mm_max_ps(p.right, p.left), _mm_max_ps(p.top, p.bottom)), _mm_max_ps(p.front, p.back));
    const __m128 smallest =
        _mm_add_ps(_mm_add_ps(_mm_min_ps(p.right, p.left), _mm_min_ps(p.top, p.bottom)), _mm_min_ps(p.front, p.back));
    // The minimum's fourth lane lands in the maximum's x, written right
    // after; the maximum's three lanes alone.
    _mm_storeu_ps(&linearMinimum.x, smallest);
    _mm_storel_pi(reinterpret_cast<__m64*>(&linearMaximum.x), largest);
    _mm_store_ss(&linearMaximum.z, _mm_movehl_ps(largest, largest));
    linearExtentKnown = true;
    return PlaceExtent(smallest, largest, m.place, cornerMinimum, cornerMaximum);
#else
    return false;
#endif
}

// As Math::BoundingBox::MergeCornersOfTwo (worldBox, worldBox, other's),
// with the writing out put off.
void BoundingVolume::MergeSettled(const BoundingVolume& other) {
    if (!other.cornerExtentKnown)
        other.KnowCornerExtent();
    if (worldCornersUnplaced)
        PlaceWorldCorners();
    if (worldCornersPending) {
        WidenPendingExtent(other.cornerMinimum, other.cornerMaximum);
    } else {
        Math::Vector3D minimum = worldBox.corners[0];
        Math::Vector3D maximum = minimum;
        WidenByCorners(worldBox, minimum, maximum);
        WidenByExtent(other.cornerMinimum, other.cornerMaximum, minimum, maximum);
        pendingMinimum = minimum;
        pendingMaximum = maximum;
    }
    KeepMerged();
}

#if !defined(__SSE__)
// The waiting extent, as its corners would widen (WidenedLow, WidenedHigh),
// widened by the other's.
void BoundingVolume::WidenPendingExtent(const Math::Vector3D& low, const Math::Vector3D& high) {
    const float highs[3] = {pendingMaximum.x + 0.0f, pendingMaximum.y + 0.0f, pendingMaximum.z + 0.0f};
    const float lows[3] = {pendingMinimum.x - 0.0f, pendingMinimum.y - 0.0f, pendingMinimum.z - 0.0f};
    Math::Vector3D minimum(WidenedLow(lows[0], highs[0]), WidenedLow(lows[1], highs[1]), WidenedLow(lows[2], highs[2]));
    Math::Vector3D maximum(WidenedHigh(lows[0], highs[0]), WidenedHigh(lows[1], highs[1]),
                           WidenedHigh(lows[2], highs[2]));
    WidenByExtent(low, high, minimum, maximum);
    pendingMinimum = minimum;
    pendingMaximum = maximum;
}
#endif

// The corners as Math::BoundingBox's merges write them, without margin.
void BoundingVolume::WriteOutExtent() const {
    Math::BoundingBox::SetCornersAround(worldBox, pendingMinimum, pendingMaximum, 0.0f);
    worldCornersPending = false;
    cornerExtentKnown = false;
}

void BoundingVolume::KnowCornerExtent() const {
    if (worldCornersUnplaced)
        PlaceWorldCorners();
    if (worldCornersPending)
        WriteOutExtent();
    const float infinity = std::numeric_limits<float>::infinity();
    cornerMinimum.Set(infinity, infinity, infinity);
    cornerMaximum.Set(-infinity, -infinity, -infinity);
    WidenByCorners(worldBox, cornerMinimum, cornerMaximum);
    cornerExtentKnown = true;
}

void BoundingVolume::UpdateDebugMesh() {
    SettleWorldBox();
    for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i)
        debugMesh->SetVertex(i, worldBox.corners[i]);
}

}  // namespace Engine
