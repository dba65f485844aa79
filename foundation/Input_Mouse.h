#pragma once
// The engine's per-frame view of the mouse: the cursor in the window's client
// area with the y axis up, a moved flag, and per button whether it is held,
// went down or went up this frame. Buttons are numbered 0 left, 1 middle,
// 2 right.
//
// Mouse state snapshot (28 bytes, little-endian), as replays and network
// peers carry it:
//   0   5  left button record      (bytes: held, pressed, was down, down edge, released)
//   5   5  middle button record
//   10  5  right button record
//   15  1  reserved, 0; ignored on receipt
//   16  4  x, int32, client coordinates from the left edge
//   20  4  y, int32, client coordinates from the bottom edge
//   24  1  cursor inside the client area (0 or 1)
//   25  1  moved this frame (0 or 1)
//   26  1  cursor shown (0 or 1)
//   27  1  reserved, 0; ignored on receipt

#include <cstdint>
#include <vector>

#include "Core_Object.h"
#include "Input_StateRecord.h"
#include "Math_Vector2D.h"
#include "PAL_Window.h"

namespace Input {

// What a frame changed, beside the listed buttons. Positions are in screen
// coordinates.
struct MouseChangeHeader {
    int32_t previousX = 0;
    int32_t previousY = 0;
    uint8_t moved = 0;
    int32_t x = 0;
    int32_t y = 0;
};

class Mouse : public Core::Object {
public:
    static constexpr uint32_t kStateSize = 28;
    static constexpr int32_t kButtonCount = 3;

    // Samples the system; local mice only.
    virtual void Update() = 0;
    // Moves the cursor to a client point, y counted from the bottom.
    virtual void SetPosition(int32_t x, int32_t y) = 0;
    virtual Math::Point2D GetPosition() const = 0;
    // Client coordinates, y from the bottom, clamped to the client area.
    virtual void GetPositionXY(int32_t& x, int32_t& y) const = 0;
    virtual float GetPositionX() const = 0;
    virtual float GetPositionY() const = 0;
    virtual bool IsInWindow() const = 0;
    virtual bool IsMoved() const = 0;
    // Button 0 to 2; any other answers false.
    virtual bool IsPressed(int32_t button) const = 0;
    virtual bool IsTriggered(int32_t button) const = 0;
    virtual bool IsDown(int32_t button) const = 0;
    virtual bool IsUp(int32_t button) const = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorVisible() const = 0;
    virtual void SetWindow(PAL::WindowHandle window) = 0;
    virtual PAL::WindowHandle GetWindow() const = 0;
    // Clears the buttons; nothing is reported until every button is up.
    virtual void Reset() = 0;
    // Remote mice only: a 28-byte snapshot; anything else is ignored.
    virtual void SetState(const uint8_t* data, uint32_t size) = 0;
    // Local mice only: the snapshot of this frame (null and 0 for a remote mouse).
    virtual void GetState(const uint8_t*& data, uint32_t& size) = 0;
    virtual bool GetChanges(MouseChangeHeader& header, std::vector<uint8_t>& buttons,
                            std::vector<StateRecord>& records) const = 0;
    virtual void ApplyChanges(const MouseChangeHeader& header, const std::vector<uint8_t>& buttons,
                              const std::vector<StateRecord>& records) = 0;

    // The local mouse, null when there is none.
    static Mouse* GetInstance();
};

}  // namespace Input
