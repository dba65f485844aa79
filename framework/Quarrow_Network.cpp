#include "Quarrow_Network.h"

#include "Core_Script.h"
#include "Lua_ScriptEngine.h"

namespace Quarrow {

namespace {

using BroadcastBlock = Core::ScriptValueBlock<QwBroadcast>;

uint32_t g_liveScriptCopies = 0;

int CollectBroadcast(lua_State* state) {
    if (void* block = Core::ToScriptUserData(state, 1, QwBroadcast::kScriptName)) {
        static_cast<BroadcastBlock*>(block)->~BroadcastBlock();
        // A block a script collects by hand twice is destroyed once.
        lua_pushnil(state);
        lua_setmetatable(state, 1);
        --g_liveScriptCopies;
    }
    return 0;
}

const ScriptClassRegistration kBroadcastClass(QwBroadcast::scriptMethods, nullptr, nullptr, &CollectBroadcast);

int ScriptGetNetworkID(QwBroadcast* session, lua_State* state) {
    lua_pushstring(state, session->GetNetworkID().c_str());
    return 1;
}

int ScriptGetHostName(QwBroadcast* session, lua_State* state) {
    lua_pushstring(state, session->GetHostName().c_str());
    return 1;
}

int ScriptGetSessionMaxPlayers(QwBroadcast* session, lua_State* state) {
    lua_pushnumber(state, session->GetSessionMaxPlayers());
    return 1;
}

int ScriptGetSessionPlayersNumber(QwBroadcast* session, lua_State* state) {
    lua_pushnumber(state, session->GetSessionPlayersNumber());
    return 1;
}

int ScriptIsPasswordProtected(QwBroadcast* session, lua_State* state) {
    lua_pushboolean(state, session->IsPasswordProtected());
    return 1;
}

// Value-class methods: the userdata holds the announcement itself.
template <int (*Function)(QwBroadcast*, lua_State*)>
int BroadcastMethod(lua_State* state) {
    void* block = Core::TakeScriptSelf(state);
    QwBroadcast* self = block ? static_cast<BroadcastBlock*>(block)->Get() : nullptr;
    return self ? Function(self, state) : 0;
}

}  // namespace

const ScriptMethodEntry QwBroadcast::scriptMethods[] = {
    {kScriptName, nullptr},
    {"GetNetworkID", &BroadcastMethod<&ScriptGetNetworkID>},
    {"GetHostName", &BroadcastMethod<&ScriptGetHostName>},
    {"GetSessionMaxPlayers", &BroadcastMethod<&ScriptGetSessionMaxPlayers>},
    {"GetSessionPlayersNumber", &BroadcastMethod<&ScriptGetSessionPlayersNumber>},
    {"IsPasswordProtected", &BroadcastMethod<&ScriptIsPasswordProtected>},
    {nullptr, nullptr},
};

void QwBroadcast::PushCopyToScript(lua_State* state) const {
    void* block = lua_newuserdata(state, sizeof(BroadcastBlock));
    new (block) BroadcastBlock(*this);
    ++g_liveScriptCopies;
    luaL_getmetatable(state, kScriptName);
    lua_setmetatable(state, -2);
}

QwBroadcast* QwBroadcast::FromScript(lua_State* state, int index) {
    void* block = Core::ToScriptUserData(state, index, kScriptName);
    return block ? static_cast<BroadcastBlock*>(block)->Get() : nullptr;
}

uint32_t QwBroadcast::GetLiveScriptCopies() { return g_liveScriptCopies; }

bool QwNet::NetworkStart(bool, MessageCallback, const std::string&, const std::string&, int32_t, int32_t, uint32_t,
                         uint16_t, uint16_t) {
    return false;
}

bool QwNet::HostNetworkGame(const std::string&, uint32_t, int32_t, float) { return false; }

bool QwNet::JoinNetworkGame(const std::string&, const Network::NetAddress&, const std::string&) { return false; }

bool QwNet::NetworkShutdown() { return false; }

void QwNet::PushToScript(lua_State* state) {
    void* block = lua_newuserdata(state, sizeof(QwNet*));
    *static_cast<QwNet**>(block) = this;
    lua_getfield(state, LUA_REGISTRYINDEX, "QwNet");
    lua_setmetatable(state, -2);
}

void QwNet::ResetPlayerKeyboards(float) {}

void QwNet::Update(float) {}

bool QwNet::Send(uint32_t, const void*, uint32_t, void*, bool) { return false; }

void QwNet::RemoveAllNetObjects() {}

void QwNet::ClearBaseNetObjects() {}

void QwNet::ListenForSessions() {}

}  // namespace Quarrow
