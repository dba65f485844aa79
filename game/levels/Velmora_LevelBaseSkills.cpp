// The stage's side of the skills: a left click spends the ship's ready skill.
// Each skill is one row of a table: which template it clones, where around
// the ship the clones go, how they start, and what it does besides. A missing
// template or sound only skips its own step.

#include <cmath>
#include <string>
#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_Sound.h"
#include "Velmora_BlackHole.h"
#include "Velmora_Enemy.h"
#include "Velmora_FireBomb.h"
#include "Velmora_Heal.h"
#include "Velmora_Ice.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Meteor.h"
#include "Velmora_Shield.h"
#include "Velmora_Steam.h"
#include "Velmora_TextScore.h"
#include "Velmora_Tornado.h"
#include "Velmora_Velmora.h"
#include "Velmora_Water.h"

namespace {

// Where a clone goes: from the ship's centre, or from its gun.
enum class Anchor { Ship, Gun };

struct Offset {
    float x;
    float y;
};

// Ice blocks are half transparent.
constexpr float kIceOpacity = 0.5f;

// The clones' opacity when the row leaves the one the copy gave them.
constexpr float kKeepOpacity = -1.0f;

struct SkillRow {
    int id;
    // The template cloned once per offset; null for a skill without objects.
    const char* templateName;
    BSprite* (*cloneTemplate)(const char* name);
    Anchor anchor;
    std::vector<Offset> offsets;
    float opacity;
    // Run before any clone is made; may be null.
    void (*prepare)(LevelBase& stage);
    // Run on each clone once it is placed, with its index; may be null.
    void (*setUp)(BSprite& clone, size_t index);
    // Without a clone the activation ends at once: the cards stay.
    bool needsClone;
};

template <class T>
BSprite* CloneOf(const char* name) {
    const T* original = FindGameObjectInLevel<T>(name);
    return original ? original->Clone() : nullptr;
}

// The three tornadoes fly up-left, up and up-right.
void AimTornado(BSprite& clone, size_t index) {
    constexpr float kAngle = 0.785f;
    const Math::Vector2D directions[] = {
        {-std::cos(kAngle), std::sin(kAngle)}, {0.0f, 1.0f}, {std::cos(kAngle), std::sin(kAngle)}};
    auto* tornado = dynamic_cast<Tornado*>(&clone);
    if (!tornado || index >= 3)
        return;
    tornado->Direction = directions[index];
    tornado->Direction.Normalize();
}

// The glow's copy has healed the ship already; its animation starts here.
void StartAnimation(BSprite& clone, size_t) { clone.Play(true); }

// A new shield replaces the old one. Without a template to make it from,
// the old one stays: it alone can lower the ship's shield flag again.
void RemoveOldShield(LevelBase&) {
    if (!FindGameObjectInLevel<Shield>("ShieldInstance"))
        return;
    if (Shield* old = FindGameObjectInLevel<Shield>(ID_Shield))
        old->Destroy();
}

void StartStarBlaster(LevelBase& stage) {
    stage.StarBlaster = 1;
    stage.StarBlasterVolleys = 0;
}

// Every regular kind; the bosses are left out. Sagi and Sagi2 share one
// name, so each of them is frozen twice over.
const std::string* const kFreezeList[] = {
    &ID_Terrorist, &ID_Enemy1,  &ID_Enemy2,   &ID_LeoNormal, &ID_LeoElite,
    &ID_Enemy1Elite, &ID_LeoNormal2, &ID_Sagi, &ID_Sagi2, &ID_SagiElite,
    &ID_Pisces1,  &ID_Pisces2, &ID_PiscesElite, &ID_SCORPIO, &ID_ScorpioElite,
};

void FreezeAll(LevelBase& stage) {
    if (Quarrow::Sound* sound = FindGameObjectInLevel<Quarrow::Sound>("sound_freeze_up"))
        sound->Play(false);
    for (const std::string* name : kFreezeList)
        stage.FreezeEnemies(*name);
}

const SkillRow* FindSkill(int id) {
    static const std::vector<SkillRow> table = {
        // Only the closing steps: two cards that make no skill.
        {20, nullptr, nullptr, Anchor::Ship, {}, kKeepOpacity, nullptr, nullptr, false},
        {21, "FireBombInstance", CloneOf<FireBomb>, Anchor::Gun, {{0, 0}}, kKeepOpacity, nullptr, nullptr, true},
        {22, "MeteorInstance", CloneOf<Meteor>, Anchor::Ship, {{-100, 160}, {0, 200}, {100, 160}}, 0.0f, nullptr,
         nullptr, false},
        {23, "BlackHoleInstance", CloneOf<BlackHole>, Anchor::Ship, {{0, 150}}, 0.0f, nullptr, nullptr, false},
        {24, "TornadoInstance", CloneOf<Tornado>, Anchor::Ship, {{0, 0}, {0, 0}, {0, 0}}, 0.0f, nullptr, AimTornado,
         false},
        {25, "ShieldInstance", CloneOf<Shield>, Anchor::Ship, {{0, 0}}, 0.0f, RemoveOldShield, nullptr, false},
        {26, nullptr, nullptr, Anchor::Ship, {}, kKeepOpacity, StartStarBlaster, nullptr, false},
        {27, "HealInstance", CloneOf<Heal>, Anchor::Ship, {{0, 0}}, kKeepOpacity, nullptr, StartAnimation, false},
        {28, "SteamInstance", CloneOf<Steam>, Anchor::Ship, {{0, 0}}, 0.0f, nullptr, nullptr, false},
        {29, nullptr, nullptr, Anchor::Ship, {}, kKeepOpacity, FreezeAll, nullptr, false},
        {30, "WaterInstance", CloneOf<Water>, Anchor::Ship, {{50, 0}, {-50, 0}}, 0.0f, nullptr, nullptr, false},
    };
    for (const SkillRow& row : table) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// Makes the row's clones; the number made.
size_t MakeObjects(const SkillRow& row, Quarrow::Layer* layer, const Player& ship) {
    if (!row.templateName || !layer)
        return 0;
    const bool fromGun = row.anchor == Anchor::Gun;
    const float x = fromGun ? ship.GetGunX() : ship.GetPositionX();
    const float y = fromGun ? ship.GetGunY() : ship.GetPositionY();
    size_t made = 0;
    for (size_t index = 0; index < row.offsets.size(); ++index) {
        Core::SmartPointer<BSprite> clone = row.cloneTemplate(row.templateName);
        if (!clone)
            continue;
        layer->AddGameObject(clone.Get(), false);
        clone->PlaceAt(x + row.offsets[index].x, y + row.offsets[index].y);
        if (row.opacity != kKeepOpacity)
            clone->SetOpacity(row.opacity);
        if (row.setUp)
            row.setUp(*clone, index);
        ++made;
    }
    return made;
}

}  // namespace

void LevelBase::ActivateSkill(Player* ship) {
    const SkillRow* row = ship ? FindSkill(ship->Skill) : nullptr;
    if (!row)
        return;
    if (row->prepare)
        row->prepare(*this);
    Quarrow::Layer* layer = ObjectLayer();
    if (MakeObjects(*row, layer, *ship) == 0 && row->needsClone)
        return;

    ship->Skill = -1;
    UpdateCardHud();
    ship->ClearCards();
    if (TextScore* score = layer ? layer->FindGameObject<TextScore>("TextScore") : nullptr)
        score->AddSkillUse();
}

void LevelBase::FreezeEnemies(std::string name) {
    Quarrow::Layer* layer = ObjectLayer();
    if (!layer)
        return;
    std::vector<Core::Object*> objects;
    layer->GetGameObjectsByName(name, objects);
    for (Core::Object* object : objects) {
        if (!object)
            break;
        // Something else of a listed name is not frozen.
        auto* enemy = dynamic_cast<Enemy*>(object);
        if (!enemy)
            continue;
        const Ice* original = FindGameObjectInLevel<Ice>("IceInstance");
        if (!original)
            continue;
        Core::SmartPointer<Ice> block = original->Clone();
        layer->AddGameObject(block.Get(), false);
        block->PlaceAt(enemy->GetPositionX(), enemy->GetPositionY());
        block->SetOpacity(kIceOpacity);
        block->Target = enemy;
        enemy->Frozen = 1;
    }
}
