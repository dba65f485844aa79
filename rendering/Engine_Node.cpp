#include "Engine_Node.h"

#include <algorithm>

#include "Core_File.h"
#include "Engine_RenderItem.h"
#include "Internal_RenderQueue.h"

namespace Engine {

CORE_DEFINE_CLASS(Node, "Engine::Node", "Engine_Node")

Node::Node() = default;

Node::Node(const Node& other)
    : Core::Object(other),
      worldMatrix(other.worldMatrix),
      parent(other.parent),
      boundingVolume(other.boundingVolume),
      reserved(other.reserved),
      updateBoundingVolume(other.updateBoundingVolume),
      showBoundingVolume(other.showBoundingVolume),
      visible(other.visible),
      hudObject(other.hudObject),
      updateCallback(other.updateCallback),
      name(other.name) {
    for (const Core::SmartPointer<Controller>& controller : other.controllers)
        AddController(controller->Clone());
}

Node::~Node() {
    for (const Core::SmartPointer<Controller>& controller : controllers)
        controller->SetNode(nullptr);
}

Node* Node::Clone() const { return new ("Engine_Node", __LINE__) Node(*this); }

void Node::Save(Core::File& file) const {
    Math::WriteMatrix4x4(file, worldMatrix);
    file.WriteObject(parent);
    file << reserved << updateBoundingVolume << showBoundingVolume << visible << hudObject;
    file << name;
}

void Node::Load(Core::File& file) {
    Math::ReadMatrix4x4(file, worldMatrix);
    ReadObjectReference(file, parent);
    file >> reserved >> updateBoundingVolume >> showBoundingVolume >> visible >> hudObject;
    file >> name;
}

Core::SmartPointer<Node> Node::FindByName(const Core::String& searched) {
    if (name == searched)
        return this;
    return nullptr;
}

void Node::Update(float dt) {
    RunUpdateHooks(dt);
    TakeParentWorldMatrix();
    MergeIntoParent();
}

void Node::Render() {
    if (showBoundingVolume)
        boundingVolume.UpdateDebugMesh();
}

void Node::UpdateControllers(float dt) {
    for (const Core::SmartPointer<Controller>& controller : controllers)
        controller->Update(dt);
}

void Node::SetVisible(bool isVisible, bool recursive) {
    if (recursive)
        SetVisibleRecursive(isVisible);
    else
        visible = isVisible;
}

void Node::SetShowBoundingVolume(bool show, bool recursive) {
    if (recursive)
        SetShowBoundingVolumeRecursive(show);
    else
        showBoundingVolume = show;
}

void Node::DefaultUpdateCallback(Node&, float) {}

void Node::AddController(Controller* controller) {
    if (!controller)
        return;
    if (std::find(controllers.begin(), controllers.end(), controller) != controllers.end())
        return;
    controllers.emplace_back(controller);
    controller->SetNode(this);
}

void Node::RunUpdateHooks(float dt) {
    updateCallback(*this, dt);
    UpdateControllers(dt);
}

// Nodes are updated only while they hang in a tree; a node without a parent
// keeps its own matrix.
void Node::TakeParentWorldMatrix() {
    if (parent)
        worldMatrix = parent->worldMatrix;
}

void Node::MergeIntoParent() {
    if (parent && updateBoundingVolume)
        parent->boundingVolume.Merge(boundingVolume);
}

// The corners are already in world coordinates: the item keeps the identity
// world matrix.
void Node::SubmitDebugBox(Renderer::Effect* effect) {
    RenderQueue* queue = RenderQueue::GetInstance();
    if (!queue)
        return;
    RenderItem item;
    item.effect = effect;
    item.mesh = boundingVolume.GetDebugMesh();
    item.meshPart = 0;
    item.primitiveType = 4;
    queue->SubmitItem(item);
}

}  // namespace Engine
