/*
 * Exercises sockets that a Qw_Session addresses by integer key, over real TCP and UDP on the
 * loopback interface. The fixture builds a server and a client session, each reporting into its
 * own EventLog. A test acts through a session or through a raw socket, waits on a log until an
 * expected kind of event is there, and then inspects the recorded copies. The waits matter because
 * events are recorded on other threads than the test's. Raw sockets take one end where a test
 * needs exact bytes or timing that a session would not produce. The last test needs no session and
 * checks address resolution from a table.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Core_Core.h"
#include "Network_Engine.h"
#include "Network_Packet.h"
#include "Network_TestSupport.h"

namespace {

using Network::NetAddress;
using Network::Qw_Session;
using NetworkTest::EventLog;
using NetworkTest::Loopback;
using NetworkTest::SeenEvent;

// These two keys must differ: one test opens both on the same session, and a key already in use is
// refused.
constexpr int32_t kClientKey = 3;
constexpr int32_t kDatagramKey = 5;
constexpr uint32_t kNonBlockingNoDelay = Network::kOptionNonBlocking | Network::kOptionNoDelay;

// The buffer gets its full size first, 8 header bytes plus the payload, because WriteFrame fills
// it through a bare pointer. A payload of {5, 6} gives 10 bytes.
std::vector<uint8_t> KeyedFrame(int32_t tag, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> bytes(8 + payload.size());
    Network::WriteFrame(bytes.data(), tag, payload.data(), static_cast<uint32_t>(payload.size()));
    return bytes;
}

// Builds a header with no payload behind it, so the stated length may disagree with what is sent:
// KeyedHeader(2, 200) is 8 bytes long but announces 200.
std::vector<uint8_t> KeyedHeader(int32_t tag, uint32_t totalLength) {
    std::vector<uint8_t> bytes(8);
    Network::NetPacketHeader header{tag, totalLength};
    header.Write(bytes.data());
    return bytes;
}

// A port nothing listens on: bound once by the kernel's choice, then freed.
uint16_t ClosedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    NetAddress address = Loopback(0);
    bind(probe, address.GetSockAddrPointer(), sizeof(sockaddr_in));
    socklen_t length = sizeof(sockaddr_in);
    // The address still says port 0 after the bind. This call overwrites it with the port the
    // kernel picked.
    getsockname(probe, address.GetSockAddrPointer(), &length);
    close(probe);
    return address.GetPort();
}

// Connects from outside the engine, so that the test decides exactly which bytes go out and when.
// The caller owns the returned handle and closes it.
int RawConnect(uint16_t port) {
    const int handle = socket(AF_INET, SOCK_STREAM, 0);
    const NetAddress address = Loopback(port);
    connect(handle, address.GetSockAddrPointer(), sizeof(sockaddr_in));
    return handle;
}

// Returns void because ASSERT_EQ needs that. A failure therefore ends only this helper, not the
// calling test. MSG_NOSIGNAL turns a write to a closed peer into an error instead of a signal that
// would end the process.
void RawSend(int handle, const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(send(handle, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

// Two sessions on 127.0.0.1 whose events arrive on dispatcher threads.
class KeyedSockets : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings must be in place before the sessions are made, since creating a session
        // depends on the configured host.
        NetworkTest::UseLoopback();
        manager.Init();
        server = Make(serverLog);
        client = Make(clientLog);
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // both pointers unchecked.
        ASSERT_TRUE(server && client);
    }

    // The callback holds a pointer to the log, so the log passed in must outlive the session. No
    // test in this fixture polls for events.
    Qw_Session* Make(EventLog& log) {
        return manager.CreateSession("test", "", false, log.Callback(), 0, true, 0, 1, 5);
    }

    // Starts the server on a free port and returns it.
    uint16_t StartServer() {
        // EXPECT is used here and in ConnectClient because ASSERT cannot be used in a function
        // that returns a value. Port 0 leaves the choice to the kernel, so the real port has to be
        // read back below.
        EXPECT_TRUE(server->StartServer(Loopback(0), 8));
        NetAddress local;
        EXPECT_TRUE(server->GetSocketLocalAddress(Network::kServerKey, local));
        return local.GetPort();
    }

    // A non-blocking client served by the worker, connected to the server.
    NetAddress ConnectClient(uint16_t serverPort, uint32_t userValue = Network::kServedByWorker) {
        EXPECT_TRUE(client->CreateSocket(kClientKey, Network::kStream, Loopback(0), userValue, kNonBlockingNoDelay));
        EXPECT_TRUE(client->Connect(kClientKey, Loopback(serverPort)));
        // Both ends must have reported before this returns. Otherwise a test could send from the
        // server before it knows the connection.
        EXPECT_TRUE(clientLog.WaitForKind(Network::kConnectResult));
        EXPECT_TRUE(serverLog.WaitForKind(Network::kIncomingConnection));
        NetAddress local;
        client->GetSocketLocalAddress(kClientKey, local);
        return Loopback(local.GetPort());
    }

    // The logs outlive the sessions, whose last events they record.
    EventLog serverLog;
    EventLog clientLog;
    // Keep this below the logs: members are destroyed in reverse order, so the manager goes while
    // both logs can still record.
    Network::Qw_Network_Manager manager;
    Qw_Session* server = nullptr;
    Qw_Session* client = nullptr;
};

// Sends five frames in each direction, interleaved, with positive tags towards the server and
// negative ones back. Size and content depend on the tag: tag 2 carries six bytes of value 2 and
// counts as 14 bytes sent, header included.
TEST_F(KeyedSockets, FramesTravelBothWaysInOrderUntilThePeerCloses) {
    const uint16_t port = StartServer();
    const NetAddress clientAddress = ConnectClient(port);
    const SeenEvent connected = clientLog.OfKind(Network::kConnectResult).at(0);
    EXPECT_EQ(connected.result, Network::kSucceeded);
    EXPECT_TRUE(connected.hasEntry);
    EXPECT_EQ(connected.port, port);
    const SeenEvent incoming = serverLog.OfKind(Network::kIncomingConnection).at(0);
    EXPECT_EQ(incoming.key, Network::kServerKey);
    EXPECT_EQ(incoming.result, Network::kSucceeded);
    EXPECT_EQ(incoming.port, clientAddress.GetPort());

    for (int32_t tag = 1; tag <= 5; ++tag) {
        const std::vector<uint8_t> payload(static_cast<size_t>(tag) * 3, static_cast<uint8_t>(tag));
        uint32_t sent = 0;
        ASSERT_TRUE(client->Send(kClientKey, tag, payload.data(), static_cast<uint32_t>(payload.size()),
                                 Loopback(port), &sent));
        EXPECT_EQ(sent, 8 + payload.size());
        ASSERT_TRUE(server->Send(Network::kServerKey, -tag, payload.data(), static_cast<uint32_t>(payload.size()),
                                 clientAddress, nullptr));
    }
    // All five must be there before the loop below, which indexes the copies without a bounds
    // check.
    ASSERT_TRUE(serverLog.WaitForKind(Network::kData, 5));
    ASSERT_TRUE(clientLog.WaitForKind(Network::kData, 5));
    const std::vector<SeenEvent> atServer = serverLog.OfKind(Network::kData);
    const std::vector<SeenEvent> atClient = clientLog.OfKind(Network::kData);
    for (int32_t tag = 1; tag <= 5; ++tag) {
        const std::vector<uint8_t> payload(static_cast<size_t>(tag) * 3, static_cast<uint8_t>(tag));
        // The position is compared with the tag, so a swapped or missing frame fails even if every
        // payload is intact.
        EXPECT_EQ(atServer[tag - 1].tag, tag);
        EXPECT_EQ(atServer[tag - 1].key, Network::kServerKey);
        EXPECT_EQ(atServer[tag - 1].payload, payload);
        EXPECT_EQ(atClient[tag - 1].tag, -tag);
        EXPECT_EQ(atClient[tag - 1].key, kClientKey);
        EXPECT_EQ(atClient[tag - 1].payload, payload);
    }

    ASSERT_TRUE(client->CloseSocket(kClientKey, true));
    EXPECT_TRUE(clientLog.WaitForKind(Network::kSocketClosed));
    // The two ends report differently: the client's own close is kSocketClosed, while the server
    // sees kConnectionClosed under its listening key, with the client's port telling which
    // connection ended.
    ASSERT_TRUE(serverLog.WaitForKind(Network::kConnectionClosed));
    const SeenEvent closed = serverLog.OfKind(Network::kConnectionClosed).at(0);
    EXPECT_EQ(closed.key, Network::kServerKey);
    EXPECT_EQ(closed.port, clientAddress.GetPort());
}

TEST_F(KeyedSockets, AServerClosingAConnectionClosesTheClientsSocket) {
    const NetAddress clientAddress = ConnectClient(StartServer());
    // No connection comes from port 1, so this is refused and must leave the real connection alone
    // for the next call.
    EXPECT_FALSE(server->CloseSocketFor(Network::kServerKey, Loopback(1), false));
    ASSERT_TRUE(server->CloseSocketFor(Network::kServerKey, clientAddress, true));
    EXPECT_TRUE(serverLog.WaitForKind(Network::kConnectionClosed));
    ASSERT_TRUE(clientLog.WaitForKind(Network::kSocketClosed));
    EXPECT_EQ(clientLog.OfKind(Network::kSocketClosed).at(0).key, kClientKey);
    // The client never closed anything itself, yet its key is already gone, so there is nothing
    // left to close.
    EXPECT_FALSE(client->CloseSocket(kClientKey, false));
}

// The worker waits on its sockets without a time limit: a socket that a
// blocking connect makes readable must wake it.
TEST_F(KeyedSockets, ABlockingClientServedByTheWorkerIsReadOnceConnected) {
    const uint16_t port = StartServer();
    // Without option flags the socket blocks, so Connect is made on the test's thread while the
    // worker is already waiting.
    ASSERT_TRUE(client->CreateSocket(kClientKey, Network::kStream, Loopback(0), Network::kServedByWorker, 0));
    // A queued datagram's report shows that the worker has gone round once
    // more, so that it waits without the unconnected socket.
    ASSERT_TRUE(client->CreateSocket(kDatagramKey, Network::kDatagram, Loopback(0), Network::kQueuedSends, 0));
    // Only the arrival of the report counts here. Its result is not checked, since nothing
    // receives the datagram.
    ASSERT_TRUE(client->Send(kDatagramKey, 1, nullptr, 0, Loopback(ClosedPort()), nullptr));
    ASSERT_TRUE(clientLog.WaitForKind(Network::kSendDone));
    ASSERT_TRUE(client->Connect(kClientKey, Loopback(port)));
    ASSERT_TRUE(serverLog.WaitForKind(Network::kIncomingConnection));
    NetAddress local;
    ASSERT_TRUE(client->GetSocketLocalAddress(kClientKey, local));
    const std::vector<uint8_t> payload = {1, 2, 3};
    // The server speaks first and the client never calls Receive, so the payload can reach the log
    // only if the worker reads the socket.
    ASSERT_TRUE(server->Send(Network::kServerKey, 9, payload.data(), 3, Loopback(local.GetPort()), nullptr));
    ASSERT_TRUE(clientLog.WaitForKind(Network::kData));
    EXPECT_EQ(clientLog.OfKind(Network::kData).at(0).payload, payload);
}

TEST_F(KeyedSockets, AMebibyteFrameOnANonBlockingSocketArrivesWhole) {
    const uint16_t port = StartServer();
    ConnectClient(port);
    std::vector<uint8_t> payload(1u << 20);
    // The low byte of i * 7 repeats every 256 bytes, and the shift adds one every 8192. Index 0
    // holds 0 and index 8192 holds 1, so a block lost or moved by 8192 bytes changes the content.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<uint8_t>(i * 7 + (i >> 13));
    // A non-blocking socket may accept only part of such a buffer at a time, so the frame has to
    // survive being written and read in pieces. Its full length is 1048584 bytes with the header.
    ASSERT_TRUE(client->Send(kClientKey, 42, payload.data(), static_cast<uint32_t>(payload.size()), Loopback(port),
                             nullptr));
    ASSERT_TRUE(serverLog.WaitForKind(Network::kData));
    const SeenEvent frame = serverLog.OfKind(Network::kData).at(0);
    EXPECT_EQ(frame.tag, 42);
    EXPECT_EQ(frame.packetLength, 8 + payload.size());
    EXPECT_TRUE(frame.payload == payload);
}

TEST_F(KeyedSockets, ASendQueuedWhileConnectingLeavesAfterTheConnection) {
    const uint16_t port = StartServer();
    const uint32_t queued = Network::kServedByWorker | Network::kQueuedSends;
    ASSERT_TRUE(client->CreateSocket(kClientKey, Network::kStream, Loopback(0), queued, kNonBlockingNoDelay));
    // True means only that the connect was accepted. The Send below may run before the connection
    // stands and must still succeed.
    ASSERT_TRUE(client->Connect(kClientKey, Loopback(port)));
    const std::vector<uint8_t> payload = {1, 2, 3};
    // An arbitrary mark: a queued send has sent nothing yet when it returns, so it must leave this
    // value as it is.
    uint32_t sent = 12345;
    ASSERT_TRUE(client->Send(kClientKey, 9, payload.data(), 3, Loopback(port), &sent));
    EXPECT_EQ(sent, 12345u);

    ASSERT_TRUE(clientLog.WaitForKind(Network::kSendDone));
    ASSERT_TRUE(serverLog.WaitForKind(Network::kData));
    std::vector<int32_t> kinds;
    // The log also holds other kinds, such as the socket's creation. Keeping just these two lets
    // the comparison below check their order alone.
    for (const SeenEvent& event : clientLog.Snapshot()) {
        if (event.kind == Network::kConnectResult || event.kind == Network::kSendDone) {
            kinds.push_back(event.kind);
            EXPECT_EQ(event.result, Network::kSucceeded);
        }
    }
    EXPECT_EQ(kinds, (std::vector<int32_t>{Network::kConnectResult, Network::kSendDone}));
    EXPECT_EQ(serverLog.OfKind(Network::kData).at(0).payload, payload);
}

TEST_F(KeyedSockets, FailuresArriveAsEventsWithResultOne) {
    // A queued send to an address the listening socket has no connection to.
    StartServer();
    // With queued sends, Send returns true at once and the missing connection shows up later in a
    // kSendDone event instead of the return value.
    ASSERT_TRUE(server->SetSocketUserValue(Network::kServerKey, Network::kServedByWorker | Network::kQueuedSends));
    ASSERT_TRUE(server->Send(Network::kServerKey, 1, "abc", 3, Loopback(9), nullptr));
    ASSERT_TRUE(serverLog.WaitForKind(Network::kSendDone));
    EXPECT_EQ(serverLog.OfKind(Network::kSendDone).at(0).result, Network::kFailed);

    // A connect to a port nothing listens on.
    ASSERT_TRUE(client->CreateSocket(kClientKey, Network::kStream, Loopback(0), Network::kServedByWorker,
                                     kNonBlockingNoDelay));
    // A non-blocking connect is accepted first and refused later, so the refusal has to be read
    // from the event, which then carries no socket entry.
    ASSERT_TRUE(client->Connect(kClientKey, Loopback(ClosedPort())));
    ASSERT_TRUE(clientLog.WaitForKind(Network::kConnectResult));
    const SeenEvent refused = clientLog.OfKind(Network::kConnectResult).at(0);
    EXPECT_EQ(refused.result, Network::kFailed);
    EXPECT_FALSE(refused.hasEntry);
}

TEST_F(KeyedSockets, HostileDatagramsAreDroppedAndTheSocketStaysOpen) {
    ASSERT_TRUE(client->CreateSocket(kDatagramKey, Network::kDatagram, Loopback(0), Network::kServedByWorker,
                                     Network::kOptionNonBlocking));
    NetAddress local;
    ASSERT_TRUE(client->GetSocketLocalAddress(kDatagramKey, local));
    const NetAddress target = Loopback(local.GetPort());
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    // In order: a stated length of 4, below the 8 of a header; a stated length of 200 with 8 bytes
    // present; an empty datagram; 3 bytes, too few for a header; and a valid frame of 10 bytes.
    // Only the last may produce an event.
    const std::vector<std::vector<uint8_t>> hostile = {
        KeyedHeader(1, 4), KeyedHeader(2, 200), {}, {1, 2, 3}, KeyedFrame(3, {5, 6})};
    for (const std::vector<uint8_t>& datagram : hostile)
        sendto(sender, datagram.data(), datagram.size(), 0, target.GetSockAddrPointer(), sizeof(sockaddr_in));
    close(sender);

    // The valid frame was sent last, so its arrival also shows that the socket was still being
    // read after the bad ones.
    ASSERT_TRUE(clientLog.WaitForKind(Network::kData));
    // Time for anything else to arrive.
    EXPECT_FALSE(clientLog.WaitForKind(Network::kData, 2, 200));
    const SeenEvent valid = clientLog.OfKind(Network::kData).at(0);
    EXPECT_EQ(valid.tag, 3);
    EXPECT_EQ(valid.payload, (std::vector<uint8_t>{5, 6}));
    EXPECT_EQ(clientLog.CountKind(Network::kSocketClosed), 0u);
    EXPECT_TRUE(client->GetSocketLocalAddress(kDatagramKey, local));
}

// The name becomes part of the test's name, so it must be unique and consist of letters, digits
// and underscores.
struct ViolationCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

// The test framework finds this overload by argument type. Without it, a failure would print the
// raw bytes of the struct.
void PrintTo(const ViolationCase& value, std::ostream* out) { *out << value.name; }

// KeyedSockets already derives from the framework's Test class, so only the parameter interface is
// added here.
class StreamViolations : public KeyedSockets, public ::testing::WithParamInterface<ViolationCase> {};

TEST_P(StreamViolations, CloseTheConnection) {
    Network::GetNetConfig().maximumFrameSize = 1024;
    const int peer = RawConnect(StartServer());
    ASSERT_TRUE(serverLog.WaitForKind(Network::kIncomingConnection));
    RawSend(peer, GetParam().bytes);
    EXPECT_TRUE(serverLog.WaitForKind(Network::kConnectionClosed));
    EXPECT_EQ(serverLog.CountKind(Network::kData), 0u);
    close(peer);
}

// With a header of 8 bytes, 7 is the largest length that is too small, and 1025 is one past the
// limit of 1024 set in the test. Neither case sends a payload, so the stated length alone must end
// the connection.
INSTANTIATE_TEST_SUITE_P(Table, StreamViolations,
                         ::testing::Values(ViolationCase{"LengthSeven", KeyedHeader(1, 7)},
                                           ViolationCase{"LengthPastTheMaximum", KeyedHeader(1, 1025)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The system hands out the lowest free descriptor, so the second accepted connection can get the
// number of the first. Bytes kept under that number would then be taken for the start of the new
// stream.
TEST_F(KeyedSockets, ANewConnectionOnAReusedHandleInheritsNoBytes) {
    const uint16_t port = StartServer();
    const int first = RawConnect(port);
    ASSERT_TRUE(serverLog.WaitForKind(Network::kIncomingConnection));
    RawSend(first, {40, 0, 0, 0, 99});  // Half a header.
    close(first);
    // The old connection must be gone before the next connect, or its descriptor number would not
    // be free for reuse.
    ASSERT_TRUE(serverLog.WaitForKind(Network::kConnectionClosed));

    const int second = RawConnect(port);
    // The first connection's event is still in the log, so the wait has to ask for two.
    ASSERT_TRUE(serverLog.WaitForKind(Network::kIncomingConnection, 2));
    // Had the five old bytes been kept, the first three of this frame would complete the old
    // header and tag 6 would never be seen.
    RawSend(second, KeyedFrame(6, {7, 8, 9}));
    ASSERT_TRUE(serverLog.WaitForKind(Network::kData));
    const SeenEvent frame = serverLog.OfKind(Network::kData).at(0);
    EXPECT_EQ(frame.tag, 6);
    EXPECT_EQ(frame.payload, (std::vector<uint8_t>{7, 8, 9}));
    close(second);
}

// Single-session edge cases of the keyed calls.
class KeyedCalls : public KeyedSockets {};

// Follows one key through its life: a second socket under an open key is refused, a close frees
// the key for reuse, and closing an unknown key is false with or without waiting.
TEST_F(KeyedCalls, KeysAndClosesFollowTheTable) {
    const uint32_t datagramFlags = Network::kOptionNonBlocking;
    ASSERT_TRUE(client->CreateSocket(7, Network::kDatagram, Loopback(0), 0, datagramFlags));
    EXPECT_EQ(client->CreateSocket(7, Network::kDatagram, Loopback(0), 0, datagramFlags), nullptr);
    // Without waiting, a close answers false while the worker holds the
    // session lock: try again until it is posted.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(NetworkTest::kWaitLimitMs);
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() < deadline)
        closed = client->CloseSocket(7, false);
    EXPECT_TRUE(closed);
    // The key is given up as soon as the close is posted, so a second close finds nothing and the
    // key can be taken again right away.
    EXPECT_FALSE(client->CloseSocket(7, false));
    EXPECT_NE(client->CreateSocket(7, Network::kDatagram, Loopback(0), 0, datagramFlags), nullptr);
    EXPECT_FALSE(client->CloseSocket(99, false));
    EXPECT_FALSE(client->CloseSocket(99, true));
    EXPECT_TRUE(client->CloseSocket(7, true));
    // Of three attempts to create a socket two succeeded. The refused duplicate leaves no event.
    EXPECT_EQ(clientLog.CountKind(Network::kSocketCreated), 2u);
}

TEST_F(KeyedCalls, SendsAndReceivesFollowTheUserValueBits) {
    const int receiver = socket(AF_INET, SOCK_DGRAM, 0);
    NetAddress target = Loopback(0);
    bind(receiver, target.GetSockAddrPointer(), sizeof(sockaddr_in));
    socklen_t length = sizeof(sockaddr_in);
    getsockname(receiver, target.GetSockAddrPointer(), &length);

    // A length-0 send is a bare header.
    ASSERT_TRUE(client->CreateSocket(8, Network::kDatagram, Loopback(0), 0, Network::kOptionNonBlocking));
    uint32_t sent = 0;
    // The user value is 0, so the send happens within the call and the byte count is filled in,
    // unlike for a queued send.
    ASSERT_TRUE(client->Send(8, 77, nullptr, 0, target, &sent));
    EXPECT_EQ(sent, 8u);
    // Twice the expected size, so a datagram longer than 8 bytes would show in what recv returns.
    uint8_t bytes[16] = {};
    pollfd waiter{receiver, POLLIN, 0};
    // The receiver blocks, so poll bounds the wait. A lost datagram then fails the test instead of
    // hanging it.
    ASSERT_EQ(poll(&waiter, 1, NetworkTest::kWaitLimitMs), 1);
    EXPECT_EQ(recv(receiver, bytes, sizeof(bytes), 0), 8);
    EXPECT_EQ(Network::NetPacketHeader::Read(bytes).tag, 77);
    EXPECT_EQ(Network::NetPacketHeader::Read(bytes).totalLength, 8u);
    close(receiver);

    // Nothing waiting on a non-blocking socket: false at once.
    Network::NetEventList events;
    EXPECT_FALSE(client->Receive(8, events));
    // The worker's socket is not read by its user.
    ASSERT_TRUE(client->CreateSocket(9, Network::kDatagram, Loopback(0), Network::kServedByWorker,
                                     Network::kOptionNonBlocking));
    EXPECT_FALSE(client->Receive(9, events));
    EXPECT_TRUE(events.empty());
}

TEST_F(KeyedCalls, ABlockingReceiveCompletesAHeaderCutInTwo) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    NetAddress address = Loopback(0);
    bind(listener, address.GetSockAddrPointer(), sizeof(sockaddr_in));
    listen(listener, 1);
    socklen_t length = sizeof(sockaddr_in);
    getsockname(listener, address.GetSockAddrPointer(), &length);

    ASSERT_TRUE(client->CreateSocket(kClientKey, Network::kStream, Loopback(0), 0, 0));
    // The kernel completes the connection from the listener's backlog, so this blocking connect
    // returns even though accept is called only afterwards, on the same thread.
    ASSERT_TRUE(client->Connect(kClientKey, Loopback(address.GetPort())));
    const int peer = accept(listener, nullptr, nullptr);
    close(listener);

    const std::vector<uint8_t> frame = KeyedFrame(12, {1, 2, 3, 4});
    // The frame has 12 bytes, 8 of header and 4 of payload. Three go out now and nine later, so
    // the first read cannot even learn the length.
    RawSend(peer, std::vector<uint8_t>(frame.begin(), frame.begin() + 3));
    // Needs its own thread, because Receive holds this one until the frame is complete.
    std::thread rest([&] {
        usleep(50 * 1000);
        send(peer, frame.data() + 3, frame.size() - 3, MSG_NOSIGNAL);
    });
    Network::NetEventList events;
    const bool received = client->Receive(kClientKey, events);
    // Joins before any assertion can leave the test: destroying a thread that is still joinable
    // would end the process.
    rest.join();
    ASSERT_TRUE(received);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().tag, 12);
    EXPECT_EQ(events.front().packetLength, frame.size());
    EXPECT_EQ(0, std::memcmp(events.front().packet, frame.data(), frame.size()));
    // Must follow the last look at the packet. It also empties the list for the next Receive.
    Qw_Session::ClearEventList(events);

    // A closed peer: readable with nothing is false, not a spin.
    close(peer);
    EXPECT_FALSE(client->Receive(kClientKey, events));
}

TEST_F(KeyedCalls, ClosingASocketThatABlockingReceiveWaitsOnEndsTheWait) {
    ASSERT_TRUE(client->CreateSocket(8, Network::kDatagram, Loopback(0), 0, 0));
    // Starts as true, so the check below passes only if Receive really returned false.
    bool received = true;
    std::thread reader([&] {
        Network::NetEventList events;
        received = client->Receive(8, events);
        Qw_Session::ClearEventList(events);
    });
    usleep(50 * 1000);  // The reader is inside its wait.
    const double start = Core::GetTime();
    EXPECT_TRUE(client->CloseSocket(8, true));
    // The join also makes the reader's write to received visible here, so the flag needs no lock.
    reader.join();
    EXPECT_FALSE(received);
    // Times are in milliseconds. Staying under 2500 shows that the close itself ended the wait,
    // not some longer limit.
    EXPECT_LT(Core::GetTime() - start, NetworkTest::kWaitLimitMs / 2.0);
    EXPECT_TRUE(clientLog.WaitForKind(Network::kSocketClosed));
}

struct ResolveCase {
    const char* host;
    uint16_t port;
    const char* expectedAddress;
    uint16_t expectedPort;
};

TEST(ResolveNetAddress, KeepsEveryPortAndMapsUnresolvableToZero) {
    NetworkTest::UseLoopback();
    Network::GetNetConfig().resolver = [](const std::string& host, in_addr& address) {
        address.s_addr = htonl(0x7F000002);
        return host == "known.test";
    };
    const ResolveCase cases[] = {
        {"127.0.0.1", 40000, "127.0.0.1", 40000},   {"127.0.0.1", 65535, "127.0.0.1", 65535},
        {"127.0.0.1", 0, "127.0.0.1", 0},           {"255.255.255.255", 80, "0.0.0.0", 80},
        {"known.test", 3000, "127.0.0.2", 3000},    {"unknown.test", 3000, "0.0.0.0", 3000},
    };
    for (const ResolveCase& entry : cases) {
        NetAddress address;
        Network::ResolveNetAddress(entry.host, entry.port, address);
        EXPECT_EQ(Network::FormatIPv4(address.GetIPv4()), entry.expectedAddress) << entry.host;
        EXPECT_EQ(address.GetPort(), entry.expectedPort) << entry.host;
        // The text stays what the caller passed, even where the address became zero.
        EXPECT_EQ(address.GetText(), entry.host);
    }
    NetAddress untouched;
    untouched.SetText("kept");
    // A null host must leave the earlier text in place and the address at zero.
    Network::ResolveNetAddress(nullptr, 5, untouched);
    EXPECT_EQ(untouched.GetIPv4(), 0u);
    EXPECT_EQ(untouched.GetText(), "kept");
    EXPECT_TRUE(NetAddress("127.0.0.1", 7).Equals(Loopback(7)));
    EXPECT_FALSE(NetAddress("127.0.0.1", 7).Equals(Loopback(8)));
}

}  // namespace
