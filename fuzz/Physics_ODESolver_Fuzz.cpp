// Integrator streams read through the class registry, then stepped.
#include "PhysicsFuzzSupport.h"

QUARROW_FUZZ_SEEDS(PhysicsFuzz::WriteSeeds)

namespace
{
    // This derivative equals the state itself, so each step scales the values, and a state of 2
    // has the slope 2. Elements are copied up to the size of out, so in must hold at least that
    // many.
    void Growth(float, const std::vector<float>& in, std::vector<float>& out, Physics2D::RigidBody*)
    {
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = in[i];
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace PhysicsFuzz;
    SmartPointer<ODESolver> solver;
    {
        // The stream ends with this block, so the solver is stepped without the file it was read
        // from.
        Core::MemoryFile file(data, size);
        file >> solver;
    }
    if (solver)
    {
        // The first step runs with whatever the read left in the solver, before a derivative
        // function is set.
        solver->Step(0.1f);
        solver->SetDerivativeFunction(&Growth);
        solver->Step(0.1f);
        solver->Step(0.0f);
        Core::MemoryFile file;
        file.WriteObject(solver);
    }
    return 0;
}
