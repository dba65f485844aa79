/*
 * Exercises the broadcast beacon over real sockets on the loopback interface. A host session
 * repeats a packet to a port, listener sessions on that port receive it, and each session reports
 * to its own event log, which the tests wait on. One test covers the address calculation alone,
 * another how the packet is replaced while the beacon runs, and the last runs the host in a forked
 * child process. The fixture selects loopback before it initialises the manager, and sessions are
 * created only after that.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "Network_Broadcast.h"
#include "Network_Engine.h"
#include "Network_Packet.h"
#include "Network_TestSupport.h"

namespace {

using Network::Qw_Session;
using NetworkTest::EventLog;

// Returns the address in network byte order, as inet_pton stores it. Text that does not parse
// leaves the value zero.
uint32_t Dotted(const char* text) {
    in_addr address{};
    inet_pton(AF_INET, text, &address);
    return address.s_addr;
}

TEST(BeaconScope, SetsTheHostPartToAllOnes) {
    const struct {
        int32_t scope;
        const char* destination;
    } cases[] = {{1, "192.168.1.255"}, {2, "192.168.255.255"}, {3, "192.255.255.255"},
                 {0, "255.255.255.255"}, {7, "255.255.255.255"}};
    for (const auto& entry : cases) {
        EXPECT_EQ(Network::FormatIPv4(Network::BroadcastDestination(Dotted("192.168.1.20"), entry.scope)),
                  entry.destination)
            << "scope " << entry.scope;
    }
}

class Beacon : public ::testing::Test {
protected:
    void SetUp() override {
        NetworkTest::UseLoopback();
        manager.Init();
    }

    Qw_Session* Make(EventLog& log) { return manager.CreateSession("beacon", "", false, log.Callback(), 0, true, 0, 1, 5); }

    // A listener on a port from the kernel; returns the port.
    uint16_t OpenListener(Qw_Session& session, uint16_t port = 0) {
        // These checks are EXPECT because an ASSERT can't be used in a function that returns a
        // value. With port 0 the kernel picks a free port, which is then read back from the socket
        // so that others can use it.
        EXPECT_TRUE(session.OpenBroadcastListener(port));
        Network::NetAddress local;
        EXPECT_TRUE(session.GetSocketLocalAddress(Network::kListenerKey, local));
        return local.GetPort();
    }

    // Members are destroyed in reverse order, so the manager goes first, while the logs its
    // sessions report to still exist.
    EventLog hostLog;
    EventLog listenerLog;
    EventLog secondLog;
    EventLog unicastLog;
    Network::Qw_Network_Manager manager;
};

TEST_F(Beacon, ListenersOnTheBroadcastAddressReceiveAnEmptyPayloadAsAHeader) {
    Qw_Session* first = Make(listenerLog);
    Qw_Session* second = Make(secondLog);
    const uint16_t port = OpenListener(*first);
    // A second listener must be able to open the very same port, otherwise only one of them could
    // hear the beacon.
    EXPECT_EQ(OpenListener(*second, port), port);

    // A listener on 127.0.0.1 itself is not a broadcast receiver.
    Network::GetNetConfig().listenerBindAddress = "127.0.0.1";
    Qw_Session* unicast = Make(unicastLog);
    OpenListener(*unicast, port);

    Qw_Session* host = Make(hostLog);
    // A null payload of size 0 is valid. The packet is then just its 8-byte header, which still
    // carries the tag 7.
    ASSERT_TRUE(host->StartBroadcast(port, 1, 20, 7, nullptr, 0, 0));
    for (EventLog* log : {&listenerLog, &secondLog}) {
        // The wait has to succeed first, since at(0) throws on an empty list.
        ASSERT_TRUE(log->WaitForKind(Network::kData));
        const NetworkTest::SeenEvent beacon = log->OfKind(Network::kData).at(0);
        EXPECT_EQ(beacon.key, Network::kListenerKey);
        EXPECT_EQ(beacon.tag, 7);
        EXPECT_EQ(beacon.packetLength, 8u);
        EXPECT_TRUE(beacon.payload.empty());
    }
    // Both broadcast listeners have received a beacon by now, so this short wait checks for
    // silence while the host is known to be sending.
    EXPECT_FALSE(unicastLog.WaitForKind(Network::kData, 1, 100));
}

TEST_F(Beacon, StartsOnceAndReplacesItsPacketOnlyToGrow) {
    Qw_Session* host = Make(hostLog);
    // Before the beacon starts there is no packet to replace, so the call is refused.
    EXPECT_FALSE(host->SetBroadcastData("x", 1));
    const std::string payload = "session:velmora";
    ASSERT_TRUE(host->StartBroadcast(40000, 1, 10, 0, payload.data(), static_cast<uint32_t>(payload.size()), 0));
    EXPECT_FALSE(host->StartBroadcast(40001, 1, 10, 0, "y", 1, 0));
    ASSERT_NE(host->GetBroadcastData(), nullptr);

    // The first packet takes 8 + 15 = 23 bytes. "short" needs 13 and is written into the same
    // buffer, so the pointer stays equal. The last payload needs 8 + 26 = 34 and no longer fits,
    // so the old pointer is not used after that call.
    const uint8_t* packet = host->GetBroadcastData()->GetPacket();
    ASSERT_TRUE(host->SetBroadcastData("short", 5));
    EXPECT_EQ(host->GetBroadcastData()->GetPacket(), packet);
    EXPECT_EQ(Network::GetPacketLength(host->GetBroadcastData()->GetPacket()), 13u);
    ASSERT_TRUE(host->SetBroadcastData("a much longer announcement", 26));
    EXPECT_EQ(Network::GetPacketLength(host->GetBroadcastData()->GetPacket()), 34u);
    EXPECT_EQ(0, std::memcmp(host->GetBroadcastData()->GetPacket() + 8, "a much longer announcement", 26));

    Network::NetAddress destination;
    ASSERT_TRUE(host->GetSocketPeerAddress(Network::kBeaconKey, destination));
    EXPECT_EQ(Network::FormatIPv4(destination.GetIPv4()), "127.255.255.255");
    // Still the first port: the refused second start has not redirected the beacon.
    EXPECT_EQ(destination.GetPort(), 40000);
}

// Reads exactly size bytes from a pipe within the wait limit.
bool ReadPipe(int pipe, void* data, size_t size) {
    // A closed pipe also wakes the poll, but the read then returns 0 and the function answers
    // false. A short read counts as failure too and is not retried.
    pollfd waiter{pipe, POLLIN, 0};
    return poll(&waiter, 1, NetworkTest::kWaitLimitMs) == 1 && read(pipe, data, size) == static_cast<ssize_t>(size);
}

// The beacon's host runs in a child process: it learns the listener's port
// through a pipe and beacons until the parent closes the pipe or time runs out.
[[noreturn]] void RunBeaconHost(int portPipe) {
    uint16_t port = 0;
    if (!ReadPipe(portPipe, &port, sizeof(port)))
        _exit(2);
    // The exit status tells the parent what happened: 2 means no port arrived, 3 that the beacon
    // did not start, 0 that it did.
    int status = 3;
    {
        // The inner block destroys the manager before _exit, which runs no destructors itself.
        Network::Qw_Network_Manager manager;
        manager.Init();
        Qw_Session* host = manager.CreateSession("child", "", false, nullptr, 0, false, 0, 1, 5);
        if (host && host->StartBroadcast(port, 3, 20, 0, "from the child", 14, 0)) {
            status = 0;
            pollfd waiter{portPipe, POLLIN, 0};
            // Nothing more is written to the pipe. The wait ends when the parent closes its end.
            poll(&waiter, 1, NetworkTest::kWaitLimitMs);
        }
    }
    _exit(status);
}

TEST_F(Beacon, AListenerInAnotherProcessReceivesTheBeacon) {
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    // Forked before this process starts any thread.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child must drop its own copy of the write end, or the pipe would never count as
        // closed while the child waits on it.
        close(pipes[1]);
        RunBeaconHost(pipes[0]);
    }
    close(pipes[0]);

    Qw_Session* listener = Make(listenerLog);
    const uint16_t port = OpenListener(*listener);
    ASSERT_EQ(write(pipes[1], &port, sizeof(port)), static_cast<ssize_t>(sizeof(port)));
    // The result is only stored here. An ASSERT at this point would leave the test before the pipe
    // is closed and the child collected.
    const bool received = listenerLog.WaitForKind(Network::kData);
    close(pipes[1]);

    int status = -1;
    for (int waited = 0; waited < NetworkTest::kWaitLimitMs && waitpid(child, &status, WNOHANG) == 0; ++waited)
        usleep(1000);
    // Zero means the child is still running after the wait, so it is killed and collected. If the
    // loop has already collected it, this call returns -1 and nothing is killed.
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(received);
    const NetworkTest::SeenEvent beacon = listenerLog.OfKind(Network::kData).at(0);
    EXPECT_EQ(beacon.key, Network::kListenerKey);
    EXPECT_EQ(beacon.tag, 0);
    EXPECT_EQ(std::string(beacon.payload.begin(), beacon.payload.end()), "from the child");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
