/*
 * Holds four colours and a shininess as one render state that can be cloned, applied, fetched,
 * reset and compared.
 */
#pragma once
// The material lit surfaces reflect with, on front and back faces.

#include "Math_Color.h"
#include "Renderer_State.h"

namespace Renderer {

class Material : public State {
public:
    Material() = default;
    // Each colour comes as red, green, blue, alpha, with shininess last; every parameter is a
    // float, so swapped arguments still compile.
    Material(float ambientRed, float ambientGreen, float ambientBlue, float ambientAlpha, float diffuseRed,
             float diffuseGreen, float diffuseBlue, float diffuseAlpha, float specularRed, float specularGreen,
             float specularBlue, float specularAlpha, float emissionRed, float emissionGreen, float emissionBlue,
             float emissionAlpha, float shininess);

    Material* Clone() const override;
    void Apply(IRenderer& renderer) override;
    void Fetch(IRenderer& renderer) override;
    void Reset() override;

    bool operator==(const Material& other) const;

    Math::Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
    // Black by default, so a default material reflects only ambient light.
    Math::Color diffuse{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color specular{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color emission{0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;
};

}  // namespace Renderer
