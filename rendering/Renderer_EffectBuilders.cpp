// The predefined effects everything in the engine is drawn with. Each builds
// one technique of one pass; the pass applies its states in the order they
// are added, and the technique saves and restores exactly those kinds.

#include "Renderer_AlphaBlendingState.h"
#include "Renderer_AlphaTestingState.h"
#include "Renderer_CullingState.h"
#include "Renderer_CurrentColorState.h"
#include "Renderer_DepthBufferState.h"
#include "Renderer_Effect.h"
#include "Renderer_LightingState.h"
#include "Renderer_ParticleEffect.h"
#include "Renderer_TexturingState.h"

namespace Renderer {

namespace {

// Every state is given in full, so no default is relied on.

// Depth is tested but never written: later geometry is never hidden by
// what these effects draw.
State* NewDepthBufferState() {
    DepthBufferState* state = new ("Renderer_Effect", __LINE__) DepthBufferState();
    state->function = kCompareLess;
    state->testEnabled = true;
    state->writesEnabled = false;
    return state;
}

AlphaBlendingState* NewAlphaBlendingState() {
    AlphaBlendingState* state = new ("Renderer_Effect", __LINE__) AlphaBlendingState();
    state->sourceFactor = kBlendSourceAlpha;
    state->destinationFactor = kBlendOneMinusSourceAlpha;
    state->enabled = true;
    return state;
}

// Fragments whose alpha is exactly 0 are discarded.
State* NewAlphaTestingState() {
    AlphaTestingState* state = new ("Renderer_Effect", __LINE__) AlphaTestingState();
    state->function = kCompareNotEqual;
    state->reference = 0.0f;
    state->enabled = true;
    return state;
}

State* NewLightingState() {
    LightingState* state = new ("Renderer_Effect", __LINE__) LightingState();
    state->modelAmbient = Math::Color(0.2f, 0.2f, 0.2f, 1.0f);
    state->localViewer = true;
    state->enabled = false;
    return state;
}

State* NewCullingState() {
    CullingState* state = new ("Renderer_Effect", __LINE__) CullingState();
    state->mode = kCullBack;
    state->enabled = false;
    return state;
}

State* NewCurrentColorState() {
    CurrentColorState* state = new ("Renderer_Effect", __LINE__) CurrentColorState();
    state->color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    return state;
}

// Unit 0 enabled on the 2D target, without coordinate generation.
State* NewTextureUnit0State(int32_t environmentMode, int32_t filter, int32_t wrap) {
    TextureUnit0State* state = new ("Renderer_Effect", __LINE__) TextureUnit0State();
    state->environmentMode = environmentMode;
    state->filter = filter;
    state->wrapS = wrap;
    state->wrapT = wrap;
    state->enabled = true;
    state->coordinateGeneration = 0;
    state->oneDimensional = false;
    return state;
}

// The building order every effect follows once its pass is filled.
Core::SmartPointer<Effect> Finish(Effect* effect, Pass* pass, bool transparent) {
    Core::SmartPointer<Effect> result(effect);
    Core::SmartPointer<Technique> technique(new ("Renderer_Effect", __LINE__) Technique());
    technique->AddPass(pass);
    technique->CollectDefaultStates();
    result->AddTechnique(technique);
    result->SetTransparent(transparent);
    return result;
}

Core::SmartPointer<Pass> NewPass() { return new ("Renderer_Effect", __LINE__) Pass(); }

Core::SmartPointer<Effect> NewEffect() { return new ("Renderer_Effect", __LINE__) Effect(); }

// The line and point effects share one content but are separate objects.
Core::SmartPointer<Effect> CreateUntexturedOpaqueEffect() {
    Core::SmartPointer<Effect> effect = NewEffect();
    Core::SmartPointer<Pass> pass = NewPass();
    pass->AddState(NewCurrentColorState());
    pass->AddState(NewLightingState());
    pass->AddState(NewDepthBufferState());
    pass->AddState(NewAlphaBlendingState());
    pass->AddState(NewAlphaTestingState());
    return Finish(effect, pass, false);
}

}  // namespace

Core::SmartPointer<Effect> Effect::CreateTransparentEffect() {
    Core::SmartPointer<Effect> effect = NewEffect();
    Core::SmartPointer<Pass> pass = NewPass();
    pass->AddState(NewDepthBufferState());
    pass->AddState(NewAlphaBlendingState());
    pass->AddState(NewCullingState());
    return Finish(effect, pass, true);
}

Core::SmartPointer<Effect> Effect::CreateTexturedEffect() {
    Core::SmartPointer<Effect> effect = NewEffect();
    Core::SmartPointer<Pass> pass = NewPass();
    pass->AddState(NewTextureUnit0State(kEnvironmentModulate, kFilterLinear, kWrapRepeat));
    pass->AddState(NewDepthBufferState());
    pass->AddState(NewAlphaBlendingState());
    pass->AddState(NewAlphaTestingState());
    pass->AddState(NewLightingState());
    pass->AddState(NewCullingState());
    return Finish(effect, pass, false);
}

// Glyphs are sampled texel for texel; culling is left as the renderer has it.
Core::SmartPointer<Effect> Effect::CreateScreenTextEffect() {
    Core::SmartPointer<Effect> effect = NewEffect();
    Core::SmartPointer<Pass> pass = NewPass();
    pass->AddState(NewTextureUnit0State(kEnvironmentModulate, kFilterNearest, kWrapClampToEdge));
    pass->AddState(NewDepthBufferState());
    pass->AddState(NewAlphaBlendingState());
    pass->AddState(NewAlphaTestingState());
    pass->AddState(NewLightingState());
    return Finish(effect, pass, false);
}

// The picture replaces the colour: backgrounds are not tinted.
Core::SmartPointer<Effect> Effect::CreateQuadEffect() {
    Core::SmartPointer<Effect> effect = NewEffect();
    Core::SmartPointer<Pass> pass = NewPass();
    pass->AddState(NewTextureUnit0State(kEnvironmentReplace, kFilterLinear, kWrapRepeat));
    pass->AddState(NewDepthBufferState());
    return Finish(effect, pass, false);
}

Core::SmartPointer<Effect> Effect::CreateSpriteEffect() {
    Core::SmartPointer<Effect> effect = NewEffect();
    Core::SmartPointer<Pass> pass = NewPass();
    pass->AddState(NewCurrentColorState());
    pass->AddState(NewTextureUnit0State(kEnvironmentModulate, kFilterLinear, kWrapClampToEdge));
    pass->AddState(NewDepthBufferState());
    pass->AddState(NewAlphaBlendingState());
    pass->AddState(NewAlphaTestingState());
    pass->AddState(NewLightingState());
    pass->AddState(NewCullingState());
    return Finish(effect, pass, true);
}

// The blending state stays linked to the effect so that each particle item's
// factors reach it through Prepare.
Core::SmartPointer<Effect> Effect::CreateParticleEffect() {
    Core::SmartPointer<ParticleEffect> effect(new ("Renderer_Effect", __LINE__) ParticleEffect());
    Core::SmartPointer<Pass> pass = NewPass();
    pass->AddState(NewCurrentColorState());
    pass->AddState(NewTextureUnit0State(kEnvironmentModulate, kFilterLinear, kWrapRepeat));
    pass->AddState(NewDepthBufferState());
    Core::SmartPointer<AlphaBlendingState> blending(NewAlphaBlendingState());
    effect->SetBlendingState(blending);
    blending->enabled = true;
    pass->AddState(blending);
    pass->AddState(NewAlphaTestingState());
    pass->AddState(NewLightingState());
    pass->AddState(NewCullingState());
    return Finish(effect, pass, true);
}

Core::SmartPointer<Effect> Effect::CreateLineEffect() { return CreateUntexturedOpaqueEffect(); }

Core::SmartPointer<Effect> Effect::CreatePointEffect() { return CreateUntexturedOpaqueEffect(); }

}  // namespace Renderer
