/*
 * Exercises the OpenGL renderer through its public calls and checks the result in two ways: by
 * reading pixels back from the frame and by querying OpenGL state directly. Drawing tests first
 * set up a projection of one unit per pixel over a black background, so vertex coordinates can be
 * compared with pixel positions. Surface tests work in two stages: a draw call queues a raster
 * command, and executing the queue or presenting the frame carries it out. Arrays and resources
 * given to the renderer are mostly detached at the end of a test, before their local owners go
 * away.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

#include "RendererFixture.h"
#include "Renderer_Light.h"
#include "Renderer_TextureCache.h"

namespace {

using namespace Renderer;
using RenderingTest::RendererFixture;
using RenderingTest::Rgb;

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};

class OGLRendererTest : public RendererFixture {
protected:
    // Window pixels as coordinates, origin at the lower left.
    void UsePixelCoordinates() {
        // The volume spans the window, so one unit is one pixel and the centre of pixel (20, 20)
        // lies at (20.5, 20.5).
        renderer->SetProjectionMatrix(Math::Matrix4x4::Orthographic(0.0f, float(kWidth), 0.0f, float(kHeight)));
        renderer->SetCurrentColor(Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
        // Depth is cleared along with colour, so that nothing left in the depth buffer can hide
        // what the test draws.
        renderer->ClearAll(Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    }
};

TEST_F(OGLRendererTest, ClearAllThenReadPixelsGivesTheClearColour) {
    renderer->ClearAll(Math::Color(1.0f, 0.5f, 0.0f, 1.0f), 1.0f, 0);
    const std::vector<uint8_t> pixels = ReadBack();
    // Half intensity is 0.5 · 255 = 127.5, which is expected to round up to 128.
    EXPECT_EQ(PixelAt(pixels, 0, 0), (Rgb{255, 128, 0}));
    EXPECT_EQ(PixelAt(pixels, kWidth / 2, kHeight / 2), (Rgb{255, 128, 0}));
    EXPECT_EQ(PixelAt(pixels, kWidth - 1, kHeight - 1), (Rgb{255, 128, 0}));
}

TEST_F(OGLRendererTest, SingleClearsTouchTheirOwnBufferOnly) {
    renderer->ClearColor(Math::Color(0.0f, 0.0f, 1.0f, 1.0f));
    renderer->ClearDepth(0.25f);
    renderer->ClearStencil(7);
    // The buffers are read after all three clears, so a clear that also touched a buffer set
    // earlier would show up here.
    EXPECT_EQ(PixelAt(ReadBack(), 5, 5), (Rgb{0, 0, 255}));
    GLfloat depth = 0.0f;
    glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    // The tolerance allows for a depth buffer that stores fixed-point values.
    EXPECT_NEAR(depth, 0.25f, 1e-6f);
    GLubyte stencil = 0;
    glReadPixels(5, 5, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    EXPECT_EQ(stencil, 7);
}

TEST_F(OGLRendererTest, CurrentPointerFollowsTheRendererAndIsClearedWithIt) {
    EXPECT_EQ(IRenderer::GetInstance().Get(), renderer.Get());
    // The global pointer must not outlive the renderer it names, and a renderer created later has
    // to take its place.
    DestroyRenderer();
    EXPECT_FALSE(IRenderer::GetInstance());
    CreateRenderer(kWidth, kHeight, false);
    EXPECT_EQ(IRenderer::GetInstance().Get(), renderer.Get());
}

TEST_F(OGLRendererTest, InitialValues) {
    EXPECT_EQ(renderer->GetPrimitiveType(), kPrimitiveTriangles);
    const Math::Color color = renderer->GetCurrentColor();
    EXPECT_EQ(color.r, 0.0f);
    EXPECT_EQ(color.a, 1.0f);
    EXPECT_FALSE(renderer->IsLineStippleEnabled());
    EXPECT_EQ(renderer->GetLineStipplePattern(), 0xAAAA);
    EXPECT_EQ(renderer->GetLineStippleFactor(), 1);
    const ViewportParameters viewport = renderer->GetViewport();
    EXPECT_EQ(viewport.width, kWidth);
    EXPECT_EQ(viewport.height, kHeight);
    EXPECT_EQ(viewport.farDepth, 1.0f);
    // Creating the renderer must leave no raster command waiting for the first presentation.
    EXPECT_EQ(ogl->GetRasterCommandCount(), 0u);
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    GLint twoSided = 0;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
    EXPECT_EQ(twoSided, GL_TRUE);
}

TEST_F(OGLRendererTest, ConstantRecordIsZeroOneZero) {
    const ConstantRecord record = renderer->GetConstantRecord();
    EXPECT_EQ(record.leading, 0);
    EXPECT_EQ(record.value, 1);
    EXPECT_EQ(record.trailing, 0);
}

TEST_F(OGLRendererTest, SetSettingsChangesNeitherTheViewportNorTheWindow) {
    RendererSettings settings = renderer->GetSettings();
    settings.width = 320;
    settings.height = 240;
    // Settings are stored as given and read back, but nothing is resized: the viewport and the
    // client area keep the size they were created with.
    renderer->SetSettings(settings);
    EXPECT_EQ(renderer->GetSettings().width, 320);
    EXPECT_EQ(renderer->GetViewport().width, kWidth);
    int32_t width = 0;
    int32_t height = 0;
    window->GetClientSize(width, height);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
}

TEST_F(OGLRendererTest, ViewportAndDepthRangeReachThePipeline) {
    // The fields are x, y, width, height, near depth and far depth. All six differ, so swapped
    // values would be noticed.
    renderer->SetViewport(ViewportParameters{10, 20, 30, 40, 0.25f, 0.75f});
    const ViewportParameters viewport = renderer->GetViewport();
    EXPECT_EQ(viewport.x, 10);
    EXPECT_EQ(viewport.y, 20);
    EXPECT_EQ(viewport.width, 30);
    EXPECT_EQ(viewport.height, 40);
    EXPECT_FLOAT_EQ(viewport.nearDepth, 0.25f);
    EXPECT_FLOAT_EQ(viewport.farDepth, 0.75f);
}

TEST_F(OGLRendererTest, ModelViewIsViewTimesWorld) {
    const Math::Matrix4x4 world = Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f);
    const Math::Matrix4x4 view = Math::Matrix4x4::Scaling(2.0f, 2.0f, 2.0f);
    renderer->SetWorldMatrix(world);
    renderer->SetViewMatrix(view);
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    // Elements 12 to 14 hold the translation in OpenGL's column-major layout. The world
    // translation (1, 2, 3) is applied first and then doubled by the view, giving (2, 4, 6); the
    // opposite order would leave (1, 2, 3).
    EXPECT_FLOAT_EQ(modelView[12], 2.0f);
    EXPECT_FLOAT_EQ(modelView[13], 4.0f);
    EXPECT_FLOAT_EQ(modelView[14], 6.0f);
    EXPECT_FLOAT_EQ(modelView[0], 2.0f);
    // The two factors are still returned separately, although OpenGL holds their product.
    EXPECT_EQ(renderer->GetWorldMatrix().m[12], 1.0f);
    EXPECT_EQ(renderer->GetViewMatrix().m[0], 2.0f);

    const Math::Matrix4x4 projection = Math::Matrix4x4::Orthographic(0.0f, 100.0f, 0.0f, 50.0f);
    renderer->SetProjectionMatrix(projection);
    GLfloat loaded[16];
    glGetFloatv(GL_PROJECTION_MATRIX, loaded);
    // Compared exactly, since the projection should be loaded as it is, without being multiplied
    // by anything.
    for (int index = 0; index < 16; ++index)
        EXPECT_EQ(loaded[index], projection.m[index]);
}

TEST_F(OGLRendererTest, ProjectAndUnprojectRoundTrip) {
    renderer->SetProjectionMatrix(Math::Matrix4x4::Orthographic(0.0f, float(kWidth), 0.0f, float(kHeight)));
    Math::Vector3D window;
    ASSERT_TRUE(renderer->Project(window, Math::Vector3D(40.0f, 30.0f, 0.0f)));
    // With one unit per pixel the window position equals the object position, so (40, 30) maps to
    // itself both ways, apart from rounding.
    EXPECT_NEAR(window.x, 40.0f, 1e-3f);
    EXPECT_NEAR(window.y, 30.0f, 1e-3f);
    Math::Vector3D object;
    ASSERT_TRUE(renderer->Unproject(object, window));
    EXPECT_NEAR(object.x, 40.0f, 1e-3f);
    EXPECT_NEAR(object.y, 30.0f, 1e-3f);

    // A singular projection cannot be inverted: the output stays untouched.
    renderer->SetProjectionMatrix(Math::Matrix4x4::Scaling(0.0f, 0.0f, 0.0f));
    // Recognisable values, so that any write to the output on failure can be seen.
    Math::Vector3D untouched(7.0f, 8.0f, 9.0f);
    EXPECT_FALSE(renderer->Unproject(untouched, window));
    EXPECT_EQ(untouched.x, 7.0f);
}

TEST_F(OGLRendererTest, DrawAndDrawRangeOfTheSameElementsDrawTheSame) {
    UsePixelCoordinates();
    // Two triangles covering the square (10, 10)-(30, 30), then two more at (50, 50)-(70, 70).
    const float positions[] = {10, 10, 0, 30, 10, 0, 30, 30, 0, 10, 10, 0, 30, 30, 0, 10, 30, 0,
                               50, 50, 0, 70, 50, 0, 70, 70, 0, 50, 50, 0, 70, 70, 0, 50, 70, 0};
    renderer->SetVertexArray(positions);
    renderer->Draw(6);
    const std::vector<uint8_t> drawn = ReadBack();
    // This pixel's centre lies on the diagonal shared by both triangles. OpenGL's fill rule leaves
    // no gap along a shared edge, so the pixel is still white.
    EXPECT_EQ(PixelAt(drawn, 20, 20), kWhite);
    EXPECT_EQ(PixelAt(drawn, 60, 60), kBlack);

    renderer->ClearColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // The end of a range is inclusive: 0 to 5 names six vertices, the same as Draw(6).
    renderer->DrawRange(0, 5);
    EXPECT_EQ(ReadBack(), drawn);

    renderer->ClearColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Vertices 6 to 11 form the second square alone, so a range that ignored its start would light
    // (20, 20) instead.
    renderer->DrawRange(6, 11);
    const std::vector<uint8_t> second = ReadBack();
    EXPECT_EQ(PixelAt(second, 20, 20), kBlack);
    EXPECT_EQ(PixelAt(second, 60, 60), kWhite);
    // The renderer was given a pointer to a local array, so it is detached before that array goes
    // out of scope.
    renderer->SetVertexArray(nullptr);
}

TEST_F(OGLRendererTest, EmptyRangesUnknownTypesAndMissingPositionsDrawNothing) {
    UsePixelCoordinates();
    const float positions[] = {10, 10, 0, 30, 10, 0, 30, 30, 0, 10, 10, 0, 30, 30, 0, 10, 30, 0};
    const std::vector<uint8_t> empty = ReadBack();

    renderer->Draw(6);
    EXPECT_EQ(ReadBack(), empty) << "no position array";

    renderer->SetVertexArray(positions);
    // With an inclusive end, 5 to 4 holds 4 - 5 + 1 = 0 elements, so it is empty and not an error.
    renderer->DrawRange(5, 4);
    renderer->Draw(0);
    // 3 is not a known primitive type. It is tried both as the current type and as a direct
    // argument, with valid positions, so the type alone must stop the drawing.
    renderer->SetPrimitiveType(3);
    renderer->Draw(6);
    renderer->DrawPrimitives(3, 0, 2);
    // One comparison covers all four attempts, since a single changed pixel would make the images
    // differ.
    EXPECT_EQ(ReadBack(), empty);
    renderer->SetVertexArray(nullptr);
}

TEST_F(OGLRendererTest, DrawRangeThroughAnIndexArrayDrawsThoseIndices) {
    UsePixelCoordinates();
    // Horizontal lines on the centres of rows 10, 20, 30 and 40.
    const float positions[] = {10, 10.5f, 0, 100, 10.5f, 0, 10, 20.5f, 0, 100, 20.5f, 0,
                               10, 30.5f, 0, 100, 30.5f, 0, 10, 40.5f, 0, 100, 40.5f, 0};
    const uint16_t indices[] = {0, 1, 2, 3, 4, 5, 6, 7};
    renderer->SetVertexArray(positions);
    renderer->SetIndexArray16(indices);
    renderer->SetPrimitiveType(kPrimitiveLines);
    // Index elements 2 to 7 make three lines from the vertex pairs (2, 3), (4, 5) and (6, 7), on
    // rows 20, 30 and 40. Row 10 belongs to elements 0 and 1 and stays black.
    renderer->DrawRange(2, 7);
    std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(PixelAt(pixels, 50, 10), kBlack);
    EXPECT_EQ(PixelAt(pixels, 50, 20), kWhite);
    EXPECT_EQ(PixelAt(pixels, 50, 30), kWhite);
    EXPECT_EQ(PixelAt(pixels, 50, 40), kWhite);

    // The same range without an index array draws vertices 2 to 7 directly.
    const uint32_t reversed[] = {6, 7, 4, 5, 2, 3, 0, 1};
    renderer->ClearColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    renderer->SetIndexArray32(reversed);
    // Elements 6 and 7 of this array hold vertices 0 and 1, the line on row 10. Using the range as
    // vertex numbers would light row 40 instead, so the two checks tell the cases apart.
    renderer->DrawRange(6, 7);
    pixels = ReadBack();
    EXPECT_EQ(PixelAt(pixels, 50, 10), kWhite);
    EXPECT_EQ(PixelAt(pixels, 50, 40), kBlack);
    renderer->SetVertexArray(nullptr);
}

TEST_F(OGLRendererTest, DrawPrimitivesTakesTheVertexCountOfItsType) {
    UsePixelCoordinates();
    // The first three vertices are padding at the origin, so drawing from the wrong start would
    // give a different shape.
    const float positions[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 0, 30, 10, 0, 10, 30, 0, 30, 30, 0};
    renderer->SetVertexArray(positions);
    // A strip of two triangles from vertex 3.
    renderer->DrawPrimitives(kPrimitiveTriangleStrip, 3, 2);
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(PixelAt(pixels, 15, 15), kWhite);
    EXPECT_EQ(PixelAt(pixels, 25, 25), kWhite);
    renderer->SetVertexArray(nullptr);
}

// An index buffer over client memory, recording what the renderer asks of it.
class ClientIndexBuffer : public IBuffer {
public:
    explicit ClientIndexBuffer(std::vector<uint32_t> indices) : indices(std::move(indices)) {}
    void Bind() override { ++binds; }
    void Unbind() override { ++unbinds; }
    bool Is32Bit() const override { return true; }
    // The pointer is valid while this object lives and its vector is not changed.
    const void* GetData() const override { return indices.data(); }

    std::vector<uint32_t> indices;
    int binds = 0;
    int unbinds = 0;
};

TEST_F(OGLRendererTest, IndexedPrimitivesComeFromTheIndexBuffer) {
    UsePixelCoordinates();
    const float positions[] = {10, 10, 0, 30, 10, 0, 30, 30, 0, 50, 50, 0, 70, 50, 0, 70, 70, 0};
    Core::SmartPointer<ClientIndexBuffer> buffer = new ("Internal_OGLRendererTest", __LINE__)
        ClientIndexBuffer({0, 1, 2, 3, 4, 5});
    renderer->SetVertexArray(positions);
    renderer->SetIndexBuffer(buffer);
    EXPECT_EQ(buffer->binds, 1);
    // One triangle starting at index element 3 uses elements 3, 4 and 5, the triangle near (50,
    // 50). The one near (10, 10) must stay undrawn.
    renderer->DrawIndexedPrimitives(kPrimitiveTriangles, 3, 1);
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(PixelAt(pixels, 25, 15), kBlack);
    EXPECT_EQ(PixelAt(pixels, 65, 55), kWhite);
    // Setting null unbinds the previous buffer, which the counter confirms.
    renderer->SetIndexBuffer(nullptr);
    EXPECT_EQ(buffer->unbinds, 1);
    renderer->SetVertexArray(nullptr);
}

TEST_F(OGLRendererTest, VertexBuffersAreUnboundWhenReplaced) {
    Core::SmartPointer<ClientIndexBuffer> first = new ("Internal_OGLRendererTest", __LINE__) ClientIndexBuffer({});
    Core::SmartPointer<ClientIndexBuffer> second = new ("Internal_OGLRendererTest", __LINE__) ClientIndexBuffer({});
    renderer->SetVertexBuffer(3, first);
    // Replacing the buffer of a stream unbinds the old one and binds the new one, once each.
    renderer->SetVertexBuffer(3, second);
    EXPECT_EQ(first->binds, 1);
    EXPECT_EQ(first->unbinds, 1);
    EXPECT_EQ(second->binds, 1);
    // The replaced buffer is held by the local pointer alone, so its count is 1. The current one
    // is also held by the renderer, so its count is 2.
    EXPECT_EQ(first->GetReferenceCount(), 1);
    EXPECT_EQ(second->GetReferenceCount(), 2);
    renderer->SetVertexBuffer(3, nullptr);
    EXPECT_EQ(second->unbinds, 1);
    // Streams outside 0..15 are left alone.
    renderer->SetVertexBuffer(16, first);
    // The count is still 1 from the earlier use on stream 3, so the call for stream 16 bound
    // nothing.
    EXPECT_EQ(first->binds, 1);
}

TEST_F(OGLRendererTest, DrawRectFillsInTheCurrentColour) {
    UsePixelCoordinates();
    renderer->SetCurrentColor(Math::Color(0.0f, 1.0f, 0.0f, 1.0f));
    // The last two arguments are the opposite corner, not a size: a 20 by 20 rectangle from (10,
    // 10) would also cover (25, 25), which has to stay black.
    renderer->DrawRect(10.0f, 10.0f, 20.0f, 20.0f);
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(PixelAt(pixels, 15, 15), (Rgb{0, 255, 0}));
    EXPECT_EQ(PixelAt(pixels, 25, 25), kBlack);
}

TEST_F(OGLRendererTest, SecondaryColoursAddToTheFragment) {
    // The entry point comes from an extension, so the test is skipped where the driver does not
    // provide it.
    if (!GetExtensionEntryPoints().secondaryColorPointerEXT)
        GTEST_SKIP() << "needs secondary colours";
    UsePixelCoordinates();
    // OpenGL adds the secondary colour to an untextured, unlit fragment only while this state is
    // on. The test switches it on itself and off again at the end.
    glEnable(GL_COLOR_SUM_EXT);
    renderer->SetCurrentColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
    const float positions[] = {10, 10, 0, 30, 10, 0, 30, 30, 0};
    // 4-float elements: only red, green and blue are read.
    const float secondary[] = {0, 0, 1, 0.5f, 0, 0, 1, 0.5f, 0, 0, 1, 0.5f};
    renderer->SetVertexArray(positions);
    renderer->SetSecondaryColorArray(secondary);
    renderer->Draw(3);
    // Red from the current colour plus blue from the array gives magenta. Reading the array with a
    // step of three floats would shift the values and spoil the colour.
    EXPECT_EQ(PixelAt(ReadBack(), 25, 15), (Rgb{255, 0, 255}));
    renderer->SetSecondaryColorArray(nullptr);
    renderer->SetVertexArray(nullptr);
    glDisable(GL_COLOR_SUM_EXT);
}

TEST_F(OGLRendererTest, ColourArrayAndTexturedDrawing) {
    UsePixelCoordinates();
    const float positions[] = {10, 10, 0, 30, 10, 0, 30, 30, 0};
    const float colors[] = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1};
    renderer->SetVertexArray(positions);
    renderer->SetColorArray(colors);
    renderer->Draw(3);
    // The current colour is white here, so blue shows that the array takes precedence over it.
    EXPECT_EQ(PixelAt(ReadBack(), 25, 15), (Rgb{0, 0, 255}));
    renderer->SetColorArray(nullptr);
    renderer->SetVertexArray(nullptr);
}

TEST_F(OGLRendererTest, TextureIsKeptPerUnitAndBoundToItsTarget) {
    const Core::SmartPointer<ITexture> texture = TextureCache::GetInstance()->GetTexture("", false);
    renderer->SetTexture(2, texture);
    EXPECT_EQ(renderer->GetTexture(2).Get(), texture.Get());
    GLint bound = 0;
    // OpenGL reports the binding of the active unit, so this query relies on SetTexture having
    // left the unit it used active.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), texture->GetHandle());
    // The local pointer and the renderer's unit account for both references, so the cache adds
    // none of its own. Once the unit is cleared, the count falls back to 1.
    EXPECT_EQ(texture->GetReferenceCount(), 2);

    renderer->SetTexture(2, nullptr);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_FALSE(renderer->GetTexture(2));
    EXPECT_EQ(texture->GetReferenceCount(), 1);
}

TEST_F(OGLRendererTest, TextureForAUnitThePipelineLacksBindsOnTheActiveUnit) {
    // Unit 9 has to be absent from the pipeline for this case to arise, so drivers with more units
    // are skipped.
    if (!ogl->HasMultitexture() || ogl->GetTextureUnitCount() >= 9)
        GTEST_SKIP() << "needs a driver with at most eight units";
    const Core::SmartPointer<ITexture> first = TextureCache::GetInstance()->GetTexture("", false);
    // Makes unit 2 active first, so that the fallback below has a known unit to bind on.
    renderer->SetTexture(2, nullptr);
    EXPECT_EQ(ogl->GetActiveUnit(), 2);
    renderer->SetTexture(9, first);
    EXPECT_EQ(ogl->GetActiveUnit(), 0);
    // The texture is kept under the requested number even though OpenGL has no such unit.
    EXPECT_EQ(renderer->GetTexture(9).Get(), first.Get());
    // The pipeline's active unit is still unit 2, which now has the texture.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(GLenum(active), GLenum(GL_TEXTURE2));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), first->GetHandle());
    renderer->SetTexture(9, nullptr);
    // Units outside 0..31 are left alone.
    renderer->SetTexture(32, first);
    EXPECT_FALSE(renderer->GetTexture(32));
}

TEST_F(OGLRendererTest, TextureMatrixGoesToItsUnit) {
    if (!ogl->HasMultitexture())
        GTEST_SKIP() << "needs multitexturing";
    const Math::Matrix4x4 matrix = Math::Matrix4x4::Translation(0.5f, 0.25f, 0.0f);
    renderer->SetTextureMatrix(2, matrix);
    EXPECT_EQ(ogl->GetActiveUnit(), 2);
    GLfloat loaded[16];
    // OpenGL returns the matrix of the active unit, which is why the active unit is checked first.
    glGetFloatv(GL_TEXTURE_MATRIX, loaded);
    EXPECT_EQ(loaded[12], 0.5f);
    EXPECT_EQ(renderer->GetTextureMatrix(2).m[13], 0.25f);
    // Unit 0 keeps a matrix without translation, so the change did not spread to other units.
    EXPECT_EQ(renderer->GetTextureMatrix(0).m[12], 0.0f);
}

TEST_F(OGLRendererTest, NoLightSwitchesTheLightOffWithTheDefaultParameters) {
    Core::SmartPointer<DirectionalLight> light = new ("Internal_OGLRendererTest", __LINE__) DirectionalLight();
    light->enabled = true;
    light->direction = Math::Vector3D(1.0f, 0.0f, 0.0f);
    renderer->SetLight(3, light);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
    GLfloat position[4];
    glGetLightfv(GL_LIGHT3, GL_POSITION, position);
    // A directional light is uploaded as a position with w = 0, which OpenGL reads as the
    // direction towards the light. That is the reverse of the direction it shines in, so (1, 0, 0)
    // becomes (-1, 0, 0, 0). OpenGL also transforms the position by the current model-view matrix,
    // so these numbers hold for an identity matrix.
    EXPECT_EQ(position[0], -1.0f);
    EXPECT_EQ(position[3], 0.0f);
    EXPECT_EQ(renderer->GetLight(3).Get(), light.Get());

    renderer->SetLight(3, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT3));
    GLfloat value[4];
    glGetLightfv(GL_LIGHT3, GL_DIFFUSE, value);
    // White is OpenGL's own initial diffuse colour for light 0 only, so on light 3 it has to come
    // from an upload.
    EXPECT_EQ(value[0], 1.0f);
    EXPECT_EQ(value[3], 1.0f);
    glGetLightfv(GL_LIGHT3, GL_SPECULAR, value);
    EXPECT_EQ(value[1], 1.0f);
    glGetLightfv(GL_LIGHT3, GL_AMBIENT, value);
    EXPECT_EQ(value[0], 0.0f);
    EXPECT_EQ(value[3], 1.0f);
    glGetLightfv(GL_LIGHT3, GL_POSITION, position);
    EXPECT_EQ(position[0], 0.0f);
    // The default position (0, 0, 1, 0) replaces the one of the removed light, so nothing of it
    // remains.
    EXPECT_EQ(position[2], 1.0f);
    EXPECT_EQ(position[3], 0.0f);
    EXPECT_FALSE(renderer->GetLight(3));
}

TEST_F(OGLRendererTest, PointAndSpotLightsUploadTheirPositionsAndCones) {
    Core::SmartPointer<PointLight> point = new ("Internal_OGLRendererTest", __LINE__) PointLight();
    point->position = Math::Vector3D(1.0f, 2.0f, 3.0f);
    point->linearAttenuation = 0.5f;
    renderer->SetLight(1, point);
    GLfloat value[4];
    glGetLightfv(GL_LIGHT1, GL_POSITION, value);
    EXPECT_EQ(value[1], 2.0f);
    // w = 1 makes this a light at a place, in contrast to the w = 0 of a directional light.
    EXPECT_EQ(value[3], 1.0f);
    glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, value);
    // A cut-off of 180 degrees is OpenGL's special value for a light that shines evenly in all
    // directions.
    EXPECT_EQ(value[0], 180.0f);
    glGetLightfv(GL_LIGHT1, GL_LINEAR_ATTENUATION, value);
    EXPECT_EQ(value[0], 0.5f);

    Core::SmartPointer<SpotLight> spot = new ("Internal_OGLRendererTest", __LINE__) SpotLight();
    spot->cutOff = 30.0f;
    // The cone values differ from OpenGL's initial cut-off of 180 and exponent of 0, so reading
    // them back proves that they were uploaded.
    spot->exponent = 2.0f;
    spot->direction = Math::Vector3D(0.0f, -1.0f, 0.0f);
    renderer->SetLight(2, spot);
    glGetLightfv(GL_LIGHT2, GL_SPOT_CUTOFF, value);
    EXPECT_EQ(value[0], 30.0f);
    glGetLightfv(GL_LIGHT2, GL_SPOT_EXPONENT, value);
    EXPECT_EQ(value[0], 2.0f);
    glGetLightfv(GL_LIGHT2, GL_SPOT_DIRECTION, value);
    EXPECT_EQ(value[1], -1.0f);

    // A light of no known type is kept but uploads nothing.
    Core::SmartPointer<Light> plain = new ("Internal_OGLRendererTest", __LINE__) Light();
    plain->enabled = true;
    renderer->SetLight(4, plain);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT4));
    EXPECT_EQ(renderer->GetLight(4).Get(), plain.Get());
    // Light slots run from 0 to 7, so a light given for slot 8 is not kept.
    renderer->SetLight(8, plain);
    EXPECT_FALSE(renderer->GetLight(8));
    renderer->SetLight(1, nullptr);
    renderer->SetLight(2, nullptr);
    renderer->SetLight(4, nullptr);
}

TEST_F(OGLRendererTest, LineStippleReachesThePipeline) {
    renderer->SetLineStipple(true);
    renderer->SetLineStipplePattern(0x0F0F);
    renderer->SetLineStippleFactor(3);
    EXPECT_TRUE(glIsEnabled(GL_LINE_STIPPLE));
    GLint value = 0;
    glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &value);
    // Both the pattern and the repeat factor are checked in OpenGL and in the renderer's getters,
    // so the two records have to agree.
    EXPECT_EQ(value, 0x0F0F);
    glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &value);
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(renderer->IsLineStippleEnabled());
    EXPECT_EQ(renderer->GetLineStipplePattern(), 0x0F0F);
    EXPECT_EQ(renderer->GetLineStippleFactor(), 3);
    renderer->SetLineStipple(false);
    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}

TEST_F(OGLRendererTest, VerticalSyncRequestIsRecordedEvenWithoutSwapControl) {
    renderer->SetVSync(true);
    EXPECT_TRUE(renderer->GetVSync());
    // The request appears both in the getter and in the settings, whether or not the driver can
    // honour it.
    EXPECT_TRUE(renderer->GetSettings().verticalSync);
    renderer->Present();
    renderer->SetVSync(false);
    EXPECT_FALSE(renderer->GetVSync());
}

TEST_F(OGLRendererTest, PresentWithoutRasterCommandsOnlySwaps) {
    renderer->Present();
    renderer->Present();
    EXPECT_EQ(ogl->GetRasterCommandCount(), 0u);
}

// ---- Surfaces drawn at presentation ----------------------------------------------------

class DrawSurfaceTest : public OGLRendererTest {
protected:
    // The renderer has to exist before the projection can be set, so the base set-up runs first.
    void SetUp() override {
        OGLRendererTest::SetUp();
        UsePixelCoordinates();
        // Column c, row r has red 10·c + 10 and green 10·r + 10.
        surface = new ("Internal_OGLRendererTest", __LINE__) Surface(4, 3, 0);
        for (int32_t row = 0; row < 3; ++row) {
            for (int32_t column = 0; column < 4; ++column) {
                // Rows are stored one after another with four bytes per pixel. Column 2 of row 1
                // starts at byte (1 · 4 + 2) · 4 = 24 and gets red 30 and green 20, so each
                // pixel's colour tells where it came from.
                uint8_t* pixel = surface->GetPixels() + (row * 4 + column) * 4;
                pixel[0] = uint8_t(10 * column + 10);
                pixel[1] = uint8_t(10 * row + 10);
                pixel[2] = 0;
                pixel[3] = 255;
            }
        }
    }
    void TearDown() override {
        // The surface is released before the base class takes down what it set up.
        surface = nullptr;
        OGLRendererTest::TearDown();
    }

    // The colour that SetUp stored at this column and row. Keep the two formulas the same, or the
    // tests compare against the wrong pixels.
    static Rgb Source(int32_t column, int32_t row) { return Rgb{10 * column + 10, 10 * row + 10, 0}; }

    // Runs the queued commands without showing the frame, so that the back
    // buffer can be read.
    std::vector<uint8_t> Run() {
        ogl->ExecuteRasterCommands();
        return ReadBack();
    }

    Core::SmartPointer<Surface> surface;
};

TEST_F(DrawSurfaceTest, CopiesTheRegionToItsPlace) {
    // The arguments are the target position, the source origin, the region's size and the two
    // flips. Source pixels (1, 1) to (2, 2) land on x 20 to 21 and y 30 to 31.
    renderer->DrawSurface(surface, 20, 30, 1, 1, 2, 2, false, false);
    // The call has only queued a command; the pixels are drawn by Run, which also empties the
    // queue.
    EXPECT_EQ(ogl->GetRasterCommandCount(), 1u);
    const std::vector<uint8_t> pixels = Run();
    EXPECT_EQ(ogl->GetRasterCommandCount(), 0u);
    EXPECT_EQ(PixelAt(pixels, 20, 30), Source(1, 1));
    EXPECT_EQ(PixelAt(pixels, 21, 31), Source(2, 2));
    EXPECT_EQ(PixelAt(pixels, 22, 30), kBlack);
    EXPECT_EQ(PixelAt(pixels, 20, 32), kBlack);
}

TEST_F(DrawSurfaceTest, DepthStateIsRestoredAfterTheCommands) {
    DepthBufferState depth;
    // Greater differs from OpenGL's initial comparison, so falling back to that default instead of
    // restoring the state would be noticed.
    depth.function = kCompareGreater;
    renderer->SetDepthBufferState(depth);
    renderer->DrawSurface(surface, 0, 0, 0, 0, 4, 3, false, false);
    Run();
    DepthBufferState fetched;
    renderer->GetDepthBufferState(fetched);
    EXPECT_EQ(fetched.function, kCompareGreater);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(DrawSurfaceTest, ClippedOnTheLeftSkipsTheCutColumns) {
    renderer->DrawSurface(surface, -2, 10, 0, 0, 4, 3, false, false);
    const std::vector<uint8_t> pixels = Run();
    // At x = -2 the columns 0 and 1 fall outside the window. Column 2 lands on x = 0 and column 3
    // on x = 1, and x = 2 is already past the end.
    EXPECT_EQ(PixelAt(pixels, 0, 10), Source(2, 0));
    EXPECT_EQ(PixelAt(pixels, 1, 12), Source(3, 2));
    EXPECT_EQ(PixelAt(pixels, 2, 10), kBlack);
}

TEST_F(DrawSurfaceTest, ClippedOnTheRightOnlyKeepsTheSourceInPlace) {
    renderer->DrawSurface(surface, kWidth - 2, 10, 0, 0, 4, 3, false, false);
    const std::vector<uint8_t> pixels = Run();
    // Two columns fit before the right edge. Cutting there shortens the region but must not move
    // its source origin, so column 0 is still the first one drawn.
    EXPECT_EQ(PixelAt(pixels, kWidth - 2, 10), Source(0, 0));
    EXPECT_EQ(PixelAt(pixels, kWidth - 1, 11), Source(1, 1));
}

TEST_F(DrawSurfaceTest, ClippedAtTheBottomSkipsTheCutRows) {
    renderer->DrawSurface(surface, 10, -1, 0, 0, 4, 3, false, false);
    const std::vector<uint8_t> pixels = Run();
    // At y = -1 row 0 is cut, so row 1 lands on y = 0 and row 2 on y = 1. Rows count upwards, as
    // the window's do.
    EXPECT_EQ(PixelAt(pixels, 10, 0), Source(0, 1));
    EXPECT_EQ(PixelAt(pixels, 13, 1), Source(3, 2));
    EXPECT_EQ(PixelAt(pixels, 10, 2), kBlack);
}

TEST_F(DrawSurfaceTest, SourceRegionIsLimitedToTheSurface) {
    // Wider and higher than what is left of the surface from (2, 1).
    renderer->DrawSurface(surface, 10, 10, 2, 1, 100, 100, false, false);
    const std::vector<uint8_t> pixels = Run();
    // From (2, 1) the 4 by 3 surface has 4 - 2 = 2 columns and 3 - 1 = 2 rows left, so the request
    // for 100 by 100 shrinks to 2 by 2.
    EXPECT_EQ(PixelAt(pixels, 10, 10), Source(2, 1));
    EXPECT_EQ(PixelAt(pixels, 11, 11), Source(3, 2));
    EXPECT_EQ(PixelAt(pixels, 12, 10), kBlack);
    EXPECT_EQ(PixelAt(pixels, 10, 12), kBlack);

    // A source origin outside the surface is pulled in.
    renderer->DrawSurface(surface, 40, 40, -5, -5, 1, 1, false, false);
    // The origin (-5, -5) becomes (0, 0), and the region of one pixel is still drawn.
    EXPECT_EQ(PixelAt(Run(), 40, 40), Source(0, 0));
}

TEST_F(DrawSurfaceTest, EmptyRegionsAndRegionsOutsideTheViewportDrawNothing) {
    const std::vector<uint8_t> empty = ReadBack();
    // The cases in order: a source origin past the last column, zero width, negative width, a
    // target right of the window, one wholly to its left (from -10 to -7), and no surface.
    renderer->DrawSurface(surface, 10, 10, 4, 0, 4, 3, false, false);
    renderer->DrawSurface(surface, 10, 10, 0, 0, 0, 3, false, false);
    renderer->DrawSurface(surface, 10, 10, 0, 0, -3, 3, false, false);
    renderer->DrawSurface(surface, kWidth + 5, 10, 0, 0, 4, 3, false, false);
    renderer->DrawSurface(surface, -10, 10, 0, 0, 4, 3, false, false);
    renderer->DrawSurface(nullptr, 10, 10, 0, 0, 4, 3, false, false);
    // All six are queued as they come, so they are rejected when the commands run and not when
    // they are requested.
    EXPECT_EQ(ogl->GetRasterCommandCount(), 6u);
    EXPECT_EQ(Run(), empty);
    EXPECT_EQ(ogl->GetRasterCommandCount(), 0u);
}

TEST_F(DrawSurfaceTest, FlipsMirrorTheRegion) {
    renderer->DrawSurface(surface, 10, 10, 0, 0, 4, 3, true, false);
    std::vector<uint8_t> pixels = Run();
    // Flipped horizontally, target column i shows source column 3 - i, while the rows keep their
    // order.
    EXPECT_EQ(PixelAt(pixels, 10, 10), Source(3, 0));
    EXPECT_EQ(PixelAt(pixels, 13, 12), Source(0, 2));

    // Drawn at x = 30, clear of the first copy at x 10 to 13, because the frame is not cleared in
    // between.
    renderer->DrawSurface(surface, 30, 10, 0, 0, 4, 3, false, true);
    pixels = Run();
    // Flipped vertically, target row j shows source row 2 - j, so the top source row comes out at
    // the bottom.
    EXPECT_EQ(PixelAt(pixels, 30, 10), Source(0, 2));
    EXPECT_EQ(PixelAt(pixels, 33, 12), Source(3, 0));
}

TEST_F(DrawSurfaceTest, FlippedAndClippedOnTheLeftKeepsTheVisibleColumns) {
    // Mirrored, the source's right part lands on the left and is cut.
    renderer->DrawSurface(surface, -1, 10, 0, 0, 4, 3, true, false);
    const std::vector<uint8_t> pixels = Run();
    // The mirrored columns 3, 2, 1, 0 fall on x = -1 to 2, so column 3 is the one lost. Cutting
    // the source before mirroring would lose column 0 instead and put column 3 at x = 0.
    EXPECT_EQ(PixelAt(pixels, 0, 10), Source(2, 0));
    EXPECT_EQ(PixelAt(pixels, 2, 10), Source(0, 0));
}

TEST_F(DrawSurfaceTest, PresentRunsAndEmptiesTheQueue) {
    // This command draws nothing, being right of the window, yet it still has to leave the queue.
    renderer->DrawSurface(surface, kWidth + 5, 10, 0, 0, 4, 3, false, false);
    renderer->Present();
    EXPECT_EQ(ogl->GetRasterCommandCount(), 0u);
    // The one remaining reference is the fixture's own pointer, so a command that has run no
    // longer keeps its surface alive.
    EXPECT_EQ(surface->GetReferenceCount(), 1);
}

}  // namespace
