// The level classes as the level factory makes them, before they start.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "Core_Object.h"
#include "Velmora_Level3.h"
#include "Velmora_LevelBase.h"
#include "Velmora_LevelMainMenu.h"

namespace {

using Core::SmartPointer;

// Makes level objects by class name through the class registry and reads their fields at once,
// without starting a level, so the checks see the state that construction alone leaves. Each test
// casts the made object to the type whose fields it reads and goes on only if the cast succeeded.
TEST(LevelClassesTest, EachStageKnowsItsNumberAndScrollStepAndIsNotPlayedYet) {
    struct Row {
        const char* className;
        int levelNumber;
        float scrollStep;
    };
    const Row rows[] = {{"LevelBase", 1, 4.0f}, {"Level1", 1, 4.0f}, {"Level2", 2, 4.0f}, {"Level3", 3, 3.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        SmartPointer<Core::Object> made = Core::ClassRegistry::CreateObject(row.className);
        // The cast gives null if the made class is not a LevelBase, and the assert then ends the
        // test before a field is read.
        const auto* stage = dynamic_cast<const LevelBase*>(made.Get());
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->LevelNumber, row.levelNumber);
        EXPECT_EQ(stage->ScrollStep, row.scrollStep);
        EXPECT_EQ(stage->Playing, 0);
    }
    SmartPointer<Level3> third = new ("Velmora_LevelClassesTest", __LINE__) Level3();
    EXPECT_EQ(third->Mist1, nullptr);
    EXPECT_EQ(third->Mist2, nullptr);
}

TEST(LevelClassesTest, TheMainMenuKnowsItsButtonsInKeyboardOrderWithNoneSelected) {
    SmartPointer<Core::Object> made = Core::ClassRegistry::CreateObject("LevelMainMenu");
    const auto* menu = dynamic_cast<const LevelMainMenu*>(made.Get());
    ASSERT_NE(menu, nullptr);
    const std::array<std::string, 5> expected = {"BtnStart", "BtnOptions", "BtnHelp", "BtnCredits", "BtnExit"};
    EXPECT_EQ(menu->MenuButtonNames, expected);
    // -1 lies outside the name list's indexes 0 to 4, so it cannot be taken for "BtnStart" at 0.
    EXPECT_EQ(menu->Selection, -1);
}

}  // namespace
