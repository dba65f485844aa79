#pragma once
// A layer of enemy templates for driving waves directly, without a stage:
// every kind a record can name, made through the class registry and named
// as the level content names its templates. No game runs, so the objects
// have no collision bodies and nothing draws.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Core_ClassRegistry.h"
#include "Quarrow_Game.h"
#include "Quarrow_Layer.h"
#include "VelmoraTestSupport.h"
#include "Velmora_BSprite.h"
#include "Velmora_EnemyWave.h"

namespace WaveTest {

struct TemplateKind {
    const char* className;
    const char* templateName;
};

// The templates the level content builds for the kinds a schedule names,
// and Sagi2's, which no record can reach.
inline const std::vector<TemplateKind>& EnemyTemplates() {
    static const std::vector<TemplateKind> kinds = {
        {"Enemy1", "Enemy1Instance"},         {"BossAeries", "BossAeriesInstance"},
        {"Enemy1Elite", "Enemy1EliteInstance"}, {"Terrorist", "TerroristInstance"},
        {"LeoNormal", "LeoNormalInstance"},   {"LeoElite", "LeoEliteInstance"},
        {"LeoNormal2", "LeoNormal2Instance"}, {"Enemy2", "Enemy2Instance"},
        {"Sagi", "SagiInstance"},             {"Sagi2", "Sagi2Instance"},
        {"SagiElite", "SagiEliteInstance"},   {"Scorpio", "ScorpioInstance"},
        {"ScorpioElite", "ScorpioEliteInstance"}, {"BossTaurus", "BossTaurusInstance"},
        {"BossGemeni", "BossGemeniInstance"}, {"Pisces1", "Pisces1Instance"},
        {"Pisces2", "Pisces2Instance"},       {"PiscesElite", "PiscesEliteInstance"},
    };
    return kinds;
}

// One enemy a wave added to its layer.
struct Spawned {
    int tick;
    std::string className;
    std::string name;
    float x;
    float y;
};

inline bool operator==(const Spawned& a, const Spawned& b) {
    return a.tick == b.tick && a.className == b.className && a.name == b.name && a.x == b.x && a.y == b.y;
}

inline std::ostream& operator<<(std::ostream& out, const Spawned& spawned) {
    return out << "tick " << spawned.tick << " " << spawned.className << " \"" << spawned.name << "\" ("
               << spawned.x << ", " << spawned.y << ")";
}

class WaveLayer : public ::testing::Test {
protected:
    void SetUp() override {
        // A running game would give the objects collision bodies and the
        // layer's release would clear its collision layer's geometry. A game
        // kept by the suites before this one ends first.
        VelmoraTest::EndKeptGame();
        ASSERT_EQ(Quarrow::Game::GetInstance(), nullptr);
        layer = new ("WaveTestSupport", __LINE__) Quarrow::Layer();
    }

    // Adds the templates of every kind but the one named.
    void AddTemplates(const std::string& leftOut = "") {
        for (const TemplateKind& kind : EnemyTemplates()) {
            if (kind.templateName != leftOut)
                AddTemplate(kind.className, kind.templateName);
        }
    }
    void AddTemplate(const char* className, const std::string& templateName) {
        auto* made = dynamic_cast<Quarrow::GameObject*>(Core::ClassRegistry::CreateObject(className));
        ASSERT_NE(made, nullptr) << className;
        made->SetName(templateName);
        if (auto* sprite = dynamic_cast<BSprite*>(made))
            sprite->IsTemplate = 1;
        // Far from every record's place, so a copy left there would show.
        made->SetPositionXY(9999.0f, 9999.0f);
        layer->AddGameObject(made);
        ++templateCount;
    }

    // Ticks a started wave until it stops, at most the given number of ticks,
    // and lists the enemies it added, each with its tick.
    std::vector<Spawned> Run(EnemyWave& wave, int maxTicks = 100000) {
        std::vector<Spawned> spawned;
        Collect(spawned, 0);
        spawned.clear();
        for (lastTick = 1; lastTick <= maxTicks && wave.IsRunning(); ++lastTick) {
            wave.Update();
            Collect(spawned, lastTick);
        }
        --lastTick;
        return spawned;
    }
    // The objects added since the last look, counted as added on that tick.
    void Collect(std::vector<Spawned>& spawned, int tick) {
        std::vector<Core::Object*> objects;
        layer->CollectStartingGameObjects(objects);
        for (size_t i = seen; i < objects.size(); ++i) {
            auto* object = dynamic_cast<Quarrow::GameObject*>(objects[i]);
            spawned.push_back({tick, object->GetClassName(), object->GetName(), object->GetPositionX(),
                               object->GetPositionY()});
        }
        seen = objects.size();
    }

    Core::SmartPointer<Quarrow::Layer> layer;
    size_t templateCount = 0;
    // The last tick Run made: the one that stopped the wave, when it stopped.
    int lastTick = 0;

private:
    size_t seen = 0;
};

}  // namespace WaveTest
