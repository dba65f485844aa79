// Force streams read through the class registry, then evaluated on a body,
// cloned and stepped in a world.
#include "PhysicsFuzzSupport.h"

QUARROW_FUZZ_SEEDS(PhysicsFuzz::WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace PhysicsFuzz;
    RestoreSettings();
    SmartPointer<Force> force;
    {
        Core::MemoryFile file(data, size);
        file >> force;
    }
    if (force)
    {
        force->Update(0.02f);
        SmartPointer<Core::Object> clone(force->Clone());
        PhysicsEngine engine;
        SmartPointer<RigidBody> body = Body(1.0f, 2, 0.0f, 0.0f);
        body->AddForce(force);
        engine.AddRigidBody(body);
        engine.CloneRigidBody(1, nullptr);
        Exercise(engine);
    }
    RestoreSettings();
    return 0;
}
