#pragma once
// The collision shapes of every sprite kind, one row per actor in the order of
// the actors' numbers: per animation its sheet and frame count and the shapes
// that every one of its frames carries (segments first, then circles), the
// frames' bounding rectangle with its one-pixel exceptions, and the collision
// body that the kind's templates get. One builder turns each row into an actor.
//
// Values are world units with the origin at the sprite's centre, x to the
// right and y upward; a rectangle's top is its larger y.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Collision_QwRect.h"
#include "Math_Vector2D.h"

struct ActorSegment {
    Math::Point2D start;
    Math::Point2D end;
};

struct ActorCircle {
    Math::Point2D centre;
    float radius;
};

struct ActorAnimationRow {
    const char* picture;  // the sheet below Resources/Animations/
    int32_t frames;
    std::vector<ActorSegment> segments;
    std::vector<ActorCircle> circles;
};

// What the templates of an actor's kinds get: no body (the actor then only
// gives them their collision actor index), a body that tests the bounding
// rectangle, or one that tests the circles and segments.
enum class ActorBody { None, Rectangle, Geometry };

class CollisionActorRow {
public:
    explicit CollisionActorRow(int32_t k, ActorBody body) : k(k), body(body) {}

    // A new animation; the shapes named after it go into its frames.
    CollisionActorRow& Sheet(const char* picture, int32_t frames);
    // The rectangle of every frame: left -halfWidth, right halfWidth,
    // bottom -halfHeight, top halfHeight.
    CollisionActorRow& Box(float halfWidth, float halfHeight);
    CollisionActorRow& Rectangle(float top, float left, float right, float bottom);
    // The listed frames have a rectangle of their own, one pixel larger.
    CollisionActorRow& InFrames(std::initializer_list<int32_t> frames, const Collision2D::QwRect& rectangle);
    // Every frame but the listed ones has a rectangle of its own.
    CollisionActorRow& InFramesBut(std::initializer_list<int32_t> frames, const Collision2D::QwRect& rectangle);
    CollisionActorRow& Segment(float x1, float y1, float x2, float y2);
    CollisionActorRow& Circle(float x, float y, float radius);
    // The body is built in these level indexes only, not in the others that
    // make the actor's templates.
    CollisionActorRow& BodyOnlyIn(std::initializer_list<uint32_t> levelIndexes);

    int32_t Number() const { return k; }
    const std::vector<ActorAnimationRow>& Animations() const { return animations; }
    const Collision2D::QwRect& FrameRectangle(int32_t frame) const;
    // The body of the actor's templates in the level of that index.
    ActorBody BodyIn(uint32_t levelIndex) const;
    // True when some level gives the templates a body.
    bool HasBody() const { return body != ActorBody::None; }

private:
    bool IsOddFrame(int32_t frame) const;

    int32_t k;
    ActorBody body;
    std::vector<uint32_t> bodyLevels;  // empty: every level
    std::vector<ActorAnimationRow> animations;
    Collision2D::QwRect rectangle;
    Collision2D::QwRect oddRectangle;
    std::vector<int32_t> oddFrames;
    bool oddFramesAreTheRest = false;
};

// The 93 rows, row k for actor k.
const std::vector<CollisionActorRow>& CollisionActorRows();
