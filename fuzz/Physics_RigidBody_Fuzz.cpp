// Rigid body streams (with their forces and integrators) read through the
// class registry, then copied, integrated and stepped in a world.
#include "PhysicsFuzzSupport.h"

QUARROW_FUZZ_SEEDS(PhysicsFuzz::WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace PhysicsFuzz;
    RestoreSettings();
    SmartPointer<RigidBody> body;
    {
        Core::MemoryFile file(data, size);
        file >> body;
    }
    if (body)
    {
        body->EvaluateForces(0.02f);
        body->Integrate(0.02f);
        SmartPointer<RigidBody> copy(new RigidBody(*body, nullptr));
        PhysicsEngine engine;
        const std::uint32_t index = engine.AddRigidBody(body);
        engine.AddRigidBody(copy);
        engine.AddJoint(index, 2, new JointNail(Math::Point2D(), Math::Point2D(1.0f, 0.0f), Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 5.0f, 0.2f));
        engine.AddContact(index, 0, new Contact(Math::Point2D(), Math::Vector2D(0.0f, 1.0f), Math::Point2D(), Math::Point2D(), 0.1f, 0.3f, 0.5f, 0));
        Exercise(engine);
    }
    RestoreSettings();
    return 0;
}
