#pragma once
// A node that owns children, in insertion order. Updates, renders and
// searches walk the children in that order.
//
// Stream form: the node's fields, then
//   children count  uint32
//   children        that many object references, in order

#include <cstdint>
#include <vector>

#include "Engine_Node.h"

namespace Engine {

class Group : public Node {
    CORE_DECLARE_CLASS(Group)

public:
    Group() = default;
    // Deep: every child is cloned and hangs below the copy.
    Group(const Group& other);
    // Children that outlive the group no longer point to it.
    ~Group() override;

    Group* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    int32_t GetNodeType() const override { return kTypeGroup; }
    bool IsLeaf() const override { return false; }
    void TraverseWithArgument(void* argument) override;
    // Depth first, pre-order: the group itself, then each child's subtree.
    Core::SmartPointer<Node> FindByName(const Core::String& searched) override;
    void Traverse() override;
    void Update(float dt) override;
    // Renders the subtree; the frustum is for the drawable leaves.
    void Draw(const Math::Frustum*) override { RenderSubtree(); }
    // A group never shows its bounding volume.
    void Render() override {}
    void RenderSubtree() override;
    void SetVisibleRecursive(bool isVisible) override;
    void SetShowBoundingVolumeRecursive(bool show) override;

    // Null is ignored. The node is not taken from a previous parent, and the
    // same node may be added twice: callers detach first.
    void AddChild(Node* child);
    // Removes the first entry of the node; its parent pointer stays.
    void RemoveChild(Node* child);
    // Every child gets OnDetach, then the list is emptied.
    void RemoveAllChildren();
    void UpdateChildren(float dt);

    int32_t GetChildCount() const { return static_cast<int32_t>(children.size()); }
    Core::SmartPointer<Node> GetChild(int32_t index) const { return children[index]; }

    // An update reads what every node does, its world matrix and the
    // entries; a render the entries and the world stamp.
    uint32_t GetWalkLines(bool rendering) const override;

protected:
    // The group's own lines a render walk reads: a sprite below keeps its
    // placement while the group's world stamp stays.
    uint32_t RenderWalkLines() const { return VirtualTableLine() | WalkLinesOf(worldStamp) | EntryLines(); }
    // Renders each child's subtree. Inline, as most groups hold one game
    // object's drawn leaf, which is called without setting up the walk.
    void RenderChildren() {
        if (walkEntries.size() == 1)
            walkEntries[0].node->RenderSubtree();
        else
            RenderEachChild();
    }
    // Updates the children, and says whether every one of them ended at rest.
    // Inline, as most groups hold one game object's drawn leaf, which is
    // called without setting up the walk.
    bool UpdateEachChild(float dt) {
        if (walkEntries.size() != 1)
            return UpdateSeveralChildren(dt);
        Node& child = *walkEntries[0].node;
        child.Update(dt);
        return child.IsAtRest();
    }
    // How many children a walk visits.
    size_t WalkedChildCount() const { return walkEntries.size(); }
    // The lines of the entries, which every walk of a group reads.
    uint32_t EntryLines() const { return WalkLinesOf(walkEntries); }

private:
    // What the walk needs to know of a child without touching it: where it
    // is, the lines of it each walk reads, and whether it has children of
    // its own.
    struct WalkEntry {
        // A sprite's render reads five lines past its first, a
        // transformation group's update two: every line more in a plan is
        // one more prefetch for each child, most often of the first line
        // again.
        static constexpr int kRenderLines = 5;
        static constexpr int kUpdateLines = 2;

        Node* node;
        // The lines of a render, and of an update, past the first, which
        // every walk reads: each line's number times 8, the lowest first,
        // and 0 (the first line again) where the node reads fewer. The low
        // bits of a byte move its address inside the same line, so the last
        // one carries whether the child is a group.
        uint8_t renderLines[kRenderLines];
        uint8_t updateLines[kUpdateLines];

        bool IsGroup() const { return updateLines[kUpdateLines - 1] & 1; }
    };
    static_assert(sizeof(WalkEntry) == 16, "a group of one child keeps its entry on a line of its own fields");

    // The entries, the one of a group of one child kept in the group itself:
    // most groups hold one game object's drawn leaf, and its entry then lies
    // on a line the walk reads of the group anyway, not on one of its own.
    class WalkList {
    public:
        WalkList() = default;
        WalkList(const WalkList&) = delete;
        WalkList& operator=(const WalkList&) = delete;
        ~WalkList() { Release(); }

        size_t size() const { return count; }
        bool empty() const { return count == 0; }
        // Whether the entries lie in storage of their own.
        bool IsSpilled() const { return capacity > 1; }
        const WalkEntry* data() const { return IsSpilled() ? spilled : &single; }
        const WalkEntry& operator[](size_t index) const { return data()[index]; }

        void reserve(size_t wanted);
        void push_back(const WalkEntry& entry);
        void erase(size_t index);
        void clear();

    private:
        WalkEntry* data() { return IsSpilled() ? spilled : &single; }
        void Release();

        union {
            WalkEntry single{};
            WalkEntry* spilled;
        };
        uint32_t count = 0;
        // 1 while the entries fit in single.
        uint32_t capacity = 1;
    };

    void RenderEachChild();
    bool UpdateSeveralChildren(float dt);
    static WalkEntry EntryFor(Node* child);
    void AppendChild(Node* child);

    // Asks for the lines the walk will read of the children after the one at
    // the index.
    template <bool Rendering>
    void PrefetchAhead(size_t index) const;
    // Calls the visit with each child in turn, asking ahead for the lines
    // the walk will read.
    template <bool Rendering, typename Visit>
    void WalkEachChild(Visit& visit);

    // One entry for each child, in the same order: the walks read these.
    WalkList walkEntries;
    std::vector<Core::SmartPointer<Node>> children;
};

}  // namespace Engine
