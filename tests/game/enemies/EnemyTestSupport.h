#pragma once
// The first stage held for enemy tests, built once per suite: played, the
// ship in control in the lower left corner where it neither fires nor dies,
// the wave schedule held back. Each test starts from a field cleared of every
// live gameplay object but the ship, removed without their own destroy steps.
// Most tests call an enemy's steps directly; those about contacts step whole
// frames, as a hit reaches an enemy one frame after the collision pass.

#include <gtest/gtest.h>

#include <string>

#include "Core_Random.h"
#include "FieldTestSupport.h"
#include "Velmora_Identifiers.h"
#include "Velmora_TextScore.h"

namespace EnemyTest {

class EnemySuite : public VelmoraTest::FieldSuite {
protected:
    void SetUp() override {
        FieldSuite::SetUp();
        ClearTheField();
        Core::SeedRand(1);
    }

    // The ship follows the cursor, from the screen centre (y up).
    static void AimShip(int x, int y) {
        input->SetCursor(VelmoraTest::kWidth / 2 + x, VelmoraTest::kHeight / 2 + y);
    }

    // A skill effect standing still: marked as a template, so that its own
    // behaviour never runs, while enemies still find it by its name.
    template <class T>
    Core::SmartPointer<T> StillEffect(const std::string& templateName, float x, float y) {
        Core::SmartPointer<T> effect = Spawn<T>(templateName, x, y);
        if (effect) {
            effect->IsTemplate = 1;
            effect->Play(false);
        }
        return effect;
    }
    TextScore* Score() const { return layer->FindGameObject<TextScore>("TextScore"); }
};

}  // namespace EnemyTest
