#include "Quarrow_Layer.h"

#include "Lua_ScriptEngine.h"

namespace Quarrow {

namespace {

const ScriptMethodEntry kLayerMethods[] = {{Layer::kScriptName, nullptr}, {nullptr, nullptr}};
const ScriptClassRegistration kLayerClass(kLayerMethods);

}  // namespace

Layer::Layer(float zOrder) : group(new ("Quarrow_Layer", __LINE__) Engine::TransformationGroup()), zOrder(zOrder) {}

void Layer::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

void Layer::Update(float dt) { UpdateHook(dt); }

void Layer::PostUpdateObjects(float) {}

void Layer::PrePhysicsUpdateObjects(float) {}

void Layer::UpdateTransforms() {}

void Layer::EndGameObjects() {}

void Layer::Release() {}

void Layer::CollectGameObjects(std::vector<Core::Object*>&) const {}

void Layer::GetGameObjectsByName(const std::string&, std::vector<Core::Object*>&) const {}

}  // namespace Quarrow
