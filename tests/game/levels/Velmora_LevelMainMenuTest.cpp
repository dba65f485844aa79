// The main menu level: its start, the keyboard, the help and credits pages,
// quitting, and a menu built without one of its objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/MainMenuTestSupport.h"

namespace {

using VelmoraTest::GameUnderTest;
using VelmoraTest::MainMenuSuite;
using VelmoraTest::MenuDriver;

// Drives the running main menu with scripted keys and mouse moves and reads the outcome from its
// layer and fields: which objects are visible, which frame a button shows, the selection and the
// help page index. Tests on the shared fixture restart the menu when a case needs a clean state.
// Two tests build their own game instead: one has to destroy it, the other needs a factory that
// leaves a named object out. Quit requests outlast a menu restart, so a test that causes one also
// takes it.
class MainMenu : public MainMenuSuite {};

TEST_F(MainMenu, StartsOnTheMainPageWithItsMusic) {
    std::vector<Core::Object*> objects;
    driver.Layer1()->CollectGameObjects(objects);
    size_t templates = 0;
    // Sounds add 0 and everything else adds 1, so the 23 does not depend on how many sounds the
    // layer holds.
    for (Core::Object* object : objects)
        templates += dynamic_cast<Quarrow::Sound*>(object) ? 0 : 1;
    EXPECT_EQ(templates, 23u);

    // Two black screens; the one added first, the 7th, is found.
    std::vector<Core::Object*> blackScreens;
    driver.Layer1()->GetGameObjectsByName("UI_BlackScreen", blackScreens);
    ASSERT_EQ(blackScreens.size(), 2u);
    // Guards objects[6] below, which would read past the end of a shorter list.
    ASSERT_GE(objects.size(), 7u);
    EXPECT_EQ(objects[6], blackScreens[0]);
    EXPECT_EQ(driver.Find<UI_LoadingScreen>("UI_BlackScreen"), blackScreens[0]);

    const Quarrow::Sound* music = driver.Find<Quarrow::Sound>("sound_menu");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->GetLooping());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->GetVolume(), 1.0f);
    // The volume set on the sound must also have reached the source that plays it, so both are
    // checked; the source is dereferenced next and must not be null.
    ASSERT_NE(music->GetSource(), nullptr);
    EXPECT_EQ(music->GetSource()->GetGain(), 1.0f);

    EXPECT_TRUE(GUI::HUD::GetInstance()->IsCursorVisible());
    for (const std::string& name : VelmoraTest::MainPageNames())
        EXPECT_TRUE(driver.Visible(name)) << name;
    std::vector<std::string> hidden = {"HelpPage", "BtnNext", "BtnPrevious", "BtnMainMenu", "CreditsPage", "BtnBack"};
    // The two iterators come from two calls, so OptionPageNames has to return a reference to one
    // lasting container; returned by value, they would not form a range.
    hidden.insert(hidden.end(), VelmoraTest::OptionPageNames().begin(), VelmoraTest::OptionPageNames().end());
    for (const std::string& name : hidden)
        EXPECT_FALSE(driver.Visible(name)) << name;
    EXPECT_EQ(driver.Menu()->Selection, -1);
    EXPECT_EQ(driver.Menu()->HelpPageIndex, 0);
}

TEST_F(MainMenu, ArrowsSelectWithWrapAndReturnActsOnTheSelection) {
    LevelMainMenu* menu = driver.Menu();
    // Return with nothing selected does nothing.
    driver.Press(Input::kKeyReturn);
    EXPECT_FALSE(driver.Visible("HelpPage"));
    EXPECT_FALSE(driver.Visible("OptionScreen"));

    // Each row starts from the selection the row before it left, so their order counts. Down takes
    // -1 to 0, Up wraps 0 to 4 and Down wraps 4 back to 0. The last row must end on 3,
    // "BtnCredits", for the Return that follows the loop.
    const struct {
        int32_t key;
        int32_t selection;
        const char* lit;
    } moves[] = {
        {Input::kKeyDown, 0, "BtnStart"},   {Input::kKeyUp, 4, "BtnExit"},    {Input::kKeyDown, 0, "BtnStart"},
        {Input::kKeyDown, 1, "BtnOptions"}, {Input::kKeyDown, 2, "BtnHelp"},  {Input::kKeyDown, 3, "BtnCredits"},
        {Input::kKeyDown, 4, "BtnExit"},    {Input::kKeyDown, 0, "BtnStart"}, {Input::kKeyUp, 4, "BtnExit"},
        {Input::kKeyUp, 3, "BtnCredits"},
    };
    for (const auto& move : moves) {
        driver.Press(move.key);
        EXPECT_EQ(menu->Selection, move.selection) << move.lit;
        // All five buttons are looked at after each move, so a light left on at the previous
        // selection fails as well as a missing one.
        for (const std::string& name : menu->MenuButtonNames)
            EXPECT_EQ(driver.Frame(name), name == move.lit ? 1u : 0u) << move.lit << ": " << name;
    }

    // Return on "BtnCredits", then on "BtnHelp" while the credits are open:
    // the keyboard does not ask the hidden buttons.
    driver.Press(Input::kKeyReturn);
    EXPECT_TRUE(driver.Visible("CreditsPage"));
    driver.Press(Input::kKeyUp);
    ASSERT_EQ(menu->Selection, 2);
    driver.Press(Input::kKeyReturn);
    EXPECT_TRUE(driver.Visible("HelpPage"));
    EXPECT_TRUE(driver.Visible("CreditsPage"));
}

TEST_F(MainMenu, DigitsCountOnlyInAFrameWhereNothingElseActed) {
    struct Case {
        const char* what;
        std::vector<int32_t> keys;
        // The level that the digit should start a fade to, or null when an arrow in the same frame
        // keeps the digit from counting.
        const char* target;
    };
    const int32_t two = Input::kKey0 + 2;
    const int32_t three = Input::kKey0 + 3;
    const std::vector<Case> cases = {
        {"2 alone", {two}, "Level2"},
        {"3 alone", {three}, "Level3"},
        {"2 and 3: the 2 wins", {two, three}, "Level2"},
        {"with Down", {two, Input::kKeyDown}, nullptr},
        {"with Up", {three, Input::kKeyUp}, nullptr},
        {"with Return and no selection", {two, Input::kKeyReturn}, "Level2"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // A case may leave a fade running or a button selected. The last case needs no selection,
        // or its Return would act on a button.
        driver.Restart();
        // The keys are set on the input directly so that all of a case's keys are down in the same
        // step.
        for (int32_t key : row.keys)
            input->SetKey(key, true);
        harness->Step();
        driver.ReleaseAll();
        harness->Step();
        // Both levels are checked in each case, so with 2 and 3 held the test also sees that
        // "Level3" is not fading. The null test comes first because a std::string must not be
        // built from a null target.
        for (const char* level : {"Level2", "Level3"})
            EXPECT_EQ(driver.FadingTo(level), row.target && std::string(row.target) == level) << level;
    }
    // A selected button takes Return before the digit.
    driver.Restart();
    // Up with nothing selected lands on the last button, "BtnExit", so Return acting on it shows
    // as a quit request while the 2 starts no fade.
    driver.Press(Input::kKeyUp);
    input->SetKey(Input::kKeyReturn, true);
    input->SetKey(two, true);
    harness->Step();
    driver.ReleaseAll();
    EXPECT_FALSE(driver.FadingTo("Level2"));
    EXPECT_TRUE(FrameworkTest::TakeQuitRequest());
}

// The selection and the light are separate states. An arrow key sets both, hovering resets only
// the selection, and a button goes dark when the mouse leaves it, which cannot happen to one the
// mouse never entered.
TEST_F(MainMenu, HoveringClearsTheSelectionButTheKeyboardLightStaysUntilPassedOver) {
    LevelMainMenu* menu = driver.Menu();
    // Two presses go from -1 to 0 and then to 1, which is "BtnOptions".
    driver.Press(Input::kKeyDown);
    driver.Press(Input::kKeyDown);
    ASSERT_EQ(driver.Frame("BtnOptions"), 1u);
    // Over "BtnHelp": the selection goes, "BtnOptions" stays lit.
    driver.MoveTo(0, -259);
    harness->Step();
    EXPECT_EQ(menu->Selection, -1);
    EXPECT_EQ(driver.Frame("BtnHelp"), 1u);
    EXPECT_EQ(driver.Frame("BtnOptions"), 1u);
    driver.MoveAway();
    harness->Step(2);
    EXPECT_EQ(driver.Frame("BtnHelp"), 0u);
    EXPECT_EQ(driver.Frame("BtnOptions"), 1u);
    // Once passed over, it goes dark when the mouse leaves.
    driver.MoveTo(0, -206);
    harness->Step();
    driver.MoveAway();
    harness->Step();
    EXPECT_EQ(driver.Frame("BtnOptions"), 0u);
}

TEST_F(MainMenu, HelpPagesStayWithinTheirThreePages) {
    LevelMainMenu* menu = driver.Menu();
    // Compares the index, the page's frame and the buttons together, since they have to change as
    // one: "BtnPrevious" is hidden on page 0, "BtnNext" on page 2, and page 1 shows both.
    const auto expectPage = [&](int32_t page, bool previous, bool next) {
        EXPECT_EQ(menu->HelpPageIndex, page);
        EXPECT_EQ(driver.Frame("HelpPage"), static_cast<uint32_t>(page));
        EXPECT_EQ(driver.Visible("BtnPrevious"), previous);
        EXPECT_EQ(driver.Visible("BtnNext"), next);
        EXPECT_TRUE(driver.Visible("BtnMainMenu"));
    };
    driver.ClickOn("BtnHelp");
    expectPage(0, false, true);
    for (const std::string& name : VelmoraTest::MainPageNames())
        EXPECT_FALSE(driver.Visible(name)) << name;
    driver.ClickOn("BtnNext");
    expectPage(1, true, true);
    driver.ClickOn("BtnNext");
    expectPage(2, true, false);
    // A hidden "BtnNext" takes no click, and the operation itself stops at 2.
    driver.Click(462, -352);
    menu->NextHelpPage();
    expectPage(2, true, false);
    driver.ClickOn("BtnPrevious");
    expectPage(1, true, true);
    // The first call goes from 1 to 0; the second must stay at 0 and not reach -1.
    menu->PreviousHelpPage();
    menu->PreviousHelpPage();
    expectPage(0, false, true);
    menu->NextHelpPage();
    menu->NextHelpPage();

    // Left on page 2, opened again on page 0.
    driver.ClickOn("BtnMainMenu");
    EXPECT_FALSE(driver.Visible("HelpPage"));
    for (const std::string& name : VelmoraTest::MainPageNames())
        EXPECT_TRUE(driver.Visible(name)) << name;
    driver.ClickOn("BtnHelp");
    expectPage(0, false, true);
}

TEST_F(MainMenu, CreditsOpenAndCloseOverTheMainPage) {
    driver.ClickOn("BtnCredits");
    EXPECT_TRUE(driver.Visible("CreditsPage"));
    EXPECT_TRUE(driver.Visible("BtnBack"));
    for (const std::string& name : VelmoraTest::MainPageNames())
        EXPECT_FALSE(driver.Visible(name)) << name;
    driver.ClickOn("BtnBack");
    EXPECT_FALSE(driver.Visible("CreditsPage"));
    EXPECT_FALSE(driver.Visible("BtnBack"));
    for (const std::string& name : VelmoraTest::MainPageNames())
        EXPECT_TRUE(driver.Visible(name)) << name;
}

TEST_F(MainMenu, EscapeQuitsFromEveryPage) {
    const struct {
        const char* page;
        const char* opener;
    } pages[] = {{"main", nullptr}, {"help", "BtnHelp"}, {"credits", "BtnCredits"}, {"options", "BtnOptions"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page);
        driver.Restart();
        if (page.opener)
            driver.ClickOn(page.opener);
        // A request left from the page before, or caused by the opener, would let the check after
        // Escape pass without Escape having done anything.
        EXPECT_FALSE(FrameworkTest::TakeQuitRequest());
        driver.Press(Input::kKeyEscape);
        EXPECT_TRUE(FrameworkTest::TakeQuitRequest());
    }
    // "BtnExit" and Return on it quit too.
    driver.Restart();
    driver.ClickOn("BtnExit");
    EXPECT_TRUE(FrameworkTest::TakeQuitRequest());
    // Away from the buttons, whose hover would clear the selection.
    driver.MoveAway();
    driver.Press(Input::kKeyUp);
    driver.Press(Input::kKeyReturn);
    EXPECT_TRUE(FrameworkTest::TakeQuitRequest());
}

TEST(MainMenuQuit, EscapeEndsTheRunAndTheGameShutsDownCleanly) {
    VelmoraTest::ScriptedInput input;
    // Held by pointer so that the game can be destroyed in the middle of the test; a plain local
    // would still be alive at the last check.
    auto harness = std::make_unique<GameUnderTest>();
    MenuDriver driver(*harness, input);
    driver.Restart();
    driver.Press(Input::kKeyEscape);
    EXPECT_TRUE(FrameworkTest::TakeQuitRequest());
    // As the program does after the quit message.
    harness.reset();
    // The driver was built on the destroyed game, so nothing may go through it any more; only the
    // static instance is read.
    EXPECT_EQ(Quarrow::Game::GetInstance(), nullptr);
}

// The game's factory building the main menu without the templates of a name
// that the test may change between builds.
class MenuFactoryLacking : public MyLevelFactory {
public:
    // Filters the base class's list by the current value of the name, so a change takes effect at
    // the next build. Every placement with that name goes, which matters for "UI_BlackScreen" as
    // the menu has two. The order of the rest is kept.
    std::vector<Placement> LevelComposition(uint32_t index) const override {
        std::vector<Placement> placements = MyLevelFactory::LevelComposition(index);
        std::vector<Placement> kept;
        for (const Placement& placement : placements) {
            // Other levels pass whole; the row's name is read only for the main menu, as the first
            // condition settles the rest.
            if (index != kLevelMainMenu || placement.row->name != missing)
                kept.push_back(placement);
        }
        return kept;
    }
    std::string missing;
};

// A menu built without one object runs on; only what needs the object is
// skipped. Each row builds the menu again without its object, in one game
// that decodes the sheets once.
TEST(MainMenuWithoutAnObject, RunsOnAndSkipsOnlyWhatNeedsIt) {
    const struct {
        const char* missing;
        // A plain function pointer: the lambdas below capture nothing and work only on the driver
        // and the game they are given.
        void (*check)(MenuDriver& driver, Velmora& game);
    } cases[] = {
        {"OptionScreen",
         [](MenuDriver& driver, Velmora&) {
             driver.ClickOn("BtnOptions");
             // The radios hide themselves and the main page keeps its clicks.
             EXPECT_FALSE(driver.Visible("Radio_BGM_ON"));
             EXPECT_EQ(driver.Find<MenuButton>("BtnStart")->IgnoreClicks, 0);
             driver.ClickOn("BtnHelp");
             EXPECT_TRUE(driver.Visible("HelpPage"));
         }},
        {"Radio_BGM_ON",
         [](MenuDriver& driver, Velmora& game) {
             driver.ClickOn("BtnOptions");
             driver.ClickOn("Radio_BGM_OFF");
             EXPECT_EQ(game.MusicOn, 0);
             EXPECT_EQ(driver.Frame("Radio_BGM_OFF"), 1u);
             driver.ClickOn("BtnOk");
             EXPECT_FALSE(driver.Visible("Radio_BGM_OFF"));
         }},
        {"HelpPage",
         [](MenuDriver& driver, Velmora&) {
             // The index and the buttons must follow the clicks even with no page object to show a
             // frame: "BtnNext" still moves 0 to 1 and brings up "BtnPrevious".
             driver.ClickOn("BtnHelp");
             driver.ClickOn("BtnNext");
             EXPECT_EQ(driver.Menu()->HelpPageIndex, 1);
             EXPECT_TRUE(driver.Visible("BtnPrevious"));
             driver.ClickOn("BtnMainMenu");
             EXPECT_TRUE(driver.Visible("BtnStart"));
         }},
        {"UI_BlackScreen",
         [](MenuDriver& driver, Velmora& game) {
             // Both ways into a stage are tried, the button and the digit, and neither may leave
             // the menu without the black screen. The long run after the checks gives a late level
             // change time to show.
             driver.ClickOn("BtnStart");
             driver.Press(Input::kKey0 + 2);
             EXPECT_EQ(game.GetCurrentLevel()->GetName(), "LevelMainMenu");
         }},
    };
    // A shared game still kept would take its input away from ours.
    VelmoraTest::EndKeptGame();
    VelmoraTest::ScriptedInput input;
    // The pointer is kept so that the name can be changed between builds while the harness goes on
    // using the same factory.
    auto* factory = new ("Velmora_LevelMainMenuTest", __LINE__) MenuFactoryLacking();
    // Declared after the input, so it is destroyed first and the input outlives the game.
    GameUnderTest harness(Velmora::kStartLevelIndex, false, factory);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.missing);
        // The rows share one game, so whatever an earlier row changed has to be put back before
        // the next build.
        VelmoraTest::ResetClassWideValues();
        Core::SeedRand(1);
        // The "Radio_BGM_ON" row switches the music off; without this the rows after it would
        // start with MusicOn at 0.
        harness.game->MusicOn = 1;
        harness.game->EffectsOn = 1;
        // Has to be set before the restart, as the menu's composition is read while it is being
        // built.
        factory->missing = row.missing;
        MenuDriver driver(harness, input);
        driver.Restart();
        // Shows that the filter took effect. A name that matched no placement would leave the menu
        // complete, and the row would prove nothing.
        ASSERT_EQ(driver.Find<Quarrow::GameObject>(row.missing), nullptr);
        row.check(driver, *harness.game);
        // Return on "BtnOptions", then on "BtnHelp".
        for (int32_t key : {Input::kKeyDown, Input::kKeyDown, Input::kKeyReturn, Input::kKeyDown, Input::kKeyReturn})
            driver.Press(key);
        // Gives anything the keys and clicks began time to play out, so trouble that shows only
        // some frames later still falls within this row.
        harness.Step(300);
        EXPECT_EQ(harness.game->GetCurrentLevel()->GetName(), "LevelMainMenu");
        EXPECT_NE(driver.Find<Quarrow::Sound>("sound_menu"), nullptr);
    }
}

}  // namespace
