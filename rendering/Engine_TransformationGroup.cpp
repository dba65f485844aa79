#include "Engine_TransformationGroup.h"

#include "Core_File.h"
#include "Engine_SceneGraph.h"
#include "Internal_RenderQueue.h"
#include "Internal_SpriteRecord.h"

namespace Engine {

CORE_DEFINE_CLASS(TransformationGroup, "Engine::TransformationGroup", "Engine_TransformationGroup")

TransformationGroup::TransformationGroup() : effect(Renderer::Effect::CreateTransparentEffect()) {}

TransformationGroup::TransformationGroup(const TransformationGroup& other)
    : Group(other), transformation(other.transformation), effect(Renderer::Effect::CreateTransparentEffect()) {}

TransformationGroup::~TransformationGroup() = default;

TransformationGroup* TransformationGroup::Clone() const {
    return new ("Engine_TransformationGroup", __LINE__) TransformationGroup(*this);
}

void TransformationGroup::Save(Core::File& file) const {
    Group::Save(file);
    Math::WriteMatrix4x4(file, transformation);
    Math::WriteMatrix4x4(file, reservedMatrixA);
    Math::WriteMatrix4x4(file, reservedMatrixB);
}

void TransformationGroup::Load(Core::File& file) {
    Group::Load(file);
    Math::ReadMatrix4x4(file, transformation);
    Math::ReadMatrix4x4(file, reservedMatrixA);
    Math::ReadMatrix4x4(file, reservedMatrixB);
    worldIsProduct = false;
}

void TransformationGroup::GetWorldMatrix(Math::Matrix4x4& out) const {
    if (parent)
        parent->GetStoredWorldMatrix().Multiply(out, transformation);
    else
        out = transformation;
}

// Most objects stand still from frame to frame: the same factors give the
// same bits, so the product is kept. A group at rest whose parent's matrix
// is the one the product was made from has nothing else to do either: its
// box, and the boxes below, stand as its last update left them. Most that
// move only change their place, which takes less work than a new product.
// Of these, most have no hooks and need no call to move: that path makes
// none before the children's, and saves few registers; UpdateWhole takes the
// rest.
void TransformationGroup::Update(float dt) {
    if (atRest && parent && parent->GetWorldStamp() == productParentStamp) {
        MergeIntoParent();
        return;
    }
    if (!MovesAlone()) {
        UpdateWhole(dt);
        return;
    }
    // Not at rest already: the product is kept for the parent's matrix, so
    // a group at rest has returned above.
    DropRecord();
    walkedAtRest = false;
    PlaceProduct();
    boundingVolume.TakeMovedPlace(worldMatrix, worldStamp);
    UpdateBelow(dt);
}

__attribute__((noinline)) void TransformationGroup::UpdateWhole(float dt) {
    atRest = false;
    DropRecord();
    walkedAtRest = false;
    RunUpdateHooks(dt);
    if (parent && OnlyPlaceChanged(parent->GetWorldStamp()))
        MovePlace();
    else
        TakeWorldMatrix();
    UpdateBelow(dt);
}

// The children, then the box merged into the parent's, and whether the group
// now rests.
inline void TransformationGroup::UpdateBelow(float dt) {
    const bool childrenAtRest = UpdateEachChild(dt);
    MergeIntoParent();
    atRest = childrenAtRest && worldIsProduct && !transformationHandedOut && HooksLetRest();
}

// The product's first three columns come of the parent's matrix and the
// transformation's first three columns alone, so they keep their bits: only
// the place is worked out again, and the box keeps what it knows of them.
void TransformationGroup::MovePlace() {
    const uint64_t stampBefore = worldStamp;
    PlaceProduct();
    boundingVolume.TransformByMovedWorld(worldMatrix, worldStamp, stampBefore);
}

inline void TransformationGroup::PlaceProduct() {
    parent->GetStoredWorldMatrix().MultiplyPlace(worldMatrix, transformation);
    StampWorldMatrix();
    changedElements = 0;
}

// MovePlace without hooks to run first (nor a box handed out) and without a
// call on the way: a new stamp at hand, and nothing waiting in the box.
inline bool TransformationGroup::MovesAlone() const {
    return parent && OnlyPlaceChanged(parent->GetWorldStamp()) && HooksLetRest() && HasStampAtHand() &&
           boundingVolume.TakesPlaceAlone(worldStamp);
}

void TransformationGroup::TakeWorldMatrix() {
    if (parent) {
        const uint64_t parentStamp = parent->GetWorldStamp();
        if (!worldIsProduct || productParentStamp != parentStamp || TransformationMayHaveChanged()) {
            parent->GetStoredWorldMatrix().Multiply(worldMatrix, transformation);
            StampWorldMatrix();
            productParentStamp = parentStamp;
            // Compared only while the transformation is handed out.
            if (transformationHandedOut)
                productTransformation = transformation;
            changedElements = 0;
            worldIsProduct = true;
        }
    } else {
        if (!worldMatrix.HasSameBits(transformation)) {
            worldMatrix = transformation;
            StampWorldMatrix();
        }
        worldIsProduct = false;
    }
    boundingVolume.TransformByWorld(worldMatrix, worldStamp);
}

// An update reads what every node does, the entries and what the product
// was made from, and the transformation and the world matrix only when they
// change; a render the flag that shows the box besides what a group's does,
// and the world matrix, which a sprite below reads when the group moved.
// The record is left out: only groups of several children read it, and
// there are few of those.
uint32_t TransformationGroup::GetWalkLines(bool rendering) const {
    if (rendering)
        return RenderWalkLines() | WalkLinesOf(showBoundingVolume) | WalkLinesOf(worldMatrix);
    const uint32_t product = transformationHandedOut ? WalkLinesOf(&productParentStamp, &productTransformation + 1)
                                                     : WalkLinesOf(&productParentStamp, &transformationHandedOut + 1);
    return WalkFrontLines() | EntryLines() | product;
}

// Groups of one object's leaves are walked: a record would cost as much.
constexpr size_t kLeastRecordedChildren = 4;

// Otherwise as a group renders, with the group's own Render seen here, where
// it is known and cheap to look at.
void TransformationGroup::RenderSubtree() {
    if (atRest && WalkedChildCount() >= kLeastRecordedChildren && !SpriteRecord::Making()) {
        RenderAtRest();
        return;
    }
    if (showBoundingVolume) {
        RenderWithBox();
        return;
    }
    RenderChildren();
}

// Out of line, so that the usual render saves no register for it.
__attribute__((noinline)) void TransformationGroup::RenderWithBox() {
    Render();
    RenderChildren();
}

// A subtree at rest holds only transformation groups and sprites. What their
// render submits can change only with what unsettles them, the frustum and
// the animations, and the record is kept only while none of these changed.
void TransformationGroup::RenderAtRest() {
    RenderQueue* queue = RenderQueue::GetInstance();
    const SceneGraph* sceneGraph = SceneGraph::GetCurrent();
    // Without a queue nothing is submitted, so there is nothing to record.
    if (!queue) {
        Group::RenderSubtree();
        return;
    }
    if (recordCurrent && record->Fits(sceneGraph)) {
        record->Replay(*queue);
        recordReplayed = true;
        return;
    }
    DropRecord();
    if (recordUnused && !walkedAtRest) {
        walkedAtRest = true;
        Group::RenderSubtree();
        return;
    }
    recordUnused = false;
    recordReplayed = false;
    if (!record)
        record = std::make_unique<SpriteRecord>();
    record->Begin(sceneGraph);
    Group::RenderSubtree();
    recordCurrent = record->End();
}

void TransformationGroup::Render() {
    if (!showBoundingVolume)
        return;
    // A record keeps sprites only.
    if (SpriteRecord* making = SpriteRecord::Making())
        making->Abandon();
    boundingVolume.UpdateDebugMesh();
    SubmitDebugBox(effect);
}

}  // namespace Engine
