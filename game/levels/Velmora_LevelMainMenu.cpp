/*
 * Runs the main menu: it shows one page at a time by switching sprites of layer 1 on and off, and
 * lets the keyboard pick and trigger the main buttons. OnStart must run first, since it fills the
 * sprite pointers that the show and hide methods work on. From then on Update reads the keys each
 * frame and either moves Selection, acts on it, quits or jumps to a stage. Pages are kept apart by
 * pairs of methods: opening help or credits hides the logo and main buttons, and closing them
 * brings these back.
 */
#include "Velmora_LevelMainMenu.h"

#include "Gui_HUD.h"
#include "Input_Keyboard.h"
#include "Quarrow_Sound.h"
#include "Velmora_MenuButton.h"
#include "Velmora_UI_LoadingScreen.h"
#include "Velmora_UI_OptionMenu.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(LevelMainMenu, "LevelMainMenu", "Velmora_LevelMainMenu")

namespace {

// The keys of the menu, as engine key codes.
constexpr int32_t kKeySelectPrevious = Input::kKeyUp;
constexpr int32_t kKeySelectNext = Input::kKeyDown;
constexpr int32_t kKeyQuit = Input::kKeyEscape;
constexpr int32_t kKeyActivate = Input::kKeyReturn;

// Digits that jump straight to a later stage.
const struct {
    // A key is reached by adding the digit to the code of 0, so this relies on the digit keys
    // having consecutive codes.
    int32_t key;
    const char* level;
} kStageJumps[] = {{Input::kKey0 + 2, "Level2"}, {Input::kKey0 + 3, "Level3"}};

// Without a keyboard instance every key reads as not pressed, so Update then does nothing.
bool KeyPressed(int32_t key) {
    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    return keyboard && keyboard->IsTriggered(key);
}

// Accepts null, so a menu built without one of its sprites still switches the rest.
void SetVisible(Quarrow::GameObject* object, bool visible) {
    if (object)
        object->SetVisible(visible);
}

void ShowFrame(Quarrow::Sprite* sprite, uint32_t frame) {
    if (sprite)
        sprite->SetCurrentFrameIndex(frame, false);
}

void QuitGame() {
    if (Velmora* game = Velmora::GetGame())
        game->Quit();
}

}  // namespace

void LevelMainMenu::OnStart() {
    const Quarrow::Layer* layer = GetLayer(1);
    // Gives null when the layer or the object is absent; the fields filled below may therefore be
    // null and are only used behind checks.
    const auto find = [layer](const char* name) {
        return layer ? layer->FindGameObject<Quarrow::Sprite>(name) : nullptr;
    };
    BackgroundLogo = find("BackgroundLogo");
    StartButton = find("BtnStart");
    HelpButton = find("BtnHelp");
    OptionsButton = find("BtnOptions");
    CreditsButton = find("BtnCredits");
    ExitButton = find("BtnExit");
    HelpBackButton = find("BtnMainMenu");
    NextPageButton = find("BtnNext");
    PreviousPageButton = find("BtnPrevious");
    HelpSheet = find("HelpPage");
    CreditsBackButton = find("BtnBack");
    CreditsSheet = find("CreditsPage");
    OptionsPage = find("OptionScreen");

    for (Quarrow::Sprite* hidden : {HelpBackButton, NextPageButton, PreviousPageButton, HelpSheet, CreditsBackButton,
                                    CreditsSheet, OptionsPage})
        SetVisible(hidden, false);
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->SetCursorVisible(true);
    // Both calls also show the logo and the five main buttons, so the menu opens on its main page
    // whatever visibility the level gave them.
    HideCredits();
    HideHelp();
    // -1 means that nothing is selected yet; Update ignores the activate key until an arrow key
    // has moved the selection.
    Selection = -1;
    StartMusic();
}

void LevelMainMenu::StartMusic() {
    // Small files load whole, large ones stream; the game's per-frame pass
    // sets the volume by the music switch from the next frame on.
    Core::SmartPointer<Quarrow::Sound> music = new ("Velmora_LevelMainMenu", __LINE__) Quarrow::Sound(
        Quarrow::Game::GetDirectory() + "\\Resources\\Sounds\\menu.ogg", Quarrow::Sound::kListenerRelative, 10.0f,
        false, 0.0f, false);
    music->SetName("sound_menu");
    music->SetPositionXY(0.0f, 0.0f);
    music->SetVolume(1.0f);
    music->SetPitch(1.0f);
    music->SetLooping(true);
    music->Play(false);
    if (Quarrow::Layer* layer = GetLayer(1))
        layer->AddGameObject(music.Get(), false);
}

// Handles at most one key a frame, in the order of the checks: with Up and Down triggered
// together, only Up counts.
void LevelMainMenu::Update(float) {
    if (KeyPressed(kKeySelectPrevious)) {
        SelectPrevious();
        return;
    }
    if (KeyPressed(kKeySelectNext)) {
        SelectNext();
        return;
    }
    if (KeyPressed(kKeyQuit)) {
        QuitGame();
        return;
    }
    if (Selection != -1 && KeyPressed(kKeyActivate)) {
        ActivateSelection();
        return;
    }
    for (const auto& jump : kStageJumps) {
        if (KeyPressed(jump.key)) {
            if (UI_LoadingScreen* blackScreen = FindGameObjectInLevel<UI_LoadingScreen>("UI_BlackScreen"))
                blackScreen->FadeTo(jump.level);
            return;
        }
    }
}

void LevelMainMenu::ActivateSelection() {
    if (Selection < 0 || Selection >= static_cast<int32_t>(MenuButtonNames.size()))
        return;
    // The keyboard acts whatever page is open: it does not ask the buttons.
    const std::string& name = MenuButtonNames[static_cast<size_t>(Selection)];
    const Quarrow::Layer* layer = GetLayer(1);
    // The action is chosen by the button's name, not its position, so reordering MenuButtonNames
    // changes the keyboard order but not what a button does.
    if (name == "BtnStart") {
        UI_LoadingScreen* blackScreen = layer ? layer->FindGameObject<UI_LoadingScreen>("UI_BlackScreen") : nullptr;
        if (blackScreen)
            blackScreen->FadeTo("Level1");
    } else if (name == "BtnOptions") {
        // Looked up again by its own type, because OptionsPage holds it as a plain sprite, which
        // has no Show.
        UI_OptionMenu* page = layer ? layer->FindGameObject<UI_OptionMenu>("OptionScreen") : nullptr;
        if (page)
            page->Show();
    } else if (name == "BtnCredits") {
        ShowCredits();
    } else if (name == "BtnHelp") {
        ShowHelp();
    } else if (name == "BtnExit") {
        QuitGame();
    }
}

void LevelMainMenu::SelectNext() { MoveSelection(+1); }

void LevelMainMenu::SelectPrevious() { MoveSelection(-1); }

// Moves the highlight by one and wraps at both ends. With five names, 4 + 1 gives 5 and becomes 0,
// while 0 - 1 gives -1 and becomes 4. From the unselected -1, a step down lands on 0, and a step
// up gives -2 and lands on 4.
void LevelMainMenu::MoveSelection(int32_t step) {
    // Every main button keeps its frame while the mouse is away, so the
    // keyboard's highlight stays until the mouse passes over it.
    for (const std::string& name : MenuButtonNames) {
        if (MenuButton* button = FindMenuButton(name))
            button->HoldHighlight = 1;
    }
    const int32_t count = static_cast<int32_t>(MenuButtonNames.size());
    // On the first move Selection is still -1, so there is no old button to put back to frame 0.
    if (Selection >= 0 && Selection < count)
        ShowFrame(FindMenuButton(MenuButtonNames[static_cast<size_t>(Selection)]), 0);
    Selection += step;
    if (Selection >= count)
        Selection = 0;
    if (Selection < 0)
        Selection = count - 1;
    ShowFrame(FindMenuButton(MenuButtonNames[static_cast<size_t>(Selection)]), 1);
}

MenuButton* LevelMainMenu::FindMenuButton(const std::string& name) const {
    const Quarrow::Layer* layer = GetLayer(1);
    return layer ? layer->FindGameObject<MenuButton>(name) : nullptr;
}

// Entries can be null where the level lacks a button; callers pass them through SetVisible, which
// skips those.
std::array<Quarrow::Sprite*, 5> LevelMainMenu::MainPageButtons() const {
    return {StartButton, HelpButton, OptionsButton, CreditsButton, ExitButton};
}

// Help reopens on page 0 wherever it was left, which is why the Previous button starts hidden and
// Next shown.
void LevelMainMenu::ShowHelp() {
    SetVisible(HelpBackButton, true);
    SetVisible(NextPageButton, true);
    SetVisible(HelpSheet, true);
    SetVisible(PreviousPageButton, false);
    HelpPageIndex = 0;
    ShowFrame(HelpSheet, 0);
    SetVisible(BackgroundLogo, false);
    for (Quarrow::Sprite* button : MainPageButtons())
        SetVisible(button, false);
}

// Pages run from 0 to 2. Going from 0 to 1 brings up the Previous button; going from 1 to 2 hides
// Next, and a further call returns early.
void LevelMainMenu::NextHelpPage() {
    if (HelpPageIndex >= 2)
        return;
    ++HelpPageIndex;
    ShowFrame(HelpSheet, static_cast<uint32_t>(HelpPageIndex));
    if (PreviousPageButton && !PreviousPageButton->GetVisible())
        PreviousPageButton->SetVisible(true);
    if (HelpPageIndex == 2)
        SetVisible(NextPageButton, false);
}

// The mirror of NextHelpPage: leaving page 2 shows Next again, and reaching page 0 hides Previous.
void LevelMainMenu::PreviousHelpPage() {
    if (HelpPageIndex <= 0)
        return;
    --HelpPageIndex;
    ShowFrame(HelpSheet, static_cast<uint32_t>(HelpPageIndex));
    if (NextPageButton && !NextPageButton->GetVisible())
        NextPageButton->SetVisible(true);
    if (HelpPageIndex == 0)
        SetVisible(PreviousPageButton, false);
}

// HelpPageIndex keeps its value here; ShowHelp resets it.
void LevelMainMenu::HideHelp() {
    for (Quarrow::Sprite* helpPart : {HelpBackButton, NextPageButton, PreviousPageButton, HelpSheet})
        SetVisible(helpPart, false);
    SetVisible(BackgroundLogo, true);
    for (Quarrow::Sprite* button : MainPageButtons())
        SetVisible(button, true);
}

void LevelMainMenu::ShowCredits() {
    SetVisible(CreditsBackButton, true);
    SetVisible(CreditsSheet, true);
    SetVisible(BackgroundLogo, false);
    for (Quarrow::Sprite* button : MainPageButtons())
        SetVisible(button, false);
}

void LevelMainMenu::HideCredits() {
    SetVisible(CreditsBackButton, false);
    SetVisible(CreditsSheet, false);
    SetVisible(BackgroundLogo, true);
    for (Quarrow::Sprite* button : MainPageButtons())
        SetVisible(button, true);
}

// Visibility and click handling are set separately, so the buttons can stay in view while their
// IgnoreClicks flag is raised. The help and credits methods leave that flag alone.
void LevelMainMenu::SetMainPage(bool visible, bool ignoreClicks) {
    SetVisible(BackgroundLogo, visible);
    for (Quarrow::Sprite* button : MainPageButtons()) {
        SetVisible(button, visible);
        // The cast gives null for a missing button or a sprite of another type, and such an entry
        // has no flag to set.
        if (auto* menuButton = dynamic_cast<MenuButton*>(button))
            menuButton->IgnoreClicks = ignoreClicks ? 1 : 0;
    }
}
