/*
 * Gives the attack skill objects their common start and their lookups in the running stage. A copy
 * constructor passes its kind to StartAttackObject, which reads the table row and applies name,
 * sound and animation; damage and speed are read from the same row by the classes themselves. The
 * lookups answer null or do nothing when the stage lacks the thing asked for.
 */
#include "Velmora_AttackObject.h"

#include "Velmora_Identifiers.h"
#include "Velmora_Velmora.h"

namespace {

// The members of each kind as its copy sets them, in the order of AttackKind.
const AttackObjectRow kAttackObjects[] = {
    // live name        damage  speed  creation sound           starts animation
    {&ID_FireBomb,      0,      12.0f, "sound_firebomb_throw",  false},
    {&ID_FBExplosion,   10,     0.0f,  "sound_firebomb",        true},
    {&ID_Meteor,        30,     0.0f,  "sound_meteorfall",      true},
    {&ID_Blackhole,     5,      0.0f,  "sound_blackhole",       true},
    {&ID_Tornado,       20,     3.0f,  "sound_tornado",         false},
    {&ID_Water,         10,     0.0f,  "sound_waterwave",       false},
    {&ID_Flame,         1,      10.0f, nullptr,                 false},
};

}  // namespace

// The kind is used directly as the index, without a range check, so a new kind needs its row at
// the same position.
const AttackObjectRow& AttackObjectTable(AttackKind kind) { return kAttackObjects[static_cast<int>(kind)]; }

Quarrow::Sound* StartAttackObject(BSprite& object, AttackKind kind) {
    const AttackObjectRow& row = AttackObjectTable(kind);
    object.SetName(*row.liveName);
    Quarrow::Sound* sound = row.creationSound ? StageSound(row.creationSound) : nullptr;
    if (sound)
        sound->Play(true);
    if (row.startsAnimation)
        object.Play(true);
    return sound;
}

Quarrow::Sound* StageSound(const char* name) { return FindGameObjectInLevel<Quarrow::Sound>(name); }

void PlayStageSound(const char* name) {
    if (Quarrow::Sound* sound = StageSound(name))
        sound->Play(true);
}

Quarrow::Layer* CurrentObjectLayer() {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    return level ? level->GetLayer(1) : nullptr;
}

// The clone must come from the heap and be held by nobody else yet. After a false answer it may
// already be freed, so the caller must not touch it.
bool AddToObjectLayer(BSprite& clone, float x, float y) {
    // Held here, so that a clone no layer takes is freed.
    const Core::SmartPointer<BSprite> held = &clone;
    Quarrow::Layer* layer = CurrentObjectLayer();
    if (!layer)
        return false;
    layer->AddGameObject(&clone, false);
    if (clone.GetLayer() != layer)
        return false;
    clone.PlaceAt(x, y);
    return true;
}

bool ShowsLastFrame(const Quarrow::Sprite& sprite) {
    // Zero frames is tested first because the count is unsigned and 0 - 1 would wrap around. With
    // 8 frames the answer turns true at index 7.
    const uint32_t frames = sprite.GetFramesCount(sprite.GetCurrentAnimationIndex());
    return frames == 0 || sprite.GetCurrentFrameIndex() == frames - 1;
}
