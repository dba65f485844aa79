#include "Engine_BoundingVolume.h"

#include <cstring>

#include "Core_Random.h"

namespace Engine {

namespace {

constexpr float kDefaultHalfSize = 5.0f;
constexpr float kDebugAlpha = 0.5f;

float RandomChannel() { return static_cast<float>(Core::Rand()) / static_cast<float>(Core::kRandMax); }

}  // namespace

const uint32_t BoundingVolume::kDebugIndices[kDebugIndexCount] = {
    0, 1, 5, 0, 5, 4, 3, 2, 1, 3, 1, 0, 3, 6, 2, 3, 7, 6,
    5, 6, 4, 4, 6, 7, 0, 7, 3, 0, 4, 7, 2, 6, 1, 6, 5, 1,
};

BoundingVolume::BoundingVolume() {
    // Evaluated in order: red, green, blue.
    const float red = RandomChannel();
    const float green = RandomChannel();
    const float blue = RandomChannel();
    CreateDebugMesh(Math::Color(red, green, blue, kDebugAlpha));
}

BoundingVolume::BoundingVolume(const BoundingVolume& other)
    : worldBox(other.GetWorldBox()), localBox(other.localBox), debugMesh(other.debugMesh->Clone()) {}

void BoundingVolume::CreateDebugMesh(const Math::Color& color) {
    debugMesh = new ("Engine_BoundingVolume", __LINE__) Mesh();
    MeshPart part;
    part.firstIndex = 0;
    part.lastIndex = kDebugIndexCount - 1;
    part.reserved = -1;
    part.blended = true;
    debugMesh->AddPart(part);
    for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i) {
        debugMesh->AddVertex(Math::Vector3D(0.0f, 0.0f, 0.0f));
        debugMesh->AddColor(color);
    }
    for (uint32_t index : kDebugIndices)
        debugMesh->AddIndex(index);

    const float h = kDefaultHalfSize;
    localBox.corners[0].Set(h, h, h);
    localBox.corners[1].Set(-h, h, h);
    localBox.corners[2].Set(-h, h, -h);
    localBox.corners[3].Set(h, h, -h);
    localBox.corners[4].Set(h, -h, h);
    localBox.corners[5].Set(-h, -h, h);
    localBox.corners[6].Set(-h, -h, -h);
    localBox.corners[7].Set(h, -h, -h);
    worldBox = localBox;
    worldIsTransformed = false;
    worldPlanesPending = false;
}

void BoundingVolume::SetBox(const Math::BoundingBox& box) {
    localBox = box;
    worldBox = box;
    worldIsTransformed = false;
    worldPlanesPending = false;
    UpdateDebugMesh();
}

// The same bits give the same corners, so a node that has not moved keeps
// the ones it has.
void BoundingVolume::Transform(const Math::Matrix4x4& matrix) {
    if (worldIsTransformed && std::memcmp(transformedBy.m, matrix.m, sizeof matrix.m) == 0)
        return;
    SettleWorldPlanes();
    for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i)
        Math::Matrix4x4::TransformPoint(worldBox.corners[i], matrix, localBox.corners[i]);
    transformedBy = matrix;
    worldIsTransformed = true;
}

// As MergeTwo without margin, the planes put off.
void BoundingVolume::Merge(const BoundingVolume& other) {
    Math::BoundingBox::MergeCornersOfTwo(worldBox, worldBox, other.worldBox);
    worldIsTransformed = false;
    worldPlanesPending = true;
}

void BoundingVolume::UpdateDebugMesh() {
    for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i)
        debugMesh->SetVertex(i, worldBox.corners[i]);
}

}  // namespace Engine
