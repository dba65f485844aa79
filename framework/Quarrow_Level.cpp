/*
 * Holds a level together: its layers, viewports, juke box, Lua script and the objects that script
 * hands over for keeping. A frame starts in Tick, which calls the script before the layers; the
 * later object passes go to the layers in index order, and RenderViewports draws the viewports in
 * list order. Save and Load must mirror each other field by field, and Load runs the script midway
 * because the script rebuilds the objects whose data comes next. Unload empties the level once, at
 * the latest from the destructor. The Script methods give Lua the same operations.
 */
#include "Quarrow_Level.h"

#include <algorithm>

#include "Core_File.h"
#include "Engine_SceneGraph.h"
#include "Lua_ScriptEngine.h"
#include "Quarrow_Camera.h"
#include "Quarrow_Game.h"
#include "Quarrow_Sprite.h"
#include "Sound_Engine.h"

namespace Quarrow {

CORE_DEFINE_CLASS(Level, "Quarrow::Level", "Quarrow_Level")

namespace {

const ScriptClassRegistration kLevelClass(Level::scriptMethods);

// Null while there is no game. Callers test for it, so a level can be filled, loaded or unloaded
// without a scene graph.
Engine::SceneGraph* GameSceneGraph() {
    Game* game = Game::GetInstance();
    return game ? game->GetSceneGraph() : nullptr;
}

// Every sprite of the layers, layers in order, each layer's live objects in
// ascending ID: the order their collision results are written and read in.
template <class Visit>
void ForEachSprite(const std::vector<Core::SmartPointer<Layer>>& layers, Visit visit) {
    // One list serves all layers because CollectGameObjects clears it first. Objects still pending
    // their start are not in it, so they get no collision results.
    std::vector<Core::Object*> objects;
    for (const Core::SmartPointer<Layer>& layer : layers) {
        layer->CollectGameObjects(objects);
        for (Core::Object* object : objects) {
            // The stream holds no sprite count or ID for these results, so saving and loading must
            // both walk the sprites through this function; skipping one on one side only would
            // shift everything read after it.
            if (Sprite* sprite = dynamic_cast<Sprite*>(object))
                visit(*sprite);
        }
    }
}

// The first match in list order wins, so a later item with the same name can be reached only by
// index.
template <class T>
T* FindByName(const std::vector<Core::SmartPointer<T>>& items, const std::string& name) {
    for (const Core::SmartPointer<T>& item : items) {
        if (item->GetName() == name)
            return item;
    }
    return nullptr;
}

// "GetLayer" and "GetViewport": a number is an index, a string a name.
template <class T>
int PushFoundItem(lua_State* state, const std::vector<Core::SmartPointer<T>>& items) {
    T* found = nullptr;
    // The exact Lua type is tested because Lua converts freely between the two: the string "2"
    // looks for an item named 2, the number 2 takes the third item.
    if (lua_type(state, 1) == LUA_TNUMBER) {
        // Indices start at 0. A negative one wraps, so -1 becomes 4294967295 and fails the range
        // test like any index past the end.
        const uint32_t index = static_cast<uint32_t>(ToScriptInt(state, 1));
        if (index < items.size())
            found = items[index];
    } else if (lua_type(state, 1) == LUA_TSTRING) {
        found = FindByName(items, lua_tostring(state, 1));
    }
    // Returning 0 gives the script no value at all, which reads as nil in an assignment.
    if (!found)
        return 0;
    found->PushToScript(state);
    return 1;
}

}  // namespace

Level::~Level() { Unload(); }

void Level::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

// Null also when a script object exists but holds no loaded file. Save and Load use this to decide
// whether the managed objects are part of the stream.
LuaScript* Level::GetLoadedScript() const { return script && !script->IsNotLoaded() ? script : nullptr; }

void Level::OnStart() {
    if (script)
        script->CallHook("OnStart");
}

void Level::OnEnd() {
    if (script)
        script->CallHook("OnEnd");
}

void Level::Update(float dt) {
    if (script)
        script->CallHook("Update", dt);
}

// The index is the position the layer is about to take, so the third layer gets 2 and GetLayer(2)
// returns it. Null is ignored, which Load relies on for stream objects of another class.
void Level::AddLayer(Layer* layer) {
    if (!layer)
        return;
    layer->SetIndex(static_cast<int>(layers.size()));
    layers.emplace_back(layer);
    if (Engine::SceneGraph* sceneGraph = GameSceneGraph())
        sceneGraph->AddChild(layer->GetGroup());
}

Layer* Level::GetLayer(size_t index) const { return index < layers.size() ? layers[index].Get() : nullptr; }

Layer* Level::FindLayer(const std::string& layerName) const { return FindByName(layers, layerName); }

void Level::AddViewport(Viewport* viewport) {
    if (!viewport)
        return;
    // A viewport already held is not added again; a second entry would be rendered twice per
    // frame.
    for (const Core::SmartPointer<Viewport>& held : viewports) {
        if (held == viewport)
            return;
    }
    viewports.emplace_back(viewport);
}

void Level::RemoveViewport(Viewport* viewport) {
    // Later viewports move down one place, so indices kept by a caller change: after removing
    // index 0 of three, the former 1 and 2 are 0 and 1.
    const auto found = std::find(viewports.begin(), viewports.end(), viewport);
    if (found != viewports.end())
        viewports.erase(found);
}

Viewport* Level::GetViewport(size_t index) const {
    return index < viewports.size() ? viewports[index].Get() : nullptr;
}

Viewport* Level::FindViewport(const std::string& viewportName) const { return FindByName(viewports, viewportName); }

// The list is cleared once here and the layers then append. CollectGameObjects would clear it for
// each layer and leave just the last layer's objects.
void Level::GetGameObjects(std::vector<Core::Object*>& objects) const {
    objects.clear();
    for (const Core::SmartPointer<Layer>& layer : layers)
        layer->AppendGameObjects(objects);
}

// Unlike GetGameObjects, this also finds objects still pending their start, so a newly added
// object is reachable by name first.
void Level::GetGameObjectsByName(const std::string& objectName, std::vector<Core::Object*>& objects) const {
    objects.clear();
    for (const Core::SmartPointer<Layer>& layer : layers)
        layer->AppendGameObjectsByName(objectName, objects);
}

// The two lists run in parallel: the same index means the same object, so they must grow and be
// cleared together. The order of adding is also the order in which Save and Load visit the
// objects.
void Level::AddManagedObject(Core::Object* object, const std::string& objectName) {
    managedObjects.emplace_back(object);
    managedObjectNames.push_back(objectName);
}

// Reuses the script object on later runs. A refused file name is reported and nothing is loaded,
// so the Constructor hook is not called either.
void Level::RunScript() {
    if (!script)
        script = LuaScript::Create();
    // Set before the file is loaded, so that code at the top level of the script can already use
    // self.
    script->SetGlobalObject("self", this);
    if (!IsPlainFileName(scriptName)) {
        LuaScript::ReportLoadFailure(("cannot open script \"" + scriptName + "\"").c_str());
        return;
    }
    script->LoadFile((Game::GetDirectory() + "\\Resources\\Scripts\\" + scriptName).c_str());
    script->CallHook("Constructor");
}

// ---- Frame passes ----------------------------------------------------------------

void Level::Tick(float dt) {
    // The script comes before the layers, so an object it adds to a layer here is started in the
    // same tick, at the start of that layer's pass.
    Update(dt);
    for (const Core::SmartPointer<Layer>& layer : layers)
        layer->Update(dt);

    // The listener stands at the active camera, as deep as its layer; a
    // camera in no layer stands at depth 0.
    Game* game = Game::GetInstance();
    // Without an active camera or a game the listener stays where it was. This follows the layer
    // updates, so it uses the position the camera has after them.
    if (Camera* camera = Camera::GetActiveCamera(); camera && game) {
        const float z = camera->GetLayer() ? camera->GetLayer()->GetZOrder() : 0.0f;
        game->GetSoundEngine()->SetListenerPosition(camera->GetPosition().x, camera->GetPosition().y, z);
    }
    if (jukeBox)
        jukeBox->Update(dt);
}

void Level::PostUpdateObjects(float dt) {
    for (const Core::SmartPointer<Layer>& layer : layers)
        layer->PostUpdateObjects(dt);
}

void Level::PrePhysicsUpdateObjects(float dt) {
    for (const Core::SmartPointer<Layer>& layer : layers)
        layer->PrePhysicsUpdateObjects(dt);
}

void Level::UpdateTransforms() {
    for (const Core::SmartPointer<Layer>& layer : layers)
        layer->UpdateTransforms();
}

void Level::EndGameObjects() {
    for (const Core::SmartPointer<Layer>& layer : layers)
        layer->EndGameObjects();
}

// The count is passed on at each call because AddViewport and RemoveViewport do not tell the scene
// graph. The current index is set before each Render so that it matches the viewport being drawn.
void Level::RenderViewports(float dt) {
    Engine::SceneGraph* sceneGraph = GameSceneGraph();
    if (sceneGraph)
        sceneGraph->SetViewportCount(static_cast<int32_t>(viewports.size()));
    for (size_t i = 0; i < viewports.size(); ++i) {
        if (sceneGraph)
            sceneGraph->SetCurrentViewportIndex(static_cast<int32_t>(i));
        viewports[i]->Render(dt);
    }
}

// Layers are released explicitly before their references go, because another holder could keep a
// layer alive with its objects still in it. A second call returns at the flag.
void Level::Unload() {
    if (unloaded)
        return;
    for (const Core::SmartPointer<Layer>& layer : layers)
        layer->Release();
    layers.clear();
    viewports.clear();
    if (jukeBox) {
        // Stopped before the reference is dropped, since the juke box may live on elsewhere.
        jukeBox->StopMusic();
        jukeBox = nullptr;
    }
    // This takes out every child, not just this level's groups. Layers of a following level must
    // therefore be added after this one is unloaded.
    if (Engine::SceneGraph* sceneGraph = GameSceneGraph())
        sceneGraph->RemoveAllChildren();
    LuaScript::Remove(script);
    script = nullptr;
    // The objects go with their last reference: a layer may still hold them.
    managedObjects.clear();
    managedObjectNames.clear();
    unloaded = true;
}

// ---- Stream ----------------------------------------------------------------------

void Level::Save(Core::File& file) const {
    file << static_cast<uint32_t>(layers.size());
    for (const Core::SmartPointer<Layer>& layer : layers)
        file.WriteObject(layer.Get());
    file << static_cast<uint32_t>(viewports.size());
    for (const Core::SmartPointer<Viewport>& viewport : viewports)
        file.WriteObject(viewport.Get());
    file << clearColor.r << clearColor.g << clearColor.b << clearColor.a;
    file << name;
    file.WriteObject(jukeBox.Get());
    file << static_cast<uint8_t>(unloaded) << static_cast<uint8_t>(clearBackBuffer);
    // An empty name tells Load that there is no script to run. A name set without ever running a
    // script is not saved.
    file << (script ? scriptName : std::string());
    ForEachSprite(layers, [&file](const Sprite& sprite) { sprite.SaveCollisionResults(file); });
    // Managed objects are written without count, class or name: the script must create them again
    // in the same order when it runs during Load.
    if (LuaScript* loaded = GetLoadedScript()) {
        for (const Core::SmartPointer<Core::Object>& object : managedObjects)
            object->Save(file);
        loaded->CallHook("Save");
    }
}

// Expects an empty level, since layers and viewports are appended to those present. Each loop also
// tests the file, so a damaged count ends at the first failed read instead of running to its full
// value.
void Level::Load(Core::File& file) {
    uint32_t count = 0;
    file >> count;
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i)
        AddLayer(file.ReadObjectAs<Layer>());
    file >> count;
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i) {
        if (Viewport* viewport = file.ReadObjectAs<Viewport>())
            viewports.emplace_back(viewport);
    }
    file >> clearColor.r >> clearColor.g >> clearColor.b >> clearColor.a;
    file >> name;
    jukeBox = file.ReadObjectAs<JukeBox>();
    uint8_t flag = 0;
    file >> flag;
    unloaded = flag != 0;
    file >> flag;
    clearBackBuffer = flag != 0;
    std::string readScriptName;
    file >> readScriptName;
    if (file.HasFailed())
        return;
    // Comes after all layers are read, so the level passed to each sprite already holds the
    // objects of every layer.
    ForEachSprite(layers, [&file, this](Sprite& sprite) { sprite.LoadCollisionResults(file, this); });
    if (file.HasFailed() || readScriptName.empty())
        return;
    scriptName = readScriptName;
    // Must precede the managed objects' data, as the script fills managedObjects while it runs. If
    // A and B were saved in that order, it has to add A and then B again, or each would read the
    // other's bytes.
    RunScript();
    if (LuaScript* loaded = GetLoadedScript()) {
        for (const Core::SmartPointer<Core::Object>& object : managedObjects)
            object->Load(file);
        loaded->CallHook("Load");
    }
}

// ---- Script methods ----------------------------------------------------------------

void Level::PushObjectList(lua_State* state, const std::vector<Core::Object*>& objects) {
    luaL_checkstack(state, 3, "object list");
    // The size is just a hint for preallocation, capped at 1048576 entries to fit the int
    // parameter; the table still grows beyond it.
    lua_createtable(state, static_cast<int>(std::min<size_t>(objects.size(), 1 << 20)), 0);
    int index = 1;
    for (Core::Object* object : objects) {
        object->PushToScript(state);
        // The object lies on top and the table below it, hence -2. The call pops the object,
        // leaving the table on top for the next round and for the caller to return. Three objects
        // get the keys 1 to 3.
        lua_rawseti(state, -2, index++);
    }
}

int Level::ScriptObjectFunction(lua_State* state) { return LuaScript::ObjectFunction(script, state); }

int Level::ScriptAddManagedObject(lua_State* state) {
    if (lua_gettop(state) < 2)
        return 0;
    Core::Object* object = ScriptEngine::ToListedObject(state, 1);
    // The name is checked before AddManagedObject is entered, so a wrong type raises the Lua error
    // with both lists unchanged.
    if (object)
        AddManagedObject(object, luaL_checkstring(state, 2));
    return 0;
}

int Level::ScriptSetName(lua_State* state) {
    if (lua_gettop(state) >= 1)
        name = luaL_checkstring(state, 1);
    return 0;
}

int Level::ScriptGetName(lua_State* state) {
    lua_pushlstring(state, name.data(), name.size());
    return 1;
}

int Level::ScriptAddLayer(lua_State* state) {
    AddLayer(ToScriptObject<Layer>(state, 1));
    return 0;
}

int Level::ScriptGetLayersCount(lua_State* state) {
    lua_pushinteger(state, static_cast<lua_Integer>(layers.size()));
    return 1;
}

int Level::ScriptGetLayer(lua_State* state) { return PushFoundItem(state, layers); }

int Level::ScriptAddViewport(lua_State* state) {
    AddViewport(ToScriptObject<Viewport>(state, 1));
    return 0;
}

int Level::ScriptRemoveViewport(lua_State* state) {
    if (Viewport* viewport = ToScriptObject<Viewport>(state, 1))
        RemoveViewport(viewport);
    return 0;
}

int Level::ScriptGetViewportsCount(lua_State* state) {
    lua_pushinteger(state, static_cast<lua_Integer>(viewports.size()));
    return 1;
}

int Level::ScriptGetViewport(lua_State* state) { return PushFoundItem(state, viewports); }

int Level::ScriptCreateJukeBox(lua_State* state) {
    // Takes an existing juke box and creates none. An argument that gives no juke box keeps the
    // current one.
    if (JukeBox* given = ToScriptObject<JukeBox>(state, 1))
        SetJukeBox(given);
    return 0;
}

int Level::ScriptGetJukeBox(lua_State* state) {
    if (jukeBox)
        jukeBox->PushToScript(state);
    else
        lua_pushnil(state);
    return 1;
}

int Level::ScriptSetClearBackBuffer(lua_State* state) {
    if (lua_gettop(state) >= 1)
        clearBackBuffer = lua_toboolean(state, 1) != 0;
    return 0;
}

int Level::ScriptGetClearBackBuffer(lua_State* state) {
    lua_pushboolean(state, clearBackBuffer);
    return 1;
}

int Level::ScriptSetClearColor(lua_State* state) {
    if (lua_istable(state, 1))
        LuaToColor(clearColor, state, 1);
    return 0;
}

int Level::ScriptGetClearColor(lua_State* state) {
    LuaPushColor(state, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    return 1;
}

// Any argument selects the search by name, even nil, which then raises a Lua error in
// luaL_checkstring. Without arguments the result is the live objects of all layers.
int Level::ScriptGetGameObjects(lua_State* state) {
    std::vector<Core::Object*> objects;
    if (lua_gettop(state) >= 1)
        GetGameObjectsByName(luaL_checkstring(state, 1), objects);
    else
        GetGameObjects(objects);
    PushObjectList(state, objects);
    return 1;
}

int Level::ScriptGetGameObjectsByName(lua_State* state) {
    if (lua_gettop(state) < 1)
        return 0;
    std::vector<Core::Object*> objects;
    GetGameObjectsByName(luaL_checkstring(state, 1), objects);
    PushObjectList(state, objects);
    return 1;
}

// Just stores the name; the running script stays until RunScript is called.
int Level::ScriptSetScript(lua_State* state) {
    if (lua_gettop(state) >= 1)
        scriptName = luaL_checkstring(state, 1);
    return 0;
}

int Level::ScriptRunScript(lua_State* state) {
    // The script cannot be reloaded from inside its own call: its thread is
    // running.
    if (script && script->GetThread() == state)
        return 0;
    RunScript();
    return 0;
}

// The first row carries the class name with a null function and the row of two nulls closes the
// table, so new methods go between them.
const ScriptMethodEntry Level::scriptMethods[] = {
    {kScriptName, nullptr},
    {"ObjectFunction", &ScriptMethod<Level, &Level::ScriptObjectFunction>},
    {"AddManagedObject", &ScriptMethod<Level, &Level::ScriptAddManagedObject>},
    {"SetName", &ScriptMethod<Level, &Level::ScriptSetName>},
    {"GetName", &ScriptMethod<Level, &Level::ScriptGetName>},
    {"AddLayer", &ScriptMethod<Level, &Level::ScriptAddLayer>},
    {"GetLayersCount", &ScriptMethod<Level, &Level::ScriptGetLayersCount>},
    {"GetLayer", &ScriptMethod<Level, &Level::ScriptGetLayer>},
    {"AddViewport", &ScriptMethod<Level, &Level::ScriptAddViewport>},
    {"RemoveViewport", &ScriptMethod<Level, &Level::ScriptRemoveViewport>},
    {"GetViewportsCount", &ScriptMethod<Level, &Level::ScriptGetViewportsCount>},
    {"GetViewport", &ScriptMethod<Level, &Level::ScriptGetViewport>},
    {"CreateJukeBox", &ScriptMethod<Level, &Level::ScriptCreateJukeBox>},
    {"GetJukeBox", &ScriptMethod<Level, &Level::ScriptGetJukeBox>},
    {"SetClearBackBuffer", &ScriptMethod<Level, &Level::ScriptSetClearBackBuffer>},
    {"GetClearBackBuffer", &ScriptMethod<Level, &Level::ScriptGetClearBackBuffer>},
    {"SetClearColor", &ScriptMethod<Level, &Level::ScriptSetClearColor>},
    {"GetClearColor", &ScriptMethod<Level, &Level::ScriptGetClearColor>},
    {"GetGameObjects", &ScriptMethod<Level, &Level::ScriptGetGameObjects>},
    {"GetGameObjectsByName", &ScriptMethod<Level, &Level::ScriptGetGameObjectsByName>},
    {"SetScript", &ScriptMethod<Level, &Level::ScriptSetScript>},
    {"RunScript", &ScriptMethod<Level, &Level::ScriptRunScript>},
    {nullptr, nullptr},
};

}  // namespace Quarrow
