#pragma once
// System input over SDL. SDL's polled keyboard and mouse state ignore pushed
// events, so this input keeps its own state from the events the message pump
// dispatches: real input, injected X input and pushed events all reach it.

#include "PAL_SystemInput.h"

union SDL_Event;

namespace PAL {

class SDLSystemInput : public SystemInput {
public:
    static SDLSystemInput& GetInstance();

    // Takes the state an event carries; other events are ignored.
    void HandleEvent(const SDL_Event& event);

    void GetCursorPosition(int32_t& x, int32_t& y) override;
    void SetCursorPosition(int32_t x, int32_t y) override;
    uint32_t GetButtonMask() override { return buttons; }
    void ReadKeyStates(KeyStates& states) override;
    bool IsCapsLockOn() override { return capsLock; }
    bool IsNumLockOn() override { return numLock; }
    int32_t ChangeCursorShowCount(bool show) override;
    bool IsCursorShowing() override;
    bool GetClientRectangle(WindowHandle window, ClientRectangle& rectangle) override;

private:
    SDLSystemInput();

    // The toggles as SDL last saw them.
    void ReadToggles();
    void SetCursorFromWindow(uint32_t windowId, int32_t x, int32_t y);
    void SetButton(uint8_t sdlButton, bool down);

    int32_t cursorX = 0;
    int32_t cursorY = 0;
    uint32_t buttons = 0;
    // Keys only: buttons and the generic Shift, Control and Alt are derived.
    KeyStates keys{};
    bool capsLock = false;
    bool numLock = false;
    int32_t cursorShowCount = 0;
};

// The Windows virtual key of an SDL scancode; 0 for keys without one.
uint8_t VirtualKeyFromScancode(int scancode);

}  // namespace PAL
