/*
 * Counts score and skill uses during a stage and runs the result screen that ends it. ShowResult
 * sets up the screen, its buttons and one pending flag; Update then raises the screen's opacity
 * frame by frame until FadeIn reports true, when WriteNumbers fills the two texts and the flag is
 * cleared. The object itself displays the skill count, while the score goes to the separate
 * ValueText. OnStart has to run first, since it looks up the objects that ShowResult switches.
 */
#include "Velmora_TextScore.h"

#include "Gui_HUD.h"
#include "Quarrow_Layer.h"
#include "Velmora_MenuButton.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(TextScore, "TextScore", "Velmora_TextScore")

namespace {

// A result screen gains this much opacity per frame: about 990 frames.
constexpr float kFadeStep = 0.001f;
constexpr float kOpaque = 0.99f;
// Where the result screen shows the score and the skill count.
constexpr float kValueY = 35.0f;
constexpr float kSkillUsesY = -150.0f;

template <class T>
T* FindInObjectLayer(const std::string& name) {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    const Quarrow::Layer* layer = level ? level->GetLayer(1) : nullptr;
    return layer ? layer->FindGameObject<T>(name) : nullptr;
}

void ShowIfFound(Quarrow::GameObject* object, bool visible) {
    if (object)
        object->SetVisible(visible);
}

void ResetScreen(Quarrow::Sprite* screen, bool shown) {
    if (!screen)
        return;
    screen->SetVisible(shown);
    screen->SetOpacity(0.0f);
    screen->SetPositionXY(0.0f, 0.0f);
}

void SetButton(MenuButton* button, bool shown) {
    if (!button)
        return;
    button->SetVisible(shown);
    button->IgnoreClicks = shown ? 0 : 1;
}

}  // namespace

TextScore::TextScore(const std::string& text, const std::string& fontPath) : Text(text, fontPath) {}

TextScore::TextScore(const TextScore& source) : Text(source) {}

TextScore* TextScore::Clone() const { return new ("Velmora_TextScore", __LINE__) TextScore(*this); }

void TextScore::OnStart() {
    LoseScreen = FindInObjectLayer<Quarrow::Sprite>("UI_ScoreLoseScreen");
    ResetScreen(LoseScreen, false);
    WinScreen = FindInObjectLayer<Quarrow::Sprite>("UI_ScoreWinScreen");
    ResetScreen(WinScreen, false);
    ValueText = FindInObjectLayer<Quarrow::Text>("TextScoreValue");
    ShowIfFound(ValueText, false);
    ShowIfFound(this, false);
    WinMenuButton = FindInObjectLayer<MenuButton>("UI_ScoreWinBtnMenu");
    WinNextButton = FindInObjectLayer<MenuButton>("UI_ScoreWinBtnNext");
    LoseMenuButton = FindInObjectLayer<MenuButton>("UI_ScoreLoseBtnMenu");
    LoseReplayButton = FindInObjectLayer<MenuButton>("UI_ScoreLoseBtnReplay");
    for (MenuButton* button : {WinMenuButton, WinNextButton, LoseMenuButton, LoseReplayButton})
        SetButton(button, false);
}

void TextScore::Update(float) {
    // ShowResult sets one flag and clears the other, so one screen fades at a time. With the flag
    // cleared after WriteNumbers, the texts are a snapshot: points added later do not reach them.
    if (LosePending != 0) {
        if (FadeIn(LoseScreen)) {
            WriteNumbers();
            LosePending = 0;
        }
    } else if (WinPending != 0) {
        if (FadeIn(WinScreen)) {
            WriteNumbers();
            WinPending = 0;
        }
    }
}

void TextScore::AddScore(int points) { Score += points; }

void TextScore::AddSkillUse() { ++SkillUses; }

void TextScore::ShowResult(bool won) {
    LosePending = won ? 0 : 1;
    WinPending = won ? 1 : 0;
    // Both screens go back to opacity 0, so a second call restarts the fade: ShowResult(false)
    // after ShowResult(true) hides the win screen and its buttons and fades the lose screen in
    // from nothing.
    ResetScreen(LoseScreen, !won);
    ResetScreen(WinScreen, won);
    if (ValueText) {
        ValueText->SetVisible(false);
        ValueText->SetPositionXY(0.0f, kValueY);
    }
    // An earlier result may have left the skill count showing; it stays hidden until the new fade
    // ends.
    ShowIfFound(this, false);
    SetPositionXY(0.0f, kSkillUsesY);
    SetButton(WinMenuButton, won);
    SetButton(WinNextButton, won);
    SetButton(LoseMenuButton, !won);
    SetButton(LoseReplayButton, !won);
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->SetCursorVisible(true);
}

bool TextScore::FadeIn(Quarrow::Sprite* screen) {
    // A stage without its screen shows the numbers at once.
    if (!screen || screen->GetOpacity() > kOpaque)
        return true;
    // The test comes before the step, so the frame that lifts the opacity past 0.99 still returns
    // false and the numbers appear on the next Update.
    screen->SetOpacity(screen->GetOpacity() + kFadeStep);
    return false;
}

void TextScore::WriteNumbers() {
    ShowIfFound(this, true);
    SetText(Quarrow::IntToString(SkillUses));
    if (ValueText) {
        ValueText->SetVisible(true);
        ValueText->SetText(Quarrow::IntToString(Score));
    }
}
