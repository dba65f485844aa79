/*
 * Rectangles kept as a left-bottom corner and a size, with y growing upwards, and a textured kind
 * that cuts its texture coordinates along with its area. Besides the geometry, the code streams
 * both kinds and exposes the plain one to Lua. A script holds a rectangle by value inside a
 * userdata block, so its changes never reach the C++ rectangle it was pushed from. Script calls
 * enter through ValueMethod, which takes the self value and hands the block to a function that
 * counts its arguments from 1.
 */
#include "Gui_Rectangle.h"

#include <algorithm>
#include <new>

#include "Internal_ScriptNumbers.h"
#include "Math_ScriptValue.h"

namespace GUI {

// Rights and tops are single-precision sums (floats are never widened here).
static float Sum(float a, float b) { return a + b; }

void NRectangle::PushToScript(lua_State* state) const {
    // Lua owns this block. Only the four plain fields are copied into it, so a textured rectangle
    // loses its texture coordinates here.
    void* block = lua_newuserdata(state, sizeof(NRectangle));
    ::new (block) NRectangle(x, y, width, height);
    // The class must be registered before the push; if the registry has nothing under this name,
    // the value ends up without a metatable and so without methods.
    lua_getfield(state, LUA_REGISTRYINDEX, kScriptName);
    lua_setmetatable(state, -2);
}

// All four edges count as inside: with x 10 and width 5, both 10 and 15 pass. A point on an edge
// shared by two rectangles is therefore in both.
bool NRectangle::IsInside(float px, float py) const {
    return x <= px && px <= Sum(x, width) && y <= py && py <= Sum(y, height);
}

// A rectangle thinner than one unit either way is not valid, so a width of 0.5 fails just as a
// negative one does.
bool NRectangle::IsValid() const { return width >= 1.0f && height >= 1.0f; }

// Writes the result even when it answers false. For spans 0 to 10 and 20 to 30, left is 20 and
// right is 10, giving a width of -10. The edges are all computed before the first write, so the
// output may be one of the inputs.
bool NRectangle::Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(Sum(a.x, a.width), Sum(b.x, b.width));
    const float top = std::min(Sum(a.y, a.height), Sum(b.y, b.height));
    out.x = left;
    out.y = bottom;
    out.width = right - left;
    out.height = top - bottom;
    return out.IsValid();
}

bool NRectangle::operator!=(const NRectangle& other) const {
    // Exact comparison with no tolerance; a NaN field makes a rectangle differ even from itself.
    return x != other.x || y != other.y || width != other.width || height != other.height;
}

TRectangle::TRectangle(float x, float y, float width, float height) : NRectangle(x, y, width, height) {
    // Corners run left-bottom, right-bottom, right-top, left-top, and cover the whole 0 to 1
    // range. Clip relies on this order.
    texCoords[0] = {0.0f, 0.0f};
    texCoords[1] = {1.0f, 0.0f};
    texCoords[2] = {1.0f, 1.0f};
    texCoords[3] = {0.0f, 1.0f};
}

TRectangle::TRectangle(const NRectangle& rectangle)
    : TRectangle(rectangle.x, rectangle.y, rectangle.width, rectangle.height) {}

// Trims each side's texture coordinates by the share of the rectangle cut from that side. Clipping
// a span of 0 to 100 to 25 to 75 cuts 0.25 from each end, so u from 0 to 1 becomes 0.25 to 0.75.
// On false the output is left as it was.
bool TRectangle::Clip(TRectangle& out, const TRectangle& source, const NRectangle& clip) {
    NRectangle r;
    if (!Intersect(r, source, clip))
        return false;
    const TexCoord* c = source.texCoords;
    // Signed spans, so a mirrored image clips correctly too. They assume u varies only along the
    // width and v only along the height.
    const float du = c[1].u - c[0].u;
    const float dv = c[3].v - c[0].v;
    // A valid overlap is at least one unit each way and the source is no smaller, so these
    // divisions do not meet a zero size.
    const float fl = (r.x - source.x) / source.width;
    const float fb = (r.y - source.y) / source.height;
    const float fr = (source.GetRight() - r.GetRight()) / source.width;
    const float ft = (source.GetTop() - r.GetTop()) / source.height;
    out.x = r.x;
    out.y = r.y;
    out.width = r.width;
    out.height = r.height;
    // Each corner reads only its own old value, and the spans and shares are already computed, so
    // clipping a rectangle into itself works.
    out.texCoords[0] = {c[0].u + fl * du, c[0].v + fb * dv};
    out.texCoords[1] = {c[1].u - fr * du, c[1].v + fb * dv};
    out.texCoords[2] = {c[2].u - fr * du, c[2].v - ft * dv};
    out.texCoords[3] = {c[3].u + fl * du, c[3].v - ft * dv};
    return true;
}

Core::File& WriteNRectangle(Core::File& file, const NRectangle& rectangle) {
    return file << rectangle.x << rectangle.y << rectangle.width << rectangle.height;
}

Core::File& ReadNRectangle(Core::File& file, NRectangle& rectangle) {
    return file >> rectangle.x >> rectangle.y >> rectangle.width >> rectangle.height;
}

// The plain record comes first, then u and v for each corner in array order; the reader must
// follow the same sequence.
Core::File& WriteTRectangle(Core::File& file, const TRectangle& rectangle) {
    WriteNRectangle(file, rectangle);
    for (const TexCoord& coordinate : rectangle.texCoords)
        file << coordinate.u << coordinate.v;
    return file;
}

Core::File& ReadTRectangle(Core::File& file, TRectangle& rectangle) {
    ReadNRectangle(file, rectangle);
    for (TexCoord& coordinate : rectangle.texCoords)
        file >> coordinate.u >> coordinate.v;
    return file;
}

void LuaToSize(lua_State* state, int index, float& width, float& height) {
    // Zeroed first, so anything but a table gives a size of 0 by 0. A missing field also reads as
    // 0.
    width = 0.0f;
    height = 0.0f;
    // The field reads below push values, which would shift a negative index.
    index = Math::AbsoluteScriptIndex(state, index);
    if (!lua_istable(state, index))
        return;
    lua_getfield(state, index, "Width");
    width = static_cast<float>(lua_tonumber(state, -1));
    lua_pop(state, 1);
    lua_getfield(state, index, "Height");
    height = static_cast<float>(lua_tonumber(state, -1));
    lua_pop(state, 1);
}

int LuaPushSize(lua_State* state, float width, float height) {
    lua_getglobal(state, "CreateSize");
    // A failed call leaves an error message and a bad maker some other value. Either way one value
    // is on the stack, so a single pop clears it.
    if (lua_pcall(state, 0, 1, 0) != 0 || !lua_istable(state, -1)) {
        // Without a usable maker the size is still a table.
        lua_pop(state, 1);
        lua_newtable(state);
    }
    lua_pushnumber(state, width);
    lua_setfield(state, -2, "Width");
    lua_pushnumber(state, height);
    lua_setfield(state, -2, "Height");
    // This is the stack index of the table, not a result count; script functions return their own
    // 1.
    return lua_gettop(state);
}

NRectangle* ToScriptRectangle(lua_State* state, int index) {
    return static_cast<NRectangle*>(Core::ToScriptUserData(state, index, NRectangle::kScriptName));
}

namespace {

using Rect = NRectangle;

int ScriptZeroize(Rect* self, lua_State*) {
    *self = Rect();
    return 0;
}

int ScriptSetPosition(Rect* self, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    Math::Point2D point;
    self->SetPosition(LuaToPoint2D(point, state, 1));
    return 0;
}

int ScriptGetPosition(Rect* self, lua_State* state) {
    LuaPushPoint2D(state, self->x, self->y);
    return 1;
}

int ScriptSetSize(Rect* self, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    // Without an argument the size stays; with one that is not a table it becomes 0 by 0.
    LuaToSize(state, 1, self->width, self->height);
    return 0;
}

int ScriptGetSize(Rect* self, lua_State* state) {
    LuaPushSize(state, self->width, self->height);
    return 1;
}

// Taking the field as a template argument gives each one its own plain function, as the method
// table needs.
template <float Rect::*Field>
int ScriptSetField(Rect* self, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    self->*Field = CheckFloat(state, 1);
    return 0;
}

template <float Rect::*Field>
int ScriptGetField(Rect* self, lua_State* state) {
    return PushNumber(state, self->*Field);
}

int ScriptGetRight(Rect* self, lua_State* state) { return PushNumber(state, self->GetRight()); }
int ScriptGetTop(Rect* self, lua_State* state) { return PushNumber(state, self->GetTop()); }

int ScriptIsInside(Rect* self, lua_State* state) {
    if (lua_gettop(state) < 2)
        return 0;
    lua_pushboolean(state, self->IsInside(CheckFloat(state, 1), CheckFloat(state, 2)));
    return 1;
}

int ScriptIsValid(Rect* self, lua_State* state) {
    lua_pushboolean(state, self->IsValid());
    return 1;
}

int ScriptTranslate(Rect* self, lua_State* state) {
    if (lua_gettop(state) < 2)
        return 0;
    // Both offsets are read before either is applied, so an error raised while reading the second
    // leaves the rectangle unmoved.
    const float dx = CheckFloat(state, 1);
    const float dy = CheckFloat(state, 2);
    self->x += dx;
    self->y += dy;
    return 0;
}

// A non-rectangle argument counts as missing.
int ScriptIntersect(Rect*, lua_State* state) {
    if (lua_gettop(state) < 2)
        return 0;
    const Rect* a = ToScriptRectangle(state, 1);
    const Rect* b = ToScriptRectangle(state, 2);
    if (!a || !b)
        return 0;
    Rect result;
    // The answer is dropped: disjoint rectangles still return one, with a size that may be
    // negative, and the script has to ask IsValid.
    Rect::Intersect(result, *a, *b);
    result.PushToScript(state);
    return 1;
}

// The values hold the rectangle itself rather than a pointer to it.
template <int (*Function)(Rect*, lua_State*)>
int ValueMethod(lua_State* state) {
    // Without a usable self the call returns nothing to the script.
    void* block = Core::TakeScriptSelf(state);
    return block ? Function(static_cast<Rect*>(block), state) : 0;
}

int CollectRectangle(lua_State* state) {
    // Runs the destructor only; Lua frees the block itself.
    if (Rect* rectangle = ToScriptRectangle(state, 1))
        rectangle->~Rect();
    return 0;
}

}  // namespace

// The first entry carries the class name and the null pair ends the list. Left and bottom map
// straight to x and y, while right and top are computed and have no setter.
const ScriptMethodEntry NRectangle::scriptMethods[] = {
    {kScriptName, nullptr},
    {"LuaZeroize", &ValueMethod<&ScriptZeroize>},
    {"SetPosition", &ValueMethod<&ScriptSetPosition>},
    {"GetPosition", &ValueMethod<&ScriptGetPosition>},
    {"SetSize", &ValueMethod<&ScriptSetSize>},
    {"GetSize", &ValueMethod<&ScriptGetSize>},
    {"SetLeft", &ValueMethod<&ScriptSetField<&Rect::x>>},
    {"GetLeft", &ValueMethod<&ScriptGetField<&Rect::x>>},
    {"SetBottom", &ValueMethod<&ScriptSetField<&Rect::y>>},
    {"GetBottom", &ValueMethod<&ScriptGetField<&Rect::y>>},
    {"SetWidth", &ValueMethod<&ScriptSetField<&Rect::width>>},
    {"GetWidth", &ValueMethod<&ScriptGetField<&Rect::width>>},
    {"SetHeight", &ValueMethod<&ScriptSetField<&Rect::height>>},
    {"GetHeight", &ValueMethod<&ScriptGetField<&Rect::height>>},
    {"GetRight", &ValueMethod<&ScriptGetRight>},
    {"GetTop", &ValueMethod<&ScriptGetTop>},
    {"IsInside", &ValueMethod<&ScriptIsInside>},
    {"IsValid", &ValueMethod<&ScriptIsValid>},
    {"Translate", &ValueMethod<&ScriptTranslate>},
    {"Intersect", &ValueMethod<&ScriptIntersect>},
    {nullptr, nullptr},
};

void RegisterRectangleScriptClass(lua_State* state) {
    Core::RegisterScriptClass(state, NRectangle::scriptMethods, &CollectRectangle);
}

}  // namespace GUI
