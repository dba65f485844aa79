#include "Velmora_Level_Intro.h"

#include <string>

#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Quarrow_Layer.h"
#include "Velmora_Logo.h"
#include "Velmora_UI_LoadingScreen.h"

CORE_DEFINE_CLASS(Level_Intro, "Level_Intro", "Velmora_Level_Intro")

namespace {

const int32_t kSkipKeys[] = {Input::kKeyEscape, Input::kKeySpace, Input::kKeyReturn};
// Left and right; the middle button does not skip.
const int32_t kSkipButtons[] = {0, 2};

bool SkipPressed() {
    if (const Input::Keyboard* keyboard = Input::Keyboard::GetInstance()) {
        for (const int32_t key : kSkipKeys)
            if (keyboard->IsTriggered(key))
                return true;
    }
    if (const Input::Mouse* mouse = Input::Mouse::GetInstance()) {
        for (const int32_t button : kSkipButtons)
            if (mouse->IsTriggered(button))
                return true;
    }
    return false;
}

// The first object of that name and class over the level's layers.
template <class T>
T* FindInLevel(const Quarrow::Level& level, const std::string& name) {
    for (size_t index = 0; index < level.GetLayersCount(); ++index) {
        if (T* found = level.GetLayer(index)->FindGameObject<T>(name))
            return found;
    }
    return nullptr;
}

}  // namespace

void Level_Intro::OnStart() {
    if (Logo* first = FindInLevel<Logo>(*this, "xj_logo"))
        first->Running = 1;
}

void Level_Intro::Update(float) {
    // The logos go on behind the black until the level changes.
    if (!SkipPressed())
        return;
    if (UI_LoadingScreen* blackScreen = FindInLevel<UI_LoadingScreen>(*this, "UI_BlackScreen"))
        blackScreen->FadeTo("LevelMainMenu");
}
