#pragma once
// The first stage held for the attack skill objects' tests, built once per
// suite: played, the ship in control in the lower left corner where it
// neither fires nor dies, the wave schedule held back. Each test starts from
// a field cleared of every live gameplay object but the ship. Most tests
// call an object's update directly; those about enemies or the animation
// step whole frames, as the framework advances animations and an enemy
// answers a contact one frame after the collision pass.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Core_Random.h"
#include "FieldTestSupport.h"

namespace AttackObjectsTest {

class AttackObjectsSuite : public VelmoraTest::FieldSuite {
protected:
    void SetUp() override {
        FieldSuite::SetUp();
        ClearTheField();
        Core::SeedRand(1);
    }
    void TearDown() override {
        for (const auto& looping : loopingSounds)
            looping.first->SetLooping(looping.second);
        loopingSounds.clear();
        FieldSuite::TearDown();
    }

    // A stage sound stopped and made to loop until the test ends: it then
    // plays exactly from a Play to a Stop, however long a frame takes.
    Quarrow::Sound* WatchedSound(const std::string& name) {
        Quarrow::Sound* sound = FindSound(name);
        EXPECT_NE(sound, nullptr) << name;
        if (!sound)
            return nullptr;
        loopingSounds.emplace_back(sound, sound->GetLooping());
        sound->Stop();
        sound->SetLooping(true);
        return sound;
    }

    std::vector<std::pair<Core::SmartPointer<Quarrow::Sound>, bool>> loopingSounds;
};

}  // namespace AttackObjectsTest
