#pragma once
// The archer and circling kinds of the later stages (Sagi, Sagi2, SagiElite,
// Scorpio, ScorpioElite): their numbers, arrows, sounds and death sprites in
// one table, and the base that takes a row and dies the same way for all.

#include <string>
#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class BulletArrow;

// One kind's row: what its copy and its shots and death read.
struct ArrowKindRow {
    const std::string* name;
    double hp;
    int dropChance;
    double contactDamage;
    int points;
    // In firing order; unused entries are null.
    const char* arrowTemplates[3];
    float arrowSpeed;
    const char* firingSound;
    // A SpriteDeath template, found in any layer.
    const char* deathTemplate;
};

enum class ArrowKind { Sagi, Sagi2, SagiElite, Scorpio, ScorpioElite };

class ArrowEnemy : public Enemy {
public:
    static const ArrowKindRow& KindRow(ArrowKind kind);

    // Leaves the kind's death sprite where the enemy died, turned as it was,
    // with the death sound; once.
    void Destroy() override;

    // The design's facing of a sprite along a vector, pi taken as 3.14.
    static float AimRotation(const Math::Vector2D& vector) { return FacingAngle(vector.x, vector.y); }

protected:
    explicit ArrowEnemy(const std::vector<Quarrow::SpriteAnimation*>& animations) : Enemy(animations) {}
    // A live copy with the row's numbers and name.
    ArrowEnemy(const Enemy& source, ArrowKind kind);
    ArrowEnemy() = default;

    const ArrowKindRow& Row() const { return KindRow(kind); }
    // A clone of the row's arrow at index, added to the object layer at a
    // point; null when the template is missing.
    BulletArrow* PlaceArrow(int index, float x, float y) const;
    // Gives an arrow its flight: direction, the row's speed, facing along it.
    void Launch(BulletArrow* arrow, const Math::Vector2D& direction) const;
    void PlayFiringSound() const { PlaySound(Row().firingSound); }
    // The vector from the enemy to the live ship, normalised; false without one.
    bool DirectionToShip(Math::Vector2D& direction) const;

private:
    ArrowKind kind = ArrowKind::Sagi;
};
