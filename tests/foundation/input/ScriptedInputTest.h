#pragma once
// Fixture of the input device tests: the devices read a scripted system input
// and scripts run in a fresh Lua state.

#include <gtest/gtest.h>

#include <lua5.1/lua.hpp>

#include "LuaTestState.h"
#include "PAL_ScriptedSystemInput.h"

class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override { PAL::SetSystemInput(&input); }
    void TearDown() override { PAL::SetSystemInput(nullptr); }

    PAL::ScriptedSystemInput input;
};

using LuaState = LuaTestState;
