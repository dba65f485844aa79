/*
 * Copies a template into a shot with speed 4 and damage 10, leaves its direction to the shooter,
 * and checks for a ship on starting.
 */
#include "Velmora_BulletArrowRed.h"

CORE_DEFINE_CLASS(BulletArrowRed, "BulletArrowRed", "Velmora_BulletArrowRed")

BulletArrowRed::BulletArrowRed(const std::vector<Quarrow::SpriteAnimation*>& animations)
    : Bullet(animations) {}

BulletArrowRed::BulletArrowRed(const BulletArrowRed& source) : Bullet(source, BulletKindIndex::ArrowRed) {}

BulletArrowRed* BulletArrowRed::Clone() const {
    return new ("Velmora_BulletArrowRed", __LINE__) BulletArrowRed(*this);
}

void BulletArrowRed::OnStart() { StartAimedAtShip(); }
