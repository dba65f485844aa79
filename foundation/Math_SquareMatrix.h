#pragma once
// What the 3 × 3 and the 4 × 4 matrix share apart from their storage order.

namespace Math {

// product = left × right for n × n matrices whose element (row, column) is
// stored at index(row, column). Each element sums its terms in float from k = 0
// up; product must not be either operand.
template <int n, class Index>
void MultiplySquareMatrices(const float* left, const float* right, float* product, Index index) {
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < n; ++k)
                sum += left[index(row, k)] * right[index(k, column)];
            product[index(row, column)] = sum;
        }
    }
}

}  // namespace Math
