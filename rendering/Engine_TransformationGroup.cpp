#include "Engine_TransformationGroup.h"

#include <cstring>

#include "Core_File.h"

namespace Engine {

CORE_DEFINE_CLASS(TransformationGroup, "Engine::TransformationGroup", "Engine_TransformationGroup")

TransformationGroup::TransformationGroup() : effect(Renderer::Effect::CreateTransparentEffect()) {}

TransformationGroup::TransformationGroup(const TransformationGroup& other)
    : Group(other), transformation(other.transformation), effect(Renderer::Effect::CreateTransparentEffect()) {}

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
// same bits, so the product is kept.
void TransformationGroup::Update(float dt) {
    RunUpdateHooks(dt);
    if (parent) {
        const Math::Matrix4x4& parentMatrix = parent->GetStoredWorldMatrix();
        if (!worldIsProduct || std::memcmp(productParent.m, parentMatrix.m, sizeof parentMatrix.m) != 0 ||
            std::memcmp(productTransformation.m, transformation.m, sizeof transformation.m) != 0) {
            parentMatrix.Multiply(worldMatrix, transformation);
            productParent = parentMatrix;
            productTransformation = transformation;
            worldIsProduct = true;
        }
    } else {
        worldMatrix = transformation;
        worldIsProduct = false;
    }
    boundingVolume.Transform(worldMatrix);
    UpdateChildren(dt);
    MergeIntoParent();
}

void TransformationGroup::Render() {
    if (!showBoundingVolume)
        return;
    boundingVolume.UpdateDebugMesh();
    SubmitDebugBox(effect);
}

}  // namespace Engine
