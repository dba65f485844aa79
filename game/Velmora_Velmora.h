#pragma once
// The game's application: the fixed configuration of the run, the two sound
// switches of the options page and the per-frame pass that applies them to
// the current level's sounds. Every game class reaches the running game,
// its current level and its engines through Velmora::GetGame.

#include <cstdint>
#include <string>

#include "Quarrow_Game.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Level.h"

class Velmora : public Quarrow::Game {
public:
    // The level the game starts with: the start-up level and its logos.
    static constexpr uint32_t kStartLevelIndex = 4;
    static constexpr float kMusicVolume = 1.0f;
    static constexpr float kEffectVolume = 0.5f;

    Velmora(Quarrow::LevelFactory* levelFactory, const Engine::ApplicationSettings& settings,
            uint32_t startingLevelIndex);

    // 1024 x 768 at 60 Hz, no multisampling, full screen, vertical sync.
    static Engine::ApplicationSettings Settings();
    // The running game, or null before one exists or when it is not this game.
    static Velmora* GetGame();

    void OnStart() override;
    void PreUpdate(float dt) override;
    bool OnPhysicsContact(Core::Object* objectA, Core::Object* objectB, float* restitution,
                          float* friction) override;

    // Written by the options page; nothing keeps them between runs.
    uint8_t MusicOn = 1;
    uint8_t EffectsOn = 1;
};

// The first object of that name and class over the current level's layers in
// index order; null without a current level or a match.
template <class T>
T* FindGameObjectInLevel(const std::string& name) {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    if (!level)
        return nullptr;
    for (size_t index = 0; index < level->GetLayersCount(); ++index) {
        if (T* found = level->GetLayer(index)->FindGameObject<T>(name))
            return found;
    }
    return nullptr;
}
