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

}  // namespace

bool ConstraintSolver::SetRowCount(uint32_t rows) {
    rowCount = rows;
    if (rowCapacity >= rows)
        return false;
    rowCapacity = rows;
    Reallocate(jacobians, 6 * static_cast<size_t>(rows));
    Reallocate(bRows, 6 * static_cast<size_t>(rows));
    Reallocate(rowInfos, rows);
    Reallocate(rightHandSides, rows);
    Reallocate(softness, rows);
    Reallocate(inverseDiagonals, rows);
    Reallocate(b, rows);
    Reallocate(lowerBounds, rows);
    Reallocate(upperBounds, rows);
    Reallocate(multipliers, rows);
    Reallocate(rowTriples, 2 * static_cast<size_t>(rows));
    Reallocate(boundRows, rows);
    Reallocate(boundFactors, rows);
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
        std::fill_n(bRows.begin(), 6 * static_cast<size_t>(rows), 0.0f);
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

void ConstraintSolver::LinkRowBodies() {
    for (uint32_t row = 0; row < rowCount; ++row) {
        const ConstraintRowInfo& info = rowInfos[row];
        float* triple1 = info.body1 ? info.body1->GetConstraintAcceleration() : nullptr;
        float* triple2 = info.body2 ? info.body2->GetConstraintAcceleration() : nullptr;
        rowTriples[2 * row] = triple1 ? triple1 : spareTriple;
        rowTriples[2 * row + 1] = triple2 ? triple2 : spareTriple;
    }
}

void ConstraintSolver::Solve() {
    if (rowCount == 0)
        return;
    const float inverseStep = PhysicsEngine::simulationInverseStep;
    LinkRowBodies();

    // Steps 1-3 and 5-6 row by row (the start values of step 4 read neither
    // what 5-6 write nor what they read): targets, softness per step, the
    // Jacobians scaled by the inverse masses, inverse diagonals, and the rows
    // scaled by them.
    for (uint32_t row = 0; row < rowCount; ++row) {
        float* jacobian = &jacobians[6 * row];
        float* scaled = &bRows[6 * row];
        const RigidBody* bodies[2] = {rowInfos[row].body1.Get(), rowInfos[row].body2.Get()};
        // The velocities the row sees at the end of the step without it.
        float drift = 0.0f;
        for (int side = 0; side < 2; ++side) {
            const float* j = jacobian + 3 * side;
            float* bSide = scaled + 3 * side;
            const RigidBody* body = bodies[side];
            if (!body) {
                bSide[0] = bSide[1] = bSide[2] = 0.0f;
                continue;
            }
            const MassProperties& properties = body->GetMassProperties();
            if (!positionMode) {
                const Math::Vector2D& velocity = body->GetVelocity();
                const Math::Vector2D& force = body->GetForce();
                const float ux = inverseStep * velocity.x + properties.inverseMass * force.x;
                const float uy = inverseStep * velocity.y + properties.inverseMass * force.y;
                const float ua = inverseStep * body->GetAngularVelocityRadians() +
                                 properties.inverseInertia * body->GetTorque();
                drift = drift + j[0] * ux + j[1] * uy + j[2] * ua;
            }
            bSide[0] = properties.inverseMass * j[0];
            bSide[1] = properties.inverseMass * j[1];
            bSide[2] = properties.inverseInertia * j[2];
        }
        const float rowSoftness = softness[row] * inverseStep;
        softness[row] = rowSoftness;

        float diagonal = 0.0f;
        for (int k = 0; k < 6; ++k)
            diagonal = diagonal + jacobian[k] * scaled[k];
        diagonal = diagonal + rowSoftness;
        const float inverse = diagonal == 0.0f ? 0.0f : relaxation / diagonal;
        for (int k = 0; k < 6; ++k)
            jacobian[k] *= inverse;
        b[row] = (inverseStep * rightHandSides[row] - drift) * inverse;
        inverseDiagonals[row] = rowSoftness * inverse;
        boundRows[row] = rowInfos[row].boundRow;
        boundFactors[row] = rowInfos[row].boundFactor;
    }

    // 4: start values.
    if (warmStart) {
        for (uint32_t row = 0; row < rowCount; ++row) {
            multipliers[row] = multipliers[row] * 0.9f;
            const float lambda = multipliers[row];
            const float* scaled = &bRows[6 * row];
            float* triple1 = rowTriples[2 * row];
            float* triple2 = rowTriples[2 * row + 1];
            for (int k = 0; k < 3; ++k) {
                triple1[k] += lambda * scaled[k];
                triple2[k] += lambda * scaled[3 + k];
            }
        }
    } else {
        std::fill_n(multipliers.begin(), rowCount, 0.0f);
    }

    // 7: projected Gauss-Seidel sweeps. The rows' data sit in locals: the
    // sweeps are the engine's hottest loop.
    const float* const jacobian = jacobians.data();
    const float* const scaled = bRows.data();
    const float* const targets = b.data();
    const float* const diagonals = inverseDiagonals.data();
    const int32_t* const bounding = boundRows.data();
    const float* const factors = boundFactors.data();
    float* const multiplier = multipliers.data();
    float* const lower = lowerBounds.data();
    float* const upper = upperBounds.data();
    float* const* const triples = rowTriples.data();
    const uint32_t rows = rowCount;
    for (uint32_t sweep = 0; sweep < iterations; ++sweep) {
        for (uint32_t row = 0; row < rows; ++row) {
            const float* j = jacobian + 6 * row;
            const float* bRow = scaled + 6 * row;
            float* triple1 = triples[2 * row];
            float* triple2 = triples[2 * row + 1];
            const float lambda = multiplier[row];
            float delta = (targets[row] - lambda * diagonals[row]) -
                          (j[0] * triple1[0] + j[1] * triple1[1] + j[2] * triple1[2]) -
                          (j[3] * triple2[0] + j[4] * triple2[1] + j[5] * triple2[2]);
            const int32_t boundRow = bounding[row];
            if (boundRow >= 0) {
                upper[row] = multiplier[boundRow] * factors[row];
                lower[row] = -upper[row];
            }
            const float next = lambda + delta;
            if (next < lower[row]) {
                delta = lower[row] - lambda;
                multiplier[row] = lower[row];
            } else if (next > upper[row]) {
                delta = upper[row] - lambda;
                multiplier[row] = upper[row];
            } else {
                multiplier[row] = next;
            }
            const float b0 = delta * bRow[0], b1 = delta * bRow[1], b2 = delta * bRow[2];
            const float b3 = delta * bRow[3], b4 = delta * bRow[4], b5 = delta * bRow[5];
            triple1[0] += b0;
            triple1[1] += b1;
            triple1[2] += b2;
            triple2[0] += b3;
            triple2[1] += b4;
            triple2[2] += b5;
        }
    }
}

void ConstraintSolver::FreeArrays() {
    std::vector<float>().swap(jacobians);
    std::vector<float>().swap(bRows);
    std::vector<ConstraintRowInfo>().swap(rowInfos);
    std::vector<float>().swap(rightHandSides);
    std::vector<float>().swap(softness);
    std::vector<float>().swap(inverseDiagonals);
    std::vector<float>().swap(b);
    std::vector<float>().swap(lowerBounds);
    std::vector<float>().swap(upperBounds);
    std::vector<float>().swap(multipliers);
    std::vector<float*>().swap(rowTriples);
    std::vector<int32_t>().swap(boundRows);
    std::vector<float>().swap(boundFactors);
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
