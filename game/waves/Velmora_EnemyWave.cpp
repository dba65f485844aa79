/*
 * Works through a list of spawn records, one tick at a time. AddSpawn fills the list, Start sets
 * the wave running, and each Update does one thing: it stops the wave, counts a tick, or spawns
 * the record at index. SpawnNext takes over that record's delay as the next wait and clones the
 * matching template into the target layer.
 */
#include "Velmora_EnemyWave.h"

#include "Velmora_Enemy.h"
#include "Velmora_Identifiers.h"

CORE_DEFINE_CLASS(EnemyWave, "EnemyWave", "Velmora_EnemyWave")

namespace {

const std::string kDefaultTemplate = "Enemy1Instance";

struct KindTemplate {
    const std::string& identifier;
    const std::string templateName;
};

// Compared in this order. Sagi2 shares "ID_Sagi", so a record never names it.
const KindTemplate kKindTemplates[] = {
    {ID_Enemy1, "Enemy1Instance"},
    {ID_AeriesBoss, "BossAeriesInstance"},
    {ID_Enemy1Elite, "Enemy1EliteInstance"},
    {ID_Terrorist, "TerroristInstance"},
    {ID_LeoNormal, "LeoNormalInstance"},
    {ID_LeoElite, "LeoEliteInstance"},
    {ID_LeoNormal2, "LeoNormal2Instance"},
    {ID_Enemy2, "Enemy2Instance"},
    {ID_Sagi, "SagiInstance"},
    {ID_SagiElite, "SagiEliteInstance"},
    {ID_SCORPIO, "ScorpioInstance"},
    {ID_ScorpioElite, "ScorpioEliteInstance"},
    {ID_TaurusBoss, "BossTaurusInstance"},
    {ID_BossGemeni, "BossGemeniInstance"},
    {ID_Pisces1, "Pisces1Instance"},
    {ID_Pisces2, "Pisces2Instance"},
    {ID_PiscesElite, "PiscesEliteInstance"},
};

}  // namespace

EnemyWave* EnemyWave::Clone() const { return new ("Velmora_EnemyWave", __LINE__) EnemyWave(); }

EnemyWave::EnemyWave(Quarrow::Layer* layer) : targetLayer(layer) {}

void EnemyWave::AddSpawn(int32_t delayFrames, const std::string& enemyName, float x, float y) {
    records.emplace_back();
    records.back().Set(delayFrames, enemyName, x, y);
    // Only the first record sets the opening wait; later delays take effect when their own record
    // spawns.
    if (records.size() == 1)
        delay = delayFrames;
}

void EnemyWave::Start() { running = 1; }

void EnemyWave::Update() {
    if (!running)
        return;
    // Checked before the delay, so the wave stops on the tick after its last spawn, whatever delay
    // that record carries. An empty wave stops on its first tick.
    if (index >= GetCount()) {
        running = 0;
        return;
    }
    // A delay of 30 uses up 30 counting ticks and the spawn falls on the 31st. With a delay of 0
    // the next record follows on the very next tick, never on the same one.
    if (frameCounter < delay) {
        ++frameCounter;
        return;
    }
    SpawnNext();
    // Moves on even when SpawnNext found no layer or template, so a missing enemy cannot hold up
    // the schedule.
    ++index;
    frameCounter = 0;
}

const std::string& EnemyWave::TemplateNameFor(const std::string& enemyName) {
    for (const KindTemplate& kind : kKindTemplates) {
        if (kind.identifier == enemyName)
            return kind.templateName;
    }
    return kDefaultTemplate;
}

void EnemyWave::SpawnNext() {
    const Spawn& record = records[static_cast<size_t>(index)];
    // The wait after a spawn is the record's own, even when its enemy is missing.
    delay = record.delay;
    if (!targetLayer)
        return;
    const Enemy* original = targetLayer->FindGameObject<Enemy>(TemplateNameFor(record.enemyName));
    if (!original)
        return;
    // Held while it is added, so a copy the layer refuses is freed.
    const Core::SmartPointer<Enemy> enemy = original->Clone();
    enemy->PlaceAt(record.x, record.y);
    targetLayer->AddGameObject(enemy, false, nullptr);
}
