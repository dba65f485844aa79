#pragma once
// An effect says how geometry is drawn: techniques of passes of render
// states, 32 texture slots (slot 1 holds the texture the render queue binds
// to unit 0), a transparency flag that sends its items to the blended list,
// and a per-draw hook. The render queue draws with pass 0 of technique 0.

#include <cstdint>
#include <vector>

#include "Core_Object.h"
#include "Renderer_Technique.h"

namespace Renderer {

class Effect : public Core::Object {
public:
    static constexpr int32_t kTextureSlotCount = 32;
    // The slot whose texture the render queue binds to unit 0.
    static constexpr int32_t kUnit0TextureSlot = 1;

    Effect() = default;
    // Techniques are cloned; texture slots are shared with the source.
    Effect(const Effect& other);

    // A subclass that does not override Clone is cloned as a plain effect.
    Effect* Clone() const override;

    void AddTechnique(Technique* technique);
    Core::SmartPointer<Technique> GetTechnique(int32_t index) const { return techniques[index]; }
    int32_t GetTechniqueCount() const { return static_cast<int32_t>(techniques.size()); }

    // Index 0..31; null empties the slot.
    void SetTexture(int32_t index, Core::Object* object);
    Core::SmartPointer<Core::Object> GetTexture(int32_t index) const { return textures[index]; }
    // Borrowed: no reference changes hands on the render queue's hot path.
    Core::Object* PeekTexture(int32_t index) const { return textures[index].Get(); }

    bool IsTransparent() const { return transparent; }
    void SetTransparent(bool isTransparent) { transparent = isTransparent; }
    // Carried along with the effect; the engine itself reads it nowhere.
    float GetParameter() const { return parameter; }
    void SetParameter(float value) { parameter = value; }

    // Called by the render queue on a particle item's effect after the item's
    // blend factors were stored and before the technique saves its states.
    virtual void Prepare() {}

    // The predefined effects: each one technique of one pass.
    static Core::SmartPointer<Effect> CreateTransparentEffect();
    static Core::SmartPointer<Effect> CreateTexturedEffect();
    static Core::SmartPointer<Effect> CreateScreenTextEffect();
    static Core::SmartPointer<Effect> CreateQuadEffect();
    static Core::SmartPointer<Effect> CreateSpriteEffect();
    static Core::SmartPointer<Effect> CreateParticleEffect();
    static Core::SmartPointer<Effect> CreateLineEffect();
    static Core::SmartPointer<Effect> CreatePointEffect();

private:
    std::vector<Core::SmartPointer<Technique>> techniques;
    Core::SmartPointer<Core::Object> textures[kTextureSlotCount];
    bool transparent = false;
    float parameter = 0.0f;
};

}  // namespace Renderer
