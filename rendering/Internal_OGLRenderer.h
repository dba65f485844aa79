#pragma once
// The renderer over OpenGL 1.x: the fixed-function pipeline, GLU and an SDL
// OpenGL context on the rendering application's window. It keeps the
// current value of every render-state kind, the bound textures, lights,
// client arrays, matrices and viewport, switches the display for full screen
// and owns the texture cache. Every call runs on the main thread with its
// context current.

#include <array>
#include <list>
#include <memory>
#include <vector>

#include "Renderer_AdapterInformation.h"
#include "Renderer_AlphaBlendingState.h"
#include "Renderer_AlphaTestingState.h"
#include "Renderer_ColorMaskState.h"
#include "Renderer_CullingState.h"
#include "Renderer_DepthBufferState.h"
#include "Renderer_DitheringState.h"
#include "Renderer_Extensions.h"
#include "Renderer_FillingState.h"
#include "Renderer_FogState.h"
#include "Renderer_IBuffer.h"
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
#include "Renderer_Surface.h"
#include "Renderer_TexturingState.h"
#include "Renderer_TriangleOffsetState.h"

namespace Renderer {

class TextureCache;
struct HeldCorners;
struct HeldDrawMatrices;

// Whether the current renderer's OpenGL extension list has the name.
bool IsExtensionSupported(const char* name);

// Called before code outside the renderer makes, fills or deletes texture
// objects: the current renderer's held draws go to the driver first, and it
// forgets which textures the driver has bound.
void BeforeTextureObjectChange();

// A raster operation queued until the next Present.
class RasterCommand : public Core::Object {
public:
    virtual void Execute(IRenderer& renderer) = 0;
};

// Copies a region of a surface to the back buffer. The region is limited to
// the surface and the destination clipped to the viewport; clipping keeps
// the source aligned with what is drawn.
class DrawSurfaceCommand : public RasterCommand {
public:
    DrawSurfaceCommand(Surface* surface, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                       int32_t sourceHeight, bool flipHorizontally, bool flipVertically);

    void Execute(IRenderer& renderer) override;

private:
    Core::SmartPointer<Surface> surface;
    int32_t x;
    int32_t y;
    int32_t sourceX;
    int32_t sourceY;
    int32_t sourceWidth;
    int32_t sourceHeight;
    bool flipHorizontally;
    bool flipVertically;
};

// What UploadLight sends for one light.
struct LightParameters {
    enum Kind : int32_t { kPoint = 0, kSpot = 1, kDirectional = 2 };

    int32_t kind = kDirectional;
    Math::Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Color specular{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Vector3D position{0.0f, 0.0f, 0.0f};
    Math::Vector3D direction{0.0f, 0.0f, -1.0f};
    float exponent = 0.0f;
    float cutOff = 180.0f;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    bool enabled = false;
};

class OGLRenderer final : public IRenderer {
public:
    static constexpr int32_t kTextureSlots = 32;
    static constexpr int32_t kLightSlots = 8;
    static constexpr int32_t kTextureMatrices = 8;
    static constexpr int32_t kVertexStreams = 16;
    // Sprites of a run held in one go.
    static constexpr size_t kSpritesHeldAtOnce = 64;

    // Builds the renderer on the settings' window and makes it the current
    // renderer.
    static Core::SmartPointer<IRenderer> Create(const RendererSettings& settings);
    ~OGLRenderer() override;

    void SetMaterial(const Material& state) override;
    void SetNormalizeNormalsState(const NormalizeNormalsState& state) override;
    void SetLightingState(const LightingState& state) override;
    void SetTextureUnit7State(const TexturingState& state) override { SetTextureUnitState(7, state); }
    void SetTextureUnit6State(const TexturingState& state) override { SetTextureUnitState(6, state); }
    void SetTextureUnit5State(const TexturingState& state) override { SetTextureUnitState(5, state); }
    void SetTextureUnit4State(const TexturingState& state) override { SetTextureUnitState(4, state); }
    void SetTextureUnit3State(const TexturingState& state) override { SetTextureUnitState(3, state); }
    void SetTextureUnit2State(const TexturingState& state) override { SetTextureUnitState(2, state); }
    void SetTextureUnit1State(const TexturingState& state) override { SetTextureUnitState(1, state); }
    void SetTextureUnit0State(const TexturingState& state) override { SetTextureUnit0(state); }
    void SetLineState(const LineState& state) override;
    void SetPointState(const PointState& state) override;
    void SetDitheringState(const DitheringState& state) override;
    void SetTriangleOffsetState(const TriangleOffsetState& state) override;
    void SetStencilBufferState(const StencilBufferState& state) override;
    void SetDepthBufferState(const DepthBufferState& state) override;
    void SetShadingState(const ShadingState& state) override;
    void SetFillingState(const FillingState& state) override;
    void SetFogState(const FogState& state) override;
    void SetCullingState(const CullingState& state) override;
    void SetAlphaTestingState(const AlphaTestingState& state) override;
    void SetAlphaBlendingState(const AlphaBlendingState& state) override;
    void SetScissorState(const ScissorState& state) override;
    void SetColorMaskState(const ColorMaskState& state) override;

    void GetMaterial(Material& state) const override { state = *material; }
    void GetNormalizeNormalsState(NormalizeNormalsState& state) const override { state = *normalizeNormals; }
    void GetLightingState(LightingState& state) const override { state = *lighting; }
    void GetTextureUnit7State(TexturingState& state) const override { state = *textureUnits[7]; }
    void GetTextureUnit6State(TexturingState& state) const override { state = *textureUnits[6]; }
    void GetTextureUnit5State(TexturingState& state) const override { state = *textureUnits[5]; }
    void GetTextureUnit4State(TexturingState& state) const override { state = *textureUnits[4]; }
    void GetTextureUnit3State(TexturingState& state) const override { state = *textureUnits[3]; }
    void GetTextureUnit2State(TexturingState& state) const override { state = *textureUnits[2]; }
    void GetTextureUnit1State(TexturingState& state) const override { state = *textureUnits[1]; }
    void GetTextureUnit0State(TexturingState& state) const override { state = *textureUnits[0]; }
    void GetLineState(LineState& state) const override { state = *line; }
    void GetPointState(PointState& state) const override { state = *point; }
    void GetDitheringState(DitheringState& state) const override { state = *dithering; }
    void GetTriangleOffsetState(TriangleOffsetState& state) const override { state = *triangleOffset; }
    void GetStencilBufferState(StencilBufferState& state) const override { state = *stencilBuffer; }
    void GetDepthBufferState(DepthBufferState& state) const override { state = *depthBuffer; }
    void GetShadingState(ShadingState& state) const override { state = *shading; }
    void GetFillingState(FillingState& state) const override { state = *filling; }
    void GetFogState(FogState& state) const override { state = *fog; }
    void GetCullingState(CullingState& state) const override { state = *culling; }
    void GetAlphaTestingState(AlphaTestingState& state) const override { state = *alphaTesting; }
    void GetAlphaBlendingState(AlphaBlendingState& state) const override { state = *alphaBlending; }
    void GetScissorState(ScissorState& state) const override { state = *scissor; }
    void GetColorMaskState(ColorMaskState& state) const override { state = *colorMask; }

    void SetTexture(int32_t unit, ITexture* texture) override;
    Core::SmartPointer<ITexture> GetTexture(int32_t unit) const override;
    void SetLight(int32_t index, Light* light) override;
    Core::SmartPointer<Light> GetLight(int32_t index) const override;
    void SetTextureGenerationPlane(const float plane[4]) override;
    void SetCurrentColor(const Math::Color& color) override;
    Math::Color GetCurrentColor() const override { return currentColor; }
    void ApplyStates(const StateList& states) override;
    void FetchStates(const StateList& states) override;

    void SetVertexArray(const float* positions) override;
    void SetNormalArray(const float* normals) override;
    void SetColorArray(const float* colors) override;
    void SetSecondaryColorArray(const float* colors) override;
    void SetTexCoordArray(int32_t unit, const float* coordinates) override;
    void SetIndexArray32(const uint32_t* indices) override;
    void SetIndexArray16(const uint16_t* indices) override;
    void SetPrimitiveType(int32_t type) override { primitiveType = type; }
    int32_t GetPrimitiveType() const override { return primitiveType; }

    void DrawRange(int32_t first, int32_t last) override;
    void Draw(int32_t count) override;
    void DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount) override;
    void DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount) override;
    void SetVertexBuffer(int32_t stream, IBuffer* buffer) override;
    void SetIndexBuffer(IBuffer* buffer) override;

    void DrawSurface(Surface* surface, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                     int32_t sourceHeight, bool flipHorizontally, bool flipVertically) override;
    void DrawRect(float x1, float y1, float x2, float y2) override;

    void SetLineStipple(bool on) override;
    bool IsLineStippleEnabled() const override { return lineStipple; }
    void SetLineStipplePattern(uint16_t pattern) override;
    uint16_t GetLineStipplePattern() const override { return lineStipplePattern; }
    void SetLineStippleFactor(int32_t factor) override;
    int32_t GetLineStippleFactor() const override { return lineStippleFactor; }

    void Present() override;
    void SubmitHeldDraws() override;
    // Coalescing of like draws, on by default; off, every draw goes to the
    // driver as it comes (the picture is the same).
    void SetDrawCoalescing(bool on);
    bool IsDrawCoalescing() const { return coalescing; }
    // On by default; off, the queue saves, applies and restores for every
    // sprite.
    void SetPassSharing(bool on) { passSharing = on; }
    bool SharesPassAcrossSprites() const override { return passSharing; }
    void DrawRangeForEach(const SpriteInstance* sprites, size_t count, int32_t first, int32_t last) override;
    void DrawPlanarSprites(const PlanarSprite* sprites, size_t count, int32_t first, int32_t last) override;
    // Held draws not yet handed to the driver: their distinct corners, and
    // three indices for each triangle.
    int32_t GetHeldVertexCount() const { return heldVertexCount; }
    int32_t GetHeldIndexCount() const { return heldIndexCount; }
    // Texture objects were made or deleted: bindings are sent again.
    void ForgetDriverTextures();

    void SetViewport(const ViewportParameters& parameters) override;
    ViewportParameters GetViewport() const override;
    void SetWorldMatrix(const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetWorldMatrix() const override { return world; }
    void SetViewMatrix(const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetViewMatrix() const override { return view; }
    void SetProjectionMatrix(const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetProjectionMatrix() const override { return projection; }
    void SetTextureMatrix(int32_t unit, const Math::Matrix4x4& matrix) override;
    Math::Matrix4x4 GetTextureMatrix(int32_t unit) const override;
    bool Project(Math::Vector3D& window, const Math::Vector3D& object) const override;
    bool Unproject(Math::Vector3D& object, const Math::Vector3D& window) const override;

    void ClearColor(const Math::Color& color) override;
    void ClearDepth(float depth) override;
    void ClearStencil(int32_t value) override;
    void ClearAll(const Math::Color& color, float depth, int32_t stencil) override;
    void ReadPixels(uint8_t* destination) const override;

    void SetSettings(const RendererSettings& newSettings) override { settings = newSettings; }
    RendererSettings GetSettings() const override { return settings; }
    ConstantRecord GetConstantRecord() const override { return ConstantRecord(); }
    void ToggleFullScreen() override;
    void SetVSync(bool on) override;
    bool GetVSync() const override { return settings.verticalSync; }

    // The texture-unit application on the active unit: nothing without a
    // texture kept for it; else target, filters, environment, wrapping and
    // coordinate generation.
    void ApplyTextureUnit(const TexturingState& state);
    void ApplyTextureUnit(const TexturingState& state, const ITexture& texture);
    // Light indices outside 0..7 do nothing.
    void UploadLight(int32_t index, const LightParameters& parameters);
    void ExecuteRasterCommands();
    void FillExtensionLists();
    void FillWindowSystemExtensions();
    void DetectCapabilities();

    bool HasMultitexture() const { return multitexture; }
    int32_t GetTextureUnitCount() const { return textureUnitCount; }
    bool HasSwapControl() const { return swapControl; }
    int32_t GetActiveUnit() const { return activeUnit; }
    size_t GetRasterCommandCount() const { return rasterCommands.size(); }
    const ExtensionList& GetGLExtensions() const { return glExtensions; }
    const ExtensionList& GetGLUExtensions() const { return gluExtensions; }
    const ExtensionList& GetWindowSystemExtensions() const { return windowSystemExtensions; }

private:
    // The shape of gluProject and gluUnProject.
    using GluMapping = int (*)(double, double, double, const double*, const double*, const int*, double*, double*,
                               double*);

    explicit OGLRenderer(const RendererSettings& settings);

    bool MapPoint(GluMapping mapping, Math::Vector3D& result, const Math::Vector3D& point) const;

    // Kinds of change that wait while draws are held: their bits in
    // heldChanges (waiting) and driverKnown (the driver's value is known).
    enum HeldKind : uint32_t {
        kHeldDepthBuffer = 1u << 0,
        kHeldAlphaBlending = 1u << 1,
        kHeldAlphaTesting = 1u << 2,
        kHeldLighting = 1u << 3,
        kHeldCulling = 1u << 4,
        kHeldUnit0State = 1u << 5,
        kHeldUnit0Texture = 1u << 6,
        kHeldModelView = 1u << 7,
        kHeldTextureMatrix0 = 1u << 8,
        kHeldColor = 1u << 9,
        kHeldProjection = 1u << 10,
    };
    // The changes held vertices carry: they wait without ending the run.
    static constexpr uint32_t kHeldInVertices = kHeldProjection | kHeldModelView | kHeldTextureMatrix0 | kHeldColor;

    // A client array as the driver has it.
    struct DriverArray {
        const void* pointer = nullptr;
        int32_t size = 0;
        bool known = false;
    };

    // The client arrays of one draw; sizes are components per element.
    struct ArraySet {
        const float* vertices = nullptr;
        int32_t vertexSize = 3;
        const float* normals = nullptr;
        const float* colors = nullptr;
        const float* secondaryColors = nullptr;
        std::array<const float*, kTextureMatrices> texCoords{};
        int32_t texCoordSize = 2;
    };

    void SetTextureUnitState(int32_t unit, const TexturingState& state);
    void SetTextureUnit0(const TexturingState& state);
    // With multitexturing and a unit the pipeline has, the unit becomes
    // active; otherwise unit 0 is recorded and the pipeline left as it is.
    void ChooseActiveUnit(int32_t unit);
    // The driver's active texture unit, switched only when it differs.
    void UseDriverUnit(int32_t unit);
    void UseDriverClientUnit(int32_t unit);
    // Binds the texture (or nothing) on a unit unless the driver has it.
    void BindOnDriverUnit(int32_t unit, const ITexture* texture);
    void UpdateModelView();
    void LoadModelView();
    void LoadTextureMatrix0();
    void LoadProjection();
    void SendCurrentColor();
    void SendDepthBufferState();
    void SendAlphaBlendingState();
    void SendAlphaTestingState();
    void SendLightingState();
    void SendCullingState();
    void SendUnit0State();
    // While draws are held a change of the kind is marked (or unmarked when
    // the driver holds that value again) and true returned: nothing is sent.
    // Without held draws, true only when the driver holds the value already.
    bool HoldChange(uint32_t kind, bool driverHasIt);
    void SendHeldChanges();
    // Draws count elements from first of the current arrays.
    void DrawArrays();
    bool CanHoldDraw() const;
    // All CanHoldDraw asks but the matrices, for a draw of elementCount.
    bool CanHoldArrays(int32_t elementCount) const;
    // Holds sprites, at most kSpritesHeldAtOnce, from the first on while the
    // held run can take them; returns how many it took.
    size_t HoldSprites(const SpriteInstance* sprites, size_t spriteCount, int32_t firstElement, int32_t lastElement);
    size_t HoldPlanarSprites(const PlanarSprite* sprites, size_t spriteCount, int32_t firstElement,
                             int32_t lastElement);
    // Whether the held run can take sprites of elementCount elements each,
    // once it has sent what it held if it is full.
    bool CanHoldSprites(int32_t elementCount);
    // Whether the held run takes the sprites; if so, they are the current
    // draw's elements and their corners have room.
    bool BeginHeldSprites(HeldCorners& corners, size_t spriteCount, int32_t firstElement, int32_t lastElement);
    void TakeLastSpriteValues(const Math::Color& color, bool textureIsIdentity);
    // Appends the triangles of elements first..first + count - 1, transformed
    // with these values, to the held vertices.
    void HoldDraw(const Math::Matrix4x4& worldMatrix, const Math::Matrix4x4& textureMatrix, bool textureIsIdentity,
                  const Math::Color& color);
    // HoldDraw for drawCount draws of the same elements at once: room for
    // them all and what they share, each draw's model-view matrix and colour,
    // then the corners of them all.
    void BeginHeldCorners(HeldCorners& corners, size_t drawCount);
    const float* HeldModelView(const Math::Matrix4x4& worldMatrix, size_t slot);
    void HoldColor(int32_t base, int32_t cornerCount, const Math::Color& color);
    // HoldColor for each of the sprites in turn, their corners from base on.
    template <class Sprite>
    void HoldSpriteColors(const Sprite* sprites, size_t spriteCount, int32_t base, int32_t cornerCount);
    // Returns how many corners each draw holds.
    int32_t EndHeldCorners(const HeldCorners& corners, const HeldDrawMatrices* draws, size_t drawCount);
    // Counts the corners and elements drawCount draws of cornersPerDraw
    // corners each have added; returns cornersPerDraw.
    int32_t CountHeldCorners(const HeldCorners& corners, int32_t cornersPerDraw, size_t drawCount);
    void FillHeldColors(int32_t from, int32_t to, const Math::Color& color);
    void DrawHeldVertices();
    // Gives the driver the held arrays; a long run goes through the stream
    // buffer where the driver has buffer objects.
    void SendHeldArrays(int32_t vertexCount);
    void SendClientArrays(const ArraySet& arrays);
    void SendClientArray(DriverArray& driver, uint32_t array, const float* pointer, int32_t size);
    void SendRecordedArrays();
    void ForgetDriverArrays();
    bool HasVertexBuffers() const;
    void EnterFullScreen();
    void LeaveFullScreen();

    RendererSettings settings;
    // Held for the renderer's life: the display switch and the pixel format
    // go through it.
    AdapterHolder adapter;
    bool multitexture = false;
    int32_t textureUnitCount = 1;
    bool swapControl = false;
    std::array<Core::SmartPointer<ITexture>, kTextureSlots> textures;
    Math::Matrix4x4 world;
    Math::Matrix4x4 view;
    Math::Matrix4x4 modelView;
    bool modelViewStale = false;
    bool viewIsIdentity = true;
    bool viewIsAffine = true;
    bool worldIsAffine = true;
    Math::Matrix4x4 projection;
    std::array<Math::Matrix4x4, kTextureMatrices> textureMatrices;
    bool textureMatrix0IsAffine = true;
    bool textureMatrix0IsIdentity = true;
    ViewportParameters viewport;
    int32_t activeUnit = 0;
    std::array<Core::SmartPointer<IBuffer>, kVertexStreams> vertexBuffers;
    int32_t vertexBufferCount = 0;
    Core::SmartPointer<IBuffer> indexBuffer;
    const float* positionArray = nullptr;
    const float* colorArray = nullptr;
    const float* secondaryColorArray = nullptr;
    std::array<const float*, kTextureMatrices> texCoordArrays{};
    // Units other than 0 with a coordinate array, one bit each.
    uint32_t otherTexCoordUnits = 0;
    const float* normalArray = nullptr;
    const void* indexArray = nullptr;
    bool indices16Bit = false;
    int32_t count = 0;
    int32_t first = 0;
    int32_t last = 0;
    int32_t primitiveType = kPrimitiveTriangles;
    Math::Color currentColor{0.0f, 0.0f, 0.0f, 1.0f};
    Core::SmartPointer<Material> material;
    std::array<Core::SmartPointer<Light>, kLightSlots> lights;
    std::list<Core::SmartPointer<RasterCommand>> rasterCommands;
    float textureGenerationPlane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Core::SmartPointer<ColorMaskState> colorMask;
    Core::SmartPointer<ScissorState> scissor;
    Core::SmartPointer<AlphaBlendingState> alphaBlending;
    Core::SmartPointer<AlphaTestingState> alphaTesting;
    Core::SmartPointer<CullingState> culling;
    Core::SmartPointer<FogState> fog;
    Core::SmartPointer<FillingState> filling;
    Core::SmartPointer<ShadingState> shading;
    Core::SmartPointer<DepthBufferState> depthBuffer;
    Core::SmartPointer<StencilBufferState> stencilBuffer;
    Core::SmartPointer<TriangleOffsetState> triangleOffset;
    Core::SmartPointer<DitheringState> dithering;
    Core::SmartPointer<PointState> point;
    Core::SmartPointer<LineState> line;
    std::array<Core::SmartPointer<TexturingState>, 8> textureUnits;
    Core::SmartPointer<LightingState> lighting;
    Core::SmartPointer<NormalizeNormalsState> normalizeNormals;
    int32_t savedWindowX = 0;
    int32_t savedWindowY = 0;
    bool lineStipple = false;
    uint16_t lineStipplePattern = 0xAAAA;
    int32_t lineStippleFactor = 1;
    ExtensionList glExtensions;
    ExtensionList gluExtensions;
    ExtensionList windowSystemExtensions;
    Core::SmartPointer<RenderingContext> renderingContext;
    std::unique_ptr<TextureCache> textureCache;

    // What the driver was last given, so that setting it again costs no
    // call; a value not known is always sent.
    bool coalescing = true;
    bool passSharing = true;
    uint32_t heldChanges = 0;
    uint32_t driverKnown = 0;
    int32_t driverActiveUnit = -1;
    int32_t driverClientUnit = -1;
    std::array<uint32_t, kTextureSlots> driverBound1D{};
    std::array<uint32_t, kTextureSlots> driverBound2D{};
    DepthBufferState driverDepthBuffer;
    AlphaBlendingState driverAlphaBlending;
    AlphaTestingState driverAlphaTesting;
    LightingState driverLighting;
    CullingState driverCulling;
    TextureUnit0State driverUnit0State;
    const ITexture* driverUnit0Texture = nullptr;
    Math::Color driverColor;
    // The texture unit 0 had when its state was last set: the state's
    // filters and wrapping belong to that texture object.
    Core::SmartPointer<ITexture> unit0StateTexture;
    DriverArray driverVertices;
    DriverArray driverNormals;
    DriverArray driverColors;
    DriverArray driverSecondaryColors;
    std::array<DriverArray, kTextureMatrices> driverTexCoords;

    // Held draws, each draw's distinct corners: clip-space corners (4
    // floats), final texture coordinates (2) and, once the run has more than
    // one colour, colours (4); and three indices into them per triangle. The
    // vectors only grow.
    int32_t heldVertexCount = 0;
    int32_t heldIndexCount = 0;
    std::vector<uint16_t> heldIndices;
    // view × world of held draws under another view than the identity.
    std::array<Math::Matrix4x4, kSpritesHeldAtOnce> heldModelViews;
    std::vector<float> heldPositions;
    std::vector<float> heldTexCoords;
    std::vector<float> heldColors;
    Math::Color heldColor;
    bool heldColorsPerVertex = false;
    // The buffer object held vertices go through; it goes with the context.
    uint32_t streamBuffer = 0;
};

}  // namespace Renderer
