#pragma once
// What every boss needs of the stage it fights on: the object layer where
// its shots, reinforcements and death go, and the one way clones get there.

#include "Core_Object.h"
#include "Quarrow_Layer.h"

namespace BossStage {

// The current level's object layer; null without one.
Quarrow::Layer* ObjectLayer();

// How many quarters of its hit points a boss has lost, 0 to 3, compared in
// single precision as the first two bosses choose their phases.
int QuartersLost(double hp, double maxHp);

// A clone of the original, added to the object layer and placed at the
// point; null when the original or the layer is missing.
template <class T>
T* CloneAt(const T* original, float x, float y) {
    Quarrow::Layer* layer = ObjectLayer();
    if (!original || !layer)
        return nullptr;
    Core::SmartPointer<T> clone = original->Clone();
    if (!clone)
        return nullptr;
    layer->AddGameObject(clone.Get(), false);
    clone->PlaceAt(x, y);
    return clone.Get();
}

}  // namespace BossStage
