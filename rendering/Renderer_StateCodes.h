#pragma once
// The codes render states carry. States keep the raw 32-bit code: a code
// outside its table is kept as given and falls back to the table's first row
// when applied (never, zero, keep, nearest, blend, clamp).

#include <cstdint>

namespace Renderer {

// Depth, stencil and alpha tests; any other code compares as never.
enum CompareFunction : int32_t {
    kCompareNever = 0,
    kCompareLess = 1,
    kCompareEqual = 2,
    kCompareLessOrEqual = 3,
    kCompareGreater = 4,
    kCompareGreaterOrEqual = 5,
    kCompareNotEqual = 6,
    kCompareAlways = 7,
};

// Blending factors; any other code is zero.
enum BlendFactor : int32_t {
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendSourceColor = 2,
    kBlendOneMinusSourceColor = 3,
    kBlendDestinationColor = 4,
    kBlendOneMinusDestinationColor = 5,
    kBlendSourceAlpha = 6,
    kBlendOneMinusSourceAlpha = 7,
    kBlendDestinationAlpha = 8,
    kBlendOneMinusDestinationAlpha = 9,
    kBlendSourceAlphaSaturate = 10,
};

// Stencil operations; any other code keeps.
enum StencilOperation : int32_t {
    kStencilKeep = 0,
    kStencilZero = 1,
    kStencilReplace = 2,
    kStencilIncrement = 3,
    kStencilDecrement = 4,
    kStencilInvert = 5,
};

// Shading: smooth, any other code flat.
enum ShadingMode : int32_t {
    kShadingFlat = 0,
    kShadingSmooth = 1,
};

// Polygon filling: points, lines, any other code filled.
enum FillMode : int32_t {
    kFillPoints = 0,
    kFillLines = 1,
    kFillSolid = 2,
};

// Fog: linear, exponential, any other code squared exponential.
enum FogMode : int32_t {
    kFogLinear = 0,
    kFogExponential = 1,
    kFogSquaredExponential = 2,
};

// Culling: back faces, any other code front faces.
enum CullMode : int32_t {
    kCullBack = 0,
    kCullFront = 1,
};

// Texture environment: replace, decal, modulate, any other code blend.
enum TextureEnvironment : int32_t {
    kEnvironmentReplace = 0,
    kEnvironmentDecal = 1,
    kEnvironmentModulate = 2,
    kEnvironmentBlend = 3,
};

// Texture filter: nearest and linear take the mipmap variants when the bound
// texture has mipmaps; any other code is nearest without mipmaps.
enum TextureFilter : int32_t {
    kFilterNearest = 0,
    kFilterLinear = 1,
    kFilterNearestWithoutMipmaps = 2,
};

// Texture wrapping; any other code clamps.
enum TextureWrap : int32_t {
    kWrapRepeat = 0,
    kWrapClamp = 1,
    kWrapClampToEdge = 2,
    kWrapClampToBorder = 3,
};

}  // namespace Renderer
