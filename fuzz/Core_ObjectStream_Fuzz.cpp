// Untyped object reads through the class registry from a memory stream: any
// registered class may be named, with any body.
#include "Core_File.h"
#include "Core_Object.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<Core::SmartPointer<Core::Object>> objects;
    {
        Core::MemoryFile file(data, size);
        while (!file.HasFailed() && file.GetBytesLeft() > 0)
        {
            Core::Object* object = file.ReadObject();
            if (!object)
                break;
            objects.emplace_back(object);
        }
    }
    return 0;
}
