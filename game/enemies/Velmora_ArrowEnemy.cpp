/*
 * Holds the numbers of five arrow-firing kinds in one table and gives their common base its
 * copying, dying and shooting. A copy stores its kind, and its stats, arrows and death are then
 * all read through Row(). For an aimed shot, DirectionToShip supplies the direction, PlaceArrow
 * puts a clone in the object layer and Launch sets it flying.
 */
#include "Velmora_ArrowEnemy.h"

#include "Velmora_BulletArrow.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Player.h"
#include "Velmora_SpriteDeath.h"
#include "Velmora_Velmora.h"

namespace {

constexpr const char* kGreen = "BulletArrowGreenInstance";
constexpr const char* kYellow = "BulletArrowYellowInstance";

// In the order of ArrowKind.
const ArrowKindRow kArrowKinds[] = {
    // name            HP    drop  contact  points  arrows                                                             speed  firing sound            death template
    {&ID_Sagi,         25.0, 30,   5.0,     200,    {kGreen, nullptr, nullptr},                                          10.0f, "sound_sagi",          "SagiDeathInstance"},
    {&ID_Sagi2,        25.0, 30,   5.0,     200,    {kGreen, nullptr, nullptr},                                          10.0f, "sound_sagi",          "SagiDeathInstance"},
    {&ID_SagiElite,    75.0, 30,   5.0,     500,    {"BulletArrowRedInstance", "BulletArrowBlueInstance", kYellow},     10.0f, "sound_sagi",          "SagiEliteDeathInstance"},
    {&ID_SCORPIO,      50.0, 30,   5.0,     400,    {kGreen, nullptr, nullptr},                                          5.0f,  "sound_scorpio",       "ScorpioDeathInstance"},
    {&ID_ScorpioElite, 75.0, 70,   10.0,    800,    {kYellow, nullptr, nullptr},                                         8.0f,  "sound_scorpio_elite", "ScorpioEliteDeathInstance"},
};

constexpr const char* kDeathSound = "sound_monster_death";

}  // namespace

// The cast is an unchecked index, so the enum and the table must change together: ScorpioElite is
// 4 and reads the fifth row.
const ArrowKindRow& ArrowEnemy::KindRow(ArrowKind kind) { return kArrowKinds[static_cast<int>(kind)]; }

ArrowEnemy::ArrowEnemy(const Enemy& source, ArrowKind kind) : Enemy(source), kind(kind) {
    const ArrowKindRow& row = Row();
    SetHP(row.hp);
    SetDropChance(row.dropChance);
    SetContactDamage(row.contactDamage);
    Points = row.points;
    SetName(*row.name);
}

void ArrowEnemy::Destroy() {
    // Enemy::Destroy has the same guard but reports nothing back, so without this test a second
    // hit would leave another death sprite and repeat the sound.
    if (IsGone())
        return;
    Enemy::Destroy();
    const SpriteDeath* original = FindGameObjectInLevel<SpriteDeath>(Row().deathTemplate);
    if (SpriteDeath* death = original ? original->Clone() : nullptr) {
        if (AddToObjectLayer(*death, GetPositionX(), GetPositionY()))
            death->SetRotationAngle(GetRotationAngle());
    }
    PlaySound(kDeathSound);
}

BulletArrow* ArrowEnemy::PlaceArrow(int index, float x, float y) const {
    // The index must be 0 to 2; for every kind but SagiElite, 1 and 2 are null and yield no arrow.
    const char* name = Row().arrowTemplates[index];
    BulletArrow* arrow = name ? CloneFromObjectLayer<BulletArrow>(name) : nullptr;
    // Without a layer the clone has already been let go, so its pointer must not be returned.
    return arrow && AddToObjectLayer(*arrow, x, y) ? arrow : nullptr;
}

void ArrowEnemy::Launch(BulletArrow* arrow, const Math::Vector2D& direction) const {
    if (!arrow)
        return;
    // Straight down, (0, -1), gives about -90.05 - 270 = -360.05, nearly a full turn, so the
    // sprite stays as drawn.
    arrow->SetRotationAngle(AimRotation(direction));
    arrow->Speed = Row().arrowSpeed;
    arrow->Direction = direction;
}

bool ArrowEnemy::DirectionToShip(Math::Vector2D& direction) const {
    const Player* ship = LivePlayer();
    if (!ship)
        return false;
    direction = Math::Vector2D(ship->GetPositionX() - GetPositionX(), ship->GetPositionY() - GetPositionY());
    direction.Normalize();
    return true;
}
