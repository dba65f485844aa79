/*
 * Runs GUI controls frame by frame without a real window or device. A test places the scripted
 * cursor, and Frame hands the buttons to the scripted input, lets the mouse and keyboard sample it
 * and then updates the HUD, which passes the result on to its controls. EventLog subscribes to a
 * control and keeps what it raises, in order. The system input is installed before the mouse and
 * keyboard are created and removed after they are released.
 */
#pragma once
// The GUI under test: a recording renderer of 1024 x 768 with a scene graph
// whose render queue collects the screen items, a scripted system input
// driving a local mouse and keyboard, and the HUD.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine_SceneGraph.h"
#include "Gui_Control.h"
#include "Gui_HUD.h"
#include "Internal_Keyboard.h"
#include "Internal_Mouse.h"
#include "PAL_ScriptedSystemInput.h"
#include "RecordingRenderer.h"

namespace GuiTest {

// The same size serves the renderer, the client rectangle and the y flip in MoveTo, so they can't
// drift apart.
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;

// Records the events a control raises, by name.
struct EventLog {
    std::vector<std::string> events;
    // Moves are kept apart from events, so the sequence of names isn't broken up by pointer
    // movement.
    std::vector<int32_t> moveButtons;

    void OnClick(GUI::Control*) { events.push_back("Click"); }
    void OnDoubleClick(GUI::Control*) { events.push_back("DoubleClick"); }
    void OnAfterClick(GUI::Control*) { events.push_back("AfterClick"); }
    void OnAfterDoubleClick(GUI::Control*) { events.push_back("AfterDoubleClick"); }
    void OnMouseEnter(GUI::Control*) { events.push_back("MouseEnter"); }
    void OnMouseLeave(GUI::Control*) { events.push_back("MouseLeave"); }
    void OnMouseDown(GUI::Control*, const GUI::MouseEventArgs&) { events.push_back("MouseDown"); }
    void OnMouseUp(GUI::Control*, const GUI::MouseEventArgs&) { events.push_back("MouseUp"); }
    void OnMouseMove(GUI::Control*, const GUI::MouseEventArgs& args) { moveButtons.push_back(args.button); }

    // The handlers ignore which control raised the event, so one log watching several controls
    // mixes their events in one sequence.
    void Watch(GUI::Control& control) {
        control.Click.Subscribe(this, &EventLog::OnClick);
        control.DoubleClick.Subscribe(this, &EventLog::OnDoubleClick);
        control.AfterClick.Subscribe(this, &EventLog::OnAfterClick);
        control.AfterDoubleClick.Subscribe(this, &EventLog::OnAfterDoubleClick);
        control.MouseEnter.Subscribe(this, &EventLog::OnMouseEnter);
        control.MouseLeave.Subscribe(this, &EventLog::OnMouseLeave);
        control.MouseDown.Subscribe(this, &EventLog::OnMouseDown);
        control.MouseUp.Subscribe(this, &EventLog::OnMouseUp);
        control.MouseMove.Subscribe(this, &EventLog::OnMouseMove);
    }
};

class GuiFixture : public ::testing::Test {
protected:
    // Each button is a bit of its own, so several can be combined for one Frame.
    static constexpr uint32_t kLeft = 1;
    static constexpr uint32_t kMiddle = 2;
    static constexpr uint32_t kRight = 4;

    void SetUp() override {
        PAL::SetSystemInput(&input);
        input.SetClientRectangle({0, 0, kScreenWidth, kScreenHeight});
        mouse = Input::MouseImp::Create();
        // There is no window: the address of a plain member serves as a handle that isn't null.
        mouse->SetWindow(reinterpret_cast<PAL::WindowHandle>(&windowObject));
        keyboard = Input::KeyboardImp::Create();
        // The pointer is sampled twice at the same place before the HUD exists, so a test starts
        // with it at rest near the bottom left corner.
        MoveTo(1, 1);
        mouse->Update();
        mouse->Update();
        hud = std::make_unique<GUI::HUD>();
    }

    void TearDown() override {
        // The HUD goes first, while the mouse, keyboard and scene still exist. The system input is
        // cleared last, because input is a member destroyed after this method and its address
        // mustn't stay installed.
        hud.reset();
        keyboard = nullptr;
        mouse = nullptr;
        PAL::SetSystemInput(nullptr);
    }

    // Client coordinates, y up.
    void MoveTo(int32_t x, int32_t y) { input.SetCursorPosition(x, kScreenHeight - 1 - y); }

    // One frame: input sampling, then the HUD's update.
    void Frame(uint32_t buttons, float dt = 0.016f) {
        // Set before the mouse samples, so a press counts in this same frame. The buttons aren't
        // carried over: a button held across frames has to be passed to each one.
        input.SetButtons(buttons);
        mouse->Update();
        keyboard->Update();
        hud->Update(dt);
    }

    // Takes two frames, one with the key down and one with it up. Both pass 0 for the buttons, so
    // a mouse button held before is released.
    void PressKey(uint8_t virtualKey) {
        input.SetKey(virtualKey, true);
        Frame(0);
        input.SetKey(virtualKey, false);
        Frame(0);
    }

    // A top-level control at (x, y) of the given size, added to the HUD.
    GUI::Control* AddTopLevel(float x, float y, float width, float height) {
        GUI::Control* control = new GUI::Control(Math::Point2D(x, y), Math::Point2D(width, height));
        hud->AddForm(control);
        return control;
    }

    // The position is relative to the parent's client origin, not to the screen.
    GUI::Control* AddChild(GUI::Control* parent, float x, float y, float width, float height) {
        GUI::Control* child = new GUI::Control(Math::Point2D(x, y), Math::Point2D(width, height));
        parent->AddControl(child);
        return child;
    }

    Engine::RenderQueue& Queue() { return scene->GetRenderQueue(); }

    int windowObject = 0;
    Core::SmartPointer<SceneTest::RecordingRenderer> renderer{
        new SceneTest::RecordingRenderer(kScreenWidth, kScreenHeight)};
    // Declared after the renderer because it is built from it. Members are initialised in this
    // order and destroyed in reverse, so the scene also goes before its renderer.
    Core::SmartPointer<Engine::SceneGraph> scene{new Engine::SceneGraph(renderer.Get())};
    PAL::ScriptedSystemInput input;
    Core::SmartPointer<Input::Mouse> mouse;
    Core::SmartPointer<Input::Keyboard> keyboard;
    std::unique_ptr<GUI::HUD> hud;
};

}  // namespace GuiTest
