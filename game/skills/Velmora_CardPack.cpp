#include "Velmora_CardPack.h"

#include "Quarrow_Random.h"
#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(CardPack, "CardPack", "Velmora_CardPack")

CardPack::CardPack(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

CardPack::CardPack(const CardPack& source) : BSprite(source) { SetName(ID_CardPack); }

CardPack* CardPack::Clone() const { return new ("Velmora_CardPack", __LINE__) CardPack(*this); }

void CardPack::RandomizeKind() {
    Kind = Quarrow::RandomInt(0, 3);
    SetCurrentFrameIndex(static_cast<uint32_t>(Kind), false);
}

int CardPack::GetComboSkill(int, int) { return 20; }
