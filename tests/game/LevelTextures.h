#pragma once
// The textures a built level's sprites draw from, templates included: what
// holding a level's pictures in the cache takes.

#include <set>
#include <vector>

#include "Engine_Sprite.h"
#include "Engine_SpriteAnimation.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Level.h"
#include "Quarrow_Sprite.h"
#include "Renderer_ITexture.h"

namespace VelmoraTest {

inline std::set<Core::SmartPointer<Renderer::ITexture>> LevelTextures(const Quarrow::Level& level) {
    std::set<Core::SmartPointer<Renderer::ITexture>> textures;
    for (size_t index = 0; index < level.GetLayersCount(); ++index) {
        std::vector<Core::Object*> objects;
        level.GetLayer(index)->CollectGameObjects(objects);
        // Each collection empties its vector first.
        std::vector<Core::Object*> starting;
        level.GetLayer(index)->CollectStartingGameObjects(starting);
        objects.insert(objects.end(), starting.begin(), starting.end());
        for (Core::Object* object : objects) {
            const auto* sprite = dynamic_cast<const Quarrow::Sprite*>(object);
            const Engine::Sprite* render = sprite ? sprite->GetRenderSprite() : nullptr;
            for (uint32_t i = 0; render && i < render->GetAnimationsCount(); ++i) {
                if (Core::SmartPointer<Renderer::ITexture> texture = render->GetAnimation(i)->GetTexture())
                    textures.insert(texture);
            }
        }
    }
    return textures;
}

}  // namespace VelmoraTest
