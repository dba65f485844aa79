// The OpenGL renderer's lights: the light in each slot, sent to the driver
// with the parameters of its kind.

#include "Internal_OGLRenderer.h"

#include <GL/gl.h>

#include "Internal_OGLRendererHelpers.h"

namespace Renderer {

// Records the light of each slot and turns it into the driver's fixed-function light settings.
// SetLight finds the light's concrete kind, copies the fields that kind has into a
// LightParameters, and UploadLight sends them to the matching GL light. Both send the held draws
// first, so that draws issued under the old lights are not lit by the new ones. The light's fields
// are read once, at the call: a later change to the object reaches the driver only through another
// SetLight.
void OGLRenderer::SetLight(int32_t index, Light* light) {
    if (index < 0 || index >= kLightSlots)
        return;
    SubmitHeldDraws();
    lights[index] = light;
    LightParameters parameters;
    // An emptied slot is still uploaded, with default parameters, so the former light's colours
    // and enable flag do not stay in the driver.
    if (!light) {
        UploadLight(index, parameters);
        return;
    }
    parameters.ambient = light->ambient;
    parameters.diffuse = light->diffuse;
    parameters.specular = light->specular;
    parameters.enabled = light->enabled;
    // Each branch fills only the fields its kind has; the others keep the defaults of
    // LightParameters.
    if (const auto* directional = dynamic_cast<const DirectionalLight*>(light)) {
        parameters.kind = LightParameters::kDirectional;
        parameters.direction = directional->direction;
    } else if (const auto* pointLight = dynamic_cast<const PointLight*>(light)) {
        parameters.kind = LightParameters::kPoint;
        parameters.position = pointLight->position;
        parameters.constantAttenuation = pointLight->constantAttenuation;
        parameters.linearAttenuation = pointLight->linearAttenuation;
        parameters.quadraticAttenuation = pointLight->quadraticAttenuation;
    } else if (const auto* spot = dynamic_cast<const SpotLight*>(light)) {
        parameters.kind = LightParameters::kSpot;
        parameters.position = spot->position;
        parameters.direction = spot->direction;
        parameters.exponent = spot->exponent;
        parameters.cutOff = spot->cutOff;
        parameters.constantAttenuation = spot->constantAttenuation;
        parameters.linearAttenuation = spot->linearAttenuation;
        parameters.quadraticAttenuation = spot->quadraticAttenuation;
    } else {
        return;
    }
    UploadLight(index, parameters);
}

Core::SmartPointer<Light> OGLRenderer::GetLight(int32_t index) const {
    // An index outside the slots gives null rather than an error.
    return index >= 0 && index < kLightSlots ? lights[index] : nullptr;
}

void OGLRenderer::UploadLight(int32_t index, const LightParameters& parameters) {
    if (index < 0 || index >= kLightSlots)
        return;
    // Positions go through the model-view matrix the driver has now.
    SubmitHeldDraws();
    // GL numbers its lights in sequence, so index 2 becomes GL_LIGHT2.
    const GLenum light = GLenum(GL_LIGHT0 + index);
    SetEnabled(light, parameters.enabled);
    glLightfv(light, GL_AMBIENT, &parameters.ambient.r);
    glLightfv(light, GL_DIFFUSE, &parameters.diffuse.r);
    glLightfv(light, GL_SPECULAR, &parameters.specular.r);
    if (parameters.kind == LightParameters::kDirectional) {
        // A position with w = 0 is a direction towards the light.
        const GLfloat position[4] = {-parameters.direction.x, -parameters.direction.y, -parameters.direction.z, 0.0f};
        // A light shining straight down, direction (0, -1, 0), is sent as (0, 1, 0, 0). GL applies
        // no attenuation when w is 0, so those parameters need not follow.
        glLightfv(light, GL_POSITION, position);
        return;
    }
    const GLfloat position[4] = {parameters.position.x, parameters.position.y, parameters.position.z, 1.0f};
    glLightfv(light, GL_POSITION, position);
    if (parameters.kind == LightParameters::kSpot) {
        const GLfloat direction[3] = {parameters.direction.x, parameters.direction.y, parameters.direction.z};
        glLightf(light, GL_SPOT_CUTOFF, parameters.cutOff);
        glLightfv(light, GL_SPOT_DIRECTION, direction);
        glLightf(light, GL_SPOT_EXPONENT, parameters.exponent);
    } else {
        // A cut-off of 180 makes the light shine all round. It has to be sent for a point light
        // because the slot may still hold the cone of an earlier spot.
        glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    }
    glLightf(light, GL_CONSTANT_ATTENUATION, parameters.constantAttenuation);
    glLightf(light, GL_LINEAR_ATTENUATION, parameters.linearAttenuation);
    glLightf(light, GL_QUADRATIC_ATTENUATION, parameters.quadraticAttenuation);
}

}  // namespace Renderer
