// Stream form of colours: r, g, b, a, each a little-endian 32-bit float
// (16 bytes).

#include "Math_Color.h"

#include "Core_File.h"
#include "Math_ScriptValue.h"

namespace Math {

// The order of the fields is the stream format and must match ReadColor.
void WriteColor(Core::File& file, const Color& color) {
    file << color.r << color.g << color.b << color.a;
}

bool ReadColor(Core::File& file, Color& color) {
    Color read;
    file >> read.r >> read.g >> read.b >> read.a;
    if (file.HasFailed())
        return false;
    color = read;
    return true;
}

}  // namespace Math

Math::Color& LuaToColor(Math::Color& color, lua_State* state, int index) {
    // A negative index counts from the top of the stack and would shift once a field read pushes
    // something, so it is made absolute first.
    const int table = Math::AbsoluteScriptIndex(state, index);
    if (!lua_istable(state, table)) {
        color = Math::Color();
        return color;
    }
    // All four fields are read before the colour is assigned, so an argument error leaves it as it
    // was.
    const float red = Math::CheckedNumberField(state, table, "R");
    const float green = Math::CheckedNumberField(state, table, "G");
    const float blue = Math::CheckedNumberField(state, table, "B");
    const float alpha = Math::CheckedNumberField(state, table, "A");
    color = Math::Color(red, green, blue, alpha);
    return color;
}
