// Sprites read from object streams with their animations, then stepped,
// moved between frames and animations, drawn and saved again. Whatever the
// stream held, the current frame is one the animation has.
#include "Core_File.h"
#include "Engine_SceneGraph.h"
#include "Engine_Sprite.h"
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    using FuzzSupport::Saved;

    // Stores sprites with short animations as seeds, then plays whatever sprite an input holds.
    // Animation makes the named frame lists that WriteSeeds combines into one sprite, with an
    // empty sprite beside it. The entry point steps the sprite, jumps between frames and
    // animations, draws it twice and saves it. CheckFrame runs after the load, after each small
    // step and after the final long one, and aborts when the sprite's frame and its indices
    // disagree.
    Core::SmartPointer<Engine::SpriteAnimation> Animation(uint32_t frameCount, const char* name)
    {
        Engine::SpriteAnimation::FrameList frames;
        for (uint32_t i = 0; i < frameCount; ++i)
            frames.push_back(Engine::SpriteFrame{i % 4, i / 4, 0.1f});
        Core::SmartPointer<Engine::SpriteAnimation> animation = new Engine::SpriteAnimation(nullptr, 64, 32, frames);
        animation->SetName(name);
        return animation;
    }

    void WriteSeeds(const std::string& corpus)
    {
        Core::SmartPointer<Engine::SpriteAnimation> walk = Animation(6, "walk");
        walk->SetLoopStartingFrame(2);
        // The same walk object is listed twice, so the seed covers a sprite that has one animation
        // in two places.
        Core::SmartPointer<Engine::Sprite> sprite = new Engine::Sprite({walk, Animation(3, "jump"), walk});
        sprite->SetPlaying(true);
        sprite->SetCurrentAnimationIndex(1, false);
        sprite->Update(0.2f);
        sprite->SetFlipHorizontal(true);
        FuzzSupport::WriteSeed(corpus, "sprite_shared", Saved(*sprite));
        FuzzSupport::WriteSeed(corpus, "sprite_empty", Saved(*Core::SmartPointer<Engine::Sprite>(new Engine::Sprite())));
    }

    void CheckFrame(const Engine::Sprite& sprite)
    {
        const Engine::SpriteFrame* frame = sprite.GetCurrentFrame();
        const Core::SmartPointer<Engine::SpriteAnimation> animation =
            sprite.GetAnimation(sprite.GetCurrentAnimationIndex());
        // Addresses are compared, so an equal frame of another animation does not pass. A missing
        // frame or animation is accepted, as an empty sprite may have neither.
        if (frame && animation && frame != animation->GetFrame(sprite.GetCurrentFrameIndex()))
            std::abort();
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::SceneGraph& scene = SceneFuzzSupport::Scene();
    Core::SmartPointer<Engine::Sprite> sprite;
    SceneFuzzSupport::OwningMemoryFile file(data, size);
    sprite = file.ReadObjectAs<Engine::Sprite>();
    if (!sprite)
        return 0;
    CheckFrame(*sprite);
    for (int step = 0; step < 8; ++step)
    {
        sprite->Update(0.07f);
        CheckFrame(*sprite);
    }
    sprite->Render();
    Math::BoundingBox box;
    sprite->GetWorldBoundingBox(box);
    sprite->GoToLastFrame(true);
    sprite->SetCurrentAnimationName("walk", false);
    // With no animations the subtraction goes below zero, so the setter is also given an index
    // that no animation has.
    sprite->SetCurrentAnimationIndex(sprite->GetAnimationsCount() - 1, true);
    sprite->SetPlaying(true);
    sprite->Update(1.0f);
    CheckFrame(*sprite);
    sprite->Render();
    // The scene outlives this input while the local sprite pointer does not, so the queue is
    // emptied before returning.
    scene.GetRenderQueue().Clear();
    Saved(*sprite);
    return 0;
}
