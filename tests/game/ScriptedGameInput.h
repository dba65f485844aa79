#pragma once
// The game's window size and the scripted input it reads, apart from the
// test fixtures so that benchmarks playing the real game share them.

#include <cstdint>

#include "Input_Keyboard.h"
#include "PAL_ScriptedSystemInput.h"
#include "PAL_Window.h"

namespace VelmoraTest {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

// The scripted input the game reads, installed before the game exists.
class ScriptedInput {
public:
    ScriptedInput() {
        PAL::ClientRectangle client;
        client.width = kWidth;
        client.height = kHeight;
        input.SetClientRectangle(client);
        PAL::SetSystemInput(&input);
    }
    ~ScriptedInput() { PAL::SetSystemInput(nullptr); }
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    void SetKey(int32_t keyCode, bool down) { input.SetKey(Input::VirtualKeyFromKeyCode(keyCode), down); }
    void SetButtons(uint32_t mask) { input.SetButtons(mask); }
    // The cursor in bottom-up client pixels, as the game reads it.
    void SetCursor(int32_t x, int32_t y) { input.SetCursorPosition(x, kHeight - 1 - y); }
    void GetCursor(int32_t& x, int32_t& y) {
        input.GetCursorPosition(x, y);
        y = kHeight - 1 - y;
    }

    PAL::ScriptedSystemInput input;
};

}  // namespace VelmoraTest
