#pragma once
// A suite on the first stage: each test starts on a freshly built "Level1"
// with the buttons up and the cursor at the screen centre, and reads the
// stage's objects from its object layer.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "PAL_SystemInput.h"
#include "VelmoraTestSupport.h"
#include "Velmora_Level1.h"
#include "Velmora_Player.h"

namespace VelmoraTest {

// Reads and drives a game that plays a stage.
class StageDriver {
public:
    StageDriver(GameUnderTest& harness, ScriptedInput& input) : harness(harness), input(input) {}

    // Builds the stage afresh: its OnStart and first update run in one frame.
    void Restart(uint32_t levelIndex = MyLevelFactory::kLevel1) {
        input.SetButtons(0);
        Aim(0, 0);
        harness.GoTo(levelIndex);
    }
    void Step(int frames = 1) { harness.Step(frames); }
    // The schedule never starts: no enemy comes to shoot the ship, score or
    // drop a pack unless the test places it.
    void HoldTheWaves() { Stage()->WaveDelay = std::numeric_limits<int>::max(); }
    // Copies a template into the object layer at a place. A still copy keeps
    // the template's mark, which stops the game behaviour of its class (an
    // enemy neither moves nor fires) while the stage still finds it by name.
    template <class T>
    T* AddCopy(const std::string& templateName, float x, float y, bool still = false) {
        const T* source = Find<T>(templateName);
        EXPECT_NE(source, nullptr) << templateName;
        if (!source)
            return nullptr;
        Core::SmartPointer<T> copy = source->Clone();
        copy->IsTemplate = still ? 1 : 0;
        Layer1()->AddGameObject(copy.Get(), false);
        copy->PlaceAt(x, y);
        return copy.Get();
    }
    // Steps until the ship has control; the number of frames it took.
    int StepToControl(int limit = 200) {
        int frames = 0;
        while (!Stage()->ShipControl && frames < limit) {
            Step();
            ++frames;
        }
        return frames;
    }

    // The cursor at a point of the screen, from its centre (y up).
    void Aim(int32_t x, int32_t y) { input.SetCursor(x + kWidth / 2, y + kHeight / 2); }
    // Where the game left the cursor, from the screen centre.
    void Cursor(int32_t& x, int32_t& y) {
        input.GetCursor(x, y);
        x -= kWidth / 2;
        y -= kHeight / 2;
    }
    // The left button down for one frame, then up for one.
    void Click() {
        input.SetButtons(PAL::kMouseLeft);
        Step();
        input.SetButtons(0);
        Step();
    }

    LevelBase* Stage() const { return dynamic_cast<LevelBase*>(harness.game->GetCurrentLevel()); }
    Quarrow::Layer* Layer1() const { return harness.game->GetCurrentLevel()->GetLayer(1); }
    template <class T>
    T* Find(const std::string& name) const {
        return Layer1()->FindGameObject<T>(name);
    }
    // The layer's objects of a name, in the order they entered it.
    template <class T = Quarrow::GameObject>
    std::vector<T*> All(const std::string& name) const {
        std::vector<Core::Object*> objects;
        Layer1()->GetGameObjectsByName(name, objects);
        std::vector<T*> found;
        for (Core::Object* object : objects) {
            if (T* typed = dynamic_cast<T*>(object))
                found.push_back(typed);
        }
        return found;
    }
    size_t Count(const std::string& name) const { return All(name).size(); }
    Player* Ship() const { return Stage()->Ship.Get(); }

private:
    GameUnderTest& harness;
    ScriptedInput& input;
};

// A suite on the shared game; every test starts on a fresh first stage.
class StageSuite : public VelmoraSuite {
protected:
    static void SetUpTestSuite() { StartGame(true); }
    void SetUp() override {
        VelmoraSuite::SetUp();
        Game().MusicOn = 1;
        Game().EffectsOn = 1;
        driver.Restart();
    }

    StageDriver driver{*harness, *input};
};

}  // namespace VelmoraTest
