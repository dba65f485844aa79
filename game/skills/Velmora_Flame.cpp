/*
 * Flies a shot upward until it reaches the height limit or is marked spent.
 */
#include "Velmora_Flame.h"

#include "Velmora_AttackObject.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(Flame, "Flame", "Velmora_Flame")

namespace {

float HalfScreenHeight() {
    const Velmora* game = Velmora::GetGame();
    // Whole-number division: a height of 768 gives 384, the same as the fallback without a game.
    return game ? static_cast<float>(game->GetResolutionHeight() / 2) : 384.0f;
}

}  // namespace

Flame::Flame(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

Flame::Flame(const Flame& source)
    : BSprite(source),
      Speed(AttackObjectTable(AttackKind::Flame).speed),
      TopLimit(HalfScreenHeight()),
      Damage(AttackObjectTable(AttackKind::Flame).damage) {
    StartAttackObject(*this, AttackKind::Flame);
}

Flame* Flame::Clone() const { return new ("Velmora_Flame", __LINE__) Flame(*this); }

void Flame::Destroy() {
    // Tested before the base call, which would otherwise make the first call look like a repeat
    // and silence the sound.
    if (IsDestroyRequested() || IsDestroyed())
        return;
    BSprite::Destroy();
    PlayStageSound("sound_player_bullet");
}

void Flame::GameUpdate() {
    // Tested before moving: with a limit of 384, a flame at 380 moves to 390 and ends in the next
    // update.
    if (GetPositionY() >= TopLimit || Spent != 0) {
        Destroy();
        return;
    }
    SetPositionY(GetPositionY() + Speed);
}
