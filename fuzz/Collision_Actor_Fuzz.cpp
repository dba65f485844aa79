// Collision actors (animations of frames of circles, segments and hot spots)
// read from a stream, then put on a dynamic object and moved, as a layer
// would.
#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Core_File.h"
#include "FuzzSupport.h"

namespace {

// Turns actors into seed bytes and takes any input through load, motion and save. WriteSeeds
// builds its actor from the top down, with AddFrame hanging each new frame on an animation the
// actor already has, and Saved copies the bytes out before its local file goes away. The entry
// point hands a loaded actor to a dynamic object, takes one prepare and commit step, and saves the
// actor again.
std::vector<uint8_t> Saved(const Collision2D::CollisionActor& actor) {
    Core::MemoryFile file;
    actor.Save(file);
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

Collision2D::CollisionFrame* AddFrame(Collision2D::CollisionAnimation* animation, const Collision2D::QwRect& rectangle) {
    auto* frame = new Collision2D::CollisionFrame();
    frame->SetBoundingRectangle(rectangle, true);
    animation->AddCollisionFrame(frame);
    return frame;
}

void WriteSeeds(const std::string& corpus) {
    auto* actor = new Collision2D::CollisionActor();
    auto* walking = new Collision2D::CollisionAnimation();
    actor->AddCollisionAnimation(walking);
    Collision2D::CollisionFrame* first = AddFrame(walking, Collision2D::QwRect(10, -4, 6, -20));
    first->AddCircle({5, -2}, 3, 21, true);
    first->AddCircle({0, 0}, 1, 22, true);
    first->AddLineSegment({1, 2}, {3, 4}, 23, true);
    first->AddHotSpot({7, 8}, true);
    Collision2D::CollisionFrame* second = AddFrame(walking, Collision2D::QwRect(1, -1, 1, -1));
    second->AddLineSegment({-1, 0}, {1, 0}, 5, true);
    auto* standing = new Collision2D::CollisionAnimation();
    actor->AddCollisionAnimation(standing);
    AddFrame(standing, Collision2D::QwRect(2, -2, 2, -2))->AddCircle({0, 0}, 2, 9, false);
    FuzzSupport::WriteSeed(corpus, "actor", Saved(*actor));
    Collision2D::DeleteCollisionActor(actor);

    Collision2D::CollisionActor empty;
    FuzzSupport::WriteSeed(corpus, "empty", Saved(empty));
}

}  // namespace

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* actor = new Collision2D::CollisionActor();
    Core::MemoryFile file(data, size);
    // A failed load skips both the motion and the save, but the actor still reaches the delete at
    // the end.
    if (actor->Load(file)) {
        Collision2D::DynamicObject object;
        // If the object refuses the actor, only the motion is skipped and the actor is still
        // saved. The object's scope ends before the actor is deleted, so it does not outlive what
        // it was given.
        if (object.AddCollisionData(actor, 0, 0)) {
            object.SetCurrentCollisionFrame(0, 1, true, false);
            object.SetPosition(Math::Point2D(5, 5));
            object.PrepareUpdate();
            object.CommitMotion();
        }
        Core::MemoryFile again;
        actor->Save(again);
    }
    Collision2D::DeleteCollisionActor(actor);
    return 0;
}
