/*
 * Feeds SDL events to the system input that the keyboard and mouse read from, and checks the
 * resulting key states, button mask, lock toggles and cursor position. Events go in through
 * HandleEvent directly or through SDL's queue and PumpMessages. BeginEvents marks the start of a
 * new batch; a press and release inside one batch stay visible until then. The input object is a
 * single instance shared by these tests, so a key or button left down in one carries over into the
 * next.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "Internal_Keyboard.h"
#include "Internal_Mouse.h"
#include "PAL_SDLSystemInput.h"
#include "PAL_Window.h"

namespace {

using PAL::SDLSystemInput;

// The modifiers go into the event itself, because the lock toggles are taken from there. The
// default KMOD_NONE therefore also says that Caps Lock and Num Lock are off.
SDL_Event KeyEvent(SDL_Scancode scancode, bool down, uint16_t modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    return event;
}

// Zero-initialising leaves the window ID at 0, an event of no window, so x and y are taken as
// screen coordinates.
SDL_Event ButtonEvent(uint8_t button, bool down, int32_t x, int32_t y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Returns a copy, which lets a test compare the keys before and after an event.
PAL::KeyStates ReadKeys() {
    PAL::KeyStates states{};
    SDLSystemInput::GetInstance().ReadKeyStates(states);
    return states;
}

// Checks the table from SDL's physical key positions to Windows virtual-key codes. Called with the
// scancode alone, the function maps the keypad as if Num Lock were on. Codes can coincide: both
// Enter keys give 0x0D. A result of 0 means the key has no virtual key.
TEST(SDLSystemInput, ScancodesMapToWindowsVirtualKeys) {
    struct Case {
        SDL_Scancode scancode;
        uint8_t virtualKey;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, 0x41},           {SDL_SCANCODE_M, 0x4D},          {SDL_SCANCODE_Z, 0x5A},
        {SDL_SCANCODE_1, 0x31},           {SDL_SCANCODE_9, 0x39},          {SDL_SCANCODE_0, 0x30},
        {SDL_SCANCODE_RETURN, 0x0D},      {SDL_SCANCODE_ESCAPE, 0x1B},     {SDL_SCANCODE_BACKSPACE, 0x08},
        {SDL_SCANCODE_TAB, 0x09},         {SDL_SCANCODE_SPACE, 0x20},      {SDL_SCANCODE_MINUS, 0xBD},
        {SDL_SCANCODE_EQUALS, 0xBB},      {SDL_SCANCODE_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
        {SDL_SCANCODE_BACKSLASH, 0xDC},   {SDL_SCANCODE_SEMICOLON, 0xBA},  {SDL_SCANCODE_APOSTROPHE, 0xDE},
        {SDL_SCANCODE_GRAVE, 0xC0},       {SDL_SCANCODE_COMMA, 0xBC},      {SDL_SCANCODE_PERIOD, 0xBE},
        {SDL_SCANCODE_SLASH, 0xBF},       {SDL_SCANCODE_CAPSLOCK, 0x14},   {SDL_SCANCODE_F1, 0x70},
        {SDL_SCANCODE_F12, 0x7B},         {SDL_SCANCODE_F13, 0x7C},        {SDL_SCANCODE_F24, 0x87},
        {SDL_SCANCODE_PRINTSCREEN, 0x2C}, {SDL_SCANCODE_SCROLLLOCK, 0x91}, {SDL_SCANCODE_PAUSE, 0x13},
        {SDL_SCANCODE_INSERT, 0x2D},      {SDL_SCANCODE_HOME, 0x24},       {SDL_SCANCODE_PAGEUP, 0x21},
        {SDL_SCANCODE_DELETE, 0x2E},      {SDL_SCANCODE_END, 0x23},        {SDL_SCANCODE_PAGEDOWN, 0x22},
        {SDL_SCANCODE_RIGHT, 0x27},       {SDL_SCANCODE_LEFT, 0x25},       {SDL_SCANCODE_DOWN, 0x28},
        {SDL_SCANCODE_UP, 0x26},          {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_KP_DIVIDE, 0x6F},
        {SDL_SCANCODE_KP_MULTIPLY, 0x6A}, {SDL_SCANCODE_KP_MINUS, 0x6D},   {SDL_SCANCODE_KP_PLUS, 0x6B},
        {SDL_SCANCODE_KP_ENTER, 0x0D},    {SDL_SCANCODE_KP_1, 0x61},       {SDL_SCANCODE_KP_9, 0x69},
        {SDL_SCANCODE_KP_0, 0x60},        {SDL_SCANCODE_KP_PERIOD, 0x6E},  {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
        {SDL_SCANCODE_APPLICATION, 0x5D}, {SDL_SCANCODE_LCTRL, 0xA2},      {SDL_SCANCODE_LSHIFT, 0xA0},
        {SDL_SCANCODE_LALT, 0xA4},        {SDL_SCANCODE_LGUI, 0x5B},       {SDL_SCANCODE_RCTRL, 0xA3},
        {SDL_SCANCODE_RSHIFT, 0xA1},      {SDL_SCANCODE_RALT, 0xA5},       {SDL_SCANCODE_RGUI, 0x5C},
        {SDL_SCANCODE_VOLUMEUP, 0xAF},    {SDL_SCANCODE_AUDIONEXT, 0xB0},  {SDL_SCANCODE_SLEEP, 0x5F},
        {SDL_SCANCODE_UNKNOWN, 0},        {SDL_SCANCODE_POWER, 0},         {SDL_SCANCODE_KP_EQUALS, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PAL::VirtualKeyFromScancode(c.scancode), c.virtualKey) << SDL_GetScancodeName(c.scancode);
    // One below and one past the valid range. Both must give 0 and not index outside the table.
    EXPECT_EQ(PAL::VirtualKeyFromScancode(-1), 0);
    EXPECT_EQ(PAL::VirtualKeyFromScancode(SDL_NUM_SCANCODES), 0);
}

// Two independent mappings have to meet, engine key code to virtual key and scancode to virtual
// key. If they drift apart, a key pressed in SDL no longer reaches the engine code meant for it.
TEST(SDLSystemInput, EngineLetterAndDigitCodesMeetTheirScancodes) {
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(PAL::VirtualKeyFromScancode(SDL_SCANCODE_A + i), Input::VirtualKeyFromKeyCode(Input::kKeyA + i));
    // Zero is checked by itself because SDL orders the digits 1 to 9 and then 0, while the engine
    // codes start at 0. In the loop below, i = 8 pairs SDL_SCANCODE_9 with kKey0 + 9.
    EXPECT_EQ(PAL::VirtualKeyFromScancode(SDL_SCANCODE_0), Input::VirtualKeyFromKeyCode(Input::kKey0));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(PAL::VirtualKeyFromScancode(SDL_SCANCODE_1 + i), Input::VirtualKeyFromKeyCode(Input::kKey0 + 1 + i));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(PAL::VirtualKeyFromScancode(SDL_SCANCODE_F1 + i), Input::VirtualKeyFromKeyCode(Input::kKeyF1 + i));
}

// A left or right modifier sets two entries, its own and the one shared by both sides, so code
// that asks for plain Shift needn't know which side is down.
TEST(SDLSystemInput, KeyEventsSetTheirKeysAndTheGenericModifiers) {
    SDLSystemInput& input = SDLSystemInput::GetInstance();
    struct Case {
        SDL_Scancode scancode;
        uint8_t sided;
        uint8_t generic;
    };
    const Case cases[] = {
        {SDL_SCANCODE_LSHIFT, PAL::kVirtualKeyLeftShift, PAL::kVirtualKeyShift},
        {SDL_SCANCODE_RSHIFT, PAL::kVirtualKeyRightShift, PAL::kVirtualKeyShift},
        {SDL_SCANCODE_LCTRL, PAL::kVirtualKeyLeftControl, PAL::kVirtualKeyControl},
        {SDL_SCANCODE_RCTRL, PAL::kVirtualKeyRightControl, PAL::kVirtualKeyControl},
        {SDL_SCANCODE_LALT, PAL::kVirtualKeyLeftAlt, PAL::kVirtualKeyAlt},
        {SDL_SCANCODE_RALT, PAL::kVirtualKeyRightAlt, PAL::kVirtualKeyAlt},
    };
    for (const Case& c : cases) {
        input.HandleEvent(KeyEvent(c.scancode, true));
        PAL::KeyStates states = ReadKeys();
        EXPECT_EQ(states[c.sided], 1) << int(c.sided);
        EXPECT_EQ(states[c.generic], 1) << int(c.generic);
        // Starts a new batch so that the release takes effect at once. In the same batch as the
        // press it would be put off, and the zeros below would not be there yet.
        input.BeginEvents();
        input.HandleEvent(KeyEvent(c.scancode, false));
        states = ReadKeys();
        EXPECT_EQ(states[c.sided], 0) << int(c.sided);
        EXPECT_EQ(states[c.generic], 0) << int(c.generic);
    }

    // Either side keeps the generic key down.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_LSHIFT, true));
    input.HandleEvent(KeyEvent(SDL_SCANCODE_RSHIFT, true));
    input.BeginEvents();
    // With left up and right still down, the shared entry has to stay at 1. Clearing it on any
    // release would drop Shift while a finger is still on it.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_LSHIFT, false));
    EXPECT_EQ(ReadKeys()[PAL::kVirtualKeyShift], 1);
    input.HandleEvent(KeyEvent(SDL_SCANCODE_RSHIFT, false));
    EXPECT_EQ(ReadKeys()[PAL::kVirtualKeyShift], 0);

    input.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, true));
    EXPECT_EQ(ReadKeys()[0x20], 1);
    input.BeginEvents();
    input.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, false));
    EXPECT_EQ(ReadKeys()[0x20], 0);

    // A key without a virtual key changes nothing.
    const PAL::KeyStates before = ReadKeys();
    input.HandleEvent(KeyEvent(SDL_SCANCODE_POWER, true));
    EXPECT_EQ(ReadKeys(), before);
}

// With Num Lock off the numeric pad is a second set of navigation keys.
TEST(SDLSystemInput, KeypadFollowsNumLock) {
    struct Case {
        SDL_Scancode scancode;
        uint8_t withNumLock;
        uint8_t withoutNumLock;
    };
    // With Num Lock off, 8 becomes Up (0x26) and 5 becomes 0x0C. Enter and plus are the same in
    // both columns.
    const Case cases[] = {
        {SDL_SCANCODE_KP_0, 0x60, 0x2D}, {SDL_SCANCODE_KP_1, 0x61, 0x23}, {SDL_SCANCODE_KP_2, 0x62, 0x28},
        {SDL_SCANCODE_KP_3, 0x63, 0x22}, {SDL_SCANCODE_KP_4, 0x64, 0x25}, {SDL_SCANCODE_KP_5, 0x65, 0x0C},
        {SDL_SCANCODE_KP_6, 0x66, 0x27}, {SDL_SCANCODE_KP_7, 0x67, 0x24}, {SDL_SCANCODE_KP_8, 0x68, 0x26},
        {SDL_SCANCODE_KP_9, 0x69, 0x21}, {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x2E}, {SDL_SCANCODE_KP_ENTER, 0x0D, 0x0D},
        {SDL_SCANCODE_KP_PLUS, 0x6B, 0x6B},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PAL::VirtualKeyFromScancode(c.scancode, true), c.withNumLock) << int(c.scancode);
        EXPECT_EQ(PAL::VirtualKeyFromScancode(c.scancode, false), c.withoutNumLock) << int(c.scancode);
    }

    // Keypad 8 without Num Lock reaches the engine as Up; it goes up as what
    // it went down as, though Num Lock came on in between.
    SDLSystemInput& input = SDLSystemInput::GetInstance();
    Core::SmartPointer<Input::Keyboard> keyboard = Input::KeyboardImp::Create();
    // Opens the keyboard's latch by hand, so that its first Update already reports the key.
    keyboard->ClearReleaseLatch();
    input.HandleEvent(KeyEvent(SDL_SCANCODE_KP_8, true, KMOD_NONE));
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsPressed(Input::kKeyUp));
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyNumPad0 + 8));
    input.BeginEvents();
    // Num Lock is on by now, and mapping the release afresh would give 0x68 and leave 0x26 stuck
    // down. The code chosen at the press has to be used again.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_KP_8, false, KMOD_NUM));
    EXPECT_EQ(ReadKeys()[0x26], 0);
    EXPECT_EQ(ReadKeys()[0x68], 0);
}

// The toggles mirror the modifier bits of the latest key event, whether it is a press or a release
// and whichever key it belongs to. They are replaced, not flipped or added up.
TEST(SDLSystemInput, TogglesFollowTheModifiersOfKeyEvents) {
    SDLSystemInput& input = SDLSystemInput::GetInstance();
    input.HandleEvent(KeyEvent(SDL_SCANCODE_CAPSLOCK, true, KMOD_CAPS));
    EXPECT_TRUE(input.IsCapsLockOn());
    EXPECT_FALSE(input.IsNumLockOn());
    input.HandleEvent(KeyEvent(SDL_SCANCODE_CAPSLOCK, false, KMOD_CAPS | KMOD_NUM));
    EXPECT_TRUE(input.IsCapsLockOn());
    EXPECT_TRUE(input.IsNumLockOn());
    // Neither lock bit is set in this event, so an ordinary letter is enough to switch both
    // toggles off.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_A, true, KMOD_LSHIFT));
    input.HandleEvent(KeyEvent(SDL_SCANCODE_A, false, KMOD_LSHIFT));
    EXPECT_FALSE(input.IsCapsLockOn());
    EXPECT_FALSE(input.IsNumLockOn());

    // Gaining the focus reads the toggles SDL saw meanwhile.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // Sets SDL's global modifier state, which is what a focus event has to fall back on since it
    // carries no modifiers of its own.
    SDL_SetModState(KMOD_NUM);
    input.HandleEvent(focus);
    EXPECT_FALSE(input.IsCapsLockOn());
    EXPECT_TRUE(input.IsNumLockOn());
    // Also puts SDL's global state back, so later code doesn't start with Num Lock on.
    SDL_SetModState(KMOD_NONE);
    input.HandleEvent(focus);
    EXPECT_FALSE(input.IsNumLockOn());
}

// One button event feeds two views, the button mask and the key table. Their orders differ: right
// is virtual key 0x02 and middle is 0x04, while the engine counts middle before right.
TEST(SDLSystemInput, MouseButtonsFillTheMaskAndTheirVirtualKeys) {
    SDLSystemInput& input = SDLSystemInput::GetInstance();
    struct Case {
        uint8_t sdlButton;
        uint32_t bit;
        uint8_t virtualKey;
    };
    const Case cases[] = {
        {SDL_BUTTON_LEFT, PAL::kMouseLeft, 0x01},     {SDL_BUTTON_MIDDLE, PAL::kMouseMiddle, 0x04},
        {SDL_BUTTON_RIGHT, PAL::kMouseRight, 0x02},   {SDL_BUTTON_X1, PAL::kMouseExtra1, 0x05},
        {SDL_BUTTON_X2, PAL::kMouseExtra2, 0x06},
    };
    for (const Case& c : cases) {
        // Carries out releases still pending from earlier events, which could otherwise leave
        // extra bits in the mask.
        input.BeginEvents();
        input.HandleEvent(ButtonEvent(c.sdlButton, true, 3, 4));
        EXPECT_EQ(input.GetButtonMask(), c.bit);
        PAL::KeyStates states = ReadKeys();
        // All five button keys are checked, so a press that sets a neighbour's entry as well is
        // caught.
        for (uint8_t key : {0x01, 0x02, 0x04, 0x05, 0x06})
            EXPECT_EQ(states[key], key == c.virtualKey ? 1 : 0) << int(key);
        input.BeginEvents();
        input.HandleEvent(ButtonEvent(c.sdlButton, false, 3, 4));
        EXPECT_EQ(input.GetButtonMask(), 0u);
        EXPECT_EQ(ReadKeys()[c.virtualKey], 0);
    }
    // SDL can report more buttons than the mask has bits for. Number 9 must be dropped and not
    // shifted into some other bit.
    input.HandleEvent(ButtonEvent(9, true, 3, 4));
    EXPECT_EQ(input.GetButtonMask(), 0u);
}

// The mouse samples once per frame, so a press and release that arrive together would cancel out
// before anyone looked. The release is kept back until the next batch begins.
TEST(SDLSystemInput, AClickWithinOneBatchOfEventsStaysHeldUntilTheNext) {
    SDLSystemInput& input = SDLSystemInput::GetInstance();
    input.BeginEvents();
    input.HandleEvent(ButtonEvent(SDL_BUTTON_LEFT, true, 3, 4));
    input.HandleEvent(ButtonEvent(SDL_BUTTON_LEFT, false, 3, 4));
    EXPECT_EQ(input.GetButtonMask(), PAL::kMouseLeft);
    EXPECT_EQ(ReadKeys()[0x01], 1);
    input.BeginEvents();
    EXPECT_EQ(input.GetButtonMask(), 0u);

    // Pressed again before the late release: held on.
    input.HandleEvent(ButtonEvent(SDL_BUTTON_RIGHT, true, 3, 4));
    input.HandleEvent(ButtonEvent(SDL_BUTTON_RIGHT, false, 3, 4));
    input.HandleEvent(ButtonEvent(SDL_BUTTON_RIGHT, true, 3, 4));
    // The second press cancels the pending release. If the batch start still carried it out, the
    // button would read as up while it is physically down.
    input.BeginEvents();
    EXPECT_EQ(input.GetButtonMask(), PAL::kMouseRight);
    // The press belongs to the previous batch and has been visible already, so this release
    // applies immediately.
    input.HandleEvent(ButtonEvent(SDL_BUTTON_RIGHT, false, 3, 4));
    EXPECT_EQ(input.GetButtonMask(), 0u);
}

// Keys follow the same rule as mouse buttons. Virtual keys of digits and letters equal their ASCII
// codes, so '3' and 'A' can index the table directly.
TEST(SDLSystemInput, AKeyTappedWithinOneBatchOfEventsStaysHeldUntilTheNext) {
    SDLSystemInput& input = SDLSystemInput::GetInstance();
    input.BeginEvents();
    input.HandleEvent(KeyEvent(SDL_SCANCODE_3, true));
    input.HandleEvent(KeyEvent(SDL_SCANCODE_3, false));
    EXPECT_EQ(ReadKeys()['3'], 1);
    input.BeginEvents();
    EXPECT_EQ(ReadKeys()['3'], 0);

    // Pressed again before the late release: held on until its own release.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_A, true));
    input.HandleEvent(KeyEvent(SDL_SCANCODE_A, false));
    input.HandleEvent(KeyEvent(SDL_SCANCODE_A, true));
    // No release is due here any more, because the second press withdrew it. A goes up with the
    // release that follows in the new batch.
    input.BeginEvents();
    EXPECT_EQ(ReadKeys()['A'], 1);
    input.HandleEvent(KeyEvent(SDL_SCANCODE_A, false));
    EXPECT_EQ(ReadKeys()['A'], 0);
}

// Runs the delayed release through the whole path, from SDL's queue over PumpMessages to the
// mouse. One pump is one batch, and one Update after it is one frame.
TEST(SDLSystemInput, PumpedClicksReachTheMouseEvenWhenLetGoInTheSameFrame) {
    Core::SmartPointer<Input::Mouse> mouse = Input::MouseImp::Create();
    const int32_t left = 0;
    ASSERT_TRUE(PAL::PumpMessages());
    // A new mouse reports nothing until it has seen the buttons up.
    mouse->Update();
    mouse->Update();
    SDL_Event down = ButtonEvent(SDL_BUTTON_LEFT, true, 3, 4);
    SDL_Event up = ButtonEvent(SDL_BUTTON_LEFT, false, 3, 4);
    // SDL copies the event into its queue and returns 1 when it was added; 0 would mean that it
    // was filtered out. Both events are queued before the pump so that they land in the same
    // batch.
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    ASSERT_TRUE(PAL::PumpMessages());
    mouse->Update();
    EXPECT_TRUE(mouse->IsTriggered(left));
    // An empty queue is enough: the new batch alone carries out the release that was put off, and
    // the next Update sees the button up.
    ASSERT_TRUE(PAL::PumpMessages());
    mouse->Update();
    EXPECT_TRUE(mouse->IsUp(left));
    EXPECT_FALSE(mouse->IsPressed(left));
}

// An event without a window has no window position to add, so its coordinates are stored
// unchanged.
TEST(SDLSystemInput, EventsOfNoWindowCarryScreenCoordinates) {
    SDLSystemInput& input = SDLSystemInput::GetInstance();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 321;
    motion.motion.y = 123;
    input.HandleEvent(motion);
    int32_t x = 0;
    int32_t y = 0;
    input.GetCursorPosition(x, y);
    EXPECT_EQ(x, 321);
    EXPECT_EQ(y, 123);

    // Button events move the cursor as well. A click that arrives without a motion event before it
    // still happens at the right place.
    input.HandleEvent(ButtonEvent(SDL_BUTTON_LEFT, true, 40, 50));
    input.HandleEvent(ButtonEvent(SDL_BUTTON_LEFT, false, 40, 50));
    input.GetCursorPosition(x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
}

// Press and release go through separate pumps, each followed by an Update, so the keyboard sees
// one frame with the key down and one with it up.
TEST(SDLSystemInput, PumpedEventsReachTheKeyboard) {
    Core::SmartPointer<Input::Keyboard> keyboard = Input::KeyboardImp::Create();
    keyboard->ClearReleaseLatch();
    // Empties the queue first, so events left from before don't mix with the press that is pushed
    // next.
    ASSERT_TRUE(PAL::PumpMessages());
    SDL_Event down = KeyEvent(SDL_SCANCODE_SPACE, true);
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    ASSERT_TRUE(PAL::PumpMessages());
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsTriggered(Input::kKeySpace));

    SDL_Event up = KeyEvent(SDL_SCANCODE_SPACE, false);
    ASSERT_EQ(SDL_PushEvent(&up), 1);
    ASSERT_TRUE(PAL::PumpMessages());
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsUp(Input::kKeySpace));
}

}  // namespace
