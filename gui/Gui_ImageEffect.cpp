/*
 * Builds one technique with a single pass of five render states, and keeps hold of the texturing
 * state alone, since it is the part that changes afterwards. A caller picks a filter with the
 * setter, which touches only the member; Prepare then carries it into the state, so it has to run
 * between that choice and the draw.
 */
#include "Gui_ImageEffect.h"

#include "Renderer_AlphaBlendingState.h"
#include "Renderer_AlphaTestingState.h"
#include "Renderer_DepthBufferState.h"
#include "Renderer_LightingState.h"
#include "Renderer_Pass.h"
#include "Renderer_StateCodes.h"
#include "Renderer_Technique.h"

namespace GUI {

ImageEffect::ImageEffect() {
    Core::SmartPointer<Renderer::Pass> pass(new ("Gui_ImageEffect", __LINE__) Renderer::Pass());

    textureState = new ("Gui_ImageEffect", __LINE__) Renderer::TextureUnit0State();
    textureState->enabled = true;
    textureState->environmentMode = Renderer::kEnvironmentModulate;
    // The member's own initializer has already run here, so the state starts out as nearest.
    textureState->filter = filter;
    // Clamping keeps linear filtering at an image's border from blending in texels of the opposite
    // edge.
    textureState->wrapS = Renderer::kWrapClampToEdge;
    textureState->wrapT = Renderer::kWrapClampToEdge;
    textureState->coordinateGeneration = 0;
    textureState->oneDimensional = false;
    pass->AddState(textureState);

    Renderer::DepthBufferState* depth = new ("Gui_ImageEffect", __LINE__) Renderer::DepthBufferState();
    depth->testEnabled = true;
    depth->writesEnabled = false;
    depth->function = Renderer::kCompareLess;
    pass->AddState(depth);

    Renderer::AlphaBlendingState* blending = new ("Gui_ImageEffect", __LINE__) Renderer::AlphaBlendingState();
    blending->enabled = true;
    // At alpha 0.25 a pixel becomes a quarter item colour and three quarters of what was already
    // there, so the items behind must be drawn first.
    blending->sourceFactor = Renderer::kBlendSourceAlpha;
    blending->destinationFactor = Renderer::kBlendOneMinusSourceAlpha;
    pass->AddState(blending);

    Renderer::AlphaTestingState* alphaTest = new ("Gui_ImageEffect", __LINE__) Renderer::AlphaTestingState();
    alphaTest->enabled = true;
    alphaTest->function = Renderer::kCompareNotEqual;
    // Only an alpha of exactly 0 is dropped; 0.01 still passes and is blended.
    alphaTest->reference = 0.0f;
    pass->AddState(alphaTest);

    Renderer::LightingState* lighting = new ("Gui_ImageEffect", __LINE__) Renderer::LightingState();
    lighting->enabled = false;
    lighting->localViewer = true;
    lighting->modelAmbient = Math::Color(0.2f, 0.2f, 0.2f, 1.0f);
    pass->AddState(lighting);

    Core::SmartPointer<Renderer::Technique> technique(new ("Gui_ImageEffect", __LINE__) Renderer::Technique());
    technique->AddPass(pass);
    technique->CollectDefaultStates();
    AddTechnique(technique);
}

void ImageEffect::Prepare() { textureState->filter = filter; }

}  // namespace GUI
