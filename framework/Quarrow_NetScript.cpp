// The script tables of the network layer: "QwNet", "QwPlayer", "QwGroup" and
// "QwBroadcast". An id argument is a number truncated to an integer, a name a
// string; a method called with too few arguments pushes nothing.

#include <new>

#include "Core_Script.h"
#include "Lua_ScriptEngine.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_Network.h"
#include "Quarrow_ScriptArguments.h"

namespace Quarrow {

namespace {

// Namespace-scope objects, so their constructors receive the four tables during static
// initialisation and nothing else in these lines has to call them. The tables themselves are
// defined further down, each after the methods it lists.
const ScriptClassRegistration kNetClass(QwNet::scriptMethods);
const ScriptClassRegistration kPlayerClass(QwPlayer::scriptMethods);
const ScriptClassRegistration kGroupClass(QwGroup::scriptMethods);
const ScriptClassRegistration kBroadcastClass(QwBroadcast::scriptMethods);

// A missing player becomes nil and still counts as one result, so a script can tell "not found"
// (one nil) from "called with too few arguments" (no result at all).
int PushPlayer(lua_State* state, QwPlayer* player) {
    if (!player) {
        lua_pushnil(state);
        return 1;
    }
    player->PushToScript(state);
    return 1;
}

int PushBool(lua_State* state, bool value) {
    lua_pushboolean(state, value ? 1 : 0);
    return 1;
}

// A player of the group by id (a number) or name (a string).
QwPlayer* QueryPlayer(const QwGroup& group, lua_State* state, int index) {
    // lua_type is used because lua_isnumber also accepts numeric strings. A player named "12" is
    // thus looked up by name when the script passes "12", and by id when it passes 12.
    if (lua_type(state, index) == LUA_TNUMBER)
        return group.FindPlayer(static_cast<uint32_t>(ToScriptInt(state, index)));
    if (lua_type(state, index) == LUA_TSTRING)
        return group.FindPlayer(std::string(lua_tostring(state, index)));
    // Any other type, such as nil, a boolean or a player object, matches nobody; callers turn this
    // into nil or false.
    return nullptr;
}

// The QwBroadcast copy a script holds.
struct BroadcastBlock {
    // Owned by the block and deleted by CollectBroadcast; null once that has run.
    QwBroadcast* value;
};

// Goes up in QwBroadcast::PushToScript and down in CollectBroadcast, so it returns to zero when
// the scripts' copies have all been collected.
uint32_t g_liveBroadcastCopies = 0;

// The __gc handler. Lua owns the memory of the block, so only the copy it points to is deleted
// here. Clearing the pointer makes a second call harmless to the count and the heap, for instance
// when a script calls __gc by hand before the collector does.
int CollectBroadcast(lua_State* state) {
    auto* block = static_cast<BroadcastBlock*>(Core::ToScriptUserData(state, 1, QwBroadcast::kScriptName));
    if (block && block->value) {
        delete block->value;
        block->value = nullptr;
        --g_liveBroadcastCopies;
    }
    return 0;
}

// Makes a plain Lua C function from one of the Broadcast functions below. The target is a template
// argument, so each instance has its own address and can stand in the method table without an
// upvalue. With no block, or with a copy already deleted, the call returns no results.
template <int (*Function)(const QwBroadcast&, lua_State*)>
int BroadcastMethod(lua_State* state) {
    void* block = Core::TakeScriptSelf(state);
    const QwBroadcast* self = block ? static_cast<BroadcastBlock*>(block)->value : nullptr;
    return self ? Function(*self, state) : 0;
}

// Lua copies the characters during the push, so the C string need not outlive the call. The copy
// ends at the first zero byte in the text.
int BroadcastNetworkID(const QwBroadcast& b, lua_State* state) {
    lua_pushstring(state, b.GetNetworkID().c_str());
    return 1;
}
int BroadcastHostName(const QwBroadcast& b, lua_State* state) {
    lua_pushstring(state, b.GetHostName().c_str());
    return 1;
}
int BroadcastMaxPlayers(const QwBroadcast& b, lua_State* state) { return PushNumber(state, b.GetMaximumPlayers()); }
int BroadcastPlayers(const QwBroadcast& b, lua_State* state) { return PushNumber(state, b.GetCurrentPlayers()); }
int BroadcastPassword(const QwBroadcast& b, lua_State* state) { return PushBool(state, b.IsPasswordProtected()); }

}  // namespace

// ---- QwPlayer ---------------------------------------------------------------------------

void QwPlayer::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

int QwPlayer::ScriptGetName(lua_State* state) {
    lua_pushstring(state, name.c_str());
    return 1;
}
int QwPlayer::ScriptIsLocal(lua_State* state) { return PushBool(state, IsLocal()); }
int QwPlayer::ScriptIsHost(lua_State* state) { return PushBool(state, IsHost()); }
int QwPlayer::ScriptGetID(lua_State* state) { return PushNumber(state, id); }
int QwPlayer::ScriptGetPingTime(lua_State* state) { return PushNumber(state, pingTime); }

// The first row carries the class's script name with no function, and the row of two nulls ends
// the table. New methods go between them; a row after the nulls would not be reached by a reader
// that stops there.
const ScriptMethodEntry QwPlayer::scriptMethods[] = {
    {kScriptName, nullptr},
    {"GetName", &ScriptMethod<QwPlayer, &QwPlayer::ScriptGetName>},
    {"IsLocal", &ScriptMethod<QwPlayer, &QwPlayer::ScriptIsLocal>},
    {"IsHost", &ScriptMethod<QwPlayer, &QwPlayer::ScriptIsHost>},
    {"GetID", &ScriptMethod<QwPlayer, &QwPlayer::ScriptGetID>},
    {"GetPingTime", &ScriptMethod<QwPlayer, &QwPlayer::ScriptGetPingTime>},
    {nullptr, nullptr},
};

// ---- QwGroup ----------------------------------------------------------------------------

void QwGroup::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

int QwGroup::ScriptGetName(lua_State* state) {
    lua_pushstring(state, name.c_str());
    return 1;
}
int QwGroup::ScriptGetID(lua_State* state) { return PushNumber(state, id); }
int QwGroup::ScriptGetOwner(lua_State* state) { return PushPlayer(state, owner); }
// Index 1 is the first argument after the group itself. The result is false when no player comes
// out of the argument or when the group already has one with that id, as QwGroup::AddPlayer
// refuses both.
int QwGroup::ScriptAddPlayer(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    return PushBool(state, AddPlayer(ToScriptObject<QwPlayer>(state, 1)));
}
// A name is first resolved to a player and then removed by that player's id, so of several players
// with one name only the first found goes. An unknown id or name gives false.
int QwGroup::ScriptRemovePlayer(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    QwPlayer* player = QueryPlayer(*this, state, 1);
    return PushBool(state, player && RemovePlayer(player->GetID()));
}
// Searches this group only; the QwNet method of the same name searches all players of the session.
int QwGroup::ScriptQueryPlayer(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    return PushPlayer(state, QueryPlayer(*this, state, 1));
}
int QwGroup::ScriptGetSize(lua_State* state) { return PushNumber(state, static_cast<double>(players.size())); }

const ScriptMethodEntry QwGroup::scriptMethods[] = {
    {kScriptName, nullptr},
    {"GetName", &ScriptMethod<QwGroup, &QwGroup::ScriptGetName>},
    {"GetID", &ScriptMethod<QwGroup, &QwGroup::ScriptGetID>},
    {"GetOwner", &ScriptMethod<QwGroup, &QwGroup::ScriptGetOwner>},
    {"AddPlayer", &ScriptMethod<QwGroup, &QwGroup::ScriptAddPlayer>},
    {"RemovePlayer", &ScriptMethod<QwGroup, &QwGroup::ScriptRemovePlayer>},
    {"QueryPlayer", &ScriptMethod<QwGroup, &QwGroup::ScriptQueryPlayer>},
    {"GetSize", &ScriptMethod<QwGroup, &QwGroup::ScriptGetSize>},
    {nullptr, nullptr},
};

// ---- QwBroadcast ------------------------------------------------------------------------

void QwBroadcast::PushToScript(lua_State* state) {
    // The script gets a heap copy, not a pointer into the session list, whose entries are
    // overwritten and aged out. The copy therefore keeps the values it had when pushed. The
    // pointer is stored before the metatable is attached, so __gc cannot meet an unset one.
    auto* block = static_cast<BroadcastBlock*>(lua_newuserdata(state, sizeof(BroadcastBlock)));
    block->value = new QwBroadcast(*this);
    ++g_liveBroadcastCopies;
    // The class must be registered in this Lua state by now: without a metatable under kScriptName
    // this pushes nil, and the field access on the next line raises a Lua error.
    luaL_getmetatable(state, kScriptName);
    // The metatable is shared by all broadcasts of the state, so __gc is installed on the first
    // push and found there on later ones. It has to be present before lua_setmetatable, since Lua
    // may decide at that call whether an object gets finalised.
    lua_getfield(state, -1, "__gc");
    const bool collected = !lua_isnil(state, -1);
    lua_pop(state, 1);
    if (!collected) {
        lua_pushcfunction(state, &CollectBroadcast);
        // The stack is userdata, metatable, function here, so -2 is the metatable; the call pops
        // the function.
        lua_setfield(state, -2, "__gc");
    }
    // Pops the metatable and leaves the userdata on top as the pushed value.
    lua_setmetatable(state, -2);
}

// Returns a borrowed pointer that the script value still owns: it is good only while that value
// stays uncollected. Null when no block is found or its copy is gone.
QwBroadcast* QwBroadcast::FromScript(lua_State* state, int index) {
    auto* block = static_cast<BroadcastBlock*>(Core::ToScriptUserData(state, index, kScriptName));
    return block ? block->value : nullptr;
}

uint32_t QwBroadcast::GetLiveScriptCopies() { return g_liveBroadcastCopies; }

// These rows use BroadcastMethod instead of ScriptMethod because the userdata holds a
// BroadcastBlock, whose pointer has to be followed to reach the copy.
const ScriptMethodEntry QwBroadcast::scriptMethods[] = {
    {kScriptName, nullptr},
    {"GetNetworkID", &BroadcastMethod<&BroadcastNetworkID>},
    {"GetHostName", &BroadcastMethod<&BroadcastHostName>},
    {"GetSessionMaxPlayers", &BroadcastMethod<&BroadcastMaxPlayers>},
    {"GetSessionPlayersNumber", &BroadcastMethod<&BroadcastPlayers>},
    {"IsPasswordProtected", &BroadcastMethod<&BroadcastPassword>},
    {nullptr, nullptr},
};

// ---- QwNet ------------------------------------------------------------------------------

void QwNet::PushToScript(lua_State* state) {
    // Only the bare pointer is stored, with no reference taken and no __gc set, so the network
    // must outlive the script values that name it.
    auto* block = static_cast<QwNet**>(lua_newuserdata(state, sizeof(QwNet*)));
    *block = this;
    luaL_getmetatable(state, kScriptName);
    lua_setmetatable(state, -2);
}

// lua_isstring also accepts numbers, so a second argument of 7 arrives as the text "7".
int QwNet::ScriptAddBaseNetObject(lua_State* state) {
    if (!HasArguments(state, 2) || !lua_isstring(state, 2))
        return 0;
    return PushBool(state, AddBaseNetObject(ToScriptObject<GameObject>(state, 1), lua_tostring(state, 2)));
}

int QwNet::ScriptRemoveNetObjectsControlledBy(lua_State* state) {
    if (HasArguments(state, 1))
        RemoveNetObjectsControlledBy(ToScriptObject<QwPlayer>(state, 1));
    return 0;
}

// Takes a group object the script already has and enters it in the network; the group itself is
// not made here.
int QwNet::ScriptCreateGroup(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    return PushBool(state, AddGroup(ToScriptObject<QwGroup>(state, 1)));
}

int QwNet::ScriptDestroyGroup(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    return PushBool(state, RemoveGroup(ToScriptObject<QwGroup>(state, 1)));
}

int QwNet::ScriptSendTextMessage(lua_State* state) {
    // (reliable, text), (reliable, text, echo) or (reliable, text, group, echo).
    const int count = lua_gettop(state);
    // Without usable text nothing is pushed, while a message that was tried and not sent pushes
    // false.
    if (count < 2 || !lua_isstring(state, 2))
        return 0;
    const bool reliable = lua_toboolean(state, 1) != 0;
    const std::string text = lua_tostring(state, 2);
    // The form is chosen by the argument count alone. With exactly three arguments the third is
    // read as echo whatever its type, so sending to a group takes all four: (true, "hi", group,
    // false).
    if (count >= 4)
        return PushBool(state, SendTextMessage(reliable, text, ToScriptObject<QwGroup>(state, 3),
                                               lua_toboolean(state, 4) != 0));
    return PushBool(state, SendTextMessage(reliable, text, count == 3 && lua_toboolean(state, 3) != 0));
}

// The order is (reliable, text, player) with an optional echo, which counts as false when left
// out.
int QwNet::ScriptSendTextMessageToPlayer(lua_State* state) {
    if (!HasArguments(state, 3) || !lua_isstring(state, 2))
        return 0;
    const bool echo = HasArguments(state, 4) && lua_toboolean(state, 4) != 0;
    return PushBool(state, SendTextToPlayer(lua_toboolean(state, 1) != 0, lua_tostring(state, 2),
                                            ToScriptObject<QwPlayer>(state, 3), echo));
}

int QwNet::ScriptQueryPlayer(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    return PushPlayer(state, QueryPlayer(*allPlayers, state, 1));
}

int QwNet::ScriptQueryGroup(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    // Left null when not given, in which case FindGroup looks with the local player as owner.
    QwPlayer* owner = HasArguments(state, 2) ? ToScriptObject<QwPlayer>(state, 2) : nullptr;
    QwGroup* group = nullptr;
    if (lua_type(state, 1) == LUA_TNUMBER)
        group = FindGroup(static_cast<uint32_t>(ToScriptInt(state, 1)), owner);
    else if (lua_type(state, 1) == LUA_TSTRING)
        group = FindGroup(std::string(lua_tostring(state, 1)), owner);
    if (!group) {
        lua_pushnil(state);
        return 1;
    }
    group->PushToScript(state);
    return 1;
}

int QwNet::ScriptGetSessionPlayers(lua_State* state) {
    // Works on a copy of the list, whose smart pointers hold each player while it is pushed.
    const std::vector<Core::SmartPointer<QwPlayer>> players = allPlayers->GetPlayers();
    // An empty session gives nil instead of an empty table, so a script must test the result
    // before indexing it.
    if (players.empty()) {
        lua_pushnil(state);
        return 1;
    }
    lua_createtable(state, static_cast<int>(players.size()), 0);
    for (size_t i = 0; i < players.size(); ++i) {
        players[i]->PushToScript(state);
        // Keys are positions from 1, as Lua arrays use, not player ids: players with ids 2, 5 and
        // 9 land at 1, 2 and 3. The call pops the player, which brings the table back to the top.
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int QwNet::ScriptGetSessionPlayersNumber(lua_State* state) {
    return PushNumber(state, static_cast<double>(allPlayers->GetSize()));
}

// Nil until a game is hosted or a join has begun, and again once the local player has left.
int QwNet::ScriptGetLocalPlayer(lua_State* state) { return PushPlayer(state, localPlayer); }

int QwNet::ScriptGetBroadcastTimeOut(lua_State* state) { return PushNumber(state, sessionTimeOut); }

namespace {
int PushNothing(lua_State*) { return 0; }
}  // namespace

const ScriptMethodEntry QwNet::scriptMethods[] = {
    {kScriptName, nullptr},
    {"AddBaseNetObject", &ScriptMethod<QwNet, &QwNet::ScriptAddBaseNetObject>},
    {"RemoveNetObjectsControlledBy", &ScriptMethod<QwNet, &QwNet::ScriptRemoveNetObjectsControlledBy>},
    {"CreateGroup", &ScriptMethod<QwNet, &QwNet::ScriptCreateGroup>},
    {"DestroyGroup", &ScriptMethod<QwNet, &QwNet::ScriptDestroyGroup>},
    {"SendTextMessage", &ScriptMethod<QwNet, &QwNet::ScriptSendTextMessage>},
    {"SendTextMessageToPlayer", &ScriptMethod<QwNet, &QwNet::ScriptSendTextMessageToPlayer>},
    {"SendDataMessage", &PushNothing},
    {"SendDataMessageToPlayer", &PushNothing},
    {"QueryPlayer", &ScriptMethod<QwNet, &QwNet::ScriptQueryPlayer>},
    {"QueryGroup", &ScriptMethod<QwNet, &QwNet::ScriptQueryGroup>},
    {"GetSessionPlayers", &ScriptMethod<QwNet, &QwNet::ScriptGetSessionPlayers>},
    {"GetSessionPlayersNumber", &ScriptMethod<QwNet, &QwNet::ScriptGetSessionPlayersNumber>},
    {"GetLocalPlayer", &ScriptMethod<QwNet, &QwNet::ScriptGetLocalPlayer>},
    {"GetBroadcastTimeOut", &ScriptMethod<QwNet, &QwNet::ScriptGetBroadcastTimeOut>},
    {nullptr, nullptr},
};

}  // namespace Quarrow
