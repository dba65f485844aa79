#pragma once
// GUI rectangles in window client coordinates (origin bottom-left, y up):
// x is the left edge, y the bottom edge. TRectangle adds a texture
// coordinate to each corner: 0 bottom-left, 1 bottom-right, 2 top-right,
// 3 top-left.
//
// Stream records, little-endian 4-byte floats:
//   NRectangle (16 bytes): x, y, width, height
//   TRectangle (48 bytes): x, y, width, height, then u, v of corners 0 to 3
//
// Scripts see rectangles as "NRectangle" userdata, each holding its own
// copy, collected by the interpreter. Sizes travel as tables
// { Width = w, Height = h } made by the script global "CreateSize".

#include <lua5.1/lua.hpp>

#include "Core_File.h"
#include "Core_Script.h"
#include "Math_Vector2D.h"

namespace GUI {

class NRectangle {
public:
    static constexpr const char* kScriptName = "NRectangle";

    NRectangle() = default;
    NRectangle(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    virtual ~NRectangle() = default;
    NRectangle(const NRectangle&) = default;
    NRectangle& operator=(const NRectangle&) = default;

    // Pushes a copy of the rectangle as an "NRectangle" value.
    virtual void PushToScript(lua_State* state) const;

    void SetPosition(const Math::Point2D& point) {
        x = point.x;
        y = point.y;
    }
    Math::Point2D GetPosition() const { return Math::Point2D(x, y); }
    void SetLeft(float value) { x = value; }
    void SetBottom(float value) { y = value; }
    void SetWidth(float value) { width = value; }
    void SetHeight(float value) { height = value; }
    float GetLeft() const { return x; }
    float GetBottom() const { return y; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    float GetRight() const { return x + width; }
    float GetTop() const { return y + height; }

    // Every edge counts as inside.
    bool IsInside(float px, float py) const;
    // At least one unit in each direction.
    bool IsValid() const;
    // Writes the overlap of a and b into out in every case; whether it is valid.
    static bool Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b);

    bool operator!=(const NRectangle& other) const;
    bool operator==(const NRectangle& other) const { return !(*this != other); }

    // The "NRectangle" method table.
    static const ScriptMethodEntry scriptMethods[];

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct TexCoord {
    float u = 0.0f;
    float v = 0.0f;
};

class TRectangle : public NRectangle {
public:
    static constexpr int kCornerCount = 4;

    TRectangle() : TRectangle(0.0f, 0.0f, 0.0f, 0.0f) {}
    TRectangle(float x, float y, float width, float height);
    explicit TRectangle(const NRectangle& rectangle);

    void SetTexCoord(int index, const TexCoord& coordinate) { texCoords[index] = coordinate; }
    const TexCoord& GetTexCoord(int index) const { return texCoords[index]; }

    // Cuts source to clip, interpolating the texture coordinates; false, with
    // out untouched, when nothing valid is left.
    static bool Clip(TRectangle& out, const TRectangle& source, const NRectangle& clip);

    TexCoord texCoords[kCornerCount];
};

Core::File& WriteNRectangle(Core::File& file, const NRectangle& rectangle);
Core::File& ReadNRectangle(Core::File& file, NRectangle& rectangle);
Core::File& WriteTRectangle(Core::File& file, const TRectangle& rectangle);
Core::File& ReadTRectangle(Core::File& file, TRectangle& rectangle);

// A size table at the index as (width, height); anything else gives (0, 0).
void LuaToSize(lua_State* state, int index, float& width, float& height);
// Pushes a new size table; returns its stack index.
int LuaPushSize(lua_State* state, float width, float height);

// The rectangle held by an "NRectangle" value at the index, or null.
NRectangle* ToScriptRectangle(lua_State* state, int index);

// Registers the "NRectangle" metatable with its collector.
void RegisterRectangleScriptClass(lua_State* state);

}  // namespace GUI
