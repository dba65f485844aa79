#pragma once
// One depth plane of a level: its game objects under a transformation group
// of the scene graph, its collision layer with the static geometry, and the
// per-frame object passes. Objects enter and leave only between frames:
// adding queues an object for its start, removing queues it for its end, and
// Update carries both out at the start of the layer's pass.
//
// Stream layout (Save and Load through Core::File; f32 and u32 4 bytes):
//   name                                   string
//   z-order, scale X, scale Y, rotation    f32 each
//   index                                  u32
//   released, collision id                 u8 each
//   name-index entry count                 u32; per entry in key order:
//     name (string), object count (u32), each object
//   live object count                      u32; per entry in ascending ID:
//     ID (u32), the object
//   pending start count (u32), each object; pending end count (u32), each object
//   collision data visible, layer partition visible   u8 each
//   collision data colour, layer partition colour     R, G, B, A f32 each
//   grid corner (two f32), grid width, height, cell size   u32 each
// Objects of another class read as null and are skipped.

#include <map>
#include <string>
#include <vector>

#include "Core_Object.h"
#include "Core_Script.h"
#include "Engine_TransformationGroup.h"
#include "Math_Color.h"
#include "Math_Vector2D.h"
#include "Quarrow_Circle.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_Line.h"

namespace Quarrow {

class QwPlayer;

class Layer : public Core::Object {
    CORE_DECLARE_CLASS(Layer)
public:
    static constexpr const char* kScriptName = "Layer";
    static const ScriptMethodEntry scriptMethods[];

    // Registers no collision layer: for loading.
    Layer();
    // Registers a collision layer of its own.
    explicit Layer(float zOrder);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    ~Layer() override;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    // Called once per Update, before the objects tick.
    virtual void UpdateHook(float) {}
    // Disposes the live objects and removes the static geometry; once.
    virtual void Release();

    void SetIndex(int index) { this->index = index; }
    int GetIndex() const { return index; }
    void SetName(const std::string& text) { name = text; }
    const std::string& GetName() const { return name; }
    void SetZOrder(float z);
    float GetZOrder() const { return zOrder; }
    void SetScale(float x, float y);
    void SetRotation(float degrees);
    uint8_t GetCollisionId() const { return collisionId; }
    Engine::TransformationGroup* GetGroup() const { return group; }

    // ---- Static geometry -----------------------------------------------------------
    void SetCollisionProperties(const Math::Point2D& corner, int32_t width, int32_t height, int32_t cellSize);
    uint32_t AddLineSegment(const Math::Point2D& pointA, const Math::Point2D& pointB, uint8_t z, uint32_t userId);
    uint32_t AddCircle(const Math::Point2D& centre, float radius, uint8_t z, uint32_t userId);
    // Reads a static collision file; a missing file adds nothing.
    void ReadInformation_StaticCollision(const std::string& path);

    // ---- Objects -------------------------------------------------------------------
    void AddGameObject(GameObject* object, bool networked = false, QwPlayer* owner = nullptr);
    void InsertGameObject(GameObject* object);
    void RemoveGameObject(GameObject* object);
    void EraseGameObject(GameObject* object);
    void RenameGameObject(GameObject* object, const std::string& oldName, const std::string& newName);
    GameObject* AddNetworkGameObject(const std::string& baseName, QwPlayer* owner);

    // Clear the list and append the live objects in ascending ID, or every
    // object (pending or live) of a name in order of insertion.
    void CollectGameObjects(std::vector<Core::Object*>& objects) const;
    void GetGameObjectsByName(const std::string& objectName, std::vector<Core::Object*>& objects) const;
    // The same without clearing: a level gathers the objects of all its layers.
    void AppendGameObjects(std::vector<Core::Object*>& objects) const;
    void AppendGameObjectsByName(const std::string& objectName, std::vector<Core::Object*>& objects) const;
    // Clear the list and append the objects added and not yet started.
    void CollectStartingGameObjects(std::vector<Core::Object*>& objects) const;
    size_t GetGameObjectsCount() const { return liveObjects.size(); }
    // The live object of that ID; null when none.
    GameObject* FindGameObject(uint32_t id) const;
    // The first object of that name, pending or live, in order of insertion,
    // whose class is T or derives from it; null when there is none.
    template <class T>
    T* FindGameObject(const std::string& objectName) const {
        const auto list = nameIndex.find(objectName);
        if (list == nameIndex.end())
            return nullptr;
        for (const Core::SmartPointer<GameObject>& object : list->second) {
            if (T* found = dynamic_cast<T*>(object.Get()))
                return found;
        }
        return nullptr;
    }

    // ---- Frame passes ----------------------------------------------------------------
    virtual void Update(float dt);
    virtual void PostUpdateObjects(float dt);
    virtual void PrePhysicsUpdateObjects(float dt);
    virtual void UpdateTransforms();
    virtual void EndGameObjects();

    // ---- Collision display ---------------------------------------------------------
    void SetVisibleCollisionData(bool visible);
    bool GetVisibleCollisionData() const { return collisionDataVisible; }
    void SetCollisionDataColor(const Math::Color& color);
    const Math::Color& GetCollisionDataColor() const { return collisionDataColor; }
    void SetLayerPartitionColor(const Math::Color& color);
    size_t GetCollisionDisplayCount() const { return collisionCircleDisplay.size() + collisionLineDisplay.size(); }

private:
    using ObjectList = std::vector<Core::SmartPointer<GameObject>>;

    void BuildTransformation();
    static void EraseFrom(ObjectList& list, const GameObject* object);

    int ScriptSetName(lua_State* state);
    int ScriptGetName(lua_State* state);
    int ScriptSetZOrder(lua_State* state);
    int ScriptGetZOrder(lua_State* state);
    int ScriptSetScale(lua_State* state);
    int ScriptGetScale(lua_State* state);
    int ScriptSetRotation(lua_State* state);
    int ScriptGetRotation(lua_State* state);
    int ScriptGetIndex(lua_State* state);
    int ScriptGetLayerCollision(lua_State* state);
    int ScriptAddGameObject(lua_State* state);
    int ScriptAddNetworkGameObject(lua_State* state);
    int ScriptRemoveGameObject(lua_State* state);
    int ScriptAddCollisionData(lua_State* state);
    int ScriptReadInformation_StaticCollision(lua_State* state);
    int ScriptSetCollisionProperties(lua_State* state);
    int ScriptGetCollisionId(lua_State* state);
    int ScriptGetGameObjects(lua_State* state);
    int ScriptGetGameObjectsCount(lua_State* state);
    int ScriptSetVisibleCollisionData(lua_State* state);
    int ScriptGetVisibleCollisionData(lua_State* state);
    int ScriptSetCollisionDataColor(lua_State* state);
    int ScriptGetCollisionDataColor(lua_State* state);
    int ScriptSetLayerPartitionColor(lua_State* state);

    Core::SmartPointer<Engine::TransformationGroup> group;
    ObjectList pendingStarts;
    ObjectList pendingEnds;
    std::map<uint32_t, Core::SmartPointer<GameObject>> liveObjects;
    std::map<std::string, ObjectList> nameIndex;
    std::string name;
    float zOrder = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
    int index = 0;
    bool released = false;
    uint8_t collisionId = 0;
    std::vector<Core::SmartPointer<Line>> collisionLineDisplay;
    std::vector<Core::SmartPointer<Circle>> collisionCircleDisplay;
    std::vector<Core::SmartPointer<GameObject>> partitionDisplay;
    bool collisionDataVisible = false;
    bool layerPartitionVisible = false;
    Math::Color collisionDataColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color layerPartitionColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Point2D gridCorner;
    int32_t gridWidth = 1;
    int32_t gridHeight = 1;
    int32_t gridCellSize = 1;
};

}  // namespace Quarrow
