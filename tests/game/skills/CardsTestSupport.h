#pragma once
// One first stage for a whole suite, built once and uncovered: each test
// starts with the ship in control at the screen centre under a centred cursor, no enemies
// coming, empty card slots and no card packs about.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Quarrow_Layer.h"
#include "VelmoraTestSupport.h"
#include "Velmora_CardPack.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Player.h"

namespace CardsTest {

class CardsSuite : public VelmoraTest::VelmoraSuite {
protected:
    static void SetUpTestSuite() {
        StartGame(true);
        harness->GoTo(MyLevelFactory::kLevel1);
        // Until the stage has come out of black, which takes 21 updates.
        harness->Step(kFadeInFrames);
    }
    static constexpr int kFadeInFrames = 22;
    void SetUp() override {
        VelmoraSuite::SetUp();
        LevelBase* stage = Stage();
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->Ship.Get(), nullptr);
        // The schedule never starts: no enemy shoots the ship or drops a pack.
        stage->WaveDelay = std::numeric_limits<int>::max();
        stage->Playing = 1;
        stage->ShipControl = 1;
        ship = stage->Ship.Get();
        ship->SetName(ID_Player);
        ship->HP = 100.0;
        ship->Card1 = -1;
        ship->Card2 = -1;
        ship->Skill = -1;
        input->SetButtons(0);
        for (CardPack* pack : Packs())
            pack->Destroy();
        // A fresh game reads no cursor before its first frames have run.
        for (int frame = 0; frame < 2; ++frame) {
            input->SetCursor(VelmoraTest::kWidth / 2, VelmoraTest::kHeight / 2);
            harness->Step();
        }
        ASSERT_EQ(ship->GetPositionX(), 0.0f);
        ASSERT_EQ(ship->GetPositionY(), 0.0f);
        ASSERT_TRUE(Packs().empty());
    }
    static LevelBase* Stage() { return LevelBase::GetCurrent(); }
    static Quarrow::Layer* Layer1() { return Game().GetCurrentLevel()->GetLayer(1); }

    static std::vector<CardPack*> Packs() {
        std::vector<Core::Object*> objects;
        Layer1()->GetGameObjectsByName(ID_CardPack, objects);
        std::vector<CardPack*> packs;
        for (Core::Object* object : objects) {
            if (auto* pack = dynamic_cast<CardPack*>(object))
                packs.push_back(pack);
        }
        return packs;
    }

    // A copy of the stage's pack, not in any layer, for driving by hand.
    static Core::SmartPointer<CardPack> LoosePack(float x, float y, float velocityX, float velocityY) {
        const auto* original = Layer1()->FindGameObject<CardPack>("CardPackInstance");
        EXPECT_NE(original, nullptr);
        if (!original)
            return nullptr;
        Core::SmartPointer<CardPack> pack = original->Clone();
        pack->PlaceAt(x, y);
        pack->VelocityX = velocityX;
        pack->VelocityY = velocityY;
        return pack;
    }
    // The same, placed in the object layer, held so that a test may look at
    // it after the layer let go.
    Core::SmartPointer<CardPack> LivePack(float x, float y, float velocityX, float velocityY, int kind) {
        Core::SmartPointer<CardPack> pack = LoosePack(x, y, velocityX, velocityY);
        if (!pack)
            return nullptr;
        Layer1()->AddGameObject(pack.Get(), false);
        pack->Kind = kind;
        pack->SetCurrentFrameIndex(static_cast<uint32_t>(kind), false);
        return pack;
    }

    Player* ship = nullptr;
};

}  // namespace CardsTest
