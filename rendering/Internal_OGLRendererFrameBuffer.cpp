// What the OpenGL renderer does to the frame buffer besides drawing: the
// clears, the raster commands that copy surfaces to it at presentation, the
// presentation itself, and the read-back of its pixels.

#include "Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "Renderer_Platform.h"

namespace Renderer {

namespace {

// Clears, reads and presents the back buffer, and copies surfaces over the finished frame. Work on
// the buffer first submits held draws, so that GL sees it in the order the caller asked for.
// DrawSurface only queues a command; Present runs the queue in order, with one unit per pixel and
// depth testing off, and then swaps. Each command clips itself to its surface and the viewport.
constexpr const char* kSourceFile = "Internal_OGLRendererFrameBuffer";

}  // namespace

void OGLRenderer::ClearColor(const Math::Color& color) {
    // Without the submit, triangles drawn before the clear would reach the driver after it and
    // show on top.
    SubmitHeldDraws();
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void OGLRenderer::ClearDepth(float depth) {
    // This also sends a waiting depth state, which matters because glClear obeys the driver's
    // depth write mask.
    SubmitHeldDraws();
    glClearDepth(depth);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void OGLRenderer::ClearStencil(int32_t value) {
    SubmitHeldDraws();
    glClearStencil(value);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void OGLRenderer::ClearAll(const Math::Color& color, float depth, int32_t stencil) {
    SubmitHeldDraws();
    glClearColor(color.r, color.g, color.b, color.a);
    glClearDepth(depth);
    glClearStencil(stencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void OGLRenderer::ReadPixels(uint8_t* destination) const {
    // What is held belongs to the frame being read.
    const_cast<OGLRenderer*>(this)->SubmitHeldDraws();
    // Rows are packed without padding: the destination holds exactly
    // width × height × 3 bytes.
    GLint savedAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &savedAlignment);
    // With an alignment of 4, a 5-pixel row of 15 bytes would be padded to 16 and the last rows
    // would run past the destination.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The frame is read before its swap, bottom row first. Surfaces still queued by DrawSurface
    // are not in it.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, settings.width, settings.height, GL_RGB, GL_UNSIGNED_BYTE, destination);
    glPixelStorei(GL_PACK_ALIGNMENT, savedAlignment);
}

void OGLRenderer::DrawSurface(Surface* surface, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY,
                              int32_t sourceWidth, int32_t sourceHeight, bool flipHorizontally, bool flipVertically) {
    // The queue holds smart pointers, so clearing it releases the commands.
    rasterCommands.push_back(new (kSourceFile, __LINE__) DrawSurfaceCommand(
        surface, x, y, sourceX, sourceY, sourceWidth, sourceHeight, flipHorizontally, flipVertically));
}

void OGLRenderer::Present() {
    SubmitHeldDraws();
    if (!rasterCommands.empty())
        ExecuteRasterCommands();
    Platform::SwapBuffers(*settings.window);
}

void OGLRenderer::ExecuteRasterCommands() {
    // Held draws need the caller's depth state, so they go before it is replaced below.
    SubmitHeldDraws();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel, with the origin at the bottom left, so commands can give raster
    // positions in pixels.
    gluOrtho2D(0.0, viewport.width, 0.0, viewport.height);

    // Pixels go over whatever the frame holds.
    DepthBufferState saved;
    GetDepthBufferState(saved);
    DepthBufferState overlay;
    overlay.function = kCompareLess;
    overlay.testEnabled = false;
    overlay.writesEnabled = false;
    SetDepthBufferState(overlay);
    // Commands run in the order they were queued; later surfaces cover earlier ones.
    for (const Core::SmartPointer<RasterCommand>& command : rasterCommands)
        command->Execute(*this);
    SetDepthBufferState(saved);

    // Each matrix mode has its own stack, so each pop needs its mode chosen first.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    rasterCommands.clear();
}

DrawSurfaceCommand::DrawSurfaceCommand(Surface* surface, int32_t x, int32_t y, int32_t sourceX, int32_t sourceY,
                                       int32_t sourceWidth, int32_t sourceHeight, bool flipHorizontally,
                                       bool flipVertically)
    : surface(surface),
      x(x),
      y(y),
      sourceX(sourceX),
      sourceY(sourceY),
      sourceWidth(sourceWidth),
      sourceHeight(sourceHeight),
      flipHorizontally(flipHorizontally),
      flipVertically(flipVertically) {}

void DrawSurfaceCommand::Execute(IRenderer& renderer) {
    if (!surface)
        return;
    // The source region within the surface.
    const int64_t left = std::clamp(sourceX, 0, surface->GetWidth());
    const int64_t bottom = std::clamp(sourceY, 0, surface->GetHeight());
    // A source start at or past the surface's far edge leaves no width or height, and nothing is
    // drawn.
    const int64_t width = std::min<int64_t>(sourceWidth, surface->GetWidth() - left);
    const int64_t height = std::min<int64_t>(sourceHeight, surface->GetHeight() - bottom);
    if (width <= 0 || height <= 0)
        return;

    // The destination within the viewport.
    const ViewportParameters viewport = renderer.GetViewport();
    // The clipping is needed because a raster position outside the view volume is invalid and
    // glDrawPixels then draws nothing. The 64-bit sums keep x + width from overflowing.
    const int64_t clippedLeft = std::max<int64_t>(x, 0);
    const int64_t clippedBottom = std::max<int64_t>(y, 0);
    const int64_t clippedRight = std::min<int64_t>(x + width, viewport.width);
    const int64_t clippedTop = std::min<int64_t>(y + height, viewport.height);
    if (clippedRight <= clippedLeft || clippedTop <= clippedBottom)
        return;

    // The source shifts by what was cut off where its first column and row
    // land: the left and bottom edges, or the right and top ones when flipped.
    const int64_t skipX = flipHorizontally ? x + width - clippedRight : clippedLeft - x;
    // At x = -10 a 100-pixel-wide source is cut to columns 0 to 90. Unflipped, skipX is 10;
    // flipped, the first source column lands on the uncut right edge, so skipX is 0 and the row's
    // end is dropped.
    const int64_t skipY = flipVertically ? y + height - clippedTop : clippedBottom - y;

    GLint savedAlignment = 4;
    GLint savedRowLength = 0;
    GLint savedSkipPixels = 0;
    GLint savedSkipRows = 0;
    GLfloat savedZoomX = 1.0f;
    GLfloat savedZoomY = 1.0f;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &savedRowLength);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &savedSkipPixels);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &savedSkipRows);
    glGetFloatv(GL_ZOOM_X, &savedZoomX);
    glGetFloatv(GL_ZOOM_Y, &savedZoomY);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are stepped by the whole surface's width, though only a part of each is drawn.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->GetWidth());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, GLint(left + skipX));
    glPixelStorei(GL_UNPACK_SKIP_ROWS, GLint(bottom + skipY));
    // A zoom of -1 draws leftwards or downwards from the raster position, which is why a flipped
    // copy starts at the right or top edge.
    glPixelZoom(flipHorizontally ? -1.0f : 1.0f, flipVertically ? -1.0f : 1.0f);
    glRasterPos2i(GLint(flipHorizontally ? clippedRight : clippedLeft),
                  GLint(flipVertically ? clippedTop : clippedBottom));
    glDrawPixels(GLsizei(clippedRight - clippedLeft), GLsizei(clippedTop - clippedBottom), GL_RGBA, GL_UNSIGNED_BYTE,
                 surface->GetPixels());

    // Unpack settings also govern texture uploads, so the earlier values go back.
    glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, savedRowLength);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, savedSkipPixels);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, savedSkipRows);
    glPixelZoom(savedZoomX, savedZoomY);
    glRasterPos2i(0, 0);
}

}  // namespace Renderer
