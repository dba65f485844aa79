/*
 * Defines the name strings that live objects bear, and a table pairing each of them with a class
 * name. The strings are globals constructed at program start, while the table is built inside
 * IdentifierTable and refers to them instead of copying their text. A new identifier therefore
 * needs three entries: its definition here, its extern line in the header and its row in the
 * table.
 */
#include "Velmora_Identifiers.h"

// The extern declarations in the header give these const strings external linkage; without that
// include they would be private to this file and other users would fail to link. BossGemeni looks
// the ship up by the literal "ID_Player", so changing this text alone would leave it no target for
// its exploding arrows and bullets.
const std::string ID_Player = "ID_Player";
const std::string ID_PlayerBullet = "ID_PlayerBullet";
const std::string ID_FireBomb = "ID_FireBomb";
const std::string ID_FBExplosion = "ID_FBExplosion";
const std::string ID_CardPack = "ID_CardPack";
const std::string ID_Enemy1 = "ID_Enemy1";
// The copy constructor of BossAeries gives this name to the live boss.
const std::string ID_AeriesBoss = "ID_AeriesBoss";
const std::string ID_Enemy1Elite = "ID_Enemy1Elite";
const std::string ID_Terrorist = "ID_Terrorist";
const std::string ID_BulletRedSmall = "ID_BulletRedSmall";
const std::string ID_BulletRedBig = "ID_BulletRedBig";
const std::string ID_BulletYellowBig = "ID_BulletYellowBig";
const std::string ID_BulletBlueBig = "ID_BulletBlueBig";
const std::string ID_BulletYellowSmall = "ID_BulletYellowSmall";
const std::string ID_BulletBlueSmall = "ID_BulletBlueSmall";
const std::string ID_LeoNormal = "ID_LeoNormal";
const std::string ID_LeoElite = "ID_LeoElite";
const std::string ID_Blackhole = "ID_Blackhole";
const std::string ID_Flame = "ID_Flame";
const std::string ID_Meteor = "ID_Meteor";
const std::string ID_Shield = "ID_Shield";
const std::string ID_Tornado = "ID_Tornado";
const std::string ID_Enemy2 = "ID_Enemy2";
const std::string ID_LeoNormal2 = "ID_LeoNormal2";
const std::string ID_TerroristExplode = "ID_TerroristExplode";
const std::string ID_PlayerBulletExplode = "ID_PlayerBulletExplode";
const std::string ID_BBYExplosion = "ID_BBYExplosion";
const std::string ID_PlayerDeath = "ID_PlayerDeath";
const std::string ID_BulletYellowArrow = "ID_BulletYellowArrow";
const std::string ID_BulletRedArrow = "ID_BulletRedArrow";
const std::string ID_BulletBossArrow = "ID_BulletBossArrow";
const std::string ID_TaurusBoss = "ID_TaurusBoss";
const std::string ID_Sagi = "ID_Sagi";
const std::string ID_Sagi2 = "ID_Sagi";
const std::string ID_SagiElite = "ID_SagiElite";
const std::string ID_SCORPIO = "ID_SCORPIO";
const std::string ID_ScorpioElite = "ID_ScorpioElite";
const std::string ID_Heal = "ID_Heal";
const std::string ID_Ice = "ID_Ice";
const std::string ID_STEAM = "ID_STEAM";
const std::string ID_Water = "ID_Water";
const std::string ID_BossGemeni = "ID_BossGemeni";
const std::string ID_ExplodingArrow = "ID_ExplodingArrow";
const std::string ID_ExplodingBigBullet = "ID_ExplodingBigBullet";
const std::string ID_Pisces1 = "ID_Pisces1";
const std::string ID_Pisces2 = "ID_Pisces2";
const std::string ID_PiscesElite = "ID_PiscesElite";

// The table is built once, on the first call, and later calls return the same vector. Code that
// runs while another file's globals are being constructed may come before the strings above exist,
// so it must not read them through the rows.
const std::vector<IdentifierRow>& IdentifierTable() {
    // Class names are spelled out because cutting "ID_" off does not always give them:
    // ID_TerroristExplode goes with "TerroristExplosion". The reference in a row cannot be
    // rebound, so rows cannot be assigned or sorted in place.
    static const std::vector<IdentifierRow> table = {
        {ID_Player, "Player"},
        {ID_PlayerBullet, "PlayerBullet"},
        {ID_FireBomb, "FireBomb"},
        {ID_FBExplosion, "FBExplosion"},
        {ID_CardPack, "CardPack"},
        {ID_Enemy1, "Enemy1"},
        {ID_AeriesBoss, "BossAeries"},
        {ID_Enemy1Elite, "Enemy1Elite"},
        {ID_Terrorist, "Terrorist"},
        {ID_BulletRedSmall, "BulletRedSmall"},
        {ID_BulletRedBig, "BulletRedBig"},
        {ID_BulletYellowBig, "BulletYellowBig"},
        {ID_BulletBlueBig, "BulletBlueBig"},
        {ID_BulletYellowSmall, "BulletYellowSmall"},
        {ID_BulletBlueSmall, "BulletBlueSmall"},
        {ID_LeoNormal, "LeoNormal"},
        {ID_LeoElite, "LeoElite"},
        {ID_Blackhole, "BlackHole"},
        {ID_Flame, "Flame"},
        {ID_Meteor, "Meteor"},
        {ID_Shield, "Shield"},
        {ID_Tornado, "Tornado"},
        {ID_Enemy2, "Enemy2"},
        {ID_LeoNormal2, "LeoNormal2"},
        {ID_TerroristExplode, "TerroristExplosion"},
        {ID_PlayerBulletExplode, "PlayerBulletExplode"},
        {ID_BBYExplosion, "BBYExplosion"},
        {ID_PlayerDeath, "PlayerDeath"},
        {ID_BulletYellowArrow, "BulletArrow"},
        {ID_BulletRedArrow, "BulletArrowRed"},
        {ID_BulletBossArrow, "BulletBossArrow"},
        {ID_TaurusBoss, "BossTaurus"},
        {ID_Sagi, "Sagi"},
        {ID_Sagi2, "Sagi2"},
        {ID_SagiElite, "SagiElite"},
        {ID_SCORPIO, "Scorpio"},
        {ID_ScorpioElite, "ScorpioElite"},
        {ID_Heal, "Heal"},
        {ID_Ice, "Ice"},
        {ID_STEAM, "Steam"},
        {ID_Water, "Water"},
        {ID_BossGemeni, "BossGemeni"},
        {ID_ExplodingArrow, "ExplodingArrow"},
        {ID_ExplodingBigBullet, "ExplodingBigBullet"},
        {ID_Pisces1, "Pisces1"},
        {ID_Pisces2, "Pisces2"},
        {ID_PiscesElite, "PiscesElite"},
    };
    return table;
}
