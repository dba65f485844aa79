// Save files and replay files read back: the first byte picks the reader
// (even: a save, odd: a replay). A refused replay appends no frame.
#include "Collision_Actor.h"
#include "Collision_Engine.h"
#include "Core_File.h"
#include "FuzzSupport.h"
#include "Gui_HUD.h"
#include "Physics_Engine.h"
#include "Quarrow_Level.h"
#include "Quarrow_Replay.h"
#include "Quarrow_SavedGame.h"
#include "Quarrow_Viewport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    // One HUD serves the seed writer and every input in the process. Its contents outlast a call,
    // so users clear it before relying on it being empty.
    GUI::HUD& Hud()
    {
        static GUI::HUD hud;
        return hud;
    }

    std::vector<std::uint8_t> Bytes(const Core::MemoryFile& file)
    {
        return std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    // A save as the game writes it: one collision actor, an empty collision
    // engine, a level with a viewport, the header, an empty HUD, the title,
    // no active camera, the ID counter, the contact flags and the engine.
    std::vector<std::uint8_t> SaveSeed()
    {
        // The writes below must keep the order in which a save is read, since the fields carry no
        // names. The leading 1 is the number of actors that follow.
        Core::MemoryFile file;
        file << static_cast<std::uint32_t>(1);
        Collision2D::CollisionActor().Save(file);
        Collision2D::CollisionEngine().Save(file);
        Core::SmartPointer<Quarrow::Level> level = new ("Quarrow_GameSave_Fuzz", __LINE__) Quarrow::Level();
        level->SetName("Meadow");
        level->AddViewport(new ("Quarrow_GameSave_Fuzz", __LINE__) Quarrow::Viewport(0, 0, 64, 48));
        file.WriteObject(level.Get());
        // The type of each value picks how many bytes are written: 16.5 goes out as a double,
        // while the casts keep the integers at 32 or 8 bits. Dropping a cast would write an int
        // and could shift the fields after it.
        file << 16.5 << static_cast<std::uint32_t>(1024) << static_cast<std::uint32_t>(768);
        file << static_cast<std::uint32_t>(0) << static_cast<std::uint32_t>(0) << static_cast<std::uint32_t>(1);
        file << static_cast<std::uint8_t>(1) << static_cast<std::uint8_t>(0) << static_cast<std::uint8_t>(0);
        Hud().Clear();
        Hud().Save(file);
        file << std::string("Velmora");
        file.WriteObject(nullptr);
        file << static_cast<std::uint32_t>(7) << static_cast<std::uint32_t>(1) << static_cast<std::uint32_t>(1);
        Core::SmartPointer<Physics2D::PhysicsEngine> engine =
            new ("Quarrow_GameSave_Fuzz", __LINE__) Physics2D::PhysicsEngine();
        file.WriteObject(engine.Get());
        return Bytes(file);
    }

    // The three frames cover different cases: the first has neither device, the second a keyboard
    // with one key, the third a mouse with two buttons. Keys and buttons run parallel to their
    // states, so both lists of a pair need the same length.
    std::vector<std::uint8_t> ReplaySeed()
    {
        std::vector<Quarrow::ReplayFrame> frames(3);
        frames[1].keyboardPresent = true;
        frames[1].keys = {34};
        frames[1].keyStates = {{1, 1, 1, 1, 0}};
        frames[2].mousePresent = true;
        frames[2].buttons = {0, 2};
        frames[2].buttonStates = {{1, 1, 1, 1, 0}, {0, 0, 0, 0, 1}};
        Core::MemoryFile file;
        Quarrow::WriteReplayFrames(file, frames, frames.size());
        return Bytes(file);
    }

    void WriteSeeds(const std::string& corpus)
    {
        FuzzSupport::WriteSeed(corpus, "save", FuzzSupport::Prefixed(0, SaveSeed()));
        FuzzSupport::WriteSeed(corpus, "replay", FuzzSupport::Prefixed(1, ReplaySeed()));
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Core::MemoryFile file(data + 1, size - 1);
    if (data[0] % 2 == 0)
    {
        // The collision engine is declared before the saved game and so outlives it. It is new for
        // each input, unlike the HUD, which is cleared on both sides of the read so that nothing
        // loaded reaches the next input.
        Collision2D::CollisionEngine collisionEngine;
        Hud().Clear();
        Quarrow::SavedGame saved;
        Quarrow::ReadSavedGame(file, collisionEngine, Hud(), saved);
        Hud().Clear();
    }
    else
    {
        // The single frame present beforehand is a marker for the check below. If a refused read
        // had appended two frames, the size would be 3 and the run would abort. A successful read
        // may leave any number.
        std::vector<Quarrow::ReplayFrame> frames(1);
        const bool read = Quarrow::ReadReplayFrames(file, frames);
        if (!read && frames.size() != 1)
            std::abort();
    }
    return 0;
}
