#pragma once
// A stage's schedule of spawns, ticked by the stage once a frame. Each record
// in turn becomes a live enemy: the kind's template is found in the target
// layer, cloned, placed at the record's point and added to the layer. The
// wave counts ticks, not time: ticks the stage does not make (pause, its
// opening wait) do not advance it.

#include <cstdint>
#include <string>
#include <vector>

#include "Core_Object.h"
#include "Quarrow_Layer.h"
#include "Velmora_Spawn.h"

class EnemyWave : public Core::Object {
    CORE_DECLARE_CLASS(EnemyWave)
public:
    // The registry's factory: an empty, stopped wave without a layer.
    EnemyWave() = default;
    // An empty, stopped wave spawning into the layer, which it does not own.
    explicit EnemyWave(Quarrow::Layer* layer);

    // A new, empty object: nothing is copied.
    EnemyWave* Clone() const override;

    // Appends a record; the first one also sets the wave's delay.
    void AddSpawn(int32_t delayFrames, const std::string& enemyName, float x, float y);
    // Lets the wave run; counters and index stay where they are, so a
    // finished wave stays finished.
    void Start();
    // One tick of the schedule: count, or spawn the next record, or stop
    // once every record has spawned.
    void Update();

    // The template a record's enemy name clones: the first identifier of the
    // kinds' table equal to the name decides; any other name gives the
    // default kind's template.
    static const std::string& TemplateNameFor(const std::string& enemyName);

    const std::vector<Spawn>& GetRecords() const { return records; }
    int32_t GetCount() const { return static_cast<int32_t>(records.size()); }
    int32_t GetIndex() const { return index; }
    int32_t GetDelay() const { return delay; }
    int32_t GetFrameCounter() const { return frameCounter; }
    bool IsRunning() const { return running != 0; }
    Quarrow::Layer* GetLayer() const { return targetLayer; }

private:
    void SpawnNext();

    // Frames counted since the last spawn, or since the start.
    int32_t frameCounter = 0;
    // Frames to count before the next spawn.
    int32_t delay = 100;
    // The next record to spawn.
    int32_t index = 0;
    std::vector<Spawn> records;
    Quarrow::Layer* targetLayer = nullptr;
    uint8_t running = 0;
};
