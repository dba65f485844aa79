#pragma once
// Lights as SetLight reads them: the colours and the switch common to every
// light, then what each type adds. Directions are the way the light travels.

#include "Core_Object.h"
#include "Math_Color.h"
#include "Math_Vector3D.h"

namespace Renderer {

class Light : public Core::Object {
public:
    Math::Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Color specular{1.0f, 1.0f, 1.0f, 1.0f};
    bool enabled = false;
};

class DirectionalLight : public Light {
public:
    Math::Vector3D direction{0.0f, 0.0f, -1.0f};
};

class PointLight : public Light {
public:
    Math::Vector3D position;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

class SpotLight : public Light {
public:
    Math::Vector3D position;
    Math::Vector3D direction{0.0f, 0.0f, -1.0f};
    float exponent = 0.0f;
    // Half the cone's angle in degrees; 180 lights every direction.
    float cutOff = 180.0f;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

}  // namespace Renderer
