#pragma once
// The real game for tests: windowed 1024 x 768 and hidden, on scripted input,
// stepped frame by frame with a fixed 1/60 s step, with drawing off unless a
// test reads pixels. Building a stage decodes tens of megapixels of sheets,
// so a suite shares one game: VelmoraSuite builds it once and every test
// starts from a freshly seeded generator and reset class-wide values.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Core_Random.h"
#include "FrameworkTestSupport.h"
#include "LevelTextures.h"
#include "ScriptedGameInput.h"
#include "PAL_Window.h"
#include "Velmora_BSprite.h"
#include "Velmora_BossGemeni.h"
#include "Velmora_Enemy.h"
#include "Velmora_LevelBase.h"
#include "Velmora_MyLevelFactory.h"
#include "Velmora_TemplateRows.h"
#include "Velmora_Velmora.h"

namespace VelmoraTest {

constexpr double kStepMilliseconds = 1000.0 / 60.0;

struct Rgb {
    int r;
    int g;
    int b;
};

// Returns every class-wide value of the game to its start.
inline void ResetClassWideValues() {
    BSprite::Paused = 0;
    LevelBase::Paused = 0;
    Enemy::SharedSpeed = Enemy::kDefaultSharedSpeed;
    BossGemeni::TeleportFadeStep = BossGemeni::kDefaultTeleportFadeStep;
    BossGemeni::BlinkStep = BossGemeni::kDefaultBlinkStep;
    BossGemeni::BossCornerX = BossGemeni::kDefaultBossCornerX;
    BossGemeni::CloneCornerX = BossGemeni::kDefaultCloneCornerX;
}

// The game's factory building one level without the templates of one name,
// for tests of what the game does when an object is missing.
class FactoryWithout : public MyLevelFactory {
public:
    FactoryWithout(uint32_t levelIndex, std::string objectName)
        : levelIndex(levelIndex), objectName(std::move(objectName)) {}
    std::vector<Placement> LevelComposition(uint32_t index) const override {
        std::vector<Placement> placements = MyLevelFactory::LevelComposition(index);
        if (index == levelIndex) {
            std::vector<Placement> kept;
            for (const Placement& placement : placements) {
                if (placement.row->name != objectName)
                    kept.push_back(placement);
            }
            placements.swap(kept);
        }
        return placements;
    }

private:
    uint32_t levelIndex;
    std::string objectName;
};

// Ends the game the sharing suites keep, if any: no two games run at once.
void EndKeptGame();

// One game with its factory.
class GameUnderTest {
public:
    // A factory of the test's own may stand in for the game's.
    explicit GameUnderTest(uint32_t startingLevel = Velmora::kStartLevelIndex, bool rendering = false,
                           MyLevelFactory* levelFactory = nullptr)
        : rendering(rendering) {
        EndKeptGame();
        Engine::ApplicationSettings settings = Velmora::Settings();
        settings.fullScreen = false;
        factory = levelFactory ? levelFactory : new ("VelmoraTestSupport", __LINE__) MyLevelFactory();
        game = new ("VelmoraTestSupport", __LINE__) Velmora(factory, settings, startingLevel);
        game->GetWindow()->SetVisible(false);
        game->SetFrameLimit(false);
        game->SetFixedTimeStep(kStepMilliseconds);
        game->SetRenderingEnabled(rendering);
    }
    ~GameUnderTest() {
        // Textures must be let go before the renderer that caches them.
        pinnedTextures.clear();
        game->Shutdown();
        game = nullptr;
        FrameworkTest::TakeQuitRequest();
    }
    GameUnderTest(const GameUnderTest&) = delete;
    GameUnderTest& operator=(const GameUnderTest&) = delete;

    // Runs whole frames.
    void Step(int frames = 1) {
        for (int frame = 0; frame < frames; ++frame) {
            game->BeginFrame();
            game->Update();
            if (rendering)
                game->EndFrame();
            PinNewLevelsTextures();
        }
    }
    // Switches to a level; it is built at the start of the next frame's work.
    void GoTo(uint32_t levelIndex) {
        if (!game->GetCurrentLevel())
            Step();
        game->RequestLevel(levelIndex);
        Step();
    }
    // One drawn frame; the back buffer is read before it is presented.
    std::vector<uint8_t> StepAndRead() {
        game->SetRenderingEnabled(true);
        game->BeginFrame();
        game->Update();
        std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 3);
        game->GetRenderer()->ReadPixels(pixels.data());
        game->EndFrame();
        game->SetRenderingEnabled(rendering);
        return pixels;
    }
    // A pixel of a read-back in bottom-up window pixels.
    static Rgb PixelAt(const std::vector<uint8_t>& pixels, int32_t x, int32_t y) {
        const uint8_t* pixel = &pixels[(static_cast<size_t>(y) * kWidth + x) * 3];
        return {pixel[0], pixel[1], pixel[2]};
    }

    MyLevelFactory* factory = nullptr;
    Core::SmartPointer<Velmora> game;
    bool rendering;

private:
    // Every level a test builds again finds its sheets in the texture cache,
    // as a player's second visit to a level would not: building a stage
    // decodes and scales tens of megapixels, which tests that switch levels
    // often would otherwise pay each time. What the game does is unchanged.
    void PinNewLevelsTextures() {
        const Quarrow::Level* level = game->GetCurrentLevel();
        if (!level || level == pinnedLevel)
            return;
        pinnedLevel = level;
        pinnedTextures = LevelTextures(*level);
    }

    const Quarrow::Level* pinnedLevel = nullptr;
    std::set<Core::SmartPointer<Renderer::ITexture>> pinnedTextures;
};

// A suite that plays one game, started at the start-up level. Suites that
// clear what they use at every test may share one game (StartGame(true)):
// one game decodes the stages' sheets once, where a game per suite pays for
// them again (many seconds under the sanitizers). A shared game stays for
// the next sharing suite and goes before any other suite starts, or when the
// program ends.
class VelmoraSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartGame(false); }
    static void TearDownTestSuite() {
        if (!gameShared)
            EndGame();
    }
    static void StartGame(bool shared) {
        if (harness && !(shared && gameShared))
            EndGame();
        if (!harness) {
            input = std::make_unique<ScriptedInput>();
            harness = std::make_unique<GameUnderTest>();
        }
        gameShared = shared;
        input->SetButtons(0);
    }
    static void EndGame() {
        harness.reset();
        input.reset();
        gameShared = false;
    }
    void SetUp() override {
        ResetClassWideValues();
        Core::SeedRand(1);
        FrameworkTest::TakeQuitRequest();
    }
    void TearDown() override { FrameworkTest::TakeQuitRequest(); }

    static Velmora& Game() { return *harness->game; }

    static std::unique_ptr<ScriptedInput> input;
    static std::unique_ptr<GameUnderTest> harness;
    static bool gameShared;

private:
    // Ends a game still shared when the last suite has run.
    class SharedGameEnd : public ::testing::Environment {
    public:
        void TearDown() override { EndGame(); }
    };
    static inline ::testing::Environment* const sharedGameEnd = ::testing::AddGlobalTestEnvironment(new SharedGameEnd());
};

inline std::unique_ptr<ScriptedInput> VelmoraSuite::input;
inline std::unique_ptr<GameUnderTest> VelmoraSuite::harness;
inline bool VelmoraSuite::gameShared = false;

class KeptGame : private VelmoraSuite {
public:
    static void End() {
        if (gameShared)
            EndGame();
    }
};
inline void EndKeptGame() { KeptGame::End(); }

}  // namespace VelmoraTest
