#include "Engine_Group.h"

#include <algorithm>

#include "Core_File.h"

namespace Engine {

CORE_DEFINE_CLASS(Group, "Engine::Group", "Engine_Group")

namespace {

// Children lie scattered in memory, and a walk over thousands of them waits
// mostly for their first cache lines, where a node keeps what updates and
// renders read first. Asking for those a few children ahead hides the wait.
constexpr size_t kChildrenAhead = 4;
constexpr size_t kLinesAhead = 4;

inline void PrefetchChildAhead(const std::vector<Core::SmartPointer<Node>>& children, size_t index,
                               size_t count) {
    if (index + kChildrenAhead >= count)
        return;
    const char* node = reinterpret_cast<const char*>(children[index + kChildrenAhead].Get());
    for (size_t line = 0; line < kLinesAhead; ++line)
        __builtin_prefetch(node + 64 * line);
}

}  // namespace

Group::Group(const Group& other) : Node(other) {
    children.reserve(other.children.size());
    for (const Core::SmartPointer<Node>& child : other.children) {
        Core::SmartPointer<Node> copy(child->Clone());
        copy->SetParent(this);
        children.push_back(copy);
    }
}

Group::~Group() {
    for (const Core::SmartPointer<Node>& child : children) {
        if (child->GetParent() == this)
            child->SetParent(nullptr);
    }
}

Group* Group::Clone() const { return new ("Engine_Group", __LINE__) Group(*this); }

void Group::Save(Core::File& file) const {
    Node::Save(file);
    file << static_cast<uint32_t>(children.size());
    for (const Core::SmartPointer<Node>& child : children)
        file.WriteObject(child.Get());
}

// The group becomes the parent of each child it takes; in a sound stream
// that is what the child's own stored parent reference names.
void Group::Load(Core::File& file) {
    Node::Load(file);
    LoadingScope loading(this);
    uint32_t count = 0;
    if (Core::ReadListCount(file, count)) {
        for (uint32_t i = 0; i < count && !file.HasFailed(); ++i) {
            Node* child = nullptr;
            Core::ReadObjectReference(file, child);
            if (child && !IsLoading(child)) {
                child->SetParent(this);
                children.emplace_back(child);
            }
        }
    }
}

void Group::TraverseWithArgument(void* argument) {
    for (const Core::SmartPointer<Node>& child : children)
        child->TraverseWithArgument(argument);
}

Core::SmartPointer<Node> Group::FindByName(const Core::String& searched) {
    if (name == searched)
        return this;
    for (const Core::SmartPointer<Node>& child : children) {
        Core::SmartPointer<Node> found = child->FindByName(searched);
        if (found)
            return found;
    }
    return nullptr;
}

void Group::Traverse() {
    for (const Core::SmartPointer<Node>& child : children)
        child->Traverse();
}

// The group's own box is transformed before the children merge into it, so
// it ends enclosing its own box and every merging child's.
void Group::Update(float dt) {
    RunUpdateHooks(dt);
    TakeParentWorldMatrix();
    boundingVolume.Transform(worldMatrix);
    UpdateChildren(dt);
    MergeIntoParent();
}

void Group::RenderSubtree() {
    Render();
    // The children there were when the walk began, fewer if one was removed.
    const size_t count = children.size();
    for (size_t i = 0; i < count && i < children.size(); ++i) {
        PrefetchChildAhead(children, i, children.size());
        children[i]->RenderSubtree();
    }
}

void Group::SetVisibleRecursive(bool isVisible) {
    visible = isVisible;
    for (const Core::SmartPointer<Node>& child : children)
        child->SetVisibleRecursive(isVisible);
}

void Group::SetShowBoundingVolumeRecursive(bool show) {
    showBoundingVolume = show;
    for (const Core::SmartPointer<Node>& child : children)
        child->SetShowBoundingVolumeRecursive(show);
}

void Group::AddChild(Node* child) {
    if (!child)
        return;
    child->SetParent(this);
    children.emplace_back(child);
    child->OnAttach();
}

void Group::RemoveChild(Node* child) {
    const auto entry = std::find(children.begin(), children.end(), child);
    if (entry != children.end())
        children.erase(entry);
}

void Group::RemoveAllChildren() {
    for (const Core::SmartPointer<Node>& child : children)
        child->OnDetach();
    children.clear();
}

void Group::UpdateChildren(float dt) {
    const size_t count = children.size();
    for (size_t i = 0; i < count && i < children.size(); ++i) {
        PrefetchChildAhead(children, i, children.size());
        children[i]->Update(dt);
    }
}

}  // namespace Engine
