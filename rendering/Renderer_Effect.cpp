/*
 * Copies effects and fills their technique list and texture slots; a copy can change its
 * techniques without touching the source's.
 */
#include "Renderer_Effect.h"

namespace Renderer {

Effect::Effect(const Effect& other)
    : Core::Object(other), transparent(other.transparent), parameter(other.parameter) {
    techniques.reserve(other.techniques.size());
    for (const Core::SmartPointer<Technique>& technique : other.techniques)
        techniques.emplace_back(technique->Clone());
    for (int32_t i = 0; i < kTextureSlotCount; ++i)
        textures[i] = other.textures[i];
}

Effect* Effect::Clone() const { return new ("Renderer_Effect", __LINE__) Effect(*this); }

// The technique must not be null, because copying the effect calls Clone on each entry.
void Effect::AddTechnique(Technique* technique) { techniques.emplace_back(technique); }

void Effect::SetTexture(int32_t index, Core::Object* object) { textures[index] = object; }

}  // namespace Renderer
