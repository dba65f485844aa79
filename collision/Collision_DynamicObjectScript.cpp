// The script face of dynamic objects. Arguments start at stack position 1;
// a method given fewer arguments than it needs does nothing. Object
// arguments must be userdata of the expected script class: anything else is
// ignored.

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_GeometricCollision.h"
#include "Collision_ScriptSupport.h"

namespace Collision2D {

namespace {

// A value that is neither a number nor a numeric string raises a Lua error inside
// luaL_checknumber, so the calling method ends there and its object stays as it was.
int32_t IntegerArgument(lua_State* state, int index) { return ScriptNumberToInt32(luaL_checknumber(state, index)); }

// With Lua's usual double numbers the cast rounds to float precision: 16777217 arrives as
// 16777216.
float FloatArgument(lua_State* state, int index) { return static_cast<float>(luaL_checknumber(state, index)); }

// Goes by Lua truth: just nil, false and a missing argument are false, while 0 and the empty
// string count as true.
bool FlagArgument(lua_State* state, int index) { return lua_toboolean(state, index) != 0; }

Math::Point2D PointArgument(lua_State* state, int index) {
    Math::Point2D point;
    LuaToPoint2D(point, state, index);
    return point;
}

// The entry of one of the object's world shape lists; null once the list no
// longer has it.
template <class Shape, const PoolVector<Shape>& (DynamicObject::*List)() const>
Shape* ResolveWorldShape(void* owner, size_t index) {
    // The owner must be the DynamicObject that PushWorldShapes passed as self, because the cast
    // from void* cannot check it. The entry is looked up by index on each call, so a list that has
    // moved its storage still yields its present entry, and one that has shrunk yields null.
    const PoolVector<Shape>& shapes = (static_cast<DynamicObject*>(owner)->*List)();
    // The object is the shapes' owner and not const; the list is read-only
    // only to the engine's other readers.
    return index < shapes.size() ? const_cast<Shape*>(&shapes[index]) : nullptr;
}

// The entries as script values that refer to them.
template <class Shape, const PoolVector<Shape>& (DynamicObject::*List)() const>
int PushWorldShapes(lua_State* state, DynamicObject* self) {
    // Must stay a reference to the object's own list: the index below comes from an entry's
    // address, which a copied list would not share.
    const PoolVector<Shape>& shapes = (self->*List)();
    return PushScriptList(state, shapes, [self, &shapes](lua_State* target, const Shape& shape) {
        // The distance from the list's first entry is the index to resolve later: the third entry
        // gives 2. This needs the lambda to receive the entry itself and not a temporary.
        Math::PushScriptReference<Shape>(target, self->GetScriptAnchor(), self, &ResolveWorldShape<Shape, List>,
                                         static_cast<size_t>(&shape - shapes.data()));
        return true;
    });
}

int ScriptSetZCollision(DynamicObject* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 1)
        self->SetZCollision(ScriptNumberToByte(luaL_checknumber(state, 1)));
    // Zero is the number of results for Lua, so the script's call yields no value, with or without
    // the argument.
    return 0;
}

int ScriptSetPosition(DynamicObject* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 1)
        self->SetPosition(PointArgument(state, 1));
    return 0;
}

// PrepareUpdate measures the motion from the old position to the current one: from (0, 0) to (3,
// 4) the length is 5, which makes 5 sub-steps when the maximum is at least 6 and the turn is no
// larger. Equal positions leave only the turn to sweep.
int ScriptSetOldPosition(DynamicObject* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 1)
        self->SetOldPosition(PointArgument(state, 1));
    return 0;
}

int ScriptSetOrientation(DynamicObject* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 1)
        self->SetOrientation(FloatArgument(state, 1));
    return 0;
}

// PrepareUpdate subtracts the old orientation without wrapping at a full circle: from 350 to 10 is
// a turn of -340 degrees, not 20, and the sub-steps are counted from that larger turn.
int ScriptSetOldOrientation(DynamicObject* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 1)
        self->SetOldOrientation(FloatArgument(state, 1));
    return 0;
}

int ScriptSetUpdateOnIdle(DynamicObject* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 1)
        self->SetUpdateOnIdle(FlagArgument(state, 1));
    return 0;
}

// An actor, then the animation and frame, each 0 when left out.
int ScriptAddCollisionData(DynamicObject* self, lua_State* state) {
    const int count = ScriptArgumentCount(state);
    CollisionActor* actor = ToScriptObject<CollisionActor>(state, 1);
    if (count < 1 || !actor)
        return 0;
    const int32_t animation = count >= 2 ? IntegerArgument(state, 2) : 0;
    const int32_t frame = count >= 3 ? IntegerArgument(state, 3) : 0;
    // Goes straight to AddCollisionData, without the frame check and the ClearWorldShapes that
    // SetCollisionActor puts before the same call.
    self->AddCollisionData(actor, animation, frame);
    return 0;
}

// Changes the rectangle of the current frame, which every object showing
// that frame shares; builds the mirrors unless the flag is false.
int ScriptSetBoundingRectangle(DynamicObject* self, lua_State* state) {
    const int count = ScriptArgumentCount(state);
    const QwRect* rectangle = ToScriptRectangle(state, 1);
    CollisionFrame* frame = self->GetCurrentCollisionFrame();
    if (count < 1 || !rectangle || !frame)
        return 0;
    // The value is taken before the frame is written, so the argument cannot change during the
    // call, even if the script's rectangle and the frame's were the same storage.
    const QwRect copy = *rectangle;
    // With one argument the count alone decides and the mirrors are built; the flag is read only
    // when it is there. The object's local rectangle is a copy that PrepareUpdate takes from the
    // frame, so the change reaches the world rectangles with the next pass.
    frame->SetBoundingRectangle(copy, count < 2 || FlagArgument(state, 2));
    return 0;
}

int ScriptSetCollisionType(DynamicObject* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 1)
        self->SetCollisionType(FlagArgument(state, 1));
    return 0;
}

int ScriptSetCanCollid(DynamicObject* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 2)
        self->SetCanCollid(IntegerArgument(state, 1), FlagArgument(state, 2));
    return 0;
}

// Unlike AddCollisionData, the animation and frame may not be left out. When the actor has no such
// frame the object keeps its present data, and the false that reports this is not passed on to the
// script.
int ScriptSetCollisionActor(DynamicObject* self, lua_State* state) {
    if (ScriptArgumentCount(state) < 3)
        return 0;
    // The actor is checked before the numbers are read, so with a wrong actor even a bad animation
    // or frame raises no error.
    CollisionActor* actor = ToScriptObject<CollisionActor>(state, 1);
    if (actor)
        self->SetCollisionActor(actor, IntegerArgument(state, 2), IntegerArgument(state, 3));
    return 0;
}

// Shapes and rectangles follow in PrepareUpdate, which selects them by the indices and flips the
// object holds at that time.
int ScriptSetCurrentCollisionFrame(DynamicObject* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 4)
        self->SetCurrentCollisionFrame(IntegerArgument(state, 1), IntegerArgument(state, 2), FlagArgument(state, 3),
                                       FlagArgument(state, 4));
    return 0;
}

int ScriptSetCollisionThickness(DynamicObject* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 1)
        self->SetCollisionThickness(FloatArgument(state, 1));
    return 0;
}

int ScriptSetBoundingRectangleCheckingTileMap(DynamicObject* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 1)
        self->SetBoundingRectangleCheckingTileMap(FlagArgument(state, 1));
    return 0;
}

int ScriptGetCurrentHotSpot(DynamicObject* self, lua_State* state) {
    // Returning no result makes the call read as nil in a script assignment.
    if (ScriptArgumentCount(state) < 1)
        return 0;
    const Math::Point2D point = self->GetCurrentHotSpot(IntegerArgument(state, 1));
    LuaPushPoint2D(state, point.x, point.y);
    return 1;
}

// A copy owned by the script, which may keep it after the call.
int ScriptGetBoundingRectangle(DynamicObject* self, lua_State* state) {
    // This is the rectangle before position and orientation are applied; PrepareUpdate places it
    // at both poses.
    PushRectangleCopy(state, self->GetLocalRectangle());
    return 1;
}

int ScriptGetBoundingRectangleCheckingTileMap(DynamicObject* self, lua_State* state) {
    lua_pushboolean(state, self->GetBoundingRectangleCheckingTileMap());
    return 1;
}

int ScriptGetCanCollid(DynamicObject* self, lua_State* state) {
    if (ScriptArgumentCount(state) < 1)
        return 0;
    lua_pushboolean(state, self->GetCanCollid(IntegerArgument(state, 1)));
    return 1;
}

int ScriptGetCircles(DynamicObject* self, lua_State* state) { return PushScriptObjects(state, self->GetCircles()); }

int ScriptGetCurrentBoundingRectangle(DynamicObject* self, lua_State* state) {
    PushRectangleCopy(state, self->GetCurrentBoundingRectangle());
    return 1;
}

// Each value finds its circle through the object and an index rather than holding coordinates, so
// it shows what a later pass writes into that entry.
int ScriptGetCurrentCircles(DynamicObject* self, lua_State* state) {
    return PushWorldShapes<Math::Circle2D, &DynamicObject::GetCurrentCircles>(state, self);
}

int ScriptGetCurrentHotSpots(DynamicObject* self, lua_State* state) {
    // Points are handed over as plain coordinates, unlike the circles and line segments, so a
    // point the script keeps does not follow the object.
    return PushScriptList(state, self->GetCurrentHotSpots(), [](lua_State* target, const Math::Point2D& point) {
        LuaPushPoint2D(target, point.x, point.y);
        return true;
    });
}

int ScriptGetCurrentLineSegments(DynamicObject* self, lua_State* state) {
    return PushWorldShapes<Math::LineSegment2D, &DynamicObject::GetCurrentLineSegments>(state, self);
}

int ScriptGetHotSpots(DynamicObject* self, lua_State* state) { return PushScriptObjects(state, self->GetHotSpots()); }

int ScriptGetLineSegments(DynamicObject* self, lua_State* state) { return PushScriptObjects(state, self->GetLineSegments()); }

}  // namespace

// The first row carries the class name without a function and the null pair ends the table, so new
// methods go between them. Scripts call by the strings, which therefore have to keep their
// spelling even if the C++ functions are renamed.
const ScriptMethodEntry DynamicObject::scriptMethods[] = {
    {kScriptName, nullptr},
    {"SetZCollision", &ScriptFunction<DynamicObject, &ScriptSetZCollision>},
    {"SetPosition", &ScriptFunction<DynamicObject, &ScriptSetPosition>},
    {"SetOldPosition", &ScriptFunction<DynamicObject, &ScriptSetOldPosition>},
    {"SetOrientation", &ScriptFunction<DynamicObject, &ScriptSetOrientation>},
    {"SetOldOrientation", &ScriptFunction<DynamicObject, &ScriptSetOldOrientation>},
    {"SetUpdateOnIdle", &ScriptFunction<DynamicObject, &ScriptSetUpdateOnIdle>},
    {"AddCollisionData", &ScriptFunction<DynamicObject, &ScriptAddCollisionData>},
    {"SetBoundingRectangle", &ScriptFunction<DynamicObject, &ScriptSetBoundingRectangle>},
    {"SetCollisionType", &ScriptFunction<DynamicObject, &ScriptSetCollisionType>},
    {"SetCanCollid", &ScriptFunction<DynamicObject, &ScriptSetCanCollid>},
    {"SetCollisionActor", &ScriptFunction<DynamicObject, &ScriptSetCollisionActor>},
    {"SetCurrentCollisionFrame", &ScriptFunction<DynamicObject, &ScriptSetCurrentCollisionFrame>},
    {"SetCollisionThickness", &ScriptFunction<DynamicObject, &ScriptSetCollisionThickness>},
    {"SetBoundingRectangleCheckingTileMap", &ScriptFunction<DynamicObject, &ScriptSetBoundingRectangleCheckingTileMap>},
    {"GetCurrentHotSpot", &ScriptFunction<DynamicObject, &ScriptGetCurrentHotSpot>},
    {"GetBoundingRectangle", &ScriptFunction<DynamicObject, &ScriptGetBoundingRectangle>},
    {"GetBoundingRectangleCheckingTileMap", &ScriptFunction<DynamicObject, &ScriptGetBoundingRectangleCheckingTileMap>},
    {"GetCanCollid", &ScriptFunction<DynamicObject, &ScriptGetCanCollid>},
    {"GetCircles", &ScriptFunction<DynamicObject, &ScriptGetCircles>},
    {"GetCurrentBoundingRectangle", &ScriptFunction<DynamicObject, &ScriptGetCurrentBoundingRectangle>},
    {"GetCurrentCircles", &ScriptFunction<DynamicObject, &ScriptGetCurrentCircles>},
    {"GetCurrentHotSpots", &ScriptFunction<DynamicObject, &ScriptGetCurrentHotSpots>},
    {"GetCurrentLineSegments", &ScriptFunction<DynamicObject, &ScriptGetCurrentLineSegments>},
    {"GetHotSpots", &ScriptFunction<DynamicObject, &ScriptGetHotSpots>},
    {"GetLineSegments", &ScriptFunction<DynamicObject, &ScriptGetLineSegments>},
    {nullptr, nullptr},
};

}  // namespace Collision2D
