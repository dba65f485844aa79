/*
 * Lays a mist under the guarded ship for a fixed number of updates. The copy looks up the stage's
 * mist sound and starts it, each update fades the mist in, follows the ship and renews its blink
 * count, and Destroy stops the sound again.
 */
#include "Velmora_Steam.h"

#include "Velmora_GuardShip.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Player.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(Steam, "Steam", "Velmora_Steam")

Steam::Steam(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Steam::Steam(const Steam& source) : BSprite(source) {
    MistSound = FindGameObjectInLevel<Quarrow::Sound>("sound_mist");
    if (MistSound)
        MistSound->Play(true);
    SetName(ID_STEAM);
}

Steam* Steam::Clone() const { return new ("Velmora_Steam", __LINE__) Steam(*this); }

void Steam::OnStart() { Counter = 0; }

void Steam::GameUpdate() {
    if (GetOpacity() < kOpacity)
        SetOpacity(GetOpacity() + kFadeStep);
    ++Counter;
    // Without a ship the mist stands where it is and guards nothing.
    if (Player* ship = GuardedShip()) {
        SetPositionXY(ship->GetPositionX(), ship->GetPositionY() - kBelowShip);
        ship->BlinkCount = kHeldBlinks;
    }
    // Tested last, so the 300th update still renews the blink count before the mist ends.
    if (Counter >= kLifeUpdates)
        Destroy();
}

void Steam::Destroy() {
    BSprite::Destroy();
    if (MistSound)
        MistSound->Stop();
}
