#include "Velmora_UI_OptionMenu.h"

#include "Velmora_LevelMainMenu.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(UI_OptionMenu, "UI_OptionMenu", "Velmora_UI_OptionMenu")

UI_OptionMenu::UI_OptionMenu(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Sprite(animations) {}

UI_OptionMenu::UI_OptionMenu(const UI_OptionMenu& source)
    : Sprite(source) {}

UI_OptionMenu* UI_OptionMenu::Clone() const {
    return new ("Velmora_UI_OptionMenu", __LINE__) UI_OptionMenu(*this);
}

void UI_OptionMenu::OnStart() {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    const Quarrow::Layer* layer = level ? level->GetLayer(1) : nullptr;
    const auto find = [layer](const char* name) {
        return layer ? layer->FindGameObject<Quarrow::Sprite>(name) : nullptr;
    };
    MusicOnRadio = find("Radio_BGM_ON");
    MusicOffRadio = find("Radio_BGM_OFF");
    EffectsOnRadio = find("Radio_SFX_ON");
    EffectsOffRadio = find("Radio_SFX_OFF");
    WindowRadio = find("Radio_DSP_WIN");
    FullScreenRadio = find("Radio_DSP_FULL");
    OkButton = find("BtnOk");
    Hide();
}

void UI_OptionMenu::Show() { SetOpen(true); }

void UI_OptionMenu::Hide() { SetOpen(false); }

void UI_OptionMenu::SetOpen(bool open) {
    for (Quarrow::Sprite* control :
         {MusicOnRadio, MusicOffRadio, EffectsOnRadio, EffectsOffRadio, WindowRadio, FullScreenRadio, OkButton}) {
        if (control)
            control->SetVisible(open);
    }
    SetVisible(open);
    const Velmora* game = Velmora::GetGame();
    Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    if (level && level->GetName() == "LevelMainMenu") {
        if (auto* menu = dynamic_cast<LevelMainMenu*>(level))
            menu->SetMainPage(true, open);
    }
}
