#pragma once
// What the input devices read of the system: the cursor in screen
// coordinates, the mouse buttons, the 256 virtual-key states, the Caps Lock
// and Num Lock toggles and the cursor's show count.
//
// Keys carry the Windows virtual-key numbers: the engine's key codes are built
// on them, and replays and network peers carry them, so the numbering is
// binding whatever the system below.

#include <array>
#include <cstdint>

#include "PAL_Window.h"

namespace PAL {

// Mouse buttons as bits of the button mask.
enum MouseButtonBit : uint32_t {
    kMouseLeft = 1u << 0,
    kMouseMiddle = 1u << 1,
    kMouseRight = 1u << 2,
    kMouseExtra1 = 1u << 3,
    kMouseExtra2 = 1u << 4,
};

// The virtual keys the platform layer fills in itself.
enum VirtualKey : uint8_t {
    kVirtualKeyLeftButton = 0x01,
    kVirtualKeyRightButton = 0x02,
    kVirtualKeyMiddleButton = 0x04,
    kVirtualKeyExtraButton1 = 0x05,
    kVirtualKeyExtraButton2 = 0x06,
    kVirtualKeyShift = 0x10,
    kVirtualKeyControl = 0x11,
    kVirtualKeyAlt = 0x12,
    kVirtualKeyCapsLock = 0x14,
    kVirtualKeyNumLock = 0x90,
    kVirtualKeyLeftShift = 0xA0,
    kVirtualKeyRightShift = 0xA1,
    kVirtualKeyLeftControl = 0xA2,
    kVirtualKeyRightControl = 0xA3,
    kVirtualKeyLeftAlt = 0xA4,
    kVirtualKeyRightAlt = 0xA5,
};

// One byte per virtual key: 1 while the key is down, else 0.
using KeyStates = std::array<uint8_t, 256>;

// A window's client area: its origin in screen coordinates and its size.
struct ClientRectangle {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class SystemInput {
public:
    virtual ~SystemInput() = default;

    virtual void GetCursorPosition(int32_t& x, int32_t& y) = 0;
    virtual void SetCursorPosition(int32_t x, int32_t y) = 0;
    // MouseButtonBit flags of the buttons held.
    virtual uint32_t GetButtonMask() = 0;
    // Mouse buttons included, under virtual keys 1, 2, 4, 5 and 6.
    virtual void ReadKeyStates(KeyStates& states) = 0;
    virtual bool IsCapsLockOn() = 0;
    virtual bool IsNumLockOn() = 0;
    // Raises (show) or lowers the cursor's show count by one and answers the
    // new count; the cursor shows while the count is at least 0.
    virtual int32_t ChangeCursorShowCount(bool show) = 0;
    virtual bool IsCursorShowing() = 0;
    // False when the handle names no window.
    virtual bool GetClientRectangle(WindowHandle window, ClientRectangle& rectangle) = 0;
};

// The input the devices read: SDL's unless another was installed.
SystemInput& GetSystemInput();
// Installs an input for the devices; null restores SDL's.
void SetSystemInput(SystemInput* input);

}  // namespace PAL
