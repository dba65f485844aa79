/*
 * Makes the collision classes known to a Lua interpreter, one after another. Each class supplies a
 * method table and, where scripts may read or write its fields, a property table that is layered
 * over the methods.
 */
#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "Collision_GeometricCollision.h"
#include "Collision_Layer.h"
#include "Collision_QwRect.h"
#include "Collision_ScriptSupport.h"
#include "Collision_TileMap.h"

namespace Collision2D {

namespace {

// Methods must be registered first: the property step looks up the metatable by the name in the
// first method entry and takes over the __index it finds there.
void RegisterClass(lua_State* state, const ScriptMethodEntry* methods, const ScriptPropertyEntry* properties) {
    Core::RegisterScriptClass(state, methods);
    if (properties)
        RegisterScriptProperties(state, methods[0].name, properties);
}

// The first entry carries just the class name and the second ends the table, so rectangles get a
// metatable but no methods, and scripts reach them through properties.
const ScriptMethodEntry kRectangleMethods[] = {{QwRect::kScriptName, nullptr}, {nullptr, nullptr}};

}  // namespace

void RegisterScriptClasses(lua_State* state) {
    RegisterClass(state, kRectangleMethods, QwRect::scriptProperties);
    RegisterClass(state, DynamicCollisionCircle::scriptMethods, DynamicCollisionCircle::scriptProperties);
    RegisterClass(state, DynamicCollisionLineSegment::scriptMethods, DynamicCollisionLineSegment::scriptProperties);
    // A null property table skips the second step, leaving field access as the method registration
    // set it up.
    RegisterClass(state, DynamicCollisionHotSpot::scriptMethods, nullptr);
    RegisterClass(state, StaticCollisionCircle::scriptMethods, StaticCollisionCircle::scriptProperties);
    RegisterClass(state, StaticCollisionLineSegment::scriptMethods, StaticCollisionLineSegment::scriptProperties);
    RegisterClass(state, CollisionFrame::scriptMethods, nullptr);
    RegisterClass(state, CollisionAnimation::scriptMethods, nullptr);
    RegisterClass(state, CollisionActor::scriptMethods, nullptr);
    RegisterClass(state, DynamicObject::scriptMethods, nullptr);
    RegisterClass(state, TileMap::scriptMethods, nullptr);
    RegisterClass(state, Cell::scriptMethods, Cell::scriptProperties);
    RegisterClass(state, Tile::scriptMethods, Tile::scriptProperties);
    RegisterClass(state, CollisionLayer::scriptMethods, nullptr);
    RegisterClass(state, CollisionEngine::scriptMethods, nullptr);
}

}  // namespace Collision2D
