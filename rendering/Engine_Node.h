#pragma once
// A scene-graph node: a world matrix taken from its parent every frame, a
// bounding volume, the visible, show-bounding-volume, update-bounding-volume
// and HUD-object flags, an update callback, a name and controllers. Groups
// own children; drawable leaves submit render items to the render queue.
//
// Stream form (after the object header of Core::File):
//   worldMatrix          16 floats (64 bytes)
//   parent               object reference
//   reserved             byte (0 or 1)
//   updateBoundingVolume byte
//   showBoundingVolume   byte
//   visible              byte
//   hudObject            byte
//   name                 string
// The bounding volume, the controllers and the update callback are not
// stored.

#include <cstdint>
#include <cstring>
#include <vector>

#include "Core_Memory.h"
#include "Core_Object.h"
#include "Engine_BoundingVolume.h"
#include "Engine_Controller.h"
#include "Math_Frustum.h"
#include "Math_Matrix4x4.h"

namespace Engine {

class Node;

// Called first in every update with the node and the time step in seconds.
using NodeUpdateCallback = void (*)(Node& node, float dt);

class Node : public Core::Object {
    CORE_DECLARE_CLASS(Node)

public:
    // Node types.
    enum Type : int32_t {
        kTypeNode = 0,
        kTypeCamera = 1,
        kTypeGroup = 3,
        kTypeTransformationGroup = 4,
        kTypeSceneGraph = 5,
    };

    Node();
    // A copy is not in its source's parent's child list but points to that
    // parent; controllers are cloned and given to the copy.
    Node(const Node& other);
    ~Node() override;

    Node* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    virtual int32_t GetNodeType() const { return kTypeNode; }
    virtual bool IsLeaf() const { return true; }
    virtual void TraverseWithArgument(void*) {}
    virtual void GetWorldMatrix(Math::Matrix4x4& out) const { out = worldMatrix; }
    // This node when its name equals the argument exactly, else null.
    virtual Core::SmartPointer<Node> FindByName(const Core::String& searched);
    virtual void Traverse() {}
    // Callback, controllers, the parent's world matrix, and the node's box
    // merged into the parent's.
    virtual void Update(float dt);
    virtual void Draw(const Math::Frustum*) {}
    // Keeps the debug box current when it is shown; a plain node submits
    // nothing.
    virtual void Render();
    virtual void RenderSubtree() {}
    virtual void OnAttach() {}
    virtual void OnDetach() {}
    virtual void SetVisibleRecursive(bool isVisible) { SetShown(visible, isVisible); }
    virtual void SetShowBoundingVolumeRecursive(bool show) { SetShown(showBoundingVolume, show); }
    virtual void UpdateControllers(float dt);
    // The cache lines of this node a frame's update walk, or render walk,
    // reads: bit i for the i-th line from the one the node starts on, up to
    // kMostWalkLines lines. The parent asks once, when it takes the node, and
    // has them fetched ahead of the walk. Every node reads its first bytes
    // through its bounding volume's flags, and the first bytes of its own
    // class's fields; a class that reads less says so.
    virtual uint32_t GetWalkLines(bool rendering) const;
    static constexpr int kMostWalkLines = 31;

    // Recursive: through SetVisibleRecursive, so a group sets every
    // descendant too.
    void SetVisible(bool isVisible, bool recursive);
    bool IsVisible() const { return visible; }
    void SetShowBoundingVolume(bool show, bool recursive);
    bool IsShowingBoundingVolume() const { return showBoundingVolume; }
    void SetUpdateBoundingVolume(bool update) {
        updateBoundingVolume = update;
        Unsettle();
    }
    bool IsUpdatingBoundingVolume() const { return updateBoundingVolume; }
    void SetHUDObject(bool isHudObject) { SetShown(hudObject, isHudObject); }
    bool IsHUDObject() const { return hudObject; }

    void GetName(Core::String& out) const { out = name; }
    const Core::String& GetName() const { return name; }
    void SetName(const Core::String& newName) { name = newName; }

    Node* GetParent() const { return parent; }
    // The node leaves its rest (see IsAtRest): its place in the tree changed.
    void SetParent(Node* newParent) {
        parent = newParent;
        atRest = false;
    }
    // The stored matrix, as updates and renders read their parent's.
    const Math::Matrix4x4& GetStoredWorldMatrix() const { return worldMatrix; }
    // Changes whenever the stored matrix may have: equal stamps, equal bits.
    uint64_t GetWorldStamp() const { return worldStamp; }

    // For writing in place. Writes through the reference go unseen, so from
    // then on the node never rests.
    BoundingVolume& GetBoundingVolume() {
        volumeHandedOut = true;
        FollowHooks();
        Unsettle();
        return boundingVolume;
    }
    const BoundingVolume& GetBoundingVolume() const { return boundingVolume; }

    // Whether the node's last update left it at rest: its update would have
    // nothing to do but merge its box, unchanged, into its parent's, and the
    // same holds for every node below it. Updates then skip it, and a
    // transformation group's render may repeat what it submitted last.
    // Whatever changes what an update or a render reads unsettles the node
    // and its ancestors. Only the kinds of node that say so ever rest.
    bool IsAtRest() const { return atRest; }

    void SetUpdateCallback(NodeUpdateCallback callback) {
        updateCallback = callback;
        FollowHooks();
        Unsettle();
    }
    // Does nothing: the callback every node starts with.
    static void DefaultUpdateCallback(Node& node, float dt);

    // Appends a controller (once) and hands it this node.
    void AddController(Controller* controller);
    int32_t GetControllerCount() const { return static_cast<int32_t>(controllers.size()); }
    Core::SmartPointer<Controller> GetController(int32_t index) const { return controllers[index]; }

protected:
    // The callback and the controllers: the first steps of every update.
    // Most nodes have no controllers, and skip the call.
    void RunUpdateHooks(float dt) {
        RunUpdateCallback(dt);
        if (!controllers.empty())
            UpdateControllers(dt);
    }
    // The default callback does nothing, and is not called.
    void RunUpdateCallback(float dt) {
        if (updateCallback != &Node::DefaultUpdateCallback)
            updateCallback(*this, dt);
    }
    // The parent's stored world matrix, when there is a parent.
    void TakeParentWorldMatrix();
    // Kept out of UpdateControllers, which most nodes leave at once.
    void RunControllers(float dt);
    // The node's world box merged into its parent's, when the flag asks.
    void MergeIntoParent() {
        if (parent && updateBoundingVolume)
            parent->boundingVolume.Merge(boundingVolume);
    }
    // Writes a value a render reads: a change of its bits unsettles the
    // node, since a group at rest may repeat what its last render submitted.
    template <typename Value>
    void SetShown(Value& field, const Value& value) {
        if (std::memcmp(&field, &value, sizeof value) != 0) {
            field = value;
            Unsettle();
        }
    }
    // The node and each ancestor at rest will take a whole update. A node at
    // rest has every node below it at rest, so the climb stops at the first
    // one that is not.
    void Unsettle() {
        for (Node* node = this; node && node->atRest; node = node->parent)
            node->atRest = false;
    }
    // A node taken out of the tree leaves its rest without climbing: an
    // unsettling below it then stops at it and never follows the parent
    // pointer it keeps.
    static void LeaveRest(Node& node) { node.atRest = false; }
    // Whether the callback and controllers let the node rest: the default
    // callback, no controllers, and a box not handed out for writing.
    bool HooksLetRest() const { return !keptAwake; }
    // Worked out whenever one of them changes, as every update asks.
    void FollowHooks() {
        keptAwake = updateCallback != &Node::DefaultUpdateCallback || !controllers.empty() || volumeHandedOut;
    }
    // Submits the bounding volume's debug box with the effect.
    void SubmitDebugBox(Renderer::Effect* effect);

    // Marks a node whose Load is running on this thread for as long as the
    // scope lasts. A damaged stream can name such a node as a child of its own
    // descendant; taking it would close a cycle in the tree.
    class LoadingScope {
    public:
        explicit LoadingScope(const Node* node);
        ~LoadingScope();
        LoadingScope(const LoadingScope&) = delete;
        LoadingScope& operator=(const LoadingScope&) = delete;
    };
    static bool IsLoading(const Node* node);

    // A number no other call hands out, never 0: a value marked with a new
    // one whenever it may change tells a reader that kept the number whether
    // it is still the same. Each thread hands out stamps from a block of its
    // own: thousands of moving nodes take a stamp each frame, and an atomic
    // step on a shared count for each would cost more than the rest of the
    // stamping. Inline, as a moved node takes one in every update.
    static uint64_t NewStamp() {
        if (nextStamp == stampBlockEnd)
            TakeStampBlock();
        return nextStamp++;
    }
    // Whether NewStamp has one at hand, without a call.
    static bool HasStampAtHand() { return nextStamp != stampBlockEnd; }
    // A new stamp for a world matrix whose bits may have changed.
    void StampWorldMatrix() { worldStamp = NewStamp(); }

    // The walk lines the bytes from first up to end lie on; the fields the
    // same.
    uint32_t WalkLinesOf(const void* first, const void* end) const;
    template <typename Field>
    uint32_t WalkLinesOf(const Field& field) const {
        return WalkLinesOf(&field, &field + 1);
    }
    // What every walk reads to call the node: its class's virtual table.
    uint32_t VirtualTableLine() const { return WalkLinesOf(this, reinterpret_cast<const char*>(this) + 1); }
    // The node's own fields a walk reads, from its start through its
    // bounding volume's flags.
    uint32_t WalkFrontLines() const { return WalkLinesOf(this, boundingVolume.WalkEnd()); }

    // The next stamp this thread hands out, and the end of its block.
    static inline thread_local uint64_t nextStamp = 0;
    static inline thread_local uint64_t stampBlockEnd = 0;
    // A new block from the count shared by every thread.
    static void TakeStampBlock();

    // What every frame's walks read of a node that has not moved comes
    // first, ending with the bounding volume's flags, so a walk over the
    // tree touches few cache lines of each node. A walk that only calls a
    // node, or only asks whether its parent moved, reads the first line
    // alone: the flags, the stamp, the callback and the parent. The world
    // matrix, read when it changes, and the rest come after.
    bool reserved = true;  // Stored, copied and streamed; read by nothing.
    bool updateBoundingVolume = true;
    bool showBoundingVolume = false;
    bool visible = true;
    bool hudObject = false;
    // See IsAtRest; set at the end of an update by the kinds that rest.
    bool atRest = false;
    bool volumeHandedOut = false;
    // Whether the hooks keep the node from resting (see HooksLetRest).
    bool keptAwake = false;
    // Unique to the bits of worldMatrix: every write of the matrix takes a
    // new one, so a child that kept its parent's stamp knows the parent's
    // matrix is unchanged without reading it.
    uint64_t worldStamp;
    NodeUpdateCallback updateCallback = &Node::DefaultUpdateCallback;
    // Not counted: the parent's child list holds this node.
    Node* parent = nullptr;
    std::vector<Core::SmartPointer<Controller>> controllers;
    BoundingVolume boundingVolume;
    Math::Matrix4x4 worldMatrix;
    Core::String name;
    // The fields end on a cache line: in a node that starts on a line (the
    // memory pool's large blocks do), a derived class's fields then start on
    // one too, and a walk reads them in as few lines as they fit. A field
    // added wants a fill for the rest of its line.
};

static_assert(sizeof(Node) % 64 == 0, "a node must take whole cache lines");

}  // namespace Engine
