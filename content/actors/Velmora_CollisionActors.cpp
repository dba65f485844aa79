#include "Collision_Actor.h"
#include "Quarrow_Game.h"
#include "Velmora_CollisionActorTable.h"
#include "Velmora_MyLevelFactory.h"

namespace {

// Every shape is stored with all three mirror images, so that a flipped
// sprite collides with the shape it shows.
constexpr bool kMirrors = true;
constexpr int32_t kUserId = 0;

Collision2D::CollisionFrame* BuildFrame(const CollisionActorRow& row, const ActorAnimationRow& animation,
                                        int32_t frameIndex) {
    Collision2D::CollisionFrame* frame = new ("Velmora_CollisionActors", __LINE__) Collision2D::CollisionFrame();
    frame->SetBoundingRectangle(row.FrameRectangle(frameIndex), kMirrors);
    for (const ActorSegment& segment : animation.segments)
        frame->AddLineSegment(segment.start, segment.end, kUserId, kMirrors);
    for (const ActorCircle& circle : animation.circles)
        frame->AddCircle(circle.centre, circle.radius, kUserId, kMirrors);
    return frame;
}

Collision2D::CollisionActor* BuildActor(const CollisionActorRow& row) {
    Collision2D::CollisionActor* actor = new ("Velmora_CollisionActors", __LINE__) Collision2D::CollisionActor();
    for (const ActorAnimationRow& animationRow : row.Animations()) {
        Collision2D::CollisionAnimation* animation =
            new ("Velmora_CollisionActors", __LINE__) Collision2D::CollisionAnimation();
        for (int32_t frameIndex = 0; frameIndex < animationRow.frames; ++frameIndex)
            animation->AddCollisionFrame(BuildFrame(row, animationRow, frameIndex));
        actor->AddCollisionAnimation(animation);
    }
    return actor;
}

}  // namespace

void MyLevelFactory::CreateCollisionActors() {
    // The game's list owns the actors; without a game nothing would free them.
    Quarrow::Game* game = Quarrow::Game::GetInstance();
    const std::vector<CollisionActorRow>& rows = CollisionActorRows();
    for (uint32_t k = 0; k < kActorCount; ++k) {
        collisionActors[k] = game && k < rows.size() ? BuildActor(rows[k]) : nullptr;
        // Registered in the order of k, so that actor k stands at position k.
        if (collisionActors[k])
            game->AddCollisionAsset(collisionActors[k]);
    }
}
