#pragma once
// Shared by the fuzz targets of scene-graph nodes and their parts.
//
// A node's stream names its parent, and a stream may create that parent on
// the spot: nothing takes a reference to it. The harness reads through a
// memory stream that owns every object the stream creates until the harness
// is done, so that such parents stay alive while the node is used and are
// freed afterwards.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Core_File.h"
#include "Core_Object.h"
#include "Engine_SceneGraph.h"

namespace SceneFuzzSupport
{
    class OwningMemoryFile : public Core::MemoryFile
    {
    public:
        OwningMemoryFile(const std::uint8_t* data, std::size_t size) : Core::MemoryFile(data, size) {}

        Core::Object* ReadObject() override
        {
            Core::Object* object = Core::MemoryFile::ReadObject();
            if (object)
                created.emplace_back(object);
            return object;
        }

    private:
        std::vector<Core::SmartPointer<Core::Object>> created;
    };

    // Drawing needs a current scene graph and its queue; no renderer is
    // needed to fill the queue.
    inline Engine::SceneGraph& Scene()
    {
        static Core::SmartPointer<Engine::SceneGraph> scene = new Engine::SceneGraph(nullptr);
        return *scene;
    }
}
