/*
 * Gives collision elements their script access and stream form, and picks the mirror variant of
 * the dynamic ones. A dynamic circle, line segment or hot spot stores a ready shape for each
 * combination of flips; SelectMirrorVariant turns two flags into a variant and GetVariant returns
 * the stored shape, so no mirroring is computed here. Static circles and line segments share one
 * template holding a single shape, with an id counter for each kind that is saved along with every
 * element. Save and Load have to name the same fields in the same order, as nothing in the stream
 * labels them.
 */
#include "Collision_GeometricCollision.h"

#include "Collision_ScriptSupport.h"
#include "Core_File.h"

namespace Collision2D {

// The variant is chosen by name, not computed from the flags, so the enum's numeric values can
// change without harm here. A horizontal flip alone gives kHFlip; both flips give kHVFlip.
MirrorVariant SelectMirrorVariant(bool horizontalFlip, bool verticalFlip) {
    if (horizontalFlip)
        return verticalFlip ? kHVFlip : kHFlip;
    return verticalFlip ? kVFlip : kNoFlip;
}

namespace {

// The four shapes have one type, so the compiler cannot catch two swapped arguments: callers keep
// the order none, both, horizontal, vertical. The result refers to one of the arguments, so they
// have to be lasting members, not temporaries.
template <class Shape>
const Shape& PickVariant(MirrorVariant variant, const Shape& noFlip, const Shape& hvFlip, const Shape& hFlip,
                         const Shape& vFlip) {
    switch (variant) {
    case kHVFlip:
        return hvFlip;
    case kHFlip:
        return hFlip;
    case kVFlip:
        return vFlip;
    // Leaves the switch for the shared return below, so a value outside the enum also ends up with
    // the unflipped shape.
    case kNoFlip:
        break;
    }
    return noFlip;
}

// "SetUserId": the number's low 32 bits, so 4294967295 reads back unchanged.
template <class Element>
int ScriptSetElementUserId(Element* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 1)
        self->userId = ScriptNumberToBits32(luaL_checknumber(state, 1));
    return 0;
}

template <class Element>
int ScriptGetElementUserId(Element* self, lua_State* state) {
    // Pushed as a number, not an integer: a double holds any unsigned 32-bit value exactly, while
    // lua_Integer can be a signed 32-bit type, in which 4294967295 would turn negative.
    lua_pushnumber(state, self->userId);
    return 1;
}

// The hot-spot accessors, one pair per variant.
template <Math::Point2D DynamicCollisionHotSpot::*Member>
int ScriptGetHotSpot(DynamicCollisionHotSpot* self, lua_State* state) {
    // Only the coordinates are handed over, so a script that alters the point it receives has to
    // pass it to the matching setter to change the hot spot.
    const Math::Point2D& point = self->*Member;
    LuaPushPoint2D(state, point.x, point.y);
    return 1;
}

template <Math::Point2D DynamicCollisionHotSpot::*Member>
int ScriptSetHotSpot(DynamicCollisionHotSpot* self, lua_State* state) {
    // The value is converted straight into the member, and a call with no argument leaves the
    // point as it was.
    if (ScriptArgumentCount(state) >= 1)
        LuaToPoint2D(self->*Member, state, 1);
    return 0;
}

}  // namespace

// ---- Dynamic circle ------------------------------------------------------------

const ScriptMethodEntry DynamicCollisionCircle::scriptMethods[] = {
    {kScriptName, nullptr},
    {"SetUserId", &ScriptFunction<DynamicCollisionCircle, &ScriptSetElementUserId<DynamicCollisionCircle>>},
    {"GetUserId", &ScriptFunction<DynamicCollisionCircle, &ScriptGetElementUserId<DynamicCollisionCircle>>},
    {nullptr, nullptr},
};

// Each row is a name, the setter, then the getter. The member pointer in the template arguments
// ties a row to its field, so a new variant needs the same field named in both.
const ScriptPropertyEntry DynamicCollisionCircle::scriptProperties[] = {
    {"circleNoFlip",
     &SetShapeProperty<DynamicCollisionCircle, Math::Circle2D, &DynamicCollisionCircle::circleNoFlip>,
     &GetShapeProperty<DynamicCollisionCircle, Math::Circle2D, &DynamicCollisionCircle::circleNoFlip>},
    {"circleHVFlip",
     &SetShapeProperty<DynamicCollisionCircle, Math::Circle2D, &DynamicCollisionCircle::circleHVFlip>,
     &GetShapeProperty<DynamicCollisionCircle, Math::Circle2D, &DynamicCollisionCircle::circleHVFlip>},
    {"circleHFlip",
     &SetShapeProperty<DynamicCollisionCircle, Math::Circle2D, &DynamicCollisionCircle::circleHFlip>,
     &GetShapeProperty<DynamicCollisionCircle, Math::Circle2D, &DynamicCollisionCircle::circleHFlip>},
    {"circleVFlip",
     &SetShapeProperty<DynamicCollisionCircle, Math::Circle2D, &DynamicCollisionCircle::circleVFlip>,
     &GetShapeProperty<DynamicCollisionCircle, Math::Circle2D, &DynamicCollisionCircle::circleVFlip>},
    {nullptr, nullptr, nullptr},
};

// The members are listed in PickVariant's parameter order, which is also the order in the stream.
const Math::Circle2D& DynamicCollisionCircle::GetVariant(MirrorVariant variant) const {
    return PickVariant(variant, circleNoFlip, circleHVFlip, circleHFlip, circleVFlip);
}

void DynamicCollisionCircle::PushToScript(lua_State* state) { PushScriptObject(state, this); }

// The four circles come first and the user id last. Load reads in this same order, so reordering
// or adding a field means changing both and makes streams already written unreadable.
void DynamicCollisionCircle::Save(Core::File& file) const {
    circleNoFlip.Save(file);
    circleHVFlip.Save(file);
    circleHFlip.Save(file);
    circleVFlip.Save(file);
    file << userId;
}

// Fields are read straight into the element, so after a false result it may hold a mix of old and
// new values and is not to be used.
bool DynamicCollisionCircle::Load(Core::File& file) {
    circleNoFlip.Load(file);
    circleHVFlip.Load(file);
    circleHFlip.Load(file);
    circleVFlip.Load(file);
    file >> userId;
    // One test after the last read covers them all, which relies on the file's failure state
    // staying set once a read has failed.
    return !file.HasFailed();
}

// ---- Dynamic line segment --------------------------------------------------------

const ScriptMethodEntry DynamicCollisionLineSegment::scriptMethods[] = {
    {kScriptName, nullptr},
    {"SetUserId", &ScriptFunction<DynamicCollisionLineSegment, &ScriptSetElementUserId<DynamicCollisionLineSegment>>},
    {"GetUserId", &ScriptFunction<DynamicCollisionLineSegment, &ScriptGetElementUserId<DynamicCollisionLineSegment>>},
    {nullptr, nullptr},
};

// The same layout as the circle's table. Scripts address the variants by these exact strings, one
// for each stored segment.
const ScriptPropertyEntry DynamicCollisionLineSegment::scriptProperties[] = {
    {"lineSegmentNoFlip",
     &SetShapeProperty<DynamicCollisionLineSegment, Math::LineSegment2D, &DynamicCollisionLineSegment::lineSegmentNoFlip>,
     &GetShapeProperty<DynamicCollisionLineSegment, Math::LineSegment2D, &DynamicCollisionLineSegment::lineSegmentNoFlip>},
    {"lineSegmentHVFlip",
     &SetShapeProperty<DynamicCollisionLineSegment, Math::LineSegment2D, &DynamicCollisionLineSegment::lineSegmentHVFlip>,
     &GetShapeProperty<DynamicCollisionLineSegment, Math::LineSegment2D, &DynamicCollisionLineSegment::lineSegmentHVFlip>},
    {"lineSegmentHFlip",
     &SetShapeProperty<DynamicCollisionLineSegment, Math::LineSegment2D, &DynamicCollisionLineSegment::lineSegmentHFlip>,
     &GetShapeProperty<DynamicCollisionLineSegment, Math::LineSegment2D, &DynamicCollisionLineSegment::lineSegmentHFlip>},
    {"lineSegmentVFlip",
     &SetShapeProperty<DynamicCollisionLineSegment, Math::LineSegment2D, &DynamicCollisionLineSegment::lineSegmentVFlip>,
     &GetShapeProperty<DynamicCollisionLineSegment, Math::LineSegment2D, &DynamicCollisionLineSegment::lineSegmentVFlip>},
    {nullptr, nullptr, nullptr},
};

// The returned reference points into this element: it is valid only while the element lives, and
// shows later changes to that variant.
const Math::LineSegment2D& DynamicCollisionLineSegment::GetVariant(MirrorVariant variant) const {
    return PickVariant(variant, lineSegmentNoFlip, lineSegmentHVFlip, lineSegmentHFlip, lineSegmentVFlip);
}

void DynamicCollisionLineSegment::PushToScript(lua_State* state) { PushScriptObject(state, this); }

// Mirrors the circle's layout: four variants in PickVariant order, then the user id.
void DynamicCollisionLineSegment::Save(Core::File& file) const {
    lineSegmentNoFlip.Save(file);
    lineSegmentHVFlip.Save(file);
    lineSegmentHFlip.Save(file);
    lineSegmentVFlip.Save(file);
    file << userId;
}

// As with the circle, a false result can leave some segments already replaced.
bool DynamicCollisionLineSegment::Load(Core::File& file) {
    lineSegmentNoFlip.Load(file);
    lineSegmentHVFlip.Load(file);
    lineSegmentHFlip.Load(file);
    lineSegmentVFlip.Load(file);
    file >> userId;
    return !file.HasFailed();
}

// ---- Dynamic hot spot --------------------------------------------------------------

const ScriptMethodEntry DynamicCollisionHotSpot::scriptMethods[] = {
    {kScriptName, nullptr},
    {"GetHotSpotNoFlip", &ScriptFunction<DynamicCollisionHotSpot, &ScriptGetHotSpot<&DynamicCollisionHotSpot::hotSpotNoFlip>>},
    {"GetHotSpotHVFlip", &ScriptFunction<DynamicCollisionHotSpot, &ScriptGetHotSpot<&DynamicCollisionHotSpot::hotSpotHVFlip>>},
    {"GetHotSpotHFlip", &ScriptFunction<DynamicCollisionHotSpot, &ScriptGetHotSpot<&DynamicCollisionHotSpot::hotSpotHFlip>>},
    {"GetHotSpotVFlip", &ScriptFunction<DynamicCollisionHotSpot, &ScriptGetHotSpot<&DynamicCollisionHotSpot::hotSpotVFlip>>},
    {"SetHotSpotNoFlip", &ScriptFunction<DynamicCollisionHotSpot, &ScriptSetHotSpot<&DynamicCollisionHotSpot::hotSpotNoFlip>>},
    {"SetHotSpotHVFlip", &ScriptFunction<DynamicCollisionHotSpot, &ScriptSetHotSpot<&DynamicCollisionHotSpot::hotSpotHVFlip>>},
    {"SetHotSpotHFlip", &ScriptFunction<DynamicCollisionHotSpot, &ScriptSetHotSpot<&DynamicCollisionHotSpot::hotSpotHFlip>>},
    {"SetHotSpotVFlip", &ScriptFunction<DynamicCollisionHotSpot, &ScriptSetHotSpot<&DynamicCollisionHotSpot::hotSpotVFlip>>},
    {nullptr, nullptr},
};

// Follows the same variant choice as circles and segments, so one MirrorVariant picks matching
// parts of all three element types.
const Math::Point2D& DynamicCollisionHotSpot::GetVariant(MirrorVariant variant) const {
    return PickVariant(variant, hotSpotNoFlip, hotSpotHVFlip, hotSpotHFlip, hotSpotVFlip);
}

void DynamicCollisionHotSpot::PushToScript(lua_State* state) { PushScriptObject(state, this); }

// Four points and nothing after them: unlike circles and segments, a hot spot writes no user id,
// and its method table offers none.
void DynamicCollisionHotSpot::Save(Core::File& file) const {
    hotSpotNoFlip.Save(file);
    hotSpotHVFlip.Save(file);
    hotSpotHFlip.Save(file);
    hotSpotVFlip.Save(file);
}

// Reads exactly the four points Save wrote; reading a user id here would consume the first bytes
// of whatever follows in the stream.
bool DynamicCollisionHotSpot::Load(Core::File& file) {
    hotSpotNoFlip.Load(file);
    hotSpotHVFlip.Load(file);
    hotSpotHFlip.Load(file);
    hotSpotVFlip.Load(file);
    return !file.HasFailed();
}

// ---- Static elements ---------------------------------------------------------------

template <class Derived, class Shape, int32_t Kind>
void StaticCollisionElement<Derived, Shape, Kind>::PushToScript(lua_State* state) {
    // The cast gives PushScriptObject the concrete element type instead of this shared base. It is
    // valid because each Derived inherits from its own instantiation of the template.
    PushScriptObject(state, static_cast<Derived*>(this));
}

template <class Derived, class Shape, int32_t Kind>
void StaticCollisionElement<Derived, Shape, Kind>::Save(Core::File& file) const {
    // The base part goes first because Load checks the kind right after reading it back, before
    // storing any field of this class.
    MainCollisionObject::Save(file);
    shape.Save(file);
    // Load reads these as int32, int32, uint32, uint8 and uint8, 14 bytes in all, so the members'
    // widths have to stay in step with its locals. The counter is repeated with each element, so
    // restoring elements also restores the numbering.
    file << nextId << id << userId << zCollision << visited;
}

template <class Derived, class Shape, int32_t Kind>
bool StaticCollisionElement<Derived, Shape, Kind>::Load(Core::File& file) {
    MainCollisionObject::Load(file);
    // The remaining values go into locals first, so a damaged stream leaves the shape, the ids and
    // above all the shared counter untouched. The base part has already been read into the object
    // by then.
    Shape readShape;
    readShape.Load(file);
    int32_t counter = 0;
    int32_t readId = 0;
    uint32_t readUserId = 0;
    uint8_t readZ = 0;
    uint8_t readVisited = 0;
    file >> counter >> readId >> readUserId >> readZ >> readVisited;
    // Besides a failed read, this turns away an element of another kind, for example a line
    // segment's stream given to a circle, before its counter could replace this kind's.
    if (file.HasFailed() || kind != Kind)
        return false;
    // Set through SetShape, as the script setters do, because script access to the shape depends
    // on hasShape and not on the shape's value.
    SetShape(readShape);
    // A counter below 1 would hand out ids no element can have: the running
    // one is kept instead.
    if (counter >= 1)
        nextId = counter;
    // The stored id replaces the one held so far, so an element keeps its number across saving and
    // loading.
    id = readId;
    userId = readUserId;
    zCollision = readZ;
    // Any nonzero byte becomes 1, so a stored 7 reads as 1 and the field holds just 0 or 1 after
    // loading.
    visited = readVisited != 0 ? 1 : 0;
    return true;
}

// Writes the group into the element directly, with no call to the engine or the layer; without an
// argument the group stays as it is.
template <class Derived, class Shape, int32_t Kind>
int StaticCollisionElement<Derived, Shape, Kind>::ScriptSetZCollision(Derived* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 1)
        self->zCollision = ScriptNumberToByte(luaL_checknumber(state, 1));
    return 0;
}

template <class Derived, class Shape, int32_t Kind>
int StaticCollisionElement<Derived, Shape, Kind>::ScriptGetZCollision(Derived* self, lua_State* state) {
    lua_pushinteger(state, self->zCollision);
    return 1;
}

template <class Derived, class Shape, int32_t Kind>
int StaticCollisionElement<Derived, Shape, Kind>::ScriptGetId(Derived* self, lua_State* state) {
    // The cast makes a negative id appear as its unsigned 32-bit value, -1 as 4294967295, in
    // keeping with how script numbers are turned into 32-bit ids.
    lua_pushnumber(state, static_cast<uint32_t>(self->id));
    return 1;
}

// Behaves like SetUserId of the dynamic elements; static ones need their own version because it is
// a member of the shared template.
template <class Derived, class Shape, int32_t Kind>
int StaticCollisionElement<Derived, Shape, Kind>::ScriptSetUserId(Derived* self, lua_State* state) {
    if (ScriptArgumentCount(state) >= 1)
        self->userId = ScriptNumberToBits32(luaL_checknumber(state, 1));
    return 0;
}

template <class Derived, class Shape, int32_t Kind>
int StaticCollisionElement<Derived, Shape, Kind>::ScriptGetUserId(Derived* self, lua_State* state) {
    lua_pushnumber(state, self->userId);
    return 1;
}

template <class Derived, class Shape, int32_t Kind>
int StaticCollisionElement<Derived, Shape, Kind>::ScriptSetShape(Derived* self, lua_State* state) {
    // There is no argument count here: a null from ToScriptValue covers the unusable argument, and
    // the element then keeps its shape.
    const Shape* value = Math::ToScriptValue<Shape>(state, 1);
    if (value)
        self->SetShape(*value);
    return 0;
}

// Script values of the shape refer to it for as long as the element lives
// and holds a shape.
template <class Derived, class Shape, int32_t Kind>
Shape* StaticCollisionElement<Derived, Shape, Kind>::ResolveShape(void* owner, size_t) {
    // The pointer became void* as a Derived*, so it has to be cast back to that same type; going
    // through the base class instead could give a different address.
    auto* self = static_cast<Derived*>(owner);
    // The test runs each time the reference is resolved, so a script value obtained earlier yields
    // null once the element holds no shape.
    return self->hasShape ? &self->shape : nullptr;
}

template <class Derived, class Shape, int32_t Kind>
void StaticCollisionElement<Derived, Shape, Kind>::PushShapeReference(lua_State* state) {
    // Hands over the owner and a resolver instead of the shape's address. Writes through the
    // resulting script value reach the element's own shape, unlike the copies given for a dynamic
    // object's current shapes.
    Math::PushScriptReference<Shape>(state, scriptAnchor, static_cast<Derived*>(this), &ResolveShape);
}

template <class Derived, class Shape, int32_t Kind>
int StaticCollisionElement<Derived, Shape, Kind>::ScriptGetShape(Derived* self, lua_State* state) {
    // The method form answers a missing shape with an explicit nil, so it gives one result in
    // either case.
    if (self->hasShape)
        self->PushShapeReference(state);
    else
        lua_pushnil(state);
    return 1;
}

template <class Derived, class Shape, int32_t Kind>
int StaticCollisionElement<Derived, Shape, Kind>::GetShapeProperty(lua_State* state) {
    Derived* self = ToScriptObject<Derived>(state, 1);
    // The property form gives no result for a wrong receiver or a missing shape, where the
    // GetCircle and GetLineSegment methods push nil.
    if (!self || !self->hasShape)
        return 0;
    self->PushShapeReference(state);
    return 1;
}

template <class Derived, class Shape, int32_t Kind>
int StaticCollisionElement<Derived, Shape, Kind>::SetShapeProperty(lua_State* state) {
    Derived* self = ToScriptObject<Derived>(state, 1);
    // The value sits at position 3, as in Lua's __newindex convention: the object at 1, the
    // property name at 2 and the new value at 3.
    const Shape* value = Math::ToScriptValue<Shape>(state, 3);
    // An assignment of a value of another type is dropped without an error, and the old shape
    // stays.
    if (self && value)
        self->SetShape(*value);
    return 0;
}

// The template's members are defined only in this source file, so these two instantiations supply
// the code other files link to. They have to follow the definitions above, and a further static
// kind needs a line of its own here.
template class StaticCollisionElement<StaticCollisionCircle, Math::Circle2D, kStaticCircleKind>;
template class StaticCollisionElement<StaticCollisionLineSegment, Math::LineSegment2D, kStaticLineSegmentKind>;

// The setter is spelled SetZCollision but the getter GetZ_Collision. Scripts look up these exact
// strings, so evening them out would break calls to the old name.
const ScriptMethodEntry StaticCollisionCircle::scriptMethods[] = {
    {kScriptName, nullptr},
    {"SetZCollision", &ScriptFunction<StaticCollisionCircle, &ScriptSetZCollision>},
    {"SetCircle", &ScriptFunction<StaticCollisionCircle, &ScriptSetShape>},
    {"GetCircle", &ScriptFunction<StaticCollisionCircle, &ScriptGetShape>},
    {"GetId", &ScriptFunction<StaticCollisionCircle, &ScriptGetId>},
    {"SetUserId", &ScriptFunction<StaticCollisionCircle, &ScriptSetUserId>},
    {"GetUserId", &ScriptFunction<StaticCollisionCircle, &ScriptGetUserId>},
    {"GetZ_Collision", &ScriptFunction<StaticCollisionCircle, &ScriptGetZCollision>},
    {nullptr, nullptr},
};

// Within the class, these two names mean the template's own members and not the free
// SetShapeProperty and GetShapeProperty used in the dynamic tables. That is why they need no
// template arguments.
const ScriptPropertyEntry StaticCollisionCircle::scriptProperties[] = {
    {"circle", &SetShapeProperty, &GetShapeProperty},
    {nullptr, nullptr, nullptr},
};

// Matches the circle's table row for row except for the shape's name: both get their functions
// from the shared template, so a method added there has to be listed in each table to reach
// scripts.
const ScriptMethodEntry StaticCollisionLineSegment::scriptMethods[] = {
    {kScriptName, nullptr},
    {"SetZCollision", &ScriptFunction<StaticCollisionLineSegment, &ScriptSetZCollision>},
    {"SetLineSegment", &ScriptFunction<StaticCollisionLineSegment, &ScriptSetShape>},
    {"GetLineSegment", &ScriptFunction<StaticCollisionLineSegment, &ScriptGetShape>},
    {"GetId", &ScriptFunction<StaticCollisionLineSegment, &ScriptGetId>},
    {"SetUserId", &ScriptFunction<StaticCollisionLineSegment, &ScriptSetUserId>},
    {"GetUserId", &ScriptFunction<StaticCollisionLineSegment, &ScriptGetUserId>},
    {"GetZ_Collision", &ScriptFunction<StaticCollisionLineSegment, &ScriptGetZCollision>},
    {nullptr, nullptr},
};

// Reads as a property give a live reference, so changing the segment obtained this way changes the
// element, while assigning a whole segment goes through SetShape.
const ScriptPropertyEntry StaticCollisionLineSegment::scriptProperties[] = {
    {"lineSegment", &SetShapeProperty, &GetShapeProperty},
    {nullptr, nullptr, nullptr},
};

}  // namespace Collision2D
