#include "Velmora_OptionButton.h"

#include <string>

#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(OptionButton, "OptionButton", "Velmora_OptionButton")

namespace {

enum class GameSwitch { kMusic, kEffects, kDisplay };

struct RadioRow {
    const char* name;
    const char* partner;
    GameSwitch gameSwitch;
    // The value a press writes.
    bool on;
};

// The three pairs; for the display "on" is full screen.
const RadioRow kRadios[] = {
    {"Radio_BGM_ON", "Radio_BGM_OFF", GameSwitch::kMusic, true},
    {"Radio_BGM_OFF", "Radio_BGM_ON", GameSwitch::kMusic, false},
    {"Radio_SFX_ON", "Radio_SFX_OFF", GameSwitch::kEffects, true},
    {"Radio_SFX_OFF", "Radio_SFX_ON", GameSwitch::kEffects, false},
    {"Radio_DSP_FULL", "Radio_DSP_WIN", GameSwitch::kDisplay, true},
    {"Radio_DSP_WIN", "Radio_DSP_FULL", GameSwitch::kDisplay, false},
};

const RadioRow* RowOf(const std::string& name) {
    for (const RadioRow& row : kRadios) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

void WriteSwitch(const RadioRow& row) {
    Velmora* game = Velmora::GetGame();
    if (!game)
        return;
    switch (row.gameSwitch) {
        case GameSwitch::kMusic:
            game->MusicOn = row.on ? 1 : 0;
            break;
        case GameSwitch::kEffects:
            game->EffectsOn = row.on ? 1 : 0;
            break;
        case GameSwitch::kDisplay:
            // Changes the display only when the wanted mode differs.
            game->SetFullScreen(row.on);
            break;
    }
}

}  // namespace

OptionButton::OptionButton(const std::vector<Quarrow::SpriteAnimation*>& animations) : Sprite(animations) {}

OptionButton::OptionButton(const OptionButton& source) : Sprite(source) {}

OptionButton* OptionButton::Clone() const {
    return new ("Velmora_OptionButton", __LINE__) OptionButton(*this);
}

void OptionButton::OnStart() {
    HitArea = ScreenRectangle::AroundSprite(*this, 1.0, 1.0, 0);
    // The page shows it when it opens.
    SetVisible(false);
}

void OptionButton::Update(float) {
    if (!GetVisible())
        return;
    const RadioRow* row = RowOf(GetName());
    if (!row)
        return;
    int32_t x = 0;
    int32_t y = 0;
    MouseFromScreenCentre(x, y);
    if (!HitArea.Contains(x, y) || !LeftButtonPressed())
        return;
    // The sound switches are heard from the next frame; the display changes
    // at once, after both frames show the new state.
    const bool display = row->gameSwitch == GameSwitch::kDisplay;
    if (!display)
        WriteSwitch(*row);
    SetCurrentFrameIndex(1, false);
    if (OptionButton* partner = FindGameObjectInLevel<OptionButton>(row->partner))
        partner->SetCurrentFrameIndex(0, false);
    if (display)
        WriteSwitch(*row);
}
