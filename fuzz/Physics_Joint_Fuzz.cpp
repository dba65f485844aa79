// Joint and contact streams read through the class registry, then asked for
// their rows as loaded and once bound in a world.
#include "PhysicsFuzzSupport.h"

QUARROW_FUZZ_SEEDS(PhysicsFuzz::WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace PhysicsFuzz;
    RestoreSettings();
    SmartPointer<Joint> joint;
    {
        Core::MemoryFile file(data, size);
        file >> joint;
    }
    if (joint)
    {
        // As loaded: a block of exactly its rows.
        ConstraintSolver solver;
        joint->UpdateRowCount();
        const std::int32_t rows = joint->GetActiveRowCount();
        solver.Resize(static_cast<std::uint32_t>(rows), 2);
        if (rows > 0)
            joint->FillRows(solver.GetRows(0, static_cast<std::uint32_t>(rows)));

        PhysicsEngine engine;
        engine.AddRigidBody(Body(1.0f, 0, 0.0f, 0.0f));
        engine.AddRigidBody(Body(2.0f, 1, 1.0f, 0.0f));
        if (Contact* contact = dynamic_cast<Contact*>(joint.Get()))
            engine.AddContact(1, 2, contact);
        else
            engine.AddJoint(1, 2, joint);
        engine.AddJoint(2, 0, new JointFixed(0.5f));
        engine.Update(0.02f);
        engine.PostCollisionUpdate(0.02f);
        Exercise(engine);
    }
    RestoreSettings();
    return 0;
}
