/*
 * Cuts a sheet picture into equal cells, pairs them with a list of frame times to build an engine
 * animation, and exposes that animation to Lua. The constructor does all the building, and the
 * engine object it creates is the one every later method works on. The name and loop range are
 * stored both here and in the engine animation; the script getters ask the engine object first.
 * Script methods that need an argument check the stack size and do nothing when it is missing.
 */
#include "Quarrow_SpriteAnimation.h"

#include "Lua_ScriptEngine.h"
#include "PAL_Platform.h"
#include "Quarrow_ScriptArguments.h"
#include "Renderer_TextureCache.h"

namespace Quarrow {

namespace {

const ScriptClassRegistration kSpriteAnimationClass(SpriteAnimation::scriptMethods);

}  // namespace

SpriteAnimation::SpriteAnimation(const std::string& picturePath, int32_t columns, int32_t rows,
                                 const std::vector<float>& frameTimes) {
    Renderer::TextureCache* cache = Renderer::TextureCache::GetInstance();
    Core::SmartPointer<Renderer::ITexture> texture =
        cache ? cache->GetTexture(PAL::ResolvePath(picturePath).c_str(), true) : nullptr;
    // Testing the counts also prevents a division by zero below. When the test fails, the frame
    // size stays 0 and the file name stays empty. The divisions drop remainders: a picture 100
    // wide in 3 columns gives cells 33 wide.
    if (texture && columns > 0 && rows > 0) {
        frameWidth = texture->GetWidth() / columns;
        frameHeight = texture->GetHeight() / rows;
        pictureFileName = texture->GetFileName();
    }
    // At least 1, because the loop divides by it even when the column count was rejected above.
    // With 4 columns, frame 6 lands in column 2, row 1.
    const int32_t perRow = columns > 0 ? columns : 1;
    for (size_t i = 0; i < frameTimes.size(); ++i) {
        Engine::SpriteFrame frame;
        frame.column = static_cast<uint32_t>(static_cast<int32_t>(i) % perRow);
        frame.row = static_cast<uint32_t>(static_cast<int32_t>(i) / perRow);
        frame.duration = frameTimes[i];
        frames.push_back(frame);
    }
    // Created even when the texture is null, so the other methods can use it without a check.
    renderAnimation = new ("Quarrow_SpriteAnimation", __LINE__)
        Engine::SpriteAnimation(texture, frameWidth, frameHeight, frames);
}

void SpriteAnimation::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

void SpriteAnimation::SetName(const std::string& text) {
    name = text;
    renderAnimation->SetName(Core::String(text.begin(), text.end()));
}

int SpriteAnimation::ScriptSetName(lua_State* state) {
    if (lua_gettop(state) >= 1)
        SetName(luaL_checkstring(state, 1));
    return 0;
}

int SpriteAnimation::ScriptGetName(lua_State* state) {
    // The engine's name wins; the local copy is pushed only when that one is empty.
    const Core::String& renderName = renderAnimation->GetName();
    if (!renderName.empty())
        lua_pushlstring(state, renderName.data(), renderName.size());
    else
        lua_pushlstring(state, name.data(), name.size());
    return 1;
}

int SpriteAnimation::ScriptGetFrameWidth(lua_State* state) { return PushNumber(state, renderAnimation->GetFrameWidth()); }

int SpriteAnimation::ScriptGetFrameHeight(lua_State* state) {
    return PushNumber(state, renderAnimation->GetFrameHeight());
}

int SpriteAnimation::ScriptGetFramesCount(lua_State* state) {
    return PushNumber(state, renderAnimation->GetFramesCount());
}

int SpriteAnimation::ScriptGetFrameDelay(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    // A null frame is reported as a delay of 0, while a call without an argument returns no value
    // at all.
    const Engine::SpriteFrame* frame = renderAnimation->GetFrame(static_cast<uint32_t>(ToScriptInt(state, 1)));
    return PushNumber(state, frame ? frame->duration : 0.0f);
}

int SpriteAnimation::ScriptSetLoopStartingFrame(lua_State* state) {
    if (lua_gettop(state) >= 1) {
        loopStartingFrame = ToScriptInt(state, 1);
        renderAnimation->SetLoopStartingFrame(loopStartingFrame);
    }
    return 0;
}

int SpriteAnimation::ScriptGetLoopStartingFrame(lua_State* state) {
    return PushNumber(state, renderAnimation->GetLoopStartingFrame());
}

int SpriteAnimation::ScriptSetLoopEndingFrame(lua_State* state) {
    if (lua_gettop(state) >= 1) {
        loopEndingFrame = ToScriptInt(state, 1);
        renderAnimation->SetLoopEndingFrame(loopEndingFrame);
    }
    return 0;
}

int SpriteAnimation::ScriptGetLoopEndingFrame(lua_State* state) {
    return PushNumber(state, renderAnimation->GetLoopEndingFrame());
}

// Pairs a script name with its wrapper: GetName becomes the string "GetName" and a pointer to
// ScriptGetName.
#define ANIMATION_METHOD(Name) {#Name, &ScriptMethod<SpriteAnimation, &SpriteAnimation::Script##Name>}

// The first entry carries the class name with no function, and the null pair marks the end, so new
// methods go between them.
const ScriptMethodEntry SpriteAnimation::scriptMethods[] = {
    {kScriptName, nullptr},
    ANIMATION_METHOD(SetName),
    ANIMATION_METHOD(SetName),
    ANIMATION_METHOD(GetName),
    ANIMATION_METHOD(GetFrameWidth),
    ANIMATION_METHOD(GetFrameHeight),
    ANIMATION_METHOD(GetFramesCount),
    ANIMATION_METHOD(GetFrameDelay),
    ANIMATION_METHOD(SetLoopStartingFrame),
    ANIMATION_METHOD(GetLoopStartingFrame),
    ANIMATION_METHOD(SetLoopEndingFrame),
    ANIMATION_METHOD(GetLoopEndingFrame),
    {nullptr, nullptr},
};

#undef ANIMATION_METHOD

}  // namespace Quarrow
