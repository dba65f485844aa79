/*
 * Turns renderer operations into lines of text and keeps the state that can be read back. Setters
 * that keep a value log first and store second; the store happens with logging off too, so later
 * reads are right whether or not a log was kept. The draw methods build their call text and hand
 * it to RecordDraw, which also takes a snapshot of the matrices, colour, texture name and vertex
 * pointer at that moment. Settings need a display mode service while they are built, so the
 * constructor goes through a helper that installs a temporary one.
 */
#include "RecordingRenderer.h"

#include <algorithm>
#include <cstring>

#include "Renderer_DisplayModes.h"

namespace SceneTest {

namespace {

// A desktop that needs no window system.
class FixedDesktop : public Renderer::DisplayModeService {
public:
    // Mode queries and switches report failure and leave the output mode unwritten, so the desktop
    // mode below is the one thing this service can answer.
    bool GetMode(int32_t, Renderer::DisplayMode&) override { return false; }
    bool GetDesktopMode(Renderer::DisplayMode& mode) override {
        // Constant numbers, so whatever reads the desktop mode gets the same answer on any machine
        // that runs the tests.
        mode = Renderer::DisplayMode{1024, 768, 32, 60};
        return true;
    }
    bool TestMode(const Renderer::DisplayMode&) override { return false; }
    bool SwitchToMode(PAL::Window*, const Renderer::DisplayMode&) override { return false; }
    bool RestoreDesktopMode(PAL::Window*) override { return false; }
};

// The service is registered by address and lives on this stack frame, so it has to be withdrawn
// before the function returns, or the registered pointer would dangle. The settings are built
// between the two calls, while the desktop can still be asked. Afterwards no service is installed,
// even if there was one before.
Renderer::RendererSettings MakeSettings(int32_t width, int32_t height) {
    FixedDesktop desktop;
    Renderer::SetDisplayModeService(&desktop);
    const Renderer::RendererSettings settings(width, height);
    Renderer::SetDisplayModeService(nullptr);
    return settings;
}

// Addresses differ from run to run, so the log keeps only whether an array or buffer was given.
// The text is then SetVertexArray(set) or SetVertexArray(null), which a test can compare exactly.
std::string Pointer(const void* address) { return address ? "set" : "null"; }

}  // namespace

// Null is a normal argument here, because clearing a texture unit is recorded too. The result is a
// copy of the file name, so a log entry or draw record stays readable after the texture is gone.
std::string TextureName(const Renderer::ITexture* texture) {
    return texture ? texture->GetFileName() : "null";
}

// The requested size goes to two places: the settings, which decide how much ReadPixels writes,
// and the starting viewport.
RecordingRenderer::RecordingRenderer(int32_t width, int32_t height) : settings(MakeSettings(width, height)) {
    viewport.width = width;
    viewport.height = height;
    // Done for all eight units so that a unit fetched before it was ever set gives its reset
    // values.
    for (Renderer::TextureUnit0State& unit : units)
        unit.Reset();
    // Comes last, so that code reaching for the current renderer finds one whose members are
    // already filled in.
    SetInstance(this);
}

// Whole strings are compared, arguments included: asking for Draw(4) does not count Draw(40), and
// a bare Draw matches nothing that the Draw method logs.
int RecordingRenderer::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// When the text is absent, std::find returns the end and the copied range is empty. With a log of
// ClearColor, Draw(4), Present, asking from Draw(4) gives Draw(4), Present. The result is a copy,
// so it survives ClearLog.
std::vector<std::string> RecordingRenderer::CallsFrom(const std::string& call) const {
    const auto first = std::find(calls.begin(), calls.end(), call);
    return std::vector<std::string>(first, calls.end());
}

void RecordingRenderer::RecordDraw(const std::string& call, int32_t first, int32_t last) {
    // Raised before the logging test, so a long run can switch logging off and still know how many
    // draws were made.
    ++drawCount;
    if (!logging)
        return;
    // The draw goes into the call log as well as into draws, which keeps its place among the state
    // changes around it.
    Record(call);
    DrawRecord record;
    record.call = call;
    // This is the type last given to SetPrimitiveType. DrawPrimitives and DrawIndexedPrimitives do
    // not change it; the type passed to them is found only in the call text.
    record.primitiveType = primitiveType;
    record.first = first;
    record.last = last;
    record.world = world;
    record.view = view;
    record.projection = projection;
    // Of the texture matrices and bindings, only those of unit 0 are captured. A test that cares
    // about another unit has to read the members themselves.
    record.textureMatrix = textureMatrices[0];
    record.color = currentColor;
    record.texture = TextureName(textures[0]);
    // Only the pointer is kept, not the vertices, so a test may look through it only while the
    // caller's array is alive and unchanged.
    record.vertices = vertexArray;
    draws.push_back(record);
}

// Shows the pattern of the state setters below: the log gets the name without the values, then the
// whole state is copied. Tests check order through the log and contents through the matching
// getter.
void RecordingRenderer::SetMaterial(const Renderer::Material& state) {
    Record("SetMaterial");
    material = state;
}
void RecordingRenderer::SetNormalizeNormalsState(const Renderer::NormalizeNormalsState& state) {
    Record("SetNormalizeNormalsState");
    normalizeNormals = state;
}
void RecordingRenderer::SetLightingState(const Renderer::LightingState& state) {
    Record("SetLightingState");
    lighting = state;
}
// The eight numbered texture unit setters end here. The unit is used as an index without a check
// and must be 0 to 7; unit 3 is logged as SetTextureUnit3State, the name the caller used.
void RecordingRenderer::SetUnit(int unit, const Renderer::TexturingState& state) {
    // Record tests the flag too, but testing it here avoids building the text when nothing will be
    // logged.
    if (logging)
        Record("SetTextureUnit" + std::to_string(unit) + "State");
    // Units are stored as TextureUnit0State, while the argument is the common base. The cast
    // assigns just the base part and leaves anything the derived type adds as it was.
    static_cast<Renderer::TexturingState&>(units[unit]) = state;
}
void RecordingRenderer::SetLineState(const Renderer::LineState& state) {
    Record("SetLineState");
    line = state;
}
void RecordingRenderer::SetPointState(const Renderer::PointState& state) {
    Record("SetPointState");
    point = state;
}
void RecordingRenderer::SetDitheringState(const Renderer::DitheringState& state) {
    Record("SetDitheringState");
    dithering = state;
}
void RecordingRenderer::SetTriangleOffsetState(const Renderer::TriangleOffsetState& state) {
    Record("SetTriangleOffsetState");
    triangleOffset = state;
}
void RecordingRenderer::SetStencilBufferState(const Renderer::StencilBufferState& state) {
    Record("SetStencilBufferState");
    stencil = state;
}
void RecordingRenderer::SetDepthBufferState(const Renderer::DepthBufferState& state) {
    Record("SetDepthBufferState");
    depth = state;
}
void RecordingRenderer::SetShadingState(const Renderer::ShadingState& state) {
    Record("SetShadingState");
    shading = state;
}
void RecordingRenderer::SetFillingState(const Renderer::FillingState& state) {
    Record("SetFillingState");
    filling = state;
}
void RecordingRenderer::SetFogState(const Renderer::FogState& state) {
    Record("SetFogState");
    fog = state;
}
void RecordingRenderer::SetCullingState(const Renderer::CullingState& state) {
    Record("SetCullingState");
    culling = state;
}
void RecordingRenderer::SetAlphaTestingState(const Renderer::AlphaTestingState& state) {
    Record("SetAlphaTestingState");
    alphaTesting = state;
}
void RecordingRenderer::SetAlphaBlendingState(const Renderer::AlphaBlendingState& state) {
    Record("SetAlphaBlendingState");
    alphaBlending = state;
}
// The stored copy is a public member, so a test can read it directly and avoid the log entry that
// GetScissorState would add.
void RecordingRenderer::SetScissorState(const Renderer::ScissorState& state) {
    Record("SetScissorState");
    scissor = state;
}
void RecordingRenderer::SetColorMaskState(const Renderer::ColorMaskState& state) {
    Record("SetColorMaskState");
    colorMask = state;
}

// State fetches belong to the recorded sequence, so a test that calls one of these getters adds an
// entry itself. The cast is needed because the getters are const while Record appends to calls; it
// relies on the renderer object not being declared const.
void RecordingRenderer::GetMaterial(Renderer::Material& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetMaterial");
    state = material;
}
void RecordingRenderer::GetNormalizeNormalsState(Renderer::NormalizeNormalsState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetNormalizeNormalsState");
    state = normalizeNormals;
}
void RecordingRenderer::GetLightingState(Renderer::LightingState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetLightingState");
    state = lighting;
}
void RecordingRenderer::GetUnit(int unit, Renderer::TexturingState& state) const {
    if (logging)
        const_cast<RecordingRenderer*>(this)->Record("GetTextureUnit" + std::to_string(unit) + "State");
    // The reverse of the assignment in SetUnit: the base part of the stored unit is copied into
    // the caller's state.
    state = units[unit];
}
void RecordingRenderer::GetLineState(Renderer::LineState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetLineState");
    state = line;
}
void RecordingRenderer::GetPointState(Renderer::PointState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetPointState");
    state = point;
}
void RecordingRenderer::GetDitheringState(Renderer::DitheringState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetDitheringState");
    state = dithering;
}
void RecordingRenderer::GetTriangleOffsetState(Renderer::TriangleOffsetState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetTriangleOffsetState");
    state = triangleOffset;
}
void RecordingRenderer::GetStencilBufferState(Renderer::StencilBufferState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetStencilBufferState");
    state = stencil;
}
void RecordingRenderer::GetDepthBufferState(Renderer::DepthBufferState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetDepthBufferState");
    state = depth;
}
void RecordingRenderer::GetShadingState(Renderer::ShadingState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetShadingState");
    state = shading;
}
void RecordingRenderer::GetFillingState(Renderer::FillingState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetFillingState");
    state = filling;
}
void RecordingRenderer::GetFogState(Renderer::FogState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetFogState");
    state = fog;
}
void RecordingRenderer::GetCullingState(Renderer::CullingState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetCullingState");
    state = culling;
}
void RecordingRenderer::GetAlphaTestingState(Renderer::AlphaTestingState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetAlphaTestingState");
    state = alphaTesting;
}
void RecordingRenderer::GetAlphaBlendingState(Renderer::AlphaBlendingState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetAlphaBlendingState");
    state = alphaBlending;
}
void RecordingRenderer::GetScissorState(Renderer::ScissorState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetScissorState");
    state = scissor;
}
void RecordingRenderer::GetColorMaskState(Renderer::ColorMaskState& state) const {
    const_cast<RecordingRenderer*>(this)->Record("GetColorMaskState");
    state = colorMask;
}

// The unit indexes the array directly, so it must be 0 to 31. A texture named sky on unit 0 is
// logged as SetTexture(0, sky), and an empty binding as SetTexture(0, null).
void RecordingRenderer::SetTexture(int32_t unit, Renderer::ITexture* texture) {
    if (logging)
        Record("SetTexture(" + std::to_string(unit) + ", " + TextureName(texture) + ")");
    textures[unit] = texture;
}
Core::SmartPointer<Renderer::ITexture> RecordingRenderer::GetTexture(int32_t unit) const { return textures[unit]; }
// The light itself is dropped: only its index reaches the log, and GetLight answers null whatever
// was set.
void RecordingRenderer::SetLight(int32_t index, Renderer::Light*) {
    if (logging)
        Record("SetLight(" + std::to_string(index) + ")");
}
Core::SmartPointer<Renderer::Light> RecordingRenderer::GetLight(int32_t) const { return nullptr; }
void RecordingRenderer::SetTextureGenerationPlane(const float*) { Record("SetTextureGenerationPlane"); }
// The colour is kept for GetCurrentColor and for the snapshot that RecordDraw takes.
void RecordingRenderer::SetCurrentColor(const Math::Color& color) {
    Record("SetCurrentColor");
    currentColor = color;
}

// Of the array setters, only this one keeps its pointer, for RecordDraw to pass on. The others
// just log whether an array was given.
void RecordingRenderer::SetVertexArray(const float* positions) {
    if (logging)
        Record("SetVertexArray(" + Pointer(positions) + ")");
    vertexArray = positions;
}
void RecordingRenderer::SetNormalArray(const float* normals) {
    if (logging)
        Record("SetNormalArray(" + Pointer(normals) + ")");
}
void RecordingRenderer::SetColorArray(const float* colors) {
    if (logging)
        Record("SetColorArray(" + Pointer(colors) + ")");
}
void RecordingRenderer::SetSecondaryColorArray(const float* colors) {
    if (logging)
        Record("SetSecondaryColorArray(" + Pointer(colors) + ")");
}
void RecordingRenderer::SetTexCoordArray(int32_t unit, const float* coordinates) {
    if (logging)
        Record("SetTexCoordArray(" + std::to_string(unit) + ", " + Pointer(coordinates) + ")");
}
// The 32-bit and 16-bit setters log different names, so a test can tell which index width was
// chosen.
void RecordingRenderer::SetIndexArray32(const uint32_t* indices) {
    if (logging)
        Record("SetIndexArray32(" + Pointer(indices) + ")");
}
void RecordingRenderer::SetIndexArray16(const uint16_t* indices) {
    if (logging)
        Record("SetIndexArray16(" + Pointer(indices) + ")");
}
void RecordingRenderer::SetPrimitiveType(int32_t type) {
    if (logging)
        Record("SetPrimitiveType(" + std::to_string(type) + ")");
    primitiveType = type;
}

// Both ends are passed on as given: DrawRange(4, 7) is recorded with first 4 and last 7.
void RecordingRenderer::DrawRange(int32_t first, int32_t last) {
    RecordDraw("DrawRange(" + std::to_string(first) + ", " + std::to_string(last) + ")", first, last);
}
// A count becomes an inclusive range from 0: Draw(4) is recorded with first 0 and last 3, and
// Draw(0) with last -1.
void RecordingRenderer::Draw(int32_t count) { RecordDraw("Draw(" + std::to_string(count) + ")", 0, count - 1); }
// The last field carries the primitive count here, not a vertex: a start of 12 and a count of 2
// are recorded as first 12 and last 2.
void RecordingRenderer::DrawPrimitives(int32_t type, int32_t firstVertex, int32_t primitiveCount) {
    RecordDraw("DrawPrimitives(" + std::to_string(type) + ", " + std::to_string(firstVertex) + ", " +
                   std::to_string(primitiveCount) + ")",
               firstVertex, primitiveCount);
}
void RecordingRenderer::DrawIndexedPrimitives(int32_t type, int32_t firstIndex, int32_t primitiveCount) {
    RecordDraw("DrawIndexedPrimitives(" + std::to_string(type) + ", " + std::to_string(firstIndex) + ", " +
                   std::to_string(primitiveCount) + ")",
               firstIndex, primitiveCount);
}
void RecordingRenderer::SetVertexBuffer(int32_t stream, Renderer::IBuffer* buffer) {
    if (logging)
        Record("SetVertexBuffer(" + std::to_string(stream) + ", " + Pointer(buffer) + ")");
}
void RecordingRenderer::SetIndexBuffer(Renderer::IBuffer* buffer) {
    if (logging)
        Record("SetIndexBuffer(" + Pointer(buffer) + ")");
}

// Position, size and flips are left out of the text. The call does not pass through RecordDraw, so
// it adds nothing to draws or drawCount; the same holds for DrawRect.
void RecordingRenderer::DrawSurface(Renderer::Surface*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool,
                                    bool) {
    Record("DrawSurface");
}
void RecordingRenderer::DrawRect(float, float, float, float) { Record("DrawRect"); }

void RecordingRenderer::SetLineStipple(bool on) {
    Record(on ? "SetLineStipple(true)" : "SetLineStipple(false)");
    lineStipple = on;
}
// The pattern is logged in decimal: 0xAAAA appears as SetLineStipplePattern(43690).
void RecordingRenderer::SetLineStipplePattern(uint16_t pattern) {
    if (logging)
        Record("SetLineStipplePattern(" + std::to_string(pattern) + ")");
    stipplePattern = pattern;
}
void RecordingRenderer::SetLineStippleFactor(int32_t factor) {
    if (logging)
        Record("SetLineStippleFactor(" + std::to_string(factor) + ")");
    stippleFactor = factor;
}

void RecordingRenderer::Present() { Record("Present"); }

// The text carries x, y, width and height in that order, so a viewport change can be checked by
// string alone, unlike a matrix change.
void RecordingRenderer::SetViewport(const Renderer::ViewportParameters& newViewport) {
    if (logging)
        Record("SetViewport(" + std::to_string(newViewport.x) + ", " + std::to_string(newViewport.y) + ", " +
               std::to_string(newViewport.width) + ", " + std::to_string(newViewport.height) + ")");
    viewport = newViewport;
}
// Matrix values stay out of the text. A test reads them from the public member, or from the record
// of a draw made while they were current.
void RecordingRenderer::SetWorldMatrix(const Math::Matrix4x4& matrix) {
    Record("SetWorldMatrix");
    world = matrix;
}
void RecordingRenderer::SetViewMatrix(const Math::Matrix4x4& matrix) {
    Record("SetViewMatrix");
    view = matrix;
}
void RecordingRenderer::SetProjectionMatrix(const Math::Matrix4x4& matrix) {
    Record("SetProjectionMatrix");
    projection = matrix;
}
void RecordingRenderer::SetTextureMatrix(int32_t unit, const Math::Matrix4x4& matrix) {
    if (logging)
        Record("SetTextureMatrix(" + std::to_string(unit) + ")");
    textureMatrices[unit] = matrix;
}
// No projection is computed: both methods report failure, leave the output argument as it was and
// add nothing to the log.
bool RecordingRenderer::Project(Math::Vector3D&, const Math::Vector3D&) const { return false; }
bool RecordingRenderer::Unproject(Math::Vector3D&, const Math::Vector3D&) const { return false; }

// The clear calls log their names only; the colour, depth and stencil values are not kept.
void RecordingRenderer::ClearColor(const Math::Color&) { Record("ClearColor"); }
void RecordingRenderer::ClearDepth(float) { Record("ClearDepth"); }
void RecordingRenderer::ClearStencil(int32_t) { Record("ClearStencil"); }
void RecordingRenderer::ClearAll(const Math::Color&, float, int32_t) { Record("ClearAll"); }
void RecordingRenderer::ReadPixels(uint8_t* destination) const {
    // Three zero bytes are written for each pixel, so at 640 by 480 the destination must hold
    // 921600 bytes. The size comes from the settings, not from the viewport. The cast comes first
    // so that the whole product is computed as size_t.
    std::memset(destination, 0, static_cast<size_t>(settings.width) * settings.height * 3);
}

void RecordingRenderer::ToggleFullScreen() { Record("ToggleFullScreen"); }
// The flag is stored inside the settings, so GetVSync and GetSettings both see the latest value.
void RecordingRenderer::SetVSync(bool on) {
    Record("SetVSync");
    settings.verticalSync = on;
}

}  // namespace SceneTest
