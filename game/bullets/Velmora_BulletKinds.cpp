/*
 * Holds the fixed values that Bullet's protected copy constructor applies to each new copy, looked
 * up by kind.
 */
#include "Velmora_BulletKinds.h"

#include "Velmora_Identifiers.h"

namespace {

// Defined ahead of the table because the rows copy it while the table is being initialised.
const Math::Vector2D kDown(0.0f, -1.0f);

// Rows must follow the order of BulletKindIndex, since the lookup goes by position and never reads
// the index field. Names are kept as pointers and read only when a bullet is copied.
const BulletKind kKinds[kBulletKindCount] = {
    {BulletKindIndex::RedSmall, "BulletRedSmall", &ID_BulletRedSmall, 10.0f, 10, std::nullopt},
    {BulletKindIndex::RedBig, "BulletRedBig", &ID_BulletRedBig, 5.0f, 20, kDown},
    {BulletKindIndex::YellowBig, "BulletYellowBig", &ID_BulletYellowBig, 5.0f, 20, kDown},
    {BulletKindIndex::BlueBig, "BulletBlueBig", &ID_BulletBlueBig, 5.0f, 20, kDown},
    {BulletKindIndex::YellowSmall, "BulletYellowSmall", &ID_BulletYellowSmall, 4.0f, 10, std::nullopt},
    {BulletKindIndex::BlueSmall, "BulletBlueSmall", &ID_BulletBlueSmall, 4.0f, 10, std::nullopt},
    // Every arrow template, whatever its colour, is one of these.
    {BulletKindIndex::Arrow, "BulletArrow", &ID_BulletYellowArrow, 4.0f, 10, std::nullopt},
    {BulletKindIndex::ArrowRed, "BulletArrowRed", &ID_BulletRedArrow, 4.0f, 10, std::nullopt},
    {BulletKindIndex::BossArrow, "BulletBossArrow", &ID_BulletBossArrow, 5.0f, 20, kDown},
    {BulletKindIndex::ExplodingArrow, "ExplodingArrow", &ID_ExplodingArrow, std::nullopt, std::nullopt, std::nullopt},
    {BulletKindIndex::ExplodingBigBullet, "ExplodingBigBullet", &ID_ExplodingBigBullet, std::nullopt, std::nullopt,
     std::nullopt},
};

}  // namespace

// The enum value is the row number: YellowBig is 2, so it returns the third row.
const BulletKind& GetBulletKind(BulletKindIndex index) { return kKinds[static_cast<int>(index)]; }
