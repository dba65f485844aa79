/*
 * Moves Lua values between a script stack and a byte stream as tagged entries. WriteScriptValues
 * walks a stack range and hands each value to WriteValue, which writes the tag and then the
 * payload. ReadScriptValues reads a tag and lets ReadValue push one value for it. Both directions
 * share the field name lists but spell out the tags separately, so a new or changed tag has to be
 * entered on both sides.
 */
#include "Quarrow_ScriptValues.h"

#include <cstring>
#include <string>
#include <vector>

#include "Core_File.h"
#include "Core_Script.h"

namespace Quarrow {

namespace {

// The order here is the order of the numbers in the stream, for writing and for reading.
const char* const kPointFields[] = {"X", "Y"};
const char* const kColorFields[] = {"R", "G", "B", "A"};

void WriteTag(Core::File& file, const char* tag) {
    file.WriteString(tag, static_cast<uint32_t>(std::strlen(tag)));
}

void WriteTable(lua_State* state, int index, Core::File& file) {
    WriteTag(file, "ttable");
    lua_getfield(state, index, "className");
    size_t length = 0;
    // Only a real string counts as the class name. Without one, length stays 0 and an empty name
    // is written.
    const char* className = lua_type(state, -1) == LUA_TSTRING ? lua_tolstring(state, -1, &length) : "";
    // Copied before the pop, because Lua may free the string once it is off the stack and nothing
    // else holds it.
    const std::string name(className, length);
    lua_pop(state, 1);
    file.WriteString(name.data(), static_cast<uint32_t>(name.size()));
    const bool point = name == "Point2D" || name == "Vector2D";
    // Tables of other classes end after their name; their contents are not stored.
    if (!point && name != "Color")
        return;
    const char* const* fields = point ? kPointFields : kColorFields;
    const int count = point ? 2 : 4;
    for (int i = 0; i < count; ++i) {
        lua_getfield(state, index, fields[i]);
        // lua_tonumber gives 0 for a missing field or one that is no number, so the count of
        // numbers stays fixed.
        file << static_cast<double>(lua_tonumber(state, -1));
        lua_pop(state, 1);
    }
}

void WriteValue(lua_State* state, int index, Core::File& file) {
    switch (lua_type(state, index)) {
    case LUA_TBOOLEAN:
        WriteTag(file, "tbool");
        file << static_cast<uint8_t>(lua_toboolean(state, index) ? 1 : 0);
        break;
    case LUA_TLIGHTUSERDATA:
        WriteTag(file, "tldata");
        break;
    case LUA_TNUMBER:
        WriteTag(file, "tnum");
        file << static_cast<double>(lua_tonumber(state, index));
        break;
    case LUA_TSTRING: {
        WriteTag(file, "string");
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        // The explicit length keeps zero bytes inside the string.
        file.WriteString(text, static_cast<uint32_t>(length));
        break;
    }
    case LUA_TTABLE:
        WriteTable(state, index, file);
        break;
    case LUA_TFUNCTION:
        WriteTag(file, "tfun");
        break;
    case LUA_TUSERDATA:
        WriteTag(file, "tuser");
        break;
    case LUA_TTHREAD:
        WriteTag(file, "tthread");
        break;
    default:
        WriteTag(file, "nil");
        break;
    }
}

// A string of any bytes, its length checked against what is left.
bool ReadBytes(Core::File& file, std::string& text) {
    uint32_t length = 0;
    file >> length;
    if (file.HasFailed())
        return false;
    if (length > file.GetBytesLeft()) {
        // The result of ReadScriptValues is just a count, so the failed flag is how a caller
        // learns that the stream was bad.
        file.SetFailed();
        return false;
    }
    text.assign(length, '\0');
    if (length != 0)
        file.Read(&text[0], length);
    return !file.HasFailed();
}

bool ReadNumbers(Core::File& file, double* values, int count) {
    for (int i = 0; i < count; ++i)
        file >> values[i];
    return !file.HasFailed();
}

// Pushes one value for the tag; false when the stream failed or the tag is
// unknown (its payload cannot be skipped).
bool ReadValue(lua_State* state, Core::File& file, const std::string& tag) {
    if (tag == "nil" || tag == "tldata" || tag == "tfun" || tag == "tuser" || tag == "tthread") {
        lua_pushnil(state);
        return true;
    }
    if (tag == "tbool") {
        uint8_t flag = 0;
        file >> flag;
        if (file.HasFailed())
            return false;
        lua_pushboolean(state, flag != 0);
        return true;
    }
    if (tag == "tnum") {
        double value = 0.0;
        if (!ReadNumbers(file, &value, 1))
            return false;
        lua_pushnumber(state, value);
        return true;
    }
    if (tag == "string") {
        std::string text;
        if (!ReadBytes(file, text))
            return false;
        lua_pushlstring(state, text.data(), text.size());
        return true;
    }
    if (tag != "ttable")
        return false;
    std::string className;
    if (!ReadBytes(file, className))
        return false;
    const bool point = className == "Point2D";
    const bool vector = className == "Vector2D";
    // WriteTable stores nothing after such a name, so the stream already stands at the next tag.
    if (!point && !vector && className != "Color") {
        lua_pushnil(state);
        return true;
    }
    double values[4] = {};
    const int count = point || vector ? 2 : 4;
    // Read before the table is made, so the stream is past this value even when there is no maker
    // for it.
    if (!ReadNumbers(file, values, count))
        return false;
    const int table = point    ? LuaPushPoint2D(state, 0.0f, 0.0f)
                      : vector ? LuaPushVector2D(state, 0.0f, 0.0f)
                               : LuaPushColor(state, 0.0f, 0.0f, 0.0f, 0.0f);
    // The index answered by the push helper is checked, since a script global has to supply the
    // table.
    if (!lua_istable(state, table)) {
        // No maker for the table: the value reads as nil.
        lua_settop(state, table - 1);
        lua_pushnil(state);
        return true;
    }
    {
        const char* const* fields = count == 2 ? kPointFields : kColorFields;
        for (int i = 0; i < count; ++i) {
            // Setting the fields from the doubles keeps the stored precision; 0.1 passed as a
            // float would come back slightly changed.
            lua_pushnumber(state, values[i]);
            lua_setfield(state, table, fields[i]);
        }
    }
    return true;
}

}  // namespace

void WriteScriptValues(lua_State* state, int first, Core::File& file) {
    const int top = lua_gettop(state);
    // With first 2 and top 4 this gives 3 values; with first 2 and top 1 it gives 0, and the loop
    // below does not run.
    const int count = top >= first ? top - first + 1 : 0;
    file << static_cast<uint32_t>(count);
    for (int index = first; index <= top; ++index)
        WriteValue(state, index, file);
}

int ReadScriptValues(lua_State* state, Core::File& file) {
    uint32_t count = 0;
    // Every value takes at least its tag's length.
    if (!Core::ReadListCount(file, count))
        return 0;
    int pushed = 0;
    for (uint32_t i = 0; i < count; ++i) {
        std::string tag;
        // Checked for every value, because each one read stays on the stack and uses up room.
        if (!ReadBytes(file, tag) || !lua_checkstack(state, 4))
            break;
        const int top = lua_gettop(state);
        if (!ReadValue(state, file, tag)) {
            // Drops whatever a failed read left behind, so the count answered matches the stack.
            lua_settop(state, top);
            break;
        }
        // Keeps exactly one slot per entry, whatever else was pushed while reading it.
        lua_settop(state, top + 1);
        ++pushed;
    }
    return pushed;
}

// Every argument of the script call is written, and the script gets no results.
int SaveNetworkData(lua_State* state, Core::File* stream) {
    if (stream)
        WriteScriptValues(state, 1, *stream);
    return 0;
}

// The count of pushed values is also the count of results, so the script receives the values as
// its return values.
int LoadNetworkData(lua_State* state, Core::File* stream) {
    return stream ? ReadScriptValues(state, *stream) : 0;
}

}  // namespace Quarrow
