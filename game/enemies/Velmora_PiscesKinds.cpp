/*
 * Keeps the per-kind numbers of the fish in two tables and applies them. TakeKind writes one row
 * into a fish; FireAimedShot reads the other, clones a bullet template, places it under the fish
 * and turns it towards the ship in the same layer. The fish itself is not changed by a shot, so
 * the caller clears its own fire flag on success.
 */
#include "Velmora_PiscesKinds.h"

#include <cmath>

#include "Math_Vector2D.h"
#include "Quarrow_Sound.h"
#include "Velmora_BulletBlueSmall.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Player.h"

namespace PiscesKinds {

namespace {

constexpr const char* kMonsterDeath = "sound_monster_death";

// In the order of Kind.
const EnemyKind kKinds[] = {
    // name            HP     drop %  contact  points  death sound
    {&ID_Pisces1,      40.0,  30,     5.0,     200,    kMonsterDeath},
    {&ID_Pisces2,      80.0,  70,     5.0,     400,    kMonsterDeath},
    {&ID_PiscesElite,  125.0, 70,     5.0,     800,    kMonsterDeath},
};

// Indexed by Kind without a range check, like the table above: a new kind needs a row in both, in
// the enum's order.
const ShotStyle kShots[] = {
    // drop   degrees per radian  speed
    {10.0f,   57.29578,           0.0f},
    {20.0f,   57.29578,           0.0f},
    {30.0f,   180.0 / 3.14,       8.0f},
};

void PlaySound(const char* name) {
    if (Quarrow::Sound* sound = FindGameObjectInLevel<Quarrow::Sound>(name))
        sound->Play(true);
}

}  // namespace

// Runs in the body of the copy constructors, after the base has copied its source, so the row's
// values win.
void TakeKind(Enemy& fish, Kind kind) {
    const EnemyKind& row = kKinds[static_cast<int>(kind)];
    fish.SetHP(row.hp);
    fish.SetDropChance(row.dropChance);
    fish.SetContactDamage(row.contactDamage);
    fish.Points = row.points;
    fish.DeathSound = row.deathSound;
    fish.SetName(*row.name);
}

const ShotStyle& ShotOf(Kind kind) { return kShots[static_cast<int>(kind)]; }

Quarrow::Layer* ObjectLayer() {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    // Index 1 is the second layer; a level with a single layer gives null.
    return level && level->GetLayersCount() > 1 ? level->GetLayer(1) : nullptr;
}

bool FireAimedShot(const Enemy& fish, Kind kind) {
    const ShotStyle& style = ShotOf(kind);
    Quarrow::Layer* layer = ObjectLayer();
    const auto* original = layer ? layer->FindGameObject<BulletBlueSmall>("BulletBlueSmallInstance") : nullptr;
    BulletBlueSmall* bullet = original ? original->Clone() : nullptr;
    if (!bullet)
        return false;
    layer->AddGameObject(bullet, false);
    bullet->PlaceAt(fish.GetPositionX(), fish.GetPositionY() - style.muzzleDrop);
    const Player* ship = layer->FindGameObject<Player>(ID_Player);
    if (!ship)
        return false;
    // Measured from the fish, not from the lowered muzzle, so the shot flies parallel to the line
    // between fish and ship.
    const Math::Vector2D towards(ship->GetPositionX() - fish.GetPositionX(),
                                 ship->GetPositionY() - fish.GetPositionY());
    const Math::Vector2D aim = towards.GetNormalized();
    const double radians = std::atan2(static_cast<double>(aim.y), static_cast<double>(aim.x));
    // A ship straight below gives -90 degrees, and less 270 that is -360, a full turn; one to the
    // right gives -270, the same as 90.
    bullet->SetRotationAngle(static_cast<float>(radians * style.degreesPerRadian - 270.0));
    bullet->Direction = aim;
    if (style.speed > 0.0f)
        bullet->Speed = style.speed;
    PlaySound("sound_monsterbullet");
    return true;
}

}  // namespace PiscesKinds
