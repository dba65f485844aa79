/*
 * Tests the keyboard with scripted input: a test sets which keys are down, calls `Update`, and
 * asks for held, pressed and released keys. Queries take engine key codes, which are translated to
 * virtual keys, while state records and change lists carry virtual keys directly. A local keyboard
 * samples the input and hands out its state; a remote one ignores the input and is filled from
 * such records. New and reset keyboards are latched and report nothing until all is up, a frame
 * limit passes or the latch is cleared.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Internal_Keyboard.h"
#include "ScriptedInputTest.h"

namespace {

using Input::Keyboard;
using Input::KeyboardImp;
using Input::StateRecord;

constexpr uint8_t kVirtualKeyBackspace = 0x08;
constexpr uint8_t kVirtualKeySpace = 0x20;
constexpr uint8_t kVirtualKeyA = 0x41;
constexpr uint8_t kVirtualKeyEscape = 0x1B;
constexpr uint8_t kVirtualKeyKana = 0x15;

// A 12-byte keyboard state record.
std::vector<uint8_t> KeyRecordBytes(const StateRecord& record, int32_t virtualKey) {
    // The state takes bytes 0 to 4, bytes 5 to 7 stay zero, and the key follows at 8 to 11 with
    // its lowest byte first. The resize has to come before those four bytes are written.
    std::vector<uint8_t> bytes(record.begin(), record.end());
    bytes.resize(Keyboard::kStateRecordSize, 0);
    // Shifting an unsigned value is well defined for negative keys too: -1 becomes four 0xFF
    // bytes, and 0x41 becomes 41 00 00 00.
    const uint32_t bits = static_cast<uint32_t>(virtualKey);
    for (int i = 0; i < 4; ++i)
        bytes[8 + i] = static_cast<uint8_t>(bits >> (8 * i));
    return bytes;
}

// The four answers expected for one key in one frame. `pressed` is compared with `IsTriggered` and
// `downEdge` with `IsDown`.
struct FrameState {
    bool held;
    bool pressed;
    bool downEdge;
    bool released;
};

void ExpectFrame(const Keyboard& keyboard, int32_t key, const FrameState& expected, int frame) {
    // Adds the frame number to any failure below, which would otherwise point at the same line for
    // every frame.
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(keyboard.IsPressed(key), expected.held);
    EXPECT_EQ(keyboard.IsTriggered(key), expected.pressed);
    EXPECT_EQ(keyboard.IsDown(key), expected.downEdge);
    EXPECT_EQ(keyboard.IsUp(key), expected.released);
}

class KeyboardTest : public ScriptedInputTest {
protected:
    // A local keyboard past its start-up latch.
    Core::SmartPointer<Keyboard> CreateLocal() {
        // Without clearing the latch, keys held in a test's first frame would not be reported.
        Core::SmartPointer<Keyboard> keyboard = KeyboardImp::Create();
        keyboard->ClearReleaseLatch();
        return keyboard;
    }

    // Holds exactly the given virtual keys during one Update.
    void Frame(Keyboard& keyboard, std::initializer_list<uint8_t> held) {
        // Releasing everything first makes the given list the complete set of held keys. The
        // counter is an `int` because a `uint8_t` would wrap at 255 and never end the loop. Mouse
        // buttons set through `SetButtons` are not touched.
        for (int key = 0; key < 256; ++key)
            input.SetKey(static_cast<uint8_t>(key), false);
        for (uint8_t key : held)
            input.SetKey(key, true);
        keyboard.Update();
    }

    // Returns a copy, so a test can compare it without depending on the keyboard's own buffer. No
    // data becomes an empty vector.
    std::vector<uint8_t> State(Keyboard& keyboard) {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        keyboard.GetState(data, size);
        return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
    }
};

TEST(KeyboardKeyTable, EngineCodesSelectTheirVirtualKeys) {
    struct Case {
        int32_t code;
        uint8_t virtualKey;
    };
    // Several codes can share a virtual key: 15, 16 and 17 all give 0x15. Letters run in step,
    // from 53 for 0x41 to 78 for 0x5A. Codes below 0 or above 195 give 0 instead of reading past
    // the table.
    const Case cases[] = {
        {0, 0x01},   {5, 0x06},   {6, 0x08},   {7, 0x09},   {8, 0x0C},   {9, 0x0D},   {10, 0x10},
        {15, 0x15},  {16, 0x15},  {17, 0x15},  {18, 0x17},  {20, 0x19},  {21, 0x19},  {22, 0x1B},
        {27, 0x20},  {43, 0x30},  {52, 0x39},  {53, 0x41},  {78, 0x5A},  {81, 0x5D},  {82, 0x5F},
        {83, 0x60},  {92, 0x69},  {98, 0x6F},  {99, 0x70},  {122, 0x87}, {123, 0x90}, {125, 0x92},
        {126, 0x92}, {130, 0x96}, {131, 0xA0}, {136, 0xA5}, {154, 0xB7}, {155, 0xBA}, {161, 0xC0},
        {162, 0xDB}, {166, 0xDF}, {167, 0xE1}, {173, 0xE7}, {174, 0xE9}, {195, 0xFE},
        {-1, 0},     {196, 0},    {100000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Input::VirtualKeyFromKeyCode(c.code), c.virtualKey) << "code " << c.code;
}

TEST_F(KeyboardTest, QueriesFollowTheVirtualKeyOfTheirCode) {
    Core::SmartPointer<Keyboard> keyboard = CreateLocal();
    Frame(*keyboard, {kVirtualKeyEscape});
    EXPECT_TRUE(keyboard->IsPressed(Input::kKeyEscape));
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeySpace));

    Frame(*keyboard, {kVirtualKeyKana});
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyEscape));
    // One physical key answers for all three codes, since each of them translates to 0x15.
    EXPECT_TRUE(keyboard->IsPressed(15));
    EXPECT_TRUE(keyboard->IsPressed(16));
    EXPECT_TRUE(keyboard->IsPressed(17));

    // Codes without a virtual key must answer quietly: false for every query and 0 for the
    // character.
    for (int32_t code : {-1, 196, 1000}) {
        EXPECT_FALSE(keyboard->IsPressed(code));
        EXPECT_FALSE(keyboard->IsTriggered(code));
        EXPECT_FALSE(keyboard->IsDown(code));
        EXPECT_FALSE(keyboard->IsUp(code));
        EXPECT_EQ(keyboard->GetKeyAsChar(code), 0);
    }
}

TEST_F(KeyboardTest, KeyHeldOverThreeFramesThenReleased) {
    Core::SmartPointer<Keyboard> keyboard = CreateLocal();
    // A press sets both edge flags in the first frame only, after which the key is merely held.
    // The release shows for one frame, and the fifth frame is empty again.
    const FrameState frames[] = {
        {true, true, true, false},
        {true, false, false, false},
        {true, false, false, false},
        {false, false, false, true},
        {false, false, false, false},
    };
    for (int frame = 0; frame < 5; ++frame) {
        if (frame < 3)
            Frame(*keyboard, {kVirtualKeyA});
        else
            Frame(*keyboard, {});
        ExpectFrame(*keyboard, Input::kKeyA, frames[frame], frame + 1);
    }
}

TEST_F(KeyboardTest, KeyPressedAgainRightAfterItsReleaseStillReportsTheRelease) {
    Core::SmartPointer<Keyboard> keyboard = CreateLocal();
    Frame(*keyboard, {kVirtualKeyA});
    Frame(*keyboard, {});
    Frame(*keyboard, {kVirtualKeyA});
    // The release flag from frame 2 is still set when the key goes down again, and it stays set in
    // frame 4 while the key is held. In the previous test a further frame with the key up clears
    // it.
    ExpectFrame(*keyboard, Input::kKeyA, {true, true, true, true}, 3);
    Frame(*keyboard, {kVirtualKeyA});
    ExpectFrame(*keyboard, Input::kKeyA, {true, false, false, true}, 4);
}

TEST_F(KeyboardTest, VirtualKey255IsNeverSampled) {
    Core::SmartPointer<Keyboard> keyboard = CreateLocal();
    Frame(*keyboard, {0xFF});
    EXPECT_FALSE(keyboard->AnyKey());
    // No record exists either, so the key is not just hidden from `AnyKey`.
    EXPECT_TRUE(State(*keyboard).empty());
}

TEST_F(KeyboardTest, AnyKeyAndSearchesSkipTheMouseButtons) {
    Core::SmartPointer<Keyboard> keyboard = CreateLocal();
    int32_t key = -1;
    // The buttons have key codes and answer `IsPressed`, but the searches must not return them, or
    // a click would pass for a key press.
    input.SetButtons(PAL::kMouseLeft | PAL::kMouseRight | PAL::kMouseMiddle | PAL::kMouseExtra1);
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsPressed(Input::kKeyLeftButton));
    EXPECT_FALSE(keyboard->AnyKey());
    EXPECT_FALSE(keyboard->GetPressed(key));
    EXPECT_FALSE(keyboard->GetTriggered(key));
    input.SetButtons(0);

    // Both keys went down together. The search returns the lower virtual key, 0x08 before 0x41,
    // whatever the order in this list.
    Frame(*keyboard, {kVirtualKeyA, kVirtualKeyBackspace});
    EXPECT_TRUE(keyboard->AnyKey());
    ASSERT_TRUE(keyboard->GetPressed(key));
    EXPECT_EQ(key, Input::kKeyBackspace);
    ASSERT_TRUE(keyboard->GetTriggered(key));
    EXPECT_EQ(key, Input::kKeyBackspace);

    // Backspace still held, 'A' newly down: only 'A' was pressed this frame.
    Frame(*keyboard, {kVirtualKeyBackspace});
    // `GetPressed` looks for held keys and still finds Backspace first. `GetTriggered` wants a key
    // that went down in this frame and so passes over it.
    Frame(*keyboard, {kVirtualKeyA, kVirtualKeyBackspace});
    ASSERT_TRUE(keyboard->GetPressed(key));
    EXPECT_EQ(key, Input::kKeyBackspace);
    ASSERT_TRUE(keyboard->GetTriggered(key));
    EXPECT_EQ(key, Input::kKeyA);
}

TEST_F(KeyboardTest, KeyAsCharFollowsShiftAndCapsLock) {
    struct Case {
        int32_t key;
        bool shift;
        bool capsLock;
        char expected;
    };
    // Letters are upper case when exactly one of Shift and Caps Lock is on, so both together give
    // 'a'. Digits and punctuation follow Shift alone: Caps Lock leaves '1' as it is. Keys without
    // a character give 0.
    const Case cases[] = {
        {Input::kKeyA, false, false, 'a'},
        {Input::kKeyA, true, false, 'A'},
        {Input::kKeyA, false, true, 'A'},
        {Input::kKeyA, true, true, 'a'},
        {Input::kKeyZ, false, false, 'z'},
        {Input::kKey0, false, false, '0'},
        {Input::kKey0 + 1, true, false, '!'},
        {Input::kKey0 + 1, true, true, '!'},
        {Input::kKey0 + 1, false, true, '1'},
        {Input::kKey0 + 2, true, false, '@'},
        {Input::kKey0 + 6, true, false, '^'},
        {Input::kKey0, true, false, ')'},
        {Input::kKey9, true, false, '('},
        {Input::kKeyTab, false, false, '\t'},
        {Input::kKeyReturn, true, false, '\n'},
        {Input::kKeySpace, true, true, ' '},
        {155, false, false, ';'},
        {155, true, false, ':'},
        {156, false, true, '='},
        {156, true, false, '+'},
        {157, false, false, ','},
        {157, true, false, '<'},
        {158, true, false, '_'},
        {159, false, false, '.'},
        {160, true, false, '?'},
        {161, false, false, '`'},
        {161, true, false, '~'},
        {162, false, false, '['},
        {163, false, false, '\\'},
        {163, true, false, '|'},
        {164, true, false, '}'},
        {165, false, false, '\''},
        {165, true, false, '"'},
        {166, true, false, 0},
        {Input::kKeyEscape, false, false, 0},
        {Input::kKeyF1, true, false, 0},
    };
    Core::SmartPointer<Keyboard> keyboard = CreateLocal();
    for (const Case& c : cases) {
        input.SetCapsLock(c.capsLock);
        // The queried key is never held: the translation depends on the code and the modifiers,
        // not on whether the key is down.
        Frame(*keyboard, {});
        if (c.shift)
            Frame(*keyboard, {PAL::kVirtualKeyRightShift});
        EXPECT_EQ(keyboard->GetKeyAsChar(c.key), c.expected)
            << "key " << c.key << " shift " << c.shift << " caps " << c.capsLock;
    }
}

TEST_F(KeyboardTest, NumericPadTypesOnlyWithNumLockAndIgnoresShift) {
    Core::SmartPointer<Keyboard> keyboard = CreateLocal();
    input.SetNumLock(false);
    for (int32_t key = Input::kKeyNumPad0; key <= Input::kKeyNumPad9; ++key)
        EXPECT_EQ(keyboard->GetKeyAsChar(key), 0) << key;
    EXPECT_EQ(keyboard->GetKeyAsChar(Input::kKeyDecimal), 0);
    // The four operators type their character even with Num Lock off, unlike the digits and the
    // decimal point.
    EXPECT_EQ(keyboard->GetKeyAsChar(Input::kKeyMultiply), '*');
    EXPECT_EQ(keyboard->GetKeyAsChar(Input::kKeyAdd), '+');
    EXPECT_EQ(keyboard->GetKeyAsChar(Input::kKeySubtract), '-');
    EXPECT_EQ(keyboard->GetKeyAsChar(Input::kKeyDivide), '/');
    EXPECT_EQ(keyboard->GetKeyAsChar(95), 0);

    input.SetNumLock(true);
    // Shift is held on purpose: the pad digits must not turn into the symbols of the number row.
    // The fifth key after `kKeyNumPad0` still gives '5'.
    Frame(*keyboard, {PAL::kVirtualKeyLeftShift});
    for (int32_t key = Input::kKeyNumPad0; key <= Input::kKeyNumPad9; ++key)
        EXPECT_EQ(keyboard->GetKeyAsChar(key), '0' + (key - Input::kKeyNumPad0)) << key;
    EXPECT_EQ(keyboard->GetKeyAsChar(Input::kKeyDecimal), '.');
}

TEST_F(KeyboardTest, ResetLatchHoldsAKeyHeldThroughTheResetFor120Frames) {
    Core::SmartPointer<Keyboard> keyboard = CreateLocal();
    Frame(*keyboard, {kVirtualKeyA});
    // Clears the current state at once and closes the latch, so the held key disappears without a
    // new `Update`.
    keyboard->Reset();
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyA));
    for (int frame = 1; frame <= 200; ++frame) {
        Frame(*keyboard, {kVirtualKeyA});
        // Up to 120 frames are swallowed while the key stays down. Frame 121 is sampled, and
        // because the reset erased the earlier state, the key looks newly pressed there. From 122
        // on it is only held. The assertions stop at the first wrong frame instead of reporting
        // every later one.
        if (frame <= 120) {
            ASSERT_FALSE(keyboard->IsPressed(Input::kKeyA)) << "frame " << frame;
        } else if (frame == 121) {
            ExpectFrame(*keyboard, Input::kKeyA, {true, true, true, false}, frame);
        } else {
            ASSERT_TRUE(keyboard->IsPressed(Input::kKeyA)) << "frame " << frame;
            ASSERT_FALSE(keyboard->IsTriggered(Input::kKeyA)) << "frame " << frame;
        }
    }
}

TEST_F(KeyboardTest, ResetLatchOpensOnceEveryKeyAndButtonIsUp) {
    Core::SmartPointer<Keyboard> keyboard = CreateLocal();
    keyboard->Reset();
    // A mouse button holds the latch as a key does.
    input.SetButtons(PAL::kMouseLeft);
    Frame(*keyboard, {kVirtualKeyA});
    // The key is up now but the button is still down, so the latch stays closed and the button
    // itself is not reported.
    Frame(*keyboard, {});
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyLeftButton));
    input.SetButtons(0);

    // All up: the latch opens and this frame is sampled.
    Frame(*keyboard, {});
    // The key was down only while latched, so the keyboard never saw it and has no release to
    // report.
    EXPECT_FALSE(keyboard->IsUp(Input::kKeyA));
    Frame(*keyboard, {kVirtualKeyA});
    ExpectFrame(*keyboard, Input::kKeyA, {true, true, true, false}, 1);
}

TEST_F(KeyboardTest, NewKeyboardStartsLatched) {
    // The key is already down when the keyboard is created, as when a key is held while the
    // program starts.
    input.SetKey(kVirtualKeyA, true);
    Core::SmartPointer<Keyboard> keyboard = KeyboardImp::Create();
    keyboard->Update();
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeyA));
    keyboard->ClearReleaseLatch();
    // With the latch open, the key held all along counts as pressed in this frame.
    keyboard->Update();
    EXPECT_TRUE(keyboard->IsTriggered(Input::kKeyA));
}

TEST_F(KeyboardTest, StateRecordsAreByteExact) {
    Core::SmartPointer<Keyboard> keyboard = CreateLocal();
    Frame(*keyboard, {});
    // Both outputs start with values that are neither null nor zero, so the test notices if
    // `GetState` leaves them unwritten when there are no records.
    const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
    uint32_t size = 7;
    keyboard->GetState(data, size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);

    Frame(*keyboard, {kVirtualKeySpace});
    // In the first frame of a press the four leading state bytes are 1 and the release byte is 0.
    // Three zero bytes follow, then the virtual key 0x20 in four bytes.
    EXPECT_EQ(State(*keyboard), (std::vector<uint8_t>{0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00,
                                                       0x00, 0x00}));

    // Records in increasing key order; a released key still has a record.
    Frame(*keyboard, {kVirtualKeySpace, kVirtualKeyA, PAL::kVirtualKeyRightAlt});
    Frame(*keyboard, {kVirtualKeyA, PAL::kVirtualKeyRightAlt});
    // Space was let go in the last frame, so only its fifth byte is set. The other two are in
    // their second frame: bytes 0 and 2 stay set while a key is held, bytes 1 and 3 are back to 0.
    std::vector<uint8_t> expected = KeyRecordBytes({0, 0, 0, 0, 1}, kVirtualKeySpace);
    for (const auto& record : {KeyRecordBytes({1, 0, 1, 0, 0}, kVirtualKeyA),
                               KeyRecordBytes({1, 0, 1, 0, 0}, PAL::kVirtualKeyRightAlt)})
        expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(State(*keyboard), expected);
}

TEST_F(KeyboardTest, RemoteKeyboardTakesWholeRecords) {
    Core::SmartPointer<Keyboard> remote = KeyboardImp::CreateRemote();
    std::vector<uint8_t> records = KeyRecordBytes({1, 1, 1, 1, 0}, kVirtualKeySpace);
    const std::vector<uint8_t> second = KeyRecordBytes({0, 0, 0, 0, 1}, kVirtualKeyA);
    records.insert(records.end(), second.begin(), second.end());

    // 24 bytes are two records of 12. Only complete records count, so 23 bytes give one and 11
    // give none.
    remote->SetState(records.data(), 24);
    EXPECT_TRUE(remote->IsTriggered(Input::kKeySpace));
    EXPECT_TRUE(remote->IsUp(Input::kKeyA));

    // Eleven bytes hold no record: the keyboard is only reset.
    remote->SetState(records.data(), 11);
    EXPECT_FALSE(remote->IsPressed(Input::kKeySpace));
    EXPECT_FALSE(remote->IsUp(Input::kKeyA));

    // 23 bytes hold one whole record.
    remote->SetState(records.data(), 23);
    EXPECT_TRUE(remote->IsPressed(Input::kKeySpace));
    EXPECT_FALSE(remote->IsUp(Input::kKeyA));

    // A null pointer is not read even though the size claims two records. The keyboard is cleared
    // just as for an empty block.
    remote->SetState(nullptr, 24);
    EXPECT_FALSE(remote->IsPressed(Input::kKeySpace));

    // A remote keyboard neither samples nor hands out state.
    input.SetKey(kVirtualKeyA, true);
    remote->ClearReleaseLatch();
    remote->Update();
    EXPECT_FALSE(remote->IsPressed(Input::kKeyA));
    // The keyboard holds two valid records at this point, so an empty result comes from its being
    // remote, not from a lack of state.
    remote->SetState(records.data(), 24);
    EXPECT_TRUE(State(*remote).empty());
}

TEST_F(KeyboardTest, LocalKeyboardIgnoresSetState) {
    Core::SmartPointer<Keyboard> keyboard = CreateLocal();
    Frame(*keyboard, {kVirtualKeyA});
    const std::vector<uint8_t> record = KeyRecordBytes({1, 1, 1, 1, 0}, kVirtualKeySpace);
    // The record is well formed and would press Space on a remote keyboard. Here the sampled state
    // has to survive.
    keyboard->SetState(record.data(), 12);
    EXPECT_TRUE(keyboard->IsPressed(Input::kKeyA));
    EXPECT_FALSE(keyboard->IsPressed(Input::kKeySpace));
}

TEST_F(KeyboardTest, SetStateSkipsRecordsOutsideTheKeyTable) {
    Core::SmartPointer<Keyboard> remote = KeyboardImp::CreateRemote();
    // The default is changed first so that a write that strays past the key table into this
    // setting would show up.
    remote->SetEscapeKey(Input::kKeySpace);
    std::vector<uint8_t> records;
    // The list covers 256, just beyond one byte, two negative values and both ends of the 32-bit
    // range. The valid 0x41 comes last to show that a bad record is skipped without ending the
    // loop.
    for (int32_t virtualKey : {256, -1, 0x7FFFFFFF, static_cast<int32_t>(0x80000000), 300, 0xFF, 0x41}) {
        const std::vector<uint8_t> record = KeyRecordBytes({1, 1, 1, 1, 1}, virtualKey);
        records.insert(records.end(), record.begin(), record.end());
    }
    remote->SetState(records.data(), static_cast<uint32_t>(records.size()));

    EXPECT_TRUE(remote->IsPressed(Input::kKeyA));
    for (int32_t key = 0; key < Input::kKeyCount; ++key) {
        if (key != Input::kKeyA) {
            EXPECT_FALSE(remote->IsPressed(key)) << key;
        }
    }
    // Nothing beyond the table changed: the escape key and the mode stand.
    EXPECT_EQ(remote->GetEscapeKey(), Input::kKeySpace);
    // Probes the mode from both sides: a keyboard that had become local would sample this key in
    // `Update` and would then ignore the `SetState` below.
    input.SetKey(kVirtualKeySpace, true);
    remote->Update();
    EXPECT_FALSE(remote->IsPressed(Input::kKeySpace));
    const std::vector<uint8_t> space = KeyRecordBytes({1, 0, 1, 0, 0}, kVirtualKeySpace);
    remote->SetState(space.data(), 12);
    EXPECT_TRUE(remote->IsPressed(Input::kKeySpace));
}

TEST_F(KeyboardTest, ChangeListsCarryHeldAndReleasedKeys) {
    Core::SmartPointer<Keyboard> keyboard = CreateLocal();
    // Both lists start with an entry, so the test can tell that a frame without changes returns
    // false and leaves the codes alone.
    std::vector<uint8_t> codes{99};
    std::vector<StateRecord> records(1);
    Frame(*keyboard, {});
    EXPECT_FALSE(keyboard->GetChanges(codes, records));
    EXPECT_EQ(codes, std::vector<uint8_t>{99});

    Frame(*keyboard, {kVirtualKeyA, kVirtualKeySpace});
    Frame(*keyboard, {kVirtualKeyA});
    ASSERT_TRUE(keyboard->GetChanges(codes, records));
    // The lists run in parallel, entry i of one belonging to entry i of the other, ordered by
    // virtual key: 0x20 before 0x41. Space has just been released, and 'A' is in its second held
    // frame.
    EXPECT_EQ(codes, (std::vector<uint8_t>{kVirtualKeySpace, kVirtualKeyA}));
    EXPECT_EQ(records, (std::vector<StateRecord>{{0, 0, 0, 0, 1}, {1, 0, 1, 0, 0}}));

    // A remote keyboard shows the same frame.
    Core::SmartPointer<Keyboard> remote = KeyboardImp::CreateRemote();
    // Feeding the lists to a remote keyboard must give the same answers as the local one,
    // including the release and the missing press edge for 'A'.
    remote->ApplyChanges(codes, records);
    EXPECT_TRUE(remote->IsUp(Input::kKeySpace));
    EXPECT_TRUE(remote->IsPressed(Input::kKeyA));
    EXPECT_FALSE(remote->IsTriggered(Input::kKeyA));

    // Applying clears every key not listed.
    remote->ApplyChanges({kVirtualKeyEscape}, {{1, 1, 1, 1, 0}});
    EXPECT_TRUE(remote->IsTriggered(Input::kKeyEscape));
    EXPECT_FALSE(remote->IsPressed(Input::kKeyA));
}

TEST_F(KeyboardTest, ApplyChangesReadsOnlyThePairsBothListsHold) {
    Core::SmartPointer<Keyboard> remote = KeyboardImp::CreateRemote();
    remote->SetEscapeKey(Input::kKeyReturn);
    // Three codes but one record: only the first pair is complete. Reading by the length of the
    // code list would run past the end of the records.
    remote->ApplyChanges({kVirtualKeyA, kVirtualKeySpace, kVirtualKeyEscape}, {{1, 0, 1, 0, 0}});
    EXPECT_TRUE(remote->IsPressed(Input::kKeyA));
    EXPECT_FALSE(remote->IsPressed(Input::kKeySpace));
    EXPECT_FALSE(remote->IsPressed(Input::kKeyEscape));

    // The reverse case, with two records left over that belong to no code. The escape key and the
    // `SetState` call below confirm that they changed nothing else.
    remote->ApplyChanges({kVirtualKeySpace}, {{1, 0, 1, 0, 0}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}});
    EXPECT_TRUE(remote->IsPressed(Input::kKeySpace));
    EXPECT_FALSE(remote->IsPressed(Input::kKeyA));
    EXPECT_EQ(remote->GetEscapeKey(), Input::kKeyReturn);
    const std::vector<uint8_t> space = KeyRecordBytes({1, 0, 1, 0, 0}, kVirtualKeySpace);
    remote->SetState(space.data(), 12);
    EXPECT_TRUE(remote->IsPressed(Input::kKeySpace));
}

TEST_F(KeyboardTest, EscapeKeyDefaultsToEscape) {
    Core::SmartPointer<Keyboard> keyboard = KeyboardImp::Create();
    EXPECT_EQ(keyboard->GetEscapeKey(), Input::kKeyEscape);
    keyboard->SetEscapeKey(Input::kKeySpace);
    EXPECT_EQ(keyboard->GetEscapeKey(), Input::kKeySpace);
}

TEST_F(KeyboardTest, LocalKeyboardIsTheInstanceWhileItLives) {
    {
        Core::SmartPointer<Keyboard> keyboard = KeyboardImp::Create();
        EXPECT_EQ(Keyboard::GetInstance(), keyboard.Get());
        // The remote keyboard is created while the local one is registered, and it must not take
        // its place as the instance.
        Core::SmartPointer<Keyboard> remote = KeyboardImp::CreateRemote();
        EXPECT_EQ(Keyboard::GetInstance(), keyboard.Get());
    }
    // Leaving the block destroyed the local keyboard, so the instance has to be null and not a
    // pointer to freed memory.
    EXPECT_EQ(Keyboard::GetInstance(), nullptr);
}

TEST_F(KeyboardTest, ScriptTableAnswersFromLua) {
    Core::SmartPointer<Keyboard> keyboard = CreateLocal();
    Frame(*keyboard, {kVirtualKeySpace, PAL::kVirtualKeyLeftShift});
    LuaState lua;
    // Registration comes before the push so that the class's methods are already in the state when
    // the script calls them.
    Core::RegisterScriptClass(lua.state, KeyboardImp::scriptMethods);
    keyboard->PushToScript(lua.state);
    lua_setglobal(lua.state, "keyboard");

    // The numbers are engine key codes: 27 is Space, 22 Escape and 53 the letter A. `select('#',
    // …)` counts the returned values, which tells a call that returns nothing from one that
    // returns nil. A missing key argument must return nothing and raise no error.
    ASSERT_TRUE(lua.Run(
        "space = keyboard:IsPressed(27)\n"
        "triggered = keyboard:IsTriggered(27)\n"
        "down = keyboard:IsDown(27)\n"
        "up = keyboard:IsUp(27)\n"
        "escape = keyboard:IsPressed(22)\n"
        "any = keyboard:AnyKey()\n"
        "first = keyboard:GetPressed()\n"
        "firstTriggered = keyboard:GetTriggered()\n"
        "letter = keyboard:GetKeyAsChar(53)\n"
        "noKeyResults = select('#', keyboard:IsPressed())\n"
        "noCharResults = select('#', keyboard:GetKeyAsChar())\n"));
    EXPECT_TRUE(lua.Boolean("space"));
    EXPECT_TRUE(lua.Boolean("triggered"));
    EXPECT_TRUE(lua.Boolean("down"));
    EXPECT_FALSE(lua.Boolean("up"));
    EXPECT_FALSE(lua.Boolean("escape"));
    EXPECT_TRUE(lua.Boolean("any"));
    EXPECT_EQ(lua.Number("first"), Input::kKeySpace);
    EXPECT_EQ(lua.Number("firstTriggered"), Input::kKeySpace);
    // Left Shift is held in this frame, so the letter comes back in upper case.
    EXPECT_EQ(lua.Number("letter"), 'A');
    EXPECT_EQ(lua.Number("noKeyResults"), 0);
    EXPECT_EQ(lua.Number("noCharResults"), 0);

    // The first empty frame carries the two releases, and the second leaves no key active at all.
    // With nothing to find, both searches return no value to the script.
    Frame(*keyboard, {});
    Frame(*keyboard, {});
    ASSERT_TRUE(lua.Run("pressedResults = select('#', keyboard:GetPressed())\n"
                        "triggeredResults = select('#', keyboard:GetTriggered())\n"));
    EXPECT_EQ(lua.Number("pressedResults"), 0);
    EXPECT_EQ(lua.Number("triggeredResults"), 0);
}

}  // namespace
