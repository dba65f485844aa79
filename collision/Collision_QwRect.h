#pragma once
// The axis-aligned rectangle of the collision system, y pointing up: top is
// the greater y, left the smaller x.
//
// Stream form (16 bytes, no header): top, left, right, bottom, each a
// little-endian 32-bit float.

#include <lua5.1/lua.hpp>

#include "Math_Vector2D.h"

namespace Core {
class File;
}

namespace Quarrow {
class ScriptObject;
}

namespace Collision2D {

struct ScriptPropertyEntry;

class QwRect {
public:
    static constexpr const char* kScriptName = "QwRect";
    // Properties "top", "left", "right" and "bottom".
    static const ScriptPropertyEntry scriptProperties[];

    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    QwRect() = default;
    QwRect(float top, float left, float right, float bottom) : top(top), left(left), right(right), bottom(bottom) {}
    QwRect(const QwRect&) = default;
    QwRect& operator=(const QwRect&) = default;

    virtual Quarrow::ScriptObject* GetScript() { return nullptr; }
    // The userdata refers to this rectangle; it neither owns nor copies it.
    virtual void PushToScript(lua_State* state);

    bool operator==(const QwRect& other) const {
        return top == other.top && left == other.left && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const QwRect& other) const { return !(*this == other); }

    void Save(Core::File& file) const;
    void Load(Core::File& file);
};

// Edges and corners that only touch count as overlapping.
bool RectanglesOverlap(const QwRect& a, const QwRect& b);
// Writes the clipped rectangle in every case; 1 when it is at least one unit
// wide and high (sizes truncated to integers), else 0.
int IntersectRectangles(const QwRect& a, const QwRect& b, QwRect& out);
void UniteRectangles(const QwRect& a, const QwRect& b, QwRect& out);
// The bounds of the local rectangle turned about the local origin by the
// angle (degrees, counter-clockwise), then moved by the position. Angles of
// exactly 0 and 360 skip the turn.
void PlaceRectangle(const QwRect& local, QwRect& out, Math::Point2D position, float angle);

// Pushes a "QwRect" userdata that owns a copy of the rectangle, for values a
// script may keep after the call that made them.
void PushRectangleCopy(lua_State* state, const QwRect& rectangle);
// The rectangle a "QwRect" userdata at the index refers to; null for anything else.
QwRect* ToScriptRectangle(lua_State* state, int index);

}  // namespace Collision2D
