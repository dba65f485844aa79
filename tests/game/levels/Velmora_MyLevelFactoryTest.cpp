// The level factory: the five levels by index and name, and what each
// builder makes of its row of the level table.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Collision_Engine.h"
#include "Collision_Layer.h"
#include "LevelTextures.h"
#include "VelmoraTestSupport.h"
#include "Velmora_TemplateRecipe.h"

namespace {

using VelmoraTest::GameUnderTest;
using VelmoraTest::ScriptedInput;

// Records every static collision file a build hands a layer, and can point
// one of them at a file that does not exist.
class RecordingFactory : public MyLevelFactory {
public:
    // One collision read: the name of the layer it was meant for and the bare file name, without
    // its directory.
    struct Read {
        std::string layer;
        std::string file;
    };
    // Notes the read, then passes it on to the real factory, so the build goes on as usual. Only a
    // file whose bare name equals missingFile gets a changed path, with ".missing" appended.
    void ReadStaticCollision(Quarrow::Layer* layer, const std::string& path) override {
        // Without a backslash in the path, rfind gives npos, and npos + 1 wraps to 0, so the whole
        // path counts as the file name.
        const std::string file = path.substr(path.rfind('\\') + 1);
        // Recorded before the redirect and under the original name, so a file made missing still
        // counts as a read.
        reads.push_back({layer->GetName(), file});
        MyLevelFactory::ReadStaticCollision(layer, file == missingFile ? path + ".missing" : path);
    }
    // Grows across builds and is never cleared; a level built twice leaves its files here twice.
    std::vector<Read> reads;
    // A bare file name, compared whole. It has to be set before the frame that builds the level,
    // or that build reads the real file.
    std::string missingFile;
};

// The collision grid expected of one layer. In each row below, columns and rows are the whole
// hundreds of the width and height plus one: 1024 by 768 gives 11 by 8, and an exact 900 still
// gives 10.
struct Grid {
    float left;
    float bottom;
    int32_t width;
    int32_t height;
    int32_t columns;
    int32_t rows;
};

// What one level should look like once built. layerNames and grids run in parallel, both indexed
// by the layer's position, so they must have the same length.
struct LevelExpectation {
    uint32_t index;
    const char* name;
    // Kept apart from name because the two differ for the start-up level: class Level_Intro, name
    // LevelIntro.
    const char* className;
    std::vector<const char*> layerNames;
    std::vector<Grid> grids;
    // Expected of red, green and blue alike; alpha is checked separately as 1. The value 0.2509804
    // is 64 / 255.
    float clearGrey;
};

// A 1024 by 768 rectangle centred on the origin, from -512 to 512 across and from -384 to 384 up.
const Grid kScreen{-512.0f, -384.0f, 1024, 768, 11, 8};

// The build test visits the rows from top to bottom, so reordering them also changes the list of
// file reads it expects.
const std::vector<LevelExpectation> kLevels = {
    {0, "Level1", "Level1", {"Level1_HUD", "layer1", "layer2", "layer3"},
     {{-500.0f, -300.0f, 900, 666, 10, 7}, {-1583.0f, -1157.0f, 3557, 1880, 36, 19},
      {-400.0f, -300.0f, 800, 600, 9, 7}, {-400.0f, -300.0f, 800, 600, 9, 7}},
     0.2509804f},
    {1, "LevelMainMenu", "LevelMainMenu", {"LevelMainMenu_HUD", "layer1", "layer2"},
     {kScreen, {-1557.0f, -384.0f, 2836, 1071, 29, 11}, kScreen}, 0.2509804f},
    {2, "Level2", "Level2", {"Level2_HUD", "layer1", "layer2"},
     {kScreen, {-1639.0f, -516.0f, 3047, 1260, 31, 13}, kScreen}, 0.2509804f},
    {3, "Level3", "Level3", {"Level3_HUD", "layer1", "layer2"},
     {kScreen, {-1665.0f, -548.0f, 3246, 1355, 33, 14}, kScreen}, 0.2509804f},
    {4, "LevelIntro", "Level_Intro", {"LevelIntro_HUD", "layer1", "layer2"},
     {kScreen, {-1136.0f, -768.0f, 2160, 1520, 22, 16}, kScreen}, 0.0f},
};

// Indexed by layer position and shared by all levels: those with three layers use the first three
// entries, and only Level1 reaches the fourth. A level with a fifth layer would need another entry
// here.
const float kDepths[] = {0.0f, 0.0f, 927.058f, 0.001f};

TEST(MyLevelFactoryNames, MatchExactlyTheFiveLevelNames) {
    MyLevelFactory factory;
    EXPECT_EQ(factory.GetLevelCount(), 5u);
    const char* const names[] = {"Level1", "LevelMainMenu", "Level2", "Level3", "LevelIntro"};
    for (uint32_t expected = 0; expected < 5; ++expected) {
        // Starts at a value that is no level's index, so a lookup that returns true without
        // writing the index fails the next check.
        uint32_t index = 99;
        EXPECT_TRUE(factory.GetLevelIndex(names[expected], index)) << names[expected];
        EXPECT_EQ(index, expected);
        EXPECT_EQ(MyLevelFactory::GetLevelName(expected), names[expected]);
    }
    // Near misses in case, underscore, trailing space and number, plus the empty name: the match
    // must be exact, and a failed lookup must leave the caller's index as it was.
    for (const char* unknown : {"levelintro", "Level_Intro", "", "Level1 ", "Level4"}) {
        uint32_t index = 77;
        EXPECT_FALSE(factory.GetLevelIndex(unknown, index)) << unknown;
        EXPECT_EQ(index, 77u) << unknown;
    }
}

TEST(MyLevelFactoryFields, StartEmptyAndAreForgottenByAReset) {
    MyLevelFactory factory;
    const auto expectEmpty = [&factory]() {
        for (uint32_t i = 0; i < MyLevelFactory::kLevelCount; ++i) {
            EXPECT_EQ(factory.levels[i], nullptr);
            EXPECT_EQ(factory.levelCameras[i], nullptr);
        }
        EXPECT_EQ(factory.viewport, nullptr);
        EXPECT_EQ(factory.hudLayer, nullptr);
        EXPECT_EQ(factory.layer1, nullptr);
        EXPECT_EQ(factory.layer2, nullptr);
        EXPECT_EQ(factory.layer3, nullptr);
    };
    expectEmpty();
    for (Collision2D::CollisionActor* actor : factory.collisionActors)
        EXPECT_EQ(actor, nullptr);

    ScriptedInput input;
    auto* built = new ("Velmora_MyLevelFactoryTest", __LINE__) MyLevelFactory();
    GameUnderTest harness(MyLevelFactory::kLevel1, false, built);
    harness.Step();
    // Checked before the reset, since null fields afterwards prove nothing unless the build had
    // filled them. Level1 is used because it is the level with a fourth layer to fill layer3.
    EXPECT_NE(built->levels[0], nullptr);
    EXPECT_NE(built->layer3, nullptr);
    built->ResetLevelObjects();
    for (uint32_t i = 0; i < MyLevelFactory::kLevelCount; ++i) {
        EXPECT_EQ(built->levels[i], nullptr);
        EXPECT_EQ(built->levelCameras[i], nullptr);
    }
    EXPECT_EQ(built->viewport, nullptr);
    EXPECT_EQ(built->hudLayer, nullptr);
    EXPECT_EQ(built->layer1, nullptr);
    EXPECT_EQ(built->layer2, nullptr);
    EXPECT_EQ(built->layer3, nullptr);
}

TEST(MyLevelFactoryBuild, BuildsEachLevelFromItsRow) {
    ScriptedInput input;
    auto* factory = new ("Velmora_MyLevelFactoryTest", __LINE__) RecordingFactory();
    GameUnderTest harness(MyLevelFactory::kLevelIntro, false, factory);
    Velmora& game = *harness.game;
    std::vector<std::string> files;
    for (const LevelExpectation& expected : kLevels) {
        SCOPED_TRACE(expected.name);
        // The harness starts on the start-up level, so the last row builds that level a second
        // time.
        harness.GoTo(expected.index);
        Quarrow::Level* level = game.GetCurrentLevel();
        ASSERT_NE(level, nullptr);
        EXPECT_STREQ(level->GetClassName(), expected.className);
        EXPECT_EQ(level->GetName(), expected.name);
        EXPECT_FALSE(level->GetClearBackBuffer());
        EXPECT_EQ(factory->levels[expected.index], level);

        // Layers: names, indexes, depths and collision grids of cell size 100.
        ASSERT_EQ(level->GetLayersCount(), expected.layerNames.size());
        // The count asserted above keeps position inside the level's layers and the expected
        // grids.
        for (size_t position = 0; position < expected.layerNames.size(); ++position) {
            SCOPED_TRACE(position);
            const Quarrow::Layer* layer = level->GetLayer(position);
            EXPECT_EQ(layer->GetName(), expected.layerNames[position]);
            EXPECT_EQ(layer->GetIndex(), static_cast<int>(position));
            EXPECT_EQ(layer->GetZOrder(), kDepths[position]);
            // The layer holds only a collision ID; its grid belongs to the collision engine's
            // layer of that ID.
            const Collision2D::CollisionGrid& grid =
                game.GetCollisionEngine()->GetLayer(layer->GetCollisionId())->GetGrid();
            const Grid& want = expected.grids[position];
            EXPECT_EQ(grid.GetOrigin().x, want.left);
            EXPECT_EQ(grid.GetOrigin().y, want.bottom);
            EXPECT_EQ(grid.GetWidth(), want.width);
            EXPECT_EQ(grid.GetHeight(), want.height);
            EXPECT_EQ(grid.GetColumns(), want.columns);
            EXPECT_EQ(grid.GetRows(), want.rows);
            EXPECT_EQ(grid.GetCellSize(), 100.0f);
        }
        EXPECT_EQ(factory->hudLayer, level->GetLayer(0));
        EXPECT_EQ(factory->layer1, level->GetLayer(1));
        EXPECT_EQ(factory->layer2, level->GetLayer(2));
        // The other levels have only positions 0 to 2, so there is no layer to compare layer3
        // with.
        if (expected.index == MyLevelFactory::kLevel1) {
            EXPECT_EQ(factory->layer3, level->GetLayer(3));
        }

        // The camera in layer 2 and the one viewport through it.
        auto* camera = level->GetLayer(2)->FindGameObject<Quarrow::Camera>("camera0");
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(factory->levelCameras[expected.index], camera);
        EXPECT_EQ(camera->GetFOV(), 45.0f);
        EXPECT_EQ(camera->GetPositionX(), 0.0f);
        EXPECT_EQ(camera->GetPositionY(), 0.0f);
        ASSERT_EQ(level->GetViewportsCount(), 1u);
        const Quarrow::Viewport* viewport = level->GetViewport(0);
        EXPECT_EQ(factory->viewport, viewport);
        EXPECT_EQ(viewport->GetCamera(), camera);
        EXPECT_EQ(viewport->GetX(), 0);
        EXPECT_EQ(viewport->GetY(), 0);
        EXPECT_EQ(viewport->GetWidth(), 1024);
        EXPECT_EQ(viewport->GetHeight(), 768);
        const Math::Color& clear = viewport->GetClearColor();
        EXPECT_EQ(clear.r, expected.clearGrey);
        EXPECT_EQ(clear.g, expected.clearGrey);
        EXPECT_EQ(clear.b, expected.clearGrey);
        EXPECT_EQ(clear.a, 1.0f);
    }

    // Every layer read its own file, in layer order; the start-up level was
    // built first, at the first frame.
    std::vector<std::string> reads;
    // Joining layer and file into one string lets a single comparison check the number of reads,
    // their order and which layer got which file.
    for (const RecordingFactory::Read& read : factory->reads)
        reads.push_back(read.layer + " " + read.file);
    // Files are named by level index and layer position, so level4 is the start-up level. Its
    // three reads open the list and close it again; with Level1's four and three for each other
    // level that makes 19.
    const std::vector<std::string> expected = {
        "LevelIntro_HUD level4_layer0.txt", "layer1 level4_layer1.txt", "layer2 level4_layer2.txt",
        "Level1_HUD level0_layer0.txt", "layer1 level0_layer1.txt", "layer2 level0_layer2.txt",
        "layer3 level0_layer3.txt", "LevelMainMenu_HUD level1_layer0.txt", "layer1 level1_layer1.txt",
        "layer2 level1_layer2.txt", "Level2_HUD level2_layer0.txt", "layer1 level2_layer1.txt",
        "layer2 level2_layer2.txt", "Level3_HUD level3_layer0.txt", "layer1 level3_layer1.txt",
        "layer2 level3_layer2.txt", "LevelIntro_HUD level4_layer0.txt", "layer1 level4_layer1.txt",
        "layer2 level4_layer2.txt"};
    EXPECT_EQ(reads, expected);
}

TEST(MyLevelFactoryBuild, IndexesPastTheLevelsBuildNothingAndAMissingFileStopsNoBuild) {
    ScriptedInput input;
    auto* factory = new ("Velmora_MyLevelFactoryTest", __LINE__) RecordingFactory();
    // Set before the first step, which builds the level and reads its files.
    factory->missingFile = "level4_layer1.txt";
    GameUnderTest harness(MyLevelFactory::kLevelIntro, false, factory);
    harness.Step();
    Quarrow::Level* level = harness.game->GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetLayersCount(), 3u);
    EXPECT_EQ(factory->reads.size(), 3u);

    // 5 is the first index past the levels, and -1 converts to the largest uint32_t, so both ends
    // of the invalid range are tried.
    EXPECT_EQ(factory->CreateLevel(5), nullptr);
    EXPECT_EQ(factory->CreateLevel(static_cast<uint32_t>(-1)), nullptr);
    // Nothing of the level built last was touched.
    EXPECT_EQ(factory->levels[4], level);
    EXPECT_EQ(factory->layer1, level->GetLayer(1));
}

}  // namespace

namespace {

// The sheets a build hands the texture cache to decode ahead are exactly the
// pictures its level's sprites draw from: none is missed, none decoded for
// nothing.
TEST(MyLevelFactoryBuild, PicturesDecodedAheadAreThoseTheLevelDrawsFrom) {
    ScriptedInput input;
    GameUnderTest harness(MyLevelFactory::kLevelIntro, false);
    for (uint32_t index = 0; index < MyLevelFactory::kLevelCount; ++index) {
        SCOPED_TRACE(MyLevelFactory::GetLevelName(index));
        harness.GoTo(index);
        ASSERT_NE(harness.game->GetCurrentLevel(), nullptr);
        // A set, because several textures may come from the same file and their order does not
        // matter here.
        std::set<std::string> drawn;
        for (const auto& texture : VelmoraTest::LevelTextures(*harness.game->GetCurrentLevel()))
            drawn.insert(texture->GetFileName());
        const std::vector<std::string> named = TemplatePictureFiles(MyLevelFactory::Composition(index));
        // Equality fails both for a picture drawn but not named and for one named but not drawn.
        // Turning the list into a set means a file named twice goes unnoticed.
        EXPECT_EQ(std::set<std::string>(named.begin(), named.end()), drawn);
    }
}

}  // namespace
