// A whole game saved and loaded through a memory stream: a level of 2,000
// sprites written by Game::Save, then the world reset and read back by
// Game::Load. Beside it, the same bytes written to and read from a memory
// stream as one block, the floor that the object stream is measured against.

#include <benchmark/benchmark.h>

#include <vector>

#include "Core_File.h"
#include "Quarrow_Game.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Level.h"
#include "Quarrow_LevelFactory.h"
#include "Quarrow_Sprite.h"

namespace {

constexpr int kSprites = 2000;

// One level of one layer holding the sprites in a grid.
class SpriteFactory : public Quarrow::LevelFactory {
public:
    uint32_t GetLevelCount() override { return 1; }
    Quarrow::Level* CreateLevel(uint32_t) override {
        auto* level = new ("Quarrow_GameSaveBenchmarks", __LINE__) Quarrow::Level();
        auto* layer = new ("Quarrow_GameSaveBenchmarks", __LINE__) Quarrow::Layer(0.0f);
        level->AddLayer(layer);
        for (int i = 0; i < kSprites; ++i) {
            auto* sprite = new ("Quarrow_GameSaveBenchmarks", __LINE__) Quarrow::Sprite();
            sprite->SetName("sprite");
            sprite->SetPositionXY(static_cast<float>(i % 50) * 20.0f, static_cast<float>(i / 50) * 20.0f);
            layer->AddGameObject(sprite);
        }
        return level;
    }
    bool GetLevelIndex(const std::string&, uint32_t&) override { return false; }
};

// Opens the game's save and load to the benchmark.
class SavingGame : public Quarrow::Game {
public:
    SavingGame() : Game(new ("Quarrow_GameSaveBenchmarks", __LINE__) SpriteFactory(), Settings(), 0) {
        Update();
        // The sprites start in the level's first tick.
        GetCurrentLevel()->Tick(1.0f / 60.0f);
    }
    static Engine::ApplicationSettings Settings() {
        Engine::ApplicationSettings settings;
        settings.width = 64;
        settings.height = 48;
        settings.fullScreen = false;
        return settings;
    }
    bool LoadFrom(Core::MemoryFile& file) {
        ResetWorld();
        Load(file);
        return !file.HasFailed();
    }
};

std::vector<uint8_t> SavedBytes(SavingGame& game) {
    Core::MemoryFile file;
    game.Save(file);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

void GameSaveLoad(benchmark::State& state) {
    Core::SmartPointer<SavingGame> game = new ("Quarrow_GameSaveBenchmarks", __LINE__) SavingGame();
    const size_t bytes = SavedBytes(*game).size();
    for (auto _ : state) {
        // A stream's object table serves one direction: the load reads a
        // stream of its own over the written bytes.
        Core::MemoryFile out;
        game->Save(out);
        Core::MemoryFile in(out.GetData(), out.GetSize());
        if (!game->LoadFrom(in))
            state.SkipWithError("the save did not load");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes * 2));
    state.counters["bytes"] = static_cast<double>(bytes);
    game->Shutdown();
}
BENCHMARK(GameSaveLoad)->Unit(benchmark::kMillisecond);

void GameSaveLoadRawBytes(benchmark::State& state) {
    Core::SmartPointer<SavingGame> game = new ("Quarrow_GameSaveBenchmarks", __LINE__) SavingGame();
    const std::vector<uint8_t> saved = SavedBytes(*game);
    game->Shutdown();
    game = nullptr;
    std::vector<uint8_t> copy(saved.size());
    for (auto _ : state) {
        Core::MemoryFile out;
        out.Write(saved.data(), saved.size());
        Core::MemoryFile in(out.GetData(), out.GetSize());
        in.Read(copy.data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * saved.size() * 2));
    state.counters["bytes"] = static_cast<double>(saved.size());
}
BENCHMARK(GameSaveLoadRawBytes)->Unit(benchmark::kMillisecond);

}  // namespace
