#pragma once
// A suite on the main menu: each test starts on a freshly built menu with
// every key and button up, and drives it with the mouse in screen pixels
// from the centre (y up, as the buttons are placed) and with keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Gui_HUD.h"
#include "PAL_SystemInput.h"
#include "Quarrow_Sound.h"
#include "VelmoraTestSupport.h"
#include "Velmora_LevelMainMenu.h"
#include "Velmora_MenuButton.h"
#include "Velmora_OptionButton.h"
#include "Velmora_UI_LoadingScreen.h"
#include "Velmora_UI_OptionMenu.h"

namespace VelmoraTest {

// The menu's own pages and what each shows besides the options page.
inline const std::vector<std::string>& MainPageNames() {
    static const std::vector<std::string> names = {"BackgroundLogo", "BtnStart",   "BtnOptions",
                                                   "BtnHelp",        "BtnCredits", "BtnExit"};
    return names;
}
inline const std::vector<std::string>& OptionPageNames() {
    static const std::vector<std::string> names = {"OptionScreen",  "Radio_BGM_ON",  "Radio_BGM_OFF",
                                                   "Radio_SFX_ON",  "Radio_SFX_OFF", "Radio_DSP_WIN",
                                                   "Radio_DSP_FULL", "BtnOk"};
    return names;
}

// Drives a game that shows the main menu.
class MenuDriver {
public:
    MenuDriver(GameUnderTest& harness, ScriptedInput& input) : harness(harness), input(input) {}

    // Builds the menu afresh and lets the input devices take presses again.
    void Restart() {
        ReleaseAll();
        MoveAway();
        harness.GoTo(MyLevelFactory::kLevelMainMenu);
        ReleaseAll();
        harness.Step();
    }
    void ReleaseAll() {
        input.SetButtons(0);
        const int32_t keys[] = {Input::kKeyUp,     Input::kKeyDown,   Input::kKeyEscape,
                                Input::kKeyReturn, Input::kKey0 + 2, Input::kKey0 + 3};
        for (int32_t key : keys)
            input.SetKey(key, false);
    }

    // The mouse at a point of the screen, from its centre.
    void MoveTo(int32_t x, int32_t y) { input.SetCursor(x + kWidth / 2, y + kHeight / 2); }
    // The left button goes down for one frame, then up for one.
    void Click(int32_t x, int32_t y) {
        MoveTo(x, y);
        input.SetButtons(PAL::kMouseLeft);
        harness.Step();
        input.SetButtons(0);
        harness.Step();
    }
    // Clicks the middle of the named sprite.
    void ClickOn(const std::string& name) {
        const Quarrow::GameObject* object = Find<Quarrow::GameObject>(name);
        ASSERT_NE(object, nullptr) << name;
        Click(static_cast<int32_t>(object->GetPositionX()), static_cast<int32_t>(object->GetPositionY()));
    }
    // The key goes down for one frame, then up for one.
    void Press(int32_t key) {
        input.SetKey(key, true);
        harness.Step();
        input.SetKey(key, false);
        harness.Step();
    }
    // The mouse far from every button.
    void MoveAway() { MoveTo(-500, 370); }

    LevelMainMenu* Menu() const { return dynamic_cast<LevelMainMenu*>(harness.game->GetCurrentLevel()); }
    Quarrow::Layer* Layer1() const { return harness.game->GetCurrentLevel()->GetLayer(1); }
    template <class T>
    T* Find(const std::string& name) const {
        return Layer1()->FindGameObject<T>(name);
    }
    bool Visible(const std::string& name) const {
        const Quarrow::GameObject* object = Find<Quarrow::GameObject>(name);
        return object && object->GetVisible();
    }
    uint32_t Frame(const std::string& name) const {
        const Quarrow::Sprite* sprite = Find<Quarrow::Sprite>(name);
        return sprite ? sprite->GetCurrentFrameIndex() : 99u;
    }
    // Whether a fade to the level was asked for.
    bool FadingTo(const std::string& level) const {
        const UI_LoadingScreen* blackScreen = Find<UI_LoadingScreen>("UI_BlackScreen");
        return blackScreen && blackScreen->GetVisible() && blackScreen->TargetLevel == level;
    }

private:
    GameUnderTest& harness;
    ScriptedInput& input;
};

// A suite sharing one game; every test starts on a fresh main menu.
class MainMenuSuite : public VelmoraSuite {
protected:
    void SetUp() override {
        VelmoraSuite::SetUp();
        Game().MusicOn = 1;
        Game().EffectsOn = 1;
        Game().SetFullScreen(false);
        driver.Restart();
    }

    MenuDriver driver{*harness, *input};
};

}  // namespace VelmoraTest
