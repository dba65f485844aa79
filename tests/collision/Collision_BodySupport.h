#pragma once
// A dynamic object on an actor of its own, one frame with a rectangle and the
// shapes a test gives, for tests of the collision passes.

#include <initializer_list>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_TestSupport.h"

namespace CollisionTest {

struct SegmentShape {
    Math::Point2D first;
    Math::Point2D second;
    int32_t userId = 0;
};

struct CircleShape {
    Math::Point2D centre;
    float radius;
    int32_t userId = 0;
};

struct BodyShapes {
    Collision2D::QwRect rectangle{5, -5, 5, -5};
    std::initializer_list<SegmentShape> segments = {};
    std::initializer_list<CircleShape> circles = {};
    std::initializer_list<Math::Point2D> hotSpots = {};
};

// The body owns its object until a layer takes it (Release).
class Mover {
public:
    explicit Mover(const BodyShapes& shapes = BodyShapes()) : object(new Collision2D::DynamicObject()) {
        Collision2D::CollisionFrame* frame = ActorHolder::AddFrame(holder.AddAnimation(), shapes.rectangle);
        for (const SegmentShape& segment : shapes.segments)
            frame->AddLineSegment(segment.first, segment.second, segment.userId, true);
        for (const CircleShape& circle : shapes.circles)
            frame->AddCircle(circle.centre, circle.radius, circle.userId, true);
        for (const Math::Point2D& spot : shapes.hotSpots)
            frame->AddHotSpot(spot, true);
        object->AddCollisionData(holder.actor, 0, 0);
        object->SetCollisionType(shapes.segments.size() != 0 || shapes.circles.size() != 0);
    }
    ~Mover() { delete owned; }
    Mover(const Mover&) = delete;
    Mover& operator=(const Mover&) = delete;

    Collision2D::DynamicObject& operator*() { return *object; }
    Collision2D::DynamicObject* operator->() { return object; }
    Collision2D::DynamicObject* get() { return object; }

    // The object passes to a layer; the body keeps its actor alive.
    Collision2D::DynamicObject* Release() {
        owned = nullptr;
        return object;
    }

    // Moves the object from one position to the other and prepares a pass.
    Collision2D::DynamicObject& Move(Math::Point2D from, Math::Point2D to) {
        object->SetOldPosition(from);
        object->SetPosition(to);
        object->PrepareUpdate();
        return *object;
    }

    const Collision2D::CollisionResults& Results() const { return *object->GetCollisionResults(); }

    ActorHolder holder;

private:
    Collision2D::DynamicObject* object;
    Collision2D::DynamicObject* owned = object;
};

}  // namespace CollisionTest
