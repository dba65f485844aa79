#pragma once
// What the attack skill objects share: the table of what each kind is when a
// live copy is made (its name, damage, speed and the stage sound it starts),
// and the few lookups they all make in the current stage. A stage built
// without a template or a sound makes its objects skip the step that needs
// it.

#include <string>

#include "Core_Object.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Sound.h"
#include "Velmora_BSprite.h"

enum class AttackKind { FireBomb, FBExplosion, Meteor, BlackHole, Tornado, Water, Flame };

struct AttackObjectRow {
    const std::string* liveName;
    // Hit points an enemy loses to it; 0 for the bomb, which hurts nothing.
    int damage;
    // Units per update at the start; 0 for the kinds that stand still.
    float speed;
    // Started from the beginning when the copy is made; null for none.
    const char* creationSound;
    // Whether the copy starts its animation when made.
    bool startsAnimation;
};

const AttackObjectRow& AttackObjectTable(AttackKind kind);

// Names a fresh live copy and starts its sound and animation as its row says;
// the sound started, null when it has none or the stage lacks it.
Quarrow::Sound* StartAttackObject(BSprite& object, AttackKind kind);

// One of the current stage's sounds; null when it has none of that name.
Quarrow::Sound* StageSound(const char* name);
// Starts a stage sound from the beginning; nothing when the stage lacks it.
void PlayStageSound(const char* name);

// Layer 1 of the current level; null without one.
Quarrow::Layer* CurrentObjectLayer();
// Adds a fresh clone to the object layer and places it; without the layer
// the clone is let go and the answer is false.
bool AddToObjectLayer(BSprite& clone, float x, float y);

// Whether the sprite shows the last frame of its current animation; a sheet
// without frames counts as finished, so that its object still ends.
bool ShowsLastFrame(const Quarrow::Sprite& sprite);
