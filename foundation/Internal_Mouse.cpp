/*
 * Keeps the cursor in screen coordinates and one record per button, and converts to client
 * coordinates with y up when asked. On a local mouse, Update first waits out the release latch,
 * then reads the cursor and samples the buttons into records and change lists. GetState packs the
 * same facts into the snapshot. A remote mouse takes a snapshot through SetState and answers
 * position, window and cursor queries from it, while button queries read the records in both
 * modes. The local instance pointer and the latch test's last position are shared by the whole
 * process.
 */
#include "Internal_Mouse.h"

#include <algorithm>
#include <cstring>

#include "PAL_SystemInput.h"

namespace Input {
namespace {

// Snapshot offsets (see Input_Mouse.h).
constexpr size_t kRecordsOffset = 0;
constexpr size_t kReservedOffset = 15;
constexpr size_t kXOffset = 16;
constexpr size_t kYOffset = 20;
constexpr size_t kInWindowOffset = 24;
constexpr size_t kMovedOffset = 25;
constexpr size_t kCursorShownOffset = 26;
constexpr size_t kLastReservedOffset = 27;

// Indexed by button number, so the order left, middle, right must match the numbering of the
// records and change lists.
constexpr uint32_t kButtonBits[Mouse::kButtonCount] = {PAL::kMouseLeft, PAL::kMouseMiddle, PAL::kMouseRight};

// Does not own the mouse: Create sets it and the destructor clears it.
Mouse* g_localMouse = nullptr;

// The cursor position the release-latch test saw last, shared by all mice.
bool g_releaseTestPositionSet = false;
int32_t g_releaseTestX = 0;
int32_t g_releaseTestY = 0;

// A coordinate kept inside a span of the given size; 0 for an empty span.
int32_t ClampToSpan(int32_t value, int32_t size) { return std::max(std::min(value, size - 1), 0); }

int ScriptGetPosition(MouseImp* mouse, lua_State* state) {
    const Math::Point2D position = mouse->GetPosition();
    // Leaves the new table on top of the stack, which makes it the one result returned below.
    LuaPushPoint2D(state, position.x, position.y);
    return 1;
}

int ScriptGetPositionX(MouseImp* mouse, lua_State* state) {
    lua_pushnumber(state, mouse->GetPositionX());
    return 1;
}

int ScriptGetPositionY(MouseImp* mouse, lua_State* state) {
    lua_pushnumber(state, mouse->GetPositionY());
    return 1;
}

int ScriptIsInWindow(MouseImp* mouse, lua_State* state) {
    lua_pushboolean(state, mouse->IsInWindow());
    return 1;
}

int ScriptIsMoved(MouseImp* mouse, lua_State* state) {
    lua_pushboolean(state, mouse->IsMoved());
    return 1;
}

int ScriptIsCursorVisible(MouseImp* mouse, lua_State* state) {
    lua_pushboolean(state, mouse->IsCursorVisible());
    return 1;
}

// A button query answers nothing when the script passes no button.
template <bool (MouseImp::*Query)(int32_t) const>
int ScriptButtonQuery(MouseImp* mouse, lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    // An argument that is not a number reads as 0 and so queries the left button.
    lua_pushboolean(state, (mouse->*Query)(static_cast<int32_t>(lua_tointeger(state, 1))));
    return 1;
}

}  // namespace

// Scripts get queries only; nothing in this table moves the cursor or changes the mouse's state.
const ScriptMethodEntry MouseImp::scriptMethods[] = {
    {"MouseImp", nullptr},
    {"GetPosition", &ScriptFunction<MouseImp, &ScriptGetPosition>},
    {"GetPositionX", &ScriptFunction<MouseImp, &ScriptGetPositionX>},
    {"GetPositionY", &ScriptFunction<MouseImp, &ScriptGetPositionY>},
    {"IsInWindow", &ScriptFunction<MouseImp, &ScriptIsInWindow>},
    {"IsMoved", &ScriptFunction<MouseImp, &ScriptIsMoved>},
    {"IsPressed", &ScriptFunction<MouseImp, &ScriptButtonQuery<&MouseImp::IsPressed>>},
    {"IsTriggered", &ScriptFunction<MouseImp, &ScriptButtonQuery<&MouseImp::IsTriggered>>},
    {"IsDown", &ScriptFunction<MouseImp, &ScriptButtonQuery<&MouseImp::IsDown>>},
    {"IsUp", &ScriptFunction<MouseImp, &ScriptButtonQuery<&MouseImp::IsUp>>},
    {"IsCursorVisible", &ScriptFunction<MouseImp, &ScriptIsCursorVisible>},
    {nullptr, nullptr},
};

Mouse* Mouse::GetInstance() { return g_localMouse; }

// Registers the new mouse as the instance, replacing an earlier one; CreateRemote leaves the
// instance alone.
Core::SmartPointer<Mouse> MouseImp::Create() {
    Core::SmartPointer<Mouse> mouse = new ("Internal_Mouse", __LINE__) MouseImp(kLocalDevice);
    g_localMouse = mouse.Get();
    return mouse;
}

Core::SmartPointer<Mouse> MouseImp::CreateRemote() {
    return new ("Internal_Mouse", __LINE__) MouseImp(kRemoteDevice);
}

MouseImp::MouseImp(DeviceMode deviceMode) : mode(deviceMode) {
    PAL::GetSystemInput().GetCursorPosition(currentX, currentY);
    // Starting with equal positions keeps the first Update from reporting a move from 0, 0.
    previousX = currentX;
    previousY = currentY;
}

MouseImp::~MouseImp() {
    if (g_localMouse == this)
        g_localMouse = nullptr;
}

void MouseImp::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, "MouseImp"); }

// Although const, it updates the shared test position, so each call affects the next one. A held
// button keeps the release pending for as long as it is down; unlike the keyboard's latch, there
// is no frame limit.
bool MouseImp::IsReleasePending() const {
    if (!g_releaseTestPositionSet) {
        // The very first test has nothing to compare with, so it takes the current position and
        // counts as not moved.
        g_releaseTestPositionSet = true;
        g_releaseTestX = currentX;
        g_releaseTestY = currentY;
    }
    const bool movedSinceLastTest = currentX != g_releaseTestX || currentY != g_releaseTestY;
    // Saved after the comparison, so one change of position holds back one test: if the last test
    // saw x 100 and x is now 140, this call answers true and the next one compares 140 with 140.
    g_releaseTestX = currentX;
    g_releaseTestY = currentY;
    const uint32_t anyButton = PAL::kMouseLeft | PAL::kMouseMiddle | PAL::kMouseRight;
    return movedSinceLastTest || (PAL::GetSystemInput().GetButtonMask() & anyButton) != 0;
}

void MouseImp::ReadSystemCursor() {
    PAL::GetSystemInput().GetCursorPosition(currentX, currentY);
    // Must come before the previous position is overwritten, or the flag would always be 0.
    moved = (currentX != previousX || currentY != previousY) ? 1 : 0;
    previousX = currentX;
    previousY = currentY;
}

// With only the middle button held, buttons 1 and 2 are listed and 0 is not; ApplyChanges clears
// all three first, so the left one still ends up right. Every button is sampled, listed or not, to
// keep its was-down byte current for the next frame.
void MouseImp::SampleButtons() {
    const uint32_t mask = PAL::GetSystemInput().GetButtonMask();
    // Once one button is listed, every later button of the frame is listed
    // too, so that a receiver can rebuild the frame from the list alone.
    bool listing = false;
    for (int32_t button = 0; button < kButtonCount; ++button) {
        const bool held = (mask & kButtonBits[button]) != 0;
        const bool wentUp = SampleRecord(buttons[button], held);
        if (held || wentUp)
            listing = true;
        if (listing) {
            changedButtons.push_back(static_cast<uint8_t>(button));
            changedRecords.push_back(buttons[button]);
        }
    }
}

void MouseImp::Update() {
    if (mode != kLocalDevice)
        return;
    // After a reset nothing counts until the mouse has let go.
    if (releaseLatch) {
        if (IsReleasePending())
            return;
        releaseLatch = 0;
    }
    // SampleButtons appends to these lists, so they must be empty before it runs.
    changedButtons.clear();
    changedRecords.clear();
    ReadSystemCursor();
    SampleButtons();
}

bool MouseImp::ReadButton(int32_t button, StateByte byte) const {
    if (button < 0 || button >= kButtonCount)
        return false;
    return buttons[button][byte] != 0;
}

// Without a window, or when its client rectangle cannot be read, a local mouse answers 0, 0, which
// is also the bottom left corner; IsInWindow tells the two apart.
void MouseImp::GetPositionXY(int32_t& x, int32_t& y) const {
    if (mode == kRemoteDevice) {
        x = LoadInt32(snapshot + kXOffset);
        y = LoadInt32(snapshot + kYOffset);
        return;
    }
    PAL::ClientRectangle client;
    if (!window || !PAL::GetSystemInput().GetClientRectangle(window, client)) {
        x = 0;
        y = 0;
        return;
    }
    // With a client area starting at x 200 and 800 wide, screen x 1100 gives 900 and is clamped to
    // 799.
    x = ClampToSpan(currentX - client.x, client.width);
    // Screen y grows downward, so it is flipped: with a top edge at 100 and a height of 600,
    // screen y 100 gives 599 and 699 gives 0.
    y = ClampToSpan((client.height - 1) - (currentY - client.y), client.height);
}

Math::Point2D MouseImp::GetPosition() const {
    int32_t x = 0;
    int32_t y = 0;
    GetPositionXY(x, y);
    return Math::Point2D(static_cast<float>(x), static_cast<float>(y));
}

float MouseImp::GetPositionX() const { return GetPosition().x; }

float MouseImp::GetPositionY() const { return GetPosition().y; }

bool MouseImp::IsInWindow() const {
    if (mode == kRemoteDevice)
        return snapshot[kInWindowOffset] != 0;
    PAL::ClientRectangle client;
    if (!window || !PAL::GetSystemInput().GetClientRectangle(window, client))
        return false;
    // Tests the unclamped position, with the right and bottom edges excluded: a left edge of 200
    // and a width of 800 take in 200 to 999. GetPosition may thus answer a point on the border
    // while this is false.
    return currentX >= client.x && currentX < client.x + client.width && currentY >= client.y &&
           currentY < client.y + client.height;
}

void MouseImp::SetPosition(int32_t x, int32_t y) {
    PAL::ClientRectangle client;
    if (!window || !PAL::GetSystemInput().GetClientRectangle(window, client))
        return;
    // The previous position is left alone, so the next Update counts the jump as a move if the
    // cursor is still there. The point is not clamped to the client area.
    currentX = client.x + x;
    // Undoes the flip of GetPositionXY: y 0 with a top edge at 100 and a height of 600 becomes
    // screen y 699.
    currentY = client.y + (client.height - y - 1);
    PAL::GetSystemInput().SetCursorPosition(currentX, currentY);
}

void MouseImp::ShowCursor(bool show) {
    if (mode != kLocalDevice)
        return;
    PAL::SystemInput& system = PAL::GetSystemInput();
    // Visibility hangs on a counter, shown from 0 up and hidden below it, so one call may not be
    // enough. From -3, showing takes three steps to reach 0. Hiding steps down until the count is
    // negative, however high earlier calls raised it.
    if (show) {
        while (system.ChangeCursorShowCount(true) < 0) {
        }
    } else {
        while (system.ChangeCursorShowCount(false) >= 0) {
        }
    }
}

bool MouseImp::IsCursorVisible() const {
    if (mode == kRemoteDevice)
        return snapshot[kCursorShownOffset] != 0;
    return PAL::GetSystemInput().IsCursorShowing();
}

void MouseImp::SetWindow(PAL::WindowHandle handle) {
    if (mode == kLocalDevice)
        window = handle;
}

PAL::WindowHandle MouseImp::GetWindow() const { return mode == kLocalDevice ? window : nullptr; }

void MouseImp::Reset() {
    if (mode != kLocalDevice)
        return;
    moved = 0;
    // Takes over the present cursor position, so movement made before the reset is not reported
    // afterwards.
    PAL::GetSystemInput().GetCursorPosition(currentX, currentY);
    previousX = currentX;
    previousY = currentY;
    for (StateRecord& record : buttons)
        record.fill(0);
    releaseLatch = 1;
}

void MouseImp::GetState(const uint8_t*& data, uint32_t& size) {
    if (mode != kLocalDevice) {
        data = nullptr;
        size = 0;
        return;
    }
    // Three records of 5 bytes land at offsets 0, 5 and 10.
    for (int32_t button = 0; button < kButtonCount; ++button)
        std::memcpy(snapshot + kRecordsOffset + button * buttons[button].size(), buttons[button].data(),
                    buttons[button].size());
    snapshot[kCursorShownOffset] = IsCursorVisible() ? 1 : 0;
    snapshot[kInWindowOffset] = IsInWindow() ? 1 : 0;
    snapshot[kMovedOffset] = IsMoved() ? 1 : 0;
    int32_t x = 0;
    int32_t y = 0;
    GetPositionXY(x, y);
    StoreInt32(snapshot + kXOffset, x);
    StoreInt32(snapshot + kYOffset, y);
    // Points into this mouse's own snapshot, which the next GetState call rewrites.
    data = snapshot;
    size = kStateSize;
}

void MouseImp::SetState(const uint8_t* data, uint32_t size) {
    if (mode != kRemoteDevice || !data || size != kStateSize)
        return;
    std::memcpy(snapshot, data, kStateSize);
    // A sender's reserved bytes are dropped, so the stored snapshot keeps 0 there.
    snapshot[kReservedOffset] = 0;
    snapshot[kLastReservedOffset] = 0;
    moved = snapshot[kMovedOffset] ? 1 : 0;
    // Copied out of the snapshot because ReadButton reads the records in either mode.
    for (int32_t button = 0; button < kButtonCount; ++button)
        std::memcpy(buttons[button].data(), snapshot + kRecordsOffset + button * buttons[button].size(),
                    buttons[button].size());
}

// The header is filled in even when the answer is false. After a frame with movement but no listed
// button the answer is true and both lists keep the caller's contents.
bool MouseImp::GetChanges(MouseChangeHeader& header, std::vector<uint8_t>& buttonList,
                          std::vector<StateRecord>& recordList) const {
    header.previousX = previousX;
    header.previousY = previousY;
    header.moved = moved;
    header.x = currentX;
    header.y = currentY;
    if (changedButtons.empty())
        return moved != 0;
    buttonList = changedButtons;
    recordList = changedRecords;
    return true;
}

void MouseImp::ApplyChanges(const MouseChangeHeader& header, const std::vector<uint8_t>& buttonList,
                            const std::vector<StateRecord>& recordList) {
    currentX = header.x;
    currentY = header.y;
    // Worked out against the position this mouse held before; the moved flag and the previous
    // position in the header are not used.
    moved = (currentX != previousX || currentY != previousY) ? 1 : 0;
    previousX = currentX;
    previousY = currentY;
    // Buttons absent from the list count as up with no edges, which is why a sender may leave out
    // the leading idle ones.
    for (StateRecord& record : buttons)
        record.fill(0);
    // The lists come from a peer or a file: unknown buttons are skipped and
    // only the pairs both lists hold are read.
    const size_t count = std::min(buttonList.size(), recordList.size());
    for (size_t i = 0; i < count; ++i) {
        if (buttonList[i] < kButtonCount)
            buttons[buttonList[i]] = recordList[i];
    }
}

}  // namespace Input
