#pragma once
// Helpers of the framework tests: script files beside the test program,
// recorded message boxes and quit requests, and values read from scripts.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <lua5.1/lua.hpp>

#include "Lua_ScriptEngine.h"
#include "PAL_MessageBox.h"
#include "PAL_Platform.h"
#include "PAL_Window.h"
#include "Quarrow_Game.h"

namespace FrameworkTest {

// Writes a script under Resources/Scripts beside the test program and
// removes it again. CTest runs each test in its own process, side by side,
// so the process id goes into the name: tests of one fixture share names.
class ScriptFile {
public:
    ScriptFile(const std::string& fileName, const std::string& source) : name(UniqueName(fileName)) {
        const std::string folder = std::string(PAL::GetExecutableDirectory()) + "/Resources/Scripts";
        std::string command = "mkdir -p '" + folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        path = folder + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (file) {
            std::fwrite(source.data(), 1, source.size(), file);
            std::fclose(file);
        }
    }
    ~ScriptFile() { std::remove(path.c_str()); }
    ScriptFile(const ScriptFile&) = delete;
    ScriptFile& operator=(const ScriptFile&) = delete;

    // The path the engine builds for the script.
    std::string EnginePath() const { return Quarrow::Game::GetDirectory() + "\\Resources\\Scripts\\" + name; }

    std::string name;
    std::string path;

private:
    static std::string UniqueName(const std::string& fileName) {
        const std::string::size_type dot = fileName.rfind('.');
        const std::string stem = fileName.substr(0, dot);
        const std::string extension = dot == std::string::npos ? "" : fileName.substr(dot);
        return stem + "_" + std::to_string(getpid()) + extension;
    }
};

// Records every message box instead of showing it, and takes back the quit
// requests posted meanwhile.
class MessageBoxRecorder {
public:
    MessageBoxRecorder() {
        Core::SetMessageBoxSink([this](const Core::MessageBoxRequest& request) {
            boxes.push_back({request.caption, request.text});
            return static_cast<int>(Core::kButtonOk);
        });
    }
    ~MessageBoxRecorder() { Core::SetMessageBoxSink(nullptr); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    struct Box {
        std::string caption;
        std::string text;
    };
    std::vector<Box> boxes;
};

// True when a quit request was waiting; the queue is drained.
inline bool TakeQuitRequest() {
    bool quit = false;
    while (!PAL::PumpMessages())
        quit = true;
    return quit;
}

// A fresh interpreter set up as the main state is, for classes listed after
// the main state was made.
struct EngineState {
    EngineState() : state(luaL_newstate()) { Quarrow::ScriptEngine::PrepareState(state); }
    ~EngineState() { lua_close(state); }
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;
    lua_State* state;
};

// A global of the script's thread, as a number or a string.
inline double ScriptNumber(lua_State* thread, const char* name) {
    lua_getfield(thread, LUA_GLOBALSINDEX, name);
    const double value = lua_tonumber(thread, -1);
    lua_pop(thread, 1);
    return value;
}

inline std::string ScriptString(lua_State* thread, const char* name) {
    lua_getfield(thread, LUA_GLOBALSINDEX, name);
    const char* text = lua_tostring(thread, -1);
    std::string value = text ? text : "";
    lua_pop(thread, 1);
    return value;
}

// Runs code on the state; false with the message as a test failure when it
// raises.
inline bool RunCode(lua_State* state, const char* code) {
    const int top = lua_gettop(state);
    const bool ok = luaL_dostring(state, code) == 0;
    if (!ok)
        ADD_FAILURE() << lua_tostring(state, -1);
    lua_settop(state, top);
    return ok;
}

}  // namespace FrameworkTest
