// The client's dispatcher over one application message from the host, and
// the network stream's object reader.
#include <cstring>

#include "NetFuzzSupport.h"

namespace
{
    // A client session with two players, whose indices the entry relies on: 0 is the local guest
    // with ID 2, and 1 is the host with ID 1. The IDs are set before the players are handed to the
    // session.
    struct Client
    {
        Quarrow::QwNet net;
        std::vector<Core::SmartPointer<Quarrow::QwPlayer>> players;

        Client()
        {
            net.NetworkStart(false, [](Quarrow::NetMessage*) { return true; }, "fuzz", "", 0, 0, 60, 0, 0);
            players.emplace_back(new ("Fuzz", __LINE__)
                                     Quarrow::QwPlayer("guest", true, false, Network::NetAddress("127.0.0.1", 2)));
            players.emplace_back(new ("Fuzz", __LINE__)
                                     Quarrow::QwPlayer("host", false, true, Network::NetAddress("127.0.0.1", 1)));
            players[0]->SetID(2);
            players[1]->SetID(1);
            Quarrow::QwNetFuzzAccess::MakeClient(net, players[0], players[1]);
            net.AddBaseNetObject(new ("Fuzz", __LINE__) Quarrow::GameObject(), "ball");
        }
    };

    // Built on first use and never deleted, so one session serves all inputs and its destructor
    // does not run at exit. Whatever an input changes must be put back before the next.
    Client& TheClient()
    {
        static Client* client = new Client();
        return *client;
    }

    void WriteSeeds(const std::string& corpus)
    {
        using namespace NetFuzz;
        Quarrow::Announcement announcement;
        announcement.address = Network::NetAddress("127.0.0.1", 3000);
        announcement.sessionName = "arena";
        announcement.networkID = "velmora";
        std::vector<uint8_t> beacon;
        announcement.Write(beacon);
        const std::vector<uint8_t> record = Cat({U32(3), {0}, std::vector<uint8_t>(16, 0), Text("x")});
        const std::vector<uint8_t> ball = Cat({U32(4), {'b', 'a', 'l', 'l'}});
        // Names in these payloads follow their length. In the last seed 20 counts the 19
        // characters of the class name and its closing zero; "ball" is preceded by 4 and matches
        // the base object registered above.
        const std::vector<std::vector<uint8_t>> seeds = {
            Seed(0, 1, beacon),
            Seed(2, 3, U32(2)),
            Seed(3, 3, record),
            Seed(4, 3, record),
            Seed(7, 3, Cat({U32(0), ball, std::vector<uint8_t>(40, 0)})),
            Seed(8, 3, Cat({U32(1), U32(1)})),
            Seed(9, 5, Cat({U32(1), U32(1), U32(1), std::vector<uint8_t>(40, 0)})),
            Seed(10, 3, Cat({U32(1), U32(1), Text("hi")})),
            Seed(12, 5, Text("arena")),
            Seed(13, 3, Cat({U32(1), U32(0), ball, std::vector<uint8_t>(40, 0)})),
            Seed(17, 5, U32(1)),
            // Type 19 (mod 19 = 0) on key 0: the stream's object reader.
            Seed(19, 0, Cat({{1}, U32(20), {'Q', 'u', 'a', 'r', 'r', 'o', 'w', ':', ':', 'G', 'a', 'm', 'e', 'O', 'b',
                                            'j', 'e', 'c', 't', 0}}))};
        for (size_t i = 0; i < seeds.size(); ++i)
            FuzzSupport::WriteSeed(corpus, "client_" + std::to_string(i), seeds[i]);
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Client& client = TheClient();
    // The second byte picks the path: 0, 6, 12 and so on go to the object reader, the others to
    // the dispatcher. This path skips the three leading bytes and leaves the session alone, so it
    // needs no restore.
    if (size >= 3 && data[1] % 6 == 0)
    {
        Quarrow::NetworkFile file(data + 3, size - 3);
        Core::SmartPointer<Core::Object> object = file.ReadObject();
        return 0;
    }
    std::vector<std::uint8_t> payload;
    // The event is given the host's address, as if the host had sent it. The payload is declared
    // outside the call so that its bytes last until the dispatch is over.
    Network::NetEvent event = NetFuzz::MakeEvent(data, size, client.players[1]->GetAddress(), payload);
    // A negative tag means there is no message to dispatch. The read of data[2] below has no size
    // check of its own and relies on this return for short inputs.
    if (event.tag < 0)
        return 0;
    // Every other input comes after the world snapshot.
    client.players[0]->SetWorldReceived((data[2] & 2) != 0);
    Quarrow::QwNetFuzzAccess::Client(client.net, event);
    Quarrow::QwNetFuzzAccess::Restore(client.net, client.players, true);
    // The flag is cleared by hand after the restore, so the next input starts as if no snapshot
    // had come.
    client.players[0]->SetWorldReceived(false);
    return 0;
}
