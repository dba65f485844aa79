#include "Velmora_Ice.h"

#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(Ice, "Ice", "Velmora_Ice")

Ice::Ice(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

// Unlike every other kind, an ice block keeps its template's name.
Ice::Ice(const Ice& source) : BSprite(source) {}

Ice* Ice::Clone() const { return new ("Velmora_Ice", __LINE__) Ice(*this); }

void Ice::OnStart() { FreezeSound = FindGameObjectInLevel<Quarrow::Sound>("sound_freeze_up"); }

Enemy* Ice::LiveTarget() const { return Target && !Target->IsGone() ? Target.Get() : nullptr; }

void Ice::GameUpdate() {
    if (IsEndOfAnimation()) {
        // Released: the enemy acts again at once, in this very update.
        if (Enemy* enemy = LiveTarget()) {
            enemy->Frozen = 0;
            enemy->GameUpdate();
        }
        Destroy();
    } else if (Counter != kHoldUpdates && LiveTarget()) {
        ++Counter;
    } else {
        // Breaking, also at once when the enemy is gone.
        if (Quarrow::Sound* crack = FindGameObjectInLevel<Quarrow::Sound>("sound_freeze_crack"))
            crack->Play(false);
        Play(true);
    }
    if (Counter == kFreezeSoundUpdates && FreezeSound)
        FreezeSound->Stop();
}

void Ice::Destroy() {
    BSprite::Destroy();
    Target = nullptr;
}
