#pragma once
// One depth plane of a level: its game objects under a transformation group
// of the scene graph, and the per-frame object passes. This build holds no
// objects.

#include <string>
#include <vector>

#include "Core_Object.h"
#include "Engine_TransformationGroup.h"

namespace Quarrow {

class Layer : public Core::Object {
public:
    static constexpr const char* kScriptName = "Layer";

    explicit Layer(float zOrder = 0.0f);

    void PushToScript(lua_State* state) override;

    void SetIndex(int index) { this->index = index; }
    int GetIndex() const { return index; }
    void SetName(const std::string& text) { name = text; }
    const std::string& GetName() const { return name; }
    float GetZOrder() const { return zOrder; }
    Engine::TransformationGroup* GetGroup() const { return group; }

    // The frame's object passes; Update calls UpdateHook once.
    void Update(float dt);
    void PostUpdateObjects(float dt);
    void PrePhysicsUpdateObjects(float dt);
    void UpdateTransforms();
    // Every live object's OnEnd.
    void EndGameObjects();

    virtual void UpdateHook(float) {}
    // Disposes the objects and removes the collision layer.
    virtual void Release();

    // Appends the live objects in ascending identifier, and those of a name.
    void CollectGameObjects(std::vector<Core::Object*>& objects) const;
    void GetGameObjectsByName(const std::string& name, std::vector<Core::Object*>& objects) const;

private:
    Core::SmartPointer<Engine::TransformationGroup> group;
    std::string name;
    float zOrder;
    int index = 0;
};

}  // namespace Quarrow
