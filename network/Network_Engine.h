#pragma once
// Root of the socket engine: starts and ends the socket library and owns the
// network sessions, in creation order. It belongs to its owner's thread.

#include <cstdint>
#include <list>
#include <string>

#include "Core_Object.h"
#include "Network_Session.h"

namespace Network {

class Qw_Network_Manager : public Core::Object {
public:
    Qw_Network_Manager() = default;
    ~Qw_Network_Manager() override;

    // False when already initialised. POSIX sockets need no start-up.
    bool Init();
    bool IsInitialized() const { return initialised != 0; }

    // A started session, or null when it cannot start.
    Qw_Session* CreateSession(const std::string& name, const std::string& password, bool hasPassword,
                              NetCallback callback, int32_t priority, bool dispatchThreads, int32_t maximumHandlers,
                              int32_t sleepMs, int32_t selectTimeoutMs);
    // Stops and deletes one of this manager's sessions.
    bool DestroySession(Qw_Session* session);
    void DestroyAllSessions();
    size_t GetSessionCount() const { return sessions.size(); }

private:
    uint8_t initialised = 0;
    std::list<Qw_Session*> sessions;
};

}  // namespace Network
