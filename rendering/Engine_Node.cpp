#include "Engine_Node.h"

#include <algorithm>
#include <atomic>

#include "Core_File.h"
#include "Engine_RenderItem.h"
#include "Internal_RenderQueue.h"

namespace Engine {

CORE_DEFINE_CLASS(Node, "Engine::Node", "Engine_Node")

namespace {

// Shared by every thread that stamps a world matrix or a frustum; 0 is never
// handed out.
std::atomic<uint64_t> g_lastStamp{0};

// Stamps a thread takes from the shared count at a time.
constexpr uint64_t kStampBlock = 4096;

}  // namespace

__attribute__((noinline)) void Node::TakeStampBlock() {
    nextStamp = g_lastStamp.fetch_add(kStampBlock, std::memory_order_relaxed) + 1;
    stampBlockEnd = nextStamp + kStampBlock;
}

Node::Node() : worldStamp(NewStamp()) {}

Node::Node(const Node& other)
    : Core::Object(other),
      reserved(other.reserved),
      updateBoundingVolume(other.updateBoundingVolume),
      showBoundingVolume(other.showBoundingVolume),
      visible(other.visible),
      hudObject(other.hudObject),
      keptAwake(other.updateCallback != &Node::DefaultUpdateCallback),
      worldStamp(NewStamp()),
      updateCallback(other.updateCallback),
      parent(other.parent),
      boundingVolume(other.boundingVolume),
      worldMatrix(other.worldMatrix),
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

// The stored parent is read but not taken: the group that takes the node as
// its child becomes its parent, so a parent always holds the node. A parent
// met first here (the saved node was not a root) belongs to nobody; the
// stream keeps it until it closes, and the node comes back without a parent.
void Node::Load(Core::File& file) {
    Unsettle();
    Math::ReadMatrix4x4(file, worldMatrix);
    StampWorldMatrix();
    {
        LoadingScope loading(this);
        Node* storedParent = nullptr;
        ReadObjectReference(file, storedParent);
        file.KeepUntilClosed(storedParent);
    }
    file >> reserved >> updateBoundingVolume >> showBoundingVolume >> visible >> hudObject;
    file >> name;
}

namespace {

thread_local std::vector<const Node*> t_loadingNodes;

}  // namespace

Node::LoadingScope::LoadingScope(const Node* node) { t_loadingNodes.push_back(node); }

Node::LoadingScope::~LoadingScope() { t_loadingNodes.pop_back(); }

bool Node::IsLoading(const Node* node) {
    return std::find(t_loadingNodes.begin(), t_loadingNodes.end(), node) != t_loadingNodes.end();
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

// Most nodes have none, and return before the loop saves any register.
void Node::UpdateControllers(float dt) {
    if (controllers.empty())
        return;
    RunControllers(dt);
}

__attribute__((noinline)) void Node::RunControllers(float dt) {
    for (const Core::SmartPointer<Controller>& controller : controllers)
        controller->Update(dt);
}

// A leaf's first own fields; the size counts whatever the class declares.
uint32_t Node::GetWalkLines(bool) const {
    constexpr size_t kLeafTailBytes = 128;
    const size_t size = GetSize();
    const char* tail = reinterpret_cast<const char*>(this) + sizeof(Node);
    const size_t tailBytes = size > sizeof(Node) ? std::min(size - sizeof(Node), kLeafTailBytes) : 0;
    return WalkFrontLines() | WalkLinesOf(worldMatrix) | WalkLinesOf(tail, tail + tailBytes);
}

uint32_t Node::WalkLinesOf(const void* first, const void* end) const {
    constexpr uintptr_t kLine = 64;
    const uintptr_t firstLine = reinterpret_cast<uintptr_t>(this) / kLine;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(first);
    const uintptr_t stop = reinterpret_cast<uintptr_t>(end);
    uint32_t lines = 0;
    for (uintptr_t line = begin / kLine; line * kLine < stop && line - firstLine < kMostWalkLines; ++line)
        lines |= 1u << (line - firstLine);
    return lines;
}

void Node::SetVisible(bool isVisible, bool recursive) {
    if (recursive)
        SetVisibleRecursive(isVisible);
    else
        SetShown(visible, isVisible);
}

void Node::SetShowBoundingVolume(bool show, bool recursive) {
    if (recursive)
        SetShowBoundingVolumeRecursive(show);
    else
        SetShown(showBoundingVolume, show);
}

void Node::DefaultUpdateCallback(Node&, float) {}

void Node::AddController(Controller* controller) {
    if (!controller)
        return;
    if (std::find(controllers.begin(), controllers.end(), controller) != controllers.end())
        return;
    controllers.emplace_back(controller);
    controller->SetNode(this);
    FollowHooks();
    Unsettle();
}

// Nodes are updated only while they hang in a tree; a node without a parent
// keeps its own matrix.
void Node::TakeParentWorldMatrix() {
    if (parent && !worldMatrix.HasSameBits(parent->worldMatrix)) {
        worldMatrix = parent->worldMatrix;
        StampWorldMatrix();
    }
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
