#pragma once
// The game's level factory: the five levels by index and by name, each built
// from one row of the level table by one builder. A build first rebuilds the
// collision actors of every sprite kind, then makes the level of the level's
// class, its layers (HUD, "layer1" with every template, "layer2" with the
// camera and, in the first stage, "layer3"), the camera "camera0" and one
// 1024 x 768 viewport, then runs each layer's content in order: layer 1's
// templates, then every layer's static collision file.
//
// The factory keeps plain observers of what it built last, for the template
// creators; the game owns the level, the level its layers and viewport, the
// layers their objects and the game's list the collision actors.

#include <cstdint>
#include <string>
#include <vector>

#include "Collision_Actor.h"
#include "Quarrow_Camera.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Level.h"
#include "Quarrow_LevelFactory.h"
#include "Quarrow_Viewport.h"

struct Placement;

class MyLevelFactory : public Quarrow::LevelFactory {
public:
    static constexpr uint32_t kLevelCount = 5;
    static constexpr uint32_t kActorCount = 93;

    // The level indexes.
    enum LevelIndex : uint32_t {
        kLevel1 = 0,
        kLevelMainMenu = 1,
        kLevel2 = 2,
        kLevel3 = 3,
        kLevelIntro = 4,
    };

    MyLevelFactory();

    uint32_t GetLevelCount() override { return kLevelCount; }
    // Rebuilds the collision actors for every index, then builds the level;
    // null for an index above 4.
    Quarrow::Level* CreateLevel(uint32_t index) override;
    // Forgets the level objects of the last build; frees nothing.
    void ResetLevelObjects() override;
    // Exact, case-sensitive match of one of the five level names.
    bool GetLevelIndex(const std::string& name, uint32_t& index) override;

    // The level name of an index; empty above 4.
    static std::string GetLevelName(uint32_t index);

    // Builds every collision actor into collisionActors and hands each to
    // the running game's list, in order.
    void CreateCollisionActors();

    // Actor k of the sprite kinds, rebuilt at every level build.
    Collision2D::CollisionActor* collisionActors[kActorCount];
    // What the builders made, per level index or of the level built last.
    Quarrow::Camera* levelCameras[kLevelCount];
    Quarrow::Viewport* viewport;
    Quarrow::Layer* hudLayer;
    Quarrow::Layer* layer1;
    Quarrow::Layer* layer2;
    Quarrow::Layer* layer3;
    Quarrow::Level* levels[kLevelCount];
    // Each level's templates as its build made them, one entry per
    // placement of its composition; null once reset.
    std::vector<Quarrow::GameObject*> templates[kLevelCount];

    // A level's templates in creation order.
    static const std::vector<Placement>& Composition(uint32_t index);

    // The static collision file of a level's layer, below the resources.
    static std::string CollisionFileName(uint32_t index, uint32_t position);

protected:
    // The composition a build follows; tests build levels lacking a row.
    virtual std::vector<Placement> LevelComposition(uint32_t index) const;
    // Hands a layer its static collision file; the result is not looked at.
    virtual void ReadStaticCollision(Quarrow::Layer* layer, const std::string& path);

private:
    Quarrow::Level* BuildLevel(uint32_t index);
    // The layer of position M in the level being built.
    Quarrow::Layer* LayerField(uint32_t position) const;
    // A layer's content: layer 1's templates, then its static collision.
    void CreateLayerContent(uint32_t index, uint32_t position);
    void CreateTemplates(uint32_t index);
    void LoadLayerCollisions(uint32_t index, uint32_t position);
};
