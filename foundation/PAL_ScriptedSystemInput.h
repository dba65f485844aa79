#pragma once
// System input driven by its owner instead of a device: tests set the cursor,
// the buttons, the keys and the toggles, and the input devices read them.

#include "PAL_SystemInput.h"

namespace PAL {

class ScriptedSystemInput : public SystemInput {
public:
    void SetButtons(uint32_t mask) { buttons = mask; }
    void SetKey(uint8_t virtualKey, bool down) { keys[virtualKey] = down ? 1 : 0; }
    void SetCapsLock(bool on) { capsLock = on; }
    void SetNumLock(bool on) { numLock = on; }
    // The client area reported for every window.
    void SetClientRectangle(const ClientRectangle& rectangle) { clientRectangle = rectangle; }
    int32_t GetCursorShowCount() const { return cursorShowCount; }

    void GetCursorPosition(int32_t& x, int32_t& y) override;
    void SetCursorPosition(int32_t x, int32_t y) override;
    uint32_t GetButtonMask() override { return buttons; }
    void ReadKeyStates(KeyStates& states) override;
    bool IsCapsLockOn() override { return capsLock; }
    bool IsNumLockOn() override { return numLock; }
    int32_t ChangeCursorShowCount(bool show) override;
    bool IsCursorShowing() override { return cursorShowCount >= 0; }
    bool GetClientRectangle(WindowHandle window, ClientRectangle& rectangle) override;

private:
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    uint32_t buttons = 0;
    KeyStates keys{};
    bool capsLock = false;
    bool numLock = false;
    int32_t cursorShowCount = 0;
    ClientRectangle clientRectangle;
};

}  // namespace PAL
