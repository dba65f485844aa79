#pragma once
// Colours: red, green, blue and alpha as floats, opaque black by default.
//
// Stream form: r, g, b, a, each a little-endian 32-bit float (16 bytes).

struct lua_State;

namespace Core {
class File;
}

namespace Math {

class Color {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
};

void WriteColor(Core::File& file, const Color& color);
// Leaves the colour unchanged and returns false when the stream fails.
bool ReadColor(Core::File& file, Color& color);

}  // namespace Math

// A script table {R = r, G = g, B = b, A = a} to a colour; anything but a
// table reads as opaque black. A missing or non-number field raises the
// script's argument error. Relative (negative) indices are accepted.
Math::Color& LuaToColor(Math::Color& color, lua_State* state, int index);
