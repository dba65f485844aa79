#pragma once
// The mouse over the platform layer's system input. A local mouse samples the
// system once per frame; a remote one shows the snapshots and change lists a
// peer or a replay hands it.

#include "Core_Script.h"
#include "Input_Mouse.h"

namespace Input {

class MouseImp : public Mouse {
public:
    static Core::SmartPointer<Mouse> Create();
    static Core::SmartPointer<Mouse> CreateRemote();

    explicit MouseImp(DeviceMode mode);
    ~MouseImp() override;

    void PushToScript(lua_State* state) override;

    void Update() override;
    void SetPosition(int32_t x, int32_t y) override;
    Math::Point2D GetPosition() const override;
    void GetPositionXY(int32_t& x, int32_t& y) const override;
    float GetPositionX() const override;
    float GetPositionY() const override;
    bool IsInWindow() const override;
    bool IsMoved() const override { return moved != 0; }
    bool IsPressed(int32_t button) const override { return ReadButton(button, kHeld); }
    bool IsTriggered(int32_t button) const override { return ReadButton(button, kPressed); }
    bool IsDown(int32_t button) const override { return ReadButton(button, kDownEdge); }
    bool IsUp(int32_t button) const override { return ReadButton(button, kReleased); }
    void ShowCursor(bool show) override;
    bool IsCursorVisible() const override;
    void SetWindow(PAL::WindowHandle handle) override;
    PAL::WindowHandle GetWindow() const override;
    void Reset() override;
    void SetState(const uint8_t* data, uint32_t size) override;
    void GetState(const uint8_t*& data, uint32_t& size) override;
    bool GetChanges(MouseChangeHeader& header, std::vector<uint8_t>& buttonList,
                    std::vector<StateRecord>& recordList) const override;
    void ApplyChanges(const MouseChangeHeader& header, const std::vector<uint8_t>& buttonList,
                      const std::vector<StateRecord>& recordList) override;

    // Method table "MouseImp".
    static const ScriptMethodEntry scriptMethods[];

private:
    bool ReadButton(int32_t button, StateByte byte) const;
    // Whether the mouse moved or a button is still down since the last test.
    bool IsReleasePending() const;
    void ReadSystemCursor();
    void SampleButtons();

    uint8_t snapshot[kStateSize] = {};
    StateRecord buttons[kButtonCount] = {};
    DeviceMode mode;
    int32_t previousX = 0;
    int32_t previousY = 0;
    PAL::WindowHandle window = nullptr;
    uint8_t releaseLatch = 1;
    uint8_t moved = 0;
    int32_t currentX = 0;
    int32_t currentY = 0;
    std::vector<uint8_t> changedButtons;
    std::vector<StateRecord> changedRecords;
};

}  // namespace Input
