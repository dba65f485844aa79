// The host's dispatcher over one application message from a joined player.
#include <cstring>

#include "NetFuzzSupport.h"

namespace
{
    // A hosting session whose player order is the reverse of the client target's: index 0 is the
    // local host with ID 1, and index 1 the joined guest with ID 2.
    struct Host
    {
        Quarrow::QwNet net;
        std::vector<Core::SmartPointer<Quarrow::QwPlayer>> players;

        Host()
        {
            // The join seed carries the same "pw" as its first text, so the two must change
            // together.
            net.NetworkStart(true, [](Quarrow::NetMessage*) { return true; }, "fuzz", "pw", 0, 0, 60, 0, 0);
            players.emplace_back(new ("Fuzz", __LINE__)
                                     Quarrow::QwPlayer("host", true, true, Network::NetAddress("127.0.0.1", 1)));
            players.emplace_back(new ("Fuzz", __LINE__)
                                     Quarrow::QwPlayer("guest", false, false, Network::NetAddress("127.0.0.1", 2)));
            players[0]->SetID(1);
            players[1]->SetID(2);
            Quarrow::QwNetFuzzAccess::MakeHost(net, players[0], players[1]);
            net.AddBaseNetObject(new ("Fuzz", __LINE__) Quarrow::GameObject(), "ball");
        }
    };

    // The session is kept for the whole process and never deleted, which saves starting one for
    // each input but makes the restore at the end of the entry necessary.
    Host& TheHost()
    {
        static Host* host = new Host();
        return *host;
    }

    void WriteSeeds(const std::string& corpus)
    {
        using namespace NetFuzz;
        const std::vector<uint8_t> record = Cat({U32(0), {0}, std::vector<uint8_t>(16, 0), Text("x")});
        // Apart from the join, every payload starts with 2, the guest's ID, so it names the same
        // player whose address the entry puts on the event. Changing the IDs in the constructor
        // would break that match.
        const std::vector<std::vector<uint8_t>> seeds = {
            Seed(1, 2, Cat({Text("pw"), record})),
            Seed(5, 2, Cat({U32(2), U32(7), Text("g"), U32(1), U32(2)})),
            Seed(6, 2, Cat({U32(2), U32(7)})),
            Seed(8, 2, Cat({U32(2), U32(1)})),
            Seed(10, 2, Cat({U32(2), U32(1), Text("hi")})),
            Seed(11, 2, Cat({U32(2), U32(1), U32(5), U32(1), {9}})),
            Seed(14, 4, Cat({U32(2), {1, 1, 0, 1, 0, 0, 0, 0, 65, 0, 0, 0}})),
            Seed(15, 4, Cat({U32(2), std::vector<uint8_t>(28, 0)})),
            Seed(16, 2, U32(2)),
            Seed(18, 4, U32(2))};
        for (size_t i = 0; i < seeds.size(); ++i)
            FuzzSupport::WriteSeed(corpus, "host_" + std::to_string(i), seeds[i]);
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Host& host = TheHost();
    std::vector<std::uint8_t> payload;
    // The sender is the guest at index 1, so messages arrive as those of a joined player.
    Network::NetEvent event = NetFuzz::MakeEvent(data, size, host.players[1]->GetAddress(), payload);
    if (event.tag < 0)
        return 0;
    Quarrow::QwNetFuzzAccess::Host(host.net, event);
    // Players and session are put back after each dispatch, so that a message which changes them
    // does not alter how later inputs run. The last argument is false for a host and true in the
    // client target.
    Quarrow::QwNetFuzzAccess::Restore(host.net, host.players, false);
    return 0;
}
