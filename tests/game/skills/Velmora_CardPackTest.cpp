// Card packs: the combination table, the bounce box, the bounces and the
// leaving, a boss pack's fall, the card-icon clean-up and a pack's look.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CardsTestSupport.h"
#include "Tools_ResourceTables.h"
#include "Velmora_CardPack.h"
#include "Velmora_skill_text.h"

namespace {

using CardsTest::CardsSuite;

// A held pair must give the same skill whichever card came first, so each pair is looked up in
// both orders: kinds 0 and 3 give 21 as (0, 3) and as (3, 0).
TEST(CardCombos, TheTableIsSymmetricAndAnythingButAKindGives20) {
    // Row and column are the two kinds.
    const int expected[4][4] = {
        {26, 22, 28, 21},
        {22, 25, 27, 23},
        {28, 27, 30, 29},
        {21, 23, 29, 24},
    };
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(CardPack::GetComboSkill(a, b), expected[a][b]) << a << ", " << b;
            EXPECT_EQ(CardPack::GetComboSkill(b, a), expected[a][b]) << b << ", " << a;
        }
    }
    // The lowest int is written as a subtraction because 2147483648 does not fit an int: negating
    // it gives a wider type, and a braced list of mixed types cannot be looped over.
    for (const int notAKind : {-1, 4, -2147483647 - 1, 2147483647}) {
        // Runs one past the valid kinds on both sides, so pairs with two bad arguments, such as
        // (4, -1), are covered as well as those with one.
        for (int kind = -1; kind < 5; ++kind) {
            EXPECT_EQ(CardPack::GetComboSkill(notAKind, kind), 20) << notAKind << ", " << kind;
            EXPECT_EQ(CardPack::GetComboSkill(kind, notAKind), 20) << kind << ", " << notAKind;
        }
    }
}

// 20 and 31 stand directly outside the named range of 21 to 30, and 20 is also what the
// combination lookup returns for an invalid kind, so that result has to read as blank.
TEST(SkillNames, EachSkillIdHasItsNameAndEverythingElseIsBlank) {
    const struct {
        int id;
        const char* name;
    } names[] = {
        {21, "Solar Bomb"},   {22, "Meteor Blast"},  {23, "Blackhole"},    {24, "Galatic Twister"},
        {25, "Gaia Shield"},  {26, "Star Blaster"},  {27, "Luna Healing"}, {28, "Moon Mist"},
        {29, "Cosmic Freeze"}, {30, "Arctic Eruption"}, {20, "blank"},      {-1, "blank"},
        {31, "blank"},        {0, "blank"},
    };
    for (const auto& row : names)
        EXPECT_EQ(skill_text::SkillName(row.id), row.name) << row.id;
}

using CardPacks = CardsSuite;

// Compares text, since one side is a std::string. The result points into the table itself, so it
// relies on Sheets() handing out storage that outlasts the call. An unknown file gives null, which
// callers assert on before use.
const Tools::SheetEntry* FindSheet(const std::string& file) {
    for (const Tools::SheetEntry& sheet : Tools::Sheets()) {
        if (file == sheet.file)
            return &sheet;
    }
    return nullptr;
}

TEST_F(CardPacks, TheBoxIsThePlayAreaLessHalfTheGeneratedFrame) {
    const Tools::SheetEntry* sheet = FindSheet("CARD_PACK.png");
    ASSERT_NE(sheet, nullptr);
    const Core::SmartPointer<CardPack> pack = LoosePack(0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(pack.Get(), nullptr);
    EXPECT_EQ(pack->FrameWidth, sheet->cellWidth);
    EXPECT_EQ(pack->FrameHeight, sheet->cellHeight);
    // Half a frame comes off each side so that the card's edge, not its centre, meets the border:
    // 350 - 24 / 2 = 338 across and (768 - 32) / 2 = 368 up.
    EXPECT_EQ(pack->BounceWidth, 350 - sheet->cellWidth / 2);
    EXPECT_EQ(pack->BounceHeight, (768 - sheet->cellHeight) / 2);
    // The generated 24 x 32 card.
    EXPECT_EQ(pack->BounceWidth, 338);
    EXPECT_EQ(pack->BounceHeight, 368);
    // Three is the starting value; the hand-driven cases below overwrite it to reach the later
    // stages directly.
    EXPECT_EQ(pack->BouncesLeft, 3);
}

// Updates of a pack driven by hand in the 338 x 368 box, leaving beyond
// 362 x 400.
TEST_F(CardPacks, EdgesTurnAnAxisWhileBouncesAreLeftThenThePackLeaves) {
    // What can be observed of a pack after one update. Positions and speeds are small whole
    // numbers, which floats hold exactly, so the checks can ask for equality.
    struct State {
        float x, y, velocityX, velocityY;
        int bounces;
        bool gone;
    };
    // Each entry of "after" is one update: the pack moves first, then its new position is tested.
    // It is not pulled back to the edge, so 339 stands outside 338 until the turned speed brings
    // it in. Reaching the edge is enough to turn, as at -338, but leaving needs more than the
    // limit: 362 stays and 363 goes. Across is handled before up and down, which decides who gets
    // the last bounce in a corner.
    const struct {
        const char* what;
        State start;
        std::vector<State> after;
    } cases[] = {
        {"(3, 2) near the right edge turns to (-3, 2)",
         {333, 0, 3, 2, 3, false},
         {{336, 2, 3, 2, 3, false}, {339, 4, -3, 2, 2, false}, {336, 6, -3, 2, 2, false}}},
        {"the left and bottom edges count too",
         {-336, -366, -2, -2, 3, false},
         {{-338, -368, 2, 2, 1, false}, {-336, -366, 2, 2, 1, false}}},
        {"a corner spends two bounces",
         {336, 366, 3, 2, 3, false},
         {{339, 368, -3, -2, 1, false}, {336, 366, -3, -2, 1, false}}},
        {"a corner with one bounce left turns only across",
         {336, 366, 3, 2, 1, false},
         {{339, 368, -3, 2, 0, false}, {336, 370, -3, 2, 0, false}}},
        {"after the third bounce it no longer turns",
         {333, 0, 3, 2, 1, false},
         {{336, 2, 3, 2, 1, false}, {339, 4, -3, 2, 0, false}, {336, 6, -3, 2, 0, false}}},
        {"made above the box it flips until its bounces are spent, then flies on",
         {0, 380, 2, 2, 3, false},
         {{2, 382, 2, -2, 2, false},
          {4, 380, 2, 2, 1, false},
          {6, 382, 2, -2, 0, false},
          {8, 380, 2, -2, 0, false},
          {10, 378, 2, -2, 0, false}}},
        {"a spent pack leaves only beyond W + 24",
         {359, 0, 1, 0, 0, false},
         {{360, 0, 1, 0, 0, false}, {361, 0, 1, 0, 0, false}, {362, 0, 1, 0, 0, false}, {363, 0, 1, 0, 0, true}}},
        {"or beyond -(W + 24)",
         {-361, 0, -1, 0, 0, false},
         {{-362, 0, -1, 0, 0, false}, {-363, 0, -1, 0, 0, true}}},
        {"or beyond H + 32",
         {0, 399, 0, 1, 0, false},
         {{0, 400, 0, 1, 0, false}, {0, 401, 0, 1, 0, true}}},
        {"or beyond -(H + 32)",
         {0, -399, 0, -1, 0, false},
         {{0, -400, 0, -1, 0, false}, {0, -401, 0, -1, 0, true}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const Core::SmartPointer<CardPack> pack =
            LoosePack(row.start.x, row.start.y, row.start.velocityX, row.start.velocityY);
        ASSERT_NE(pack.Get(), nullptr);
        // Set after the pack is made, because a new pack starts with three bounces whatever the
        // row needs.
        pack->BouncesLeft = row.start.bounces;
        for (size_t update = 0; update < row.after.size(); ++update) {
            SCOPED_TRACE(update + 1);
            const State& expected = row.after[update];
            // Called directly instead of stepping the harness, so that exactly one update of this
            // pack separates two expected states.
            pack->GameUpdate();
            EXPECT_EQ(pack->GetPositionX(), expected.x);
            EXPECT_EQ(pack->GetPositionY(), expected.y);
            EXPECT_EQ(pack->VelocityX, expected.velocityX);
            EXPECT_EQ(pack->VelocityY, expected.velocityY);
            EXPECT_EQ(pack->BouncesLeft, expected.bounces);
            EXPECT_EQ(pack->IsDestroyRequested(), expected.gone);
        }
    }
}

// By the rules above, the top edge turns it in update 44 at y 370, the right edge in update 90 at
// x 340 and the bottom edge in update 192 at y -370. With no bounces left it passes the left side
// and is gone in update 208 at x -368.
TEST_F(CardPacks, APackLeftToItselfBouncesThreeTimesAndIsGoneOnceOutside) {
    // Far from the ship, whose slots are full anyway.
    ship->Card1 = 3;
    ship->Card2 = 3;
    const Core::SmartPointer<CardPack> pack = LivePack(-200.0f, 150.0f, 6.0f, 5.0f, 1);
    ASSERT_NE(pack.Get(), nullptr);
    // The stage's first update measures the frame again.
    pack->FrameWidth = 0;
    harness->Step();
    // The width was zeroed before the step, so 24 can only come from a new measurement. The
    // position shows that this same frame also moved the pack once.
    EXPECT_EQ(pack->FrameWidth, 24);
    EXPECT_EQ(pack->GetPositionX(), -194.0f);
    EXPECT_EQ(pack->GetPositionY(), 155.0f);
    int frames = 1;
    // The cap ends the loop if the pack never leaves; the checks after it then report the failure
    // instead of the run hanging.
    while (!pack->IsDestroyRequested() && frames < 1000) {
        harness->Step();
        ++frames;
    }
    EXPECT_EQ(pack->BouncesLeft, 0);
    EXPECT_TRUE(pack->IsDestroyRequested());
    const float outX = pack->GetPositionX();
    const float outY = pack->GetPositionY();
    EXPECT_TRUE(outX > 362.0f || outX < -362.0f || outY > 400.0f || outY < -400.0f) << outX << ", " << outY;
    // A destroy request only marks the pack. It takes another frame before the layer no longer
    // lists it.
    harness->Step();
    EXPECT_TRUE(Packs().empty());
}

TEST_F(CardPacks, ABossPackFallsAtTwoToSixPerFrameFromTheTopEdge) {
    // Fixed seeds vary the random kind and speed while keeping a failure repeatable.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Core::SeedRand(seed);
        Stage()->DropBossCardPack();
        const std::vector<CardPack*> packs = Packs();
        ASSERT_EQ(packs.size(), 1u);
        const Core::SmartPointer<CardPack> pack = packs[0];
        EXPECT_EQ(pack->GetPositionY(), 342.0f);
        EXPECT_GE(pack->VelocityY, -6.0f);
        EXPECT_LE(pack->VelocityY, -2.0f);
        EXPECT_GE(pack->Kind, 0);
        EXPECT_LE(pack->Kind, 3);
        // The pack's starting x is not checked by itself: the first frame's comparison holds only
        // if it was 0. Adding the speed once per frame repeats the pack's own float additions, so
        // exact equality can be asked for.
        float x = 0.0f;
        float y = 342.0f;
        for (int frame = 1; frame <= 3; ++frame) {
            harness->Step();
            x += pack->VelocityX;
            y += pack->VelocityY;
            EXPECT_EQ(pack->GetPositionX(), x);
            EXPECT_EQ(pack->GetPositionY(), y);
        }
        // The next seed expects to find exactly one pack, so this one has to be out of the layer
        // before the loop goes on.
        pack->Destroy();
        harness->Step();
    }
}

TEST_F(CardPacks, TheCardHudCleanUpDestroysOnlyPacksNamedAsCardIcons) {
    // Nothing to find: nothing happens.
    Stage()->UpdateCardHud();
    // With both card slots full the ship cannot pick up the packs, so a destroy request can only
    // come from the clean-up.
    ship->Card1 = 3;
    ship->Card2 = 3;
    const Core::SmartPointer<CardPack> first = LivePack(-200.0f, 0.0f, 0.0f, 0.0f, 0);
    const Core::SmartPointer<CardPack> second = LivePack(-150.0f, 0.0f, 0.0f, 0.0f, 1);
    const Core::SmartPointer<CardPack> plain = LivePack(-100.0f, 0.0f, 0.0f, 0.0f, 2);
    ASSERT_NE(first.Get(), nullptr);
    first->SetName("ID_UI_CARD1");
    second->SetName("ID_UI_CARD2");
    // A text of that name is not a card icon.
    const Core::SmartPointer<Quarrow::Text> text = new ("Velmora_CardPackTest", __LINE__) Quarrow::Text("x");
    text->SetName("ID_UI_CARD1");
    Layer1()->AddGameObject(text.Get(), false);
    harness->Step();
    Stage()->UpdateCardHud();
    EXPECT_TRUE(first->IsDestroyRequested());
    EXPECT_TRUE(second->IsDestroyRequested());
    EXPECT_FALSE(plain->IsDestroyRequested());
    EXPECT_FALSE(text->IsDestroyRequested());
    // The clean-up spares these two, and the suite's stage is shared, so they are removed by hand
    // to keep them out of the next test.
    plain->Destroy();
    text->Destroy();
    harness->Step();
}

TEST_F(CardPacks, APackShowsItsKindsColour) {
    const Tools::SheetEntry* sheet = FindSheet("CARD_PACK.png");
    ASSERT_NE(sheet, nullptr);
    ship->Card1 = 3;
    ship->Card2 = 3;
    std::vector<Core::SmartPointer<CardPack>> packs;
    // The cards stand at x -240, -80, 80 and 240. Being 24 wide, they cannot cover each other's
    // probes.
    for (int kind = 0; kind < 4; ++kind)
        packs.push_back(LivePack(-240.0f + 160.0f * kind, -200.0f, 0.0f, 0.0f, kind));
    harness->Step();
    // Standing still for the read-back.
    BSprite::Paused = 1;
    const std::vector<uint8_t> pixels = harness->StepAndRead();
    // The painter fills the cell but for a 1-pixel rim and centres the kind's
    // digit 3/4 of the cell high: the probes stand inside the fill, above
    // and below the digit.
    const int32_t reachX = sheet->cellWidth / 2 - 4;
    const int32_t reachY = sheet->cellHeight * 3 / 8 + 1;
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        const Tools::Rgb expected = Tools::CardColor(kind);
        // Game positions count from the middle of the view and pixels from a corner, hence the
        // added half size. The positions are whole numbers, so the cast loses nothing.
        const int32_t centreX = VelmoraTest::kWidth / 2 + static_cast<int32_t>(packs[kind]->GetPositionX());
        const int32_t centreY = VelmoraTest::kHeight / 2 + static_cast<int32_t>(packs[kind]->GetPositionY());
        for (const int32_t dx : {-reachX, reachX}) {
            for (const int32_t dy : {-reachY, reachY}) {
                const VelmoraTest::Rgb seen = VelmoraTest::GameUnderTest::PixelAt(pixels, centreX + dx, centreY + dy);
                EXPECT_EQ(seen.r, expected.r) << dx << ", " << dy;
                EXPECT_EQ(seen.g, expected.g) << dx << ", " << dy;
                EXPECT_EQ(seen.b, expected.b) << dx << ", " << dy;
            }
        }
    }
    BSprite::Paused = 0;
    for (const auto& pack : packs)
        pack->Destroy();
    harness->Step();
}

}  // namespace
