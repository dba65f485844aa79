// The OpenGL renderer's texture units: the one the driver has active, for
// drawing and for client arrays, the texture each has bound, and the plane of
// coordinate generation. What the driver was last given is remembered, so
// that giving it again costs no call.

#include "Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "Internal_OGLRendererHelpers.h"

namespace Renderer {

namespace {

// The name no texture object has: the driver's binding is not known.
constexpr uint32_t kUnknownTexture = 0xFFFFFFFFu;

}  // namespace

void OGLRenderer::ChooseActiveUnit(int32_t unit) {
    if (multitexture && unit >= 0 && unit < textureUnitCount) {
        activeUnit = unit;
        UseDriverUnit(unit);
    } else {
        activeUnit = 0;
    }
}

void OGLRenderer::UseDriverUnit(int32_t unit) {
    if (!multitexture || unit == driverActiveUnit)
        return;
    SetTextureUnitActive(unit);
    driverActiveUnit = unit;
}

void OGLRenderer::UseDriverClientUnit(int32_t unit) {
    if (!multitexture || unit == driverClientUnit)
        return;
    GetExtensionEntryPoints().clientActiveTexture(GLenum(GL_TEXTURE0_ARB + unit));
    driverClientUnit = unit;
}

void OGLRenderer::BindOnDriverUnit(int32_t unit, const ITexture* texture) {
    UseDriverUnit(unit);
    const auto bind = [](GLenum target, uint32_t& driverName, GLuint name) {
        if (driverName != name) {
            glBindTexture(target, name);
            driverName = name;
        }
    };
    if (!texture) {
        bind(GL_TEXTURE_1D, driverBound1D[unit], 0);
        bind(GL_TEXTURE_2D, driverBound2D[unit], 0);
    } else if (texture->GetType() == kTextureType2D) {
        bind(GL_TEXTURE_2D, driverBound2D[unit], texture->GetHandle());
    } else {
        bind(GL_TEXTURE_1D, driverBound1D[unit], texture->GetHandle());
    }
}

void OGLRenderer::ForgetDriverTextures() {
    driverBound1D.fill(kUnknownTexture);
    driverBound2D.fill(kUnknownTexture);
    driverKnown &= ~kHeldUnit0State;
}

void OGLRenderer::SetTexture(int32_t unit, ITexture* texture) {
    if (unit < 0 || unit >= kTextureSlots)
        return;
    if (unit != 0)
        SubmitHeldDraws();
    ChooseActiveUnit(unit);
    textures[unit] = texture;
    if (unit == 0) {
        const bool driverHasIt =
            texture ? (texture->GetType() == kTextureType2D ? driverBound2D[0] : driverBound1D[0]) == texture->GetHandle()
                    : driverBound1D[0] == 0 && driverBound2D[0] == 0;
        if (HoldChange(kHeldUnit0Texture, driverHasIt))
            return;
    }
    // Bound on the unit the driver has active, as a unit the pipeline lacks
    // binds there too.
    BindOnDriverUnit(multitexture ? std::max(driverActiveUnit, 0) : 0, texture);
}

Core::SmartPointer<ITexture> OGLRenderer::GetTexture(int32_t unit) const {
    return unit >= 0 && unit < kTextureSlots ? textures[unit] : nullptr;
}

void OGLRenderer::SetTextureGenerationPlane(const float plane[4]) {
    SubmitHeldDraws();
    std::copy(plane, plane + 4, textureGenerationPlane);
    // Unit 0's generation is sent again with the new plane.
    driverKnown &= ~kHeldUnit0State;
}

}  // namespace Renderer
