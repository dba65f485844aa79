/*
 * Keeps a list of call names and one stored copy of each render state in place of any drawing. A
 * state setter adds its name to calls and copies the state into its member; the matching getter
 * adds its own name and copies the member out, so what was set can be read back. Record, Fetch and
 * their texture-unit forms do this work. Geometry, matrix, clear and draw operations leave just a
 * name and drop their arguments. Getters outside the states, apart from those for the current
 * colour and the settings, answer with a fixed value and leave no name.
 */
#pragma once
// A renderer that draws nothing: it records the name of every operation
// called on it and keeps the states set on it, so that tests can see what a
// render state pushes and fetches.

#include <string>
#include <vector>

#include "Renderer_AlphaBlendingState.h"
#include "Renderer_AlphaTestingState.h"
#include "Renderer_ColorMaskState.h"
#include "Renderer_CullingState.h"
#include "Renderer_DepthBufferState.h"
#include "Renderer_DitheringState.h"
#include "Renderer_FillingState.h"
#include "Renderer_FogState.h"
#include "Renderer_IRenderer.h"
#include "Renderer_ITexture.h"
#include "Renderer_Light.h"
#include "Renderer_LightingState.h"
#include "Renderer_LineState.h"
#include "Renderer_MaterialState.h"
#include "Renderer_NormalizeNormalsState.h"
#include "Renderer_PointState.h"
#include "Renderer_ScissorState.h"
#include "Renderer_ShadingState.h"
#include "Renderer_StencilBufferState.h"
#include "Renderer_TexturingState.h"
#include "Renderer_TriangleOffsetState.h"

namespace RenderingTest {

// Needs neither a window nor a graphics context. The list and the kept states are public: a test
// can read them, prepare them beforehand or empty the list between two steps without adding a name
// to calls. The class itself never empties the list, so names from the set-up stay in front of
// those under test unless the test clears them.
class RecordingRenderer : public Renderer::IRenderer {
public:
    // GetSettings answers 640 by 480 until SetSettings replaces the whole value. The kept states
    // are left to their own constructors.
    RecordingRenderer() : settings(640, 480) {}

    // The recorded name is a literal that has to match the one in KindTraits for the same kind
    // letter for letter. The names of this pair end without State, unlike those of the other
    // render states.
    void SetMaterial(const Renderer::Material& state) override { Record("SetMaterial", material, state); }
    void SetNormalizeNormalsState(const Renderer::NormalizeNormalsState& state) override {
        Record("SetNormalizeNormalsState", normalizeNormals, state);
    }
    void SetLightingState(const Renderer::LightingState& state) override {
        Record("SetLightingState", lighting, state);
    }
    // The eight units share one array, and the number passed here is both the index and the digit
    // in the recorded name. Setting unit 7 writes textureUnits[7], adds SetTextureUnit7State and
    // leaves the other seven entries as they were.
    void SetTextureUnit7State(const Renderer::TexturingState& state) override { RecordUnit(7, state); }
    void SetTextureUnit6State(const Renderer::TexturingState& state) override { RecordUnit(6, state); }
    void SetTextureUnit5State(const Renderer::TexturingState& state) override { RecordUnit(5, state); }
    void SetTextureUnit4State(const Renderer::TexturingState& state) override { RecordUnit(4, state); }
    void SetTextureUnit3State(const Renderer::TexturingState& state) override { RecordUnit(3, state); }
    void SetTextureUnit2State(const Renderer::TexturingState& state) override { RecordUnit(2, state); }
    void SetTextureUnit1State(const Renderer::TexturingState& state) override { RecordUnit(1, state); }
    void SetTextureUnit0State(const Renderer::TexturingState& state) override { RecordUnit(0, state); }
    void SetLineState(const Renderer::LineState& state) override { Record("SetLineState", line, state); }
    void SetPointState(const Renderer::PointState& state) override { Record("SetPointState", point, state); }
    void SetDitheringState(const Renderer::DitheringState& state) override {
        Record("SetDitheringState", dithering, state);
    }
    void SetTriangleOffsetState(const Renderer::TriangleOffsetState& state) override {
        Record("SetTriangleOffsetState", triangleOffset, state);
    }
    void SetStencilBufferState(const Renderer::StencilBufferState& state) override {
        Record("SetStencilBufferState", stencilBuffer, state);
    }
    void SetDepthBufferState(const Renderer::DepthBufferState& state) override {
        Record("SetDepthBufferState", depthBuffer, state);
    }
    void SetShadingState(const Renderer::ShadingState& state) override { Record("SetShadingState", shading, state); }
    void SetFillingState(const Renderer::FillingState& state) override { Record("SetFillingState", filling, state); }
    void SetFogState(const Renderer::FogState& state) override { Record("SetFogState", fog, state); }
    void SetCullingState(const Renderer::CullingState& state) override { Record("SetCullingState", culling, state); }
    void SetAlphaTestingState(const Renderer::AlphaTestingState& state) override {
        Record("SetAlphaTestingState", alphaTesting, state);
    }
    void SetAlphaBlendingState(const Renderer::AlphaBlendingState& state) override {
        Record("SetAlphaBlendingState", alphaBlending, state);
    }
    // The rectangle is kept as given, with no check against the size in settings.
    void SetScissorState(const Renderer::ScissorState& state) override { Record("SetScissorState", scissor, state); }
    void SetColorMaskState(const Renderer::ColorMaskState& state) override {
        Record("SetColorMaskState", colorMask, state);
    }

    // Overwrites the caller's object with the kept state. Before the first set that is the state
    // the member was constructed with, so a fetch has a value to give at any time.
    void GetMaterial(Renderer::Material& state) const override { Fetch("GetMaterial", material, state); }
    void GetNormalizeNormalsState(Renderer::NormalizeNormalsState& state) const override {
        Fetch("GetNormalizeNormalsState", normalizeNormals, state);
    }
    void GetLightingState(Renderer::LightingState& state) const override {
        Fetch("GetLightingState", lighting, state);
    }
    // Reads the same entry that SetTextureUnit7State writes. The target is a TexturingState
    // reference, so a caller's object of a derived unit type gets just that shared part filled.
    void GetTextureUnit7State(Renderer::TexturingState& state) const override { FetchUnit(7, state); }
    void GetTextureUnit6State(Renderer::TexturingState& state) const override { FetchUnit(6, state); }
    void GetTextureUnit5State(Renderer::TexturingState& state) const override { FetchUnit(5, state); }
    void GetTextureUnit4State(Renderer::TexturingState& state) const override { FetchUnit(4, state); }
    void GetTextureUnit3State(Renderer::TexturingState& state) const override { FetchUnit(3, state); }
    void GetTextureUnit2State(Renderer::TexturingState& state) const override { FetchUnit(2, state); }
    void GetTextureUnit1State(Renderer::TexturingState& state) const override { FetchUnit(1, state); }
    void GetTextureUnit0State(Renderer::TexturingState& state) const override { FetchUnit(0, state); }
    // A caller that fetches and then sets leaves GetLineState followed by SetLineState in calls,
    // which lets a test check the order as well as the fact.
    void GetLineState(Renderer::LineState& state) const override { Fetch("GetLineState", line, state); }
    void GetPointState(Renderer::PointState& state) const override { Fetch("GetPointState", point, state); }
    void GetDitheringState(Renderer::DitheringState& state) const override {
        Fetch("GetDitheringState", dithering, state);
    }
    void GetTriangleOffsetState(Renderer::TriangleOffsetState& state) const override {
        Fetch("GetTriangleOffsetState", triangleOffset, state);
    }
    void GetStencilBufferState(Renderer::StencilBufferState& state) const override {
        Fetch("GetStencilBufferState", stencilBuffer, state);
    }
    void GetDepthBufferState(Renderer::DepthBufferState& state) const override {
        Fetch("GetDepthBufferState", depthBuffer, state);
    }
    void GetShadingState(Renderer::ShadingState& state) const override { Fetch("GetShadingState", shading, state); }
    void GetFillingState(Renderer::FillingState& state) const override { Fetch("GetFillingState", filling, state); }
    void GetFogState(Renderer::FogState& state) const override { Fetch("GetFogState", fog, state); }
    void GetCullingState(Renderer::CullingState& state) const override { Fetch("GetCullingState", culling, state); }
    void GetAlphaTestingState(Renderer::AlphaTestingState& state) const override {
        Fetch("GetAlphaTestingState", alphaTesting, state);
    }
    void GetAlphaBlendingState(Renderer::AlphaBlendingState& state) const override {
        Fetch("GetAlphaBlendingState", alphaBlending, state);
    }
    void GetScissorState(Renderer::ScissorState& state) const override { Fetch("GetScissorState", scissor, state); }
    void GetColorMaskState(Renderer::ColorMaskState& state) const override {
        Fetch("GetColorMaskState", colorMask, state);
    }

    // Neither the unit nor the pointer is kept. Calls for units 0 and 3 leave two equal entries,
    // so a test can count them but not tell them apart.
    void SetTexture(int32_t, Renderer::ITexture*) override { calls.push_back("SetTexture"); }
    // Answers null even after SetTexture and adds no name, so code run against this renderer must
    // cope with finding no bound texture.
    Core::SmartPointer<Renderer::ITexture> GetTexture(int32_t) const override { return nullptr; }
    void SetLight(int32_t, Renderer::Light*) override { calls.push_back("SetLight"); }
    Core::SmartPointer<Renderer::Light> GetLight(int32_t) const override { return nullptr; }
    void SetTextureGenerationPlane(const float*) override { calls.push_back("SetTextureGenerationPlane"); }
    // The colour is kept as well as recorded, so that GetCurrentColor can return the last one set.
    void SetCurrentColor(const Math::Color& color) override {
        calls.push_back("SetCurrentColor");
        currentColor = color;
    }
    // Adds a name too, so code that saves the colour and puts it back shows as GetCurrentColor and
    // then SetCurrentColor.
    Math::Color GetCurrentColor() const override {
        calls.push_back("GetCurrentColor");
        return currentColor;
    }

    // The array setters neither read nor keep their pointers, so the memory behind them need not
    // exist, then or at the draw.
    void SetVertexArray(const float*) override { calls.push_back("SetVertexArray"); }
    void SetNormalArray(const float*) override { calls.push_back("SetNormalArray"); }
    void SetColorArray(const float*) override { calls.push_back("SetColorArray"); }
    void SetSecondaryColorArray(const float*) override { calls.push_back("SetSecondaryColorArray"); }
    void SetTexCoordArray(int32_t, const float*) override { calls.push_back("SetTexCoordArray"); }
    void SetIndexArray32(const uint32_t*) override { calls.push_back("SetIndexArray32"); }
    void SetIndexArray16(const uint16_t*) override { calls.push_back("SetIndexArray16"); }
    void SetPrimitiveType(int32_t) override { calls.push_back("SetPrimitiveType"); }
    // The same answer whatever SetPrimitiveType was given.
    int32_t GetPrimitiveType() const override { return Renderer::kPrimitiveTriangles; }
    // Draw operations touch no vertex data and check no range: a count of zero leaves a name like
    // any other.
    void DrawRange(int32_t, int32_t) override { calls.push_back("DrawRange"); }
    void Draw(int32_t) override { calls.push_back("Draw"); }
    void DrawPrimitives(int32_t, int32_t, int32_t) override { calls.push_back("DrawPrimitives"); }
    void DrawIndexedPrimitives(int32_t, int32_t, int32_t) override { calls.push_back("DrawIndexedPrimitives"); }
    void SetVertexBuffer(int32_t, Renderer::IBuffer*) override { calls.push_back("SetVertexBuffer"); }
    void SetIndexBuffer(Renderer::IBuffer*) override { calls.push_back("SetIndexBuffer"); }
    // The surface is not followed, so a null pointer does no harm here.
    void DrawSurface(Renderer::Surface*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool,
                     bool) override {
        calls.push_back("DrawSurface");
    }
    void DrawRect(float, float, float, float) override { calls.push_back("DrawRect"); }
    void SetLineStipple(bool) override { calls.push_back("SetLineStipple"); }
    // The stipple getters give fixed answers (off, 0xAAAA and a factor of 1) whatever their
    // setters were given, so a stipple setting cannot be read back.
    bool IsLineStippleEnabled() const override { return false; }
    void SetLineStipplePattern(uint16_t) override { calls.push_back("SetLineStipplePattern"); }
    uint16_t GetLineStipplePattern() const override { return 0xAAAA; }
    void SetLineStippleFactor(int32_t) override { calls.push_back("SetLineStippleFactor"); }
    int32_t GetLineStippleFactor() const override { return 1; }
    void Present() override { calls.push_back("Present"); }
    void SetViewport(const Renderer::ViewportParameters&) override { calls.push_back("SetViewport"); }
    // An empty value, not the viewport last set.
    Renderer::ViewportParameters GetViewport() const override { return {}; }
    void SetWorldMatrix(const Math::Matrix4x4&) override { calls.push_back("SetWorldMatrix"); }
    // Each matrix getter returns a newly made matrix, so code that saves and restores a matrix
    // saves this one and not the one set before.
    Math::Matrix4x4 GetWorldMatrix() const override { return {}; }
    void SetViewMatrix(const Math::Matrix4x4&) override { calls.push_back("SetViewMatrix"); }
    Math::Matrix4x4 GetViewMatrix() const override { return {}; }
    void SetProjectionMatrix(const Math::Matrix4x4&) override { calls.push_back("SetProjectionMatrix"); }
    Math::Matrix4x4 GetProjectionMatrix() const override { return {}; }
    void SetTextureMatrix(int32_t, const Math::Matrix4x4&) override { calls.push_back("SetTextureMatrix"); }
    Math::Matrix4x4 GetTextureMatrix(int32_t) const override { return {}; }
    // Reports failure and leaves the result vector unwritten, so a caller has to test the return
    // value before using the vector.
    bool Project(Math::Vector3D&, const Math::Vector3D&) const override { return false; }
    bool Unproject(Math::Vector3D&, const Math::Vector3D&) const override { return false; }
    void ClearColor(const Math::Color&) override { calls.push_back("ClearColor"); }
    void ClearDepth(float) override { calls.push_back("ClearDepth"); }
    void ClearStencil(int32_t) override { calls.push_back("ClearStencil"); }
    // Leaves the single name ClearAll, not the names of three separate clears.
    void ClearAll(const Math::Color&, float, int32_t) override { calls.push_back("ClearAll"); }
    // Writes nothing and adds no name: the buffer keeps what the caller had in it.
    void ReadPixels(uint8_t*) const override {}
    // The new value is kept but no name is added, so a change of settings does not show in calls.
    void SetSettings(const Renderer::RendererSettings& newSettings) override { settings = newSettings; }
    Renderer::RendererSettings GetSettings() const override { return settings; }
    Renderer::ConstantRecord GetConstantRecord() const override { return {}; }
    // Does not touch settings, so GetSettings reports the same mode before and after.
    void ToggleFullScreen() override { calls.push_back("ToggleFullScreen"); }
    void SetVSync(bool) override { calls.push_back("SetVSync"); }
    bool GetVSync() const override { return false; }

    // Names of the operations called, in order.
    mutable std::vector<std::string> calls;

    // KindTraits<Kind>::Kept hands out references to the state members from here to colorMask, so
    // a member that is renamed or changes its type must be changed there too.
    Renderer::Material material;
    Renderer::NormalizeNormalsState normalizeNormals;
    Renderer::LightingState lighting;
    // All eight entries have the type of unit 0. Only their TexturingState part is written and
    // read by the methods, so the index alone says which unit an entry belongs to.
    Renderer::TextureUnit0State textureUnits[8];
    Renderer::LineState line;
    Renderer::PointState point;
    Renderer::DitheringState dithering;
    Renderer::TriangleOffsetState triangleOffset;
    Renderer::StencilBufferState stencilBuffer;
    Renderer::DepthBufferState depthBuffer;
    Renderer::ShadingState shading;
    Renderer::FillingState filling;
    Renderer::FogState fog;
    Renderer::CullingState culling;
    Renderer::AlphaTestingState alphaTesting;
    Renderer::AlphaBlendingState alphaBlending;
    Renderer::ScissorState scissor;
    Renderer::ColorMaskState colorMask;
    // Opaque black until SetCurrentColor is called.
    Math::Color currentColor{0.0f, 0.0f, 0.0f, 1.0f};
    Renderer::RendererSettings settings;

private:
    // Both references must deduce the same State, so a setter paired with a member of another kind
    // does not compile. The state is copied, and the caller's object may change or go away
    // afterwards.
    template <class State>
    void Record(const char* name, State& kept, const State& state) {
        calls.push_back(name);
        kept = state;
    }
    // The getters are const, yet have to add their names; that works because calls is mutable. The
    // kept state is copied out unchanged, so fetching twice gives the same values and two names.
    template <class State>
    void Fetch(const char* name, const State& kept, State& state) const {
        calls.push_back(name);
        state = kept;
    }
    // The unit must be from 0 to 7, the size of the array. The name is put together from the
    // number: 3 gives SetTextureUnit3State, the spelling that TextureUnitTraits builds for the
    // same unit.
    void RecordUnit(int unit, const Renderer::TexturingState& state) {
        calls.push_back("SetTextureUnit" + std::to_string(unit) + "State");
        // The cast picks the assignment of the shared base, because the source is a plain
        // TexturingState and not a whole object of the entry's own type.
        static_cast<Renderer::TexturingState&>(textureUnits[unit]) = state;
    }
    // Counterpart of RecordUnit, with the same range for the unit and the same way of building the
    // name.
    void FetchUnit(int unit, Renderer::TexturingState& state) const {
        calls.push_back("GetTextureUnit" + std::to_string(unit) + "State");
        // The assignment goes through a TexturingState reference, so just the shared part of the
        // entry is copied out.
        state = textureUnits[unit];
    }
};

}  // namespace RenderingTest
