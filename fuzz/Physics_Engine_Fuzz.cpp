// Physics engine streams (as save files embed them) read through the class
// registry, then stepped and written again.
#include "PhysicsFuzzSupport.h"

QUARROW_FUZZ_SEEDS(PhysicsFuzz::WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace PhysicsFuzz;
    RestoreSettings();
    SmartPointer<PhysicsEngine> engine;
    {
        Core::MemoryFile file(data, size);
        file >> engine;
    }
    if (engine)
    {
        Exercise(*engine);
        engine->AddRigidBody(Body(1.0f, 0, 0.0f, 0.0f));
        engine->AddJoint(1, 2, new JointFixed(0.5f));
        Exercise(*engine);
    }
    RestoreSettings();
    return 0;
}
