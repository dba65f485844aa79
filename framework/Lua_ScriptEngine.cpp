/*
 * Builds the Lua state that scripts run in and answers what kind of engine object a script value
 * holds. Static ScriptClassRegistration objects collect in a list before any state exists, and
 * PrepareState turns that list, with the lower layers' classes, into metatables. Beside them it
 * fills a registry table from metatable to base name, true or false. The query functions read that
 * table: they check the userdata's size, look up its metatable and, for subclasses, follow base
 * names upward. A class must therefore have its metatable before it is entered in the table.
 */
#include "Lua_ScriptEngine.h"

#include <cmath>
#include <vector>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "Collision_Layer.h"
#include "Collision_TileMap.h"
#include "Collision_GeometricCollision.h"
#include "Collision_QwRect.h"
#include "Core_Random.h"
#include "Gui_Script.h"
#include "Internal_Keyboard.h"
#include "Internal_Mouse.h"
#include "Math_Script.h"
#include "Math_ScriptValue.h"
#include "Physics_ScriptSupport.h"

namespace Quarrow {

namespace {

// Registry key of the table that maps each engine class's metatable to its
// base's script name, true for a listed class without a base, or false for
// the foundation's and collision's classes, whose objects need not be
// Core::Objects.
constexpr const char* kEngineClassesKey = "Quarrow.EngineClasses";
// Deeper class chains than this are taken as a loop.
constexpr int kMaxClassDepth = 32;

// A local static is built on the first call, so registrations may arrive from static initialisers
// in other files, whose order among themselves is not fixed.
std::vector<const ScriptClassRegistration*>& ListedClasses() {
    static std::vector<const ScriptClassRegistration*> classes;
    return classes;
}

lua_State* g_mainState = nullptr;

// The shared globals the engine calls by name with no arguments and one
// result, and the array fillers of the collision records.
constexpr const char* kSharedGlobals = R"(
function CreatePoint() return { className = "Point2D", X = 0, Y = 0 } end
function CreateVector() return { className = "Vector2D", X = 0, Y = 0 } end
function CreateColor() return { className = "Color", R = 0, G = 0, B = 0, A = 1 } end
function CreateSize() return { className = "Size", Width = 0, Height = 0 } end
function CreateMatrix() return { className = "Matrix" } end
function CreateBRECT_C() return { className = "BRECT_C" } end
function CreateCIR_C() return { className = "CIR_C" } end
function CreateLNS_C() return { className = "LNS_C" } end
function CreateDGEO_C() return { className = "DGEO_C" } end
function CreateTMAP_C() return { className = "TMAP_C" } end
function CreateTMAP_DATA() return { className = "TMAP_DATA" } end
function CreateTMAP_DATA_BASE() return { className = "TMAP_DATA_BASE" } end
function CreateArrayTable(t, ...)
    for i = 1, select("#", ...) do t[i] = select(i, ...) end
end
CreateArrayTableVar = CreateArrayTable
)";

// Lua 5.1's math.random over the engine's generator.
int ScriptRandom(lua_State* state) {
    // The remainder keeps r below 1, so the results below never pass their upper bound. The draw
    // comes before the arguments are checked, so a call that ends in an error still advances the
    // shared sequence.
    const lua_Number r = static_cast<lua_Number>(Core::Rand() % Core::kRandMax) / Core::kRandMax;
    switch (lua_gettop(state)) {
        case 0:
            lua_pushnumber(state, r);
            break;
        case 1: {
            const int upper = luaL_checkint(state, 1);
            luaL_argcheck(state, 1 <= upper, 1, "interval is empty");
            // With upper 6 and r 0.5 this gives floor(3) + 1 = 4.
            lua_pushnumber(state, std::floor(r * upper) + 1);
            break;
        }
        case 2: {
            const int lower = luaL_checkint(state, 1);
            const int upper = luaL_checkint(state, 2);
            luaL_argcheck(state, lower <= upper, 2, "interval is empty");
            // With bounds 3 and 5 there are 3 values; r 0.5 gives floor(1.5) + 3 = 4.
            lua_pushnumber(state, std::floor(r * (upper - lower + 1)) + lower);
            break;
        }
        default:
            return luaL_error(state, "wrong number of arguments");
    }
    return 1;
}

int ScriptRandomSeed(lua_State* state) {
    Core::SeedRand(static_cast<uint32_t>(luaL_checkint(state, 1)));
    return 0;
}

// Needs the math library already open, since it overwrites two fields of its table.
void ReplaceRandom(lua_State* state) {
    lua_getglobal(state, "math");
    lua_pushcfunction(state, &ScriptRandom);
    lua_setfield(state, -2, "random");
    lua_pushcfunction(state, &ScriptRandomSeed);
    lua_setfield(state, -2, "randomseed");
    lua_pop(state, 1);
}

// Enters the metatable registered under the name into the engine classes.
void MarkEngineClass(lua_State* state, const char* scriptName, const char* baseName, bool listed) {
    // The metatable itself is the key, so the class must be registered already: a missing one
    // would give a nil key, which Lua raises an error on.
    lua_getfield(state, LUA_REGISTRYINDEX, kEngineClassesKey);
    lua_getfield(state, LUA_REGISTRYINDEX, scriptName);
    if (baseName)
        lua_pushstring(state, baseName);
    else
        lua_pushboolean(state, listed);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

void RegisterClass(lua_State* state, const ScriptMethodEntry* methods,
                   const Collision2D::ScriptPropertyEntry* properties, const char* baseName) {
    // The first entry of a method table carries the class's script name, which is also the
    // registry key of its metatable.
    Core::RegisterScriptClass(state, methods);
    if (properties)
        Collision2D::RegisterScriptProperties(state, methods[0].name, properties);
    MarkEngineClass(state, methods[0].name, baseName, true);
}

// The foundation's and collision's classes that hold engine objects.
void MarkLowerClasses(lua_State* state) {
    // Keyboard and mouse get their metatables here; the collision classes below must have theirs
    // from Collision2D::RegisterScriptClasses. The false entry makes IsEngineObject accept these
    // objects while ToListedObject turns them away.
    Core::RegisterScriptClass(state, Input::KeyboardImp::scriptMethods);
    Core::RegisterScriptClass(state, Input::MouseImp::scriptMethods);
    const char* const names[] = {
        "KeyboardImp",
        "MouseImp",
        Collision2D::QwRect::kScriptName,
        Collision2D::DynamicCollisionCircle::kScriptName,
        Collision2D::DynamicCollisionLineSegment::kScriptName,
        Collision2D::DynamicCollisionHotSpot::kScriptName,
        Collision2D::StaticCollisionCircle::kScriptName,
        Collision2D::StaticCollisionLineSegment::kScriptName,
        Collision2D::CollisionFrame::kScriptName,
        Collision2D::CollisionAnimation::kScriptName,
        Collision2D::CollisionActor::kScriptName,
        Collision2D::DynamicObject::kScriptName,
        Collision2D::TileMap::kScriptName,
        Collision2D::Cell::kScriptName,
        Collision2D::Tile::kScriptName,
        Collision2D::CollisionLayer::kScriptName,
        Collision2D::CollisionEngine::kScriptName,
    };
    for (const char* name : names)
        MarkEngineClass(state, name, nullptr, false);
}

// The GUI's metatables. Controls are engine objects; the HUD is not a
// Core::Object, and rectangles are values. The GUI's script methods find the
// objects scripts pass them through this runtime.
void RegisterGuiClasses(lua_State* state) {
    GUI::RegisterScriptClasses(state);
    // Entered without a base name, so IsScriptObjectOf matches each of these by its own metatable
    // alone.
    for (const char* name : {"Control", "Form", "Button", "RadioButton"})
        MarkEngineClass(state, name, nullptr, true);
    MarkEngineClass(state, "HUD", nullptr, false);
    GUI::SetScriptObjectResolver(&ScriptEngine::ToListedObject);
}

// The engine-class entry of the value's metatable, pushed (nil for none).
// Leaves one value.
void PushClassEntry(lua_State* state, int index) {
    // The table is pushed before the value is looked at, so a negative index would point at the
    // wrong slot; callers pass an absolute one.
    lua_getfield(state, LUA_REGISTRYINDEX, kEngineClassesKey);
    if (!lua_getmetatable(state, index)) {
        lua_pop(state, 1);
        lua_pushnil(state);
        return;
    }
    lua_rawget(state, -2);
    lua_remove(state, -2);
}

// The size test alone proves little, as a value class may be just as large as a pointer. The
// callers also look at the metatable.
bool IsPointerUserData(lua_State* state, int index) {
    return lua_type(state, index) == LUA_TUSERDATA && lua_objlen(state, index) == sizeof(void*);
}

}  // namespace

ScriptClassRegistration::ScriptClassRegistration(const ScriptMethodEntry* methods, const char* baseName,
                                                 const Collision2D::ScriptPropertyEntry* properties,
                                                 lua_CFunction collector)
    : methods(methods), baseName(baseName), properties(properties), collector(collector) {
    // The list keeps the address, so a registration must outlive every PrepareState call. One made
    // later is missing from states already prepared.
    ListedClasses().push_back(this);
}

namespace ScriptEngine {

void PrepareState(lua_State* state) {
    luaL_openlibs(state);
    ReplaceRandom(state);

    // Must exist before the first MarkEngineClass call below.
    lua_newtable(state);
    lua_setfield(state, LUA_REGISTRYINDEX, kEngineClassesKey);
    Math::RegisterScriptClasses(state);
    Collision2D::RegisterScriptClasses(state);
    MarkLowerClasses(state);
    Physics2D::RegisterScriptClasses(state);
    RegisterGuiClasses(state);
    for (const ScriptClassRegistration* entry : ListedClasses()) {
        // A value class gets its metatable but no entry in the class table, so its objects never
        // count as engine objects. Its base name and properties are not used. Order within the
        // list does not matter to subclasses, because base names are looked up only when a value
        // is tested.
        if (entry->collector)
            Core::RegisterScriptClass(state, entry->methods, entry->collector);
        else
            RegisterClass(state, entry->methods, entry->properties, entry->baseName);
    }

    // CreateArrayTable(t, 7, 9) sets t[1] = 7 and t[2] = 9.
    luaL_dostring(state, kSharedGlobals);
}

lua_State* GetMainState() {
    if (!g_mainState) {
        // Stored before the setup runs, so a nested GetMainState call during it gets this state
        // and does not start another.
        g_mainState = luaL_newstate();
        PrepareState(g_mainState);
    }
    return g_mainState;
}

void CloseMainState() {
    if (g_mainState)
        lua_close(g_mainState);
    // Cleared only after lua_close, so a collector that asks for the main state meanwhile gets the
    // closing one, not a new one.
    g_mainState = nullptr;
}

bool IsEngineObject(lua_State* state, int index) {
    index = Math::AbsoluteScriptIndex(state, index);
    if (!IsPointerUserData(state, index))
        return false;
    PushClassEntry(state, index);
    // Only nil means unknown; a false entry still marks an engine object.
    const bool listed = !lua_isnil(state, -1);
    lua_pop(state, 1);
    return listed;
}

Core::Object* ToListedObject(lua_State* state, int index) {
    index = Math::AbsoluteScriptIndex(state, index);
    if (!IsPointerUserData(state, index))
        return nullptr;
    PushClassEntry(state, index);
    const bool listed = lua_isstring(state, -1) || lua_toboolean(state, -1);
    lua_pop(state, 1);
    // The cast to Core::Object is unchecked and rests on the entry being a base name or true. The
    // userdata holds a Core::Base pointer, so it must be read as that first.
    return listed ? static_cast<Core::Object*>(*static_cast<Core::Base**>(lua_touserdata(state, index))) : nullptr;
}

bool IsScriptObjectOf(lua_State* state, int index, const char* scriptName) {
    index = Math::AbsoluteScriptIndex(state, index);
    if (!IsPointerUserData(state, index) || !lua_checkstack(state, 4))
        return false;
    const int top = lua_gettop(state);
    bool found = false;
    lua_getfield(state, LUA_REGISTRYINDEX, kEngineClassesKey);
    const int classes = lua_gettop(state);
    // An unregistered name leaves nil here, which equals no metatable, so the answer is false.
    lua_getfield(state, LUA_REGISTRYINDEX, scriptName);
    const int wanted = lua_gettop(state);
    if (lua_getmetatable(state, index)) {
        // Walk from the value's class up through its bases.
        for (int depth = 0; depth < kMaxClassDepth && lua_istable(state, -1); ++depth) {
            if (lua_rawequal(state, -1, wanted)) {
                found = true;
                break;
            }
            // Each lookup replaces the top of the stack: metatable, then base name, then the
            // base's metatable. For a class whose base is "GameObject", the first pass compares
            // its own metatable and the second that of "GameObject". An entry of true, false or
            // nil ends the walk.
            lua_rawget(state, classes);
            if (lua_type(state, -1) != LUA_TSTRING)
                break;
            lua_rawget(state, LUA_REGISTRYINDEX);
        }
    }
    lua_settop(state, top);
    return found;
}

}  // namespace ScriptEngine
}  // namespace Quarrow
