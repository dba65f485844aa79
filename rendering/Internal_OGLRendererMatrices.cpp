// The OpenGL renderer's viewport and matrices: world, view and projection,
// the texture matrices, and points projected and unprojected through them.

#include "Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "Internal_OGLRendererHelpers.h"

namespace Renderer {

namespace {

// Keeps the renderer's own viewport and matrices and loads them into the driver. World and view
// are joined into one model-view product, which the setters only mark stale and which is formed
// when needed. World, view and the texture matrix of unit 0 may wait while draws are held; the
// viewport, the projection and the other texture matrices send the held draws first. Points are
// mapped from the kept copies, widened to the doubles GLU takes.
void ToDoubles(const Math::Matrix4x4& matrix, GLdouble out[16]) {
    for (int index = 0; index < 16; ++index)
        out[index] = matrix.m[index];
}

}  // namespace

void OGLRenderer::SetViewport(const ViewportParameters& parameters) {
    SubmitHeldDraws();
    viewport = parameters;
    glViewport(parameters.x, parameters.y, parameters.width, parameters.height);
    glDepthRange(parameters.nearDepth, parameters.farDepth);
}

// Asks the driver, not the kept viewport that MapPoint uses. The starting values are what a failed
// query would leave.
ViewportParameters OGLRenderer::GetViewport() const {
    GLint rectangle[4] = {0, 0, 0, 0};
    GLfloat depthRange[2] = {0.0f, 1.0f};
    glGetIntegerv(GL_VIEWPORT, rectangle);
    glGetFloatv(GL_DEPTH_RANGE, depthRange);
    return ViewportParameters{rectangle[0], rectangle[1], rectangle[2], rectangle[3], depthRange[0], depthRange[1]};
}

void OGLRenderer::LoadModelView() {
    UpdateModelView();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(modelView.m);
}

// The product is made when it is used; under the identity view it is the
// world matrix itself.
void OGLRenderer::UpdateModelView() {
    if (!modelViewStale)
        return;
    if (viewIsIdentity)
        modelView = world;
    else
        view.Multiply(modelView, world);
    modelViewStale = false;
}

// Held draws carry the model-view matrix in their vertices.
void OGLRenderer::SetWorldMatrix(const Math::Matrix4x4& matrix) {
    world = matrix;
    worldIsAffine = IsAffine(matrix);
    modelViewStale = true;
    // Passing false skips any comparison with the driver: the matrix is either marked as waiting
    // or loaded at once.
    if (!HoldChange(kHeldModelView, false))
        LoadModelView();
}

void OGLRenderer::SetViewMatrix(const Math::Matrix4x4& matrix) {
    view = matrix;
    // Compared as floats, so an entry of -0.0 still counts as 0, unlike in IsIdentity, which
    // compares bits.
    viewIsIdentity = std::equal(matrix.m, matrix.m + 16, Math::Matrix4x4::Identity().m);
    viewIsAffine = IsAffine(matrix);
    modelViewStale = true;
    if (!HoldChange(kHeldModelView, false))
        LoadModelView();
}

void OGLRenderer::SetProjectionMatrix(const Math::Matrix4x4& matrix) {
    // Held corners were taken to clip space with the old projection, so they must go out before it
    // changes.
    SubmitHeldDraws();
    projection = matrix;
    LoadProjection();
}

void OGLRenderer::LoadProjection() {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection.m);
}

void OGLRenderer::LoadTextureMatrix0() {
    // GL keeps a texture matrix for each unit, so the unit is selected before the load.
    UseDriverUnit(0);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(textureMatrices[0].m);
}

void OGLRenderer::SetTextureMatrix(int32_t unit, const Math::Matrix4x4& matrix) {
    if (unit < 0 || unit >= kTextureMatrices)
        return;
    if (unit == 0) {
        ChooseActiveUnit(0);
        textureMatrices[0] = matrix;
        textureMatrix0IsAffine = IsAffine(matrix);
        textureMatrix0IsIdentity = IsIdentity(matrix);
        if (!HoldChange(kHeldTextureMatrix0, false))
            LoadTextureMatrix0();
        return;
    }
    SubmitHeldDraws();
    ChooseActiveUnit(unit);
    textureMatrices[unit] = matrix;
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(matrix.m);
}

Math::Matrix4x4 OGLRenderer::GetTextureMatrix(int32_t unit) const {
    // A unit out of range gives a default-constructed matrix.
    return unit >= 0 && unit < kTextureMatrices ? textureMatrices[unit] : Math::Matrix4x4();
}

// gluProject and gluUnProject share one signature: from a point, through the
// current matrices and viewport, to the other space.
bool OGLRenderer::MapPoint(GluMapping mapping, Math::Vector3D& result, const Math::Vector3D& point) const {
    GLdouble modelViewValues[16];
    GLdouble projectionValues[16];
    // This method is const, so a stale product is formed in a local copy and the member stays
    // stale for UpdateModelView.
    Math::Matrix4x4 currentModelView = modelView;
    if (modelViewStale)
        view.Multiply(currentModelView, world);
    ToDoubles(currentModelView, modelViewValues);
    ToDoubles(projection, projectionValues);
    // GLU takes no depth range: window z runs from 0 at the near plane to 1 at the far one,
    // whatever SetViewport gave glDepthRange.
    const GLint rectangle[4] = {viewport.x, viewport.y, viewport.width, viewport.height};
    GLdouble x = 0.0;
    GLdouble y = 0.0;
    GLdouble z = 0.0;
    // On failure, such as matrices that cannot be inverted for gluUnProject, result is left
    // untouched.
    if (mapping(point.x, point.y, point.z, modelViewValues, projectionValues, rectangle, &x, &y, &z) != GL_TRUE)
        return false;
    result.Set(float(x), float(y), float(z));
    return true;
}

bool OGLRenderer::Project(Math::Vector3D& window, const Math::Vector3D& object) const {
    return MapPoint(&gluProject, window, object);
}

bool OGLRenderer::Unproject(Math::Vector3D& object, const Math::Vector3D& window) const {
    return MapPoint(&gluUnProject, object, window);
}

}  // namespace Renderer
