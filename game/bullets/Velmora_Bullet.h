#pragma once
// The base of every enemy shot: flies straight at a set speed until it would
// leave the bullet rectangle, hits the ship or a shield; may grow or fade in
// as it enters play.

#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Bullet : public BSprite {
    CORE_DECLARE_CLASS(Bullet)
public:
    // Values shooters store in AppearMode.
    static const int AppearGrow = 1;
    static const int AppearFadeIn = 2;

    // The registry's factory: no animations until loaded.
    Bullet() = default;
    // The template the level content builds.
    explicit Bullet(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy: the template's look and place with the plain flight values.
    Bullet(const Bullet& source);

    Bullet* Clone() const override;
    // Removes the bullet once; a big yellow one hit inside the rectangle
    // leaves a burst.
    void Destroy() override;
    void GameUpdate() override;

    // One frame of the grow-in or fade-in.
    void UpdateAppearEffect();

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

protected:
    // Where one frame of flight would take the bullet.
    Math::Vector2D NextPosition() const;
    // Whether a point lies in the current level's bullet rectangle shrunk by
    // inset on every side (bounds inside).
    static bool InsideBulletRect(float x, float y, float inset = 0.0f);
    // Whether a destroy was already asked for, so side effects run once.
    bool AlreadyDestroyed() const { return IsDestroyRequested() || IsDestroyed(); }
    // Stops the bullet at the first shield within reach, adding hits to it.
    void ScanShields(int hits);
};
