/*
 * Connects an engine viewport with a camera, a name and a background path, and offers them to
 * streams and Lua. The engine viewport owns the rectangle and clear colour, and getters read them
 * back from it, so no second copy can drift. Changes to the rectangle after construction go
 * through Set, which keeps sizes from going negative; the partial script setters pass the current
 * values for the parts they leave alone. Save and Load must handle the same fields in the same
 * order.
 */
#include "Quarrow_Viewport.h"

#include <algorithm>

#include "Core_File.h"
#include "Engine_SceneGraph.h"
#include "Lua_ScriptEngine.h"
#include "PAL_Platform.h"
#include "Quarrow_Game.h"
#include "Quarrow_Level.h"

namespace Quarrow {

CORE_DEFINE_CLASS(Viewport, "Quarrow::Viewport", "Quarrow_Viewport")

namespace {

const ScriptClassRegistration kViewportClass(Viewport::scriptMethods);

// Turns a negative size into 0: -5 gives 0, while 640 stays 640.
int32_t NonNegative(int32_t value) { return std::max(value, 0); }

// A script number as a 32-bit float, truncated toward zero.
int32_t ScriptCoordinate(lua_Number value) {
    return Collision2D::ScriptNumberToInt32(static_cast<float>(value));
}

}  // namespace

// The engine viewport is created here and used without a null check by the rest of the class.
Viewport::Viewport(int32_t x, int32_t y, int32_t width, int32_t height)
    : engineViewport(new ("Quarrow_Viewport", __LINE__)
                         Engine::Viewport(x, y, NonNegative(width), NonNegative(height), 0)) {}

void Viewport::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

void Viewport::Set(int32_t x, int32_t y, int32_t width, int32_t height) {
    engineViewport->SetRectangle(x, y, NonNegative(width), NonNegative(height));
}

Math::Point2D Viewport::GetPosition() const {
    return Math::Point2D(static_cast<float>(GetX()), static_cast<float>(GetY()));
}

// The path is kept as given, and only the engine receives the resolved form. GetBackground
// therefore returns what the caller passed.
void Viewport::SetBackground(const std::string& path) {
    background = path;
    engineViewport->SetBackgroundTexture(PAL::ResolvePath(path).c_str());
}

// The time step is not used. Nothing is drawn unless there is a camera, a game and a scene graph.
void Viewport::Render(float) {
    Game* game = Game::GetInstance();
    Engine::SceneGraph* sceneGraph = game ? game->GetSceneGraph() : nullptr;
    if (!camera || !sceneGraph)
        return;
    sceneGraph->RenderFromCamera(camera->GetRenderCamera(), engineViewport);
}

void Viewport::Save(Core::File& file) const {
    file << name;
    file.WriteObject(camera.Get());
    file << GetX() << GetY() << GetWidth() << GetHeight();
    const Math::Color& color = GetClearColor();
    file << color.r << color.g << color.b << color.a;
    Game* game = Game::GetInstance();
    // Load needs the level's name to find the background's folder. It is the level current at the
    // time of saving, or an empty string when there is none.
    Level* level = game ? game->GetCurrentLevel() : nullptr;
    file << (level ? level->GetName() : std::string());
    // Only the file name is written; Load rebuilds the folder from the level name and the game
    // directory.
    file << PAL::GetFileName(background);
}

void Viewport::Load(Core::File& file) {
    file >> name;
    camera = file.ReadObjectAs<Camera>();
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    file >> x >> y >> width >> height;
    // Goes through Set so that negative sizes in the stream are also raised to 0.
    Set(x, y, width, height);
    Math::Color color;
    file >> color.r >> color.g >> color.b >> color.a;
    SetClearColor(color);
    std::string levelName;
    std::string fileName;
    file >> levelName >> fileName;
    if (fileName.empty())
        return;
    // Both names become parts of a path, so both must pass the check. If either fails, the stored
    // path and the engine's picture are cleared together to keep them in step.
    if (!IsPlainFileName(levelName) || !IsPlainFileName(fileName)) {
        background.clear();
        // The cast selects the texture overload rather than the one taking a path.
        engineViewport->SetBackgroundTexture(static_cast<Renderer::ITexture*>(nullptr));
        return;
    }
    // Level "Cave" with file "sky.png" gives Resources\Viewports Backgrounds\Cave\sky.png under
    // the game directory. That full path is what GetBackground returns after loading, and a later
    // Save cuts it back to the file name.
    SetBackground(Game::GetDirectory() + "\\Resources\\Viewports Backgrounds\\" + levelName + "\\" + fileName);
}

// ---- Script methods ------------------------------------------------------------

int Viewport::ScriptGetWidth(lua_State* state) {
    lua_pushinteger(state, GetWidth());
    return 1;
}

int Viewport::ScriptGetHeight(lua_State* state) {
    lua_pushinteger(state, GetHeight());
    return 1;
}

int Viewport::ScriptSet(lua_State* state) {
    // All four values are required; with fewer, the rectangle stays as it was.
    if (lua_gettop(state) < 4)
        return 0;
    Set(ToScriptInt(state, 1), ToScriptInt(state, 2), ToScriptInt(state, 3), ToScriptInt(state, 4));
    return 0;
}

// Returns four separate Lua values in the order that Set takes them, so a script can save and
// restore the rectangle.
int Viewport::ScriptGet(lua_State* state) {
    lua_pushinteger(state, GetX());
    lua_pushinteger(state, GetY());
    lua_pushinteger(state, GetWidth());
    lua_pushinteger(state, GetHeight());
    return 4;
}

int Viewport::ScriptSetWidth(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    Set(GetX(), GetY(), ToScriptInt(state, 1), GetHeight());
    return 0;
}

int Viewport::ScriptSetHeight(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    Set(GetX(), GetY(), GetWidth(), ToScriptInt(state, 1));
    return 0;
}

// Accepts either two numbers or a single point table. Any other arguments leave the position
// unchanged, except that two or more which are not numbers raise a Lua error.
int Viewport::ScriptSetPosition(lua_State* state) {
    const int count = lua_gettop(state);
    if (count >= 2) {
        // Both coordinates are converted before Set is called, so an error on the second leaves
        // the viewport unmoved. Fractions are dropped toward zero: 10.7 gives 10 and -10.7 gives
        // -10.
        const int32_t x = ScriptCoordinate(luaL_checknumber(state, 1));
        const int32_t y = ScriptCoordinate(luaL_checknumber(state, 2));
        Set(x, y, GetWidth(), GetHeight());
    } else if (count == 1 && lua_istable(state, 1)) {
        Math::Point2D point;
        LuaToPoint2D(point, state, 1);
        Set(ScriptCoordinate(point.x), ScriptCoordinate(point.y), GetWidth(), GetHeight());
    }
    return 0;
}

int Viewport::ScriptSetPositionX(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    Set(ScriptCoordinate(luaL_checknumber(state, 1)), GetY(), GetWidth(), GetHeight());
    return 0;
}

int Viewport::ScriptSetPositionY(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    Set(GetX(), ScriptCoordinate(luaL_checknumber(state, 1)), GetWidth(), GetHeight());
    return 0;
}

int Viewport::ScriptGetPosition(lua_State* state) {
    LuaPushPoint2D(state, static_cast<float>(GetX()), static_cast<float>(GetY()));
    return 1;
}

int Viewport::ScriptGetPositionX(lua_State* state) {
    lua_pushnumber(state, GetX());
    return 1;
}

int Viewport::ScriptGetPositionY(lua_State* state) {
    lua_pushnumber(state, GetY());
    return 1;
}

int Viewport::ScriptSetClearColor(lua_State* state) {
    // Anything but a table is ignored, including a colour passed as separate numbers.
    if (!lua_istable(state, 1))
        return 0;
    Math::Color color;
    LuaToColor(color, state, 1);
    SetClearColor(color);
    return 0;
}

int Viewport::ScriptGetClearColor(lua_State* state) {
    const Math::Color& color = GetClearColor();
    LuaPushColor(state, color.r, color.g, color.b, color.a);
    return 1;
}

int Viewport::ScriptSetCamera(lua_State* state) {
    // A null result keeps the present camera, so scripts can replace a camera here but not remove
    // it.
    if (Camera* newCamera = ToScriptObject<Camera>(state, 1))
        SetCamera(newCamera);
    return 0;
}

int Viewport::ScriptGetCamera(lua_State* state) {
    // With no camera the call returns no values, which a Lua assignment sees as nil.
    if (!camera)
        return 0;
    camera->PushToScript(state);
    return 1;
}

int Viewport::ScriptSetName(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    name = luaL_checkstring(state, 1);
    return 0;
}

int Viewport::ScriptGetName(lua_State* state) {
    lua_pushlstring(state, name.data(), name.size());
    return 1;
}

int Viewport::ScriptSetBackground(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    // Takes the same route as SetBackground from C++, so the path is stored unresolved and the
    // picture is requested at once.
    SetBackground(luaL_checkstring(state, 1));
    return 0;
}

int Viewport::ScriptGetBackground(lua_State* state) {
    lua_pushlstring(state, background.data(), background.size());
    return 1;
}

// The first entry gives the class name without a function and the null pair ends the table. Each
// wrapper calls its member function on a Viewport, and the strings are the names scripts use, so
// renaming one breaks the scripts that call it.
const ScriptMethodEntry Viewport::scriptMethods[] = {
    {kScriptName, nullptr},
    {"GetWidth", &ScriptMethod<Viewport, &Viewport::ScriptGetWidth>},
    {"GetHeight", &ScriptMethod<Viewport, &Viewport::ScriptGetHeight>},
    {"Set", &ScriptMethod<Viewport, &Viewport::ScriptSet>},
    {"Get", &ScriptMethod<Viewport, &Viewport::ScriptGet>},
    {"SetWidth", &ScriptMethod<Viewport, &Viewport::ScriptSetWidth>},
    {"SetHeight", &ScriptMethod<Viewport, &Viewport::ScriptSetHeight>},
    {"SetPosition", &ScriptMethod<Viewport, &Viewport::ScriptSetPosition>},
    {"SetPositionX", &ScriptMethod<Viewport, &Viewport::ScriptSetPositionX>},
    {"SetPositionY", &ScriptMethod<Viewport, &Viewport::ScriptSetPositionY>},
    {"GetPosition", &ScriptMethod<Viewport, &Viewport::ScriptGetPosition>},
    {"GetPositionX", &ScriptMethod<Viewport, &Viewport::ScriptGetPositionX>},
    {"GetPositionY", &ScriptMethod<Viewport, &Viewport::ScriptGetPositionY>},
    {"SetClearColor", &ScriptMethod<Viewport, &Viewport::ScriptSetClearColor>},
    {"GetClearColor", &ScriptMethod<Viewport, &Viewport::ScriptGetClearColor>},
    {"SetCamera", &ScriptMethod<Viewport, &Viewport::ScriptSetCamera>},
    {"GetCamera", &ScriptMethod<Viewport, &Viewport::ScriptGetCamera>},
    {"SetName", &ScriptMethod<Viewport, &Viewport::ScriptSetName>},
    {"GetName", &ScriptMethod<Viewport, &Viewport::ScriptGetName>},
    {"SetBackground", &ScriptMethod<Viewport, &Viewport::ScriptSetBackground>},
    {"GetBackground", &ScriptMethod<Viewport, &Viewport::ScriptGetBackground>},
    {nullptr, nullptr},
};

}  // namespace Quarrow
