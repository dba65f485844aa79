#pragma once
// A card dropped by an enemy or falling during a boss fight, bouncing until
// the ship takes it. Its kind (0..3) is also the frame that shows it.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"
#include "Velmora_CardRules.h"

class CardPack : public BSprite {
    CORE_DECLARE_CLASS(CardPack)
public:
    // The registry's factory: no animations until loaded.
    CardPack() = default;
    // The template the level content builds.
    explicit CardPack(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier: measures its bounce box, draws a
    // speed of 2 to 6 with a random sign on each axis and shows frame 3
    // until its creator sets the kind.
    CardPack(const CardPack& source);

    CardPack* Clone() const override;
    // Measures the first animation's frame again; the box stays.
    void OnStart() override;
    // Moves by its speed; each axis that reaches the box's edge turns while
    // bounces are left. A spent pack flies on until it is wholly outside.
    void GameUpdate() override;

    // A random kind 0..3, shown by the frame of that number.
    void RandomizeKind();
    // The skill two card kinds make, whatever their order; 20 when either
    // kind is not a card (an empty slot).
    static int GetComboSkill(int kindA, int kindB);
    // What two slots that make no skill give.
    static constexpr int NoCombination = CardRules::NoCombination;
    // The ten skills' ids.
    static constexpr int FirstSkill = CardRules::FirstSkill;
    static constexpr int LastSkill = CardRules::LastSkill;

    // The range of a pack's speed on each axis, per update.
    static constexpr float MinSpeed = 2.0f;
    static constexpr float MaxSpeed = 6.0f;

    float VelocityX = 0.0f;
    float VelocityY = 0.0f;
    // The first animation's frame size.
    int FrameWidth = 0;
    int FrameHeight = 0;
    // Half the box the pack bounces in.
    int BounceWidth = 0;
    int BounceHeight = 0;
    // 0..3, also the frame that shows it.
    int Kind = 0;
    int BouncesLeft = 3;
};
