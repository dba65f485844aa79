#pragma once
// The arithmetic the renderer repeats on the CPU for held draws, bit for bit
// as the driver does it: the combined matrix and a vertex taken through it.

#include <cstdint>

namespace Renderer {

// left × right, column-major, each element summed left to right, as the
// renderer forms it beside a fused or a separate transform; fused only where
// DriverFusesMultiplyAdd.
void DriverProduct(bool fused, const float* left, const float* right, float* product);

// Whether the driver's vertex transform fuses its multiply-adds: Mesa's
// software rasterizer does where the processor can.
bool DriverFusesMultiplyAdd();

// matrix × (x, y, z, 1), all four rows, fused or not; fused only where
// DriverFusesMultiplyAdd.
void DriverTransformPoint(bool fused, const float* matrix, float x, float y, float z, float out[4]);

// drawCount draws of the same count corners, as the renderer holds them: each
// corner (x, y, z) through projection × modelView (4 floats out) and its
// (s, t) through textureMatrix, or as it is under the identity (2 floats
// out). Fused only where DriverFusesMultiplyAdd.
void DriverTransformCorners(bool fused, const float* projection, const float* modelView, const float* textureMatrix,
                            const float* corners, const float* texCoords, int32_t count, int32_t drawCount,
                            float* positionsOut, float* texCoordsOut);

}  // namespace Renderer
