// Sprite animations read from object streams: the frame list, the stored
// sheet name (only its last component may be looked up) and the loop range,
// which must end up on existing frames.
#include "Core_File.h"
#include "Engine_SpriteAnimation.h"
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    using FuzzSupport::Saved;

    void WriteSeeds(const std::string& corpus)
    {
        for (const uint32_t frameCount : {0u, 1u, 5u})
        {
            Engine::SpriteAnimation::FrameList frames;
            for (uint32_t i = 0; i < frameCount; ++i)
                frames.push_back(Engine::SpriteFrame{i, 1, 0.05f * float(i + 1)});
            Core::SmartPointer<Engine::SpriteAnimation> animation =
                new Engine::SpriteAnimation(nullptr, 48, 48, frames);
            animation->SetName("explode");
            animation->SetLoopStartingFrame(frameCount / 2);
            FuzzSupport::WriteSeed(corpus, "animation_" + std::to_string(frameCount), Saved(*animation));
        }
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Core::SmartPointer<Engine::SpriteAnimation> animation;
    SceneFuzzSupport::OwningMemoryFile file(data, size);
    animation = file.ReadObjectAs<Engine::SpriteAnimation>();
    if (!animation)
        return 0;
    const int32_t last = animation->GetFramesCount() == 0 ? 0 : int32_t(animation->GetFramesCount() - 1);
    if (animation->GetLoopStartingFrame() < 0 || animation->GetLoopStartingFrame() > last ||
        animation->GetLoopEndingFrame() < 0 || animation->GetLoopEndingFrame() > last)
        std::abort();
    Saved(*animation);
    return 0;
}
