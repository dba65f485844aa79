#pragma once
// The game object that shows animated sprite-sheet pictures through one
// render sprite, ties its collision frame to the current animation frame and
// mirror flags, and can show its collision shapes as line and circle game
// objects. The base of the game's visible classes.
//
// Stream layout (after the game object's):
//   animation count                u32, then each render animation as an object
//   flip horizontal, flip vertical, loop   u8 each
//   speed                          f32
//   paused, playing                u8 each
//   animation index, frame index   u32 each
//   HUD-object flag                u8
//   collision actor index          i32
//   collision-data display flag, bounding-rectangle display flag   u8 each
//   segment display count, circle display count                    u32 each
//   collision-data colour          R, G, B, A f32 each
//   circle display count           u32, then each display circle as an object
//   segment display count          u32, then each display line as an object
// A default-constructed sprite has no render sprite until Load: until then
// its operations answer defaults.

#include <vector>

#include "Engine_Sprite.h"
#include "Math_Color.h"
#include "Quarrow_Circle.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_Line.h"

namespace Quarrow {

class Level;
class SpriteAnimation;
class Viewport;

class Sprite : public GameObject {
    CORE_DECLARE_CLASS(Sprite)
public:
    static constexpr const char* kScriptName = "Sprite";
    static const std::vector<ScriptMethodEntry> scriptMethods;

    Sprite() = default;
    explicit Sprite(const std::vector<SpriteAnimation*>& animations);
    Sprite(const Sprite& source);

    void PushToScript(lua_State* state) override;
    Sprite* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;
    void Tick(float dt) override;
    void ApplyModulationColor(float dt) override;

    Engine::Sprite* GetRenderSprite() const { return renderSprite; }

    void SetLoop(bool loop);
    void SetAnimationSpeed(float speed);
    void Play(bool play);
    void SetCurrentAnimationIndex(uint32_t index, bool force);
    uint32_t GetCurrentAnimationIndex() const;
    void SetCurrentFrameIndex(uint32_t index, bool force);
    uint32_t GetCurrentFrameIndex() const;
    void SetFlipHorizontal(bool flip);
    void SetFlipVertical(bool flip);
    bool IsEndOfAnimation() const;
    // 0 for an animation or frame out of range.
    int32_t GetFrameWidth(uint32_t animation) const;
    int32_t GetFrameHeight(uint32_t animation) const;
    uint32_t GetFramesCount(uint32_t animation) const;
    float GetFrameDelay(uint32_t animation, uint32_t frame) const;
    void SetCollisionActorIndex(int32_t index) { collisionActorIndex = index; }
    int32_t GetCollisionActorIndex() const { return collisionActorIndex; }
    bool IsInViewport(const Viewport* viewport) const;

    void SetVisibleCollisionData(bool visible);
    void SetVisibleBoundingRectangle(bool visible);
    size_t GetCollisionDisplayCount() const { return segmentDisplay.size() + circleDisplay.size(); }

    // The owners of the last pass's hits: u32 per rectangle hit, then per
    // geometry hit; 0xFFFFFFFF names a vanished partner. Loading finds the
    // rectangle partners in the given level (a level being read is not the
    // game's yet), or in the game's current level when none is given.
    void SaveCollisionResults(Core::File& file) const;
    void LoadCollisionResults(Core::File& file, const Level* level = nullptr);

private:
    Engine::SpriteAnimation* Animation(uint32_t index) const;
    void UpdateCollisionDisplay();
    // A new display line or circle in this sprite's layer.
    Line* AddDisplayLine(const Math::Point2D& pointA, const Math::Point2D& pointB, const Math::Color& color);
    void AttachRenderSprite(Engine::Sprite* sprite);

    int ScriptSetFlipHorizontal(lua_State* state);
    int ScriptGetFlipHorizontal(lua_State* state);
    int ScriptSetFlipVertical(lua_State* state);
    int ScriptGetFlipVertical(lua_State* state);
    int ScriptGetCurrentFrameDelay(lua_State* state);
    int ScriptGetFrameDelay(lua_State* state);
    int ScriptGetFramesCount(lua_State* state);
    int ScriptGetFrameWidth(lua_State* state);
    int ScriptGetFrameHeight(lua_State* state);
    int ScriptSetCurrentFrameIndex(lua_State* state);
    int ScriptGetCurrentFrameIndex(lua_State* state);
    int ScriptIsEndOfAnimation(lua_State* state);
    int ScriptSetLoop(lua_State* state);
    int ScriptGetLoop(lua_State* state);
    int ScriptGoToFirstFrame(lua_State* state);
    int ScriptGoToLastFrame(lua_State* state);
    int ScriptSetAnimationSpeed(lua_State* state);
    int ScriptGetAnimationSpeed(lua_State* state);
    int ScriptPlay(lua_State* state);
    int ScriptStop(lua_State* state);
    int ScriptIsPlaying(lua_State* state);
    int ScriptPause(lua_State* state);
    int ScriptIsPaused(lua_State* state);
    int ScriptGetAnimationsCount(lua_State* state);
    int ScriptSetCurrentAnimationIndex(lua_State* state);
    int ScriptGetCurrentAnimationIndex(lua_State* state);
    int ScriptSetCurrentAnimationName(lua_State* state);
    int ScriptGetCurrentAnimationName(lua_State* state);
    int ScriptIsInViewport(lua_State* state);
    int ScriptSetHUDObject(lua_State* state);
    int ScriptIsHUDObject(lua_State* state);
    int ScriptSetCollisionActorIndex(lua_State* state);
    int ScriptSetVisibleCollisionData(lua_State* state);
    int ScriptGetVisibleCollisionData(lua_State* state);
    int ScriptSetCollisionDataColor(lua_State* state);
    int ScriptGetCollisionDataColor(lua_State* state);
    int ScriptSetVisibleBoundingRectangle(lua_State* state);
    int ScriptGetVisibleBoundingRectangle(lua_State* state);
    int ScriptSetBoundingRectangleColor(lua_State* state);
    int ScriptGetBoundingRectangleColor(lua_State* state);

    Core::SmartPointer<Engine::Sprite> renderSprite;
    int32_t collisionActorIndex = -1;
    std::vector<Core::SmartPointer<Line>> segmentDisplay;
    std::vector<Core::SmartPointer<Circle>> circleDisplay;
    int32_t segmentDisplayCount = 0;
    int32_t circleDisplayCount = 0;
    bool collisionDataVisible = false;
    Core::SmartPointer<Line> rectangleLines[4];
    bool boundingRectangleVisible = false;
    Math::Color collisionDataColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color boundingRectangleColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace Quarrow
