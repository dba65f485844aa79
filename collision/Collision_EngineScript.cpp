// The script faces of the collision engine and its layers. Arguments start
// at stack position 1; a method given fewer arguments than it needs does
// nothing and gives no result. Identifiers and layer indices are script
// numbers truncated toward zero; a missing or non-numeric one raises the
// interpreter's argument error.

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "Collision_GeometricCollision.h"
#include "Collision_Layer.h"
#include "Collision_ScriptSupport.h"

namespace Collision2D {

namespace {

// luaL_checknumber also takes a string that converts to a number, such as "12". On anything else
// it raises and does not return, so the functions below read the argument they need before they
// change any state.
ObjectId IdArgument(lua_State* state, int index) { return ScriptNumberToBits32(luaL_checknumber(state, index)); }

// Follows Lua's own truth rule: just nil, false and an absent argument count as false, so a script
// passing the number 0 turns a flag on.
bool EngineFlagArgument(lua_State* state, int index) { return lua_toboolean(state, index) != 0; }

// A lower bound, not an exact count: surplus arguments pass and are ignored.
bool HasArguments(lua_State* state, int count) { return ScriptArgumentCount(state) >= count; }

// The static elements of a layer in slot order, empty slots skipped.
template <class Element>
int PushStatics(lua_State* state, const CollisionLayer& layer, int32_t count,
                Element* (CollisionLayer::*get)(int32_t) const) {
    // Gathering the elements first closes the gaps: with slots 1 and 3 filled and slot 2 empty,
    // the list handed on has two entries, so positions in the script's list are not slot numbers.
    PoolVector<Element*> present;
    // Slots are numbered from 1, as the id counters start at 1, and count is an exclusive bound: a
    // count of 4 visits slots 1, 2 and 3.
    for (int32_t slot = 1; slot < count; ++slot)
        if (Element* element = (layer.*get)(slot))
            present.push_back(element);
    // The element itself is pushed, not a copy, so what a script sets on a list entry changes the
    // layer's own element.
    return PushScriptList(state, present, [](lua_State* target, Element* element) {
        element->PushToScript(target);
        return true;
    });
}

// Used by both the engine's and the layer's script methods, so the two give the same list for the
// same layer.
int PushLayerLineSegments(lua_State* state, const CollisionLayer& layer) {
    return PushStatics(state, layer, layer.GetLineSegmentsNumber(), &CollisionLayer::GetStaticLineSegment);
}

int PushLayerCircles(lua_State* state, const CollisionLayer& layer) {
    return PushStatics(state, layer, layer.GetCirclesNumber(), &CollisionLayer::GetStaticCircle);
}

// Each copy lives only until its callback returns. This therefore suits shapes whose PushToScript
// stores the value in the script; one that kept the address would be left pointing at a dead
// local.
template <class Shape>
int PushShapeCopies(lua_State* state, const PoolVector<Shape>& shapes) {
    return PushScriptList(state, shapes, [](lua_State* target, const Shape& shape) {
        Shape copy = shape;
        copy.PushToScript(target);
        return true;
    });
}

// ---- Engine -----------------------------------------------------------------------------

int SetMaximumInterpolation(CollisionEngine*, lua_State* state) {
    // The engine parameter goes unused: the limit is kept behind free functions, so a value set
    // through one engine is the value read through another.
    if (HasArguments(state, 1))
        SetMaximumInterpolationValue(ScriptNumberToInt32(luaL_checknumber(state, 1)));
    return 0;
}

int GetMaximumInterpolation(CollisionEngine*, lua_State* state) {
    lua_pushinteger(state, GetMaximumInterpolationValue());
    // The returned int tells Lua how many values on top of the stack are results. It has to match
    // the pushes before it, here one.
    return 1;
}

int ScriptObjectInCollision(CollisionEngine* self, lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    // An identifier naming no object yields false, so a script cannot tell a removed object from
    // one without hits.
    lua_pushboolean(state, self->ObjectInCollision(IdArgument(state, 1)));
    return 1;
}

// The result names the slot within its kind, with the identifier's layer and group.
int ScriptSetObjectZCollision(CollisionEngine* self, lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    // The identifier is read once and kept, because the result is built from it after the change.
    // The result does not depend on the object being found.
    const ObjectId id = IdArgument(state, 1);
    self->SetObjectZCollision(id, ScriptNumberToByte(luaL_checknumber(state, 2)));
    uint32_t index = id & 0xFFFFu;
    // The first base not above the index wins, so the list has to run from the highest base down;
    // in another order a lower base would match first and leave too large a slot. An index of
    // kTileMapBase + 5 becomes 5.
    for (uint32_t base : {kDynamicObjectBase, kTileMapBase, kStaticLineSegmentBase, kStaticCircleBase}) {
        if (index >= base) {
            index -= base;
            break;
        }
    }
    // With the base taken off, the number no longer tells the kinds apart: the same slot of a
    // dynamic object and of a tile map, in one layer and group, give equal results. It is not an
    // identifier to pass back to the engine.
    lua_pushinteger(state, static_cast<lua_Integer>((id & 0xFFFF0000u) | index));
    return 1;
}

int GetObjectZCollision(CollisionEngine*, lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    // Read from bits 16 to 23 of the identifier with no object lookup: 0x02050003 gives 5. As an
    // identifier keeps its old group, a later SetObjectZCollision does not show here.
    lua_pushinteger(state, static_cast<lua_Integer>((IdArgument(state, 1) >> 16) & 0xFFu));
    return 1;
}

int SetCanCollid(CollisionEngine* self, lua_State* state) {
    if (!HasArguments(state, 3))
        return 0;
    // The group and flag are read only once the object is found, so a non-numeric group raises an
    // error for a live dynamic object and passes silently for an unknown one.
    if (DynamicObject* object = self->GetDynamicObject(IdArgument(state, 1)))
        object->SetCanCollid(ScriptNumberToInt32(luaL_checknumber(state, 2)), EngineFlagArgument(state, 3));
    return 0;
}

int GetCanCollid(CollisionEngine* self, lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    const DynamicObject* object = self->GetDynamicObject(IdArgument(state, 1));
    // Read before the object is tested, so a bad group raises an error even when the identifier
    // names no dynamic object.
    const int32_t z = ScriptNumberToInt32(luaL_checknumber(state, 2));
    lua_pushboolean(state, object && object->GetCanCollid(z));
    return 1;
}

// A setter of a dynamic object's flag from argument 2; `optional` lets a
// missing flag count as false.
template <void (DynamicObject::*Set)(bool), bool Optional = false>
int SetDynamicFlag(CollisionEngine* self, lua_State* state) {
    // With Optional set, the identifier alone is enough: lua_toboolean reads the empty position 2
    // as false, so the short call switches the flag off instead of doing nothing.
    if (!HasArguments(state, Optional ? 1 : 2))
        return 0;
    if (DynamicObject* object = self->GetDynamicObject(IdArgument(state, 1)))
        (object->*Set)(EngineFlagArgument(state, 2));
    return 0;
}

// The member function is a template argument so that each flag gets a function of its own, which
// the method table can hold as a plain pointer with no extra state. An unknown identifier reads as
// false.
template <bool (DynamicObject::*Get)() const>
int GetDynamicFlag(CollisionEngine* self, lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const DynamicObject* object = self->GetDynamicObject(IdArgument(state, 1));
    lua_pushboolean(state, object && (object->*Get)());
    return 1;
}

int SetThickness(CollisionEngine* self, lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    if (DynamicObject* object = self->GetDynamicObject(IdArgument(state, 1)))
        object->SetCollisionThickness(static_cast<float>(luaL_checknumber(state, 2)));
    return 0;
}

int GetThickness(CollisionEngine* self, lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const DynamicObject* object = self->GetDynamicObject(IdArgument(state, 1));
    // 0 also stands for an identifier that names no dynamic object, so a script cannot tell that
    // case from a thickness of 0.
    lua_pushnumber(state, object ? object->GetCollisionThickness() : 0.0f);
    return 1;
}

// Callers check the argument count first, since a missing index would raise an error here. They
// answer a null layer with no result at all, which a script sees as nil, not as an empty list.
const CollisionLayer* LayerArgument(CollisionEngine* self, lua_State* state) {
    return self->GetLayer(ScriptNumberToBits32(luaL_checknumber(state, 1)));
}

int GetStaticLineSegments(CollisionEngine* self, lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const CollisionLayer* layer = LayerArgument(self, state);
    return layer ? PushLayerLineSegments(state, *layer) : 0;
}

int GetStaticCircles(CollisionEngine* self, lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const CollisionLayer* layer = LayerArgument(self, state);
    return layer ? PushLayerCircles(state, *layer) : 0;
}

int GetStaticLineSegmentsNumber(CollisionEngine* self, lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const CollisionLayer* layer = LayerArgument(self, state);
    if (!layer)
        return 0;
    // This is the bound PushStatics runs up to, not the number of elements present: a value of 4
    // covers slots 1 to 3, and the list can be shorter still when some are empty.
    lua_pushinteger(state, layer->GetLineSegmentsNumber());
    return 1;
}

int GetStaticCirclesNumber(CollisionEngine* self, lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const CollisionLayer* layer = LayerArgument(self, state);
    if (!layer)
        return 0;
    lua_pushinteger(state, layer->GetCirclesNumber());
    return 1;
}

// Folds two cases into null, too few arguments and an identifier naming no dynamic object. The
// list getters below return nothing for either, unlike the flag getters, which push false for an
// unknown object.
const DynamicObject* DynamicArgument(CollisionEngine* self, lua_State* state) {
    return HasArguments(state, 1) ? self->GetDynamicObject(IdArgument(state, 1)) : nullptr;
}

int GetFrameLineSegments(CollisionEngine* self, lua_State* state) {
    const DynamicObject* object = DynamicArgument(self, state);
    return object ? PushScriptObjects(state, object->GetLineSegments()) : 0;
}

int GetFrameCircles(CollisionEngine* self, lua_State* state) {
    const DynamicObject* object = DynamicArgument(self, state);
    return object ? PushScriptObjects(state, object->GetCircles()) : 0;
}

int GetFrameHotSpots(CollisionEngine* self, lua_State* state) {
    const DynamicObject* object = DynamicArgument(self, state);
    return object ? PushScriptObjects(state, object->GetHotSpots()) : 0;
}

// Scripts get copies of the shapes, so changing one does not move the object's current geometry.
int GetCurrentLineSegments(CollisionEngine* self, lua_State* state) {
    const DynamicObject* object = DynamicArgument(self, state);
    return object ? PushShapeCopies(state, object->GetCurrentLineSegments()) : 0;
}

int GetCurrentCircles(CollisionEngine* self, lua_State* state) {
    const DynamicObject* object = DynamicArgument(self, state);
    return object ? PushShapeCopies(state, object->GetCurrentCircles()) : 0;
}

int GetCurrentHotSpots(CollisionEngine* self, lua_State* state) {
    const DynamicObject* object = DynamicArgument(self, state);
    if (!object)
        return 0;
    // Points go over as bare x and y values, so PushShapeCopies and its temporary object are not
    // needed here.
    return PushScriptList(state, object->GetCurrentHotSpots(), [](lua_State* target, const Math::Point2D& point) {
        LuaPushPoint2D(target, point.x, point.y);
        return true;
    });
}

int SetBoundingRectangle(CollisionEngine* self, lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    // Read ahead of the rectangle, so a bad identifier raises an error whatever the second
    // argument is, while a second argument that yields no rectangle leaves the object unchanged.
    const ObjectId id = IdArgument(state, 1);
    if (const QwRect* rectangle = ToScriptRectangle(state, 2))
        self->SetObjectBoundingRectangle(id, *rectangle);
    return 0;
}

int GetBoundingRectangle(CollisionEngine* self, lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    // For an unknown identifier the engine returns an empty rectangle, so a call with an argument
    // still gives the script a rectangle to read.
    PushRectangleCopy(state, self->GetObjectBoundingRectangle(IdArgument(state, 1)));
    return 1;
}

// Reads its identifier without counting, so a missing one raises the
// interpreter's argument error.
int GetCurrentBoundingRectangle(CollisionEngine* self, lua_State* state) {
    PushRectangleCopy(state, self->GetCurrentObjectBoundingRectangle(IdArgument(state, 1)));
    return 1;
}

// ---- Layer ------------------------------------------------------------------------------

int LayerGetLineSegments(CollisionLayer* self, lua_State* state) { return PushLayerLineSegments(state, *self); }

int LayerGetCircles(CollisionLayer* self, lua_State* state) { return PushLayerCircles(state, *self); }

// No argument check is needed: the layer is the receiver, which ScriptFunction passes in as self.
int LayerGetLineSegmentsNumber(CollisionLayer* self, lua_State* state) {
    lua_pushinteger(state, self->GetLineSegmentsNumber());
    return 1;
}

int LayerGetCirclesNumber(CollisionLayer* self, lua_State* state) {
    lua_pushinteger(state, self->GetCirclesNumber());
    return 1;
}

// Shortens the engine's table: ScriptFunction wraps a function taking the engine and the state
// into the plain lua_CFunction that a table row holds.
template <int (*Function)(CollisionEngine*, lua_State*)>
constexpr lua_CFunction Engine = &ScriptFunction<CollisionEngine, Function>;

}  // namespace

// The first row carries the class's script name and no function, and the row of nulls marks the
// end. Scripts call by the strings, which differ from the C++ names: GetFrameCircles answers to
// GetDynamicObjectCircles, and GetCurrentCircles to GetCurrentDynamicObjectCircles.
const ScriptMethodEntry CollisionEngine::scriptMethods[] = {
    {kScriptName, nullptr},
    {"SetMaximumInterpolationValue", Engine<SetMaximumInterpolation>},
    {"GetMaximumInterpolationValue", Engine<GetMaximumInterpolation>},
    {"ObjectInCollision", Engine<ScriptObjectInCollision>},
    {"SetObjectZCollision", Engine<ScriptSetObjectZCollision>},
    {"GetObjectZCollision", Engine<GetObjectZCollision>},
    {"SetDynamicObjectCanCollid", Engine<SetCanCollid>},
    {"GetDynamicObjectCanCollid", Engine<GetCanCollid>},
    {"SetDynamicObjectCollisionType", Engine<SetDynamicFlag<&DynamicObject::SetCollisionType>>},
    {"GetDynamicObjectCollisionType", Engine<GetDynamicFlag<&DynamicObject::GetCollisionType>>},
    {"SetDynamicObjectUpdateOnIdle", Engine<SetDynamicFlag<&DynamicObject::SetUpdateOnIdle, true>>},
    {"GetDynamicObjectUpdateOnIdle", Engine<GetDynamicFlag<&DynamicObject::GetUpdateOnIdle>>},
    {"SetDynamicObjectCollisionThickness", Engine<SetThickness>},
    {"GetDynamicObjectCollisionThickness", Engine<GetThickness>},
    {"SetDynamicObjectBoundingRectangleCheckingTileMap",
     Engine<SetDynamicFlag<&DynamicObject::SetBoundingRectangleCheckingTileMap>>},
    {"GetDynamicObjectBoundingRectangleCheckingTileMap",
     Engine<GetDynamicFlag<&DynamicObject::GetBoundingRectangleCheckingTileMap>>},
    {"GetStaticLineSegments", Engine<GetStaticLineSegments>},
    {"GetStaticCircles", Engine<GetStaticCircles>},
    {"GetStaticLineSegmentsNumber", Engine<GetStaticLineSegmentsNumber>},
    {"GetStaticCirclesNumber", Engine<GetStaticCirclesNumber>},
    {"GetDynamicObjectLineSegments", Engine<GetFrameLineSegments>},
    {"GetDynamicObjectCircles", Engine<GetFrameCircles>},
    {"GetDynamicObjectHotSpots", Engine<GetFrameHotSpots>},
    {"GetCurrentDynamicObjectLineSegments", Engine<GetCurrentLineSegments>},
    {"GetCurrentDynamicObjectCircles", Engine<GetCurrentCircles>},
    {"GetCurrentDynamicObjectHotSpots", Engine<GetCurrentHotSpots>},
    {"SetObjectBoundingRectangle", Engine<SetBoundingRectangle>},
    {"GetObjectBoundingRectangle", Engine<GetBoundingRectangle>},
    {"GetCurrentObjectBoundingRectangle", Engine<GetCurrentBoundingRectangle>},
    {nullptr, nullptr},
};

// The layer's table sits beside the engine's because its functions use the same list helpers,
// which are local to this file.
const ScriptMethodEntry CollisionLayer::scriptMethods[] = {
    {kScriptName, nullptr},
    {"GetLineSegments", &ScriptFunction<CollisionLayer, LayerGetLineSegments>},
    {"GetCircles", &ScriptFunction<CollisionLayer, LayerGetCircles>},
    {"GetLineSegmentsNumber", &ScriptFunction<CollisionLayer, LayerGetLineSegmentsNumber>},
    {"GetCirclesNumber", &ScriptFunction<CollisionLayer, LayerGetCirclesNumber>},
    {nullptr, nullptr},
};

}  // namespace Collision2D
