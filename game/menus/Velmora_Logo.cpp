#include "Velmora_Logo.h"

#include "Velmora_UI_LoadingScreen.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(Logo, "Logo", "Velmora_Logo")

Logo::Logo() = default;

Logo::Logo(const std::vector<Quarrow::SpriteAnimation*>& animations) : Sprite(animations) {}

Logo::Logo(const Logo& source) : Sprite(source) {}

Logo* Logo::Clone() const { return new ("Velmora_Logo", __LINE__) Logo(*this); }

void Logo::OnStart() {
    SetOpacity(kFaintest);
    SetVisible(false);
}

void Logo::Update(float) {
    // The opacity is not capped: the logo stays fully opaque while it falls
    // back from its peak.
    if (FramesShown >= kFramesFadingIn) {
        Running = 0;
        SetOpacity(GetOpacity() - kOpacityStep);
        if (GetOpacity() < kFaintest)
            Destroy();
        return;
    }
    if (Running) {
        SetVisible(true);
        SetOpacity(GetOpacity() + kOpacityStep);
        ++FramesShown;
    }
}

void Logo::Destroy() {
    // Only the call that takes the logo out of its layer hands over.
    const bool wasInPlay = !IsDestroyed() && !IsDestroyRequested();
    Sprite::Destroy();
    if (wasInPlay)
        HandOver();
}

void Logo::HandOver() const {
    // The logos go in order xj, kz, qv; the last one leads to the main menu.
    static const struct {
        const char* logo;
        const char* next;
    } kOrder[] = {{"xj_logo", "kz_logo"}, {"kz_logo", "qv_logo"}};
    for (const auto& step : kOrder) {
        if (GetName() != step.logo)
            continue;
        if (Logo* next = FindGameObjectInLevel<Logo>(step.next))
            next->Running = 1;
        return;
    }
    if (GetName() != "qv_logo")
        return;
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    const Quarrow::Layer* objectLayer = level ? level->GetLayer(1) : nullptr;
    if (UI_LoadingScreen* blackScreen =
            objectLayer ? objectLayer->FindGameObject<UI_LoadingScreen>("UI_BlackScreen") : nullptr)
        blackScreen->FadeTo("LevelMainMenu");
}
