// The second and third stages' own templates: their backgrounds and the
// third stage's mist, the arrows and the third boss's bullets, the Scorpio,
// Sagi and Pisces kinds with their deaths, and the two later bosses. Each
// row holds in every stage that has the kind; the stages place them.

#include "Velmora_TemplateCatalogue.h"

#include <utility>
#include <vector>

namespace Catalogue {

namespace {

// A sheet with a body on its own actor: geometry (type 1, thickness 8) or
// rectangle (type 0, thickness 4), never updated on idle.
TemplateRow Bodied(const char* name, const char* className, const char* animation, int32_t columns, int32_t rows,
                   std::vector<FrameRun> times, int32_t actor, int type) {
    return TemplateRow::Sheet(name, className, animation, columns, rows, std::move(times), actor)
        .Body(actor, type, type == 1 ? 8.0f : 4.0f, 0);
}

// A one-frame bullet or arrow of 1 s with its geometry body.
TemplateRow Shot(const char* name, const char* className, const char* animation, int32_t actor, float z) {
    return Bodied(name, className, animation, 1, 1, {{1, 1.0f}}, actor, 1).Z(z);
}

// An enemy playing and looping its sheet, with its geometry body.
TemplateRow Kind(const char* name, const char* className, const char* animation, int32_t columns, int32_t rows,
                 FrameRun frames, int32_t actor) {
    return Bodied(name, className, animation, columns, rows, {frames}, actor, 1).Z(0.2f);
}

// A death effect standing stopped on its first frame, without a body.
TemplateRow Death(const char* name, const char* className, const char* animation, int32_t columns, int32_t rows,
                  FrameRun frames, int32_t actor) {
    return TemplateRow::Sheet(name, className, animation, columns, rows, {frames}, actor).Stopped().NoLoop().Z(0.2f);
}

}  // namespace

// ---- Backgrounds and mist ---------------------------------------------------------------

const TemplateRow ArenalandBackground =
    TemplateRow::Sheet("BackgroundInstance", "Quarrow::Sprite", "BG_ARENALAND", 1, 1, {{1, 1.0f}}, 65)
        .Stopped()
        .NoLoop()
        .Z(0.0f);
const TemplateRow VolcanolandBackground =
    Bodied("BackgroundInstance", "Quarrow::Sprite", "BG_VOLCANOLAND", 2, 1, {{2, 0.5f}}, 80, 0).Z(0.0f);
const TemplateRow MistInstance = Bodied("MistInstance", "Quarrow::Sprite", "BG_MIST", 1, 1, {{1, 1.0f}}, 82, 0).Z(0.0f);

// ---- Arrows and the third boss's bullets --------------------------------------------------

const TemplateRow BulletArrowGreenInstance = Shot("BulletArrowGreenInstance", "BulletArrow", "ARROWGREEN", 76, 0.4f);
const TemplateRow BulletArrowRedInstance = Shot("BulletArrowRedInstance", "BulletArrow", "ARROWRED", 77, 0.4f);
const TemplateRow BulletArrowBlueInstance = Shot("BulletArrowBlueInstance", "BulletArrow", "ARROWBLUE", 78, 0.4f);
const TemplateRow BulletArrowYellowInstance =
    Shot("BulletArrowYellowInstance", "BulletArrow", "ARROWYELLOW", 79, 0.4f);
const TemplateRow BulletBossArrowInstance =
    Shot("BulletBossArrowInstance", "BulletBossArrow", "ARROWBLUE", 78, 0.4f);
const TemplateRow GemeniBulletYellowBigInstance =
    Shot("GemeniBulletYellowBigInstance", "BulletYellowBig", "BULLET_YELLOW_BIG", 9, 0.2f);
const TemplateRow GemeniBulletYellowSmallInstance =
    Shot("GemeniBulletYellowSmallInstance", "BulletYellowSmall", "BULLET_YELLOW_SMALL", 7, 0.2f);
const TemplateRow GemeniBulletArrowYellowInstance =
    Shot("GemeniBulletArrowYellowInstance", "BulletArrow", "ARROWYELLOW", 79, 0.4f);
const TemplateRow ExplodingBigBulletInstance =
    Shot("ExplodingBigBulletInstance", "ExplodingBigBullet", "BULLET_YELLOW_BIG", 9, 0.2f);
const TemplateRow ExplodingArrowInstance = Shot("ExplodingArrowInstance", "ExplodingArrow", "ARROWBLUE", 78, 0.4f);

// ---- Enemies of the later stages and their deaths -------------------------------------------

const TemplateRow ScorpioInstance = Kind("ScorpioInstance", "Scorpio", "SCORPIO", 5, 5, {21, 0.02f}, 67);
const TemplateRow ScorpioEliteInstance =
    Kind("ScorpioEliteInstance", "ScorpioElite", "SCORPIOELITE", 5, 5, {21, 0.05f}, 68);
const TemplateRow SagiInstance = Kind("SagiInstance", "Sagi", "SAGI", 7, 6, {41, 0.01f}, 69);
const TemplateRow Sagi2Instance = Kind("Sagi2Instance", "Sagi2", "SAGI", 7, 6, {41, 0.01f}, 69);
const TemplateRow SagiEliteInstance = Kind("SagiEliteInstance", "SagiElite", "SAGIELITE", 7, 6, {41, 0.01f}, 74);
const TemplateRow Pisces1Instance = Kind("Pisces1Instance", "Pisces1", "PISCES1", 7, 6, {41, 0.05f}, 87);
const TemplateRow Pisces2Instance = Kind("Pisces2Instance", "Pisces2", "PISCES2", 7, 6, {41, 0.05f}, 85);
const TemplateRow PiscesEliteInstance =
    Kind("PiscesEliteInstance", "PiscesElite", "PISCESELITE", 7, 6, {41, 0.05f}, 83);

const TemplateRow SagiDeathInstance =
    Death("SagiDeathInstance", "SpriteDeath", "SAGI_DEATH", 6, 5, {27, 0.015f}, 70).Body(70, 0, 4.0f, 0);
const TemplateRow SagiDeathInstanceWithoutBody =
    Death("SagiDeathInstance", "SpriteDeath", "SAGI_DEATH", 6, 5, {27, 0.015f}, 70);
const TemplateRow SagiEliteDeathInstance =
    Death("SagiEliteDeathInstance", "SpriteDeath", "SAGI_ELITE_DEATH", 6, 5, {28, 0.01f}, 73);
const TemplateRow ScorpioDeathInstance =
    Death("ScorpioDeathInstance", "SpriteDeath", "SCROPIO_NORMAL_DEATH", 5, 4, {18, 0.02f}, 71);
const TemplateRow ScorpioEliteDeathInstance =
    Death("ScorpioEliteDeathInstance", "SpriteDeath", "SCORPIO_ELITE_DEATH", 5, 4, {18, 0.02f}, 72);
const TemplateRow Pisces1DeathInstance =
    Death("Pisces1DeathInstance", "Pisces1Death", "PISCES1DEATH", 5, 5, {23, 0.025f}, 88).Body(88, 1, 8.0f, 0);
const TemplateRow Pisces2DeathInstance =
    Death("Pisces2DeathInstance", "Pisces2Death", "PISCES2DEATH", 5, 5, {23, 0.025f}, 86).Body(86, 1, 8.0f, 0);
const TemplateRow PiscesEliteDeathInstance =
    Death("PiscesEliteDeathInstance", "PiscesEliteDeath", "PISCESELITEDEATH", 5, 5, {25, 0.025f}, 84)
        .Body(84, 1, 8.0f, 0);

// ---- The later bosses ----------------------------------------------------------------------

// Animation 0 is the boss's usual look, 1 its charge: the class switches by
// index.
const TemplateRow BossTaurusInstance =
    Bodied("BossTaurusInstance", "BossTaurus", "TAURUS", 7, 7, {{45, 0.01f}}, 75, 1)
        .Animation("TAURUSMAD", "TAURUSMAD.png", 7, 7, {{45, 0.01f}})
        .Z(0.3f);
const TemplateRow TaurusDeathInstance =
    Bodied("TaurusDeathInstance", "Taurus_death", "TAURUS_DEATH", 8, 8, {{61, 0.03f}}, 66, 0).Stopped().NoLoop().Z(0.0f);
const TemplateRow BossGemeniInstance =
    Bodied("BossGemeniInstance", "BossGemeni", "BOSS_GEMENI", 1, 1, {{1, 1.0f}}, 89, 1).Stopped().NoLoop().Z(0.3f);
// The boss's second body is a plain enemy in the boss's look.
const TemplateRow CloneGemeniInstance =
    Bodied("CloneGemeniInstance", "Enemy", "BOSS_GEMENI", 1, 1, {{1, 1.0f}}, 89, 1).Stopped().NoLoop().Z(0.3f);
const TemplateRow GemeniDeathInstance =
    Bodied("GemeniDeathInstance", "Gemeni_death", "GEMENI_DEATH", 8, 8, {{61, 0.03f}}, 81, 0).Stopped().NoLoop().Z(0.0f);

}  // namespace Catalogue
