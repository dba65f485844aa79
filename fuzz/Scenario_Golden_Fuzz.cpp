// Scenario golden files: any bytes read as a golden, compared with the run
// its own dumps would give and with a run whose last dump differs, and the
// dumps diffed line by line.
#include "FuzzSupport.h"
#include "ScenarioGoldens.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    void WriteSeeds(const std::string& corpus)
    {
        std::vector<Scenario::CheckpointDump> checkpoints;
        for (const char* name : {"menu", "boss in"})
        {
            const std::string dump = std::string("frame 120\nlevel LevelMainMenu\nship 0.000 -300.000 hp 100\n") + name + "\n";
            checkpoints.push_back({name, Scenario::HashText(Scenario::Fnv1a64(dump)), dump});
        }
        const std::string text = Scenario::GoldenText("Seed", checkpoints);
        FuzzSupport::WriteSeed(corpus, "golden", std::vector<std::uint8_t>(text.begin(), text.end()));
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Scenario::CheckpointDump> golden;
    if (!Scenario::ParseGolden(text, golden))
        return 0;
    // A run that took exactly the golden's dumps agrees with it unless a
    // dump no longer matches its own hash.
    std::vector<Scenario::CheckpointDump> run = golden;
    bool hashesMatch = true;
    for (Scenario::CheckpointDump& checkpoint : run)
    {
        const std::string hash = Scenario::HashText(Scenario::Fnv1a64(checkpoint.dump));
        hashesMatch = hashesMatch && hash == checkpoint.hash;
        checkpoint.hash = hash;
    }
    if (hashesMatch != Scenario::CompareWithGolden(golden, run).empty())
        __builtin_trap();
    run.back().dump += "one more line\n";
    run.back().hash = Scenario::HashText(Scenario::Fnv1a64(run.back().dump));
    Scenario::CompareWithGolden(golden, run);
    Scenario::LineDiff(text, golden.front().dump);
    return 0;
}
