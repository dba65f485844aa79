// Layers, game objects, lines and circles read from save-file bytes through
// the class registry. Mounts, mount supports and layers are plain references
// in these streams: an object a hostile stream names only there is freed with
// the stream, and nothing may outlive the read.
#include "Core_File.h"
#include "FuzzSupport.h"
#include "Quarrow_Camera.h"
#include "Quarrow_Circle.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Line.h"
#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"
#include "Quarrow_Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    // Copies the file's whole contents from its start, which is what the entry expects: these
    // inputs have no selector byte in front.
    std::vector<std::uint8_t> Bytes(const Core::MemoryFile& file)
    {
        return std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    // Each seed holds one written object. The objects share one layer setup, so the order matters:
    // the mount is made before either end joins the layer, and the circle joins after the update,
    // which leaves it as an addition no update has followed when the layer is written.
    void WriteSeeds(const std::string& corpus)
    {
        Core::SmartPointer<Quarrow::Layer> layer = new ("Quarrow_GameObjectStream_Fuzz", __LINE__) Quarrow::Layer();
        layer->SetName("ground");
        Core::SmartPointer<Quarrow::GameObject> support = new ("Quarrow_GameObjectStream_Fuzz", __LINE__) Quarrow::GameObject();
        Core::SmartPointer<Quarrow::Line> line = new ("Quarrow_GameObjectStream_Fuzz", __LINE__)
            Quarrow::Line(Math::Point2D(0, 0), Math::Point2D(4, 5));
        Core::SmartPointer<Quarrow::Circle> circle = new ("Quarrow_GameObjectStream_Fuzz", __LINE__) Quarrow::Circle(3.0f);
        support->SetName("hero");
        support->Mount(line);
        layer->AddGameObject(support);
        layer->AddGameObject(line);
        layer->Update(0.1f);
        layer->AddGameObject(circle);
        Core::MemoryFile layerFile;
        layerFile.WriteObject(layer);
        FuzzSupport::WriteSeed(corpus, "layer", Bytes(layerFile));
        Core::SmartPointer<Quarrow::SpriteAnimation> animation = new ("Quarrow_GameObjectStream_Fuzz", __LINE__)
            Quarrow::SpriteAnimation("missing.png", 2, 2, {0.1f, 0.2f});
        animation->SetName("walk");
        Core::SmartPointer<Quarrow::Sprite> sprite =
            new ("Quarrow_GameObjectStream_Fuzz", __LINE__) Quarrow::Sprite({animation.Get()});
        Core::MemoryFile spriteFile;
        spriteFile.WriteObject(sprite);
        FuzzSupport::WriteSeed(corpus, "sprite", Bytes(spriteFile));
        Core::SmartPointer<Quarrow::Camera> camera = new ("Quarrow_GameObjectStream_Fuzz", __LINE__) Quarrow::Camera(60.0f);
        Core::MemoryFile cameraFile;
        cameraFile.WriteObject(camera);
        FuzzSupport::WriteSeed(corpus, "camera", Bytes(cameraFile));
        // The camera is disposed of only after its stream has been written and copied.
        camera->Dispose();
        Core::SmartPointer<Quarrow::Text> text = new ("Quarrow_GameObjectStream_Fuzz", __LINE__) Quarrow::Text("42");
        Core::MemoryFile textFile;
        textFile.WriteObject(text);
        FuzzSupport::WriteSeed(corpus, "text", Bytes(textFile));
        // The circle still belongs to the layer here, so this stream shows how a member is written
        // when it is the root of the stream.
        Core::MemoryFile circleFile;
        circleFile.WriteObject(circle);
        FuzzSupport::WriteSeed(corpus, "circle", Bytes(circleFile));
        // The layer is released last because the circle written just above is still one of its
        // objects.
        layer->Release();
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Declared first, the file is destroyed last, after both smart pointers below. Objects that
    // only the stream keeps alive therefore last through the update and the clean-up.
    Core::MemoryFile file(data, size);
    // The layer read comes first for every input, so a sprite or text seed meets it before the
    // game object read. The second read goes on in the same stream, and either result may be null,
    // which is why each is checked on its own.
    Core::SmartPointer<Quarrow::Layer> layer = file.ReadObjectAs<Quarrow::Layer>();
    Core::SmartPointer<Quarrow::GameObject> object = file.ReadObjectAs<Quarrow::GameObject>();
    if (layer)
    {
        layer->Update(0.1f);
        // The layer is released explicitly before its pointer goes out of scope, as the seed
        // writer also does.
        layer->Release();
    }
    if (object)
        object->Dispose();
    return 0;
}
