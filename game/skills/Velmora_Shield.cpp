/*
 * Keeps a shield over the guarded ship. Copying the template raises the ship's ShieldOn flag, and
 * each update then fades the copy in, picks its look from Hits and moves it onto the ship. Hits is
 * only read here, so the look follows whatever count stands at that update. The breaking branch
 * lowers the flag and requests the destroy together.
 */
#include "Velmora_Shield.h"

#include "Quarrow_Sound.h"
#include "Velmora_GuardShip.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Player.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(Shield, "Shield", "Velmora_Shield")

namespace {

void PlayCrack() {
    if (Quarrow::Sound* crack = FindGameObjectInLevel<Quarrow::Sound>("sound_freeze_crack"))
        crack->Play(true);
}

// Each crack sounds once, on the first update that shows it.
void CrackOnce(uint8_t& pending) {
    if (pending)
        PlayCrack();
    pending = 0;
}

}  // namespace

Shield::Shield(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

// Cloning acts on the ship at once, before the copy is placed or updated.
Shield::Shield(const Shield& source) : BSprite(source) {
    if (Player* ship = GuardedShip()) {
        ship->ShieldOn = 1;
        // A blinking ship shows itself under its shield.
        if (!ship->GetVisible())
            ship->SetVisible(true);
    }
    SetName(ID_Shield);
}

Shield* Shield::Clone() const { return new ("Velmora_Shield", __LINE__) Shield(*this); }

void Shield::GameUpdate() {
    Player* ship = GuardedShip();
    if (!ship)
        return;
    if (!FadedIn) {
        SetOpacity(GetOpacity() + kFadeStep);
        if (GetOpacity() >= kOpacity) {
            SetOpacity(kOpacity);
            FadedIn = 1;
        }
    }
    // Tested from the highest count down, so a jump from 3 hits to 7 shows frame 2 directly and
    // the first crack never sounds.
    if (Hits >= kBreakingHits) {
        ship->ShieldOn = 0;
        PlayCrack();
        Destroy();
    } else if (Hits > kSecondCrackAbove) {
        CrackOnce(SecondCrackPending);
        SetCurrentFrameIndex(2, false);
    } else if (Hits > kFirstCrackAbove) {
        CrackOnce(FirstCrackPending);
        SetCurrentFrameIndex(1, false);
    }
    PlaceAt(ship->GetPositionX(), ship->GetPositionY());
}
