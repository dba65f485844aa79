#pragma once
// The geometric building blocks of collision: the dynamic elements that make
// up a collision frame (each shape stored once per mirror variant) and the
// static elements of a collision layer.
//
// Stream forms (little-endian, no header):
//   DynamicCollisionCircle       4 circles (centre x, centre y, radius: float32)
//                                in variant order, uint32 userId       52 bytes
//   DynamicCollisionLineSegment  4 segments (A x, A y, B x, B y: float32) in
//                                variant order, uint32 userId          68 bytes
//   DynamicCollisionHotSpot      4 points (x, y: float32) in variant order
//                                                                      32 bytes
//   StaticCollisionCircle        int32 kind (2), circle (12 bytes), int32 the
//                                class's id counter, int32 id, uint32 userId,
//                                uint8 zCollision, uint8 visited       30 bytes
//   StaticCollisionLineSegment   int32 kind (3), segment (16 bytes), then as
//                                the circle                            34 bytes
// Variant order: unmirrored, mirrored both ways, mirrored horizontally,
// mirrored vertically.

#include <cstdint>
#include <limits>

#include <lua5.1/lua.hpp>

#include "Collision_ObjectId.h"
#include "Core_Object.h"
#include "Core_Script.h"
#include "Math_Circle2D.h"
#include "Math_LineSegment2D.h"
#include "Math_Vector2D.h"

namespace Core {
class File;
}

namespace Collision2D {

struct ScriptPropertyEntry;

// Which of the four stored shapes matches the sprite's flips.
enum MirrorVariant {
    kNoFlip = 0,
    kHVFlip = 1,
    kHFlip = 2,
    kVFlip = 3,
};

MirrorVariant SelectMirrorVariant(bool horizontalFlip, bool verticalFlip);

// Bytes of each stream form, for checking counts against what a stream holds.
constexpr uint64_t kDynamicCircleRecordSize = 52;
constexpr uint64_t kDynamicLineSegmentRecordSize = 68;
constexpr uint64_t kDynamicHotSpotRecordSize = 32;

class DynamicCollisionCircle final : public Core::Base {
public:
    static constexpr const char* kScriptName = "DynamicCollisionCircle";
    // Methods "SetUserId", "GetUserId".
    static const ScriptMethodEntry scriptMethods[];
    // Properties "circleNoFlip", "circleHVFlip", "circleHFlip", "circleVFlip".
    static const ScriptPropertyEntry scriptProperties[];

    Math::Circle2D circleNoFlip;
    Math::Circle2D circleHVFlip;
    Math::Circle2D circleHFlip;
    Math::Circle2D circleVFlip;
    // Chosen by the content and copied into hit records, so that a game can
    // tell which part of a sprite was hit.
    uint32_t userId = 0;
    // Script values of the shapes above refer to them through it.
    Core::ScriptAnchor scriptAnchor;

    DynamicCollisionCircle() = default;
    DynamicCollisionCircle(const DynamicCollisionCircle&) = delete;
    DynamicCollisionCircle& operator=(const DynamicCollisionCircle&) = delete;
    ~DynamicCollisionCircle() = default;

    const Math::Circle2D& GetVariant(MirrorVariant variant) const;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const;
    // False when the stream ran out.
    bool Load(Core::File& file);
};

class DynamicCollisionLineSegment final : public Core::Base {
public:
    static constexpr const char* kScriptName = "DynamicCollisionLineSegment";
    // Methods "SetUserId", "GetUserId".
    static const ScriptMethodEntry scriptMethods[];
    // Properties "lineSegmentNoFlip", "lineSegmentHVFlip", "lineSegmentHFlip",
    // "lineSegmentVFlip".
    static const ScriptPropertyEntry scriptProperties[];

    Math::LineSegment2D lineSegmentNoFlip;
    Math::LineSegment2D lineSegmentHVFlip;
    Math::LineSegment2D lineSegmentHFlip;
    Math::LineSegment2D lineSegmentVFlip;
    uint32_t userId = 0;
    // Script values of the shapes above refer to them through it.
    Core::ScriptAnchor scriptAnchor;

    DynamicCollisionLineSegment() = default;
    DynamicCollisionLineSegment(const DynamicCollisionLineSegment&) = delete;
    DynamicCollisionLineSegment& operator=(const DynamicCollisionLineSegment&) = delete;
    ~DynamicCollisionLineSegment() = default;

    const Math::LineSegment2D& GetVariant(MirrorVariant variant) const;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const;
    bool Load(Core::File& file);
};

class DynamicCollisionHotSpot final : public Core::Base {
public:
    static constexpr const char* kScriptName = "DynamicCollisionHotSpot";
    // Methods "GetHotSpotNoFlip", "GetHotSpotHVFlip", "GetHotSpotHFlip",
    // "GetHotSpotVFlip" and the four matching setters.
    static const ScriptMethodEntry scriptMethods[];

    Math::Point2D hotSpotNoFlip;
    Math::Point2D hotSpotHVFlip;
    Math::Point2D hotSpotHFlip;
    Math::Point2D hotSpotVFlip;

    DynamicCollisionHotSpot() = default;
    DynamicCollisionHotSpot(const DynamicCollisionHotSpot&) = delete;
    DynamicCollisionHotSpot& operator=(const DynamicCollisionHotSpot&) = delete;
    ~DynamicCollisionHotSpot() = default;

    const Math::Point2D& GetVariant(MirrorVariant variant) const;

    void PushToScript(lua_State* state) override;
    void Save(Core::File& file) const;
    bool Load(Core::File& file);
};

// What the two static elements share: a shape of their kind, an id drawn from
// a process-wide counter of their class, a user id, a collision group and the
// mark the layer pass sets once an element is handled for an object.
// The counter counts constructions, not slots: removals, clones and several
// layers carry it past a layer's 2999 slots within one level, so any positive
// stored value is a counter a running game can reach.

template <class Derived, class Shape, int32_t Kind>
class StaticCollisionElement : public MainCollisionObject, public Core::Base {
public:
    StaticCollisionElement() : MainCollisionObject(Kind), id(TakeId()) {}
    // A copy gets its own id and its own shape equal to the source's.
    StaticCollisionElement(const StaticCollisionElement& source)
        : MainCollisionObject(source),
          Core::Base(),
          shape(source.shape),
          hasShape(source.hasShape),
          id(TakeId()),
          userId(source.userId),
          zCollision(source.zCollision),
          visited(source.visited) {}
    StaticCollisionElement& operator=(const StaticCollisionElement&) = delete;
    ~StaticCollisionElement() = default;

    Derived* Clone() const { return new ("Collision_GeometricCollision", __LINE__) Derived(Self()); }

    int32_t GetId() const { return id; }
    uint32_t GetUserId() const { return userId; }
    void SetUserId(uint32_t value) { userId = value; }
    uint8_t GetZCollision() const { return zCollision; }
    void SetZCollision(uint8_t z) { zCollision = z; }
    bool IsVisited() const { return visited != 0; }
    void SetVisited(bool value) { visited = value ? 1 : 0; }

    // The next id a construction takes.
    static int32_t GetIdCounter() { return nextId; }
    // Restarts the ids at 1 (the collision engine does so with its layers).
    static void ResetIdCounter() { nextId = 1; }
    static void SetIdCounter(int32_t value) { nextId = value; }

    // For a collision engine that numbers the elements it is given with
    // counters of its own (Collision_Engine.h): the id goes back to the
    // counter when it was the last one taken, and a new one is taken.
    void ReturnId() {
        if (nextId == Following(id))
            nextId = id;
    }
    void TakeNewId() { id = TakeId(); }

    void PushToScript(lua_State* state) override;

    void Save(Core::File& file) const;
    // Reads into a freshly constructed element and sets the class's counter to
    // the stored value when it is positive. False when the stream ran out or
    // holds another kind.
    bool Load(Core::File& file);

protected:
    const Shape* GetShape() const { return hasShape ? &shape : nullptr; }
    // The element keeps its own copy: a shape handed in stays the caller's.
    void SetShape(const Shape& value) {
        shape = value;
        hasShape = true;
    }

    // Script functions shared by both tables.
    static int ScriptSetZCollision(Derived* self, lua_State* state);
    static int ScriptGetZCollision(Derived* self, lua_State* state);
    static int ScriptGetId(Derived* self, lua_State* state);
    static int ScriptSetUserId(Derived* self, lua_State* state);
    static int ScriptGetUserId(Derived* self, lua_State* state);
    // The shape is copied out of a script value of its class; anything else is ignored.
    static int ScriptSetShape(Derived* self, lua_State* state);
    // One result, nil when there is no shape.
    static int ScriptGetShape(Derived* self, lua_State* state);
    static int GetShapeProperty(lua_State* state);
    static int SetShapeProperty(lua_State* state);

private:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
    static Shape* ResolveShape(void* owner, size_t);
    // The counter's value, which then moves on; past the largest id it starts
    // again at 1 rather than overflow into negative ids.
    static int32_t TakeId() {
        const int32_t taken = nextId;
        nextId = Following(taken);
        return taken;
    }
    static int32_t Following(int32_t taken) { return taken == std::numeric_limits<int32_t>::max() ? 1 : taken + 1; }
    // The shape as a script value that refers to it.
    void PushShapeReference(lua_State* state);

    static int32_t nextId;

    Shape shape;
    bool hasShape = false;
    int32_t id;
    uint32_t userId = 0;
    uint8_t zCollision = 0;
    uint8_t visited = 0;
    Core::ScriptAnchor scriptAnchor;
};

template <class Derived, class Shape, int32_t Kind>
int32_t StaticCollisionElement<Derived, Shape, Kind>::nextId = 1;

class StaticCollisionCircle final : public StaticCollisionElement<StaticCollisionCircle, Math::Circle2D, kStaticCircleKind> {
public:
    static constexpr const char* kScriptName = "StaticCollisionCircle";
    // Methods "SetZCollision", "SetCircle", "GetCircle", "GetId", "SetUserId",
    // "GetUserId", "GetZ_Collision".
    static const ScriptMethodEntry scriptMethods[];
    // Property "circle".
    static const ScriptPropertyEntry scriptProperties[];

    // Null until a circle is set.
    const Math::Circle2D* GetCircle() const { return GetShape(); }
    void SetCircle(const Math::Circle2D& circle) { SetShape(circle); }
};

class StaticCollisionLineSegment final
    : public StaticCollisionElement<StaticCollisionLineSegment, Math::LineSegment2D, kStaticLineSegmentKind> {
public:
    static constexpr const char* kScriptName = "StaticCollisionLineSegment";
    // Methods "SetZCollision", "SetLineSegment", "GetLineSegment", "GetId",
    // "SetUserId", "GetUserId", "GetZ_Collision".
    static const ScriptMethodEntry scriptMethods[];
    // Property "lineSegment".
    static const ScriptPropertyEntry scriptProperties[];

    const Math::LineSegment2D* GetLineSegment() const { return GetShape(); }
    void SetLineSegment(const Math::LineSegment2D& segment) { SetShape(segment); }
};

extern template class StaticCollisionElement<StaticCollisionCircle, Math::Circle2D, kStaticCircleKind>;
extern template class StaticCollisionElement<StaticCollisionLineSegment, Math::LineSegment2D, kStaticLineSegmentKind>;

}  // namespace Collision2D
