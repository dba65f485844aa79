/*
 * Drives a mouse object frame by frame against a scripted system input and checks what it reports.
 * A test puts a button mask and a cursor position into the shared `input` object, calls Update to
 * have a local mouse sample them, then reads button flags, position, change lists or the byte
 * snapshot. Remote mice take their state from those snapshots and change lists instead of the
 * system. A new or reset local mouse holds back input behind a latch, so the order of cursor
 * placement, creation and updates decides what the next frame shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Internal_Mouse.h"
#include "ScriptedInputTest.h"

namespace {

using Input::Mouse;
using Input::MouseChangeHeader;
using Input::MouseImp;
using Input::StateRecord;

// Indices into the mouse's button records, not mask bits. They match the bit numbers of the
// scripted mask, so button 2 is held when bit 2 is set.
constexpr int32_t kLeft = 0;
constexpr int32_t kMiddle = 1;
constexpr int32_t kRight = 2;

// The client area every test window reports: 1024 x 768 at (100, 50).
constexpr int32_t kClientX = 100;
constexpr int32_t kClientY = 50;
constexpr int32_t kClientWidth = 1024;
constexpr int32_t kClientHeight = 768;

// Expected answers for one button after one frame. The fields don't carry the names of the methods
// they are compared with: held goes with IsPressed, pressed with IsTriggered, downEdge with IsDown
// and released with IsUp. In the tables below, pressed and downEdge have equal values.
struct MouseFrameState {
    bool held;
    bool pressed;
    bool downEdge;
    bool released;
};

// The trace adds the frame number to a failure message, since the same four checks run for a whole
// table of frames. It has no effect on the mouse, and callers have to run the frame first.
void ExpectFrame(const Mouse& mouse, int32_t button, const MouseFrameState& expected, int frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(mouse.IsPressed(button), expected.held);
    EXPECT_EQ(mouse.IsTriggered(button), expected.pressed);
    EXPECT_EQ(mouse.IsDown(button), expected.downEdge);
    EXPECT_EQ(mouse.IsUp(button), expected.released);
}

// Copies the state bytes out, so the result can be compared after the mouse has moved on to later
// frames. An empty vector means GetState handed back no data, which is what a remote mouse does.
std::vector<uint8_t> Snapshot(Mouse& mouse) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    mouse.GetState(data, size);
    return data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}

// Fixture whose `input` member is shared by all mice a test creates. Buttons and cursor keep their
// last value until a test sets them again, so what one mouse was shown is still there for the
// next.
class MouseTest : public ScriptedInputTest {
protected:
    void SetUp() override {
        ScriptedInputTest::SetUp();
        // Without this rectangle there is no 1024 x 768 area at (100, 50), and the expected client
        // coordinates below would not follow from the screen coordinates.
        input.SetClientRectangle({kClientX, kClientY, kClientWidth, kClientHeight});
    }

    // A local mouse on the test window, past its start-up latch.
    Core::SmartPointer<Mouse> CreateLocal() {
        // Buttons must be up when this is called, because a held one keeps the latch closed
        // through both updates. A cursor placed before the call has settled on return and no
        // longer counts as a move; one placed afterwards shows as a move in the next frame.
        Core::SmartPointer<Mouse> mouse = MouseImp::Create();
        mouse->SetWindow(window);
        // The latch test remembers the cursor across mice: the first frame
        // may still be held back by an earlier mouse's position.
        mouse->Update();
        mouse->Update();
        return mouse;
    }

    // One frame is a new button mask followed by a sample. The cursor is left alone, so a test
    // that wants movement sets its position before calling this.
    void Frame(Mouse& mouse, uint32_t buttons) {
        input.SetButtons(buttons);
        mouse.Update();
    }

    // Any non-null handle: the scripted input reports one client area for all.
    int windowObject = 0;
    PAL::WindowHandle window = reinterpret_cast<PAL::WindowHandle>(&windowObject);
};

// The press flags last for the first frame while held stays on for three. The release flag then
// appears for the one frame in which the button is first seen up, and the fifth frame is blank.
TEST_F(MouseTest, ButtonHeldOverThreeFramesThenReleased) {
    Core::SmartPointer<Mouse> mouse = CreateLocal();
    const MouseFrameState frames[] = {
        {true, true, true, false},
        {true, false, false, false},
        {true, false, false, false},
        {false, false, false, true},
        {false, false, false, false},
    };
    for (int frame = 0; frame < 5; ++frame) {
        // Frames 0 to 2 hold the left button, 3 and 4 have nothing held. The printed frame number
        // is one higher than the index.
        Frame(*mouse, frame < 3 ? PAL::kMouseLeft : 0u);
        ExpectFrame(*mouse, kLeft, frames[frame], frame + 1);
        EXPECT_FALSE(mouse->IsPressed(kMiddle));
        EXPECT_FALSE(mouse->IsPressed(kRight));
    }
}

// The release flag is not a pure edge. It is set in frame 2, stays set through the new press in
// frames 3 and 4, is set again by the release in frame 5, and disappears in frame 6, the first
// frame where the button was already up before.
TEST_F(MouseTest, ReleasedByteClearsOnlyInAFrameWithTheButtonUp) {
    Core::SmartPointer<Mouse> mouse = CreateLocal();
    const uint32_t held[] = {PAL::kMouseRight, 0, PAL::kMouseRight, PAL::kMouseRight, 0, 0};
    const MouseFrameState frames[] = {
        {true, true, true, false},   {false, false, false, true}, {true, true, true, true},
        {true, false, false, true},  {false, false, false, true}, {false, false, false, false},
    };
    for (int frame = 0; frame < 6; ++frame) {
        Frame(*mouse, held[frame]);
        ExpectFrame(*mouse, kRight, frames[frame], frame + 1);
    }
}

// A change list is a tail, not a selection: once one button has something to report, the buttons
// after it come along with whatever record they have. Holding middle therefore gives {1, 2}, with
// an all-zero record for right.
TEST_F(MouseTest, ChangeListHoldsEveryButtonFromTheFirstListedOne) {
    struct Case {
        uint32_t held;
        std::vector<uint8_t> listed;
    };
    const Case cases[] = {
        {PAL::kMouseRight, {2}},
        {PAL::kMouseLeft, {0, 1, 2}},
        {PAL::kMouseMiddle, {1, 2}},
        {PAL::kMouseLeft | PAL::kMouseRight, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        // A new mouse per case starts with blank records, so no release flag from the case before
        // can lengthen the list.
        Core::SmartPointer<Mouse> mouse = CreateLocal();
        Frame(*mouse, c.held);
        MouseChangeHeader header;
        std::vector<uint8_t> buttons;
        std::vector<StateRecord> records;
        ASSERT_TRUE(mouse->GetChanges(header, buttons, records));
        EXPECT_EQ(buttons, c.listed) << "held " << c.held;
        // Buttons and records are parallel lists. An assertion is used here because the loop below
        // indexes records by the position in buttons.
        ASSERT_EQ(records.size(), buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            // Bit number and button index agree, so left and right held give mask 5: 5 >> 0 and 5
            // >> 2 are odd, 5 >> 1 is even, and middle is expected as a blank record.
            const bool isHeld = ((c.held >> buttons[i]) & 1) != 0;
            const StateRecord expected = isHeld ? StateRecord{1, 1, 1, 1, 0} : StateRecord{0, 0, 0, 0, 0};
            EXPECT_EQ(records[i], expected) << "button " << int(buttons[i]);
        }
        // Lets the button go in the shared input. Otherwise the mouse created for the next case
        // would find it held and stay behind its latch.
        Frame(*mouse, 0);
    }
}

// Shows the three outcomes of GetChanges: a list, nothing at all, and a move without a list.
TEST_F(MouseTest, ReleasedButtonIsListedInItsFrameOnly) {
    Core::SmartPointer<Mouse> mouse = CreateLocal();
    MouseChangeHeader header;
    std::vector<uint8_t> buttons;
    std::vector<StateRecord> records;
    Frame(*mouse, PAL::kMouseMiddle);
    Frame(*mouse, 0);
    ASSERT_TRUE(mouse->GetChanges(header, buttons, records));
    EXPECT_EQ(buttons, (std::vector<uint8_t>{1, 2}));
    // Middle carries just its release byte, the fifth one. Right has nothing to report and is
    // listed only because it follows middle.
    EXPECT_EQ(records, (std::vector<StateRecord>{{0, 0, 0, 0, 1}, {0, 0, 0, 0, 0}}));

    // Nothing listed and not moved: false, lists untouched.
    Frame(*mouse, 0);
    // A marker that is no real button, so an untouched list can be told from one that was cleared
    // or refilled.
    buttons = {7};
    EXPECT_FALSE(mouse->GetChanges(header, buttons, records));
    EXPECT_EQ(buttons, std::vector<uint8_t>{7});

    // Nothing listed but moved: true, lists untouched, header filled.
    input.SetCursorPosition(kClientX + 10, kClientY + 20);
    Frame(*mouse, 0);
    EXPECT_TRUE(mouse->GetChanges(header, buttons, records));
    EXPECT_EQ(buttons, std::vector<uint8_t>{7});
    // The header holds screen coordinates, with neither the client offset nor the y flip applied.
    // The previous position already equals the current one after the update, so the moved flag is
    // what tells of the move, not a difference between the two.
    EXPECT_EQ(header.moved, 1);
    EXPECT_EQ(header.x, kClientX + 10);
    EXPECT_EQ(header.y, kClientY + 20);
    EXPECT_EQ(header.previousX, kClientX + 10);
    EXPECT_EQ(header.previousY, kClientY + 20);
}

// The second update sees the cursor where the first one left it, which is enough to clear the
// flag.
TEST_F(MouseTest, MovedFlagLastsOneFrame) {
    Core::SmartPointer<Mouse> mouse = CreateLocal();
    input.SetCursorPosition(kClientX + 1, kClientY + 1);
    mouse->Update();
    EXPECT_TRUE(mouse->IsMoved());
    mouse->Update();
    EXPECT_FALSE(mouse->IsMoved());
}

// Client x is screenX - 100 and client y is 767 - (screenY - 50), each clamped to the area. Screen
// y 750 gives 767 - 700 = 67. The right and bottom edges are exclusive: an offset of 1024 is
// outside and reads 1023, an offset of 768 is outside and reads 0. IsInWindow is judged before
// clamping, so a clamped position can look valid while the flag is false.
TEST_F(MouseTest, PositionIsInClientCoordinatesWithYUpAndClamped) {
    struct Case {
        int32_t screenX;
        int32_t screenY;
        int32_t x;
        int32_t y;
        bool inWindow;
    };
    const Case cases[] = {
        {kClientX, kClientY, 0, 767, true},
        {kClientX + 1023, kClientY + 767, 1023, 0, true},
        {kClientX + 10, kClientY + 700, 10, 67, true},
        {kClientX - 50, kClientY + 300, 0, 467, false},
        {kClientX + 5000, kClientY + 300, 1023, 467, false},
        {kClientX + 1024, kClientY + 10, 1023, 757, false},
        {kClientX + 10, kClientY - 1, 10, 767, false},
        {kClientX + 10, kClientY + 768, 10, 0, false},
        {kClientX + 10, kClientY + 9000, 10, 0, false},
    };
    Core::SmartPointer<Mouse> mouse = CreateLocal();
    for (const Case& c : cases) {
        input.SetCursorPosition(c.screenX, c.screenY);
        mouse->Update();
        // Starting from -1, which no case expects, shows that both values were written.
        int32_t x = -1;
        int32_t y = -1;
        mouse->GetPositionXY(x, y);
        EXPECT_EQ(x, c.x) << c.screenX << "," << c.screenY;
        EXPECT_EQ(y, c.y) << c.screenX << "," << c.screenY;
        EXPECT_EQ(mouse->IsInWindow(), c.inWindow) << c.screenX << "," << c.screenY;
        const Math::Point2D position = mouse->GetPosition();
        EXPECT_EQ(position.x, static_cast<float>(c.x));
        EXPECT_EQ(position.y, static_cast<float>(c.y));
        EXPECT_EQ(mouse->GetPositionX(), static_cast<float>(c.x));
        EXPECT_EQ(mouse->GetPositionY(), static_cast<float>(c.y));
    }
}

// Without a window there is no client area to convert against, so the position reads (0, 0)
// wherever the cursor is, and that origin does not count as inside.
TEST_F(MouseTest, PositionWithoutAWindowIsTheOrigin) {
    input.SetCursorPosition(kClientX + 10, kClientY + 10);
    Core::SmartPointer<Mouse> mouse = MouseImp::Create();
    mouse->Update();
    int32_t x = -1;
    int32_t y = -1;
    mouse->GetPositionXY(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(mouse->IsInWindow());
    EXPECT_EQ(mouse->GetWindow(), nullptr);

    // Nothing to place the cursor in.
    mouse->SetPosition(5, 5);
    int32_t screenX = 0;
    int32_t screenY = 0;
    input.GetCursorPosition(screenX, screenY);
    EXPECT_EQ(screenX, kClientX + 10);
    EXPECT_EQ(screenY, kClientY + 10);
}

// SetPosition is the inverse of the conversion used for reading: screen y is 50 + 767 - y.
TEST_F(MouseTest, SetPositionCountsYFromTheBottom) {
    Core::SmartPointer<Mouse> mouse = CreateLocal();
    EXPECT_EQ(mouse->GetWindow(), window);
    mouse->SetPosition(0, 0);
    int32_t screenX = 0;
    int32_t screenY = 0;
    input.GetCursorPosition(screenX, screenY);
    EXPECT_EQ(screenX, kClientX);
    // The bottom row is 768 - 1 below the top of the area. Leaving out the -1 would put the cursor
    // one pixel outside the window.
    EXPECT_EQ(screenY, kClientY + kClientHeight - 1);
    int32_t x = -1;
    int32_t y = -1;
    // Read without an Update in between, so the new position is visible to callers at once.
    mouse->GetPositionXY(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    mouse->SetPosition(300, 700);
    input.GetCursorPosition(screenX, screenY);
    EXPECT_EQ(screenX, kClientX + 300);
    // 767 - 700 = 67 rows below the top.
    EXPECT_EQ(screenY, kClientY + 67);
}

// Reset drops the current state at once and closes the latch again. While a button is held,
// neither presses nor cursor moves get through, however many frames pass.
TEST_F(MouseTest, ResetHoldsEverythingUntilTheButtonsAreUp) {
    Core::SmartPointer<Mouse> mouse = CreateLocal();
    Frame(*mouse, PAL::kMouseLeft);
    mouse->Reset();
    EXPECT_FALSE(mouse->IsPressed(kLeft));
    for (int frame = 0; frame < 5; ++frame) {
        // The cursor moves along as well, to show that movement is held back together with the
        // buttons.
        input.SetCursorPosition(kClientX + frame, kClientY);
        Frame(*mouse, PAL::kMouseLeft | PAL::kMouseRight);
        ASSERT_FALSE(mouse->IsPressed(kLeft));
        ASSERT_FALSE(mouse->IsPressed(kRight));
        ASSERT_FALSE(mouse->IsMoved());
    }
    // Up: the latch opens in this frame, which is sampled.
    Frame(*mouse, 0);
    EXPECT_FALSE(mouse->IsUp(kLeft));
    // The cursor stands still in this frame, so the move is measured from a position older than
    // the latched frames. No release is reported, because the press was forgotten at the Reset.
    EXPECT_TRUE(mouse->IsMoved());
    // With the latch open, a press counts as a fresh one and raises the press flags again.
    Frame(*mouse, PAL::kMouseLeft);
    ExpectFrame(*mouse, kLeft, {true, true, true, false}, 1);
}

// With no button held, a cursor that has moved since the Reset delays the mouse by a single
// update. The latch takes over the new position when it tests it, so the second update finds no
// difference and opens even if the cursor is somewhere new compared with the last sample.
TEST_F(MouseTest, MovedPositionHoldsTheLatchForOneTestOnly) {
    input.SetCursorPosition(10, 10);
    Core::SmartPointer<Mouse> mouse = CreateLocal();
    input.SetCursorPosition(20, 20);
    mouse->Reset();
    input.SetCursorPosition(30, 30);

    MouseChangeHeader header;
    std::vector<uint8_t> buttons;
    std::vector<StateRecord> records;
    mouse->Update();
    mouse->GetChanges(header, buttons, records);
    // Still the position at the time of the Reset: the held-back update did not sample the cursor,
    // which is at 30 by now.
    EXPECT_EQ(header.x, 20);
    EXPECT_FALSE(mouse->IsMoved());

    mouse->Update();
    mouse->GetChanges(header, buttons, records);
    // The skipped distance is not lost. It shows up as a move from 20 to 30 in the frame that is
    // sampled.
    EXPECT_EQ(header.x, 30);
    EXPECT_TRUE(mouse->IsMoved());
}

// Pins the 28-byte layout that SetState reads back: three records of five bytes, a reserved byte,
// x at offset 16 and y at 20 as little-endian 32-bit values, then four single bytes from 24. A
// change in order or padding would break the exchange with remote mice.
TEST_F(MouseTest, SnapshotIsByteExact) {
    input.SetCursorPosition(kClientX + 3, kClientY + 760);
    Core::SmartPointer<Mouse> mouse = CreateLocal();
    // 0x123 needs two bytes, so the expected x also proves the byte order. Moving here, after the
    // mouse has settled at 3, sets the moved byte.
    input.SetCursorPosition(kClientX + 0x123, kClientY + 760);
    Frame(*mouse, PAL::kMouseLeft);
    const std::vector<uint8_t> expected = {
        0x01, 0x01, 0x01, 0x01, 0x00,  // left
        0x00, 0x00, 0x00, 0x00, 0x00,  // middle
        0x00, 0x00, 0x00, 0x00, 0x00,  // right
        0x00,                          // reserved
        0x23, 0x01, 0x00, 0x00,        // x = 291
        0x07, 0x00, 0x00, 0x00,        // y = 767 - 760
        0x01, 0x01, 0x01, 0x00,        // in window, moved, shown, reserved
    };
    EXPECT_EQ(Snapshot(*mouse), expected);

    // Outside the window, cursor hidden, still, right button released.
    input.SetCursorPosition(kClientX - 5, kClientY + 767);
    // This frame takes up both the move and the press, which leaves the next one with no movement
    // and a release.
    Frame(*mouse, PAL::kMouseRight);
    mouse->ShowCursor(false);
    Frame(*mouse, 0);
    std::vector<uint8_t> second(Mouse::kStateSize, 0);
    // Right's record starts at 10, so its release byte is 14. The rest is zero: x clamps to 0, y
    // is 767 - 767 = 0, and the in-window, moved and shown bytes are off.
    second[14] = 0x01;
    EXPECT_EQ(Snapshot(*mouse), second);
}

// A remote mouse has no window. Its position comes ready converted from the snapshot, which is why
// (40, 67) can be read although SetWindow had no effect.
TEST_F(MouseTest, RemoteMouseShowsTheSnapshotItIsGiven) {
    input.SetCursorPosition(kClientX + 40, kClientY + 700);
    Core::SmartPointer<Mouse> local = CreateLocal();
    Frame(*local, PAL::kMouseMiddle);
    const std::vector<uint8_t> snapshot = Snapshot(*local);
    ASSERT_EQ(snapshot.size(), Mouse::kStateSize);

    Core::SmartPointer<Mouse> remote = MouseImp::CreateRemote();
    remote->SetWindow(window);
    EXPECT_EQ(remote->GetWindow(), nullptr);
    remote->SetState(snapshot.data(), Mouse::kStateSize);
    int32_t x = -1;
    int32_t y = -1;
    remote->GetPositionXY(x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 67);
    EXPECT_TRUE(remote->IsInWindow());
    EXPECT_TRUE(remote->IsCursorVisible());
    EXPECT_EQ(remote->IsMoved(), local->IsMoved());
    ExpectFrame(*remote, kMiddle, {true, true, true, false}, 1);
    // State flows one way: a remote mouse accepts snapshots but gives none out.
    EXPECT_TRUE(Snapshot(*remote).empty());

    // A remote mouse ignores the system and local-only commands.
    input.SetButtons(PAL::kMouseLeft);
    remote->Update();
    EXPECT_FALSE(remote->IsPressed(kLeft));
    remote->Reset();
    // Middle is still held as the snapshot said, so Reset neither clears a remote mouse nor
    // latches it.
    EXPECT_TRUE(remote->IsPressed(kMiddle));
    remote->ShowCursor(false);
    EXPECT_EQ(input.GetCursorShowCount(), 0);
}

TEST_F(MouseTest, SetStateTakesExactly28BytesOnARemoteMouse) {
    // One byte longer than a snapshot, so the call with size 29 still points at memory that
    // exists. Offset 0 is left's held byte, 16 the low byte of x and 25 the moved flag.
    std::vector<uint8_t> snapshot(29, 0);
    snapshot[0] = 1;
    snapshot[16] = 9;
    snapshot[25] = 1;
    Core::SmartPointer<Mouse> remote = MouseImp::CreateRemote();
    // A wrong size rejects the whole snapshot. Nothing is applied in part, not even the bytes that
    // a 27-byte buffer does contain.
    for (uint32_t size : {0u, 27u, 29u}) {
        remote->SetState(snapshot.data(), size);
        EXPECT_FALSE(remote->IsPressed(kLeft)) << size;
        EXPECT_FALSE(remote->IsMoved()) << size;
        EXPECT_EQ(remote->GetPositionX(), 0.0f) << size;
    }
    remote->SetState(nullptr, 28);
    EXPECT_FALSE(remote->IsPressed(kLeft));

    remote->SetState(snapshot.data(), 28);
    EXPECT_TRUE(remote->IsPressed(kLeft));
    EXPECT_TRUE(remote->IsMoved());
    EXPECT_EQ(remote->GetPositionX(), 9.0f);

    // A local mouse ignores snapshots.
    Core::SmartPointer<Mouse> local = CreateLocal();
    local->SetState(snapshot.data(), 28);
    EXPECT_FALSE(local->IsPressed(kLeft));
}

// Feeds one mouse's GetChanges output into another's ApplyChanges, the incremental counterpart of
// the full snapshot.
TEST_F(MouseTest, ChangeListsReplayOnARemoteMouse) {
    Core::SmartPointer<Mouse> local = CreateLocal();
    Core::SmartPointer<Mouse> remote = MouseImp::CreateRemote();
    input.SetCursorPosition(500, 400);
    Frame(*local, PAL::kMouseLeft);
    MouseChangeHeader header;
    std::vector<uint8_t> buttons;
    std::vector<StateRecord> records;
    ASSERT_TRUE(local->GetChanges(header, buttons, records));

    remote->ApplyChanges(header, buttons, records);
    ExpectFrame(*remote, kLeft, {true, true, true, false}, 1);
    EXPECT_TRUE(remote->IsMoved());
    MouseChangeHeader replayed;
    std::vector<uint8_t> unused;
    remote->GetChanges(replayed, unused, records);
    EXPECT_EQ(replayed.x, 500);
    EXPECT_EQ(replayed.y, 400);

    // The same position again is no move; unlisted buttons are cleared.
    remote->ApplyChanges(header, {kRight}, {{1, 0, 1, 0, 0}});
    EXPECT_FALSE(remote->IsMoved());
    EXPECT_FALSE(remote->IsPressed(kLeft));
    EXPECT_TRUE(remote->IsPressed(kRight));
}

// Buttons and records are paired by index before unknown buttons are dropped. Entries 3 and 255
// use up the first two records, middle gets the third, and 200 has no record left.
TEST_F(MouseTest, ApplyChangesSkipsUnknownButtonsAndUnpairedEntries) {
    Core::SmartPointer<Mouse> remote = MouseImp::CreateRemote();
    MouseChangeHeader header;
    header.x = 7;
    header.y = 8;
    remote->ApplyChanges(header, {3, 255, kMiddle, 200}, {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 0, 1, 0, 0}});
    EXPECT_FALSE(remote->IsPressed(kLeft));
    EXPECT_TRUE(remote->IsPressed(kMiddle));
    EXPECT_FALSE(remote->IsPressed(kRight));
    for (int32_t button : {-1, 3, 255})
        EXPECT_FALSE(remote->IsPressed(button));

    // One record for two buttons: left takes it and right stays blank.
    remote->ApplyChanges(header, {kLeft, kRight}, {{1, 1, 1, 1, 0}});
    EXPECT_TRUE(remote->IsTriggered(kLeft));
    EXPECT_FALSE(remote->IsPressed(kRight));

    // The position still applies: remote mice keep it for their changes.
    MouseChangeHeader replayed;
    std::vector<uint8_t> buttons;
    std::vector<StateRecord> records;
    remote->GetChanges(replayed, buttons, records);
    EXPECT_EQ(replayed.x, 7);
    EXPECT_EQ(replayed.y, 8);

    // Nothing beyond the three records changed: the mouse still takes snapshots.
    std::vector<uint8_t> snapshot(Mouse::kStateSize, 0);
    // The first byte of right's record, 2 * 5 = 10.
    snapshot[10] = 1;
    remote->SetState(snapshot.data(), Mouse::kStateSize);
    EXPECT_TRUE(remote->IsPressed(kRight));
}

// The cursor shows while the system's count is 0 or higher, so hiding means reaching -1 and
// showing means reaching 0.
TEST_F(MouseTest, ShowCursorMovesTheShowCountAcrossZero) {
    Core::SmartPointer<Mouse> mouse = CreateLocal();
    EXPECT_TRUE(mouse->IsCursorVisible());
    mouse->ShowCursor(false);
    EXPECT_EQ(input.GetCursorShowCount(), -1);
    EXPECT_FALSE(mouse->IsCursorVisible());
    mouse->ShowCursor(true);
    EXPECT_EQ(input.GetCursorShowCount(), 0);
    EXPECT_TRUE(mouse->IsCursorVisible());

    // A count pushed down by others is brought back at once.
    for (int i = 0; i < 3; ++i)
        input.ChangeCursorShowCount(false);
    // The three outside calls leave the count at -3, so a single step up would not show the
    // cursor. One call has to raise it by three.
    mouse->ShowCursor(true);
    EXPECT_EQ(input.GetCursorShowCount(), 0);
    mouse->ShowCursor(false);
    EXPECT_EQ(input.GetCursorShowCount(), -1);
}

// An extra button is held too, so that a mask bit beyond the three known buttons can't surface
// under index 3 or 4. Negative and large indices must be turned away before the records are
// accessed.
TEST_F(MouseTest, UnknownButtonsAnswerFalse) {
    Core::SmartPointer<Mouse> mouse = CreateLocal();
    Frame(*mouse, PAL::kMouseLeft | PAL::kMouseMiddle | PAL::kMouseRight | PAL::kMouseExtra1);
    for (int32_t button : {-1, 3, 4, 1000}) {
        EXPECT_FALSE(mouse->IsPressed(button));
        EXPECT_FALSE(mouse->IsTriggered(button));
        EXPECT_FALSE(mouse->IsDown(button));
        EXPECT_FALSE(mouse->IsUp(button));
    }
}

// Creating a remote mouse afterwards doesn't take over the instance, and destroying the local one
// clears the pointer instead of leaving it dangling.
TEST_F(MouseTest, LocalMouseIsTheInstanceWhileItLives) {
    {
        Core::SmartPointer<Mouse> mouse = MouseImp::Create();
        Core::SmartPointer<Mouse> remote = MouseImp::CreateRemote();
        EXPECT_EQ(Mouse::GetInstance(), mouse.Get());
    }
    EXPECT_EQ(Mouse::GetInstance(), nullptr);
}

// Calls the mouse from Lua through its registered method table. The cursor is placed before
// CreateLocal, so the script sees no move in the frame with the press.
TEST_F(MouseTest, ScriptTableAnswersFromLua) {
    input.SetCursorPosition(kClientX + 12, kClientY + 700);
    Core::SmartPointer<Mouse> mouse = CreateLocal();
    Frame(*mouse, PAL::kMouseRight);
    LuaState lua;
    // GetPosition builds its result through this global function. The extra `kind` field survives
    // into the result and proves that the table came from here.
    ASSERT_TRUE(lua.Run("function CreatePoint() return { kind = 'point' } end"));
    // The class is registered before the object is pushed, so that the method calls in the script
    // can be resolved.
    Core::RegisterScriptClass(lua.state, MouseImp::scriptMethods);
    mouse->PushToScript(lua.state);
    lua_setglobal(lua.state, "mouse");

    ASSERT_TRUE(lua.Run(
        "local position = mouse:GetPosition()\n"
        "px, py, kind = position.X, position.Y, position.kind\n"
        "x, y = mouse:GetPositionX(), mouse:GetPositionY()\n"
        "inside = mouse:IsInWindow()\n"
        "moved = mouse:IsMoved()\n"
        "right = mouse:IsPressed(2)\n"
        "rightTriggered = mouse:IsTriggered(2)\n"
        "rightDown = mouse:IsDown(2)\n"
        "rightUp = mouse:IsUp(2)\n"
        "left = mouse:IsPressed(0)\n"
        "unknown = mouse:IsPressed(9)\n"
        "visible = mouse:IsCursorVisible()\n"
        "noButtonResults = select('#', mouse:IsPressed())\n"));
    EXPECT_EQ(lua.Number("px"), 12);
    EXPECT_EQ(lua.Number("py"), 67);
    // Read through the Lua stack by hand, so the pushed string has to be popped again afterwards.
    lua_getglobal(lua.state, "kind");
    EXPECT_STREQ(lua_tostring(lua.state, -1), "point");
    lua_pop(lua.state, 1);
    EXPECT_EQ(lua.Number("x"), 12);
    EXPECT_EQ(lua.Number("y"), 67);
    EXPECT_TRUE(lua.Boolean("inside"));
    EXPECT_FALSE(lua.Boolean("moved"));
    EXPECT_TRUE(lua.Boolean("right"));
    EXPECT_TRUE(lua.Boolean("rightTriggered"));
    EXPECT_TRUE(lua.Boolean("rightDown"));
    EXPECT_FALSE(lua.Boolean("rightUp"));
    EXPECT_FALSE(lua.Boolean("left"));
    EXPECT_FALSE(lua.Boolean("unknown"));
    EXPECT_TRUE(lua.Boolean("visible"));
    // Without a button argument the call returns no value at all, not false. select('#') counts
    // results and so can tell the two apart.
    EXPECT_EQ(lua.Number("noButtonResults"), 0);
}

}  // namespace
