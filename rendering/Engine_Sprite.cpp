#include "Engine_Sprite.h"

#include "Core_File.h"
#include "Engine_RenderItem.h"
#include "Engine_SceneGraph.h"
#include "Internal_RenderQueue.h"
#include "Internal_SpriteRecord.h"
#include "Math_Constants.h"

namespace Engine {

CORE_DEFINE_CLASS(Sprite, "Engine::Sprite", "Engine_Sprite")

Sprite::Sprite() : tint(0.0f, 0.0f, 0.0f, 1.0f) { SetUnitBox(); }

Sprite::Sprite(const AnimationList& list) : animations(list) {
    FollowAnimationIndex();
    SetUnitBox();
}

Sprite::Sprite(const Sprite& other)
    : Node(other),
      time(other.time),
      speed(other.speed),
      playing(other.playing),
      finished(other.finished),
      loop(other.loop),
      paused(other.paused),
      frameIndex(other.frameIndex),
      flipHorizontal(other.flipHorizontal),
      flipVertical(other.flipVertical),
      tint(other.tint),
      colorAlpha(other.colorAlpha),
      animationIndex(other.animationIndex),
      animations(other.animations) {
    FollowAnimationIndex();
}

Sprite::~Sprite() = default;

Sprite* Sprite::Clone() const { return new ("Engine_Sprite", __LINE__) Sprite(*this); }

void Sprite::Save(Core::File& file) const {
    Node::Save(file);
    file << animations;
    Math::WriteColor(file, GetModulationColor());
    file << tint.a << time << speed << frameIndex << animationIndex;
    file << finished << loop << playing << paused << flipHorizontal << flipVertical;
}

void Sprite::Load(Core::File& file) {
    Node::Load(file);
    uint32_t count = 0;
    if (Core::ReadListCount(file, count)) {
        for (uint32_t i = 0; i < count && !file.HasFailed(); ++i) {
            Core::SmartPointer<SpriteAnimation> animation;
            file >> animation;
            if (animation)
                animations.push_back(animation);
        }
    }
    Math::Color color = GetModulationColor();
    Math::ReadColor(file, color);
    tint = Math::Color(color.r, color.g, color.b, tint.a);
    colorAlpha = color.a;
    file >> tint.a >> time >> speed >> frameIndex >> animationIndex;
    file >> finished >> loop >> playing >> paused >> flipHorizontal >> flipVertical;

    // Indices from the stream must name what the sprite has.
    if (animationIndex >= animations.size())
        animationIndex = 0;
    FollowAnimationIndex();
    const SpriteAnimation* animation = currentAnimation;
    if (!animation || frameIndex >= animation->GetFramesCount())
        frameIndex = 0;
}

// A sprite at rest returns before saving any register.
void Sprite::Update(float dt) {
    if (!atRest)
        UpdateAwake(dt);
}

__attribute__((noinline)) void Sprite::UpdateAwake(float dt) {
    RunUpdateCallback(dt);
    StepAnimation(dt);
    atRest = !playing && HooksLetRest();
}

// At most one frame a step; the time beyond the frame's duration is dropped.
// A looping animation reports finished for the one step in which it wraps.
void Sprite::StepAnimation(float dt) {
    // A stopped sprite does not look up its animation: the list is a line
    // of its own.
    if (!playing)
        return;
    const SpriteAnimation* animation = PlayableAnimation();
    if (!animation)
        return;
    finished = false;
    time += speed * dt;
    const SpriteFrame* frame = animation->GetFrame(frameIndex);
    if (!frame || !(frame->duration < time))
        return;
    time = 0.0f;
    ++frameIndex;
    const uint32_t limit =
        loop ? static_cast<uint32_t>(animation->GetLoopEndingFrame()) + 1u : animation->GetFramesCount();
    const uint32_t wrap =
        loop ? static_cast<uint32_t>(animation->GetLoopStartingFrame()) : animation->GetFramesCount() - 1u;
    if (frameIndex >= limit) {
        frameIndex = wrap;
        finished = true;
        if (!loop)
            playing = false;
    }
}

// The box keeps the matrix it was last transformed by. While the placement
// has the same stamp, the frame the same size and the box no other change,
// that matrix is the drawing matrix worked out again, bit for bit.
inline bool Sprite::IsPlacedOutsideFrustum(const SpriteAnimation& animation) {
    const FrameSize size = FrameSizeOf(animation);
    const Node& placer = parent ? *parent : *this;
    const SceneGraph* sceneGraph = SceneGraph::GetCurrent();
    if (placer.GetWorldStamp() != placedStamp || !size.SameBits(placedSize) ||
        boundingVolume.GetWorldChanges() != placedBox)
        return PlaceAndCullAgain(placer, size, sceneGraph);
    if (!sceneGraph)
        return false;
    if (sceneGraph->GetFrustumGeneration() != culledFrustum || boundingVolume.GetWorldChanges() != culledBox)
        return CullAgain(*sceneGraph);
    return culledOutside;
}

// Asked only when the placement or the size changed, or the box: the matrix
// is new.
inline void Sprite::PlaceBoxAgain(const Node& placer, const FrameSize& size) {
    boundingVolume.TransformByNew(DrawingMatrix(placer.GetStoredWorldMatrix(), size));
    placedShortForm = ShortForm::WorldFitsAtItsDepth(boundingVolume.GetTransformedBy());
    placedStamp = placer.GetWorldStamp();
    placedSize = size;
    placedBox = boundingVolume.GetWorldChanges();
}

// Most boxes lie in front of every plane at their first corner, which settles
// the answer.
inline __attribute__((always_inline)) void Sprite::Cull(const SceneGraph& sceneGraph) {
    culledOutside = !sceneGraph.GetFrustumLanes().IsCornerBehindNone(boundingVolume.GetFirstWorldCorner()) &&
                    sceneGraph.GetFrustum().IsBoxOutside(boundingVolume.GetWorldBox());
    culledFrustum = sceneGraph.GetFrustumGeneration();
    culledBox = boundingVolume.GetWorldChanges();
}

// A sprite whose placement only moved since it placed its box, with the
// short form, keeps the first three columns of its drawing matrix and the
// short form's answer for them, and culls the box by its first corner, one
// sum away. Anything else ends in a call that does the whole work.
__attribute__((noinline)) bool Sprite::PlaceAndCullAgain(const Node& placer, const FrameSize& size,
                                                         const SceneGraph* sceneGraph) {
    if (!placedShortForm)
        return PlaceAndCullWhole(placer, size, sceneGraph);
    const Math::Matrix4x4 drawing = DrawingMatrix(placer.GetStoredWorldMatrix(), size);
    if (!boundingVolume.TakePlaceIfTurnKept(drawing, placedBox))
        return PlaceAndCullWhole(placer, size, sceneGraph);
    const Math::Vector3D corner = boundingVolume.GetFirstWorldCorner();
    placedShortForm = ShortForm::MovedWorldFitsAtItsDepth(drawing);
    placedStamp = placer.GetWorldStamp();
    placedSize = size;
    placedBox = boundingVolume.GetWorldChanges();
    if (!sceneGraph)
        return false;
    if (!sceneGraph->GetFrustumLanes().IsCornerBehindNone(corner))
        return CullAgain(*sceneGraph);
    culledOutside = false;
    culledFrustum = sceneGraph->GetFrustumGeneration();
    culledBox = placedBox;
    return false;
}

// A new placement is a new box to cull.
__attribute__((noinline)) bool Sprite::PlaceAndCullWhole(const Node& placer, const FrameSize& size,
                                                         const SceneGraph* sceneGraph) {
    PlaceBoxAgain(placer, size);
    if (!sceneGraph)
        return false;
    Cull(*sceneGraph);
    return culledOutside;
}

__attribute__((noinline)) bool Sprite::CullAgain(const SceneGraph& sceneGraph) {
    Cull(sceneGraph);
    return culledOutside;
}

void Sprite::RenderSubtree() {
    RenderQueue* queue = RenderQueue::GetInstance();
    const SpriteAnimation* animation = PlayableAnimation();
    if (!visible || !animation || !queue)
        return;
    SpriteRecord* record = SpriteRecord::Making();
    if (hudObject) {
        // Placed afresh each render, from a matrix a record does not keep.
        if (record)
            record->Abandon();
        SubmitSpriteCell(*queue, DrawingMatrix(parent ? parent->GetStoredWorldMatrix() : worldMatrix, *animation),
                         tint, *animation, frameIndex, true, false);
        return;
    }
    if (IsPlacedOutsideFrustum(*animation))
        return;
    const Math::Matrix4x4& drawing = boundingVolume.GetTransformedBy();
    // A sheet's cell matrix always has the short form too.
    SubmitSpriteCell(*queue, drawing, tint, *animation, frameIndex, false, placedShortForm);
    if (record)
        record->Add(drawing, tint, *animation, frameIndex, placedShortForm);
}

void Sprite::SetCurrentAnimationIndex(uint32_t index, bool force) {
    if (index >= animations.size() || (index == animationIndex && !force))
        return;
    animationIndex = index;
    FollowAnimationIndex();
    Unsettle();
    if (PlayableAnimation()) {
        frameIndex = 0;
        time = 0.0f;
        finished = false;
    }
}

void Sprite::SetCurrentAnimationName(const Core::String& searched, bool force) {
    uint32_t index = 0;
    for (uint32_t i = 0; i < animations.size(); ++i) {
        if (animations[i] && animations[i]->GetName() == searched) {
            index = i;
            break;
        }
    }
    SetCurrentAnimationIndex(index, force);
}

Core::String Sprite::GetCurrentAnimationName() const {
    if (animationIndex >= animations.size() || !animations[animationIndex])
        return Core::String();
    return animations[animationIndex]->GetName();
}

Core::SmartPointer<SpriteAnimation> Sprite::GetAnimation(uint32_t index) const {
    return index < animations.size() ? animations[index] : nullptr;
}

const SpriteFrame* Sprite::GetCurrentFrame() const {
    const SpriteAnimation* animation = PlayableAnimation();
    return animation ? animation->GetFrame(frameIndex) : nullptr;
}

void Sprite::SetCurrentFrameIndex(uint32_t index, bool force) {
    const SpriteAnimation* animation = PlayableAnimation();
    if (!animation || index >= animation->GetFramesCount())
        return;
    if (force || index != frameIndex) {
        ShowFrame(index);
        time = 0.0f;
    }
    finished = false;
}

void Sprite::GoToFirstFrame(bool force) {
    if (!PlayableAnimation())
        return;
    if (force || frameIndex != 0) {
        ShowFrame(0);
        time = 0.0f;
    }
    finished = false;
}

void Sprite::GoToLastFrame(bool force) {
    const SpriteAnimation* animation = PlayableAnimation();
    if (!animation)
        return;
    const uint32_t last = animation->GetFramesCount() - 1;
    if (force || frameIndex != last) {
        ShowFrame(last);
        time = 0.0f;
    }
    finished = false;
}

void Sprite::SetPlaying(bool play) {
    if (play) {
        Unsettle();
        if (!playing && !paused && finished)
            frameIndex = 0;
        playing = true;
        paused = false;
    } else {
        playing = false;
        paused = false;
        ShowFrame(0);
    }
}

void Sprite::Pause() {
    playing = false;
    paused = true;
}

void Sprite::GetWorldBoundingBox(Math::BoundingBox& out) {
    const SpriteAnimation* animation = PlayableAnimation();
    if (!animation)
        return;
    Math::Matrix4x4 placement = worldMatrix;
    if (parent)
        parent->GetWorldMatrix(placement);
    boundingVolume.Transform(DrawingMatrix(placement, *animation));
    out = boundingVolume.GetWorldBox();
}

Math::Matrix4x4 Sprite::DrawingMatrix(const Math::Matrix4x4& placement, const SpriteAnimation& animation) const {
    return DrawingMatrix(placement, FrameSizeOf(animation));
}

Sprite::FrameSize Sprite::FrameSizeOf(const SpriteAnimation& animation) const {
    return {static_cast<float>(animation.GetFrameWidth()) * (flipHorizontal ? -1.0f : 1.0f),
            static_cast<float>(animation.GetFrameHeight()) * (flipVertical ? -1.0f : 1.0f)};
}

Math::Matrix4x4 Sprite::DrawingMatrix(const Math::Matrix4x4& placement, const FrameSize& size) {
    // Placement × Scaling (width, height, 1), written out: the product only
    // scales the first two columns.
    Math::Matrix4x4 drawing = placement;
    for (int row = 0; row < 4; ++row) {
        drawing.m[row] *= size.width;
        drawing.m[4 + row] *= size.height;
    }
    return drawing;
}

uint32_t Sprite::GetWalkLines(bool rendering) const {
    if (rendering)
        return WalkLinesOf(this, &worldStamp) | WalkLinesOf(parent) |
               WalkLinesOf(&boundingVolume, boundingVolume.WalkEnd()) |
               WalkLinesOf(boundingVolume.GetTransformedBy()) | WalkLinesOf(&frameIndex, &tint + 1);
    return VirtualTableLine() | WalkLinesOf(updateCallback) | WalkLinesOf(&time, &currentAnimation + 1);
}

// The unit quad the queue draws, one unit deep behind it.
void Sprite::SetUnitBox() {
    Math::BoundingBox box;
    const float h = 0.5f;
    const Math::Vector3D corners[Math::BoundingBox::kCornerCount] = {
        {h, h, 0.0f},  {-h, h, 0.0f},  {-h, h, -1.0f},  {h, h, -1.0f},
        {h, -h, 0.0f}, {-h, -h, 0.0f}, {-h, -h, -1.0f}, {h, -h, -1.0f},
    };
    for (int i = 0; i < Math::BoundingBox::kCornerCount; ++i)
        box.corners[i] = corners[i];
    box.center = Math::Vector3D(0.0f, 0.0f, -0.5f);
    boundingVolume.SetBox(box);
}

}  // namespace Engine
