#pragma once
// The names that live gameplay objects carry. Templates keep their
// "<Kind>Instance" names; every copy of a kind takes its identifier in its
// copy constructor, and game code tells collision partners and live objects
// apart by these names. Sagi and Sagi2 share one text, so their live objects
// cannot be told apart by name; Ice copies keep their template's name and
// nothing ever bears "ID_Ice".

#include <string>
#include <vector>

extern const std::string ID_Player;
extern const std::string ID_PlayerBullet;
extern const std::string ID_FireBomb;
extern const std::string ID_FBExplosion;
extern const std::string ID_CardPack;
extern const std::string ID_Enemy1;
extern const std::string ID_AeriesBoss;
extern const std::string ID_Enemy1Elite;
extern const std::string ID_Terrorist;
extern const std::string ID_BulletRedSmall;
extern const std::string ID_BulletRedBig;
extern const std::string ID_BulletYellowBig;
extern const std::string ID_BulletBlueBig;
extern const std::string ID_BulletYellowSmall;
extern const std::string ID_BulletBlueSmall;
extern const std::string ID_LeoNormal;
extern const std::string ID_LeoElite;
extern const std::string ID_Blackhole;
extern const std::string ID_Flame;
extern const std::string ID_Meteor;
extern const std::string ID_Shield;
extern const std::string ID_Tornado;
extern const std::string ID_Enemy2;
extern const std::string ID_LeoNormal2;
extern const std::string ID_TerroristExplode;
extern const std::string ID_PlayerBulletExplode;
extern const std::string ID_BBYExplosion;
extern const std::string ID_PlayerDeath;
extern const std::string ID_BulletYellowArrow;
extern const std::string ID_BulletRedArrow;
extern const std::string ID_BulletBossArrow;
extern const std::string ID_TaurusBoss;
extern const std::string ID_Sagi;
extern const std::string ID_Sagi2;
extern const std::string ID_SagiElite;
extern const std::string ID_SCORPIO;
extern const std::string ID_ScorpioElite;
extern const std::string ID_Heal;
extern const std::string ID_Ice;
extern const std::string ID_STEAM;
extern const std::string ID_Water;
extern const std::string ID_BossGemeni;
extern const std::string ID_ExplodingArrow;
extern const std::string ID_ExplodingBigBullet;
extern const std::string ID_Pisces1;
extern const std::string ID_Pisces2;
extern const std::string ID_PiscesElite;

// Each identifier with the class whose copies bear it, in one table.
struct IdentifierRow {
    const std::string& identifier;
    const char* className;
};
const std::vector<IdentifierRow>& IdentifierTable();
