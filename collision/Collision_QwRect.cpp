/*
 * Computes overlap, intersection, union and rotated bounds of axis-aligned rectangles, and carries
 * rectangles to and from Lua and binary streams. The geometry functions write their result into a
 * caller's rectangle and keep no state. A script receives either a view of a live rectangle or a
 * userdata holding its own copy, and both begin with a pointer to the rectangle, so they read back
 * the same way.
 */
#include "Collision_QwRect.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Collision_ScriptSupport.h"
#include "Core_File.h"
#include "Math_Constants.h"

namespace Collision2D {

const ScriptPropertyEntry QwRect::scriptProperties[] = {
    {"top", &SetFloatProperty<QwRect, &QwRect::top>, &GetFloatProperty<QwRect, &QwRect::top>},
    {"left", &SetFloatProperty<QwRect, &QwRect::left>, &GetFloatProperty<QwRect, &QwRect::left>},
    {"right", &SetFloatProperty<QwRect, &QwRect::right>, &GetFloatProperty<QwRect, &QwRect::right>},
    {"bottom", &SetFloatProperty<QwRect, &QwRect::bottom>, &GetFloatProperty<QwRect, &QwRect::bottom>},
    {nullptr, nullptr, nullptr},
};

void QwRect::PushToScript(lua_State* state) { PushScriptObject(state, this); }

void QwRect::Save(Core::File& file) const { file << top << left << right << bottom; }

void QwRect::Load(Core::File& file) { file >> top >> left >> right >> bottom; }

namespace {

// Closed ranges, each given low end first. The third test catches A lying strictly inside B: for A
// 2..3 and B 0..10 neither end of B falls in A, yet they overlap.
bool RangesOverlap(float aLow, float aHigh, float bLow, float bHigh) {
    const bool bHighInA = aLow <= bHigh && bHigh <= aHigh;
    const bool bLowInA = aLow <= bLow && bLow <= aHigh;
    const bool aInsideB = bLow <= aLow && aHigh <= bHigh;
    return bHighInA || bLowInA || aInsideB;
}

}  // namespace

bool RectanglesOverlap(const QwRect& a, const QwRect& b) {
    return RangesOverlap(a.left, a.right, b.left, b.right) && RangesOverlap(a.bottom, a.top, b.bottom, b.top);
}

// Each edge is read only on the line that writes it, so out may be a or b. Disjoint inputs leave
// an inverted rectangle in out.
int IntersectRectangles(const QwRect& a, const QwRect& b, QwRect& out) {
    out.top = std::min(a.top, b.top);
    out.left = std::max(a.left, b.left);
    out.right = std::min(a.right, b.right);
    out.bottom = std::max(a.bottom, b.bottom);
    // Sizes beyond the int range are huge, not empty: compare before truncating.
    const float width = std::trunc(out.right - out.left);
    // An overlap 0.9 high truncates to 0 and returns 0, as do touching edges, although
    // RectanglesOverlap accepts both.
    const float height = std::trunc(out.top - out.bottom);
    return width > 0.0f && height > 0.0f ? 1 : 0;
}

// No input counts as empty: a default rectangle still pulls the bounds to the origin.
void UniteRectangles(const QwRect& a, const QwRect& b, QwRect& out) {
    out.top = std::max(a.top, b.top);
    out.left = std::min(a.left, b.left);
    out.right = std::max(a.right, b.right);
    out.bottom = std::min(a.bottom, b.bottom);
}

void PlaceRectangle(const QwRect& local, QwRect& out, Math::Point2D position, float angle) {
    if (angle == 0.0f || angle == 360.0f) {
        out = local;
    } else {
        const float radians = angle * Math::kDegreesToRadians;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        // Copying the corners before out is written lets out be the same object as local.
        const Math::Point2D corners[4] = {
            {local.right, local.top}, {local.left, local.top}, {local.left, local.bottom}, {local.right, local.bottom}};
        float minX = 99999.0f;
        float minY = 99999.0f;
        float maxX = -99999.0f;
        float maxY = -99999.0f;
        for (const Math::Point2D& corner : corners) {
            // With left 0, right 2, bottom 0 and top 1, a 90 degree turn gives, up to rounding,
            // left -1, right 0, bottom 0 and top 2.
            const float x = cosine * corner.x - sine * corner.y;
            const float y = sine * corner.x + cosine * corner.y;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
        out.top = maxY;
        out.left = minX;
        out.right = maxX;
        out.bottom = minY;
    }
    // Moving comes after turning, so the position itself is not rotated.
    out.left += position.x;
    out.right += position.x;
    out.top += position.y;
    out.bottom += position.y;
}

namespace {

// A script-owned rectangle: like every "QwRect" userdata it starts with the
// rectangle's address, which here leads to the copy behind it.
struct OwnedRectangle {
    void* pointer;
    QwRect value;
};

}  // namespace

void PushRectangleCopy(lua_State* state, const QwRect& rectangle) {
    void* block = lua_newuserdata(state, sizeof(OwnedRectangle));
    OwnedRectangle* owned = ::new (block) OwnedRectangle{nullptr, rectangle};
    // The address can be stored only once the copy exists in the block; it stays valid because Lua
    // 5.1 does not move a full userdata.
    owned->pointer = &owned->value;
    lua_getfield(state, LUA_REGISTRYINDEX, QwRect::kScriptName);
    // Pops the metatable and leaves the userdata on top of the stack.
    lua_setmetatable(state, -2);
}

QwRect* ToScriptRectangle(lua_State* state, int index) { return ToScriptObject<QwRect>(state, index); }

}  // namespace Collision2D
