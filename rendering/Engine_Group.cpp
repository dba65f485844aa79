#include "Engine_Group.h"

#include <algorithm>
#include <cstring>

#include "Core_File.h"
#include "Core_Memory.h"

namespace Engine {

CORE_DEFINE_CLASS(Group, "Engine::Group", "Engine_Group")

namespace {

// Children lie scattered in memory, and a walk over thousands of them waits
// mostly for their cache lines. Each child's entry names the lines of it a
// walk reads (see Node::GetWalkLines), and the walk asks for those ahead.

// GCC 12 drops __builtin_prefetch of lines inside an object it has just
// loaded the address of, so on x86 the instruction is written out.
inline void PrefetchLine(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

constexpr uintptr_t kLine = 64;

// How many children on a walk asks for a child's lines, for its list of
// entries, and for its first child's lines.
constexpr size_t kNodeAhead = 8;
constexpr size_t kListAhead = 5;
constexpr size_t kGrandchildAhead = 2;

// Nothing is asked for in a group of no more children than the nearest of
// these: most groups hold one game object's drawn leaf.
inline bool AsksAhead(size_t childCount) {
    return childCount > kGrandchildAhead;
}

// A walk's lines of a node past its first, written into the plan's bytes
// as WalkEntry keeps them. Lines past as many as the plan holds are not
// asked for.
void PlanLines(uint32_t lines, uint8_t* plan, int planned) {
    static_assert(Node::kMostWalkLines * 8 < 256, "a line number times 8 must fit a byte");
    int count = 0;
    for (lines &= ~1u; lines != 0 && count < planned; lines &= lines - 1, ++count)
        plan[count] = uint8_t(__builtin_ctz(lines) * 8);
    for (; count < planned; ++count)
        plan[count] = 0;
}

// The node's first line, then those its plan names, without a loop: the
// few lines a plan leaves over are the first one again, already asked for.
template <int Planned>
inline void PrefetchLines(const Node* node, const uint8_t* plan) {
    const char* firstLine = reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(node) & ~(kLine - 1));
    PrefetchLine(firstLine);
#pragma GCC unroll 8
    for (int i = 0; i < Planned; ++i)
        PrefetchLine(firstLine + size_t(plan[i]) * 8);
}

}  // namespace

// Most children of a layer are groups of one drawn leaf (a game object and
// its sprite), so the walk also reaches one level down: a child's lines are
// asked for first; a few children later, once they have had time to arrive,
// its first child's lines when its entries lie in the child itself, else its
// list of entries; and from that list, a few children later still, its first
// child's lines.
template <bool Rendering>
inline void Group::PrefetchAhead(size_t index) const {
    const auto prefetchNode = [](const WalkEntry& entry) {
        if (Rendering)
            PrefetchLines<WalkEntry::kRenderLines>(entry.node, entry.renderLines);
        else
            PrefetchLines<WalkEntry::kUpdateLines>(entry.node, entry.updateLines);
    };
    const auto grandchildrenOf = [](const WalkEntry& entry) -> const WalkList& {
        return static_cast<const Group*>(entry.node)->walkEntries;
    };
    const auto prefetchGrandchildren = [&](const WalkEntry& entry) {
        if (!entry.IsGroup())
            return;
        const WalkList& grandchildren = grandchildrenOf(entry);
        if (grandchildren.IsSpilled())
            PrefetchLine(grandchildren.data());
        else if (!grandchildren.empty())
            prefetchNode(grandchildren[0]);
    };
    const auto prefetchListedGrandchild = [&](const WalkEntry& entry) {
        if (!entry.IsGroup())
            return;
        const WalkList& grandchildren = grandchildrenOf(entry);
        if (grandchildren.IsSpilled() && !grandchildren.empty())
            prefetchNode(grandchildren[0]);
    };
    const size_t count = walkEntries.size();
    const WalkEntry* entries = walkEntries.data();
    // Short of the last few children every step has a child to look at.
    if (index + kNodeAhead < count) {
        prefetchNode(entries[index + kNodeAhead]);
        prefetchGrandchildren(entries[index + kListAhead]);
        prefetchListedGrandchild(entries[index + kGrandchildAhead]);
        return;
    }
    if (index + kListAhead < count)
        prefetchGrandchildren(entries[index + kListAhead]);
    if (index + kGrandchildAhead < count)
        prefetchListedGrandchild(entries[index + kGrandchildAhead]);
}

// The children there were when the walk began, fewer if one was removed.
template <bool Rendering, typename Visit>
__attribute__((noinline)) void Group::WalkEachChild(Visit& visit) {
    const size_t count = walkEntries.size();
    if (!AsksAhead(count)) {
        for (size_t i = 0; i < count && i < walkEntries.size(); ++i)
            visit(*walkEntries[i].node);
        return;
    }
    for (size_t i = 0; i < count && i < walkEntries.size(); ++i) {
        PrefetchAhead<Rendering>(i);
        visit(*walkEntries[i].node);
    }
}

void Group::WalkList::reserve(size_t wanted) {
    if (wanted <= capacity)
        return;
    auto* storage = static_cast<WalkEntry*>(Core::HeapAllocate(wanted * sizeof(WalkEntry)));
    if (count > 0)
        std::memcpy(storage, data(), count * sizeof(WalkEntry));
    Release();
    spilled = storage;
    capacity = static_cast<uint32_t>(wanted);
}

void Group::WalkList::push_back(const WalkEntry& entry) {
    if (count == capacity)
        reserve(2 * size_t(capacity) + 2);
    data()[count++] = entry;
}

void Group::WalkList::erase(size_t index) {
    WalkEntry* entries = data();
    std::memmove(entries + index, entries + index + 1, (count - index - 1) * sizeof(WalkEntry));
    --count;
}

// The storage stays for the next children.
void Group::WalkList::clear() { count = 0; }

void Group::WalkList::Release() {
    if (IsSpilled())
        Core::HeapFree(spilled);
}

Group::WalkEntry Group::EntryFor(Node* child) {
    WalkEntry entry{};
    entry.node = child;
    PlanLines(child->GetWalkLines(true), entry.renderLines, WalkEntry::kRenderLines);
    PlanLines(child->GetWalkLines(false), entry.updateLines, WalkEntry::kUpdateLines);
    if (!child->IsLeaf())
        entry.updateLines[WalkEntry::kUpdateLines - 1] |= 1;
    return entry;
}

void Group::AppendChild(Node* child) {
    children.emplace_back(child);
    walkEntries.push_back(EntryFor(child));
}

// The list of children is not walked.
uint32_t Group::GetWalkLines(bool rendering) const {
    return rendering ? RenderWalkLines() : WalkFrontLines() | WalkLinesOf(worldMatrix) | EntryLines();
}

Group::Group(const Group& other) : Node(other) {
    children.reserve(other.children.size());
    walkEntries.reserve(other.children.size());
    for (const Core::SmartPointer<Node>& child : other.children) {
        Core::SmartPointer<Node> copy(child->Clone());
        copy->SetParent(this);
        AppendChild(copy);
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
                AppendChild(child);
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
    boundingVolume.TransformByWorld(worldMatrix, worldStamp);
    UpdateChildren(dt);
    MergeIntoParent();
}

void Group::RenderSubtree() {
    Render();
    RenderChildren();
}

void Group::RenderEachChild() {
    const auto renderSubtree = [](Node& child) { child.RenderSubtree(); };
    WalkEachChild<true>(renderSubtree);
}

void Group::SetVisibleRecursive(bool isVisible) {
    SetShown(visible, isVisible);
    for (const Core::SmartPointer<Node>& child : children)
        child->SetVisibleRecursive(isVisible);
}

void Group::SetShowBoundingVolumeRecursive(bool show) {
    SetShown(showBoundingVolume, show);
    for (const Core::SmartPointer<Node>& child : children)
        child->SetShowBoundingVolumeRecursive(show);
}

void Group::AddChild(Node* child) {
    if (!child)
        return;
    child->SetParent(this);
    AppendChild(child);
    Unsettle();
    child->OnAttach();
}

void Group::RemoveChild(Node* child) {
    const auto entry = std::find(children.begin(), children.end(), child);
    if (entry != children.end()) {
        LeaveRest(**entry);
        walkEntries.erase(size_t(entry - children.begin()));
        children.erase(entry);
        Unsettle();
    }
}

void Group::RemoveAllChildren() {
    for (const Core::SmartPointer<Node>& child : children) {
        child->OnDetach();
        LeaveRest(*child);
    }
    children.clear();
    walkEntries.clear();
    Unsettle();
}

void Group::UpdateChildren(float dt) { UpdateEachChild(dt); }

bool Group::UpdateSeveralChildren(float dt) {
    bool allAtRest = true;
    const auto update = [dt, &allAtRest](Node& child) {
        child.Update(dt);
        allAtRest &= child.IsAtRest();
    };
    WalkEachChild<false>(update);
    return allAtRest;
}

}  // namespace Engine
