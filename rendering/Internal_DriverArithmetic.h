#pragma once
// The arithmetic the renderer repeats on the CPU for held draws, bit for bit
// as the driver does it: the combined matrix and a vertex taken through it.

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

}  // namespace Renderer
