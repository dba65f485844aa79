#pragma once
// The base of every gameplay sprite: the ship, its shots, enemies and
// bosses, enemy bullets, card packs, skill effects and death sprites.
//
// The level content builds one inert template of each kind (template flag
// set, named "<Kind>Instance"); game code clones a template and only clones
// play. Update is the gate that decides, frame by frame, whether an object's
// GameUpdate runs: never for a template or an object whose destroy was
// requested, and only while the current stage is being played and the game
// is not paused. The sprite's animation, collision frame and colour advance
// in the framework's tick whatever the gate decides.

#include <cstdint>
#include <vector>

#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"

class BSprite : public Quarrow::Sprite {
    CORE_DECLARE_CLASS(BSprite)
public:
    // The registry's factory: no animations until loaded.
    BSprite();
    // A template of the level content.
    explicit BSprite(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy.
    BSprite(const BSprite& source);

    BSprite* Clone() const override;
    // No script hooks: the game gives no object a script.
    void OnStart() override {}
    void OnEnd() override {}
    void Update(float dt) override;
    // The object's game behaviour, run by the gate.
    virtual void GameUpdate() {}

    // Sets the previous position and the position to one point, so that a
    // fresh clone's first swept collision test does not run from the
    // template's place.
    void PlaceAt(float x, float y);

    // Whether the gate lets this object act in the current frame.
    bool MayAct() const;

    // 1 for a template built by the level content, 0 for a copy.
    uint8_t IsTemplate = 0;
    // The pause switch of all gameplay sprites, written by the pause menu.
    static uint8_t Paused;
};
