/*
 * Carries a boss's death from sound to win screen: copying starts the sound, GameUpdate waits out
 * the animation, and Destroy ends the stage.
 */
#include "Velmora_BossDeath.h"

#include "Velmora_LevelBase.h"
#include "Velmora_TextScore.h"
#include "Velmora_Velmora.h"

BossDeath::BossDeath(const BossDeath& source) : BSprite(source) {
    DeathSound = FindGameObjectInLevel<Quarrow::Sound>("sound_player_death");
    if (DeathSound) {
        DeathSound->SetVolume(kDeathSoundVolume);
        DeathSound->Play(true);
    }
}

void BossDeath::GameUpdate() {
    if (IsEndOfAnimation())
        Ended = 1;
    // Ended stays set, so the count never pauses; the ending frame counts as 1 and the 90th
    // destroys.
    if (Ended)
        ++LingerCounter;
    if (LingerCounter >= kLingerFrames)
        Destroy();
}

void BossDeath::Destroy() {
    // A second destroy in the same frame must not show the result again.
    if (IsDestroyRequested() || IsDestroyed())
        return;
    // Comes before the stage check, so the sprite goes even without a stage.
    BSprite::Destroy();
    LevelBase* stage = LevelBase::GetCurrent();
    if (!stage)
        return;
    stage->Playing = 0;
    const Quarrow::Layer* layer = stage->ObjectLayer();
    if (TextScore* score = layer ? layer->FindGameObject<TextScore>("TextScore") : nullptr)
        score->ShowResult(true);
}
