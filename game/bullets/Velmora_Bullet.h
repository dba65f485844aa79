#pragma once
// The base of every enemy shot: flies straight at a set speed until it would
// leave the bullet rectangle, hits the ship or a shield; may grow or fade in
// as it enters play.
//
// The bullet rectangle is the playing field, x within +-PlayHalfWidth and y
// within +-ScreenHeight / 2 of the current stage, read every frame; its
// bounds are inside. A bullet that would leave it is destroyed where it is.

#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_Layer.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"
#include "Velmora_BulletKinds.h"

class Bullet : public BSprite {
    CORE_DECLARE_CLASS(Bullet)
public:
    // Values shooters store in AppearMode.
    static constexpr int AppearGrow = 1;
    static constexpr int AppearFadeIn = 2;
    // Reach within which a shield stops a bullet.
    static constexpr float kShieldReach = 55.0f + 1.0f;

    // The registry's factory: no animations until loaded.
    Bullet() = default;
    // The template the level content builds.
    explicit Bullet(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy: the template's look, name and place with the plain flight
    // values.
    Bullet(const Bullet& source);

    Bullet* Clone() const override;
    // Removes the bullet once; a big yellow one hit inside the rectangle
    // leaves a burst. Asked again, it does nothing, so no side effect repeats.
    void Destroy() override;
    void GameUpdate() override;

    // One frame of the grow-in or fade-in.
    void UpdateAppearEffect();

    // Whether a point lies in the current stage's bullet rectangle shrunk by
    // inset on every side; never without a stage.
    static bool InsideBulletRect(float x, float y, float inset = 0.0f);

    // Hit points the ship loses when this bullet hits it.
    int Damage = 1;
    // Direction of travel; shooters give a unit vector.
    Math::Vector2D Direction;
    // Distance per frame along Direction.
    float Speed = 5.0f;
    // Scratch for shooters while they aim; the bullet never reads it.
    Math::Vector2D AimVector;
    // 0 none, AppearGrow or AppearFadeIn.
    int AppearMode = 0;
    // Scale added per frame while growing in.
    double ScaleStep = 0.0;
    // Opacity added per frame while fading in.
    double FadeStep = 0.0;
    // Scale at which the grow-in stops.
    double ScaleLimit = 0.0;
    // Half the bullet's height beyond the screen's upper and lower edges,
    // stored by the kinds aimed at the ship when they start.
    int TopLimit = 0;
    int BottomLimit = 0;

protected:
    // A kind's live copy: the plain copy, then the kind's name and the
    // flight values it fixes.
    Bullet(const Bullet& source, BulletKindIndex kind);

    // Where one frame of flight would take the bullet.
    Math::Point2D NextPosition() const;
    // Whether a destroy was already asked for.
    bool AlreadyDestroyed() const { return IsDestroyRequested() || IsDestroyed(); }
    // Stops the bullet at the first shield within reach, adding hits to it.
    void ScanShields(int hits);
    // The start of the kinds aimed at the ship: stores the vertical limits,
    // then, without a ship, the bullet (template or clone) removes itself.
    void StartAimedAtShip();

    // The flight of the exploding kinds: a plain frame, then a destroy
    // (their burst) once outside the field shrunk by kInnerMargin.
    void FlyToInnerMargin();
    static constexpr float kInnerMargin = 20.0f;

    // One burst of an exploding kind: count copies of a template fanned out
    // from firstAngle by angleStep degrees.
    struct BurstPattern {
        const char* templateName;
        int count;
        float firstAngle;
        float angleStep;
        float speed;
        int damage;
    };
    void Burst(const BurstPattern& pattern);

    // The current stage's object layer; null outside a stage.
    static Quarrow::Layer* StageLayer();
};
