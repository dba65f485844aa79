/*
 * Builds, copies and compares materials and exchanges them with the renderer. Apply and Fetch hand
 * over the object itself, so the four colours and the shininess travel together, and Reset takes
 * its values from the member initialisers.
 */
#include "Renderer_MaterialState.h"

#include "Renderer_IRenderer.h"

namespace Renderer {

namespace {

// Exact float comparison with no tolerance: 0.2f and a value one rounding step away count as
// different.
bool SameColor(const Math::Color& left, const Math::Color& right) {
    return left.r == right.r && left.g == right.g && left.b == right.b && left.a == right.a;
}

}  // namespace

Material::Material(float ambientRed, float ambientGreen, float ambientBlue, float ambientAlpha, float diffuseRed,
                   float diffuseGreen, float diffuseBlue, float diffuseAlpha, float specularRed, float specularGreen,
                   float specularBlue, float specularAlpha, float emissionRed, float emissionGreen,
                   float emissionBlue, float emissionAlpha, float shininess)
    : ambient(ambientRed, ambientGreen, ambientBlue, ambientAlpha),
      diffuse(diffuseRed, diffuseGreen, diffuseBlue, diffuseAlpha),
      specular(specularRed, specularGreen, specularBlue, specularAlpha),
      emission(emissionRed, emissionGreen, emissionBlue, emissionAlpha),
      shininess(shininess) {}

Material* Material::Clone() const { return new ("Renderer_MaterialState", __LINE__) Material(*this); }

void Material::Apply(IRenderer& renderer) { renderer.SetMaterial(*this); }

void Material::Fetch(IRenderer& renderer) { renderer.GetMaterial(*this); }

void Material::Reset() { *this = Material(); }

// A field added to Material must be compared here too, or two materials differing only in it would
// count as equal.
bool Material::operator==(const Material& other) const {
    return SameColor(ambient, other.ambient) && SameColor(diffuse, other.diffuse) &&
           SameColor(specular, other.specular) && SameColor(emission, other.emission) &&
           shininess == other.shininess;
}

}  // namespace Renderer
