/*
 * Configures the application at construction and keeps the level's sound volumes in step with the
 * two option switches. The switches are plain fields that PreUpdate reads on each pass, so a
 * change needs no notification and a newly current level picks up the same settings. The table of
 * sound names decides which switch governs which sound.
 */
#include "Velmora_Velmora.h"

#include "Quarrow_Sound.h"

namespace {

enum class SoundKind { kMusic, kEffect };

// A sound missing from this table keeps whatever volume other code gave it.
struct SoundSwitchRow {
    const char* name;
    SoundKind kind;
};

// The level sounds that follow the options page's switches, in the order
// they are applied.
const SoundSwitchRow kSwitchedSounds[] = {
    {"sound_menu", SoundKind::kMusic},
    {"sound_level1", SoundKind::kMusic},
    {"sound_level1boss", SoundKind::kMusic},
    {"sound_level2", SoundKind::kMusic},
    {"sound_level2boss", SoundKind::kMusic},
    {"sound_level3", SoundKind::kMusic},
    {"sound_level3boss", SoundKind::kMusic},
    {"sound_player_bullet", SoundKind::kEffect},
    {"sound_player_death", SoundKind::kEffect},
    {"sound_heartbeat", SoundKind::kEffect},
    {"sound_monsterbullet", SoundKind::kEffect},
    {"sound_monsterbullet_big", SoundKind::kEffect},
    {"sound_aries", SoundKind::kEffect},
    {"sound_terrorist", SoundKind::kEffect},
    {"sound_taurus_charge", SoundKind::kEffect},
    {"sound_taurus_crash", SoundKind::kEffect},
    {"sound_scorpio", SoundKind::kEffect},
    {"sound_scorpio_elite", SoundKind::kEffect},
    {"sound_sagi", SoundKind::kEffect},
    {"sound_monster_death", SoundKind::kEffect},
    {"sound_blackhole", SoundKind::kEffect},
    {"sound_firebomb", SoundKind::kEffect},
    {"sound_firebomb_throw", SoundKind::kEffect},
    {"sound_freeze_up", SoundKind::kEffect},
    {"sound_freeze_crack", SoundKind::kEffect},
    {"sound_heal", SoundKind::kEffect},
    {"sound_meteorfall", SoundKind::kEffect},
    {"sound_meteorland", SoundKind::kEffect},
    {"sound_mist", SoundKind::kEffect},
    {"sound_tornado", SoundKind::kEffect},
    {"sound_waterwave", SoundKind::kEffect},
};

}  // namespace

Velmora::Velmora(Quarrow::LevelFactory* levelFactory, const Engine::ApplicationSettings& settings,
                 uint32_t startingLevelIndex)
    : Game(levelFactory, settings, startingLevelIndex) {
    // The bosses move and count per frame, so this rate sets the pace of the game: the 90 linger
    // frames of BossDeath last 1.5 seconds at 60.
    SetFrameRate(60.0);
    SetFrameLimit(true);
    SetMasterVolume(1.0f);
    // The world scale is shared by every physics engine.
    GetPhysicsEngine()->SetScale(15.0f);
    GetPhysicsEngine()->SetAccuracy(150);
    SetTitle("Velmora");
    // The joined path is a temporary destroyed at the end of this statement, so the pointer is
    // valid only during the call.
    SetIcon((GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico").c_str());
    MusicOn = 1;
    EffectsOn = 1;
}

Engine::ApplicationSettings Velmora::Settings() {
    Engine::ApplicationSettings settings;
    settings.width = 1024;
    settings.height = 768;
    settings.refreshRate = 60;
    settings.samples = 0;
    settings.fullScreen = true;
    settings.verticalSync = true;
    return settings;
}

// The cast gives null for a null instance as well as for another game class, so callers check the
// result.
Velmora* Velmora::GetGame() { return dynamic_cast<Velmora*>(Quarrow::Game::GetInstance()); }

void Velmora::OnStart() { SetMasterVolume(1.0f); }

void Velmora::PreUpdate(float) {
    const Quarrow::Level* level = GetCurrentLevel();
    // Only layer 1 is searched; sounds kept in other layers are not touched here.
    const Quarrow::Layer* layer = level ? level->GetLayer(1) : nullptr;
    if (!layer)
        return;
    // Only the value 1 counts as on. With MusicOn 1 and EffectsOn 0, "sound_level1" gets 1.0 and
    // "sound_aries" 0.0; a muted sound is not stopped.
    const float music = MusicOn == 1 ? kMusicVolume : 0.0f;
    const float effects = EffectsOn == 1 ? kEffectVolume : 0.0f;
    for (const SoundSwitchRow& row : kSwitchedSounds) {
        if (Quarrow::Sound* sound = layer->FindGameObject<Quarrow::Sound>(row.name))
            sound->SetVolume(row.kind == SoundKind::kMusic ? music : effects);
    }
}

// Every contact stands, with the coefficients the caller preset.
bool Velmora::OnPhysicsContact(Core::Object*, Core::Object*, float*, float*) { return true; }
