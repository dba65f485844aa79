#pragma once
// One level of the game: its layers of game objects, the viewports it is
// drawn through, an optional jukebox, a clear colour, a name and an optional
// script. Its hooks run the script's "OnStart", "OnEnd" and "Update".
//
// Stream layout (Save and Load through Core::File):
//   layer count        uint32, then each layer as an object
//   viewport count     uint32, then each viewport as an object
//   clear colour       R, G, B, A   float each
//   name               string
//   jukebox            object (null when none)
//   unloaded           uint8
//   clear back buffer  uint8
//   script name        string (empty without a script object)
//   sprites' hits      each sprite of each layer (layers in order, live
//                      objects in ascending ID): its collision results
//   with a loaded script: each managed object's own Save data in order,
//   then the script's "Save" runs
// The script name must be a plain file name; any other name acts as a
// missing file.

#include <string>
#include <vector>

#include "Core_Object.h"
#include "Core_Script.h"
#include "Math_Color.h"
#include "Quarrow_JukeBox.h"
#include "Quarrow_Layer.h"
#include "Quarrow_LuaScript.h"
#include "Quarrow_Viewport.h"

namespace Quarrow {

class Level : public Core::Object {
    CORE_DECLARE_CLASS(Level)
public:
    static constexpr const char* kScriptName = "Level";
    static const ScriptMethodEntry scriptMethods[];

    Level() = default;
    ~Level() override;

    ScriptObject* GetScript() override { return script; }
    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    // Hooks: the script's functions of the same name, once it is loaded.
    virtual void OnStart();
    virtual void OnEnd();
    virtual void Update(float dt);

    void SetName(const std::string& text) { name = text; }
    const std::string& GetName() const { return name; }
    void SetClearBackBuffer(bool clear) { clearBackBuffer = clear; }
    bool GetClearBackBuffer() const { return clearBackBuffer; }
    void SetClearColor(const Math::Color& color) { clearColor = color; }
    const Math::Color& GetClearColor() const { return clearColor; }

    // Numbers the layer, holds it and attaches its group to the scene graph.
    void AddLayer(Layer* layer);
    size_t GetLayersCount() const { return layers.size(); }
    Layer* GetLayer(size_t index) const;
    Layer* FindLayer(const std::string& layerName) const;

    // Nothing for null or a viewport already held.
    void AddViewport(Viewport* viewport);
    void RemoveViewport(Viewport* viewport);
    size_t GetViewportsCount() const { return viewports.size(); }
    Viewport* GetViewport(size_t index) const;
    Viewport* FindViewport(const std::string& viewportName) const;

    void SetJukeBox(JukeBox* newJukeBox) { jukeBox = newJukeBox; }
    JukeBox* GetJukeBox() const { return jukeBox; }

    void GetGameObjects(std::vector<Core::Object*>& objects) const;
    void GetGameObjectsByName(const std::string& objectName, std::vector<Core::Object*>& objects) const;

    // Held counted until Unload.
    void AddManagedObject(Core::Object* object, const std::string& objectName);
    size_t GetManagedObjectsCount() const { return managedObjects.size(); }

    void SetScript(const std::string& fileName) { scriptName = fileName; }
    const std::string& GetScriptName() const { return scriptName; }
    // Creates the script object, sets "self", compiles and runs the file,
    // then calls "Constructor".
    void RunScript();

    // The frame passes.
    void Tick(float dt);
    void PostUpdateObjects(float dt);
    void PrePhysicsUpdateObjects(float dt);
    void UpdateTransforms();
    void RenderViewports(float dt);
    void EndGameObjects();

    // Releases layers, viewports, jukebox, scene-graph children, script and
    // managed objects; only the first call does anything.
    void Unload();
    bool IsUnloaded() const { return unloaded; }

private:
    LuaScript* GetLoadedScript() const;
    // Pushes a table 1, 2, ... of the objects.
    static void PushObjectList(lua_State* state, const std::vector<Core::Object*>& objects);

    int ScriptObjectFunction(lua_State* state);
    int ScriptAddManagedObject(lua_State* state);
    int ScriptSetName(lua_State* state);
    int ScriptGetName(lua_State* state);
    int ScriptAddLayer(lua_State* state);
    int ScriptGetLayersCount(lua_State* state);
    int ScriptGetLayer(lua_State* state);
    int ScriptAddViewport(lua_State* state);
    int ScriptRemoveViewport(lua_State* state);
    int ScriptGetViewportsCount(lua_State* state);
    int ScriptGetViewport(lua_State* state);
    int ScriptCreateJukeBox(lua_State* state);
    int ScriptGetJukeBox(lua_State* state);
    int ScriptSetClearBackBuffer(lua_State* state);
    int ScriptGetClearBackBuffer(lua_State* state);
    int ScriptSetClearColor(lua_State* state);
    int ScriptGetClearColor(lua_State* state);
    int ScriptGetGameObjects(lua_State* state);
    int ScriptGetGameObjectsByName(lua_State* state);
    int ScriptSetScript(lua_State* state);
    int ScriptRunScript(lua_State* state);

    LuaScript* script = nullptr;
    std::vector<Core::SmartPointer<Core::Object>> managedObjects;
    std::vector<std::string> managedObjectNames;
    std::string scriptName;
    std::vector<Core::SmartPointer<Layer>> layers;
    std::vector<Core::SmartPointer<Viewport>> viewports;
    Math::Color clearColor;
    std::string name;
    Core::SmartPointer<JukeBox> jukeBox;
    bool unloaded = false;
    bool clearBackBuffer = false;
};

}  // namespace Quarrow
