// A game object's network state read from peer bytes: the first byte picks
// the reader (even: a full state, odd: an update) and the kind of object
// (bits 1-2: game object, text, sprite), the rest is the stream.
#include "Core_File.h"
#include "FuzzSupport.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"
#include "Quarrow_Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    // Both the seeds and the fuzz entry build their object here, so a seed's state is read back
    // into the same kind that wrote it. The whole value is reduced modulo 3: a first byte of 6
    // gives kind 3, which wraps round to a plain game object, and 8 gives 4, a text.
    Core::SmartPointer<Quarrow::GameObject> MakeObject(std::uint8_t kind)
    {
        switch (kind % 3)
        {
        case 1:
            return new ("Quarrow_GameObjectNetwork_Fuzz", __LINE__) Quarrow::Text("42");
        case 2:
        {
            // The smart pointer keeps the animation alive while the sprite is built from its raw
            // pointer.
            Core::SmartPointer<Quarrow::SpriteAnimation> animation = new ("Quarrow_GameObjectNetwork_Fuzz", __LINE__)
                Quarrow::SpriteAnimation("missing.png", 2, 2, {0.1f, 0.2f});
            return new ("Quarrow_GameObjectNetwork_Fuzz", __LINE__) Quarrow::Sprite({animation.Get()});
        }
        default:
            return new ("Quarrow_GameObjectNetwork_Fuzz", __LINE__) Quarrow::GameObject();
        }
    }

    // The selector goes in front of the bytes, and its lowest bit must agree with update, or the
    // entry would hand the stream to the other reader.
    std::vector<std::uint8_t> Written(std::uint8_t selector, bool update)
    {
        Core::SmartPointer<Quarrow::GameObject> object = MakeObject(selector >> 1);
        object->SetName("hero");
        object->SetPositionXY(3, 4);
        object->SetNetworkIdentity(new ("Quarrow_GameObjectNetwork_Fuzz", __LINE__) Quarrow::NetObjectID(2, 5));
        Core::MemoryFile file;
        if (update)
            object->NetworkSyncSend(file);
        else
            object->NetworkSave(file);
        // The bytes are already in the file, which is separate from the object, so disposing of it
        // here loses nothing.
        object->Dispose();
        return FuzzSupport::Prefixed(selector, std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetSize()));
    }

    void WriteSeeds(const std::string& corpus)
    {
        for (std::uint8_t kind = 0; kind < 3; ++kind)
        {
            // The shift leaves bit 0 free for the reader: kind 2 gives 4 for the full state and 5
            // for the update, and both shift back to 2.
            const std::uint8_t selector = static_cast<std::uint8_t>(kind << 1);
            FuzzSupport::WriteSeed(corpus, "state" + std::to_string(kind), Written(selector, false));
            FuzzSupport::WriteSeed(corpus, "update" + std::to_string(kind), Written(selector | 1, true));
        }
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    Core::SmartPointer<Quarrow::GameObject> object = MakeObject(data[0] >> 1);
    // An input of one byte is valid and gives the reader an empty stream.
    Core::MemoryFile file(data + 1, size - 1);
    if (data[0] & 1)
        object->NetworkSyncReceive(file);
    else
        object->NetworkLoad(file);
    // A replica is stepped once as a client would.
    object->ApproachNetworkTarget();
    object->Dispose();
    return 0;
}
