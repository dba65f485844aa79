/*
 * Implements a game object that draws a string through an engine text node attached to its own
 * scene node. The string, font and HUD flag live in that node, not in this class, so setters,
 * streams and script methods all go through it. Each stream method runs the GameObject part first,
 * and each reader must take fields in the order its writer put them. Readers check for failure
 * before applying their own fields, so a short stream leaves those unchanged.
 */
#include "Quarrow_Text.h"

#include <cstdio>

#include "Core_File.h"
#include "Engine_RenderingApplication.h"
#include "Lua_ScriptEngine.h"
#include "Quarrow_Game.h"

namespace Quarrow {

CORE_DEFINE_CLASS(Text, "Quarrow::Text", "Quarrow_Text")

namespace {

constexpr const char* kDefaultFontName = "DefaultFont";

Core::String ToEngine(const std::string& text) { return Core::String(text.begin(), text.end()); }

std::string FromEngine(const Core::String& text) { return std::string(text.begin(), text.end()); }

}  // namespace

std::string IntToString(int32_t n) {
    // The longest result, -2147483648, takes 11 characters and a terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%i", n);
    return text;
}

Text::Text(const std::string& text, const std::string& fontPath)
    : renderText(new ("Quarrow_Text", __LINE__) Engine::Text(ToEngine(text), false)) {
    SetFont(fontPath);
    GetNode()->AddChild(renderText);
}

// The render text is cloned so that changing the copy's string or font does not alter the source.
// The clone must be attached to this object's own node, and the clone hook runs last, when the
// copy is complete.
Text::Text(const Text& source) : GameObject(source), renderText(source.renderText->Clone()) {
    GetNode()->AddChild(renderText);
    CallCloneHook(source);
}

void Text::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

Text* Text::Clone() const { return new ("Quarrow_Text", __LINE__) Text(*this); }

// Without a font cache the present font is kept.
void Text::SetFont(const std::string& path) {
    Engine::FontCache* cache = Engine::RenderingApplication::GetFontCache();
    if (!cache)
        return;
    Core::SmartPointer<Engine::BitmapFont> font;
    cache->GetFont(font, ToEngine(path));
    renderText->SetFont(font);
}

void Text::SetText(const std::string& text) { renderText->SetText(ToEngine(text)); }

std::string Text::GetText() const { return FromEngine(renderText->GetText()); }

// The time step is not used; the object's current colour and opacity are copied to the render
// text.
void Text::ApplyModulationColor(float) {
    renderText->SetColor(GetModulationColor());
    renderText->SetOpacity(GetOpacity());
}

// ---- Streams ---------------------------------------------------------------------------

void Text::Save(Core::File& file) const {
    GameObject::Save(file);
    file << GetText();
    const Core::SmartPointer<Engine::BitmapFont> font = renderText->GetFont();
    // Only the last part of the font's path is stored, so a font at Fonts\Title\Title is saved as
    // "Title". A missing or empty name is written as the default font's name.
    const std::string fontName = font ? Core::ExtractFileName(FromEngine(font->GetName())) : std::string();
    file << (fontName.empty() ? std::string(kDefaultFontName) : fontName);
    file << static_cast<uint8_t>(renderText->IsHUDObject());
}

void Text::Load(Core::File& file) {
    GameObject::Load(file);
    std::string text;
    std::string fontName;
    file.ReadString(text);
    file.ReadString(fontName);
    uint8_t hud = 0;
    file >> hud;
    // All fields are read before this test, so a failed read changes neither text, font nor HUD
    // flag, though the GameObject part has already been loaded.
    if (file.HasFailed())
        return;
    SetText(text);
    // A name from the stream becomes a path: only a plain file name is used.
    if (!IsPlainFileName(fontName))
        fontName = kDefaultFontName;
    // The name serves as both folder and file: "Title" gives Resources\Fonts\Title\Title under the
    // game directory.
    SetFont(Game::GetDirectory() + "\\Resources\\Fonts\\" + fontName + "\\" + fontName);
    SetVisible(GetVisible());
    renderText->SetHUDObject(hud != 0);
}

void Text::NetworkSave(Core::File& file) {
    GameObject::NetworkSave(file);
    file << GetText();
}

void Text::NetworkLoad(Core::File& file) {
    GameObject::NetworkLoad(file);
    std::string text;
    file.ReadString(text);
    if (!file.HasFailed())
        SetText(text);
}

// Adds the HUD flag that NetworkSave leaves out, so this data must be read by NetworkSyncReceive,
// not NetworkLoad.
void Text::NetworkSyncSend(Core::File& file) {
    GameObject::NetworkSyncSend(file);
    file << GetText();
    file << static_cast<uint8_t>(renderText->IsHUDObject());
}

void Text::NetworkSyncReceive(Core::File& file) {
    GameObject::NetworkSyncReceive(file);
    std::string text;
    file.ReadString(text);
    uint8_t hud = 0;
    file >> hud;
    if (file.HasFailed())
        return;
    SetText(text);
    renderText->SetHUDObject(hud != 0);
}

// ---- Script methods ------------------------------------------------------------------

int Text::ScriptSetText(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    // The length is taken from Lua so that text holding zero bytes is not cut at the first one.
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    SetText(std::string(text, length));
    return 0;
}

int Text::ScriptGetText(lua_State* state) {
    const std::string text = GetText();
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

int Text::ScriptSetHUDObject(lua_State* state) {
    // Lua truth rules apply: only false and nil clear the flag, so passing 0 sets it.
    if (lua_gettop(state) >= 1)
        renderText->SetHUDObject(lua_toboolean(state, 1) != 0);
    return 0;
}

int Text::ScriptIsHUDObject(lua_State* state) {
    lua_pushboolean(state, renderText->IsHUDObject());
    return 1;
}

// Entries wrapped through GameObject name methods that Text inherits rather than declares, so
// their member pointers belong to the base class.
const std::vector<ScriptMethodEntry> Text::scriptMethods = GameObject::DerivedScriptTable(
    kScriptName,
    {"ChangeNetworkOwner", "GetCollidedCircleData", "GetCollidedLineSegmentData", "GetCollidedTileMapData",
     "GetCollidedSpriteData"},
    {
        {"SaveNetworkData", &ScriptMethod<GameObject, &Text::ScriptSaveNetworkData>},
        {"LoadNetworkData", &ScriptMethod<GameObject, &Text::ScriptLoadNetworkData>},
        {"SetText", &ScriptMethod<Text, &Text::ScriptSetText>},
        {"GetText", &ScriptMethod<Text, &Text::ScriptGetText>},
        {"SetHUDObject", &ScriptMethod<Text, &Text::ScriptSetHUDObject>},
        {"IsHUDObject", &ScriptMethod<Text, &Text::ScriptIsHUDObject>},
        {"Clone", &ScriptMethod<GameObject, &Text::ScriptClone>},
    });

namespace {
// Must stay below the table: the vector is filled during static initialisation, which runs in
// order of definition within a source file, and data() is read here.
const ScriptClassRegistration kTextClass(Text::scriptMethods.data(), GameObject::kScriptName);
}  // namespace

}  // namespace Quarrow
