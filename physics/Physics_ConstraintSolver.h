#pragma once
// The iterative constraint solver: projected Gauss-Seidel sweeps over rows
// that each tie two bodies by a Jacobian, a right-hand side, a softness and
// bounds on the row's multiplier (a row may take its bounds from another
// row's multiplier, as friction takes them from the normal force). The result
// is a constraint acceleration triple per body of the pass.
//
// The arrays are kept between passes and only grow, so a steady scene
// allocates nothing. Rows are flat arrays of floats.
//
// Stream form (inside the engine's): uint32 iterations, uint8 warm start,
// float32 relaxation.

#include <cstdint>
#include <vector>

#include "Core_Object.h"

namespace Core {
class File;
}

namespace Physics2D {

class RigidBody;

struct ConstraintRowInfo {
    Core::SmartPointer<RigidBody> body1;
    Core::SmartPointer<RigidBody> body2;
    // Row whose multiplier bounds this one, -1 for none.
    int32_t boundRow = -1;
    float boundFactor = 0.0f;
};

// The block of consecutive rows one constraint writes. Row r's Jacobian is
// jacobian[6r .. 6r + 5]: body 1 linear x, y, angular; body 2 likewise. A
// bound row is given within the block.
struct ConstraintRows {
    float* jacobian;
    float* rightHandSide;
    float* softness;
    float* lower;
    float* upper;
    ConstraintRowInfo* infos;
    int32_t count;

    // Writes the Jacobian of a row inside the block; rows past it are ignored.
    void SetJacobian(int32_t row, float l1x, float l1y, float a1, float l2x, float l2y, float a2) const {
        if (row < 0 || row >= count)
            return;
        float* values = jacobian + 6 * row;
        values[0] = l1x;
        values[1] = l1y;
        values[2] = a1;
        values[3] = l2x;
        values[4] = l2y;
        values[5] = a2;
    }
    // Target, softness and bounds of a row inside the block.
    void SetRow(int32_t row, float target, float cfm, float low, float high) const {
        if (row < 0 || row >= count)
            return;
        rightHandSide[row] = target;
        softness[row] = cfm;
        lower[row] = low;
        upper[row] = high;
    }
    void SetBound(int32_t row, int32_t boundingRow, float factor) const {
        if (row < 0 || row >= count)
            return;
        infos[row].boundRow = boundingRow;
        infos[row].boundFactor = factor;
    }
};

class ConstraintSolver {
public:
    static constexpr uint32_t kDefaultIterations = 75;
    // Class-wide mirror of the position mode: what contacts read, and what
    // every joint's stream records.
    static bool positionModeMirror;

    ConstraintSolver() = default;
    ConstraintSolver(const ConstraintSolver&) = delete;
    ConstraintSolver& operator=(const ConstraintSolver&) = delete;

    // True when the arrays had to grow (and were cleared).
    bool SetRowCount(uint32_t rows);
    void Resize(uint32_t rows, uint32_t bodies);
    void Solve();
    void FreeArrays();
    // Drops the bodies the row infos still count.
    void ReleaseRowBodies();

    ConstraintRows GetRows(uint32_t first, uint32_t count);
    ConstraintRowInfo& GetRowInfo(uint32_t row) { return rowInfos[row]; }
    float* GetAcceleration(uint32_t body) { return &accelerations[3 * body]; }
    float GetMultiplier(uint32_t row) const { return multipliers[row]; }
    float GetLowerBound(uint32_t row) const { return lowerBounds[row]; }
    float GetUpperBound(uint32_t row) const { return upperBounds[row]; }
    float GetInverseDiagonal(uint32_t row) const { return inverseDiagonals[row]; }
    uint32_t GetRowCount() const { return rowCount; }
    uint32_t GetRowCapacity() const { return rowCapacity; }
    uint32_t GetBodyCount() const { return bodyCount; }
    uint32_t GetBodyCapacity() const { return bodyCapacity; }

    void SetPositionMode(bool enabled);
    bool IsPositionMode() const { return positionMode; }

    uint32_t GetIterations() const { return iterations; }
    void SetIterations(uint32_t count) { iterations = count; }
    bool GetWarmStart() const { return warmStart; }
    void SetWarmStart(bool enabled) { warmStart = enabled; }
    float GetRelaxation() const { return relaxation; }
    void SetRelaxation(float value) { relaxation = value; }

    int32_t maxKeptContacts = 500;
    int32_t maxKeptPerContact = 25;

    void Save(Core::File& file) const;
    // Leaves the settings unchanged and returns false when the stream fails.
    bool Load(Core::File& file);

private:
    // Steps 1-6 of a pass: each row's sweep values from its constraint's
    // values and its bodies.
    void PrepareSweepRows();
    void ApplyWarmStart();
    void Sweep();
    // Copies a row's multiplier and bounds to the arrays callers read.
    void PublishRow(uint32_t row);

    uint32_t iterations = kDefaultIterations;
    bool warmStart = false;
    float relaxation = 1.0f;

    // What the sweeps read and write of one row, side by side: a sweep
    // walks one array instead of a dozen.
    struct SweepRow {
        // The Jacobian, and b, scaled by the inverse diagonal.
        float jacobian[6];
        float target;
        // Softness × inverse diagonal.
        float softness;
        // The Jacobian scaled by the bodies' inverse masses (B).
        float scaled[6];
        float multiplier;
        float lower;
        float upper;
        float boundFactor;
        int32_t boundRow;
        float* triple1;
        float* triple2;
    };

    std::vector<float> jacobians;
    uint32_t rowCount = 0;
    uint32_t rowCapacity = 0;
    std::vector<ConstraintRowInfo> rowInfos;
    std::vector<float> rightHandSides;
    std::vector<float> softness;
    std::vector<float> inverseDiagonals;
    std::vector<float> lowerBounds;
    std::vector<float> upperBounds;
    std::vector<float> multipliers;
    std::vector<SweepRow> sweepRows;
    std::vector<float> accelerations;
    uint32_t bodyCount = 0;
    uint32_t bodyCapacity = 0;
    // Where a row whose body has no triple (not in the pass) writes.
    float spareTriple[3] = {0.0f, 0.0f, 0.0f};
    bool positionMode = false;
};

}  // namespace Physics2D
