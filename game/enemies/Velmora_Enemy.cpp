#include "Velmora_Enemy.h"

#include <algorithm>
#include <cmath>

#include "Quarrow_CollisionQuery.h"
#include "Quarrow_Sound.h"
#include "Velmora_BlackHole.h"
#include "Velmora_BossAeries.h"
#include "Velmora_BossGemeni.h"
#include "Velmora_BossTaurus.h"
#include "Velmora_Bullet.h"
#include "Velmora_FBExplosion.h"
#include "Velmora_FireBomb.h"
#include "Velmora_Flame.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Meteor.h"
#include "Velmora_Player.h"
#include "Velmora_PlayerBullet.h"
#include "Velmora_Shield.h"
#include "Velmora_Terrorist.h"
#include "Velmora_TerroristExplosion.h"
#include "Velmora_TextScore.h"
#include "Velmora_Tornado.h"
#include "Velmora_Velmora.h"
#include "Velmora_Water.h"

CORE_DEFINE_CLASS(Enemy, "Enemy", "Velmora_Enemy")

float Enemy::SharedSpeed = Enemy::kDefaultSharedSpeed;

namespace {

constexpr const char* kMonsterDeath = "sound_monster_death";

// The seven regular kinds, in the order of Enemy::Kind.
const EnemyKind kRegularKinds[] = {
    // name             HP    drop %  contact  points  death sound
    {&ID_Enemy1,        25.0, 30,     5.0,     100,    kMonsterDeath},
    {&ID_Enemy2,        25.0, 30,     5.0,     150,    kMonsterDeath},
    {&ID_Enemy1Elite,   60.0, 70,     10.0,    300,    kMonsterDeath},
    {&ID_Terrorist,     20.0, 30,     100.0,   350,    nullptr},
    {&ID_LeoNormal,     25.0, 30,     5.0,     250,    kMonsterDeath},
    {&ID_LeoNormal2,    25.0, 30,     5.0,     250,    kMonsterDeath},
    {&ID_LeoElite,      75.0, 70,     10.0,    500,    kMonsterDeath},
};

// ---- Stage A: what touches the enemy ---------------------------------------------------

// Each answers one partner name; false ends the whole collision response.
bool AnswerShot(Enemy& enemy, Quarrow::GameObject& partner) {
    if (auto* shot = dynamic_cast<PlayerBullet*>(&partner)) {
        shot->Spent = 1;
        enemy.TakeDamage(shot->Damage);
    }
    return true;
}

bool AnswerFlame(Enemy& enemy, Quarrow::GameObject& partner) {
    if (auto* flame = dynamic_cast<Flame*>(&partner)) {
        flame->Spent = 1;
        enemy.TakeDamage(flame->Damage);
    }
    return true;
}

// The current level's object layer; null without one.
Quarrow::Layer* ObjectLayerOfLevel() {
    const Velmora* game = Velmora::GetGame();
    const Quarrow::Level* level = game ? game->GetCurrentLevel() : nullptr;
    return level && level->GetLayersCount() > 1 ? level->GetLayer(1) : nullptr;
}

// Adds a fresh clone to the object layer at a point; without the layer the
// clone is let go.
bool AddAt(BSprite& clone, float x, float y) {
    Core::SmartPointer<BSprite> held = &clone;
    Quarrow::Layer* layer = ObjectLayerOfLevel();
    if (!layer)
        return false;
    layer->AddGameObject(&clone, false);
    clone.PlaceAt(x, y);
    return true;
}

// The bomb explodes where it is and deals no damage itself.
bool AnswerBomb(Enemy&, Quarrow::GameObject& partner) {
    auto* bomb = dynamic_cast<FireBomb*>(&partner);
    // A bomb another enemy set off in this frame has exploded already.
    if (!bomb || bomb->IsDestroyRequested())
        return true;
    if (FBExplosion* explosion = bomb->CreateExplosion())
        AddAt(*explosion, bomb->GetPositionX(), bomb->GetPositionY());
    bomb->Destroy();
    return true;
}

// A Terrorist dives into the ship and blows up instead of hurting it.
bool AnswerShip(Enemy& enemy, Quarrow::GameObject& partner) {
    if (enemy.GetName() == ID_Terrorist) {
        enemy.Destroy();
        return false;
    }
    if (auto* ship = dynamic_cast<Player*>(&partner))
        ship->TakeDamage(enemy.ContactDamage);
    return true;
}

struct ContactRow {
    const std::string* partnerName;
    bool (*answer)(Enemy& enemy, Quarrow::GameObject& partner);
};

const ContactRow kContacts[] = {
    {&ID_PlayerBullet, AnswerShot},
    {&ID_Flame, AnswerFlame},
    {&ID_FireBomb, AnswerBomb},
    {&ID_Player, AnswerShip},
};

// ---- Stage B: skill effects around the enemy -------------------------------------------

bool Within(const Quarrow::GameObject& a, const Quarrow::GameObject& b, float reach) {
    return a.GetPosition().IsWithinDistance(b.GetPosition(), reach, 0.0f);
}

// An effect's frame index within first..last; any frame when first is negative.
template <int First, int Last>
bool InFrames(const BSprite& effect) {
    if (First < 0)
        return true;
    const uint32_t frame = effect.GetCurrentFrameIndex();
    return frame >= static_cast<uint32_t>(First) && frame <= static_cast<uint32_t>(Last);
}

void CountHit(BSprite&) {}
void CountHit(Shield& shield) { ++shield.Hits; }

// Hurts the enemy when the effect is of its class, in its active frames and
// within reach; true ends the visit of that name.
template <class Effect, int Reach, int First = -1, int Last = -1>
bool StrikeWithin(Enemy& enemy, Quarrow::GameObject& object) {
    auto* effect = dynamic_cast<Effect*>(&object);
    if (!effect || !InFrames<First, Last>(*effect) || !Within(enemy, *effect, static_cast<float>(Reach)))
        return false;
    CountHit(*effect);
    enemy.TakeDamage(effect->Damage);
    return true;
}

bool PullIn(Enemy& enemy, Quarrow::GameObject& object) {
    const auto* blackHole = dynamic_cast<BlackHole*>(&object);
    return blackHole && enemy.PullTowards(*blackHole, blackHole->Damage);
}

struct EffectRow {
    const std::string* effectName;
    bool (*visit)(Enemy& enemy, Quarrow::GameObject& effect);
};

const EffectRow kEffects[] = {
    {&ID_FBExplosion, StrikeWithin<FBExplosion, 116>},
    {&ID_Meteor, StrikeWithin<Meteor, 66, 20, 28>},
    {&ID_Blackhole, PullIn},
    {&ID_Tornado, StrikeWithin<Tornado, 56>},
    {&ID_Shield, StrikeWithin<Shield, 56>},
    {&ID_Water, StrikeWithin<Water, 56, 15, 25>},
};

constexpr float kPullReach = 201.0f;
// Closer than this on both axes, the black hole hurts.
constexpr float kBlackHoleCore = 100.0f;

// ---- Bosses ------------------------------------------------------------------------------

template <class Boss>
const uint8_t* EntryFlag(const Quarrow::Layer& layer, const std::string& name) {
    const Boss* boss = layer.FindGameObject<Boss>(name);
    return boss ? &boss->EntryFinished : nullptr;
}

struct BossRow {
    const std::string* name;
    const uint8_t* (*entryFlag)(const Quarrow::Layer& layer, const std::string& name);
};

const BossRow kBosses[] = {
    {&ID_AeriesBoss, EntryFlag<BossAeries>},
    {&ID_TaurusBoss, EntryFlag<BossTaurus>},
    {&ID_BossGemeni, EntryFlag<BossGemeni>},
};

const BossRow* FindBossRow(const std::string& name) {
    for (const BossRow& row : kBosses) {
        if (name == *row.name)
            return &row;
    }
    return nullptr;
}

}  // namespace

const EnemyKind& Enemy::KindTable(Kind kind) { return kRegularKinds[static_cast<int>(kind)]; }

Enemy::Enemy(const std::vector<Quarrow::SpriteAnimation*>& animations) : BSprite(animations) {}

// A live copy takes the fixed defaults, none of the source's values: each
// kind's copy sets its own.
Enemy::Enemy(const Enemy& source) : BSprite(source) { SharedSpeed = kDefaultSharedSpeed; }

Enemy* Enemy::Clone() const { return new ("Velmora_Enemy", __LINE__) Enemy(*this); }

void Enemy::TakeKind(Kind kind) {
    const EnemyKind& row = KindTable(kind);
    SetHP(row.hp);
    SetDropChance(row.dropChance);
    SetContactDamage(row.contactDamage);
    Points = row.points;
    DeathSound = row.deathSound;
    SetName(*row.name);
}

void Enemy::SetHP(double value) {
    HP = value < 1.0 ? -1.0 : value;
    MaxHP = HP;
}

void Enemy::SetDropChance(int percent) { DropChance = std::clamp(percent, 0, 100); }

void Enemy::SetContactDamage(double damage) { ContactDamage = damage; }

// ---- Damage and death ----------------------------------------------------------------

void Enemy::TakeDamage(double amount) {
    if (HP == -1.0 || Invulnerable != 0)
        return;
    HP -= amount;
    if (IsBossName()) {
        // A boss still moving in loses health but neither shows it nor dies.
        if (!BossEntryFinished())
            return;
        if (LevelBase* stage = LevelBase::GetCurrent())
            stage->UpdateBossHpBar(static_cast<float>(HP));
    }
    if (HP <= 0.0)
        Destroy();
}

bool Enemy::IsBossName() const { return FindBossRow(GetName()) != nullptr; }

bool Enemy::BossEntryFinished() const {
    const BossRow* row = FindBossRow(GetName());
    const Quarrow::Layer* layer = ObjectLayer();
    const uint8_t* flag = row && layer ? row->entryFlag(*layer, *row->name) : nullptr;
    return !flag || *flag != 0;
}

void Enemy::Destroy() {
    // Further hits in the frame of the death find it gone: one score, one
    // card draw, one sound.
    if (IsGone())
        return;
    BSprite::Destroy();
    Quarrow::Layer* layer = ObjectLayer();
    if (TextScore* score = layer ? layer->FindGameObject<TextScore>("TextScore") : nullptr)
        score->AddScore(Points);
    // The boss phase drops the bosses' card packs itself.
    if (IsBossName())
        return;
    if (LevelBase* stage = LevelBase::GetCurrent())
        stage->DropCardPack(DropChance, static_cast<int>(GetPositionX()), static_cast<int>(GetPositionY()));
    if (GetName() == ID_Terrorist)
        LeaveTerroristBlast();
    if (DeathSound)
        PlaySound(DeathSound);
}

void Enemy::LeaveTerroristBlast() {
    const auto* terrorist = dynamic_cast<const Terrorist*>(this);
    if (!terrorist || GetPositionY() <= static_cast<float>(terrorist->BottomLimit))
        return;
    if (TerroristExplosion* blast = CloneFromObjectLayer<TerroristExplosion>("TerroristExplosionInstance"))
        AddToObjectLayer(*blast, GetPositionX(), GetPositionY());
}

// ---- Frame ----------------------------------------------------------------------------

void Enemy::Update(float dt) {
    if (IsDestroyRequested())
        return;
    // Held in ice: hurt and hurting, paused or not, but no movement or fire.
    if (Frozen != 0) {
        Enemy::GameUpdate();
        return;
    }
    BSprite::Update(dt);
}

void Enemy::GameUpdate() {
    if (!AnswerContacts())
        return;
    AnswerEffects();
}

bool Enemy::AnswerContacts() {
    const Quarrow::CollisionQuery hits = GetCollisionQuery();
    for (int32_t index = hits.GetNumberOfCollidedSprites(true) - 1; index >= 0; --index) {
        Quarrow::GameObject* partner = hits.GetCollidedSprite(index, true);
        if (!partner)
            continue;
        for (const ContactRow& row : kContacts) {
            if (partner->GetName() != *row.partnerName)
                continue;
            if (!row.answer(*this, *partner))
                return false;
            break;
        }
    }
    return true;
}

void Enemy::AnswerEffects() {
    const Quarrow::Layer* layer = ObjectLayer();
    // Read by the kinds' movement in this frame.
    Pulled = 0;
    if (!layer)
        return;
    std::vector<Core::Object*> effects;
    for (const EffectRow& row : kEffects) {
        layer->GetGameObjectsByName(*row.effectName, effects);
        for (Core::Object* object : effects) {
            auto* effect = dynamic_cast<Quarrow::GameObject*>(object);
            if (effect && row.visit(*this, *effect))
                break;
        }
    }
}

bool Enemy::PullTowards(const Quarrow::GameObject& blackHole, double damage) {
    if (!Within(*this, blackHole, kPullReach))
        return false;
    const Math::Vector2D towards(blackHole.GetPositionX() - GetPositionX(), blackHole.GetPositionY() - GetPositionY());
    PullVelocity = towards.GetNormalized().Scale(SharedSpeed);
    Pulled = 1;
    if (Anchored == 0)
        SetPositionXY(GetPositionX() + PullVelocity.x, GetPositionY() + PullVelocity.y);
    if (std::fabs(blackHole.GetPositionX() - GetPositionX()) < kBlackHoleCore &&
        std::fabs(blackHole.GetPositionY() - GetPositionY()) < kBlackHoleCore) {
        TakeDamage(damage);
        return true;
    }
    return false;
}

// ---- Shared by the kinds ---------------------------------------------------------------

Quarrow::Layer* Enemy::ObjectLayer() { return ObjectLayerOfLevel(); }

Player* Enemy::LivePlayer() {
    const Quarrow::Layer* layer = ObjectLayer();
    return layer ? layer->FindGameObject<Player>(ID_Player) : nullptr;
}

void Enemy::PlaySound(const char* name) {
    if (Quarrow::Sound* sound = FindGameObjectInLevel<Quarrow::Sound>(name))
        sound->Play(true);
}

bool Enemy::AddToObjectLayer(BSprite& clone, float x, float y) { return AddAt(clone, x, y); }

void Enemy::CountToFire(int interval, int& counter, uint8_t& fireNow) {
    if (counter == interval) {
        fireNow = 1;
        counter = 0;
    } else {
        ++counter;
    }
}

bool Enemy::AimAtPlayer(Bullet& bullet) const {
    const Player* ship = LivePlayer();
    if (!ship)
        return false;
    const Math::Vector2D towards(ship->GetPositionX() - GetPositionX(), ship->GetPositionY() - GetPositionY());
    const Math::Vector2D direction = towards.GetNormalized();
    bullet.SetRotationAngle(FacingAngle(direction.x, direction.y));
    bullet.Direction = direction;
    return true;
}

float Enemy::FacingAngle(double x, double y) {
    // The design converts with pi taken as 3.14.
    return static_cast<float>(std::atan2(y, x) * 180.0 / 3.14 - 270.0);
}
