#pragma once
// Integrators that advance a small state vector of floats by one time step,
// given a function that writes the state's derivative. Every rigid body owns
// two of length 3: one over its velocities, one over its position.
//
// Stream form (little-endian; a vector is a uint32 element count followed by
// that many float32):
//   vector  state
//   vector  result (its length is the solver's length)
//   float32 time
//   then, for Heun, vector predictor; for Runge-Kutta, vectors k1, k2, k3, k4
// A load whose vectors do not all have the result's length is refused: every
// vector is left empty, so a step touches nothing but the time.

#include <cstddef>
#include <vector>

#include "Core_Object.h"

namespace Physics2D {

class RigidBody;

// Writes the derivative of the state at the time into out. In and out may be
// the same vector.
using DerivativeFunction = void (*)(float time, const std::vector<float>& in, std::vector<float>& out,
                                    RigidBody* body);

class ODESolver : public Core::Object {
public:
    ODESolver() = default;
    ODESolver(DerivativeFunction derivative, const std::vector<float>& initialState, RigidBody* body);
    ~ODESolver() override = default;

    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;

    // Advances the state and the time by h.
    virtual void Step(float h) = 0;

    void SetDerivativeFunction(DerivativeFunction function) { derivative = function; }
    DerivativeFunction GetDerivativeFunction() const { return derivative; }
    void SetBody(RigidBody* owner) { body = owner; }
    RigidBody* GetBody() const { return body; }
    std::vector<float>& GetState() { return state; }
    const std::vector<float>& GetState() const { return state; }
    const std::vector<float>& GetResult() const { return result; }
    float GetTime() const { return time; }
    // How many values a step touches.
    size_t GetLength() const { return result.size(); }

protected:
    // The derivative at the time; a solver without a function sees a zero
    // derivative.
    void Derive(float at, const std::vector<float>& in, std::vector<float>& out) const;
    // The extra vectors of a kind, saved and loaded after the common part.
    virtual std::vector<std::vector<float>*> ExtraVectors() { return {}; }
    // Ends a step: state := result, time advanced.
    void Finish(float h);

    DerivativeFunction derivative = nullptr;
    std::vector<float> state;
    std::vector<float> result;
    float time = 0.0f;
    RigidBody* body = nullptr;
};

class ODESolverEuler final : public ODESolver {
    CORE_DECLARE_CLASS(ODESolverEuler)
public:
    using ODESolver::ODESolver;
    void Step(float h) override;
    // Step for a state of three values whose derivative the caller already
    // has, exactly as the function would give it: the same values without
    // the call through the function and the loops over the vectors.
    // The new state is also handed back: read back from the vector, a
    // pair of its values may be loaded as one piece spanning two stores,
    // which waits until both have reached the cache.
    struct Values {
        float v0, v1, v2;
    };
    Values StepWithDerivative(float h, float d0, float d1, float d2) {
        float* out = result.data();
        float* values = state.data();
        const Values next{h * d0 + values[0], h * d1 + values[1], h * d2 + values[2]};
        out[0] = next.v0;
        out[1] = next.v1;
        out[2] = next.v2;
        values[0] = next.v0;
        values[1] = next.v1;
        values[2] = next.v2;
        time = time + h;
        return next;
    }
};

class ODESolverHeun final : public ODESolver {
    CORE_DECLARE_CLASS(ODESolverHeun)
public:
    ODESolverHeun() = default;
    ODESolverHeun(DerivativeFunction derivative, const std::vector<float>& initialState, RigidBody* body);
    void Step(float h) override;

private:
    std::vector<std::vector<float>*> ExtraVectors() override { return {&predictor}; }
    std::vector<float> predictor;
};

class ODESolverRungeKuttaN4 final : public ODESolver {
    CORE_DECLARE_CLASS(ODESolverRungeKuttaN4)
public:
    // The weight of the increment as the engine rounds one sixth.
    static constexpr float kSixth = 0.166667f;

    ODESolverRungeKuttaN4() = default;
    ODESolverRungeKuttaN4(DerivativeFunction derivative, const std::vector<float>& initialState, RigidBody* body);
    void Step(float h) override;

private:
    std::vector<std::vector<float>*> ExtraVectors() override { return {&k1, &k2, &k3, &k4}; }
    std::vector<float> k1, k2, k3, k4;
};

// The integrator of a body's solver type: 1 Heun, 2 Runge-Kutta, 3 none
// (null), any other value Euler.
ODESolver* CreateODESolver(int solverType, DerivativeFunction derivative, const std::vector<float>& initialState,
                           RigidBody* body);

}  // namespace Physics2D
