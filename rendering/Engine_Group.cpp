#include "Engine_Group.h"

#include <algorithm>

#include "Core_File.h"

namespace Engine {

CORE_DEFINE_CLASS(Group, "Engine::Group", "Engine_Group")

namespace {

// Children lie scattered in memory, and a walk over thousands of them waits
// mostly for their cache lines. A node's walk reads its first lines (the
// fields every node reads, then its bounding volume's matrix and corners)
// and the first lines of its own class's fields (a group's children, a
// sprite's animation state, a transformation group's matrices).
constexpr size_t kFrontLines = 6;
constexpr size_t kOwnLines = 4;

// GCC 12 drops __builtin_prefetch of lines inside an object it has just
// loaded the address of, so on x86 the instruction is written out.
inline void PrefetchLine(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

inline void PrefetchNode(const Node* node) {
    const char* front = reinterpret_cast<const char*>(node);
    for (size_t line = 0; line < kFrontLines; ++line)
        PrefetchLine(front + 64 * line);
    // A prefetch never faults, so lines past a smaller node cost nothing.
    const char* own = front + sizeof(Node);
    for (size_t line = 0; line < kOwnLines; ++line)
        PrefetchLine(own + 64 * line);
}

}  // namespace

// Most children of a layer are groups of one drawn leaf (a game object and
// its sprite), so the walk also reaches one level down: a child's lines are
// asked for first, a few children later its child list, then its first
// child's lines, each once the step before has had time to arrive.
void Group::PrefetchAhead(size_t index) const {
    constexpr size_t kNodeAhead = 8;
    constexpr size_t kListAhead = 5;
    constexpr size_t kGrandchildAhead = 2;
    const size_t count = children.size();
    if (index + kNodeAhead < count)
        PrefetchNode(children[index + kNodeAhead].Get());
    if (index + kListAhead < count) {
        const Node* child = children[index + kListAhead].Get();
        if (!child->IsLeaf())
            PrefetchLine(static_cast<const Group*>(child)->children.data());
    }
    if (index + kGrandchildAhead < count) {
        const Node* child = children[index + kGrandchildAhead].Get();
        if (!child->IsLeaf()) {
            const auto& grandchildren = static_cast<const Group*>(child)->children;
            if (!grandchildren.empty())
                PrefetchNode(grandchildren[0].Get());
        }
    }
}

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
        PrefetchAhead(i);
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
        PrefetchAhead(i);
        children[i]->Update(dt);
    }
}

}  // namespace Engine
