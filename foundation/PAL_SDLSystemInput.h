#pragma once
// System input over SDL. SDL's polled keyboard and mouse state ignore pushed
// events, so this input keeps its own state from the events the message pump
// dispatches: real input, injected X input and pushed events all reach it.

#include <bitset>

#include "PAL_SystemInput.h"

union SDL_Event;

namespace PAL {

class SDLSystemInput : public SystemInput {
public:
    static SDLSystemInput& GetInstance();

    // Called by the message pump before it hands over a batch of events:
    // buttons and keys let go in the previous batch that went down in it
    // come up now.
    void BeginEvents();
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
    // The system cursor, when it moved since it was last read.
    void TakeSystemCursor();
    void SetButton(uint8_t sdlButton, bool down);
    void SetKey(int scancode, bool down);

    int32_t cursorX = 0;
    int32_t cursorY = 0;
    // The system cursor as last read, in screen coordinates.
    int systemCursorX = 0;
    int systemCursorY = 0;
    bool systemCursorKnown = false;
    bool cursorFromEvent = false;
    uint32_t buttons = 0;
    // A click within one batch of events (a tap, or a slow frame) would come
    // and go before anyone reads the mask once a frame, so its release waits
    // for the next batch.
    uint32_t buttonsPressedInBatch = 0;
    uint32_t buttonsReleasedLate = 0;
    // Keys only: buttons and the generic Shift, Control and Alt are derived.
    KeyStates keys{};
    // A key tapped within one batch is held until the next, as a click is.
    std::bitset<256> keysPressedInBatch;
    std::bitset<256> keysReleasedLate;
    // The virtual key each held scancode went down as; 0 while it is up.
    static constexpr size_t kScancodeCount = 512;
    std::array<uint8_t, kScancodeCount> pressedAs{};
    bool capsLock = false;
    bool numLock = false;
    int32_t cursorShowCount = 0;
};

// The Windows virtual key of an SDL scancode; 0 for keys without one. With
// Num Lock off the numeric pad gives the navigation keys.
uint8_t VirtualKeyFromScancode(int scancode, bool numLock = true);

}  // namespace PAL
