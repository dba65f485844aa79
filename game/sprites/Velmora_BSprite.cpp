/*
 * Gives gameplay sprites their template flag and the gate in front of GameUpdate. The animation
 * constructor marks a template and the copy constructor clears the mark, so any clone is live,
 * even one made from a live object.
 */
#include "Velmora_BSprite.h"

#include "Velmora_LevelBase.h"
#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(BSprite, "BSprite", "Velmora_BSprite")

uint8_t BSprite::Paused = 0;

BSprite::BSprite() = default;

BSprite::BSprite(const std::vector<Quarrow::SpriteAnimation*>& animations) : Sprite(animations), IsTemplate(1) {}

BSprite::BSprite(const BSprite& source) : Sprite(source), IsTemplate(0) {}

BSprite* BSprite::Clone() const { return new ("Velmora_BSprite", __LINE__) BSprite(*this); }

bool BSprite::MayAct() const {
    if (IsTemplate != 0 || IsDestroyRequested())
        return false;
    // Without a current stage nothing acts.
    const LevelBase* stage = LevelBase::GetCurrent();
    return stage && stage->Playing == 1 && Paused == 0;
}

void BSprite::Update(float) {
    if (MayAct())
        GameUpdate();
}

void BSprite::PlaceAt(float x, float y) {
    SetOldPositionXY(x, y);
    SetPositionXY(x, y);
}
