#include "Velmora_CardPack.h"

#include "Quarrow_Random.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(CardPack, "CardPack", "Velmora_CardPack")

namespace {

// Shown by a fresh copy until its creator sets the kind.
constexpr uint32_t kFreshFrame = 3;
constexpr int kPlayHalfWidth = 350;

// A 1 drawn for an axis turns its speed around.
float RandomSign(float speed) { return Quarrow::RandomInt(0, 1) == 1 ? -speed : speed; }

}  // namespace

CardPack::CardPack(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

CardPack::CardPack(const CardPack& source)
    : BSprite(source), FrameWidth(GetFrameWidth(0)), FrameHeight(GetFrameHeight(0)) {
    SetName(ID_CardPack);
    // Outside a stage the pack measures against the configured screen.
    const LevelBase* stage = LevelBase::GetCurrent();
    const int playHalfWidth = stage ? stage->PlayHalfWidth : kPlayHalfWidth;
    const int screenHeight = stage ? stage->ScreenHeight : static_cast<int>(Velmora::Settings().height);
    BounceWidth = playHalfWidth - FrameWidth / 2;
    BounceHeight = (screenHeight - FrameHeight) / 2;
    VelocityX = Quarrow::RandomFloat(MinSpeed, MaxSpeed);
    VelocityY = Quarrow::RandomFloat(MinSpeed, MaxSpeed);
    VelocityX = RandomSign(VelocityX);
    VelocityY = RandomSign(VelocityY);
    SetCurrentFrameIndex(kFreshFrame, false);
    BouncesLeft = 3;
}

CardPack* CardPack::Clone() const { return new ("Velmora_CardPack", __LINE__) CardPack(*this); }

void CardPack::RandomizeKind() {
    Kind = Quarrow::RandomInt(0, 3);
    SetCurrentFrameIndex(static_cast<uint32_t>(Kind), false);
}

void CardPack::OnStart() {
    FrameWidth = GetFrameWidth(0);
    FrameHeight = GetFrameHeight(0);
}

void CardPack::GameUpdate() {
    const float x = GetPositionX() + VelocityX;
    const float y = GetPositionY() + VelocityY;
    SetPositionXY(x, y);
    // Both axes in one update: a pack in a corner spends two bounces.
    const float bounceWidth = static_cast<float>(BounceWidth);
    const float bounceHeight = static_cast<float>(BounceHeight);
    if ((x >= bounceWidth || x <= -bounceWidth) && BouncesLeft > 0) {
        --BouncesLeft;
        VelocityX = -VelocityX;
    }
    if ((y >= bounceHeight || y <= -bounceHeight) && BouncesLeft > 0) {
        --BouncesLeft;
        VelocityY = -VelocityY;
    }
    if (BouncesLeft != 0)
        return;
    // Leaving: gone once the box grown by its own frame no longer holds it.
    const float outerWidth = static_cast<float>(BounceWidth + FrameWidth);
    const float outerHeight = static_cast<float>(BounceHeight + FrameHeight);
    if (x > outerWidth || x < -outerWidth || y > outerHeight || y < -outerHeight)
        Destroy();
}

int CardPack::GetComboSkill(int kindA, int kindB) { return CardRules::ComboSkill(kindA, kindB); }
