#include "Physics_ConstraintSolver.h"

#include <algorithm>

#include "Core_File.h"
#include "Physics_Engine.h"
#include "Physics_RigidBody.h"

namespace Physics2D {

bool ConstraintSolver::positionModeMirror = false;

namespace {

// A fresh array of exactly that many zeros, its old storage given back.
template <class T>
void Reallocate(std::vector<T>& array, size_t count) {
    std::vector<T>(count).swap(array);
}

// One side of a row: its Jacobian scaled by the body's inverse masses.
struct SideScale {
    float x, y, angular;
};

// Scales one side of a row (a side without a body weighs nothing); the
// velocity pass adds what the body does in the step without the row to the
// drift.
inline SideScale ScaleSide(const RigidBody* body, const float (&j)[3], bool positionMode, float inverseStep,
                           float& drift) {
    if (!body)
        return SideScale{0.0f, 0.0f, 0.0f};
    const MassProperties& properties = body->GetMassProperties();
    if (!positionMode) {
        const Math::Vector2D& velocity = body->GetVelocity();
        const Math::Vector2D& force = body->GetForce();
        const float ux = inverseStep * velocity.x + properties.inverseMass * force.x;
        const float uy = inverseStep * velocity.y + properties.inverseMass * force.y;
        const float ua = inverseStep * body->GetAngularVelocityRadians() + properties.inverseInertia * body->GetTorque();
        drift = drift + j[0] * ux + j[1] * uy + j[2] * ua;
    }
    return SideScale{properties.inverseMass * j[0], properties.inverseMass * j[1], properties.inverseInertia * j[2]};
}

// A body's triple held in registers by the sweeps, and where it lives.
struct HeldTriple {
    float* home;
    float x, y, angular;

    void Fetch(float* from) {
        home = from;
        x = from[0];
        y = from[1];
        angular = from[2];
    }
    void WriteBack() const {
        home[0] = x;
        home[1] = y;
        home[2] = angular;
    }
};

// Makes held1 and held2 hold the two (different) triples a row wants. Only
// held triples may be newer in registers than in memory, so a triple not
// held is fetched as it is, and one no longer wanted is written back.
inline void Hold(HeldTriple& held1, HeldTriple& held2, float* want1, float* want2) {
    HeldTriple next1 = held1;
    HeldTriple next2 = held2;
    if (want1 == held2.home)
        next1 = held2;
    else if (want1 != held1.home)
        next1.Fetch(want1);
    if (want2 == held1.home)
        next2 = held1;
    else if (want2 != held2.home)
        next2.Fetch(want2);
    if (held1.home != want1 && held1.home != want2)
        held1.WriteBack();
    if (held2.home != want1 && held2.home != want2)
        held2.WriteBack();
    held1 = next1;
    held2 = next2;
}

}  // namespace

bool ConstraintSolver::SetRowCount(uint32_t rows) {
    rowCount = rows;
    if (rowCapacity >= rows)
        return false;
    rowCapacity = rows;
    Reallocate(jacobians, 6 * static_cast<size_t>(rows));
    Reallocate(rowInfos, rows);
    Reallocate(rightHandSides, rows);
    Reallocate(softness, rows);
    Reallocate(inverseDiagonals, rows);
    Reallocate(lowerBounds, rows);
    Reallocate(upperBounds, rows);
    Reallocate(multipliers, rows);
    Reallocate(sweepRows, rows);
    return true;
}

void ConstraintSolver::Resize(uint32_t rows, uint32_t bodies) {
    const bool reallocated = SetRowCount(rows);
    bodyCount = bodies;
    if (bodyCapacity < bodies) {
        bodyCapacity = bodies;
        Reallocate(accelerations, 3 * static_cast<size_t>(bodies));
    }
    if (rows > 0) {
        std::fill_n(jacobians.begin(), 6 * static_cast<size_t>(rows), 0.0f);
        std::fill_n(rightHandSides.begin(), rows, 0.0f);
        std::fill_n(softness.begin(), rows, 0.0f);
        std::fill_n(lowerBounds.begin(), rows, 0.0f);
        std::fill_n(upperBounds.begin(), rows, 0.0f);
        if (reallocated)
            std::fill_n(multipliers.begin(), rows, 0.0f);
        for (uint32_t row = 0; row < rows; ++row) {
            rowInfos[row].boundRow = -1;
            rowInfos[row].boundFactor = 0.0f;
        }
    }
    if (bodies > 0)
        std::fill(accelerations.begin(), accelerations.end(), 0.0f);
}

ConstraintRows ConstraintSolver::GetRows(uint32_t first, uint32_t count) {
    return ConstraintRows{&jacobians[6 * static_cast<size_t>(first)],
                          &rightHandSides[first],
                          &softness[first],
                          &lowerBounds[first],
                          &upperBounds[first],
                          &rowInfos[first],
                          static_cast<int32_t>(count)};
}

void ConstraintSolver::PrepareSweepRows() {
    const float inverseStep = PhysicsEngine::simulationInverseStep;
    // Steps 1-3 and 5-6 row by row (the start values of step 4 read neither
    // what 5-6 write nor what they read): targets, softness per step, the
    // Jacobians scaled by the inverse masses, inverse diagonals, and the rows
    // scaled by them. A row's values stay in named locals until they are
    // stored: read back from the arrays, they would wait for the stores.
    for (uint32_t row = 0; row < rowCount; ++row) {
        float* jacobian = &jacobians[6 * row];
        SweepRow& sweep = sweepRows[row];
        const ConstraintRowInfo& info = rowInfos[row];
        const RigidBody* body1 = info.body1.Get();
        const RigidBody* body2 = info.body2.Get();
        float* triple1 = body1 ? body1->GetConstraintAcceleration() : nullptr;
        float* triple2 = body2 ? body2->GetConstraintAcceleration() : nullptr;
        sweep.triple1 = triple1 ? triple1 : spareTriple;
        sweep.triple2 = triple2 ? triple2 : spareTriple;

        // Read once: the Jacobian would be read again after every store
        // through a float pointer.
        const float j0 = jacobian[0], j1 = jacobian[1], j2 = jacobian[2];
        const float j3 = jacobian[3], j4 = jacobian[4], j5 = jacobian[5];
        const float left[3] = {j0, j1, j2};
        const float right[3] = {j3, j4, j5};

        // The velocities the row sees at the end of the step without it.
        float drift = 0.0f;
        const SideScale side1 = ScaleSide(body1, left, positionMode, inverseStep, drift);
        const SideScale side2 = ScaleSide(body2, right, positionMode, inverseStep, drift);
        const float rowSoftness = softness[row] * inverseStep;
        softness[row] = rowSoftness;

        float diagonal = 0.0f;
        diagonal = diagonal + j0 * side1.x;
        diagonal = diagonal + j1 * side1.y;
        diagonal = diagonal + j2 * side1.angular;
        diagonal = diagonal + j3 * side2.x;
        diagonal = diagonal + j4 * side2.y;
        diagonal = diagonal + j5 * side2.angular;
        diagonal = diagonal + rowSoftness;
        const float inverse = diagonal == 0.0f ? 0.0f : relaxation / diagonal;
        sweep.scaled[0] = side1.x;
        sweep.scaled[1] = side1.y;
        sweep.scaled[2] = side1.angular;
        sweep.scaled[3] = side2.x;
        sweep.scaled[4] = side2.y;
        sweep.scaled[5] = side2.angular;
        const float s0 = j0 * inverse, s1 = j1 * inverse, s2 = j2 * inverse;
        const float s3 = j3 * inverse, s4 = j4 * inverse, s5 = j5 * inverse;
        jacobian[0] = s0;
        jacobian[1] = s1;
        jacobian[2] = s2;
        jacobian[3] = s3;
        jacobian[4] = s4;
        jacobian[5] = s5;
        sweep.jacobian[0] = s0;
        sweep.jacobian[1] = s1;
        sweep.jacobian[2] = s2;
        sweep.jacobian[3] = s3;
        sweep.jacobian[4] = s4;
        sweep.jacobian[5] = s5;
        sweep.target = (inverseStep * rightHandSides[row] - drift) * inverse;
        const float scaledSoftness = rowSoftness * inverse;
        inverseDiagonals[row] = scaledSoftness;
        sweep.softness = scaledSoftness;
        // Without warm starting every pass starts from zero (step 4).
        sweep.multiplier = warmStart ? multipliers[row] : 0.0f;
        sweep.lower = lowerBounds[row];
        sweep.upper = upperBounds[row];
        sweep.boundRow = info.boundRow;
        sweep.boundFactor = info.boundFactor;
    }
}

// 4: start values.
void ConstraintSolver::ApplyWarmStart() {
    // A cold start was written with the rows.
    if (!warmStart)
        return;
    for (uint32_t row = 0; row < rowCount; ++row) {
        SweepRow& sweep = sweepRows[row];
        sweep.multiplier = sweep.multiplier * 0.9f;
        const float lambda = sweep.multiplier;
        for (int k = 0; k < 3; ++k) {
            sweep.triple1[k] += lambda * sweep.scaled[k];
            sweep.triple2[k] += lambda * sweep.scaled[3 + k];
        }
    }
}

// 7: projected Gauss-Seidel sweeps, the engine's hottest loop.
void ConstraintSolver::Sweep() {
    SweepRow* const all = sweepRows.data();
    // A row's change of multiplier, given the triples of its two bodies:
    // the multiplier moves by what the row's velocity error asks, inside
    // the row's bounds.
    const auto change = [all](SweepRow& row, float x1, float y1, float angular1, float x2, float y2,
                              float angular2) {
        const float* j = row.jacobian;
        const float lambda = row.multiplier;
        float delta = (row.target - lambda * row.softness) - (j[0] * x1 + j[1] * y1 + j[2] * angular1) -
                      (j[3] * x2 + j[4] * y2 + j[5] * angular2);
        if (row.boundRow >= 0) {
            row.upper = all[row.boundRow].multiplier * row.boundFactor;
            row.lower = -row.upper;
        }
        const float next = lambda + delta;
        if (next < row.lower) {
            delta = row.lower - lambda;
            row.multiplier = row.lower;
        } else if (next > row.upper) {
            delta = row.upper - lambda;
            row.multiplier = row.upper;
        } else {
            row.multiplier = next;
        }
        return delta;
    };

    // The two triples of the last row stay in registers: the rows of one
    // constraint share their bodies, and the next constraint of a chain
    // shares one of them, so a row mostly reads what the row before wrote
    // without a round trip through memory. The values and the order of the
    // operations are those of a sweep through memory.
    float parked[2][3] = {};
    HeldTriple held1{parked[0], 0.0f, 0.0f, 0.0f};
    HeldTriple held2{parked[1], 0.0f, 0.0f, 0.0f};
    SweepRow* const end = all + rowCount;
    // One sweep; after(row) runs once the row is done.
    const auto sweepOnce = [&](auto after) {
        for (SweepRow* row = all; row != end; ++row) {
            float* const want1 = row->triple1;
            float* const want2 = row->triple2;
            const float* bRow = row->scaled;
            if (want1 != held1.home || want2 != held2.home) {
                if (want1 == want2) {
                    // One triple on both sides takes both halves of the row in turn.
                    held1.WriteBack();
                    held2.WriteBack();
                    held1.home = parked[0];
                    held2.home = parked[1];
                    float* triple = want1;
                    const float delta = change(*row, triple[0], triple[1], triple[2], triple[0], triple[1], triple[2]);
                    const float b0 = delta * bRow[0], b1 = delta * bRow[1], b2 = delta * bRow[2];
                    const float b3 = delta * bRow[3], b4 = delta * bRow[4], b5 = delta * bRow[5];
                    triple[0] += b0;
                    triple[1] += b1;
                    triple[2] += b2;
                    triple[0] += b3;
                    triple[1] += b4;
                    triple[2] += b5;
                    after(row);
                    continue;
                }
                if (want2 == held1.home && want1 != held2.home) {
                    // Down a chain: the last row's first body is this row's
                    // second, and its first is new. What Hold does then,
                    // with fewer tests.
                    HeldTriple fresh{};
                    fresh.Fetch(want1);
                    held2.WriteBack();
                    held2 = held1;
                    held1 = fresh;
                } else {
                    Hold(held1, held2, want1, want2);
                }
            }
            const float delta = change(*row, held1.x, held1.y, held1.angular, held2.x, held2.y, held2.angular);
            const float b0 = delta * bRow[0], b1 = delta * bRow[1], b2 = delta * bRow[2];
            const float b3 = delta * bRow[3], b4 = delta * bRow[4], b5 = delta * bRow[5];
            held1.x += b0;
            held1.y += b1;
            held1.angular += b2;
            held2.x += b3;
            held2.y += b4;
            held2.angular += b5;
            after(row);
        }
    };
    // The last sweep hands each row's results over as soon as they are
    // final: the stores fill time the chain of dependent operations leaves
    // idle, instead of a pass of their own.
    const auto publish = [this, all](const SweepRow* row) { PublishRow(static_cast<uint32_t>(row - all)); };
    for (uint32_t sweep = 0; sweep < iterations; ++sweep) {
        if (sweep + 1 == iterations)
            sweepOnce(publish);
        else
            sweepOnce([](const SweepRow*) {});
    }
    held1.WriteBack();
    held2.WriteBack();
}

void ConstraintSolver::Solve() {
    if (rowCount == 0)
        return;
    PrepareSweepRows();
    ApplyWarmStart();
    Sweep();
    // Without sweeps nothing was handed over.
    if (iterations == 0)
        for (uint32_t row = 0; row < rowCount; ++row)
            PublishRow(row);
}

// What callers read of a row.
void ConstraintSolver::PublishRow(uint32_t row) {
    const SweepRow& sweep = sweepRows[row];
    multipliers[row] = sweep.multiplier;
    lowerBounds[row] = sweep.lower;
    upperBounds[row] = sweep.upper;
}

void ConstraintSolver::FreeArrays() {
    std::vector<float>().swap(jacobians);
    std::vector<ConstraintRowInfo>().swap(rowInfos);
    std::vector<float>().swap(rightHandSides);
    std::vector<float>().swap(softness);
    std::vector<float>().swap(inverseDiagonals);
    std::vector<float>().swap(lowerBounds);
    std::vector<float>().swap(upperBounds);
    std::vector<float>().swap(multipliers);
    std::vector<SweepRow>().swap(sweepRows);
    std::vector<float>().swap(accelerations);
    rowCount = rowCapacity = bodyCount = bodyCapacity = 0;
}

void ConstraintSolver::ReleaseRowBodies() {
    for (ConstraintRowInfo& info : rowInfos) {
        info.body1 = nullptr;
        info.body2 = nullptr;
    }
}

void ConstraintSolver::SetPositionMode(bool enabled) {
    positionMode = enabled;
    positionModeMirror = enabled;
}

void ConstraintSolver::Save(Core::File& file) const { file << iterations << warmStart << relaxation; }

bool ConstraintSolver::Load(Core::File& file) {
    uint32_t storedIterations = 0;
    bool storedWarmStart = false;
    float storedRelaxation = 0.0f;
    file >> storedIterations >> storedWarmStart >> storedRelaxation;
    if (file.HasFailed())
        return false;
    iterations = storedIterations;
    warmStart = storedWarmStart;
    relaxation = storedRelaxation;
    return true;
}

}  // namespace Physics2D
