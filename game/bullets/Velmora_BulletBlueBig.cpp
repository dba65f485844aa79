#include "Velmora_BulletBlueBig.h"

#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(BulletBlueBig, "BulletBlueBig", "Velmora_BulletBlueBig")

BulletBlueBig::BulletBlueBig(const std::vector<Quarrow::SpriteAnimation*>& animations) : Bullet(animations) {}

BulletBlueBig::BulletBlueBig(const BulletBlueBig& source) : Bullet(source) { SetName(ID_BulletBlueBig); }

BulletBlueBig* BulletBlueBig::Clone() const {
    return new ("Velmora_BulletBlueBig", __LINE__) BulletBlueBig(*this);
}
