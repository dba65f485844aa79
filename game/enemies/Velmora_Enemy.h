#pragma once
// The base of every enemy kind and boss: health, contact damage, score and card drops.
// A plain Enemy is also the second body of the third boss.
//
// Every enemy answers the same way to what touches it (the ship's shots and
// Star Blaster's flames, a Solar Bomb, the ship itself) and to the skill
// effects around it (explosions, meteors, black holes, tornados, the shield,
// eruptions); each kind adds its movement and firing after that response.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_Layer.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Bullet;
class Player;

// The numbers a regular kind's copy gives itself, and what its destroy adds.
struct EnemyKind {
    const std::string* name;
    double hp;
    int dropChance;
    double contactDamage;
    int points;
    // Played on the enemy's first destroy; null for none.
    const char* deathSound;
};

class Enemy : public BSprite {
    CORE_DECLARE_CLASS(Enemy)
public:
    // The seven regular kinds, in the order of their table.
    enum class Kind { Enemy1, Enemy2, Enemy1Elite, Terrorist, LeoNormal, LeoNormal2, LeoElite };
    static const EnemyKind& KindTable(Kind kind);

    // The registry's factory: no animations until loaded.
    Enemy() = default;
    // The template the level content builds.
    explicit Enemy(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source but none of its values.
    Enemy(const Enemy& source);

    Enemy* Clone() const override;

    // A value below 1 makes the enemy one that cannot be damaged (-1).
    void SetHP(double value);
    // Clamped to 0..100.
    void SetDropChance(int percent);
    void SetContactDamage(double damage);

    // Lowers HP; a boss still on its entry move cannot die yet.
    void TakeDamage(double amount);
    // Scores, may drop a card pack or leave a Terrorist's blast; once.
    void Destroy() override;
    // A frozen enemy only answers its partners and the skill effects,
    // paused or not; otherwise the gate runs the kind's behaviour.
    void Update(float dt) override;
    // The shared response to contacts and skill effects; every kind calls
    // it first.
    void GameUpdate() override;

    // Whether a destroy was already asked for, in this frame or before.
    bool IsGone() const { return IsDestroyRequested() || IsDestroyed(); }

    // Chance in percent of a card pack when destroyed.
    int DropChance = 0;
    // -1: cannot be damaged.
    double HP = -1.0;
    double ContactDamage = 1.0;
    // The last step a black hole's pull gave the enemy.
    Math::Vector2D PullVelocity;
    // Set while a black hole pulls this frame; the kinds then skip their movement.
    uint8_t Pulled = 0;
    // A black hole's pull does not move the bosses.
    uint8_t Anchored = 0;
    // The health given to SetHP (-1 when the enemy cannot be damaged).
    double MaxHP = -1.0;
    // Set while an ice block holds the enemy.
    uint8_t Frozen = 0;
    // Every hit is ignored while set.
    uint8_t Invulnerable = 0;
    int Points = 0;
    // The regular kind's death sound; null for the others.
    const char* DeathSound = nullptr;

    // The black hole's pull step for every enemy: each new copy sets it to
    // 12, the second boss's copy to its own step.
    static float SharedSpeed;
    static constexpr float kDefaultSharedSpeed = 12.0f;

    // Pulls towards one black hole in reach; true once the enemy is in its
    // middle and has taken its damage.
    bool PullTowards(const Quarrow::GameObject& blackHole, double damage);

protected:
    // A regular kind's copy: its numbers and its identifier.
    void TakeKind(Kind kind);

    // ---- Shared by the kinds -------------------------------------------------------
    // The current level's object layer; null without one.
    static Quarrow::Layer* ObjectLayer();
    // The live ship in the object layer; null without one.
    static Player* LivePlayer();
    // Starts one of the stage's sounds; nothing when the stage has none.
    static void PlaySound(const char* name);
    // A clone of a template of the object layer; null when there is none.
    template <class T>
    static T* CloneFromObjectLayer(const std::string& name) {
        const Quarrow::Layer* layer = ObjectLayer();
        const T* original = layer ? layer->FindGameObject<T>(name) : nullptr;
        return original ? original->Clone() : nullptr;
    }
    // Adds a fresh clone to the object layer at a point; false, with the
    // clone let go, when there is no layer.
    static bool AddToObjectLayer(BSprite& clone, float x, float y);
    // The fire counter: sets the flag and restarts when it reaches the
    // interval, otherwise counts on.
    static void CountToFire(int interval, int& counter, uint8_t& fireNow);
    // Turns a bullet towards the live ship; false when there is none.
    bool AimAtPlayer(Bullet& bullet) const;
    // The angle a sprite facing down is turned by to face along a step.
    static float FacingAngle(double x, double y);

private:
    // False when the enemy's answer ends the whole collision response.
    bool AnswerContacts();
    void AnswerEffects();
    // The boss's entry-finished flag when this enemy bears a boss's name;
    // true otherwise, and for a boss name without its boss in the layer.
    bool BossEntryFinished() const;
    bool IsBossName() const;
    // The Terrorist's blast, above its bottom limit.
    void LeaveTerroristBlast();
};
