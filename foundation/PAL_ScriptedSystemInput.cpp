/*
 * Keeps cursor, button, key and toggle state in plain members that setters fill and the
 * SystemInput methods read back, with no device or real cursor behind them.
 */
#include "PAL_ScriptedSystemInput.h"

namespace PAL {

void ScriptedSystemInput::GetCursorPosition(int32_t& x, int32_t& y) {
    x = cursorX;
    y = cursorY;
}

void ScriptedSystemInput::SetCursorPosition(int32_t x, int32_t y) {
    cursorX = x;
    cursorY = y;
}

void ScriptedSystemInput::ReadKeyStates(KeyStates& states) {
    states = keys;
    // Buttons show as their virtual keys, as the system reports them.
    states[kVirtualKeyLeftButton] |= (buttons & kMouseLeft) ? 1 : 0;
    // The OR keeps a button's virtual key at 1 when SetKey set it, even with the mask empty.
    // Generic Shift, Control and Alt are not derived from their left and right keys here.
    states[kVirtualKeyRightButton] |= (buttons & kMouseRight) ? 1 : 0;
    states[kVirtualKeyMiddleButton] |= (buttons & kMouseMiddle) ? 1 : 0;
    states[kVirtualKeyExtraButton1] |= (buttons & kMouseExtra1) ? 1 : 0;
    states[kVirtualKeyExtraButton2] |= (buttons & kMouseExtra2) ? 1 : 0;
}

int32_t ScriptedSystemInput::ChangeCursorShowCount(bool show) {
    cursorShowCount += show ? 1 : -1;
    return cursorShowCount;
}

bool ScriptedSystemInput::GetClientRectangle(WindowHandle window, ClientRectangle& rectangle) {
    if (!window)
        return false;
    rectangle = clientRectangle;
    return true;
}

}  // namespace PAL
