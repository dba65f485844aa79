#pragma once
// The only way anything draws: a fixed-function pipeline behind one
// interface. The renderer keeps one current value per render-state kind,
// binds textures and lights, takes client-side vertex arrays and draws them,
// holds the matrices and the viewport, clears, queues raster commands for the
// next Present and owns the settings record. Exactly one renderer exists at a
// time, reached through GetInstance.
//
// Vertex arrays are client memory owned by the caller and read at draw time:
// positions 3 floats, normals 3 floats, colours 4 floats, texture
// coordinates 2 floats, all tightly packed. The renderer keeps the addresses
// only, so the memory must stay alive until the array is replaced or cleared
// with null.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Core_Object.h"
#include "Math_Color.h"
#include "Math_Matrix4x4.h"
#include "Math_Vector3D.h"

namespace PAL {
class Window;
}

namespace Renderer {

class AlphaBlendingState;
class AlphaTestingState;
class ColorMaskState;
class CullingState;
class DepthBufferState;
class DitheringState;
class FillingState;
class FogState;
class IBuffer;
class ITexture;
class Light;
class LightingState;
class LineState;
class Material;
class NormalizeNormalsState;
class PointState;
class ScissorState;
class ShadingState;
class StateList;
class StencilBufferState;
class Surface;
class TexturingState;
class TriangleOffsetState;

struct RendererSettings {
    // Takes the refresh rate and colour bits of the desktop's current mode;
    // no multisampling, 24 depth bits, 8 stencil bits, no window, windowed,
    // no vertical sync.
    RendererSettings(int32_t width, int32_t height);

    // Back-buffer and window client size in pixels.
    int32_t width;
    int32_t height;
    // Used when the display mode is switched.
    int32_t refreshRate;
    // Multisample count; 0 for none.
    int32_t samples;
    int32_t colorBits;
    int32_t depthBits;
    int32_t stencilBits;
    // The window drawn into; not counted.
    PAL::Window* window;
    // True while the display runs in a switched full-screen mode.
    bool fullScreen;
    bool verticalSync;
};

// Window pixels from the lower left, and the depth range.
struct ViewportParameters {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    float nearDepth = 0.0f;
    float farDepth = 1.0f;
};

// Code 3 and any code not listed draw nothing.
enum PrimitiveType : int32_t {
    kPrimitivePoints = 0,
    kPrimitiveLines = 1,
    kPrimitiveLineStrip = 2,
    kPrimitiveTriangles = 4,
    kPrimitiveTriangleStrip = 5,
    kPrimitiveTriangleFan = 6,
};

// Vertices needed for a number of primitives of a type; 0 for a type that
// draws nothing.
int32_t GetVertexCount(int32_t primitiveType, int32_t primitiveCount);

// A record whose meaning no caller fixes; always (0, 1, 0).
struct ConstantRecord {
    uint8_t leading = 0;
    int32_t value = 1;
    uint8_t trailing = 0;
};

// A sprite that lies in its plane, kept short: its world matrix holds the
// identity's bits in all entries but 0, 1, 4, 5 and 12 to 14, its texture
// matrix in all but 0, 5, 12 and 13 (a sheet's cell), and only those are
// kept. Expanding gives the matrices back bit for bit. One cache line each,
// so that sprites kept one after another are read a line at a time.
struct alignas(64) PlanarSprite {
    PlanarSprite() = default;
    // The kept entries of matrices of that form, and the bits of the
    // keeper's float; matrices of another form leave entries that are not
    // to be read.
    PlanarSprite(const Math::Color& tint, const Math::Matrix4x4& worldMatrix, const Math::Matrix4x4& textureMatrix,
                 uint32_t keeperBits);

    Math::Color color;
    // m0, m1, m4, m5, m12, m13, m14, and a last float that is the keeper's.
    float world[8];
    // m0, m5, m12, m13.
    float texture[4];

    void ExpandWorld(Math::Matrix4x4& out) const;
    void ExpandTexture(Math::Matrix4x4& out) const;
    uint32_t GetKeeperBits() const {
        uint32_t bits;
        std::memcpy(&bits, &world[7], sizeof bits);
        return bits;
    }
};

static_assert(sizeof(PlanarSprite) == 64, "a planar sprite is one cache line");

// Whole 16-byte stores, so that the 16-byte reads of the sprite as it is
// drawn do not wait on them.
inline PlanarSprite::PlanarSprite(const Math::Color& tint, const Math::Matrix4x4& worldMatrix,
                                  const Math::Matrix4x4& textureMatrix, uint32_t keeperBits)
    : color(tint) {
    const float* w = worldMatrix.m;
    const float* t = textureMatrix.m;
#if defined(__SSE2__)
    const __m128 lastLane = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
    const __m128 keeperLane = _mm_castsi128_ps(_mm_slli_si128(_mm_cvtsi32_si128(int(keeperBits)), 12));
    _mm_store_ps(world, _mm_movelh_ps(_mm_loadu_ps(w), _mm_loadu_ps(w + 4)));
    _mm_store_ps(world + 4, _mm_or_ps(_mm_andnot_ps(lastLane, _mm_loadu_ps(w + 12)), keeperLane));
    // (t0, t0, t5, t5), then (t0, t5, t12, t13).
    const __m128 scales = _mm_shuffle_ps(_mm_loadu_ps(t), _mm_loadu_ps(t + 4), _MM_SHUFFLE(1, 1, 0, 0));
    _mm_store_ps(texture, _mm_shuffle_ps(scales, _mm_loadu_ps(t + 12), _MM_SHUFFLE(1, 0, 2, 0)));
#else
    const float values[12] = {w[0], w[1], w[4], w[5], w[12], w[13], w[14], 0.0f, t[0], t[5], t[12], t[13]};
    std::memcpy(world, values, sizeof world);
    std::memcpy(&world[7], &keeperBits, sizeof keeperBits);
    std::memcpy(texture, values + 8, sizeof texture);
#endif
}

// Whole columns in single stores, so that 16-byte reads of the matrix right
// after do not wait on them.
inline void PlanarSprite::ExpandWorld(Math::Matrix4x4& out) const {
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    const __m128 turn = _mm_load_ps(world);
    // m12, m13, m14 and then 1 in place of the keeper's float.
    const __m128 lastLane = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
    const __m128 place = _mm_or_ps(_mm_andnot_ps(lastLane, _mm_load_ps(world + 4)), _mm_setr_ps(0, 0, 0, 1.0f));
    _mm_storeu_ps(out.m, _mm_movelh_ps(turn, zero));
    _mm_storeu_ps(out.m + 4, _mm_movehl_ps(zero, turn));
    _mm_storeu_ps(out.m + 8, _mm_setr_ps(0, 0, 1.0f, 0));
    _mm_storeu_ps(out.m + 12, place);
#else
    const float m[16] = {world[0], world[1], 0, 0, world[2], world[3], 0, 0,
                         0,        0,        1, 0, world[4], world[5], world[6], 1};
    std::memcpy(out.m, m, sizeof m);
#endif
}

inline void PlanarSprite::ExpandTexture(Math::Matrix4x4& out) const {
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    const __m128 values = _mm_load_ps(texture);
    const __m128 secondLane = _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, 0));
    _mm_storeu_ps(out.m, _mm_move_ss(zero, values));
    _mm_storeu_ps(out.m + 4, _mm_and_ps(values, secondLane));
    _mm_storeu_ps(out.m + 8, _mm_setr_ps(0, 0, 1.0f, 0));
    _mm_storeu_ps(out.m + 12, _mm_or_ps(_mm_movehl_ps(zero, values), _mm_setr_ps(0, 0, 0, 1.0f)));
#else
    const float m[16] = {texture[0], 0, 0, 0, 0, texture[1], 0, 0, 0, 0, 1, 0, texture[2], texture[3], 0, 1};
    std::memcpy(out.m, m, sizeof m);
#endif
}

// What one sprite of a run sets before it is drawn; the caller keeps the
// values alive through the call.
struct SpriteInstance {
    const Math::Color* color;
    const Math::Matrix4x4* world;
    const Math::Matrix4x4* textureMatrix;
};

class IRenderer : public Core::Object {
public:
    // Destroying the current renderer clears the current pointer.
    ~IRenderer() override;

    // A new counted reference to the current renderer; null before one exists.
    static Core::SmartPointer<IRenderer> GetInstance() { return current; }
    // The current renderer without a reference of its own, for the per-draw
    // paths inside the rendering layer; null before one exists.
    static IRenderer* GetCurrent() { return current; }

    // State setters copy every value of the given state into the renderer's
    // own object of that kind and apply them at once; the argument is not
    // kept. Getters copy the values last set (or the initial records), never
    // read back from the pipeline.
    virtual void SetMaterial(const Material& state) = 0;
    virtual void SetNormalizeNormalsState(const NormalizeNormalsState& state) = 0;
    virtual void SetLightingState(const LightingState& state) = 0;
    virtual void SetTextureUnit7State(const TexturingState& state) = 0;
    virtual void SetTextureUnit6State(const TexturingState& state) = 0;
    virtual void SetTextureUnit5State(const TexturingState& state) = 0;
    virtual void SetTextureUnit4State(const TexturingState& state) = 0;
    virtual void SetTextureUnit3State(const TexturingState& state) = 0;
    virtual void SetTextureUnit2State(const TexturingState& state) = 0;
    virtual void SetTextureUnit1State(const TexturingState& state) = 0;
    virtual void SetTextureUnit0State(const TexturingState& state) = 0;
    virtual void SetLineState(const LineState& state) = 0;
    virtual void SetPointState(const PointState& state) = 0;
    virtual void SetDitheringState(const DitheringState& state) = 0;
    virtual void SetTriangleOffsetState(const TriangleOffsetState& state) = 0;
    virtual void SetStencilBufferState(const StencilBufferState& state) = 0;
    virtual void SetDepthBufferState(const DepthBufferState& state) = 0;
    virtual void SetShadingState(const ShadingState& state) = 0;
    virtual void SetFillingState(const FillingState& state) = 0;
    virtual void SetFogState(const FogState& state) = 0;
    virtual void SetCullingState(const CullingState& state) = 0;
    virtual void SetAlphaTestingState(const AlphaTestingState& state) = 0;
    virtual void SetAlphaBlendingState(const AlphaBlendingState& state) = 0;
    virtual void SetScissorState(const ScissorState& state) = 0;
    virtual void SetColorMaskState(const ColorMaskState& state) = 0;

    virtual void GetMaterial(Material& state) const = 0;
    virtual void GetNormalizeNormalsState(NormalizeNormalsState& state) const = 0;
    virtual void GetLightingState(LightingState& state) const = 0;
    virtual void GetTextureUnit7State(TexturingState& state) const = 0;
    virtual void GetTextureUnit6State(TexturingState& state) const = 0;
    virtual void GetTextureUnit5State(TexturingState& state) const = 0;
    virtual void GetTextureUnit4State(TexturingState& state) const = 0;
    virtual void GetTextureUnit3State(TexturingState& state) const = 0;
    virtual void GetTextureUnit2State(TexturingState& state) const = 0;
    virtual void GetTextureUnit1State(TexturingState& state) const = 0;
    virtual void GetTextureUnit0State(TexturingState& state) const = 0;
    virtual void GetLineState(LineState& state) const = 0;
    virtual void GetPointState(PointState& state) const = 0;
    virtual void GetDitheringState(DitheringState& state) const = 0;
    virtual void GetTriangleOffsetState(TriangleOffsetState& state) const = 0;
    virtual void GetStencilBufferState(StencilBufferState& state) const = 0;
    virtual void GetDepthBufferState(DepthBufferState& state) const = 0;
    virtual void GetShadingState(ShadingState& state) const = 0;
    virtual void GetFillingState(FillingState& state) const = 0;
    virtual void GetFogState(FogState& state) const = 0;
    virtual void GetCullingState(CullingState& state) const = 0;
    virtual void GetAlphaTestingState(AlphaTestingState& state) const = 0;
    virtual void GetAlphaBlendingState(AlphaBlendingState& state) const = 0;
    virtual void GetScissorState(ScissorState& state) const = 0;
    virtual void GetColorMaskState(ColorMaskState& state) const = 0;

    // Units 0..31. Makes the unit active, keeps a counted reference and binds
    // the texture; null unbinds.
    virtual void SetTexture(int32_t unit, ITexture* texture) = 0;
    virtual Core::SmartPointer<ITexture> GetTexture(int32_t unit) const = 0;
    // Indices 0..7. Null switches the light off.
    virtual void SetLight(int32_t index, Light* light) = 0;
    virtual Core::SmartPointer<Light> GetLight(int32_t index) const = 0;
    // Object plane of coordinate generation on the 1D target.
    virtual void SetTextureGenerationPlane(const float plane[4]) = 0;
    virtual void SetCurrentColor(const Math::Color& color) = 0;
    virtual Math::Color GetCurrentColor() const = 0;

    // Every state of the list applied (fetched) in list order, with the very
    // calls StateList::ApplyEach (FetchEach) makes. A renderer may override
    // them to make those calls without dispatch through its own table.
    virtual void ApplyStates(const StateList& states);
    virtual void FetchStates(const StateList& states);

    // Client arrays; null switches an array off.
    virtual void SetVertexArray(const float* positions) = 0;
    virtual void SetNormalArray(const float* normals) = 0;
    virtual void SetColorArray(const float* colors) = 0;
    // Read from 4-float colour elements, red, green and blue of each.
    virtual void SetSecondaryColorArray(const float* colors) = 0;
    virtual void SetTexCoordArray(int32_t unit, const float* coordinates) = 0;
    virtual void SetIndexArray32(const uint32_t* indices) = 0;
    virtual void SetIndexArray16(const uint16_t* indices) = 0;
    virtual void SetPrimitiveType(int32_t type) = 0;
    virtual int32_t GetPrimitiveType() const = 0;

    // Elements first..last inclusive of the current arrays, through the index
    // array when one is set.
    virtual void DrawRange(int32_t first, int32_t last) = 0;
    // Elements 0..count - 1 likewise.
    virtual void Draw(int32_t count) = 0;
    virtual void DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount) = 0;
    // Through the current index buffer, starting at index firstIndex.
    virtual void DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount) = 0;
    // Streams 0..15.
    virtual void SetVertexBuffer(int32_t stream, IBuffer* buffer) = 0;
    virtual void SetIndexBuffer(IBuffer* buffer) = 0;

    // Queues a copy of the surface region to the back buffer at (x, y), run
    // at the next Present.
    virtual void DrawSurface(Surface* surface, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY,
                             int32_t sourceWidth, int32_t sourceHeight, bool flipHorizontally, bool flipVertically) = 0;
    // Fills the rectangle in the current colour and transforms.
    virtual void DrawRect(float x1, float y1, float x2, float y2) = 0;

    virtual void SetLineStipple(bool on) = 0;
    virtual bool IsLineStippleEnabled() const = 0;
    virtual void SetLineStipplePattern(uint16_t pattern) = 0;
    virtual uint16_t GetLineStipplePattern() const = 0;
    virtual void SetLineStippleFactor(int32_t factor) = 0;
    virtual int32_t GetLineStippleFactor() const = 0;

    // Runs and empties the queued raster commands, then shows the back buffer.
    virtual void Present() = 0;
    // Hands the driver any draws the renderer still holds back to coalesce
    // them, with the states set since. A renderer that holds nothing back
    // does nothing. The render queue calls it at the end of each pass.
    virtual void SubmitHeldDraws() {}
    // Whether the render queue may draw a run of like sprites (one effect,
    // texture, mesh part and view; their own colours and matrices) under one
    // save, apply and restore of their pass instead of one for each. The
    // pixels and the states left behind are the same; only the calls differ,
    // so a renderer whose every call is watched answers false.
    virtual bool SharesPassAcrossSprites() const { return false; }
    // Elements first..last of the current arrays, once for each sprite of a
    // run, after its own colour, world matrix and unit-0 texture matrix: the
    // same as SetCurrentColor, SetWorldMatrix, SetTextureMatrix(0, ...) and
    // DrawRange for each sprite in turn, which is what the default calls. The
    // last sprite's colour and matrices stay current.
    virtual void DrawRangeForEach(const SpriteInstance* sprites, size_t count, int32_t first, int32_t last);
    // DrawRangeForEach for sprites in short form, kept one after another.
    virtual void DrawPlanarSprites(const PlanarSprite* sprites, size_t count, int32_t first, int32_t last);

    virtual void SetViewport(const ViewportParameters& viewport) = 0;
    // As the pipeline reports it.
    virtual ViewportParameters GetViewport() const = 0;
    // The model-view matrix is always view × world.
    virtual void SetWorldMatrix(const Math::Matrix4x4& matrix) = 0;
    virtual Math::Matrix4x4 GetWorldMatrix() const = 0;
    virtual void SetViewMatrix(const Math::Matrix4x4& matrix) = 0;
    virtual Math::Matrix4x4 GetViewMatrix() const = 0;
    virtual void SetProjectionMatrix(const Math::Matrix4x4& matrix) = 0;
    virtual Math::Matrix4x4 GetProjectionMatrix() const = 0;
    // Units 0..7.
    virtual void SetTextureMatrix(int32_t unit, const Math::Matrix4x4& matrix) = 0;
    virtual Math::Matrix4x4 GetTextureMatrix(int32_t unit) const = 0;
    // Object to window coordinates and back through the kept matrices and
    // viewport; false leaves the output untouched.
    virtual bool Project(Math::Vector3D& window, const Math::Vector3D& object) const = 0;
    virtual bool Unproject(Math::Vector3D& object, const Math::Vector3D& window) const = 0;

    virtual void ClearColor(const Math::Color& color) = 0;
    virtual void ClearDepth(float depth) = 0;
    virtual void ClearStencil(int32_t value) = 0;
    virtual void ClearAll(const Math::Color& color, float depth, int32_t stencil) = 0;
    // The back buffer as RGB bytes, rows bottom-up, over the settings' width
    // and height: the destination holds at least width × height × 3 bytes.
    virtual void ReadPixels(uint8_t* destination) const = 0;

    // Replaces the stored record; nothing else changes.
    virtual void SetSettings(const RendererSettings& settings) = 0;
    virtual RendererSettings GetSettings() const = 0;
    virtual ConstantRecord GetConstantRecord() const = 0;
    virtual void ToggleFullScreen() = 0;
    virtual void SetVSync(bool on) = 0;
    virtual bool GetVSync() const = 0;

protected:
    // Made by the implementation's factory.
    static void SetInstance(IRenderer* renderer);

private:
    // Holds no reference of its own: the rendering application holds the
    // renderer.
    static IRenderer* current;
};

}  // namespace Renderer
