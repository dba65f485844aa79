#pragma once
// A group with a local transformation that it multiplies onto its parent's
// world matrix. The game framework gives every game object one and writes
// the object's position, rotation and scale into it each frame.
//
// Stream form: the group's fields, then
//   transformation   16 floats (64 bytes)
//   reservedMatrixA  16 floats
//   reservedMatrixB  16 floats

#include <memory>

#include "Engine_Group.h"
#include "Renderer_Effect.h"

namespace Engine {

class SpriteRecord;

class TransformationGroup final : public Group {
    CORE_DECLARE_CLASS(TransformationGroup)

public:
    TransformationGroup();
    // Deep like a group; the copy gets its own new debug-box effect.
    TransformationGroup(const TransformationGroup& other);
    ~TransformationGroup() override;

    TransformationGroup* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    int32_t GetNodeType() const override { return kTypeTransformationGroup; }
    // Parent's world matrix × transformation; the transformation alone
    // without a parent. The stored world matrix is left alone.
    void GetWorldMatrix(Math::Matrix4x4& out) const override;
    // Unlike a plain group it does not forward.
    void Traverse() override {}
    // Rests (see Node::IsAtRest) once its product is kept, it has no
    // callback or controllers, and its children are all at rest.
    void Update(float dt) override;
    // Submits the debug box of the bounding volume when it is shown.
    void Render() override;
    // A group at rest with several children keeps what its render
    // submitted, and submits that again while it stays at rest and the
    // frustum stays the same, without walking its subtree.
    void RenderSubtree() override;
    // Whether the group holds a record of its last render that it would
    // submit again (see RenderSubtree).
    bool HasRenderRecord() const { return recordCurrent; }

    void SetTransformation(const Math::Matrix4x4& matrix) {
        const uint32_t differing = transformation.DifferingElements(matrix);
        if (differing != 0) {
            transformation = matrix;
            changedElements |= differing;
            Unsettle();
        }
    }
    // For writing in place. From then on every update compares the
    // transformation with the one the product was made from, since writes
    // through the pointer go unseen, and the group never rests. Until then
    // that factor is not kept, so the first handing out has the product made
    // again.
    Math::Matrix4x4* GetTransformation() {
        if (!transformationHandedOut)
            worldIsProduct = false;
        transformationHandedOut = true;
        Unsettle();
        return &transformation;
    }
    Core::SmartPointer<Renderer::Effect> GetEffect() const { return effect; }

    uint32_t GetWalkLines(bool rendering) const override;

private:
    void RenderAtRest();
    // The render of a group that shows its box.
    void RenderWithBox();
    // The record is dropped: one never submitted again made the group's
    // render dearer for nothing.
    void DropRecord() {
        if (recordCurrent && !recordReplayed) {
            recordUnused = true;
            walkedAtRest = false;
        }
        recordCurrent = false;
    }
    // Whether the transformation may differ from the product's factor.
    bool TransformationMayHaveChanged() const {
        return transformationHandedOut ? !productTransformation.HasSameBits(transformation) : changedElements != 0;
    }
    // Whether the factors are known to differ from the ones the product was
    // made from in the transformation's place alone: seen only while the
    // transformation is not handed out.
    bool OnlyPlaceChanged(uint64_t parentStamp) const {
        return worldIsProduct && productParentStamp == parentStamp && !transformationHandedOut &&
               changedElements != 0 && (changedElements & Math::Matrix4x4::kLinearElements) == 0;
    }
    // Update's path for all but the groups that MovesAlone.
    void UpdateWhole(float dt);
    void UpdateBelow(float dt);
    bool MovesAlone() const;
    void MovePlace();
    // The product's place alone made anew (see MovePlace), and stamped.
    void PlaceProduct();
    void TakeWorldMatrix();

    // What every update of a group that has not moved reads comes first.
    // The factors the stored world matrix was last multiplied from, while it
    // still holds their product: the parent's world matrix as its stamp, and
    // the transformation.
    uint64_t productParentStamp = 0;
    // The elements SetTransformation changed the bits of (bit i for m[i]),
    // cleared by the product. A new group's product is made whole anyway.
    uint16_t changedElements = 0xFFFF;
    bool worldIsProduct = false;
    bool transformationHandedOut = false;
    // After a record that was never submitted again the group makes none
    // until it renders at rest a second time without waking in between: a
    // group that wakes every frame, or sees a new frustum every render,
    // would drop each one unused. (Before recordCurrent, so that an update,
    // which clears both, writes them in one store.)
    bool recordUnused = false;
    bool walkedAtRest = false;
    // Whether the record holds the group's last render, made while it has
    // been at rest since.
    bool recordCurrent = false;
    bool recordReplayed = false;
    std::unique_ptr<SpriteRecord> record;
    Math::Matrix4x4 transformation;
    Math::Matrix4x4 productTransformation;
    // Stored and loaded; read by nothing.
    Math::Matrix4x4 reservedMatrixA;
    Math::Matrix4x4 reservedMatrixB;
    Core::SmartPointer<Renderer::Effect> effect;
};

}  // namespace Engine
