/*
 * Builds a small physics world, saves it and its parts as separate seed streams, and steps worlds
 * that were read back. SampleWorld makes bodies through Body, links them with joints and a
 * contact, and runs one step so that the saved state is that of a world in motion. WriteSeeds
 * passes each part through Stream, while Exercise does the stepping and saving for a loaded
 * engine. The settings are static members shared by all engines, so RestoreSettings has to run
 * before a world is built or loaded.
 */
#pragma once
// Shared by the physics fuzz targets: a small world with every kind of body
// integrator, force and joint, whose streams seed the corpora, and a few
// steps that put whatever was read to work.

#include <cstdint>
#include <string>
#include <vector>

#include "Core_File.h"
#include "FuzzSupport.h"
#include "Physics_Engine.h"
#include "Physics_JointAngularMotor.h"
#include "Physics_JointFixed.h"
#include "Physics_JointNail.h"
#include "Physics_JointSlider.h"

namespace PhysicsFuzz
{
    using Core::SmartPointer;
    using namespace Physics2D;

    // Loads overwrite the class-wide settings; every input starts afresh.
    inline void RestoreSettings()
    {
        PhysicsEngine::simulationStep = 0.0f;
        PhysicsEngine::simulationInverseStep = 0.0f;
        PhysicsEngine::maximumSimulationStep = 0.02f;
        PhysicsEngine::scale = 1.0f;
        PhysicsEngine::epsilon = 1e-10f;
        RigidBody::maxAngularSpeed = 6.2831855f;
        ConstraintSolver::positionModeMirror = false;
    }

    inline SmartPointer<RigidBody> Body(float mass, int solverType, float x, float y)
    {
        SmartPointer<RigidBody> body(
            new RigidBody(MassProperties(mass, mass * 0.5f, Math::Point2D(0.1f, 0.0f)), solverType, nullptr, nullptr, nullptr));
        body->SetPosition(Math::Point2D(x, y));
        return body;
    }

    inline SmartPointer<PhysicsEngine> SampleWorld()
    {
        SmartPointer<PhysicsEngine> engine(new PhysicsEngine());
        for (int i = 0; i < 4; ++i)
        {
            // The index varies mass, solver type and position together: i = 2 gives mass 3, solver
            // type 2 and x = 2. Four bodies thus cover solver types 0 to 3.
            SmartPointer<RigidBody> body = Body(1.0f + static_cast<float>(i), i, static_cast<float>(i), -1.0f);
            body->AddForce(new GravityForce());
            body->AddForce(new DragForce(0.1f, 0.2f));
            body->AddForce(new ConstantForce(Math::Point2D(0.5f, 0.0f), Math::Vector2D(1.0f, 2.0f), 0.5f, 2));
            // Taking a force out after three were added lets the seeds include a force list that
            // has been edited. WriteSeeds tests each slot for null before writing it.
            body->RemoveForce(1);
            engine->AddRigidBody(body);
        }
        // The joints and the contact below name 0, 1, 2 and 4 but not 3, which is removed here
        // before anything can refer to it.
        engine->RemoveRigidBody(3);
        engine->AddJoint(1, 0, new JointNail(Math::Point2D(), Math::Point2D(), Math::Vector2D(1.0f, 0.0f), 0.0f, 0.0f, 30.0f, 0.2f));
        engine->AddJoint(1, 2, new JointSpring(Math::Point2D(0.0f, -1.0f), Math::Point2D(1.0f, -1.0f), Math::Vector2D(1.0f, 0.0f), 100.0f, 10.0f, 400.0f, 0.2f));
        engine->AddJoint(2, 4, new JointHinge(Math::Point2D(2.0f, -1.0f), Math::Point2D(2.0f, -1.0f), Math::Vector2D(0.0f, 1.0f), 0.0f, 0.0f, 10.0f, 0.3f));
        engine->AddJoint(4, 0, new JointSlider(Math::Vector2D(1.0f, 1.0f), 0.2f));
        engine->AddJoint(1, 4, new JointFixed(0.7f));
        engine->AddJoint(2, 1, new JointAngularMotor(1.0f, 5.0f));
        engine->AddContact(2, 0, new Contact(Math::Point2D(1.0f, -1.5f), Math::Vector2D(0.0f, 1.0f), Math::Point2D(1.0f, -1.0f), Math::Point2D(), 0.1f, 0.3f, 0.5f, 0));
        // Joints and contact are in place before this step, so both passes work on them. The
        // order, Update and then PostCollisionUpdate with the same time, is the one Exercise uses.
        engine->Update(0.02f);
        engine->PostCollisionUpdate(0.02f);
        return engine;
    }

    inline std::vector<std::uint8_t> Stream(const Core::Object* object)
    {
        Core::MemoryFile file;
        file.WriteObject(object);
        return std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    // A few frames of both passes, then the world written out again.
    inline void Exercise(PhysicsEngine& engine)
    {
        // Several frames let the results of one step feed the next, which a single step would not
        // show.
        for (int frame = 0; frame < 3; ++frame)
        {
            engine.Update(0.02f);
            engine.PostCollisionUpdate(0.02f);
        }
        // The written bytes are dropped; the aim is to run the writers over whatever state the
        // loaded world has reached.
        Core::MemoryFile file;
        file.WriteObject(&engine);
    }

    // Seeds every stream kind the targets read.
    inline void WriteSeeds(const std::string& corpus)
    {
        // Sets known values before the sample world is built, so the seeds do not depend on what
        // ran earlier in the process.
        RestoreSettings();
        SmartPointer<PhysicsEngine> engine = SampleWorld();
        int seed = 0;
        const auto write = [&](const Core::Object* object) {
            // The counter rises only when a stream is written, so skipped null entries leave no
            // gaps in the seed names. The whole engine becomes seed0, followed by each body with
            // its integrator and forces, then the joints and the contacts.
            FuzzSupport::WriteSeed(corpus, "seed" + std::to_string(seed++), Stream(object));
        };
        write(engine);
        for (const auto& body : engine->GetRigidBodyList())
        {
            if (!body)
                continue;
            write(body);
            write(body->GetVelocityIntegrator());
            for (const auto& force : body->GetForces().GetSlots())
                if (force)
                    write(force);
        }
        for (const auto& joint : engine->GetJoints())
            write(joint);
        for (const auto& contact : engine->GetContacts())
            write(contact);
        // Puts the shared settings back, whatever the sample world's step did to them.
        RestoreSettings();
    }
}
