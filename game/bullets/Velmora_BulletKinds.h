#pragma once
// What each bullet kind's copy sets after the plain bullet copy: its name
// and, where the kind fixes them, its speed, damage and direction. A value
// left empty keeps the plain copy's (speed 5, damage 1, direction (0, 0)),
// which the shooter then sets.

#include <optional>
#include <string>

#include "Math_Vector2D.h"

enum class BulletKindIndex {
    RedSmall,
    RedBig,
    YellowBig,
    BlueBig,
    YellowSmall,
    BlueSmall,
    Arrow,
    ArrowRed,
    BossArrow,
    ExplodingArrow,
    ExplodingBigBullet,
};

struct BulletKind {
    BulletKindIndex index;
    const char* className;
    const std::string* cloneName;
    std::optional<float> speed;
    std::optional<int> damage;
    std::optional<Math::Vector2D> direction;
};

// The eleven kinds, in the order of BulletKindIndex.
const BulletKind& GetBulletKind(BulletKindIndex index);
constexpr int kBulletKindCount = 11;
