/*
 * Multiplies a 4 × 4 matrix, stored column by column, by a column vector.
 */
#include "Math_Vector4D.h"

#include "Math_Matrix4x4.h"

namespace Math {

void Vector4D::Transform(Vector4D& out, const Matrix4x4& matrix, const Vector4D& vector) {
    // Sums collect here because out may be the vector still being read.
    Vector4D product;
    for (int row = 0; row < 4; ++row) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k)
            sum += matrix.m[4 * k + row] * vector.v[k];
        product.v[row] = sum;
    }
    out = product;
}

}  // namespace Math
