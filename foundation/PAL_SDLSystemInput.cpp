/*
 * Turns SDL events into the cursor, button, key and toggle state that readers poll, with keys
 * numbered as Windows virtual keys. BeginEvents opens a batch and HandleEvent then takes each
 * event. A press and release inside one batch would leave no trace, so such a release waits in a
 * second set of flags until the next BeginEvents. The cursor has two sources, events and the
 * system cursor, and a system cursor that moved since its last reading takes precedence.
 * GetSystemInput hands out this object unless SetSystemInput installed another.
 */
#include "PAL_SDLSystemInput.h"

#include <SDL.h>

namespace PAL {
namespace {

struct ScancodeMapping {
    SDL_Scancode scancode;
    uint8_t virtualKey;
};

// Letters and digits follow in runs and are mapped in code; this table holds
// every other key with a virtual key. The numeric pad gives its number keys
// here; with Num Lock off the table below takes their place.
constexpr ScancodeMapping kScancodeMappings[] = {
    {SDL_SCANCODE_RETURN, 0x0D},       {SDL_SCANCODE_ESCAPE, 0x1B},       {SDL_SCANCODE_BACKSPACE, 0x08},
    {SDL_SCANCODE_TAB, 0x09},          {SDL_SCANCODE_SPACE, 0x20},        {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_EQUALS, 0xBB},       {SDL_SCANCODE_LEFTBRACKET, 0xDB},  {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_BACKSLASH, 0xDC},    {SDL_SCANCODE_NONUSHASH, 0xDC},    {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},   {SDL_SCANCODE_GRAVE, 0xC0},        {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_PERIOD, 0xBE},       {SDL_SCANCODE_SLASH, 0xBF},        {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C},  {SDL_SCANCODE_SCROLLLOCK, 0x91},   {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_INSERT, 0x2D},       {SDL_SCANCODE_HOME, 0x24},         {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_DELETE, 0x2E},       {SDL_SCANCODE_END, 0x23},          {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_RIGHT, 0x27},        {SDL_SCANCODE_LEFT, 0x25},         {SDL_SCANCODE_DOWN, 0x28},
    {SDL_SCANCODE_UP, 0x26},           {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A},  {SDL_SCANCODE_KP_MINUS, 0x6D},     {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_ENTER, 0x0D},     {SDL_SCANCODE_KP_0, 0x60},         {SDL_SCANCODE_KP_PERIOD, 0x6E},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2}, {SDL_SCANCODE_APPLICATION, 0x5D}, {SDL_SCANCODE_MENU, 0x5D},
    {SDL_SCANCODE_EXECUTE, 0x2B},      {SDL_SCANCODE_HELP, 0x2F},         {SDL_SCANCODE_SELECT, 0x29},
    {SDL_SCANCODE_MUTE, 0xAD},         {SDL_SCANCODE_VOLUMEUP, 0xAF},     {SDL_SCANCODE_VOLUMEDOWN, 0xAE},
    {SDL_SCANCODE_LANG1, 0x15},        {SDL_SCANCODE_LANG2, 0x19},        {SDL_SCANCODE_CANCEL, 0x03},
    {SDL_SCANCODE_CLEAR, 0x0C},        {SDL_SCANCODE_KP_CLEAR, 0x0C},     {SDL_SCANCODE_SEPARATOR, 0x6C},
    {SDL_SCANCODE_CRSEL, 0xF7},        {SDL_SCANCODE_EXSEL, 0xF8},        {SDL_SCANCODE_LCTRL, 0xA2},
    {SDL_SCANCODE_LSHIFT, 0xA0},       {SDL_SCANCODE_LALT, 0xA4},         {SDL_SCANCODE_LGUI, 0x5B},
    {SDL_SCANCODE_RCTRL, 0xA3},        {SDL_SCANCODE_RSHIFT, 0xA1},       {SDL_SCANCODE_RALT, 0xA5},
    {SDL_SCANCODE_RGUI, 0x5C},         {SDL_SCANCODE_AUDIONEXT, 0xB0},    {SDL_SCANCODE_AUDIOPREV, 0xB1},
    {SDL_SCANCODE_AUDIOSTOP, 0xB2},    {SDL_SCANCODE_AUDIOPLAY, 0xB3},    {SDL_SCANCODE_AUDIOMUTE, 0xAD},
    {SDL_SCANCODE_MEDIASELECT, 0xB5},  {SDL_SCANCODE_MAIL, 0xB4},         {SDL_SCANCODE_CALCULATOR, 0xB7},
    {SDL_SCANCODE_COMPUTER, 0xB6},     {SDL_SCANCODE_AC_SEARCH, 0xAA},    {SDL_SCANCODE_AC_HOME, 0xAC},
    {SDL_SCANCODE_AC_BACK, 0xA6},      {SDL_SCANCODE_AC_FORWARD, 0xA7},   {SDL_SCANCODE_AC_STOP, 0xA9},
    {SDL_SCANCODE_AC_REFRESH, 0xA8},   {SDL_SCANCODE_AC_BOOKMARKS, 0xAB}, {SDL_SCANCODE_SLEEP, 0x5F},
};

// The numeric pad with Num Lock off: the navigation keys printed beside the
// digits, and Clear for 5.
constexpr ScancodeMapping kKeypadNavigation[] = {
    {SDL_SCANCODE_KP_0, 0x2D}, {SDL_SCANCODE_KP_1, 0x23}, {SDL_SCANCODE_KP_2, 0x28},
    {SDL_SCANCODE_KP_3, 0x22}, {SDL_SCANCODE_KP_4, 0x25}, {SDL_SCANCODE_KP_5, 0x0C},
    {SDL_SCANCODE_KP_6, 0x27}, {SDL_SCANCODE_KP_7, 0x24}, {SDL_SCANCODE_KP_8, 0x26},
    {SDL_SCANCODE_KP_9, 0x21}, {SDL_SCANCODE_KP_PERIOD, 0x2E},
};

// Direct index from scancode to virtual key. The array starts zeroed, so a scancode that no loop
// or table fills answers 0, which SetKey takes as no virtual key.
struct ScancodeTable {
    uint8_t virtualKeys[SDL_NUM_SCANCODES] = {};

    ScancodeTable() {
        for (int i = 0; i < 26; ++i)
            virtualKeys[SDL_SCANCODE_A + i] = static_cast<uint8_t>('A' + i);
        // SDL orders the digit row 1 to 9, then 0.
        for (int i = 0; i < 9; ++i)
            virtualKeys[SDL_SCANCODE_1 + i] = static_cast<uint8_t>('1' + i);
        virtualKeys[SDL_SCANCODE_0] = '0';
        // F1 to F12 and F13 to F24 are two separate runs in SDL's numbering but one in the virtual
        // keys: F12 is 0x70 + 11 = 0x7B and F13 goes on at 0x7C.
        for (int i = 0; i < 12; ++i)
            virtualKeys[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(0x70 + i);
        for (int i = 0; i < 12; ++i)
            virtualKeys[SDL_SCANCODE_F13 + i] = static_cast<uint8_t>(0x7C + i);
        for (int i = 0; i < 9; ++i)
            virtualKeys[SDL_SCANCODE_KP_1 + i] = static_cast<uint8_t>(0x61 + i);
        for (const ScancodeMapping& mapping : kScancodeMappings)
            virtualKeys[mapping.scancode] = mapping.virtualKey;
    }
};

// Null means SDL's input. Only the pointer is kept, so whoever installs an input has to keep it
// alive until it is replaced.
SystemInput* g_installedInput = nullptr;

}  // namespace

// The range is checked because the scancode indexes the table directly. With Num Lock off,
// kKeypadNavigation is searched first and other keys fall through: keypad 1 gives 0x23 instead of
// 0x61, while keypad plus gives 0x6B either way.
uint8_t VirtualKeyFromScancode(int scancode, bool numLock) {
    static const ScancodeTable table;
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    if (!numLock) {
        for (const ScancodeMapping& mapping : kKeypadNavigation) {
            if (mapping.scancode == scancode)
                return mapping.virtualKey;
        }
    }
    return table.virtualKeys[scancode];
}

SystemInput& GetSystemInput() { return g_installedInput ? *g_installedInput : SDLSystemInput::GetInstance(); }

void SetSystemInput(SystemInput* input) { g_installedInput = input; }

SDLSystemInput& SDLSystemInput::GetInstance() {
    static SDLSystemInput instance;
    return instance;
}

SDLSystemInput::SDLSystemInput() {
    // Until the first event, whatever the system knows.
    TakeSystemCursor();
    ReadToggles();
}

// A cursor outside every window sends no events, so the system cursor is
// read as well: when it has moved since the last reading, it is the newest
// position. Events still move the position on their own (pushed events do
// not move the system cursor).
void SDLSystemInput::TakeSystemCursor() {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    // The first reading is the newest position only while no event gave one.
    const bool moved = systemCursorKnown ? (x != systemCursorX || y != systemCursorY) : !cursorFromEvent;
    systemCursorKnown = true;
    systemCursorX = x;
    systemCursorY = y;
    // Example: the last reading was (100, 100) and a pushed motion event set the position to (300,
    // 200). While the system cursor still reads (100, 100), the event's position stands; once it
    // reads (110, 100), that becomes the position.
    if (moved) {
        cursorX = x;
        cursorY = y;
    }
}

void SDLSystemInput::ReadToggles() {
    const SDL_Keymod modifiers = SDL_GetModState();
    capsLock = (modifiers & KMOD_CAPS) != 0;
    numLock = (modifiers & KMOD_NUM) != 0;
}

// Event coordinates are relative to the window, while the kept position is in screen coordinates,
// so the window's origin is added: (15, 20) in a window at (200, 100) gives (215, 120). An ID that
// names no window leaves the origin at (0, 0), and the event's numbers are taken as screen
// coordinates.
void SDLSystemInput::SetCursorFromWindow(uint32_t windowId, int32_t x, int32_t y) {
    int windowX = 0;
    int windowY = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId))
        SDL_GetWindowPosition(window, &windowX, &windowY);
    cursorX = windowX + x;
    cursorY = windowY + y;
    cursorFromEvent = true;
}

// A key goes up as the virtual key it went down as, even when Num Lock
// changed in between.
void SDLSystemInput::SetKey(int scancode, bool down) {
    static_assert(kScancodeCount == SDL_NUM_SCANCODES, "one entry per scancode");
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return;
    uint8_t& pressed = pressedAs[static_cast<size_t>(scancode)];
    // A press looks its virtual key up with the current Num Lock state; a release reuses the one
    // stored at the press. Keypad 1 pressed with Num Lock on and released with it off thus clears
    // 0x61, not 0x23. A release with no recorded press falls back to the lookup.
    const uint8_t virtualKey = down || pressed == 0 ? VirtualKeyFromScancode(scancode, numLock) : pressed;
    if (virtualKey == 0)
        return;
    pressed = down ? virtualKey : 0;
    if (down) {
        keys[virtualKey] = 1;
        keysPressedInBatch.set(virtualKey);
        // A new press cancels a release that was waiting: down, up, down in one batch leaves the
        // key held when the next batch begins.
        keysReleasedLate.reset(virtualKey);
    } else if (keysPressedInBatch.test(virtualKey)) {
        keysReleasedLate.set(virtualKey);
    } else {
        keys[virtualKey] = 0;
    }
}

void SDLSystemInput::SetButton(uint8_t sdlButton, bool down) {
    uint32_t bit = 0;
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            bit = kMouseLeft;
            break;
        case SDL_BUTTON_MIDDLE:
            bit = kMouseMiddle;
            break;
        case SDL_BUTTON_RIGHT:
            bit = kMouseRight;
            break;
        case SDL_BUTTON_X1:
            bit = kMouseExtra1;
            break;
        case SDL_BUTTON_X2:
            bit = kMouseExtra2;
            break;
        default:
            return;
    }
    if (down) {
        buttons |= bit;
        buttonsPressedInBatch |= bit;
        buttonsReleasedLate &= ~bit;
    } else if (buttonsPressedInBatch & bit) {
        buttonsReleasedLate |= bit;
    } else {
        buttons &= ~bit;
    }
}

// Carries out the postponed releases before emptying the late sets, which say what to clear.
// Emptying the pressed sets lets a release in the new batch act at once: down in batch 1 and up in
// batch 2 clears during batch 2, while down and up in batch 1 clears as batch 2 begins.
void SDLSystemInput::BeginEvents() {
    buttons &= ~buttonsReleasedLate;
    buttonsReleasedLate = 0;
    buttonsPressedInBatch = 0;
    for (size_t key = 0; key < keysReleasedLate.size(); ++key) {
        if (keysReleasedLate.test(key))
            keys[key] = 0;
    }
    keysReleasedLate.reset();
    keysPressedInBatch.reset();
}

void SDLSystemInput::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            SetCursorFromWindow(event.motion.windowID, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The button event carries its own position, so the cursor stands where the click
            // happened even without a motion event before it.
            SetCursorFromWindow(event.button.windowID, event.button.x, event.button.y);
            SetButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The modifiers of a key event tell the toggles as they stand after it.
            capsLock = (event.key.keysym.mod & KMOD_CAPS) != 0;
            // Set before SetKey, which picks the virtual key of a keypad press from it.
            numLock = (event.key.keysym.mod & KMOD_NUM) != 0;
            SetKey(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            // The toggles may have changed while another window had the keyboard.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                ReadToggles();
            break;
        default:
            break;
    }
}

void SDLSystemInput::GetCursorPosition(int32_t& x, int32_t& y) {
    TakeSystemCursor();
    x = cursorX;
    y = cursorY;
}

void SDLSystemInput::SetCursorPosition(int32_t x, int32_t y) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_WarpMouseGlobal(x, y);
        // Records the target as the last reading, so the warp itself does not count as a movement
        // later. If the system cursor ends up elsewhere, the next reading differs and is taken.
        systemCursorKnown = true;
        systemCursorX = x;
        systemCursorY = y;
    }
    cursorX = x;
    cursorY = y;
}

void SDLSystemInput::ReadKeyStates(KeyStates& states) {
    // Starts from the key array, then overwrites the entries for buttons and generic modifiers. A
    // click whose release was postponed is still in the mask and shows as 1.
    states = keys;
    states[kVirtualKeyLeftButton] = (buttons & kMouseLeft) ? 1 : 0;
    states[kVirtualKeyRightButton] = (buttons & kMouseRight) ? 1 : 0;
    states[kVirtualKeyMiddleButton] = (buttons & kMouseMiddle) ? 1 : 0;
    states[kVirtualKeyExtraButton1] = (buttons & kMouseExtra1) ? 1 : 0;
    states[kVirtualKeyExtraButton2] = (buttons & kMouseExtra2) ? 1 : 0;
    // The generic keys are down while either of their pair is.
    states[kVirtualKeyShift] = keys[kVirtualKeyLeftShift] | keys[kVirtualKeyRightShift];
    states[kVirtualKeyControl] = keys[kVirtualKeyLeftControl] | keys[kVirtualKeyRightControl];
    states[kVirtualKeyAlt] = keys[kVirtualKeyLeftAlt] | keys[kVirtualKeyRightAlt];
}

// The count can go below -1, and each hide needs its own show: from 0, two hides give -2, one show
// gives -1 with the cursor still hidden, and a second gives 0 and shows it.
int32_t SDLSystemInput::ChangeCursorShowCount(bool show) {
    cursorShowCount += show ? 1 : -1;
    SDL_ShowCursor(cursorShowCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorShowCount;
}

bool SDLSystemInput::IsCursorShowing() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

// A null handle leaves the rectangle as it was. SDL's window position and size describe the client
// area without the borders, which is what the struct holds.
bool SDLSystemInput::GetClientRectangle(WindowHandle window, ClientRectangle& rectangle) {
    if (!window)
        return false;
    SDL_GetWindowPosition(window, &rectangle.x, &rectangle.y);
    SDL_GetWindowSize(window, &rectangle.width, &rectangle.height);
    return true;
}

}  // namespace PAL
