/*
 * Creates, tracks and tears down network sessions for one owner. A session enters the list only
 * once its Start has succeeded, and destroying it, singly or along with the manager, stops it
 * before the delete.
 */
#include "Network_Engine.h"

#include <algorithm>

namespace Network {

Qw_Network_Manager::~Qw_Network_Manager() { DestroyAllSessions(); }

bool Qw_Network_Manager::Init() {
    if (initialised)
        return false;
    initialised = 1;
    return true;
}

Qw_Session* Qw_Network_Manager::CreateSession(const std::string& name, const std::string& password,
                                              bool hasPassword, NetCallback callback, int32_t priority,
                                              bool dispatchThreads, int32_t maximumHandlers, int32_t sleepMs,
                                              int32_t selectTimeoutMs) {
    Qw_Session* session = new ("Network_Engine", __LINE__) Qw_Session();
    if (!session->Start(name, password, hasPassword, std::move(callback), priority, dispatchThreads,
                        maximumHandlers, sleepMs, selectTimeoutMs)) {
        delete session;
        return nullptr;
    }
    sessions.push_back(session);
    return session;
}

bool Qw_Network_Manager::DestroySession(Qw_Session* session) {
    const auto found = std::find(sessions.begin(), sessions.end(), session);
    if (!session || found == sessions.end())
        return false;
    // Stop answers false for a session that is no longer running, which then stays listed and
    // allocated; DestroyAllSessions ignores that answer and deletes it all the same.
    if (!session->Stop())
        return false;
    sessions.erase(found);
    delete session;
    return true;
}

void Qw_Network_Manager::DestroyAllSessions() {
    for (Qw_Session* session : sessions) {
        session->Stop();
        delete session;
    }
    sessions.clear();
}

}  // namespace Network
