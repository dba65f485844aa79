#pragma once
// A scene-graph leaf showing an animated picture: a list of sprite
// animations, one of them current, stepped by the elapsed time. It renders
// as one batched item: the render queue's unit quad stretched to the frame's
// size in pixels, with a texture matrix selecting the current frame's cell,
// tinted by the colour and opacity and mirrored when asked.
//
// Stream form (after the node's, see Engine_Node.h):
//   animation count   uint32, then each animation as an object reference
//   color             4 floats
//   opacity, time, speed               floats
//   frameIndex, animationIndex         uint32
//   finished, loop, playing, paused,
//   flipHorizontal, flipVertical       one byte each
// Loading appends the animations read to the list; afterwards an animation
// or frame index that names nothing becomes 0.
//
// Playback: stopped (playing and paused clear), playing or paused. A sprite
// without animations, or whose current animation has no frames, updates,
// renders and reports nothing.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Core_Memory.h"
#include "Engine_Node.h"
#include "Engine_SpriteAnimation.h"
#include "Math_BoundingBox.h"
#include "Math_Color.h"

namespace Engine {

class SceneGraph;

class Sprite final : public Node {
    CORE_DECLARE_CLASS(Sprite)

public:
    using AnimationList = std::vector<Core::SmartPointer<SpriteAnimation>>;

    // No animations and colour (0, 0, 0, 1), for Load to fill.
    Sprite();
    // The animations are shared with the caller.
    explicit Sprite(const AnimationList& animations);
    Sprite(const Sprite& other);
    ~Sprite() override;

    Sprite* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    // The update callback, then the animation step. A sprite is placed by
    // its parent when it renders. A stopped sprite with no callback rests
    // (see Node::IsAtRest).
    void Update(float dt) override;
    void Draw(const Math::Frustum*) override { RenderSubtree(); }
    // The walks call RenderSubtree, which does the work.
    void Render() override { RenderSubtree(); }
    void RenderSubtree() override;

    // Nothing for an index past the animations, or for the current one
    // unless forced; a new animation with frames starts at frame 0.
    void SetCurrentAnimationIndex(uint32_t index, bool force);
    // The first animation of that name, else animation 0.
    void SetCurrentAnimationName(const Core::String& name, bool force);
    uint32_t GetCurrentAnimationIndex() const { return animationIndex; }
    // Empty without animations.
    Core::String GetCurrentAnimationName() const;
    uint32_t GetAnimationsCount() const { return static_cast<uint32_t>(animations.size()); }
    // Null for an index past the animations.
    Core::SmartPointer<SpriteAnimation> GetAnimation(uint32_t index) const;
    // Null without a current frame.
    const SpriteFrame* GetCurrentFrame() const;
    uint32_t GetCurrentFrameIndex() const { return frameIndex; }

    void SetCurrentFrameIndex(uint32_t index, bool force);
    void GoToFirstFrame(bool force);
    void GoToLastFrame(bool force);

    // True plays (a finished animation starts over unless paused); false
    // stops at frame 0.
    void SetPlaying(bool play);
    void Pause();
    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return paused; }
    // Set for the step in which the animation reached its end or wrapped.
    bool IsEndOfAnimation() const { return finished; }

    void SetLoop(bool looping) { loop = looping; }
    bool GetLoop() const { return loop; }
    void SetAnimationSpeed(float factor) { speed = factor; }
    float GetAnimationSpeed() const { return speed; }
    // What a render shows: each setter unsettles the sprite (see
    // Node::IsAtRest) when it changes the value.
    void SetFlipHorizontal(bool flip) { SetShown(flipHorizontal, flip); }
    bool GetFlipHorizontal() const { return flipHorizontal; }
    void SetFlipVertical(bool flip) { SetShown(flipVertical, flip); }
    bool GetFlipVertical() const { return flipVertical; }
    void SetOpacity(float newOpacity) { SetShown(tint.a, newOpacity); }
    float GetOpacity() const { return tint.a; }
    // Red, green and blue tint the picture; the alpha is kept but not drawn.
    void SetModulationColor(const Math::Color& newColor) {
        SetShown(tint, Math::Color(newColor.r, newColor.g, newColor.b, tint.a));
        SetShown(colorAlpha, newColor.a);
    }
    Math::Color GetModulationColor() const { return Math::Color(tint.r, tint.g, tint.b, colorAlpha); }

    // The unit box placed and scaled as the sprite is drawn.
    void GetWorldBoundingBox(Math::BoundingBox& out);

    // An update reads the callback and the animation's step; a render the
    // flags, the parent, the box with the matrix it was placed by, and the
    // sprite's looks.
    uint32_t GetWalkLines(bool rendering) const override;

private:
    // The current animation when it has frames, else null.
    SpriteAnimation* PlayableAnimation() const {
        return currentAnimation && currentAnimation->HasFrames() ? currentAnimation : nullptr;
    }
    void ShowFrame(uint32_t index) { SetShown(frameIndex, index); }
    // Keeps currentAnimation naming the list's entry at animationIndex.
    void FollowAnimationIndex() {
        currentAnimation = animationIndex < animations.size() ? animations[animationIndex].Get() : nullptr;
    }
    // What Update does when the sprite is not at rest.
    void UpdateAwake(float dt);
    void StepAnimation(float dt);
    // The frame's size in pixels, negative where the sprite is mirrored.
    struct FrameSize {
        float width;
        float height;
        bool SameBits(const FrameSize& other) const { return std::memcmp(this, &other, sizeof *this) == 0; }
    };
    FrameSize FrameSizeOf(const SpriteAnimation& animation) const;
    // The parent's world matrix scaled to the frame's size, mirrored by the
    // flips.
    Math::Matrix4x4 DrawingMatrix(const Math::Matrix4x4& placement, const SpriteAnimation& animation) const;
    static Math::Matrix4x4 DrawingMatrix(const Math::Matrix4x4& placement, const FrameSize& size);
    // Transforms the box by the drawing matrix, when that may have changed,
    // and says whether the placed box lies outside the current scene graph's
    // frustum. The box then keeps the drawing matrix.
    bool IsPlacedOutsideFrustum(const SpriteAnimation& animation);
    // The work behind it when what it keeps is out of date: out of line, so
    // that the checks themselves stay inside Render. A sprite that moved
    // takes the first and does both in one call, most often only moving the
    // box's place; the rest of the work is left to calls it ends with.
    bool PlaceAndCullAgain(const Node& placer, const FrameSize& size, const SceneGraph* sceneGraph);
    bool PlaceAndCullWhole(const Node& placer, const FrameSize& size, const SceneGraph* sceneGraph);
    void PlaceBoxAgain(const Node& placer, const FrameSize& size);
    bool CullAgain(const SceneGraph& sceneGraph);
    void Cull(const SceneGraph& sceneGraph);
    void SetUnitBox();

    // What a frame's update of a playing sprite reads comes first, then what
    // a render reads (the frame index and the animation both do), then the
    // rest: the walk fetches those lines only.
    float time = 0.0f;
    float speed = 1.0f;
    bool playing = false;
    bool finished = false;
    bool loop = true;
    bool paused = false;
    uint32_t frameIndex = 0;
    // The list's entry at animationIndex, or null past the list: every frame
    // reads it twice, and the list's own storage is one more cache miss away.
    SpriteAnimation* currentAnimation = nullptr;
    bool flipHorizontal = false;
    bool flipVertical = false;
    // Whether the matrix the box was last placed by (see below) has the
    // render queue's short form.
    bool placedShortForm = false;
    // The last culling answer, and the frustum and world box it was worked
    // out for: a sprite that has not moved keeps it while the camera stays.
    bool culledOutside = false;
    uint64_t culledFrustum = 0;
    uint64_t culledBox = 0;
    // What the box was last placed by: the placement's stamp, the frame's
    // size, and the box's change count just after.
    uint64_t placedStamp = 0;
    FrameSize placedSize = {0.0f, 0.0f};
    uint64_t placedBox = 0;
    // The colour the sprite is drawn with: the modulation colour's red,
    // green and blue, and the opacity. Kept as it is handed to the queue, so
    // that no render puts it together.
    Math::Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    // The modulation colour's alpha.
    float colorAlpha = 1.0f;
    uint32_t animationIndex = 0;
    AnimationList animations;
};

}  // namespace Engine
