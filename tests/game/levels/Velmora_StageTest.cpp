// The first stage's start and frame: how the main menu's start leads into
// it, the ship's fly-in, the target rectangle, Star Blaster's volleys and the
// endless background.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Quarrow_Sound.h"
#include "StageTestSupport.h"
#include "Velmora_Flame.h"
#include "Velmora_PlayerBullet.h"
#include "Velmora_TextScore.h"
#include "Velmora_UI_LoadingScreen.h"
#include "menus/MainMenuTestSupport.h"

namespace {

using VelmoraTest::MenuDriver;
using VelmoraTest::StageDriver;

class Stage : public VelmoraTest::StageSuite {};

// The stage's objects of a name that were not in the set yet; adds them.
template <class T>
std::vector<T*> NewObjects(const StageDriver& driver, const std::string& name, std::set<uint32_t>& seen) {
    std::vector<T*> fresh;
    for (T* object : driver.All<T>(name)) {
        if (seen.insert(object->GetID()).second)
            fresh.push_back(object);
    }
    return fresh;
}

TEST_F(Stage, BtnStartLeadsIntoTheFirstStageWithItsShipBackgroundSoundsAndMusic) {
    MenuDriver menu(*harness, *input);
    menu.Restart();
    menu.ClickOn("BtnStart");
    // The stage's own frame stays still on its first update, so that the
    // places OnStart gives can be read.
    LevelBase::Paused = 1;
    int frames = 0;
    while (Game().GetCurrentLevel()->GetName() != "Level1" && frames < 200) {
        harness->Step();
        ++frames;
    }
    ASSERT_EQ(Game().GetCurrentLevel()->GetName(), "Level1");
    ASSERT_NE(dynamic_cast<Level1*>(Game().GetCurrentLevel()), nullptr);

    const Player* ship = driver.Find<Player>("ID_Player");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship, driver.Ship());
    EXPECT_EQ(ship->GetPositionX(), 0.0f);
    EXPECT_EQ(ship->GetPositionY(), -494.0f);
    const Quarrow::Sprite* background = driver.Find<Quarrow::Sprite>("bg1_2");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetPositionY(), 768.0f);
    EXPECT_EQ(driver.Find<Quarrow::Sprite>("BackgroundInstance")->GetPositionY(), 0.0f);

    // The thirty sounds, in table order, are the layer's only sounds.
    std::vector<Core::Object*> objects;
    driver.Layer1()->CollectGameObjects(objects);
    std::vector<const Quarrow::Sound*> sounds;
    for (Core::Object* object : objects) {
        if (const Quarrow::Sound* sound = dynamic_cast<const Quarrow::Sound*>(object))
            sounds.push_back(sound);
    }
    const std::vector<LevelBase::StageSound>& table = LevelBase::SoundTable();
    ASSERT_EQ(table.size(), 30u);
    ASSERT_EQ(sounds.size(), table.size());
    for (size_t row = 0; row < table.size(); ++row) {
        SCOPED_TRACE(table[row].name);
        EXPECT_EQ(sounds[row]->GetName(), table[row].name);
        EXPECT_EQ(sounds[row]->GetFileName(), Quarrow::Game::GetDirectory() + "\\Resources\\Sounds\\" + table[row].file);
        EXPECT_EQ(sounds[row]->GetLooping(), table[row].looping);
        EXPECT_EQ(sounds[row]->GetPitch(), 1.0f);
        EXPECT_EQ(sounds[row]->GetPositionMode(), Quarrow::Sound::kListenerRelative);
        EXPECT_EQ(sounds[row]->GetIntensity(), 10.0f);
        EXPECT_NE(sounds[row]->GetSoundData(), nullptr);
        // Only the stage's own music plays.
        EXPECT_EQ(sounds[row]->IsPlaying(), std::string(table[row].name) == "sound_level1");
    }

    // The stage comes out of black: opaque on its first update, uncovered
    // in the 20 that follow and hidden on the 21st after it.
    const UI_LoadingScreen* blackScreen = driver.Find<UI_LoadingScreen>("UI_BlackScreen");
    ASSERT_NE(blackScreen, nullptr);
    EXPECT_TRUE(blackScreen->GetVisible());
    EXPECT_EQ(blackScreen->GetOpacity(), 1.0f);
    LevelBase::Paused = 0;
    harness->Step(20);
    EXPECT_TRUE(blackScreen->GetVisible());
    harness->Step();
    EXPECT_FALSE(blackScreen->GetVisible());
    EXPECT_FALSE(GUI::HUD::GetInstance()->IsCursorVisible());
}

TEST_F(Stage, TheShipFliesInThenTakesControlFiresAndTheWavesFollowAfterTheirDelay) {
    LevelBase* stage = driver.Stage();
    Player* ship = driver.Ship();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(stage->ShipHeight, 110);
    // Shots and enemies stand where they were placed.
    BSprite::Paused = 1;

    // The first update already lifted the ship once.
    EXPECT_EQ(ship->GetPositionY(), -489.0f);
    for (int frame = 2; frame <= 54; ++frame) {
        driver.Step();
        ASSERT_EQ(ship->GetPositionY(), -494.0f + 5.0f * frame) << frame;
        ASSERT_EQ(stage->ShipControl, 0) << frame;
        // A held skill is used during the fly-in as well.
        if (frame == 10) {
            ship->Skill = 20;
            driver.Click();
            EXPECT_EQ(ship->Skill, -1);
            EXPECT_EQ(driver.Find<TextScore>("TextScore")->SkillUses, 1);
            frame += 2;
        }
    }
    EXPECT_EQ(ship->GetPositionY(), -224.0f);
    EXPECT_EQ(driver.Count("ID_PlayerBullet"), 0u);
    EXPECT_EQ(stage->WaveDelay, 60);

    // Control begins on the 55th update, with the cursor on the ship and the
    // first shot at the muzzle.
    driver.Aim(300, 300);
    driver.Step();
    ASSERT_EQ(stage->ShipControl, 1);
    int32_t x = 0;
    int32_t y = 0;
    driver.Cursor(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, -224);
    EXPECT_EQ(ship->GetPositionX(), 0.0f);
    EXPECT_EQ(ship->GetPositionY(), -224.0f);
    std::vector<PlayerBullet*> shots = driver.All<PlayerBullet>("ID_PlayerBullet");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->GetPositionX(), -10.0f);
    EXPECT_EQ(shots[0]->GetPositionY(), -222.0f);
    EXPECT_EQ(stage->WaveDelay, 59);

    // Then every 4 frames; the schedule ticks from the 61st control frame,
    // and its first record waits 30 ticks.
    for (int controlFrame = 2; controlFrame <= 91; ++controlFrame) {
        driver.Step();
        ASSERT_EQ(driver.Count("ID_PlayerBullet"), static_cast<size_t>((controlFrame - 1) / 4 + 1)) << controlFrame;
        ASSERT_EQ(driver.Count("ID_LeoNormal2"), controlFrame < 91 ? 0u : 1u) << controlFrame;
    }
    EXPECT_EQ(stage->WaveDelay, 0);
    EXPECT_EQ(driver.Find<TextScore>("TextScore")->SkillUses, 1);
}

TEST_F(Stage, TheTargetStaysInItsRectangleWithTheCursorHeldThereExceptWhilePaused) {
    driver.StepToControl();
    Player* ship = driver.Ship();
    const struct {
        int32_t aimX, aimY;
        int32_t targetX, targetY;
    } cases[] = {
        {600, 500, 340, 374},
        {-600, -500, -340, -349},
        {100, -100, 100, -100},
        {340, -349, 340, -349},
        {-341, 375, -340, 374},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.aimX << ", " << row.aimY);
        driver.Aim(row.aimX, row.aimY);
        driver.Step();
        EXPECT_EQ(driver.Stage()->TargetX, row.targetX);
        EXPECT_EQ(driver.Stage()->TargetY, row.targetY);
        EXPECT_EQ(ship->GetPositionX(), static_cast<float>(row.targetX));
        EXPECT_EQ(ship->GetPositionY(), static_cast<float>(row.targetY));
        int32_t x = 0;
        int32_t y = 0;
        driver.Cursor(x, y);
        EXPECT_EQ(x, row.targetX);
        EXPECT_EQ(y, row.targetY);
    }

    // While paused the cursor is not held and the ship stands.
    LevelBase::Paused = 1;
    driver.Aim(480, 370);
    driver.Step(3);
    int32_t x = 0;
    int32_t y = 0;
    driver.Cursor(x, y);
    EXPECT_EQ(x, 480);
    EXPECT_EQ(y, 370);
    EXPECT_EQ(ship->GetPositionX(), -340.0f);
    EXPECT_EQ(ship->GetPositionY(), 374.0f);
}

TEST_F(Stage, StarBlasterGivesExactlyAHundredVolleysOfAShotAndTwoFlames) {
    driver.StepToControl();
    driver.Aim(100, -100);
    driver.Step();
    BSprite::Paused = 1;
    LevelBase* stage = driver.Stage();
    stage->StarBlaster = 1;
    stage->StarBlasterVolleys = 0;

    std::set<uint32_t> seenShots;
    std::set<uint32_t> seenFlames;
    NewObjects<PlayerBullet>(driver, "ID_PlayerBullet", seenShots);
    int starVolleys = 0;
    int plainVolleys = 0;
    // The paused shots and flames would stand on the field all the while:
    // each leaves once it has been read, so that frames stay cheap.
    std::vector<Quarrow::GameObject*> read;
    for (int frame = 0; frame < 440; ++frame) {
        for (Quarrow::GameObject* object : read)
            object->Quarrow::GameObject::Destroy();
        read.clear();
        driver.Step();
        const std::vector<PlayerBullet*> shots = NewObjects<PlayerBullet>(driver, "ID_PlayerBullet", seenShots);
        const std::vector<Flame*> flames = NewObjects<Flame>(driver, "ID_Flame", seenFlames);
        read.insert(read.end(), shots.begin(), shots.end());
        read.insert(read.end(), flames.begin(), flames.end());
        ASSERT_LE(shots.size(), 1u);
        if (shots.empty()) {
            ASSERT_TRUE(flames.empty());
            continue;
        }
        EXPECT_EQ(shots[0]->GetPositionX(), 90.0f);
        EXPECT_EQ(shots[0]->GetPositionY(), -98.0f);
        if (flames.empty()) {
            ++plainVolleys;
            continue;
        }
        ASSERT_EQ(plainVolleys, 0) << "a plain volley came between two Star Blaster volleys";
        ASSERT_EQ(flames.size(), 2u);
        EXPECT_EQ(flames[0]->GetPositionX(), 95.0f);
        EXPECT_EQ(flames[1]->GetPositionX(), 85.0f);
        EXPECT_EQ(flames[0]->GetPositionY(), -98.0f);
        EXPECT_EQ(flames[1]->GetPositionY(), -98.0f);
        ++starVolleys;
    }
    EXPECT_EQ(starVolleys, 100);
    EXPECT_EQ(plainVolleys, 10);
    EXPECT_EQ(stage->StarBlaster, 0);
    EXPECT_EQ(stage->StarBlasterVolleys, 100);
}

TEST_F(Stage, BackgroundPiecesStayAScreenApartAndWrapEveryScreenOfTwiceTheirTravel) {
    LevelBase* stage = driver.Stage();
    Quarrow::Sprite* pieces[2] = {stage->Background1.Get(), stage->Background2.Get()};
    ASSERT_NE(pieces[0], nullptr);
    ASSERT_NE(pieces[1], nullptr);
    EXPECT_EQ(pieces[0], driver.Find<Quarrow::Sprite>("BackgroundInstance"));
    EXPECT_EQ(pieces[1]->GetName(), "bg1_2");
    // The stage's first update has moved both once.
    EXPECT_EQ(pieces[0]->GetPositionY(), -4.0f);
    EXPECT_EQ(pieces[1]->GetPositionY(), 764.0f);

    const struct {
        float step;
        int period;
    } cases[] = {{4.0f, 384}, {3.0f, 512}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.step);
        stage->ScrollStep = row.step;
        pieces[0]->SetPositionY(0.0f);
        pieces[1]->SetPositionY(768.0f);
        std::vector<int> wraps[2];
        for (int frame = 1; frame <= 3 * row.period; ++frame) {
            float before[2] = {pieces[0]->GetPositionY(), pieces[1]->GetPositionY()};
            driver.Step();
            for (int piece = 0; piece < 2; ++piece) {
                const float y = pieces[piece]->GetPositionY();
                ASSERT_GT(y, -768.0f);
                ASSERT_LE(y, 768.0f);
                if (y > before[piece])
                    wraps[piece].push_back(frame);
            }
            ASSERT_EQ(std::abs(pieces[0]->GetPositionY() - pieces[1]->GetPositionY()), 768.0f) << frame;
        }
        // The first piece starts half a travel from the bottom.
        EXPECT_EQ(wraps[0], (std::vector<int>{row.period / 2, row.period / 2 + row.period, row.period / 2 + 2 * row.period}));
        EXPECT_EQ(wraps[1], (std::vector<int>{row.period, 2 * row.period, 3 * row.period}));
    }
}

}  // namespace
