/*
 * Checks how sessions begin, end and belong to their manager, using sessions whose events wait in
 * a queue until someone polls. Because delivery is under the test's control, it can leave events
 * or sends outstanding and then destroy the session to see what becomes of them. A test either
 * reads the log directly, when the event must already be there, or pumps a session until it
 * appears.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "Network_Engine.h"
#include "Network_TestSupport.h"

namespace {

using Network::Qw_Network_Manager;
using Network::Qw_Session;
using NetworkTest::EventLog;
using NetworkTest::Loopback;

class Sessions : public ::testing::Test {
protected:
    void SetUp() override {
        NetworkTest::UseLoopback();
        // This is the one successful Init of the manager. A failure here skips the test body.
        ASSERT_TRUE(manager.Init());
    }

    // Pumped sessions: events wait in the queue until delivered.
    Qw_Session* Make(EventLog& log) { return manager.CreateSession("game", "secret", true, log.Callback(), 0, false, 0, 1, 5); }

    // Both logs stand before the manager, so they are destroyed after it and can take the events
    // of sessions that end with it.
    EventLog log;
    EventLog otherLog;
    Qw_Network_Manager manager;
};

TEST_F(Sessions, TheManagerInitialisesOnceAndOwnsItsSessions) {
    EXPECT_FALSE(manager.Init());
    Qw_Session* session = Make(log);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetName(), "game");
    EXPECT_EQ(session->GetPassword(), "secret");
    EXPECT_TRUE(session->HasPassword());
    EXPECT_EQ(session->GetHostIP(), "127.0.0.1");

    // An initialised manager of its own, so the refusal below is about the session not being one
    // of its sessions. Neither refusal may change the first manager's count.
    Qw_Network_Manager other;
    other.Init();
    EXPECT_FALSE(other.DestroySession(session));
    EXPECT_FALSE(manager.DestroySession(nullptr));
    EXPECT_EQ(manager.GetSessionCount(), 1u);
    EXPECT_TRUE(manager.DestroySession(session));
    EXPECT_EQ(manager.GetSessionCount(), 0u);
}

TEST_F(Sessions, AnUnresolvableHostGivesNoSession) {
    Network::NetConfig& config = Network::GetNetConfig();
    // With no configured address the host has to come from the resolver, which fails for every
    // name. The session must then not exist at all: no pointer, no count and no start event.
    config.hostAddress.clear();
    config.resolver = [](const std::string&, in_addr&) { return false; };
    EXPECT_EQ(Make(log), nullptr);
    EXPECT_EQ(manager.GetSessionCount(), 0u);
    EXPECT_TRUE(log.Snapshot().empty());
}

TEST_F(Sessions, StartComesFirstAndStopLastWithEveryCloseBeforeIt) {
    Qw_Session* session = Make(log);
    ASSERT_NE(session, nullptr);
    // Nothing has polled yet, so the start event must have been delivered during CreateSession
    // itself, even for a pumped session.
    ASSERT_EQ(log.Snapshot().size(), 1u);
    EXPECT_EQ(log.Snapshot()[0].kind, Network::kSessionStarted);
    EXPECT_EQ(log.Snapshot()[0].key, -1);

    // A server with one connection from a second session, and a datagram
    // socket; their events stay queued: nobody pumps.
    ASSERT_TRUE(session->StartServer(Loopback(0), 4));
    Network::NetAddress serverAddress;
    ASSERT_TRUE(session->GetSocketLocalAddress(Network::kServerKey, serverAddress));
    ASSERT_TRUE(session->CreateSocket(6, Network::kDatagram, Loopback(0), 0, 0));
    Qw_Session* peer = Make(otherLog);
    ASSERT_TRUE(peer->CreateSocket(3, Network::kStream, Loopback(0), Network::kServedByWorker,
                                   Network::kOptionNonBlocking));
    ASSERT_TRUE(peer->Connect(3, Loopback(serverAddress.GetPort())));
    // Only the peer is pumped. Its connect result shows that the connection stands, while the
    // first session's own queue is left alone.
    ASSERT_TRUE(NetworkTest::PumpUntil(*peer, [&] { return otherLog.CountKind(Network::kConnectResult) > 0; }));
    const double deadline = Core::GetTime() + NetworkTest::kWaitLimitMs;
    while (session->GetDispatcher().GetQueuedCount() == 0 && Core::GetTime() < deadline)
        usleep(1000);
    ASSERT_GT(session->GetDispatcher().GetQueuedCount(), 0u);

    ASSERT_TRUE(manager.DestroySession(session));
    // The log is read straight after the destroy, without polling, so DestroySession must have
    // delivered everything still queued before it returned.
    std::vector<int32_t> kinds;
    for (const NetworkTest::SeenEvent& event : log.Snapshot())
        kinds.push_back(event.kind);
    // The two creations are the listening socket and the datagram socket. Both are closed before
    // the accepted connection is reported closed, and the stop event follows them all.
    const std::vector<int32_t> expected = {Network::kSessionStarted, Network::kSocketCreated,
                                           Network::kSocketCreated, Network::kIncomingConnection,
                                           Network::kSocketClosed,   Network::kSocketClosed,
                                           Network::kConnectionClosed, Network::kSessionStopped};
    EXPECT_EQ(kinds, expected);
}

TEST_F(Sessions, ConnectsAndSendsWaitWhileTheConnectionIsUnderWayAndGoWithTheSession) {
    // A listener that never accepts, its backlog filled: a further connect
    // stays under way and queued sends wait for it.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    Network::NetAddress address = Loopback(0);
    bind(listener, address.GetSockAddrPointer(), sizeof(sockaddr_in));
    listen(listener, 0);
    socklen_t length = sizeof(sockaddr_in);
    getsockname(listener, address.GetSockAddrPointer(), &length);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because a blocking connect could hang here once the backlog is full.
        fillers.push_back(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
        connect(fillers.back(), address.GetSockAddrPointer(), sizeof(sockaddr_in));
    }

    Qw_Session* session = Make(log);
    const uint32_t queued = Network::kServedByWorker | Network::kQueuedSends;
    ASSERT_TRUE(session->CreateSocket(3, Network::kStream, Loopback(0), queued, Network::kOptionNonBlocking));
    // True means that the connect has started. While it is under way, a second one on the same key
    // is refused.
    ASSERT_TRUE(session->Connect(3, address));
    EXPECT_FALSE(session->Connect(3, address));
    // The sends are accepted although no connection exists, and they stay counted as pending.
    for (int32_t tag = 0; tag < 4; ++tag)
        ASSERT_TRUE(session->Send(3, tag, "pending", 7, address, nullptr));
    EXPECT_GT(session->GetPendingSendCount(), 0u);
    // Nothing will ever accept the connection, so the destroy must not wait for it or for the
    // sends.
    EXPECT_TRUE(manager.DestroySession(session));

    // The fillers are held until the session is gone, as closing them earlier could make room in
    // the backlog.
    for (int filler : fillers)
        close(filler);
    close(listener);
}

}  // namespace
