#pragma once
// The script object of a level or a game object: a thread of the one main
// interpreter with a globals table of its own that falls back to the shared
// globals. The main chunk runs once when the script is loaded; afterwards the
// owner calls the script's global functions by name as hooks.
//
// A compiled script keeps its chunk stripped of debug information; a further
// script loaded from it (LoadFromScript) runs that chunk, whose run-time
// errors name "loaded_chunk".
//
// Each thread is anchored in the interpreter's registry and is found again
// through the shared globals (thread as light userdata -> script as light
// userdata); Remove releases both. Every call into a thread restores its
// stack top, so failed or missing hooks leave nothing behind.

#include <cstdint>
#include <string>
#include <vector>

#include <lua5.1/lua.hpp>

#include "Core_Object.h"

namespace Quarrow {

// What an object hands out as its script.
class ScriptObject : public Core::Object {
protected:
    ScriptObject() = default;
};

class LuaScript final : public ScriptObject {
public:
    enum State : int32_t { kNotLoaded = 0, kLoaded = 1 };

    // A new script on the main state, appended to the script list.
    static LuaScript* Create();
    // The first listed script loaded from exactly this path; null when none.
    static LuaScript* FindByPath(const std::string& path);
    // Deletes a listed script at once and drops it from the list; nothing for
    // a script not in the list.
    static void Remove(LuaScript* script);
    // The script of a listed object's thread, null for any other state.
    static LuaScript* FromThread(lua_State* thread);

    // Compiles the file and runs its main chunk; 0 for a null path. A file
    // that does not compile shows "Script Error", asks the application to
    // quit and leaves the script not loaded. Answers the resume status.
    int LoadFile(const char* path);
    // Runs the source's compiled chunk as this script's main chunk.
    int LoadFromScript(const LuaScript& source);
    // Shows "Script Error" with the message and asks the application to quit.
    static void ReportLoadFailure(const char* message);

    bool IsNotLoaded() const { return state != kLoaded; }
    const std::string& GetPath() const { return path; }
    const std::vector<uint8_t>& GetCompiledChunk() const { return compiledChunk; }
    // The thread the script's functions are called on.
    lua_State* GetThread() const { return thread; }

    // Stores the object, pushed through its PushToScript, as a global of
    // this script.
    void SetGlobalObject(const char* name, Core::Base* object);

    // Calls the script's global function as a hook: only once loaded, and
    // nothing is reported when it is missing or fails.
    void CallHook(const char* name);
    void CallHook(const char* name, float dt);

    // "ObjectFunction" for the calling script: stack position 1 holds the
    // function's name, 2 the number of results, 3 on the arguments. Answers
    // the number of results pushed on the caller.
    int CallObjectFunction(lua_State* caller);
    // "ObjectFunction" of an object whose script may be missing.
    static int ObjectFunction(ScriptObject* script, lua_State* caller);

    // Copies values from one stack to another: in arguments mode positions 3
    // to the top, otherwise the last n values (n below the top) or positions
    // 1 to n. Points, vectors and colours are rebuilt by the target's
    // "CreatePoint", "CreateVector" and "CreateColor"; engine objects are
    // pushed again; functions, threads and other tables are skipped. Answers
    // the number of values pushed, or -1 when a point, vector or colour lacks
    // a number field (the values pushed before it stay).
    static int CopyValue(lua_State* source, lua_State* target, bool argumentsMode, int n);

    ~LuaScript() override;

private:
    LuaScript();

    bool Compile(const char* path);
    // Runs the loaded main chunk on the thread.
    int RunMainChunk();
    // Makes a fresh thread over the same globals, for when the main chunk's
    // coroutine ended in an error or a yield.
    void ReplaceThread();
    void SetThread(lua_State* newThread, int reference);

    lua_State* mainState;
    lua_State* thread = nullptr;
    int threadReference = LUA_NOREF;
    int globalsReference = LUA_NOREF;
    int32_t state = kNotLoaded;
    std::vector<uint8_t> compiledChunk;
    std::string path;
};

}  // namespace Quarrow
