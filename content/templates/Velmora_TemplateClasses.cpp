/*
 * Turns the class names written in template rows into functions that build those classes. One
 * function template covers sprites and another covers texts; the address of each instantiation is
 * stored in a map under the class name, and the two Find functions look names up there. The maps
 * are built at the first lookup and don't change afterwards. To make a class available to rows,
 * include its header and add an entry here, since a row whose class has no entry yields no
 * template and its pictures are left out of the file list.
 */
#include "Velmora_TemplateClasses.h"

#include <map>

#include "Velmora_Aries_death.h"
#include "Velmora_BBYExplosion.h"
#include "Velmora_BSprite.h"
#include "Velmora_BlackHole.h"
#include "Velmora_BossAeries.h"
#include "Velmora_BossGemeni.h"
#include "Velmora_BossTaurus.h"
#include "Velmora_Bullet.h"
#include "Velmora_BulletArrow.h"
#include "Velmora_BulletArrowRed.h"
#include "Velmora_BulletBlueBig.h"
#include "Velmora_BulletBlueSmall.h"
#include "Velmora_BulletBossArrow.h"
#include "Velmora_BulletRedBig.h"
#include "Velmora_BulletRedSmall.h"
#include "Velmora_BulletYellowBig.h"
#include "Velmora_BulletYellowSmall.h"
#include "Velmora_CardPack.h"
#include "Velmora_ComboCircle1.h"
#include "Velmora_ComboCircle2.h"
#include "Velmora_Enemy.h"
#include "Velmora_Enemy1.h"
#include "Velmora_Enemy1Elite.h"
#include "Velmora_Enemy2.h"
#include "Velmora_ExplodingArrow.h"
#include "Velmora_ExplodingBigBullet.h"
#include "Velmora_FBExplosion.h"
#include "Velmora_FireBomb.h"
#include "Velmora_Flame.h"
#include "Velmora_Gemeni_death.h"
#include "Velmora_Heal.h"
#include "Velmora_Ice.h"
#include "Velmora_LeoElite.h"
#include "Velmora_LeoNormal.h"
#include "Velmora_LeoNormal2.h"
#include "Velmora_Logo.h"
#include "Velmora_MenuButton.h"
#include "Velmora_Meteor.h"
#include "Velmora_OptionButton.h"
#include "Velmora_Pisces1.h"
#include "Velmora_Pisces1Death.h"
#include "Velmora_Pisces2.h"
#include "Velmora_Pisces2Death.h"
#include "Velmora_PiscesElite.h"
#include "Velmora_PiscesEliteDeath.h"
#include "Velmora_Player.h"
#include "Velmora_PlayerBullet.h"
#include "Velmora_PlayerBulletExplode.h"
#include "Velmora_PlayerDeath.h"
#include "Velmora_Sagi.h"
#include "Velmora_Sagi2.h"
#include "Velmora_SagiElite.h"
#include "Velmora_Scorpio.h"
#include "Velmora_ScorpioElite.h"
#include "Velmora_Shield.h"
#include "Velmora_SpriteDeath.h"
#include "Velmora_Steam.h"
#include "Velmora_Taurus_death.h"
#include "Velmora_Terrorist.h"
#include "Velmora_TerroristExplosion.h"
#include "Velmora_TextScore.h"
#include "Velmora_Tornado.h"
#include "Velmora_UI_LoadingScreen.h"
#include "Velmora_UI_OptionMenu.h"
#include "Velmora_UI_PauseMenu.h"
#include "Velmora_Water.h"
#include "Velmora_skill_text.h"

namespace {

// Gives all sprite classes one function signature, so that their addresses fit in one map although
// a constructor's address can't be taken. A class fits if it can be built from the animation list
// and its pointer converts to Quarrow::Sprite*; otherwise its map entry doesn't compile.
template <class SpriteClass>
Quarrow::Sprite* ConstructSprite(const char* source, const std::vector<Quarrow::SpriteAnimation*>& animations) {
    // This form of new also takes a source name and a line. The line is the same for every sprite
    // class, so only the source name, which the caller picks by level, varies. The caller gets a
    // plain pointer and has to hand the object on.
    return new (source, __LINE__) SpriteClass(animations);
}

// The same for text classes, which are built from a starting text and a full font path instead of
// animations.
template <class TextClass>
Quarrow::Text* ConstructText(const char* source, const std::string& text, const std::string& fontPath) {
    // The font path is used as given; CreateText has already put the game directory before it.
    return new (source, __LINE__) TextClass(text, fontPath);
}

// The keys are compared exactly, with case, underscores and namespace: "Aries_death" is found,
// "AriesDeath" is not. A key must occur once, as a map keeps a single entry per key and drops the
// other without a word.
const std::map<std::string, SpriteConstructor>& SpriteClasses() {
    // A static inside the function is built when first needed, so a lookup made while other
    // globals are still being initialised finds a complete map. Since C++11 the first call is also
    // guarded against several threads.
    static const std::map<std::string, SpriteConstructor> classes = {
        {"Quarrow::Sprite", &ConstructSprite<Quarrow::Sprite>},
        {"BSprite", &ConstructSprite<BSprite>},
        {"Player", &ConstructSprite<Player>},
        {"PlayerBullet", &ConstructSprite<PlayerBullet>},
        {"FireBomb", &ConstructSprite<FireBomb>},
        {"FBExplosion", &ConstructSprite<FBExplosion>},
        {"CardPack", &ConstructSprite<CardPack>},
        {"Enemy", &ConstructSprite<Enemy>},
        {"Enemy1", &ConstructSprite<Enemy1>},
        {"BossAeries", &ConstructSprite<BossAeries>},
        {"Enemy1Elite", &ConstructSprite<Enemy1Elite>},
        {"Terrorist", &ConstructSprite<Terrorist>},
        {"Bullet", &ConstructSprite<Bullet>},
        {"BulletRedSmall", &ConstructSprite<BulletRedSmall>},
        {"BulletRedBig", &ConstructSprite<BulletRedBig>},
        {"BulletYellowBig", &ConstructSprite<BulletYellowBig>},
        {"BulletBlueBig", &ConstructSprite<BulletBlueBig>},
        {"BulletYellowSmall", &ConstructSprite<BulletYellowSmall>},
        {"BulletBlueSmall", &ConstructSprite<BulletBlueSmall>},
        {"LeoNormal", &ConstructSprite<LeoNormal>},
        {"LeoElite", &ConstructSprite<LeoElite>},
        {"BlackHole", &ConstructSprite<BlackHole>},
        {"Flame", &ConstructSprite<Flame>},
        {"Meteor", &ConstructSprite<Meteor>},
        {"Shield", &ConstructSprite<Shield>},
        {"Tornado", &ConstructSprite<Tornado>},
        {"Enemy2", &ConstructSprite<Enemy2>},
        {"LeoNormal2", &ConstructSprite<LeoNormal2>},
        {"TerroristExplosion", &ConstructSprite<TerroristExplosion>},
        {"PlayerBulletExplode", &ConstructSprite<PlayerBulletExplode>},
        {"BBYExplosion", &ConstructSprite<BBYExplosion>},
        {"MenuButton", &ConstructSprite<MenuButton>},
        {"PlayerDeath", &ConstructSprite<PlayerDeath>},
        {"BulletArrow", &ConstructSprite<BulletArrow>},
        {"BulletArrowRed", &ConstructSprite<BulletArrowRed>},
        {"BulletBossArrow", &ConstructSprite<BulletBossArrow>},
        {"BossTaurus", &ConstructSprite<BossTaurus>},
        {"Sagi", &ConstructSprite<Sagi>},
        {"Sagi2", &ConstructSprite<Sagi2>},
        {"SagiElite", &ConstructSprite<SagiElite>},
        {"Scorpio", &ConstructSprite<Scorpio>},
        {"ScorpioElite", &ConstructSprite<ScorpioElite>},
        {"Heal", &ConstructSprite<Heal>},
        {"Ice", &ConstructSprite<Ice>},
        {"Steam", &ConstructSprite<Steam>},
        {"Water", &ConstructSprite<Water>},
        {"BossGemeni", &ConstructSprite<BossGemeni>},
        {"ExplodingArrow", &ConstructSprite<ExplodingArrow>},
        {"ExplodingBigBullet", &ConstructSprite<ExplodingBigBullet>},
        {"Pisces1", &ConstructSprite<Pisces1>},
        {"Pisces2", &ConstructSprite<Pisces2>},
        {"PiscesElite", &ConstructSprite<PiscesElite>},
        {"Pisces1Death", &ConstructSprite<Pisces1Death>},
        {"Pisces2Death", &ConstructSprite<Pisces2Death>},
        {"PiscesEliteDeath", &ConstructSprite<PiscesEliteDeath>},
        {"ComboCircle1", &ConstructSprite<ComboCircle1>},
        {"ComboCircle2", &ConstructSprite<ComboCircle2>},
        {"UI_PauseMenu", &ConstructSprite<UI_PauseMenu>},
        {"SpriteDeath", &ConstructSprite<SpriteDeath>},
        {"Logo", &ConstructSprite<Logo>},
        {"OptionButton", &ConstructSprite<OptionButton>},
        {"Aries_death", &ConstructSprite<Aries_death>},
        {"Taurus_death", &ConstructSprite<Taurus_death>},
        {"Gemeni_death", &ConstructSprite<Gemeni_death>},
        {"UI_OptionMenu", &ConstructSprite<UI_OptionMenu>},
        {"UI_LoadingScreen", &ConstructSprite<UI_LoadingScreen>},
    };
    return classes;
}

// Kept apart from the sprites because the constructors have another signature and return another
// type. TextScoreValue uses "Quarrow::Text", the plain engine class, while the other text rows
// name classes of the game.
const std::map<std::string, TextConstructor>& TextClasses() {
    static const std::map<std::string, TextConstructor> classes = {
        {"Quarrow::Text", &ConstructText<Quarrow::Text>},
        {"skill_text", &ConstructText<skill_text>},
        {"TextScore", &ConstructText<TextScore>},
    };
    return classes;
}

}  // namespace

// Gives null for an unknown name, and callers must test for it before calling the result. "Player"
// gives the function that builds a Player; "TextScore" gives null here, as it is in the text map.
SpriteConstructor FindSpriteConstructor(const std::string& className) {
    // A find, not operator[], which couldn't be used on a const map and would otherwise add an
    // empty entry for each unknown name.
    const auto found = SpriteClasses().find(className);
    // Both calls return the same static map, which is why the iterator may be compared with this
    // end().
    return found != SpriteClasses().end() ? found->second : nullptr;
}

// Looks in the text map alone, so a sprite's class name gives null here even if it is a known
// class.
TextConstructor FindTextConstructor(const std::string& className) {
    const auto found = TextClasses().find(className);
    return found != TextClasses().end() ? found->second : nullptr;
}
