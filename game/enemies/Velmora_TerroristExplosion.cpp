#include "Velmora_TerroristExplosion.h"

#include <string>

#include "Quarrow_CollisionQuery.h"
#include "Quarrow_Sound.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Shield.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(TerroristExplosion, "TerroristExplosion", "Velmora_TerroristExplosion")

namespace {

// Over one playing of its animation the blast grows by this much.
constexpr double kGrowth = 2.0;

}  // namespace

TerroristExplosion::TerroristExplosion(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : BSprite(animations) {}

TerroristExplosion::TerroristExplosion(const TerroristExplosion& source) : BSprite(source) {
    if (Quarrow::Sound* sound = FindGameObjectInLevel<Quarrow::Sound>("sound_terrorist"))
        sound->Play(true);
    SetName(ID_TerroristExplode);
    // A sheet that could not be read has no frames: the blast then keeps its size.
    const uint32_t frames = GetFramesCount(GetCurrentAnimationIndex());
    GrowthStep = frames > 0 ? kGrowth / frames : 0.0;
    Play(true);
}

TerroristExplosion* TerroristExplosion::Clone() const {
    return new ("Velmora_TerroristExplosion", __LINE__) TerroristExplosion(*this);
}

void TerroristExplosion::GameUpdate() {
    const uint32_t frames = GetFramesCount(GetCurrentAnimationIndex());
    if (frames == 0 || GetCurrentFrameIndex() == frames - 1) {
        Destroy();
    } else {
        const float step = static_cast<float>(GrowthStep);
        SetScale(GetScaleX() + step, GetScaleY() + step);
    }
    if (Spent == 0)
        CountShieldHits();
}

// A shield touching the blast and one within reach each count once, in the
// first frame they are met; the blast is spent after that.
void TerroristExplosion::CountShieldHits() {
    const Quarrow::CollisionQuery hits = GetCollisionQuery();
    for (int32_t index = hits.GetNumberOfCollidedSprites(true) - 1; index >= 0; --index) {
        Quarrow::GameObject* partner = hits.GetCollidedSprite(index, true);
        auto* shield = partner && partner->GetName() == ID_Shield ? dynamic_cast<Shield*>(partner) : nullptr;
        if (shield) {
            ++shield->Hits;
            Spent = 1;
            break;
        }
    }
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    const Quarrow::Layer* layer = level && level->GetLayersCount() > 1 ? level->GetLayer(1) : nullptr;
    if (!layer)
        return;
    std::vector<Core::Object*> shields;
    layer->GetGameObjectsByName(ID_Shield, shields);
    for (Core::Object* object : shields) {
        auto* shield = dynamic_cast<Shield*>(object);
        if (shield && GetPosition().IsWithinDistance(shield->GetPosition(), kShieldReach, 0.0f)) {
            ++shield->Hits;
            Spent = 1;
            break;
        }
    }
}
