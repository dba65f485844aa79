// The OpenGL renderer's render states, texture units' among them, the
// current colour and the line stipple.
//
// The states a run of sprites sets back and forth between its draws (depth
// buffer, blending, alpha test, lighting, culling, unit 0) are compared with
// what the driver has and wait while draws are held; every other change
// first sends the held draws.

#include "Internal_OGLRenderer.h"

#include <GL/gl.h>

#include "Internal_GLCodes.h"
#include "Internal_OGLRendererHelpers.h"
#include "Renderer_StateList.h"

namespace Renderer {

namespace {

// Eye-linear generation with one of the unit planes for each coordinate.
void SetEyeLinearGeneration(bool enabled) {
    // The two tables run in step: the entry at an index names a coordinate and the switch that
    // turns on its generation.
    static const GLenum coordinates[4] = {GL_S, GL_T, GL_R, GL_Q};
    static const GLenum generations[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    for (int index = 0; index < 4; ++index) {
        if (enabled) {
            GLfloat plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            // Index 2 gives the plane (0, 0, 1, 0), so R is taken from z. GL transforms an eye
            // plane by the inverse of the model-view matrix current at this call, so the result
            // depends on the matrix loaded at that moment.
            plane[index] = 1.0f;
            glTexGeni(coordinates[index], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
            glTexGenfv(coordinates[index], GL_EYE_PLANE, plane);
        }
        SetEnabled(generations[index], enabled);
    }
}

}  // namespace

// Decides whether a changed state can be left unsent for now. True means the caller has nothing to
// do; false means no draws are held and the caller must send the state itself. The kind is a bit
// in heldChanges, so setting a state several times while draws are held leaves one waiting change.
bool OGLRenderer::HoldChange(uint32_t kind, bool driverHasIt) {
    if (driverHasIt) {
        // Going back to what the driver has cancels a waiting change. With blending on in the
        // driver and draws held, turning it off sets the bit and turning it on again clears it, so
        // nothing needs sending for it.
        heldChanges &= ~kind;
        return true;
    }
    if (heldVertexCount > 0) {
        heldChanges |= kind;
        return true;
    }
    return false;
}

void OGLRenderer::SetMaterial(const Material& state) {
    // Material is not among the states that can wait: the held draws must reach the driver before
    // any of its values change.
    SubmitHeldDraws();
    *material = state;
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &state.ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &state.diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &state.specular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &state.emission.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, state.shininess);
}

void OGLRenderer::SetNormalizeNormalsState(const NormalizeNormalsState& state) {
    SubmitHeldDraws();
    *normalizeNormals = state;
    SetEnabled(GL_NORMALIZE, state.enabled);
}

void OGLRenderer::SetLightingState(const LightingState& state) {
    *lighting = state;
    // The driverKnown bit guards the comparison: until the state has been sent once,
    // driverLighting says nothing about the driver. The wanted state is stored before this,
    // because SendLightingState reads it from the member.
    if (!HoldChange(kHeldLighting, (driverKnown & kHeldLighting) && driverLighting == state))
        SendLightingState();
}

// Sends the stored state, not an argument, so a change that waited goes out with its latest
// values. Recording it in driverLighting afterwards is what lets a later equal state be skipped.
void OGLRenderer::SendLightingState() {
    const LightingState& state = *lighting;
    SetEnabled(GL_LIGHTING, state.enabled);
    glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, state.localViewer ? 1.0f : 0.0f);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, &state.modelAmbient.r);
    driverLighting = state;
    driverKnown |= kHeldLighting;
}

void OGLRenderer::SetTextureUnitState(int32_t unit, const TexturingState& state) {
    // Only unit 0 is compared and held; the other units are sent at once.
    if (unit == 0) {
        SetTextureUnit0(state);
        return;
    }
    SubmitHeldDraws();
    *textureUnits[unit] = state;
    // A unit beyond what the driver offers is stored under its own number but applied through unit
    // 0.
    if (multitexture && unit < textureUnitCount) {
        activeUnit = unit;
        UseDriverUnit(unit);
    } else {
        activeUnit = 0;
        UseDriverUnit(0);
        // Without a unit of its own the state lands on unit 0.
        driverKnown &= ~kHeldUnit0State;
    }
    ApplyTextureUnit(state);
}

// Unit 0's state and texture come back between sprites: a state set again on
// the texture the driver already has it for costs nothing.
void OGLRenderer::SetTextureUnit0(const TexturingState& state) {
    *textureUnits[0] = state;
    activeUnit = 0;
    UseDriverUnit(0);
    ITexture* texture = textures[0].Get();
    // A state still waiting for another texture goes to that texture first.
    if ((heldChanges & kHeldUnit0State) && unit0StateTexture.Get() != texture)
        SubmitHeldDraws();
    // Remembers which texture the state was set for, since SendUnit0State may run later, when
    // another texture may be in the slot.
    if (unit0StateTexture.Get() != texture)
        unit0StateTexture = texture;
    // Without a texture there is nothing to apply the state to, so it is treated as already there,
    // which also drops a waiting change. Otherwise both the texture and the state must match,
    // because filters and wrapping are kept by the texture object.
    const bool driverHasIt = !texture || ((driverKnown & kHeldUnit0State) && driverUnit0Texture == texture &&
                                          driverUnit0State == state);
    if (!HoldChange(kHeldUnit0State, driverHasIt))
        SendUnit0State();
}

void OGLRenderer::SendUnit0State() {
    const ITexture* texture = unit0StateTexture.Get();
    if (!texture)
        return;
    // The bind comes first: glTexParameteri writes to whichever texture is bound.
    BindOnDriverUnit(0, texture);
    ApplyTextureUnit(*textureUnits[0], *texture);
    // Only the TexturingState part of driverUnit0State is assigned; anything it adds to that base
    // is left as it was.
    static_cast<TexturingState&>(driverUnit0State) = *textureUnits[0];
    driverUnit0Texture = texture;
    driverKnown |= kHeldUnit0State;
}

// Applies the state to the texture of the active unit; with no texture there, nothing but the held
// draws is sent.
void OGLRenderer::ApplyTextureUnit(const TexturingState& state) {
    SubmitHeldDraws();
    if (const ITexture* texture = textures[activeUnit].Get())
        ApplyTextureUnit(state, *texture);
}

// Mixes two kinds of settings: filters and wrapping go to the bound texture object, while the
// enable flag, environment and coordinate generation belong to the driver's active unit. The
// caller must therefore have selected the unit and bound the texture.
void OGLRenderer::ApplyTextureUnit(const TexturingState& state, const ITexture& texture) {
    const GLenum target = state.oneDimensional ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    SetEnabled(target, state.enabled);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GLint(ToGLMagnificationFilter(state.filter)));
    // The choice depends on mipmaps because GL treats a texture without its mipmap levels as
    // incomplete under a mipmapping filter, and then draws as if texturing were off.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(ToGLMinificationFilter(state.filter, texture.HasMipmaps())));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GLint(ToGLTextureEnvironment(state.environmentMode)));
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GLint(ToGLWrap(state.wrapS)));
    if (target == GL_TEXTURE_2D)
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GLint(ToGLWrap(state.wrapT)));

    // Only the value 1 turns generation on; any other turns it off.
    const bool generate = state.coordinateGeneration == 1;
    if (target == GL_TEXTURE_2D) {
        SetEyeLinearGeneration(generate);
    } else {
        if (generate) {
            // A one-dimensional texture needs only S, taken as the dot product of
            // textureGenerationPlane and the vertex in object space, so the pattern moves with the
            // object.
            glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
            glTexGenfv(GL_S, GL_OBJECT_PLANE, textureGenerationPlane);
        }
        SetEnabled(GL_TEXTURE_GEN_S, generate);
    }
}

void OGLRenderer::SetLineState(const LineState& state) {
    SubmitHeldDraws();
    *line = state;
    glLineWidth(state.width);
}

void OGLRenderer::SetPointState(const PointState& state) {
    SubmitHeldDraws();
    *point = state;
    glPointSize(state.size);
}

void OGLRenderer::SetDitheringState(const DitheringState& state) {
    SubmitHeldDraws();
    *dithering = state;
    SetEnabled(GL_DITHER, state.enabled);
}

void OGLRenderer::SetTriangleOffsetState(const TriangleOffsetState& state) {
    SubmitHeldDraws();
    *triangleOffset = state;
    SetEnabled(GL_POLYGON_OFFSET_FILL, state.enabled);
    // Factor and units are sent even while the offset is disabled, so the driver's values follow
    // the stored state.
    glPolygonOffset(state.factor, state.units);
}

void OGLRenderer::SetStencilBufferState(const StencilBufferState& state) {
    SubmitHeldDraws();
    *stencilBuffer = state;
    SetEnabled(GL_STENCIL_TEST, state.enabled);
    glStencilMask(state.writeMask);
    // GL masks both sides before comparing: with reference 5 and compare mask 4, the value 4 is
    // compared with the stored stencil value's bit 4.
    glStencilFunc(ToGLCompareFunction(state.function), state.reference, state.compareMask);
    // The order is GL's: stencil test failed, stencil passed but depth failed, both passed.
    glStencilOp(ToGLStencilOperation(state.failOperation), ToGLStencilOperation(state.depthFailOperation),
                ToGLStencilOperation(state.depthPassOperation));
}

void OGLRenderer::SetDepthBufferState(const DepthBufferState& state) {
    *depthBuffer = state;
    if (!HoldChange(kHeldDepthBuffer, (driverKnown & kHeldDepthBuffer) && driverDepthBuffer == state))
        SendDepthBufferState();
}

void OGLRenderer::SendDepthBufferState() {
    const DepthBufferState& state = *depthBuffer;
    SetEnabled(GL_DEPTH_TEST, state.testEnabled);
    // GL writes no depth while the depth test is disabled, even with this mask on. Writing without
    // rejecting anything takes an enabled test with a function that passes always.
    glDepthMask(state.writesEnabled ? GL_TRUE : GL_FALSE);
    glDepthFunc(ToGLCompareFunction(state.function));
    driverDepthBuffer = state;
    driverKnown |= kHeldDepthBuffer;
}

void OGLRenderer::SetShadingState(const ShadingState& state) {
    SubmitHeldDraws();
    *shading = state;
    glShadeModel(ToGLShadeModel(state.mode));
}

void OGLRenderer::SetFillingState(const FillingState& state) {
    SubmitHeldDraws();
    *filling = state;
    glPolygonMode(GL_FRONT_AND_BACK, ToGLPolygonMode(state.mode));
}

void OGLRenderer::SetFogState(const FogState& state) {
    SubmitHeldDraws();
    *fog = state;
    SetEnabled(GL_FOG, state.enabled);
    glFogi(GL_FOG_MODE, GLint(ToGLFogMode(state.mode)));
    glFogfv(GL_FOG_COLOR, &state.color.r);
    // Density matters only to the exponential modes, start and end only to the linear one. All are
    // sent, so the call need not look at the mode.
    glFogf(GL_FOG_DENSITY, state.density);
    glFogf(GL_FOG_START, state.start);
    glFogf(GL_FOG_END, state.end);
}

void OGLRenderer::SetCullingState(const CullingState& state) {
    *culling = state;
    if (!HoldChange(kHeldCulling, (driverKnown & kHeldCulling) && driverCulling == state))
        SendCullingState();
}

void OGLRenderer::SendCullingState() {
    const CullingState& state = *culling;
    SetEnabled(GL_CULL_FACE, state.enabled);
    // The face is sent even when culling is off, so that driverCulling matches the driver in full
    // and not just in its enable flag.
    glCullFace(ToGLCullFace(state.mode));
    driverCulling = state;
    driverKnown |= kHeldCulling;
}

void OGLRenderer::SetAlphaTestingState(const AlphaTestingState& state) {
    *alphaTesting = state;
    if (!HoldChange(kHeldAlphaTesting, (driverKnown & kHeldAlphaTesting) && driverAlphaTesting == state))
        SendAlphaTestingState();
}

void OGLRenderer::SendAlphaTestingState() {
    const AlphaTestingState& state = *alphaTesting;
    SetEnabled(GL_ALPHA_TEST, state.enabled);
    // The fragment's alpha is the left side of the comparison and the reference the right.
    glAlphaFunc(ToGLCompareFunction(state.function), state.reference);
    driverAlphaTesting = state;
    driverKnown |= kHeldAlphaTesting;
}

void OGLRenderer::SetAlphaBlendingState(const AlphaBlendingState& state) {
    *alphaBlending = state;
    if (!HoldChange(kHeldAlphaBlending, (driverKnown & kHeldAlphaBlending) && driverAlphaBlending == state))
        SendAlphaBlendingState();
}

void OGLRenderer::SendAlphaBlendingState() {
    const AlphaBlendingState& state = *alphaBlending;
    SetEnabled(GL_BLEND, state.enabled);
    // As with culling, the factors are sent even while blending is disabled, so the recorded state
    // is true as a whole.
    glBlendFunc(ToGLBlendFactor(state.sourceFactor), ToGLBlendFactor(state.destinationFactor));
    driverAlphaBlending = state;
    driverKnown |= kHeldAlphaBlending;
}

void OGLRenderer::SetScissorState(const ScissorState& state) {
    SubmitHeldDraws();
    *scissor = state;
    SetEnabled(GL_SCISSOR_TEST, state.enabled);
    // GL counts x and y from the lower left corner of the window.
    glScissor(state.x, state.y, state.width, state.height);
}

void OGLRenderer::SetColorMaskState(const ColorMaskState& state) {
    SubmitHeldDraws();
    *colorMask = state;
    // The mask also limits glClear, so a channel switched off here keeps its contents through a
    // clear.
    glColorMask(state.red ? GL_TRUE : GL_FALSE, state.green ? GL_TRUE : GL_FALSE, state.blue ? GL_TRUE : GL_FALSE,
                state.alpha ? GL_TRUE : GL_FALSE);
}

void OGLRenderer::SetCurrentColor(const Math::Color& color) {
    currentColor = color;
    // The colour is trusted only once it has been sent, and all four components must match; a
    // difference in alpha alone is enough to send it again.
    const bool driverHasIt = (driverKnown & kHeldColor) && driverColor.r == color.r && driverColor.g == color.g &&
                             driverColor.b == color.b && driverColor.a == color.a;
    if (!HoldChange(kHeldColor, driverHasIt))
        SendCurrentColor();
}

// The class is final: the list's own kinds reach these setters and getters
// directly.
void OGLRenderer::ApplyStates(const StateList& states) { states.ForEach(StatePusher<OGLRenderer>{*this}); }

void OGLRenderer::FetchStates(const StateList& states) { states.ForEach(StatePuller<OGLRenderer>{*this}); }

// Sends the stored colour and records it, so SetCurrentColor can skip an equal one.
void OGLRenderer::SendCurrentColor() {
    glColor4f(currentColor.r, currentColor.g, currentColor.b, currentColor.a);
    driverColor = currentColor;
    driverKnown |= kHeldColor;
}

void OGLRenderer::SetLineStipple(bool on) {
    SubmitHeldDraws();
    lineStipple = on;
    SetEnabled(GL_LINE_STIPPLE, on);
}

void OGLRenderer::SetLineStipplePattern(uint16_t pattern) {
    SubmitHeldDraws();
    lineStipplePattern = pattern;
    // GL sets factor and pattern in one call, so each of the two setters passes the other's stored
    // value along.
    glLineStipple(lineStippleFactor, lineStipplePattern);
}

void OGLRenderer::SetLineStippleFactor(int32_t factor) {
    SubmitHeldDraws();
    lineStippleFactor = factor;
    glLineStipple(lineStippleFactor, lineStipplePattern);
}

}  // namespace Renderer
