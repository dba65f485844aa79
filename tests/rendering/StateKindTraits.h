/*
 * Gives typed tests one uniform view of each render-state kind, so that a single test body can run
 * over the whole StateKinds list. For a kind, Defaults and Modified build fresh states, kSetter
 * and kGetter hold the names that RecordingRenderer adds to calls, and Kept leads to the member
 * where it stores the state. A test can thus push a modified state, look for the setter's name and
 * compare the kept copy, or fill the kept copy and fetch it. The names and members must stay in
 * step with RecordingRenderer.
 */
#pragma once
// Per render-state kind: the specified defaults, a state whose every value
// differs from them, the renderer operations it goes through and where the
// recording renderer keeps it.

#include <gtest/gtest.h>

#include <string>

#include "RecordingRenderer.h"

namespace RenderingTest {

using namespace Renderer;

// Integer arguments, such as the four ones of the fog defaults, become floats on the way in.
inline Math::Color MakeColor(float r, float g, float b, float a) { return Math::Color(r, g, b, a); }

// Declared without a body, so using a kind that has no specialisation stops the build instead of
// testing nothing.
template <class Kind>
struct KindTraits;

// The pattern that the other specialisations follow: two state builders, two names and the way to
// the kept copy.
template <>
struct KindTraits<Material> {
    // Three of the four groups of four are 0, 0, 0, 1; the first is 0.2, 0.2, 0.2, 1, and the
    // single last value is 0.
    static Material Defaults() {
        return Material(0.2f, 0.2f, 0.2f, 1.0f, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0.0f);
    }
    // The seventeen values also differ from one another, so two values swapped on the way through
    // a renderer would show, not just one that was lost.
    static Material Modified() {
        return Material(0.1f, 0.15f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f, 0.55f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f,
                        0.85f, 0.9f, 17.0f);
    }
    // Must equal the literal in RecordingRenderer::SetMaterial, which has no State at its end.
    static constexpr const char* kSetter = "SetMaterial";
    static constexpr const char* kGetter = "GetMaterial";
    // Returns a reference, not a copy: a test can read the state or write it beforehand without
    // adding a name to calls.
    static Material& Kept(RecordingRenderer& renderer) { return renderer.material; }
};

template <>
struct KindTraits<NormalizeNormalsState> {
    // No value is written out here; what the constructor gives is taken as the default.
    static NormalizeNormalsState Defaults() { return NormalizeNormalsState(); }
    static NormalizeNormalsState Modified() {
        NormalizeNormalsState state;
        state.enabled = true;
        return state;
    }
    static constexpr const char* kSetter = "SetNormalizeNormalsState";
    static constexpr const char* kGetter = "GetNormalizeNormalsState";
    static NormalizeNormalsState& Kept(RecordingRenderer& renderer) { return renderer.normalizeNormals; }
};

template <>
struct KindTraits<LightingState> {
    // Each field is set explicitly, so these values do not depend on the constructor and can be
    // held against it.
    static LightingState Defaults() {
        LightingState state;
        state.modelAmbient = MakeColor(0.2f, 0.2f, 0.2f, 1.0f);
        state.localViewer = true;
        state.enabled = false;
        return state;
    }
    // Both flags are the reverse of the defaults, and the four colour channels all differ, so
    // mixed-up channels would show.
    static LightingState Modified() {
        LightingState state;
        state.modelAmbient = MakeColor(0.1f, 0.3f, 0.5f, 0.7f);
        state.localViewer = false;
        state.enabled = true;
        return state;
    }
    static constexpr const char* kSetter = "SetLightingState";
    static constexpr const char* kGetter = "GetLightingState";
    static LightingState& Kept(RecordingRenderer& renderer) { return renderer.lighting; }
};

// Shared by all unit numbers: the values are the same for each, and only the names and the array
// index depend on Unit.
template <int Unit>
struct TextureUnitTraits {
    using Kind = TextureUnitState<Unit>;
    // Both wrap directions repeat by default, so these values alone could not reveal S and T being
    // swapped.
    static Kind Defaults() {
        Kind state;
        state.environmentMode = kEnvironmentDecal;
        state.filter = kFilterNearest;
        state.wrapS = kWrapRepeat;
        state.wrapT = kWrapRepeat;
        state.enabled = false;
        state.coordinateGeneration = 0;
        state.oneDimensional = false;
        return state;
    }
    // The two wrap modes differ from each other as well as from the default, so a swap of S and T
    // shows.
    static Kind Modified() {
        Kind state;
        state.environmentMode = kEnvironmentModulate;
        state.filter = kFilterLinear;
        state.wrapS = kWrapClampToEdge;
        state.wrapT = kWrapClampToBorder;
        state.enabled = true;
        state.coordinateGeneration = 1;
        state.oneDimensional = true;
        return state;
    }
    // Built from the unit number in the same way as in RecordingRenderer::RecordUnit: Unit 5 gives
    // SetTextureUnit5State. The two must change together.
    static inline const std::string kSetterName = "SetTextureUnit" + std::to_string(Unit) + "State";
    static inline const std::string kGetterName = "GetTextureUnit" + std::to_string(Unit) + "State";
    // Returns the shared TexturingState part of the entry, since the array holds the type of unit
    // 0 whatever Unit is. A comparison through it covers the shared fields.
    static TexturingState& Kept(RecordingRenderer& renderer) { return renderer.textureUnits[Unit]; }
};

// Matches a TextureUnitState of any unit number and inherits the builders and Kept, so the units
// need no specialisation each.
template <int Unit>
struct KindTraits<TextureUnitState<Unit>> : TextureUnitTraits<Unit> {
    static inline const char* kSetter = TextureUnitTraits<Unit>::kSetterName.c_str();
    static inline const char* kGetter = TextureUnitTraits<Unit>::kGetterName.c_str();
};

template <>
struct KindTraits<LineState> {
    static LineState Defaults() { return LineState(); }
    // The one field set here; a fractional width would show a conversion to a whole number along
    // the way, as 3.5 would become 3.
    static LineState Modified() {
        LineState state;
        state.width = 3.5f;
        return state;
    }
    static constexpr const char* kSetter = "SetLineState";
    static constexpr const char* kGetter = "GetLineState";
    static LineState& Kept(RecordingRenderer& renderer) { return renderer.line; }
};

template <>
struct KindTraits<PointState> {
    static PointState Defaults() { return PointState(); }
    static PointState Modified() {
        PointState state;
        state.size = 4.0f;
        return state;
    }
    static constexpr const char* kSetter = "SetPointState";
    static constexpr const char* kGetter = "GetPointState";
    static PointState& Kept(RecordingRenderer& renderer) { return renderer.point; }
};

template <>
struct KindTraits<DitheringState> {
    // Dithering is on by default, so here the modified state is the one that switches it off.
    static DitheringState Defaults() {
        DitheringState state;
        state.enabled = true;
        return state;
    }
    static DitheringState Modified() {
        DitheringState state;
        state.enabled = false;
        return state;
    }
    static constexpr const char* kSetter = "SetDitheringState";
    static constexpr const char* kGetter = "GetDitheringState";
    static DitheringState& Kept(RecordingRenderer& renderer) { return renderer.dithering; }
};

template <>
struct KindTraits<TriangleOffsetState> {
    static TriangleOffsetState Defaults() { return TriangleOffsetState(); }
    // Factor and units get different numbers, 1.5 and 2, so that one stored in place of the other
    // is noticed.
    static TriangleOffsetState Modified() {
        TriangleOffsetState state;
        state.factor = 1.5f;
        state.units = 2.0f;
        state.enabled = true;
        return state;
    }
    static constexpr const char* kSetter = "SetTriangleOffsetState";
    static constexpr const char* kGetter = "GetTriangleOffsetState";
    static TriangleOffsetState& Kept(RecordingRenderer& renderer) { return renderer.triangleOffset; }
};

template <>
struct KindTraits<StencilBufferState> {
    // By default the test lets everything pass, keeps the stored value on each outcome and has all
    // 32 bits of both masks set.
    static StencilBufferState Defaults() {
        StencilBufferState state;
        state.function = kCompareAlways;
        state.failOperation = kStencilKeep;
        state.depthFailOperation = kStencilKeep;
        state.depthPassOperation = kStencilKeep;
        state.reference = 0;
        state.compareMask = 0xFFFFFFFFu;
        state.writeMask = 0xFFFFFFFFu;
        state.enabled = false;
        return state;
    }
    // The three operations all differ, so a mix-up of the fail, depth-fail and depth-pass cases
    // shows. The masks 0x0F and 0xF0 have no bit in common for the same reason, and the reference
    // 3 lies within the compare mask.
    static StencilBufferState Modified() {
        StencilBufferState state;
        state.function = kCompareEqual;
        state.failOperation = kStencilZero;
        state.depthFailOperation = kStencilIncrement;
        state.depthPassOperation = kStencilInvert;
        state.reference = 3;
        state.compareMask = 0x0F;
        state.writeMask = 0xF0;
        state.enabled = true;
        return state;
    }
    static constexpr const char* kSetter = "SetStencilBufferState";
    static constexpr const char* kGetter = "GetStencilBufferState";
    static StencilBufferState& Kept(RecordingRenderer& renderer) { return renderer.stencilBuffer; }
};

template <>
struct KindTraits<DepthBufferState> {
    // Testing and writing are separate flags, and both start on.
    static DepthBufferState Defaults() {
        DepthBufferState state;
        state.function = kCompareLess;
        state.testEnabled = true;
        state.writesEnabled = true;
        return state;
    }
    // Both flags go off, and the comparison turns into the exact opposite of the default: greater
    // or equal against less.
    static DepthBufferState Modified() {
        DepthBufferState state;
        state.function = kCompareGreaterOrEqual;
        state.testEnabled = false;
        state.writesEnabled = false;
        return state;
    }
    static constexpr const char* kSetter = "SetDepthBufferState";
    static constexpr const char* kGetter = "GetDepthBufferState";
    static DepthBufferState& Kept(RecordingRenderer& renderer) { return renderer.depthBuffer; }
};

template <>
struct KindTraits<ShadingState> {
    static ShadingState Defaults() {
        ShadingState state;
        state.mode = kShadingSmooth;
        return state;
    }
    // With a single field, the other mode is all that the modified state can change.
    static ShadingState Modified() {
        ShadingState state;
        state.mode = kShadingFlat;
        return state;
    }
    static constexpr const char* kSetter = "SetShadingState";
    static constexpr const char* kGetter = "GetShadingState";
    static ShadingState& Kept(RecordingRenderer& renderer) { return renderer.shading; }
};

template <>
struct KindTraits<FillingState> {
    static FillingState Defaults() {
        FillingState state;
        state.mode = kFillSolid;
        return state;
    }
    static FillingState Modified() {
        FillingState state;
        state.mode = kFillLines;
        return state;
    }
    static constexpr const char* kSetter = "SetFillingState";
    static constexpr const char* kGetter = "GetFillingState";
    static FillingState& Kept(RecordingRenderer& renderer) { return renderer.filling; }
};

template <>
struct KindTraits<FogState> {
    // The linear mode works from start and end, here 0 to 100; density matters to the exponential
    // modes and is 0.
    static FogState Defaults() {
        FogState state;
        state.mode = kFogLinear;
        state.color = MakeColor(1, 1, 1, 1);
        state.start = 0.0f;
        state.end = 100.0f;
        state.density = 0.0f;
        state.enabled = false;
        return state;
    }
    // Moves to an exponential mode but changes start and end too, although that mode does not use
    // them, because each field has to survive the trip. The four colour channels differ from one
    // another.
    static FogState Modified() {
        FogState state;
        state.mode = kFogSquaredExponential;
        state.color = MakeColor(0.5f, 0.25f, 0.125f, 0.75f);
        state.start = 5.0f;
        state.end = 50.0f;
        state.density = 0.3f;
        state.enabled = true;
        return state;
    }
    static constexpr const char* kSetter = "SetFogState";
    static constexpr const char* kGetter = "GetFogState";
    static FogState& Kept(RecordingRenderer& renderer) { return renderer.fog; }
};

template <>
struct KindTraits<CullingState> {
    // Culling of back faces is on by default, so the modified state has to switch it off as well
    // as change the side.
    static CullingState Defaults() {
        CullingState state;
        state.mode = kCullBack;
        state.enabled = true;
        return state;
    }
    static CullingState Modified() {
        CullingState state;
        state.mode = kCullFront;
        state.enabled = false;
        return state;
    }
    static constexpr const char* kSetter = "SetCullingState";
    static constexpr const char* kGetter = "GetCullingState";
    static CullingState& Kept(RecordingRenderer& renderer) { return renderer.culling; }
};

template <>
struct KindTraits<AlphaTestingState> {
    // Even when enabled, the default comparison lets every fragment pass; the reference counts
    // only once the function changes.
    static AlphaTestingState Defaults() {
        AlphaTestingState state;
        state.function = kCompareAlways;
        state.reference = 0.0f;
        state.enabled = false;
        return state;
    }
    static AlphaTestingState Modified() {
        AlphaTestingState state;
        state.function = kCompareGreater;
        state.reference = 0.5f;
        state.enabled = true;
        return state;
    }
    static constexpr const char* kSetter = "SetAlphaTestingState";
    static constexpr const char* kGetter = "GetAlphaTestingState";
    static AlphaTestingState& Kept(RecordingRenderer& renderer) { return renderer.alphaTesting; }
};

template <>
struct KindTraits<AlphaBlendingState> {
    // The usual transparency factors, but switched off: once enabled, a source alpha of 0.25 takes
    // a quarter of the source and three quarters of the destination.
    static AlphaBlendingState Defaults() {
        AlphaBlendingState state;
        state.sourceFactor = kBlendSourceAlpha;
        state.destinationFactor = kBlendOneMinusSourceAlpha;
        state.enabled = false;
        return state;
    }
    static AlphaBlendingState Modified() {
        AlphaBlendingState state;
        state.sourceFactor = kBlendOne;
        state.destinationFactor = kBlendDestinationColor;
        state.enabled = true;
        return state;
    }
    static constexpr const char* kSetter = "SetAlphaBlendingState";
    static constexpr const char* kGetter = "GetAlphaBlendingState";
    static AlphaBlendingState& Kept(RecordingRenderer& renderer) { return renderer.alphaBlending; }
};

template <>
struct KindTraits<ScissorState> {
    // The rectangle is fixed at 640 by 480, the size RecordingRenderer starts with. It is not read
    // from the settings, so a change of one does not carry over to the other.
    static ScissorState Defaults() {
        ScissorState state;
        state.x = 0;
        state.y = 0;
        state.width = 640;
        state.height = 480;
        state.enabled = false;
        return state;
    }
    // Four different numbers, so that a swapped position and size, or x and y, would show.
    static ScissorState Modified() {
        ScissorState state;
        state.x = 10;
        state.y = 20;
        state.width = 30;
        state.height = 40;
        state.enabled = true;
        return state;
    }
    static constexpr const char* kSetter = "SetScissorState";
    static constexpr const char* kGetter = "GetScissorState";
    static ScissorState& Kept(RecordingRenderer& renderer) { return renderer.scissor; }
};

template <>
struct KindTraits<ColorMaskState> {
    static ColorMaskState Defaults() { return ColorMaskState(); }
    // All four channels are turned off, which differs from the defaults only as long as the
    // constructor leaves each of them on.
    static ColorMaskState Modified() {
        ColorMaskState state;
        state.red = false;
        state.green = false;
        state.blue = false;
        state.alpha = false;
        return state;
    }
    static constexpr const char* kSetter = "SetColorMaskState";
    static constexpr const char* kGetter = "GetColorMaskState";
    // Refers to the member itself, so a mask written here is what the next GetColorMaskState
    // returns.
    static ColorMaskState& Kept(RecordingRenderer& renderer) { return renderer.colorMask; }
};

using StateKinds = testing::Types<Material, NormalizeNormalsState, LightingState, TextureUnit7State,
                                  TextureUnit6State, TextureUnit5State, TextureUnit4State, TextureUnit3State,
                                  TextureUnit2State, TextureUnit1State, TextureUnit0State, LineState, PointState,
                                  DitheringState, TriangleOffsetState, StencilBufferState, DepthBufferState,
                                  ShadingState, FillingState, FogState, CullingState, AlphaTestingState,
                                  AlphaBlendingState, ScissorState, ColorMaskState>;

}  // namespace RenderingTest
