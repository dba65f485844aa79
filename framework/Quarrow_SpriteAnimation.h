#pragma once
// One named sprite-sheet animation: a picture cut into a grid of equal cells
// and a display time per frame, from which sprites are built. Frames run left
// to right, then top to bottom; cells past the last frame time are never
// shown.

#include <string>
#include <vector>

#include "Core_Object.h"
#include "Core_Script.h"
#include "Engine_SpriteAnimation.h"

namespace Quarrow {

class SpriteAnimation : public Core::Object {
public:
    static constexpr const char* kScriptName = "SpriteAnimation";
    static const ScriptMethodEntry scriptMethods[];

    // The path is a full file path; the picture loads through the texture
    // cache. A picture that cannot load gives frame size 0.
    SpriteAnimation(const std::string& picturePath, int32_t columns, int32_t rows, const std::vector<float>& frameTimes);

    void PushToScript(lua_State* state) override;

    void SetName(const std::string& text);
    const std::string& GetName() const { return name; }
    Engine::SpriteAnimation* GetRenderAnimation() const { return renderAnimation; }
    int32_t GetFrameWidth() const { return frameWidth; }
    int32_t GetFrameHeight() const { return frameHeight; }
    const std::string& GetPictureFileName() const { return pictureFileName; }
    // The sheet cell of each frame, in order.
    const Engine::SpriteAnimation::FrameList& GetFrames() const { return frames; }

private:
    int ScriptSetName(lua_State* state);
    int ScriptGetName(lua_State* state);
    int ScriptGetFrameWidth(lua_State* state);
    int ScriptGetFrameHeight(lua_State* state);
    int ScriptGetFramesCount(lua_State* state);
    int ScriptGetFrameDelay(lua_State* state);
    int ScriptSetLoopStartingFrame(lua_State* state);
    int ScriptGetLoopStartingFrame(lua_State* state);
    int ScriptSetLoopEndingFrame(lua_State* state);
    int ScriptGetLoopEndingFrame(lua_State* state);

    Core::SmartPointer<Engine::SpriteAnimation> renderAnimation;
    Engine::SpriteAnimation::FrameList frames;
    std::string pictureFileName;
    std::string name;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    int32_t loopStartingFrame = 0;
    int32_t loopEndingFrame = 0;
};

}  // namespace Quarrow
