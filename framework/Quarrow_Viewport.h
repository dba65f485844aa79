#pragma once
// A rectangle of the screen through which the level is drawn with one
// camera. Wraps the renderer's viewport (rectangle, background colour and
// picture) and adds a name, the picture's path and the camera, which it holds
// counted so that it never renders through a freed camera.
//
// Stream layout (Save and Load through Core::File):
//   name              string
//   camera            object (null when none)
//   x, y, width, height   int32 each
//   background colour R, G, B, A   float each
//   current level's name at saving   string
//   background's file name (after its last backslash)   string
// Loading looks the picture up as
//   <executable directory>\Resources\Viewports Backgrounds\<level>\<file>
// where the level and file names must be plain file names; any other name
// leaves the viewport without a picture.

#include <string>

#include "Core_Object.h"
#include "Core_Script.h"
#include "Engine_Viewport.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"
#include "Quarrow_Camera.h"

namespace Quarrow {

class Viewport : public Core::Object {
    CORE_DECLARE_CLASS(Viewport)
public:
    static constexpr const char* kScriptName = "Viewport";
    static const ScriptMethodEntry scriptMethods[];

    // Sizes below 0 become 0.
    Viewport(int32_t x = 0, int32_t y = 0, int32_t width = 800, int32_t height = 600);

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    void SetCamera(Camera* newCamera) { camera = newCamera; }
    Camera* GetCamera() const { return camera; }
    void SetName(const std::string& text) { name = text; }
    const std::string& GetName() const { return name; }
    // Sizes below 0 become 0.
    void Set(int32_t x, int32_t y, int32_t width, int32_t height);
    int32_t GetX() const { return engineViewport->GetX(); }
    int32_t GetY() const { return engineViewport->GetY(); }
    int32_t GetWidth() const { return engineViewport->GetWidth(); }
    int32_t GetHeight() const { return engineViewport->GetHeight(); }
    Math::Point2D GetPosition() const;
    void SetClearColor(const Math::Color& color) { engineViewport->SetBackgroundColor(color); }
    const Math::Color& GetClearColor() const { return *engineViewport->GetBackgroundColor(); }
    // Keeps the path as given and loads the picture from it.
    void SetBackground(const std::string& path);
    const std::string& GetBackground() const { return background; }
    Engine::Viewport* GetEngineViewport() const { return engineViewport; }

    // Renders the game's scene graph through the camera; nothing without one.
    virtual void Render(float dt);

private:
    int ScriptGetWidth(lua_State* state);
    int ScriptGetHeight(lua_State* state);
    int ScriptSet(lua_State* state);
    int ScriptGet(lua_State* state);
    int ScriptSetWidth(lua_State* state);
    int ScriptSetHeight(lua_State* state);
    int ScriptSetPosition(lua_State* state);
    int ScriptSetPositionX(lua_State* state);
    int ScriptSetPositionY(lua_State* state);
    int ScriptGetPosition(lua_State* state);
    int ScriptGetPositionX(lua_State* state);
    int ScriptGetPositionY(lua_State* state);
    int ScriptSetClearColor(lua_State* state);
    int ScriptGetClearColor(lua_State* state);
    int ScriptSetCamera(lua_State* state);
    int ScriptGetCamera(lua_State* state);
    int ScriptSetName(lua_State* state);
    int ScriptGetName(lua_State* state);
    int ScriptSetBackground(lua_State* state);
    int ScriptGetBackground(lua_State* state);

    Core::SmartPointer<Engine::Viewport> engineViewport;
    std::string name;
    std::string background;
    Core::SmartPointer<Camera> camera;
};

}  // namespace Quarrow
