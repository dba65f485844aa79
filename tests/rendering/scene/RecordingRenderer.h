/*
 * Holds a call log, a set of current values and a list of draw snapshots for tests to inspect. A
 * test constructs the renderer, runs the code it wants to check, then reads the log, the draws or
 * the public values. ClearLog between steps empties the log and the snapshots but leaves the
 * values current. The numbered texture unit methods funnel into SetUnit and GetUnit, and both
 * Record overloads append only while logging is on. The two texture classes give the tests
 * something to bind without any image behind it, and their names turn up in the log.
 */
#pragma once
// A renderer that draws nothing and records every call, for checking the
// exact call sequences of the render queue, cameras and viewports. It keeps
// the values set through it so that getters and state fetches see them, and
// it makes itself the current renderer.

#include <cstdint>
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
#include "Renderer_LightingState.h"
#include "Renderer_Light.h"
#include "Renderer_LineState.h"
#include "Renderer_MaterialState.h"
#include "Renderer_NormalizeNormalsState.h"
#include "Renderer_PointState.h"
#include "Renderer_ScissorState.h"
#include "Renderer_ShadingState.h"
#include "Renderer_StencilBufferState.h"
#include "Renderer_TexturingState.h"
#include "Renderer_TriangleOffsetState.h"

namespace SceneTest {

// A texture that is only a name.
class NamedTexture : public Renderer::ITexture {
public:
    // The parameter hides the member of the same name, so the move takes from the argument. The
    // inherited size is set to 1 by 1, which keeps it from being zero.
    explicit NamedTexture(std::string name) : name(std::move(name)) {
        width = 1;
        height = 1;
    }

    // Format and handle are constant zero, so two of these textures can be told apart by name but
    // not by handle.
    int32_t GetFormat() const override { return 0; }
    int32_t GetType() const override { return Renderer::kTextureType2D; }
    uint32_t GetHandle() const override { return 0; }
    // There is no image data to load or drop, so both calls leave the name and the size as they
    // are.
    void Reload() override {}
    void Unload() override {}
    bool HasMipmaps() const override { return false; }
    // The pointer leads into the member string and is good only while the texture lives;
    // TextureName copies it into a string at once.
    const char* GetFileName() const override { return name.c_str(); }

private:
    std::string name;
};

// A sheet of a given size that is only a name.
class SizedTexture : public NamedTexture {
public:
    // The base constructor has already set the size to 1 by 1 when this body runs, so Resize
    // replaces it.
    SizedTexture(const char* name, int32_t sheetWidth, int32_t sheetHeight) : NamedTexture(name) {
        Resize(sheetWidth, sheetHeight);
    }
    // Public so that a test can change the size of a sheet after it was made. The values are taken
    // as given, without a range check, and nothing is logged.
    void Resize(int32_t newWidth, int32_t newHeight) {
        width = newWidth;
        height = newHeight;
    }
};

// What was current when something was drawn.
struct DrawRecord {
    // The same text that was added to the call log for this draw, arguments included, so a record
    // can be matched with its place in the log.
    std::string call;
    int32_t primitiveType = 0;
    // The meaning of this pair depends on the call. For DrawRange and Draw they are the two ends
    // of an inclusive range; for DrawPrimitives and DrawIndexedPrimitives the first is the
    // starting vertex or index and the second is the primitive count. Check the call text before
    // comparing them.
    int32_t first = 0;
    int32_t last = 0;
    // The matrices are copies, so changes made after the draw do not alter an earlier record.
    Math::Matrix4x4 world;
    Math::Matrix4x4 view;
    Math::Matrix4x4 projection;
    Math::Matrix4x4 textureMatrix;
    Math::Color color;
    // Held as text, so a record does not keep the texture alive; it reads "null" when unit 0 was
    // empty.
    std::string texture;
    const float* vertices = nullptr;
};

// There are two kinds of getter here. Those that fill in a state object are logged, since state
// fetches are part of the sequence being checked. Those that return a value, such as GetViewport
// or GetTexture, are not logged, so a test can use them without disturbing the log.
class RecordingRenderer : public Renderer::IRenderer {
public:
    RecordingRenderer(int32_t width, int32_t height);

    // Calls as "Name(arguments)", in order, while logging is on; draws are
    // counted always.
    std::vector<std::string> calls;
    // One entry for each draw that went through RecordDraw while logging was on, so the list can
    // be shorter than drawCount.
    std::vector<DrawRecord> draws;
    // Switching this off stops calls and draws from growing, but the setters still store their
    // values. Switching it on again therefore needs no state to be set anew.
    bool logging = true;
    // A running total that ClearLog does not reset. To count the draws in one stretch, take the
    // difference between two readings.
    int64_t drawCount = 0;
    // Lets the render queue draw runs of like sprites under one pass.
    bool sharesPass = false;

    // The current values and the logging flag stay as they are. A test can set up a scene, clear,
    // and check only what follows, while new draw records still show the matrices set before the
    // clear.
    void ClearLog() {
        calls.clear();
        draws.clear();
    }
    // How many recorded calls equal the text exactly.
    int Count(const std::string& call) const;
    // The calls from the first one equal to the text on (empty when absent).
    std::vector<std::string> CallsFrom(const std::string& call) const;

    // The flag is read at each call, so a test can try both answers on the same renderer.
    bool SharesPassAcrossSprites() const override { return sharesPass; }

    void SetMaterial(const Renderer::Material& state) override;
    void SetNormalizeNormalsState(const Renderer::NormalizeNormalsState& state) override;
    void SetLightingState(const Renderer::LightingState& state) override;
    // The interface has one method for each unit, and the number passed on here picks both the
    // slot and the name in the log. It has to match the method's own number, or the state would
    // land in another unit and be logged under the wrong name.
    void SetTextureUnit7State(const Renderer::TexturingState& state) override { SetUnit(7, state); }
    void SetTextureUnit6State(const Renderer::TexturingState& state) override { SetUnit(6, state); }
    void SetTextureUnit5State(const Renderer::TexturingState& state) override { SetUnit(5, state); }
    void SetTextureUnit4State(const Renderer::TexturingState& state) override { SetUnit(4, state); }
    void SetTextureUnit3State(const Renderer::TexturingState& state) override { SetUnit(3, state); }
    void SetTextureUnit2State(const Renderer::TexturingState& state) override { SetUnit(2, state); }
    void SetTextureUnit1State(const Renderer::TexturingState& state) override { SetUnit(1, state); }
    void SetTextureUnit0State(const Renderer::TexturingState& state) override { SetUnit(0, state); }
    void SetLineState(const Renderer::LineState& state) override;
    void SetPointState(const Renderer::PointState& state) override;
    void SetDitheringState(const Renderer::DitheringState& state) override;
    void SetTriangleOffsetState(const Renderer::TriangleOffsetState& state) override;
    void SetStencilBufferState(const Renderer::StencilBufferState& state) override;
    void SetDepthBufferState(const Renderer::DepthBufferState& state) override;
    void SetShadingState(const Renderer::ShadingState& state) override;
    void SetFillingState(const Renderer::FillingState& state) override;
    void SetFogState(const Renderer::FogState& state) override;
    void SetCullingState(const Renderer::CullingState& state) override;
    void SetAlphaTestingState(const Renderer::AlphaTestingState& state) override;
    void SetAlphaBlendingState(const Renderer::AlphaBlendingState& state) override;
    void SetScissorState(const Renderer::ScissorState& state) override;
    void SetColorMaskState(const Renderer::ColorMaskState& state) override;

    void GetMaterial(Renderer::Material& state) const override;
    void GetNormalizeNormalsState(Renderer::NormalizeNormalsState& state) const override;
    void GetLightingState(Renderer::LightingState& state) const override;
    // Reading goes through the same kind of funnel, so a fetch from unit 5 is logged as
    // GetTextureUnit5State.
    void GetTextureUnit7State(Renderer::TexturingState& state) const override { GetUnit(7, state); }
    void GetTextureUnit6State(Renderer::TexturingState& state) const override { GetUnit(6, state); }
    void GetTextureUnit5State(Renderer::TexturingState& state) const override { GetUnit(5, state); }
    void GetTextureUnit4State(Renderer::TexturingState& state) const override { GetUnit(4, state); }
    void GetTextureUnit3State(Renderer::TexturingState& state) const override { GetUnit(3, state); }
    void GetTextureUnit2State(Renderer::TexturingState& state) const override { GetUnit(2, state); }
    void GetTextureUnit1State(Renderer::TexturingState& state) const override { GetUnit(1, state); }
    void GetTextureUnit0State(Renderer::TexturingState& state) const override { GetUnit(0, state); }
    void GetLineState(Renderer::LineState& state) const override;
    void GetPointState(Renderer::PointState& state) const override;
    void GetDitheringState(Renderer::DitheringState& state) const override;
    void GetTriangleOffsetState(Renderer::TriangleOffsetState& state) const override;
    void GetStencilBufferState(Renderer::StencilBufferState& state) const override;
    void GetDepthBufferState(Renderer::DepthBufferState& state) const override;
    void GetShadingState(Renderer::ShadingState& state) const override;
    void GetFillingState(Renderer::FillingState& state) const override;
    void GetFogState(Renderer::FogState& state) const override;
    void GetCullingState(Renderer::CullingState& state) const override;
    void GetAlphaTestingState(Renderer::AlphaTestingState& state) const override;
    void GetAlphaBlendingState(Renderer::AlphaBlendingState& state) const override;
    void GetScissorState(Renderer::ScissorState& state) const override;
    void GetColorMaskState(Renderer::ColorMaskState& state) const override;

    void SetTexture(int32_t unit, Renderer::ITexture* texture) override;
    Core::SmartPointer<Renderer::ITexture> GetTexture(int32_t unit) const override;
    void SetLight(int32_t index, Renderer::Light* light) override;
    Core::SmartPointer<Renderer::Light> GetLight(int32_t index) const override;
    void SetTextureGenerationPlane(const float plane[4]) override;
    void SetCurrentColor(const Math::Color& color) override;
    Math::Color GetCurrentColor() const override { return currentColor; }

    void SetVertexArray(const float* positions) override;
    void SetNormalArray(const float* normals) override;
    void SetColorArray(const float* colors) override;
    void SetSecondaryColorArray(const float* colors) override;
    void SetTexCoordArray(int32_t unit, const float* coordinates) override;
    void SetIndexArray32(const uint32_t* indices) override;
    void SetIndexArray16(const uint16_t* indices) override;
    void SetPrimitiveType(int32_t type) override;
    int32_t GetPrimitiveType() const override { return primitiveType; }

    void DrawRange(int32_t first, int32_t last) override;
    void Draw(int32_t count) override;
    void DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount) override;
    void DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount) override;
    void SetVertexBuffer(int32_t stream, Renderer::IBuffer* buffer) override;
    void SetIndexBuffer(Renderer::IBuffer* buffer) override;

    void DrawSurface(Renderer::Surface* surface, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY,
                     int32_t sourceWidth, int32_t sourceHeight, bool flipHorizontally, bool flipVertically) override;
    void DrawRect(float x1, float y1, float x2, float y2) override;

    void SetLineStipple(bool on) override;
    bool IsLineStippleEnabled() const override { return lineStipple; }
    void SetLineStipplePattern(uint16_t pattern) override;
    uint16_t GetLineStipplePattern() const override { return stipplePattern; }
    void SetLineStippleFactor(int32_t factor) override;
    int32_t GetLineStippleFactor() const override { return stippleFactor; }

    void Present() override;

    void SetViewport(const Renderer::ViewportParameters& newViewport) override;
    Renderer::ViewportParameters GetViewport() const override { return viewport; }
    void SetWorldMatrix(const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetWorldMatrix() const override { return world; }
    void SetViewMatrix(const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetViewMatrix() const override { return view; }
    void SetProjectionMatrix(const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetProjectionMatrix() const override { return projection; }
    void SetTextureMatrix(int32_t unit, const Math::Matrix4x4& matrix) override;
    // The unit is used as an index without a check and must be 0 to 7. A matrix that was never set
    // comes back as Matrix4x4 constructs it.
    Math::Matrix4x4 GetTextureMatrix(int32_t unit) const override { return textureMatrices[unit]; }
    bool Project(Math::Vector3D& window, const Math::Vector3D& object) const override;
    bool Unproject(Math::Vector3D& object, const Math::Vector3D& window) const override;

    void ClearColor(const Math::Color& color) override;
    void ClearDepth(float depth) override;
    void ClearStencil(int32_t value) override;
    void ClearAll(const Math::Color& color, float depth, int32_t stencil) override;
    void ReadPixels(uint8_t* destination) const override;

    // Replaces the settings as a whole, the vertical sync flag included, and is not logged. The
    // viewport stays as it was, but ReadPixels uses the new size from then on.
    void SetSettings(const Renderer::RendererSettings& newSettings) override { settings = newSettings; }
    Renderer::RendererSettings GetSettings() const override { return settings; }
    // A newly default-constructed record each time; nothing set through this renderer changes it.
    Renderer::ConstantRecord GetConstantRecord() const override { return Renderer::ConstantRecord(); }
    void ToggleFullScreen() override;
    void SetVSync(bool on) override;
    bool GetVSync() const override { return settings.verticalSync; }

    // The values last set, for the tests to read.
    Renderer::ScissorState scissor;
    // Starts at the size given to the constructor; SetViewport then replaces it as a whole,
    // position included.
    Renderer::ViewportParameters viewport;
    Math::Matrix4x4 world;
    Math::Matrix4x4 view;
    Math::Matrix4x4 projection;
    // One matrix for each of the eight units that have texturing state. The texture bindings below
    // have 32 slots, so a unit such as 12 is valid for SetTexture but not for SetTextureMatrix.
    Math::Matrix4x4 textureMatrices[8];
    Math::Color currentColor;
    Core::SmartPointer<Renderer::ITexture> textures[32];
    // Borrowed from the caller: the renderer neither copies nor frees the array. It is null until
    // SetVertexArray is called.
    const float* vertexArray = nullptr;
    // Draw records carry this starting value until SetPrimitiveType is called.
    int32_t primitiveType = 4;

private:
    // Takes text put together from arguments. Testing the flag here as well means that a caller
    // which has not tested it still adds nothing while logging is off.
    void Record(const std::string& call) {
        if (logging)
            calls.push_back(call);
    }
    // Serves plain names given as literals. With logging off no std::string is made from them;
    // without this overload each such call would first build a temporary one.
    void Record(const char* call) {
        if (logging)
            calls.emplace_back(call);
    }
    // The call text arrives complete, and the two numbers go into the record unchanged, so each
    // draw method decides what they mean.
    void RecordDraw(const std::string& call, int32_t first, int32_t last);
    void SetUnit(int unit, const Renderer::TexturingState& state);
    void GetUnit(int unit, Renderer::TexturingState& state) const;

    // Also holds the vertical sync flag, so that SetVSync and GetVSync need no member of their
    // own.
    Renderer::RendererSettings settings;
    Renderer::Material material;
    Renderer::NormalizeNormalsState normalizeNormals;
    Renderer::LightingState lighting;
    // All eight slots use the unit 0 type, which provides the Reset that the constructor calls.
    // SetUnit and GetUnit exchange only the TexturingState base with callers, so the type of the
    // slot does not show outside.
    Renderer::TextureUnit0State units[8];
    Renderer::LineState line;
    Renderer::PointState point;
    Renderer::DitheringState dithering;
    Renderer::TriangleOffsetState triangleOffset;
    Renderer::StencilBufferState stencil;
    Renderer::DepthBufferState depth;
    Renderer::ShadingState shading;
    Renderer::FillingState filling;
    Renderer::FogState fog;
    Renderer::CullingState culling;
    Renderer::AlphaTestingState alphaTesting;
    Renderer::AlphaBlendingState alphaBlending;
    Renderer::ColorMaskState colorMask;
    bool lineStipple = false;
    // The pattern and the factor are independent of the on/off flag: setting either one does not
    // turn stippling on, and turning it off does not lose them.
    uint16_t stipplePattern = 0xAAAA;
    int32_t stippleFactor = 1;
};

// The name a texture is recorded under.
std::string TextureName(const Renderer::ITexture* texture);

}  // namespace SceneTest
