// The script faces of tile maps, their cells and tiles. Arguments start at
// stack position 1; a method given fewer arguments than it needs does
// nothing and gives no result.

#include "Collision_DynamicObject.h"
#include "Collision_ScriptSupport.h"
#include "Collision_TileMap.h"

namespace Collision2D {

namespace {

// Counts the arguments only. Their types are checked later by the luaL_check calls, which leave
// the function with a Lua error instead of returning.
bool HasArguments(lua_State* state, int count) { return ScriptArgumentCount(state) >= count; }

// Goes through double so that ScriptNumberToInt32, not a bare cast, does the narrowing to 32 bits.
// An argument that isn't a whole number raises a Lua error.
int32_t CellArgument(lua_State* state, int index) {
    return ScriptNumberToInt32(static_cast<double>(luaL_checkinteger(state, index)));
}

int ScriptReadInformation(TileMap* self, lua_State* state) {
    if (HasArguments(state, 1))
        self->ReadInformation(luaL_checkstring(state, 1));
    return 0;
}

int ScriptSetPosition(TileMap* self, lua_State* state) {
    // A missing argument isn't a table either, so this test also covers a call without arguments.
    if (!lua_istable(state, 1))
        return 0;
    // The two pushes leave X at -2 and Y at -1, which is how the next statement reads them.
    lua_getfield(state, 1, "X");
    lua_getfield(state, 1, "Y");
    const Math::Point2D point(static_cast<float>(luaL_checknumber(state, -2)),
                              static_cast<float>(luaL_checknumber(state, -1)));
    // Takes both fields off the stack again. If a field is missing or not a number,
    // luaL_checknumber has already raised an error, so the map never gets half a position.
    lua_pop(state, 2);
    self->SetPosition(point);
    return 0;
}

int ScriptSetZCollision(TileMap* self, lua_State* state) {
    if (HasArguments(state, 1))
        self->SetZCollision(ScriptNumberToByte(luaL_checknumber(state, 1)));
    return 0;
}

// A whole-number getter of a map, cell or tile.
template <class T, auto Get>
int PushInteger(T* self, lua_State* state) {
    // Get is a member function fixed at compile time, so each getter gives a plain function of its
    // own that can stand in the tables below.
    lua_pushinteger(state, (self->*Get)());
    return 1;
}

int ScriptSetBoundingRectangle(TileMap* self, lua_State* state) {
    if (!HasArguments(state, 4))
        return 0;
    // Reads by absolute stack position and pushes nothing, so the order in which the compiler
    // evaluates the four calls makes no difference. The values are top, left, right, bottom, the
    // order QwRect takes.
    const auto value = [state](int index) { return static_cast<float>(luaL_checknumber(state, index)); };
    self->SetBoundingRectangle(QwRect(value(1), value(2), value(3), value(4)));
    return 0;
}

int ScriptGetBoundingRectangle(TileMap* self, lua_State* state) {
    PushRectangleCopy(state, self->GetBoundingRectangle());
    return 1;
}

int ScriptGetCurrentBoundingRectangle(TileMap* self, lua_State* state) {
    PushRectangleCopy(state, self->GetCurrentRectangle());
    return 1;
}

// No result for a cell outside the map.
int ScriptGetCell(TileMap* self, lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    Cell* cell = self->GetCell(CellArgument(state, 1), CellArgument(state, 2));
    if (!cell)
        return 0;
    cell->PushToScript(state);
    return 1;
}

int ScriptGetCellUsed(TileMap* self, lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    lua_pushboolean(state, self->IsCellUsed(CellArgument(state, 1), CellArgument(state, 2)));
    return 1;
}

int ScriptGetCollidedCellId(TileMap* self, lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    Math::Point2D point;
    LuaToPoint2D(point, state, 1);
    const int32_t direction = CellArgument(state, 2);
    // With two arguments a number goes back in each case: a direction outside 1 to 8, or a
    // neighbour that is unused or off the map, gives kNoTileId.
    lua_pushinteger(state, self->GetNeighbourCellId(point, direction));
    return 1;
}

// The ids go out as collected, repeats included. For a diagonal direction the edge collector can
// add the corner cell twice.
int PushIds(lua_State* state, const PoolVector<uint8_t>& ids) {
    return PushScriptList(state, ids, [](lua_State* target, uint8_t id) {
        lua_pushinteger(target, id);
        return true;
    });
}

// The ids the collector finds around the object in the direction.
template <void (TileMap::*Collect)(const DynamicObject&, int32_t, PoolVector<uint8_t>&) const>
int ScriptGetNeighbourIds(TileMap* self, lua_State* state) {
    if (!HasArguments(state, 2))
        return 0;
    const DynamicObject* object = ToScriptObject<DynamicObject>(state, 1);
    if (!object)
        return 0;
    // A fresh list for each call, which the collector fills. When it finds nothing, the empty list
    // still goes through PushIds.
    PoolVector<uint8_t> ids;
    (self->*Collect)(*object, CellArgument(state, 2), ids);
    return PushIds(state, ids);
}

}  // namespace

// The first row carries the script name and has no function; the row of nulls ends the table, so
// new methods belong between them. The last two queries share one template and differ only in the
// collector they name.
const ScriptMethodEntry TileMap::scriptMethods[] = {
    {kScriptName, nullptr},
    {"ReadInformation", &ScriptFunction<TileMap, ScriptReadInformation>},
    {"SetPosition", &ScriptFunction<TileMap, ScriptSetPosition>},
    {"SetZCollision", &ScriptFunction<TileMap, ScriptSetZCollision>},
    {"Dimension", &ScriptFunction<TileMap, PushInteger<TileMap, &TileMap::GetCellDimension>>},
    {"Width", &ScriptFunction<TileMap, PushInteger<TileMap, &TileMap::GetWidth>>},
    {"Height", &ScriptFunction<TileMap, PushInteger<TileMap, &TileMap::GetHeight>>},
    {"NumberOfRows", &ScriptFunction<TileMap, PushInteger<TileMap, &TileMap::GetRowCount>>},
    {"NumberOfColumns", &ScriptFunction<TileMap, PushInteger<TileMap, &TileMap::GetColumnCount>>},
    {"SetBoundingRectangle", &ScriptFunction<TileMap, ScriptSetBoundingRectangle>},
    {"GetBoundingRectangle", &ScriptFunction<TileMap, ScriptGetBoundingRectangle>},
    {"GetCurrentBoundingRectangle", &ScriptFunction<TileMap, ScriptGetCurrentBoundingRectangle>},
    {"GetCell", &ScriptFunction<TileMap, ScriptGetCell>},
    {"GetCellUsed", &ScriptFunction<TileMap, ScriptGetCellUsed>},
    {"GetCollidedCellId", &ScriptFunction<TileMap, ScriptGetCollidedCellId>},
    {"GetCollidedCellsIDWithBoundingRectangle", &ScriptFunction<TileMap, ScriptGetNeighbourIds<&TileMap::CollectEdgeCellIds>>},
    {"GetCollidedCellsIDWithHotSpots", &ScriptFunction<TileMap, ScriptGetNeighbourIds<&TileMap::CollectHotSpotNeighbourIds>>},
    {nullptr, nullptr},
};

// The tile id and the image can only be read this way; what scripts may also write is in
// scriptProperties.
const ScriptMethodEntry Cell::scriptMethods[] = {
    {kScriptName, nullptr},
    {"Id", &ScriptFunction<Cell, PushInteger<Cell, &Cell::GetTileId>>},
    {"MyImage", &ScriptFunction<Cell, PushInteger<Cell, &Cell::GetImage>>},
    {nullptr, nullptr},
};

int Cell::GetTileProperty(lua_State* state) {
    Cell* self = ToScriptObject<Cell>(state, 1);
    // A cell without a tile gives no result.
    if (!self || !self->myTile)
        return 0;
    self->myTile->PushToScript(state);
    return 1;
}

// Copies the given tile's frames into the cell's own tile; the map's tiles
// never share their arrays.
int Cell::SetTileProperty(lua_State* state) {
    Cell* self = ToScriptObject<Cell>(state, 1);
    // The new value is at position 3, after the object and the key, the order in which Lua's
    // __newindex passes them.
    const Tile* value = ToScriptObject<Tile>(state, 3);
    if (self && self->myTile && value)
        self->myTile->CopyFrom(*value);
    return 0;
}

int Cell::GetUsedProperty(lua_State* state) {
    Cell* self = ToScriptObject<Cell>(state, 1);
    // The helper gets the address of the field, so it works on the cell itself; its return value
    // is passed on as the count of results.
    return self ? LuaPropertyGetBool(state, &self->isUsed) : 0;
}

int Cell::SetUsedProperty(lua_State* state) {
    Cell* self = ToScriptObject<Cell>(state, 1);
    return self ? LuaPropertySetBool(state, &self->isUsed) : 0;
}

int Cell::GetTileIndexProperty(lua_State* state) {
    Cell* self = ToScriptObject<Cell>(state, 1);
    return self ? LuaPropertyGetInt(state, &self->myTileIndex) : 0;
}

int Cell::SetTileIndexProperty(lua_State* state) {
    Cell* self = ToScriptObject<Cell>(state, 1);
    // Hands over the index field alone; myTile isn't touched here.
    return self ? LuaPropertySetInt(state, &self->myTileIndex) : 0;
}

// The setter comes before the getter in each row. Both have the same type, so swapping them would
// still compile.
const ScriptPropertyEntry Cell::scriptProperties[] = {
    {"MyTile", &Cell::SetTileProperty, &Cell::GetTileProperty},
    {"isUsed", &Cell::SetUsedProperty, &Cell::GetUsedProperty},
    {"myTileIndex", &Cell::SetTileIndexProperty, &Cell::GetTileIndexProperty},
    {nullptr, nullptr, nullptr},
};

const ScriptMethodEntry Tile::scriptMethods[] = {
    {kScriptName, nullptr},
    {"CurrentId", &ScriptFunction<Tile, PushInteger<Tile, &Tile::GetCurrentId>>},
    {"CurrentImage", &ScriptFunction<Tile, PushInteger<Tile, &Tile::GetCurrentImage>>},
    {nullptr, nullptr},
};

int Tile::GetActivatedProperty(lua_State* state) {
    Tile* self = ToScriptObject<Tile>(state, 1);
    return self ? LuaPropertyGetBool(state, &self->isActivated) : 0;
}

int Tile::SetActivatedProperty(lua_State* state) {
    Tile* self = ToScriptObject<Tile>(state, 1);
    return self ? LuaPropertySetBool(state, &self->isActivated) : 0;
}

// The activation flag is the one tile field scripts can assign here; id and image are reached
// through the methods above.
const ScriptPropertyEntry Tile::scriptProperties[] = {
    {"isActivated", &Tile::SetActivatedProperty, &Tile::GetActivatedProperty},
    {nullptr, nullptr, nullptr},
};

}  // namespace Collision2D
