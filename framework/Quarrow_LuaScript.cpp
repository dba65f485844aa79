/*
 * Loads Lua scripts onto threads of the main interpreter, runs their main chunks, calls their
 * global functions and copies values between their stacks. LoadFile compiles a file and keeps a
 * stripped dump, which LoadFromScript feeds to another script. Both end in RunMainChunk, which
 * marks the script loaded; before that the hooks and CallObjectFunction do nothing. The globals
 * table is held in the registry apart from the thread, so a thread can be replaced while its
 * globals stay.
 */
#include "Quarrow_LuaScript.h"

#include <algorithm>
#include <cstring>

#include "Lua_ChunkStripper.h"
#include "Lua_ScriptEngine.h"
#include "PAL_MessageBox.h"
#include "PAL_Platform.h"
#include "PAL_Window.h"

namespace Quarrow {

namespace {

// Stack room every script thread starts with.
constexpr int kInitialStackRoom = 100;
// "ObjectFunction" asks for at most this many results.
constexpr int kMaxResults = 200;

// The static is built on first use. The list holds plain pointers, and Remove is what deletes the
// scripts.
std::vector<LuaScript*>& ScriptList() {
    static std::vector<LuaScript*> scripts;
    return scripts;
}

// lua_dump hands over the chunk in pieces, so each is appended; the 0 tells it to go on, while
// another value would stop the dump.
int WriteChunk(lua_State*, const void* block, size_t size, void* buffer) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(buffer);
    const auto* start = static_cast<const uint8_t*>(block);
    bytes->insert(bytes->end(), start, start + size);
    return 0;
}

// Hands the whole chunk to the interpreter once.
struct ChunkSource {
    const std::vector<uint8_t>* chunk;
    bool delivered;
};

// lua_load asks for blocks until it gets null or size 0. The flag ends the input on the second
// call; without it the same bytes would come again.
const char* ReadChunk(lua_State*, void* data, size_t* size) {
    auto* source = static_cast<ChunkSource*>(data);
    if (source->delivered || source->chunk->empty()) {
        *size = 0;
        return nullptr;
    }
    source->delivered = true;
    *size = source->chunk->size();
    return reinterpret_cast<const char*>(source->chunk->data());
}

// The table's number field, or false when it is missing or not a number.
bool ReadNumberField(lua_State* state, int table, const char* field, lua_Number& value) {
    lua_getfield(state, table, field);
    // lua_isnumber also accepts a string that converts to a number, so a field holding "12" reads
    // as 12.
    const bool isNumber = lua_isnumber(state, -1) != 0;
    value = lua_tonumber(state, -1);
    lua_pop(state, 1);
    return isNumber;
}

// The "className" of a value table the copy rebuilds: 0 none, else the
// number of fields in kValueFields.
struct ValueShape {
    const char* className;
    const char* creator;
    const char* fields[4];
    int fieldCount;
};

const ValueShape kValueShapes[] = {
    {"Point2D", "CreatePoint", {"X", "Y"}, 2},
    {"Vector2D", "CreateVector", {"X", "Y"}, 2},
    {"Color", "CreateColor", {"R", "G", "B", "A"}, 4},
};

const ValueShape* FindValueShape(lua_State* state, int table) {
    // lua_getfield honours __index, so the class name may also come from the table's metatable.
    lua_getfield(state, table, "className");
    const ValueShape* found = nullptr;
    if (lua_type(state, -1) == LUA_TSTRING) {
        const char* name = lua_tostring(state, -1);
        for (const ValueShape& shape : kValueShapes) {
            if (std::strcmp(name, shape.className) == 0)
                found = &shape;
        }
    }
    lua_pop(state, 1);
    return found;
}

enum class CopyResult { kCopied, kSkipped, kMalformed };

CopyResult CopyTable(lua_State* source, int index, lua_State* target) {
    const ValueShape* shape = FindValueShape(source, index);
    if (!shape)
        return CopyResult::kSkipped;
    lua_Number values[4] = {};
    // Every field is read before anything is pushed, so a malformed table, such as a Point2D
    // without Y, leaves the target stack as it was.
    for (int i = 0; i < shape->fieldCount; ++i) {
        if (!ReadNumberField(source, index, shape->fields[i], values[i]))
            return CopyResult::kMalformed;
    }
    lua_getfield(target, LUA_GLOBALSINDEX, shape->creator);
    // Whether it succeeds or fails, the protected call leaves one value on the target, which keeps
    // the caller's count of pushed values right.
    lua_pcall(target, 0, 1, 0);
    if (lua_istable(target, -1)) {
        for (int i = 0; i < shape->fieldCount; ++i) {
            lua_pushnumber(target, values[i]);
            lua_setfield(target, -2, shape->fields[i]);
        }
    }
    return CopyResult::kCopied;
}

// Pushes a new userdata holding the same object with the same metatable.
void CopyEngineObject(lua_State* source, int index, lua_State* target) {
    void* object = *static_cast<void**>(lua_touserdata(source, index));
    void* block = lua_newuserdata(target, sizeof(void*));
    *static_cast<void**>(block) = object;
    // The index must be positive: when source and target are one stack, the new userdata has
    // already moved the top. lua_xmove needs both threads to belong to the same interpreter.
    lua_getmetatable(source, index);
    lua_xmove(source, target, 1);
    lua_setmetatable(target, -2);
}

CopyResult CopyOneValue(lua_State* source, int index, lua_State* target) {
    switch (lua_type(source, index)) {
        case LUA_TNIL:
            lua_pushnil(target);
            return CopyResult::kCopied;
        case LUA_TBOOLEAN:
            lua_pushboolean(target, lua_toboolean(source, index));
            return CopyResult::kCopied;
        case LUA_TLIGHTUSERDATA:
            lua_pushlightuserdata(target, lua_touserdata(source, index));
            return CopyResult::kCopied;
        case LUA_TNUMBER:
            lua_pushnumber(target, lua_tonumber(source, index));
            return CopyResult::kCopied;
        case LUA_TSTRING: {
            size_t length = 0;
            const char* text = lua_tolstring(source, index, &length);
            lua_pushlstring(target, text, length);
            return CopyResult::kCopied;
        }
        case LUA_TTABLE:
            return CopyTable(source, index, target);
        case LUA_TUSERDATA:
            if (!ScriptEngine::IsEngineObject(source, index))
                return CopyResult::kSkipped;
            CopyEngineObject(source, index, target);
            return CopyResult::kCopied;
        default:
            return CopyResult::kSkipped;
    }
}

}  // namespace

LuaScript::LuaScript() : mainState(ScriptEngine::GetMainState()) {
    lua_checkstack(mainState, kInitialStackRoom);
    lua_State* newThread = lua_newthread(mainState);
    // Anchors the thread in the registry and pops it from the main stack; without the anchor the
    // garbage collector could take it.
    const int reference = luaL_ref(mainState, LUA_REGISTRYINDEX);
    lua_checkstack(newThread, kInitialStackRoom);

    // The thread's own globals, falling back to the shared ones.
    lua_newtable(newThread);
    lua_newtable(newThread);
    // A new Lua 5.1 thread starts with its creator's globals, so this index still names the shared
    // table. As __index it serves reads of missing names, while writes stay in the script's own
    // table.
    lua_pushvalue(newThread, LUA_GLOBALSINDEX);
    lua_setfield(newThread, -2, "__index");
    lua_setmetatable(newThread, -2);
    lua_pushvalue(newThread, -1);
    // Kept apart from the thread's reference so that ReplaceThread can give the same table to a
    // new thread.
    globalsReference = luaL_ref(newThread, LUA_REGISTRYINDEX);
    lua_replace(newThread, LUA_GLOBALSINDEX);

    SetThread(newThread, reference);
}

LuaScript::~LuaScript() {
    SetThread(nullptr, LUA_NOREF);
    luaL_unref(mainState, LUA_REGISTRYINDEX, globalsReference);
}

// Changes the lookup entry in the shared globals and the registry reference together. The old
// thread's pair is cleared first, and a null thread leaves just that clearing.
void LuaScript::SetThread(lua_State* newThread, int reference) {
    if (thread) {
        lua_pushlightuserdata(mainState, thread);
        lua_pushnil(mainState);
        lua_rawset(mainState, LUA_GLOBALSINDEX);
        luaL_unref(mainState, LUA_REGISTRYINDEX, threadReference);
    }
    thread = newThread;
    threadReference = reference;
    if (thread) {
        lua_pushlightuserdata(mainState, thread);
        lua_pushlightuserdata(mainState, this);
        lua_rawset(mainState, LUA_GLOBALSINDEX);
    }
}

LuaScript* LuaScript::Create() {
    LuaScript* script = new ("Lua_ScriptEngine", __LINE__) LuaScript();
    ScriptList().push_back(script);
    return script;
}

LuaScript* LuaScript::FindByPath(const std::string& path) {
    for (LuaScript* script : ScriptList()) {
        if (script->path == path)
            return script;
    }
    return nullptr;
}

void LuaScript::Remove(LuaScript* script) {
    std::vector<LuaScript*>& scripts = ScriptList();
    const auto found = std::find(scripts.begin(), scripts.end(), script);
    if (found == scripts.end())
        return;
    scripts.erase(found);
    delete script;
}

LuaScript* LuaScript::FromThread(lua_State* thread) {
    for (LuaScript* script : ScriptList()) {
        if (script->thread == thread)
            return script;
    }
    return nullptr;
}

void LuaScript::ReportLoadFailure(const char* message) {
    Core::ShowMessageBox("Script Error", message, Core::kIconError, Core::kButtonOk);
    PAL::PostQuit();
}

bool LuaScript::Compile(const char* filePath) {
    const std::string resolved = PAL::ResolvePath(filePath);
    // On success the compiled function stays on the stack, and lua_dump does not pop it, so
    // RunMainChunk can resume it. It keeps its debug information; the stripping affects the dump.
    if (luaL_loadfile(thread, resolved.c_str()) != 0) {
        const char* message = lua_tostring(thread, -1);
        ReportLoadFailure(message ? message : "cannot load the script");
        lua_settop(thread, 0);
        return false;
    }
    std::vector<uint8_t> dump;
    lua_dump(thread, &WriteChunk, &dump);
    std::vector<uint8_t> stripped;
    StripLuaChunk(dump.data(), dump.size(), stripped);
    compiledChunk.swap(stripped);
    return true;
}

int LuaScript::LoadFile(const char* filePath) {
    if (!filePath)
        return 0;
    path = filePath;
    lua_settop(thread, 0);
    if (!Compile(filePath))
        return LUA_ERRFILE;
    return RunMainChunk();
}

// Does not take over the source's path, so FindByPath will not find this script by it. A chunk
// that fails to load returns its status without a message box.
int LuaScript::LoadFromScript(const LuaScript& source) {
    lua_settop(thread, 0);
    ChunkSource reader{&source.compiledChunk, false};
    const int status = lua_load(thread, &ReadChunk, &reader, "loaded_chunk");
    if (status != 0) {
        lua_settop(thread, 0);
        return status;
    }
    compiledChunk = source.compiledChunk;
    return RunMainChunk();
}

int LuaScript::RunMainChunk() {
    // Set before the chunk runs, so ObjectFunction calls that reach this script from within its
    // main chunk are accepted. It stays set after an error or a yield.
    state = kLoaded;
    // A coroutine that failed or yielded is no use for later calls, so a non-zero status swaps in
    // a fresh thread. Globals the chunk set before stopping remain.
    const int status = lua_resume(thread, 0);
    if (status == 0)
        lua_settop(thread, 0);
    else
        ReplaceThread();
    return status;
}

void LuaScript::ReplaceThread() {
    lua_State* newThread = lua_newthread(mainState);
    const int reference = luaL_ref(mainState, LUA_REGISTRYINDEX);
    lua_checkstack(newThread, kInitialStackRoom);
    lua_rawgeti(newThread, LUA_REGISTRYINDEX, globalsReference);
    lua_replace(newThread, LUA_GLOBALSINDEX);
    SetThread(newThread, reference);
}

void LuaScript::SetGlobalObject(const char* name, Core::Base* object) {
    if (!lua_checkstack(thread, 1))
        return;
    object->PushToScript(thread);
    lua_setfield(thread, LUA_GLOBALSINDEX, name);
}

void LuaScript::CallHook(const char* name) {
    if (state != kLoaded || !lua_checkstack(thread, 2))
        return;
    const int top = lua_gettop(thread);
    // A missing hook gives nil here unless the shared globals hold that name. Calling nil fails
    // inside lua_pcall, and lua_settop drops the error message.
    lua_getfield(thread, LUA_GLOBALSINDEX, name);
    lua_pcall(thread, 0, 0, 0);
    lua_settop(thread, top);
}

void LuaScript::CallHook(const char* name, float dt) {
    if (state != kLoaded || !lua_checkstack(thread, 2))
        return;
    const int top = lua_gettop(thread);
    lua_getfield(thread, LUA_GLOBALSINDEX, name);
    lua_pushnumber(thread, dt);
    lua_pcall(thread, 1, 0, 0);
    lua_settop(thread, top);
}

int LuaScript::CallObjectFunction(lua_State* caller) {
    const int argumentCount = lua_gettop(caller);
    if (argumentCount < 1 || state != kLoaded)
        return 0;
    // This check and the next raise their errors on the caller, so they run before this script's
    // stack is touched. The clamp turns -1, which lua_pcall would read as LUA_MULTRET, into 0, and
    // 500 into 200.
    const int resultCount = argumentCount >= 2 ? std::clamp(luaL_checkint(caller, 2), 0, kMaxResults) : 0;
    const char* name = luaL_checkstring(caller, 1);
    if (!lua_checkstack(thread, argumentCount + resultCount + 2))
        return 0;

    const int top = lua_gettop(thread);
    lua_getfield(thread, LUA_GLOBALSINDEX, name);
    // For ObjectFunction("Sum", 1, 2, 3) positions 3 and 4 are copied, so lua_pcall gets 2
    // arguments and 1 result. When a script calls itself, the range also takes in the function
    // just pushed, which CopyOneValue skips.
    const int copied = CopyValue(caller, thread, true, 0);
    if (copied < 0) {
        lua_settop(thread, top);
        return luaL_argerror(caller, 3, "a point, vector or colour lacks a number field");
    }
    if (lua_pcall(thread, copied, resultCount, 0) != 0) {
        lua_settop(thread, top);
        return 0;
    }
    // Called on its own thread, the results are already where the caller
    // returns them from.
    if (thread == caller)
        return resultCount;
    const int returned = CopyValue(thread, caller, false, resultCount);
    lua_settop(thread, top);
    if (returned < 0)
        return luaL_error(caller, "a point, vector or colour result lacks a number field");
    return returned;
}

int LuaScript::ObjectFunction(ScriptObject* script, lua_State* caller) {
    // The cast is unchecked, so a script object handed in must be a LuaScript.
    return script ? static_cast<LuaScript*>(script)->CallObjectFunction(caller) : 0;
}

int LuaScript::CopyValue(lua_State* source, lua_State* target, bool argumentsMode, int n) {
    const int sourceTop = lua_gettop(source);
    if (!lua_checkstack(target, sourceTop + 1))
        return 0;
    // With these starting values the loop does not run, as for a call without arguments. In
    // results mode, 2 results on a stack of 5 are positions 4 and 5; with just 2 on the stack, the
    // last branch takes 1 and 2.
    int first = 1;
    int last = 0;
    if (argumentsMode) {
        if (sourceTop > 1) {
            first = 3;
            last = sourceTop;
        }
    } else if (n > 0 && n < sourceTop) {
        first = sourceTop - n + 1;
        last = sourceTop;
    } else {
        last = std::min(n, sourceTop);
    }

    int pushed = 0;
    for (int index = first; index <= last; ++index) {
        const CopyResult result = CopyOneValue(source, index, target);
        if (result == CopyResult::kMalformed)
            return -1;
        if (result == CopyResult::kCopied)
            ++pushed;
    }
    return pushed;
}

}  // namespace Quarrow
