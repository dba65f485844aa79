/*
 * Builds script tables from collision records by working purely on the Lua stack. A record builder
 * first obtains its table from a script global, then sets plain fields directly and pushes each
 * nested value above the table before storing it as a field. Lists repeat this one level down: the
 * entries of a DGEO_C or TMAP_C buffer are built by the same public builders and gathered into one
 * array. Tables are addressed by absolute stack position, so pushes above them don't shift them.
 * Every helper must leave the stack height its caller counts on, or later values land in the wrong
 * field.
 */
#include "Collision_ResultsScript.h"

#include "Core_Script.h"

namespace Collision2D {

namespace {

// Stack room a record needs besides its nested values: the table, one field
// value, and the creator call.
constexpr int kRecordStackRoom = 4;

// Calls the script's creator global; its result, meant to be a table, is left
// on top.
int CreateRecordTable(lua_State* state, const char* creator) {
    // Raises a Lua error carrying the creator's name if the stack cannot grow. Nested arrays and
    // lists reserve their own room, so this covers just the record itself.
    luaL_checkstack(state, kRecordStackRoom, creator);
    lua_getfield(state, LUA_GLOBALSINDEX, creator);
    // The status is not needed here: success leaves one result and failure leaves one error value,
    // so the stack grows by exactly one either way. Callers tell the two apart with lua_istable.
    lua_pcall(state, 0, 1, 0);
    return lua_gettop(state);
}

// The pushed value is popped again by lua_setfield, so the stack height is unchanged. The table
// must be given as an absolute index, since a relative one would be off by one after the push.
void SetNumber(lua_State* state, int table, const char* name, double value) {
    lua_pushnumber(state, value);
    lua_setfield(state, table, name);
}

// Lua 5.1 has a single number type, so the script sees an ordinary number here too; what differs
// from SetNumber is the C type the value passes through.
void SetInteger(lua_State* state, int table, const char* name, lua_Integer value) {
    lua_pushinteger(state, value);
    lua_setfield(state, table, name);
}

// The value on top of the stack becomes the field.
void SetTopAsField(lua_State* state, int table, const char* name) { lua_setfield(state, table, name); }

void SetPoint(lua_State* state, int table, const char* name, const Math::Point2D& point) {
    LuaPushPoint2D(state, point.x, point.y);
    SetTopAsField(state, table, name);
}

// Calls an array-filling global with the table at `array` followed by the
// `count` values above it, which the call consumes.
void FillArray(lua_State* state, const char* filler, int array, int count) {
    // With four values the stack goes from "v1 v2 v3 v4 filler" to "filler v1 v2 v3 v4" at the
    // first insert, and the second puts the array copy between filler and v1. That is the order
    // lua_pcall needs: function first, then arguments.
    lua_getfield(state, LUA_GLOBALSINDEX, filler);
    lua_insert(state, -(count + 1));
    // A copy of the reference is passed, so the call consumes the copy while the filler still
    // changes the caller's table, which stays at its position.
    lua_pushvalue(state, array);
    lua_insert(state, -(count + 1));
    // A failed call leaves one error value, and popping it puts the array back on top, where
    // callers expect it. With a count of 0 the filler gets the table alone.
    if (lua_pcall(state, count + 1, 0, 0) != 0)
        lua_pop(state, 1);
}

void SetCommonFields(lua_State* state, int table, const COLLISION_C& record) {
    SetNumber(state, table, "id", record.id);
    SetPoint(state, table, "contactPosition", record.contactPosition);
    SetNumber(state, table, "contactOrientation", record.contactOrientation);
    SetNumber(state, table, "penetrationDistance", record.penetrationDistance);
}

// Serves CIR_C and LNS_C, whose tables differ only in the creator global. It takes a reference, so
// the null check belongs to the callers.
int PushContact(lua_State* state, const ContactRecord& record, const char* creator) {
    const int table = CreateRecordTable(state, creator);
    // Setting a field on nil would raise a Lua error, so a failed creator ends the work here. The
    // single value it left is still returned by position, which keeps the caller's stack count
    // right.
    if (!lua_istable(state, table))
        return table;
    SetCommonFields(state, table, record);
    // The array is pushed above the record and stored at once, leaving the record on top again for
    // the next field. If the filler fails, the field still gets a table.
    PushPointArray(state, record.contactPoint);
    SetTopAsField(state, table, "contactPoint");
    PushVectorArray(state, record.normal);
    SetTopAsField(state, table, "normal");
    SetNumber(state, table, "numberOfIntersectedPoints", record.numberOfIntersectedPoints);
    SetNumber(state, table, "userId", record.userId);
    PushIntegerArray(state, record.myLineSegmentUserId);
    SetTopAsField(state, table, "myLineSegmentUserId");
    PushIntegerArray(state, record.myCircleUserId);
    SetTopAsField(state, table, "myCircleUserId");
    return table;
}

// Every entry of the buffer, also those past the current number, as one
// array made by "CreateArrayTableVar"; leaves the array on top.
template <class Record, class Builder>
void PushEntryList(lua_State* state, const RecordBuffer<Record>& buffer, Builder builder) {
    const int count = buffer.GetEntryCount();
    // All entries lie on the stack together before the filler runs, so the room grows with the
    // buffer: 10 entries ask for 14 slots. Room for the fields within an entry is reserved by its
    // own builder.
    luaL_checkstack(state, count + kRecordStackRoom, "collision record list");
    lua_createtable(state, count, 0);
    const int array = lua_gettop(state);
    // The address of an entry is never null, so each builder call leaves exactly one value, even
    // when its creator fails. The count given to FillArray depends on this.
    for (int32_t i = 0; i < count; ++i)
        builder(state, &buffer.GetEntry(i));
    FillArray(state, "CreateArrayTableVar", array, count);
}

// Writes the fields shared by both tile entry kinds. It doesn't test the table, so callers must
// have done so.
void SetBaseEntryFields(lua_State* state, int table, const TMAP_DATA_BASE& record) {
    SetNumber(state, table, "id", record.id);
    SetInteger(state, table, "cellX", record.cellX);
    SetInteger(state, table, "cellY", record.cellY);
    SetInteger(state, table, "collisionSide", record.collisionSide);
    SetInteger(state, table, "hotSpotIndex", record.hotSpotIndex);
}

}  // namespace

// The table is made here and not by a script global, so it is certain to be a table and needs no
// check before its fields are set.
int PushRectangle(lua_State* state, const QwRect& rectangle) {
    luaL_checkstack(state, 2, "rectangle table");
    lua_createtable(state, 0, 4);
    const int table = lua_gettop(state);
    SetNumber(state, table, "top", rectangle.top);
    SetNumber(state, table, "left", rectangle.left);
    SetNumber(state, table, "right", rectangle.right);
    SetNumber(state, table, "bottom", rectangle.bottom);
    return table;
}

// The array is created before the points are pushed, because FillArray expects it below them and
// the values directly above in order.
int PushPointArray(lua_State* state, const Math::Point2D (&points)[4]) {
    luaL_checkstack(state, 4 + kRecordStackRoom, "point array");
    lua_createtable(state, 4, 0);
    const int array = lua_gettop(state);
    for (const Math::Point2D& point : points)
        LuaPushPoint2D(state, point.x, point.y);
    FillArray(state, "CreateArrayTable", array, 4);
    return array;
}

int PushVectorArray(lua_State* state, const Math::Vector2D (&vectors)[4]) {
    luaL_checkstack(state, 4 + kRecordStackRoom, "vector array");
    lua_createtable(state, 4, 0);
    const int array = lua_gettop(state);
    for (const Math::Vector2D& vector : vectors)
        LuaPushVector2D(state, vector.x, vector.y);
    FillArray(state, "CreateArrayTable", array, 4);
    return array;
}

int PushIntegerArray(lua_State* state, const int32_t (&values)[4]) {
    luaL_checkstack(state, 4 + kRecordStackRoom, "integer array");
    lua_createtable(state, 4, 0);
    const int array = lua_gettop(state);
    for (int32_t value : values)
        lua_pushinteger(state, value);
    FillArray(state, "CreateArrayTable", array, 4);
    return array;
}

int PushBRECT_C(lua_State* state, const BRECT_C* record) {
    if (!record)
        return -1;
    const int table = CreateRecordTable(state, "CreateBRECT_C");
    if (!lua_istable(state, table))
        return table;
    // BRECT_C gets its fields one by one instead of through SetCommonFields, and its table has no
    // penetrationDistance.
    SetNumber(state, table, "id", record->id);
    PushRectangle(state, record->rectangleIntersection);
    SetTopAsField(state, table, "rectangleIntersection");
    SetPoint(state, table, "contactPosition", record->contactPosition);
    SetNumber(state, table, "contactOrientation", record->contactOrientation);
    return table;
}

int PushCIR_C(lua_State* state, const CIR_C* record) {
    return record ? PushContact(state, *record, "CreateCIR_C") : -1;
}

int PushLNS_C(lua_State* state, const LNS_C* record) {
    return record ? PushContact(state, *record, "CreateLNS_C") : -1;
}

int PushDGEO_C(lua_State* state, const DGEO_C* record) {
    if (!record)
        return -1;
    const int table = CreateRecordTable(state, "CreateDGEO_C");
    if (!lua_istable(state, table))
        return table;
    SetCommonFields(state, table, *record);
    PushEntryList(state, record->lineSegments, &PushLNS_C);
    SetTopAsField(state, table, "lineSegments");
    PushEntryList(state, record->circles, &PushCIR_C);
    SetTopAsField(state, table, "circles");
    // The lists above hold every entry of the buffers, so scripts need these numbers to tell how
    // many belong to the current result. With 8 entries of which 3 are current, the list has 8
    // elements and the number is 3.
    SetInteger(state, table, "currentLineSegmentsNumber", record->lineSegments.GetCurrentNumber());
    SetInteger(state, table, "currentCirclesNumber", record->circles.GetCurrentNumber());
    SetInteger(state, table, "deltaBuffer", record->deltaBuffer);
    SetInteger(state, table, "buffer_LineSegments", record->lineSegments.GetBufferSize());
    SetInteger(state, table, "buffer_Circles", record->circles.GetBufferSize());
    return table;
}

int PushTMAP_C(lua_State* state, const TMAP_C* record) {
    if (!record)
        return -1;
    const int table = CreateRecordTable(state, "CreateTMAP_C");
    if (!lua_istable(state, table))
        return table;
    SetCommonFields(state, table, *record);
    // The counts pass through uint32_t before becoming numbers, so a script never sees a negative
    // one: -1 would arrive as 4294967295. PushDGEO_C hands over its counts as signed integers
    // instead.
    SetNumber(state, table, "deltaBuffer", static_cast<uint32_t>(record->deltaBuffer));
    SetNumber(state, table, "currentNewIdsNumber", static_cast<uint32_t>(record->newEntries.GetCurrentNumber()));
    SetNumber(state, table, "currentStaticIdsNumber",
              static_cast<uint32_t>(record->staticEntries.GetCurrentNumber()));
    SetNumber(state, table, "buffer_NewIds", static_cast<uint32_t>(record->newEntries.GetBufferSize()));
    SetNumber(state, table, "buffer_StaticIds", static_cast<uint32_t>(record->staticEntries.GetBufferSize()));
    // The two lists have different element tables: new entries carry position, normal and zAngle
    // on top of the base fields, static entries the base fields alone.
    PushEntryList(state, record->newEntries, &PushTMAP_DATA);
    SetTopAsField(state, table, "newEntries");
    PushEntryList(state, record->staticEntries, &PushTMAP_DATA_BASE);
    SetTopAsField(state, table, "staticEntries");
    return table;
}

int PushTMAP_DATA_BASE(lua_State* state, const TMAP_DATA_BASE* record) {
    if (!record)
        return -1;
    const int table = CreateRecordTable(state, "CreateTMAP_DATA_BASE");
    if (lua_istable(state, table))
        SetBaseEntryFields(state, table, *record);
    return table;
}

int PushTMAP_DATA(lua_State* state, const TMAP_DATA* record) {
    if (!record)
        return -1;
    const int table = CreateRecordTable(state, "CreateTMAP_DATA");
    if (!lua_istable(state, table))
        return table;
    SetBaseEntryFields(state, table, *record);
    SetPoint(state, table, "position", record->position);
    LuaPushVector2D(state, record->normal.x, record->normal.y);
    SetTopAsField(state, table, "normal");
    SetNumber(state, table, "zAngle", record->zAngle);
    return table;
}

}  // namespace Collision2D
