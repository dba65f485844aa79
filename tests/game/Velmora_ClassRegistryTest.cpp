// The game's registered classes: each is made by its name, and copies are
// named as play needs them, live objects by their kind's identifier.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Core_Object.h"
#include "Quarrow_GameObject.h"
#include "Velmora_BSprite.h"
#include "Velmora_Identifiers.h"

namespace {

using Core::SmartPointer;

// The two name lists drive table tests of the class registry and of Clone. MakeByName turns a name
// into a fresh object, and a test then inspects that object or the copies taken from it; no test
// here starts a game. The naming tests compare a copy's name with what its class calls for, and
// two of them first name the original and mark it as a template. Each object lives for one pass of
// its loop, so nothing carries over from one name to the next.
const std::vector<std::string> kRegisteredNames = {
    "EnemyWave", "BSprite", "Player", "PlayerBullet", "FireBomb", "FBExplosion", "CardPack", "Spawn", "Enemy",
    "Enemy1", "BossAeries", "Enemy1Elite", "Terrorist", "Bullet", "BulletRedSmall", "BulletRedBig",
    "BulletYellowBig", "BulletBlueBig", "BulletYellowSmall", "BulletBlueSmall", "LeoNormal", "LeoElite",
    "BlackHole", "Flame", "Meteor", "Shield", "Tornado", "Enemy2", "LeoNormal2", "TerroristExplosion",
    "PlayerBulletExplode", "BBYExplosion", "MenuButton", "PlayerDeath", "BulletArrow", "BulletArrowRed",
    "BulletBossArrow", "BossTaurus", "Sagi", "Sagi2", "SagiElite", "Scorpio", "ScorpioElite", "Heal", "Ice",
    "Steam", "Water", "BossGemeni", "ExplodingArrow", "ExplodingBigBullet", "Pisces1", "Pisces2", "PiscesElite",
    "Pisces1Death", "Pisces2Death", "PiscesEliteDeath", "ComboCircle1", "ComboCircle2", "skill_text",
    "UI_PauseMenu", "SpriteDeath", "Logo", "OptionButton", "Aries_death", "Taurus_death", "Gemeni_death",
    "UI_OptionMenu", "UI_LoadingScreen", "TextScore", "LevelMainMenu", "LevelBase", "Level1", "Level2", "Level3",
    "Level_Intro"};

// The game objects whose copies have no identifier to take.
const std::vector<std::string> kNameKeepingClasses = {
    "BSprite", "Enemy", "Bullet", "ComboCircle1", "ComboCircle2", "Pisces1Death", "Pisces2Death",
    "PiscesEliteDeath", "SpriteDeath", "Aries_death", "Taurus_death", "Gemeni_death", "MenuButton",
    "OptionButton", "UI_PauseMenu", "UI_OptionMenu", "UI_LoadingScreen", "Logo", "skill_text", "TextScore"};

// The caller must keep the returned pointer for as long as it uses a raw pointer cast from it,
// because the object may have no other owner.
SmartPointer<Core::Object> MakeByName(const std::string& className) {
    return Core::ClassRegistry::CreateObject(className.c_str());
}

TEST(ClassRegistryTest, EveryGameClassIsMadeByItsNameAndAnswersToIt) {
    // The set drops duplicates, so 75 counts distinct names. A repeated name, or one added without
    // raising the number, fails here before any object is made.
    ASSERT_EQ(std::set<std::string>(kRegisteredNames.begin(), kRegisteredNames.end()).size(), 75u);
    for (const std::string& name : kRegisteredNames) {
        SCOPED_TRACE(name);
        SmartPointer<Core::Object> object = MakeByName(name);
        // A null object ends the whole test, not just this pass, because the next lines
        // dereference it.
        ASSERT_NE(object.Get(), nullptr);
        EXPECT_STREQ(object->GetClassName(), name.c_str());
        // The factory's object is no template: loaded from a stream, it plays.
        if (const auto* sprite = dynamic_cast<const BSprite*>(object.Get())) {
            EXPECT_EQ(sprite->IsTemplate, 0);
        }
    }
}

TEST(ClassRegistryTest, ScheduleObjectsCloneAsNewObjectsOfTheirClass) {
    for (const char* name : {"EnemyWave", "Spawn"}) {
        SCOPED_TRACE(name);
        SmartPointer<Core::Object> object = MakeByName(name);
        ASSERT_NE(object.Get(), nullptr);
        SmartPointer<Core::Object> copy = object->Clone();
        ASSERT_NE(copy.Get(), nullptr);
        // Different addresses rule out a Clone that hands back the original, and the class name
        // below rules out a copy cut down to a base class.
        EXPECT_NE(copy.Get(), object.Get());
        EXPECT_STREQ(copy->GetClassName(), name);
    }
}

// A template as the level content names it, cloned as game code clones it,
// and that clone cloned again.
TEST(CloneNamingTest, LiveCopiesOfAGameplayKindBearItsIdentifier) {
    // These 47 rows, the 20 name-keeping classes, the two schedule classes and the six level
    // classes add up to the 75 registered names.
    ASSERT_EQ(IdentifierTable().size(), 47u);
    for (const IdentifierRow& row : IdentifierTable()) {
        SCOPED_TRACE(row.className);
        SmartPointer<Core::Object> made = MakeByName(row.className);
        auto* kindTemplate = dynamic_cast<BSprite*>(made.Get());
        ASSERT_NE(kindTemplate, nullptr);
        // The suffix keeps the template's name apart from the identifier, so a copy that was not
        // renamed shows up: a Sagi template is SagiInstance, its live copy ID_Sagi.
        const std::string templateName = std::string(row.className) + "Instance";
        kindTemplate->SetName(templateName);
        // The factory's object starts with the flag at 0, so it has to be raised here for the
        // copy's 0 to prove that cloning lowers it.
        kindTemplate->IsTemplate = 1;
        // Ice blocks alone keep their template's name.
        const std::string liveName = std::string(row.className) == "Ice" ? templateName : row.identifier;

        SmartPointer<BSprite> copy = kindTemplate->Clone();
        ASSERT_NE(copy.Get(), nullptr);
        EXPECT_STREQ(copy->GetClassName(), row.className);
        EXPECT_EQ(copy->GetName(), liveName);
        EXPECT_EQ(copy->IsTemplate, 0);
        // Cloning must leave the template as it was, since one template serves many copies.
        EXPECT_EQ(kindTemplate->GetName(), templateName);
        EXPECT_EQ(kindTemplate->IsTemplate, 1);

        // This clone starts from a live object that already bears its final name, so the name must
        // come through unchanged.
        SmartPointer<BSprite> copyOfCopy = copy->Clone();
        ASSERT_NE(copyOfCopy.Get(), nullptr);
        EXPECT_STREQ(copyOfCopy->GetClassName(), row.className);
        EXPECT_EQ(copyOfCopy->GetName(), liveName);
        EXPECT_EQ(copyOfCopy->IsTemplate, 0);
    }
}

TEST(CloneNamingTest, ALiveSagi2CannotBeToldFromASagiByName) {
    for (const char* name : {"Sagi", "Sagi2"}) {
        SCOPED_TRACE(name);
        SmartPointer<Core::Object> made = MakeByName(name);
        auto* kindTemplate = dynamic_cast<BSprite*>(made.Get());
        ASSERT_NE(kindTemplate, nullptr);
        SmartPointer<BSprite> copy = kindTemplate->Clone();
        // Code that searches by this name finds both kinds; the class name still tells them apart.
        EXPECT_EQ(copy->GetName(), "ID_Sagi");
    }
}

TEST(CloneNamingTest, CopiesOfClassesWithoutAnIdentifierKeepTheirName) {
    for (const std::string& name : kNameKeepingClasses) {
        SCOPED_TRACE(name);
        SmartPointer<Core::Object> made = MakeByName(name);
        // The cast goes to the wider base because the list is not limited to BSprite classes; the
        // template flag is set just where the object has one.
        auto* source = dynamic_cast<Quarrow::GameObject*>(made.Get());
        ASSERT_NE(source, nullptr);
        // No class or identifier is called Kept, so the copy can have this name only by taking it
        // from its source.
        source->SetName("Kept");
        if (auto* sprite = dynamic_cast<BSprite*>(source))
            sprite->IsTemplate = 1;

        SmartPointer<Quarrow::GameObject> copy = source->Clone();
        ASSERT_NE(copy.Get(), nullptr);
        EXPECT_STREQ(copy->GetClassName(), name.c_str());
        EXPECT_EQ(copy->GetName(), "Kept");
        if (const auto* sprite = dynamic_cast<const BSprite*>(copy.Get())) {
            EXPECT_EQ(sprite->IsTemplate, 0);
        }
    }
}

}  // namespace
