/*
 * Advances vectors of floats by one time step with the Euler, Heun or fourth-order Runge-Kutta
 * method. Each Step gets slopes from Derive, builds the new values in result while state still
 * holds the old ones, and ends with Finish. The length of result governs the loops, so the other
 * vectors must match it. Save and Load carry the vectors and the time but neither the function nor
 * the body, which the owner must set again after loading.
 */
#include "Physics_ODESolver.h"

#include <algorithm>

#include "Core_File.h"

namespace Physics2D {

CORE_DEFINE_CLASS(ODESolverEuler, "Physics2D::ODESolverEuler", "Physics_ODESolver")
CORE_DEFINE_CLASS(ODESolverHeun, "Physics2D::ODESolverHeun", "Physics_ODESolver")
CORE_DEFINE_CLASS(ODESolverRungeKuttaN4, "Physics2D::ODESolverRungeKuttaN4", "Physics_ODESolver")

namespace {

void WriteVector(Core::File& file, const std::vector<float>& vector) {
    file << static_cast<uint32_t>(vector.size());
    for (const float value : vector)
        file << value;
}

// False, with the stream failed, when the count does not fit in what is left.
bool ReadVector(Core::File& file, std::vector<float>& vector) {
    uint32_t count = 0;
    file >> count;
    if (file.HasFailed())
        return false;
    // Tested before the resize, so a corrupt count cannot ask for a huge allocation: with 10 bytes
    // left, 10 / 4 admits at most 2 values.
    if (count > file.GetBytesLeft() / sizeof(float)) {
        file.SetFailed();
        return false;
    }
    vector.resize(count);
    for (float& value : vector)
        file >> value;
    return !file.HasFailed();
}

}  // namespace

ODESolver::ODESolver(DerivativeFunction derivative, const std::vector<float>& initialState, RigidBody* body)
    : derivative(derivative), state(initialState), result(initialState), body(body) {}

void ODESolver::Derive(float at, const std::vector<float>& in, std::vector<float>& out) const {
    if (derivative)
        derivative(at, in, out, body);
    else
        std::fill(out.begin(), out.end(), 0.0f);
}

// Must come last in a step, as the stages before it still need the old state.
void ODESolver::Finish(float h) {
    // Three values for a body: a plain loop beats a call to memmove.
    for (size_t i = 0; i < result.size(); ++i)
        state[i] = result[i];
    time = time + h;
}

void ODESolver::Save(Core::File& file) const {
    WriteVector(file, state);
    WriteVector(file, result);
    file << time;
    // ExtraVectors hands out mutable pointers because Load needs them, hence the cast; here the
    // vectors are only read.
    for (const std::vector<float>* extra : const_cast<ODESolver*>(this)->ExtraVectors())
        WriteVector(file, *extra);
}

void ODESolver::Load(Core::File& file) {
    std::vector<std::vector<float>*> vectors = {&state, &result};
    bool complete = ReadVector(file, state) && ReadVector(file, result);
    file >> time;
    // After a first failure the && skips the remaining reads, but each vector is still listed so
    // that the clearing below reaches it.
    for (std::vector<float>* extra : ExtraVectors()) {
        vectors.push_back(extra);
        complete = complete && ReadVector(file, *extra);
    }
    // A step runs over the result's length through every vector.
    const bool consistent = std::all_of(vectors.begin(), vectors.end(),
                                        [this](const std::vector<float>* vector) { return vector->size() == result.size(); });
    if (!complete || !consistent || file.HasFailed())
        for (std::vector<float>* vector : vectors)
            vector->clear();
}

// ---- Euler -----------------------------------------------------------------------

void ODESolverEuler::Step(float h) {
    const float t = time;
    // Here result first holds the slope, and the loop turns it into the new value: with h 0.5,
    // state 2 and slope 4 it becomes 4.
    Derive(t, state, result);
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = h * result[i] + state[i];
    Finish(h);
}

// ---- Heun ------------------------------------------------------------------------

ODESolverHeun::ODESolverHeun(DerivativeFunction derivative, const std::vector<float>& initialState, RigidBody* body)
    : ODESolver(derivative, initialState, body), predictor(initialState) {}

void ODESolverHeun::Step(float h) {
    const float t = time;
    const size_t length = result.size();
    Derive(t, state, result);
    for (size_t i = 0; i < length; ++i)
        predictor[i] = h * result[i] + state[i];
    // In place, predictor changes from the Euler guess to the slope at that guess. For y' = y from
    // 1 with h 1: slope 1, guess 2, slope 2, so the result is 0.5 * (2 + 1) + 1 = 2.5.
    Derive(t + h, predictor, predictor);
    for (size_t i = 0; i < length; ++i)
        result[i] = h * 0.5f * (predictor[i] + result[i]) + state[i];
    Finish(h);
}

// ---- Runge-Kutta -----------------------------------------------------------------

ODESolverRungeKuttaN4::ODESolverRungeKuttaN4(DerivativeFunction derivative, const std::vector<float>& initialState,
                                             RigidBody* body)
    : ODESolver(derivative, initialState, body), k1(initialState), k2(initialState), k3(initialState),
      k4(initialState) {}

void ODESolverRungeKuttaN4::Step(float h) {
    const float t = time;
    const float c = h * 0.5f;
    const size_t length = result.size();
    // Each of k2, k3 and k4 first holds a trial state and is then overwritten by the slope there,
    // so no scratch vector is needed. For y' = y from 1 with h 1 the slopes are 1, 1.5, 1.75 and
    // 2.75, and the result is about 2.7083.
    Derive(t, state, k1);
    for (size_t i = 0; i < length; ++i)
        k2[i] = c * k1[i] + state[i];
    Derive(t + c, k2, k2);
    for (size_t i = 0; i < length; ++i)
        k3[i] = c * k2[i] + state[i];
    Derive(t + c, k3, k3);
    for (size_t i = 0; i < length; ++i)
        k4[i] = h * k3[i] + state[i];
    Derive(t + h, k4, k4);
    for (size_t i = 0; i < length; ++i)
        result[i] = h * kSixth * (2.0f * k2[i] + k1[i] + 2.0f * k3[i] + k4[i]) + state[i];
    Finish(h);
}

ODESolver* CreateODESolver(int solverType, DerivativeFunction derivative, const std::vector<float>& initialState,
                           RigidBody* body) {
    switch (solverType) {
    case 1:
        return new ("Physics_ODESolver", __LINE__) ODESolverHeun(derivative, initialState, body);
    case 2:
        return new ("Physics_ODESolver", __LINE__) ODESolverRungeKuttaN4(derivative, initialState, body);
    case 3:
        return nullptr;
    default:
        return new ("Physics_ODESolver", __LINE__) ODESolverEuler(derivative, initialState, body);
    }
}

}  // namespace Physics2D
