/*
 * Runs the 2D world: it owns the body table, the joints and the contacts, and advances them
 * through a velocity pass (Update) and a position pass (PostCollisionUpdate). Both passes list the
 * active constraints, collect their bodies, size the solver's rows, fill them, lend each body its
 * acceleration triple and solve. The steps share activeConstraints and solveBodies, whose order
 * fixes the row and triple numbering, so neither list may change between them. Callers name bodies
 * by 1-based indices that stay valid until removal, and a static body outside the table stands in
 * for a missing one.
 */
#include "Physics_Engine.h"

#include <algorithm>
#include <limits>

#include "Core_File.h"

namespace Physics2D {

CORE_DEFINE_CLASS(PhysicsEngine, "Physics2D::PhysicsEngine", "Physics_Engine")

float PhysicsEngine::plusInfinity = 0.0f;
// The step, scale and limits are class-wide: contacts read them without an engine pointer, and a
// change made through one engine applies to all of them.
float PhysicsEngine::simulationStep = 0.0f;
float PhysicsEngine::simulationInverseStep = 0.0f;
float PhysicsEngine::maximumSimulationStep = 0.02f;
float PhysicsEngine::scale = 1.0f;
float PhysicsEngine::epsilon = 1e-10f;
uint32_t PhysicsEngine::listMark = 0;

PhysicsEngine::PhysicsEngine() {
    // The largest finite float rather than a true infinity, so a product with zero is zero and not
    // NaN.
    plusInfinity = std::numeric_limits<float>::max();
    UseStaticBody(new ("Physics_Engine", __LINE__)
                      RigidBody(MassProperties(0.0f, 0.0f, Math::Point2D()), RigidBody::kEuler, nullptr, nullptr, nullptr));
}

PhysicsEngine::~PhysicsEngine() {
    solver.FreeArrays();
    Reset();
    if (staticBody)
        staticBody->SetStaticBody(false);
}

// Expects a non-null body. The old body's flag is cleared before the assignment, which may drop
// the last reference to it; passing the current body again ends with the flag set.
void PhysicsEngine::UseStaticBody(RigidBody* body) {
    if (staticBody)
        staticBody->SetStaticBody(false);
    staticBody = body;
    staticBody->SetStaticBody(true);
}

void PhysicsEngine::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

// ---- Bodies ------------------------------------------------------------------------

uint32_t PhysicsEngine::AddRigidBody(RigidBody* body) {
    if (!body)
        return 0;
    // The matrices are brought up to date before the body can be found through the table.
    body->UpdateMatrices(false);
    // The slot freed last is reused first. With bodies 1, 2 and 3, removing 2 makes the next add
    // return 2, and the one after that returns 4.
    if (!freeIndices.empty()) {
        const uint32_t index = freeIndices.back();
        freeIndices.pop_back();
        bodies[index - 1] = body;
        return index;
    }
    bodies.emplace_back(body);
    return static_cast<uint32_t>(bodies.size());
}

// Index 0 and indices past the table give null, and so does a freed slot, which holds a null
// pointer.
RigidBody* PhysicsEngine::GetRigidBody(uint32_t index) const {
    if (index == 0 || index > bodies.size())
        return nullptr;
    return bodies[index - 1];
}

bool PhysicsEngine::RemoveRigidBody(uint32_t index) {
    // An owning pointer, because clearing the slot and rebinding the joints may drop every other
    // reference while the body is still being compared.
    const Core::SmartPointer<RigidBody> body = GetRigidBody(index);
    if (!body)
        return false;
    // The slot is emptied, not erased, so the indices of the other bodies stay valid.
    bodies[index - 1] = nullptr;
    for (const Core::SmartPointer<Joint>& joint : joints) {
        if (joint->GetBody1() == body)
            joint->SetBody1(staticBody);
        else if (joint->GetBody2() == body)
            joint->SetBody2(staticBody);
        else
            continue;
        // The joint now ties a different pair, so what it derived from the old one has to be set
        // up again.
        joint->Initialize();
    }
    // Unlike joints, contacts of the removed body are dropped instead of being handed to the
    // static body.
    contacts.erase(std::remove_if(contacts.begin(), contacts.end(),
                                  [&body](const Core::SmartPointer<Contact>& contact) {
                                      return contact->GetBody1() == body || contact->GetBody2() == body;
                                  }),
                   contacts.end());
    freeIndices.push_back(index);
    return true;
}

// The copy gets an index of its own and the given user data; joints and contacts of the source are
// not duplicated. Returns 0 when the source does not exist.
uint32_t PhysicsEngine::CloneRigidBody(uint32_t index, void* userData) {
    const RigidBody* source = GetRigidBody(index);
    if (!source)
        return 0;
    return AddRigidBody(new ("Physics_Engine", __LINE__) RigidBody(*source, userData));
}

bool PhysicsEngine::SetMassProperties(uint32_t index, const MassProperties& properties) {
    RigidBody* body = GetRigidBody(index);
    if (body)
        body->SetMassProperties(properties);
    return body != nullptr;
}

// Returns whether the index names a body, as the neighbouring accessors do; without one the output
// argument keeps its old value.
bool PhysicsEngine::GetMassProperties(uint32_t index, MassProperties& properties) const {
    const RigidBody* body = GetRigidBody(index);
    if (body)
        properties = body->GetMassProperties();
    return body != nullptr;
}

bool PhysicsEngine::SetRigidBodyPosition(uint32_t index, const Math::Point2D& position) {
    RigidBody* body = GetRigidBody(index);
    if (body)
        body->SetPosition(position);
    return body != nullptr;
}

bool PhysicsEngine::SetRigidBodyOrientation(uint32_t index, float degrees) {
    RigidBody* body = GetRigidBody(index);
    if (body)
        body->SetOrientation(degrees);
    return body != nullptr;
}

// Bodies store velocities multiplied by the scale and the getter divides by it: at a scale of 10,
// (2, 0) is stored as (20, 0) and read back as (2, 0). Changing the scale later changes what the
// getter reports for the same stored velocity.
bool PhysicsEngine::SetRigidBodyVelocity(uint32_t index, const Math::Vector2D& velocity) {
    RigidBody* body = GetRigidBody(index);
    if (body)
        body->SetVelocity(velocity.Scale(scale));
    return body != nullptr;
}

bool PhysicsEngine::GetRigidBodyVelocity(uint32_t index, Math::Vector2D& velocity) const {
    const RigidBody* body = GetRigidBody(index);
    if (body)
        velocity.Set(body->GetVelocity().x / scale, body->GetVelocity().y / scale);
    return body != nullptr;
}

// Angular velocity is independent of the scale and is passed on in degrees per second.
bool PhysicsEngine::SetRigidBodyAngularVelocity(uint32_t index, float degreesPerSecond) {
    RigidBody* body = GetRigidBody(index);
    if (body)
        body->SetAngularVelocity(degreesPerSecond);
    return body != nullptr;
}

bool PhysicsEngine::GetRigidBodyAngularVelocity(uint32_t index, float& degreesPerSecond) const {
    const RigidBody* body = GetRigidBody(index);
    if (body)
        degreesPerSecond = body->GetAngularVelocity();
    return body != nullptr;
}

bool PhysicsEngine::GetRigidBodyCenterOfMass(uint32_t index, Math::Point2D& centre) const {
    const RigidBody* body = GetRigidBody(index);
    if (body)
        centre = body->GetCenterOfMass();
    return body != nullptr;
}

bool PhysicsEngine::AddRigidBodyForce(uint32_t index, Force* force, uint32_t& forceIndex) {
    RigidBody* body = GetRigidBody(index);
    if (body)
        forceIndex = body->AddForce(force);
    return body != nullptr;
}

// False means either that there is no such body or that the body itself reported failure.
bool PhysicsEngine::RemoveRigidBodyForce(uint32_t index, uint32_t forceIndex) {
    RigidBody* body = GetRigidBody(index);
    return body && body->RemoveForce(forceIndex);
}

bool PhysicsEngine::RemoveAllRigidBodyForces(uint32_t index) {
    RigidBody* body = GetRigidBody(index);
    return body && body->RemoveAllForces();
}

// ---- Joints and contacts -----------------------------------------------------------

bool PhysicsEngine::BindBodies(uint32_t index1, uint32_t index2, Joint* joint, bool& missing1, bool& missing2) {
    RigidBody* body1 = GetRigidBody(index1);
    RigidBody* body2 = GetRigidBody(index2);
    missing1 = !body1;
    missing2 = !body2;
    // Both ends are bound even when the call is about to fail, so the joint holds no null body
    // afterwards.
    joint->SetBody1(body1 ? body1 : staticBody.Get());
    joint->SetBody2(body2 ? body2 : staticBody.Get());
    // One missing body means an attachment to the world; two would tie the static body to itself,
    // so that pair is refused.
    return !(missing1 && missing2);
}

Joint* PhysicsEngine::AddJoint(uint32_t index1, uint32_t index2, Joint* joint) {
    if (!joint)
        return nullptr;
    // Holds a reference throughout, so a joint nobody else references is released on the failing
    // return. After a null result the caller may use its pointer only if it holds a reference of
    // its own.
    const Core::SmartPointer<Joint> held(joint);
    bool missing1 = false, missing2 = false;
    if (!BindBodies(index1, index2, joint, missing1, missing2))
        return nullptr;
    // Initialize may rely on current matrices, so both bodies are refreshed first.
    joint->GetBody1()->UpdateMatrices(false);
    joint->GetBody2()->UpdateMatrices(false);
    joint->Initialize();
    joints.push_back(held);
    return joint;
}

Contact* PhysicsEngine::AddContact(uint32_t index1, uint32_t index2, Contact* contact) {
    if (!contact)
        return nullptr;
    const Core::SmartPointer<Contact> held(contact);
    bool missing1 = false, missing2 = false;
    if (!BindBodies(index1, index2, contact, missing1, missing2))
        return nullptr;
    // An anchor given for a missing body does not belong to the static body, so it is replaced.
    // This has to precede Initialize, which subtracts the anchors from the bodies' positions.
    if (missing1)
        contact->SetAnchor1(Math::Point2D());
    if (missing2)
        contact->SetAnchor2(Math::Point2D());
    contact->Initialize();
    contacts.push_back(held);
    return contact;
}

void PhysicsEngine::RemoveJoint(Joint* joint) {
    const auto listed = std::find(joints.begin(), joints.end(), joint);
    if (listed != joints.end())
        joints.erase(listed);
}

void PhysicsEngine::RemoveContact(Contact* contact) {
    contacts.erase(std::remove(contacts.begin(), contacts.end(), contact), contacts.end());
}

// ---- Settings ----------------------------------------------------------------------

void PhysicsEngine::SetAccuracy(uint32_t iterations) {
    // Load applies the same limits to a stored count.
    solver.SetIterations(std::clamp(iterations, kMinimumAccuracy, kMaximumAccuracy));
}

void PhysicsEngine::SetScale(float value) {
    // Zero is ignored because GetRigidBodyVelocity divides by the scale.
    if (value != 0.0f)
        scale = value;
}

void PhysicsEngine::SetMaximumSimulationStep(float step) {
    // Zero, negative and NaN steps fail this test and leave the previous limit in force.
    if (step > 0.0f)
        maximumSimulationStep = step;
}

void PhysicsEngine::SetStep(float dt) {
    // No sub-steps: a long frame advances the world by the maximum step.
    simulationStep = dt > maximumSimulationStep ? maximumSimulationStep : dt;
    // The inverse belongs to the capped step: dt 0.05 with a maximum of 0.02 gives a step of 0.02
    // and an inverse of 50. A dt of zero gets an inverse of zero instead of a division by zero.
    simulationInverseStep = dt == 0.0f ? 0.0f : 1.0f / simulationStep;
}

// ---- Passes ------------------------------------------------------------------------

void PhysicsEngine::BuildConstraintList(bool positionPass) {
    // The list order becomes the row order in PrepareRows: joints before contacts in the velocity
    // pass, contacts before joints in the position pass.
    activeConstraints.clear();
    if (!positionPass) {
        for (const Core::SmartPointer<Joint>& joint : joints)
            if (joint->IsActive())
                activeConstraints.push_back(joint);
        for (const Core::SmartPointer<Contact>& contact : contacts)
            if (contact->IsActive())
                activeConstraints.emplace_back(contact.Get());
        return;
    }

    // The contacts, then every joint chain that reaches a touching body.
    contactBodies.clear();
    // A body is in contactBodies when it carries this mark, so membership costs one comparison and
    // old marks need no clearing. This relies on NextMark giving a value no body still carries.
    const uint32_t bodyMark = NextMark();
    const auto listBodies = [this, bodyMark](RigidBody* body1, RigidBody* body2) {
        // Both tests see the list as it was before this constraint.
        const bool listed1 = body1->listMark == bodyMark;
        const bool listed2 = body2->listMark == bodyMark;
        if (!listed1) {
            contactBodies.push_back(body1);
            body1->listMark = bodyMark;
        }
        if (!listed2) {
            contactBodies.push_back(body2);
            body2->listMark = bodyMark;
        }
    };
    for (const Core::SmartPointer<Contact>& contact : contacts) {
        if (!contact->IsActive())
            continue;
        activeConstraints.emplace_back(contact.Get());
        listBodies(contact->GetBody1(), contact->GetBody2());
    }
    // Joints get their own mark, which keeps a joint from being listed twice when the scan below
    // restarts.
    const uint32_t jointMark = NextMark();
    // A joint is listed only through a touching body.
    if (contactBodies.empty())
        return;
    // Repeats the scan until no joint reaches a new body. With joints B-C, A-B and a contact on A,
    // the first scan passes over B-C, takes A-B and marks B; the restart then takes B-C and marks
    // C. It ends because each restart marks a body that was unmarked. The static body is marked
    // like any other, so joints tied to it can be reached through it.
    for (size_t i = 0; i < joints.size();) {
        Joint* joint = joints[i];
        RigidBody* body1 = joint->GetBody1();
        RigidBody* body2 = joint->GetBody2();
        const bool listed1 = body1->listMark == bodyMark;
        const bool listed2 = body2->listMark == bodyMark;
        if (joint->IsActive() && (listed1 || listed2)) {
            if (joint->listMark != jointMark) {
                activeConstraints.emplace_back(joint);
                joint->listMark = jointMark;
            }
            if (!listed1 || !listed2) {
                // At least one end is listed here, so the other is the one the chain has just
                // reached.
                RigidBody* other = listed1 ? body2 : body1;
                contactBodies.push_back(other);
                other->listMark = bodyMark;
                // The chain grew: joints passed over may reach it now.
                i = 0;
                continue;
            }
        }
        ++i;
    }
}

// A body's place in solveBodies is also the number of its acceleration triple. Constraints A-B and
// B-C give A, B, C and a count of 3, so B's rows from both constraints share one triple.
uint32_t PhysicsEngine::CollectConstraintBodies() {
    solveBodies.clear();
    const uint32_t mark = NextMark();
    for (const Core::SmartPointer<Joint>& constraint : activeConstraints) {
        RigidBody* body1 = constraint->GetBody1();
        RigidBody* body2 = constraint->GetBody2();
        // Both tests before either mark: a constraint on one body lists it twice.
        const bool listed1 = body1->listMark == mark;
        const bool listed2 = body2->listMark == mark;
        if (!listed1) {
            solveBodies.emplace_back(body1);
            body1->listMark = mark;
        }
        if (!listed2) {
            solveBodies.emplace_back(body2);
            body2->listMark = mark;
        }
    }
    return static_cast<uint32_t>(solveBodies.size());
}

void PhysicsEngine::PrepareRows(uint32_t bodyCount) {
    uint32_t rowTotal = 0;
    for (const Core::SmartPointer<Joint>& constraint : activeConstraints) {
        // The counts must be refreshed before they are summed, and must then stay fixed until
        // FillConstraintRows, which walks the same layout again.
        constraint->UpdateRowCount();
        rowTotal += static_cast<uint32_t>(constraint->GetActiveRowCount());
    }
    // Resize leaves every row without a bound row.
    solver.Resize(rowTotal, bodyCount);
    uint32_t row = 0;
    for (const Core::SmartPointer<Joint>& constraint : activeConstraints) {
        RigidBody* const body1 = constraint->GetBody1();
        RigidBody* const body2 = constraint->GetBody2();
        const int32_t count = constraint->GetActiveRowCount();
        // The row number runs on across constraints: counts of 2 and 3 take rows 0-1 and 2-4.
        for (int32_t k = 0; k < count; ++k, ++row) {
            ConstraintRowInfo& info = solver.GetRowInfo(row);
            // The row infos own references to the bodies, which is why Reset also has to release
            // them in the solver.
            info.body1 = body1;
            info.body2 = body2;
        }
    }
}

void PhysicsEngine::FillConstraintRows() {
    uint32_t first = 0;
    for (const Core::SmartPointer<Joint>& constraint : activeConstraints) {
        const int32_t count = constraint->GetActiveRowCount();
        // A constraint without rows takes no space, and a negative count must not reach the
        // unsigned casts.
        if (count < 1)
            continue;
        constraint->FillRows(solver.GetRows(first, static_cast<uint32_t>(count)));
        // Bound rows are written within the block; the solver needs them absolute.
        for (int32_t k = 0; k < count; ++k) {
            ConstraintRowInfo& info = solver.GetRowInfo(first + k);
            const int32_t bound = info.boundRow;
            // Most rows have none, and keep it.
            if (bound == -1)
                continue;
            // A contact whose block starts at row 6 bounds its friction by row 0 of the block,
            // which becomes row 6. A number outside the block becomes -1, so a constraint cannot
            // be bounded by another one's row.
            info.boundRow = bound < 0 || bound >= count ? -1 : bound + static_cast<int32_t>(first);
        }
        first += static_cast<uint32_t>(count);
    }
}

// Lends each body a pointer into the solver's array. It must follow PrepareRows, whose Resize may
// move that array, and precede Solve.
void PhysicsEngine::AssignAccelerations() {
    for (uint32_t k = 0; k < solveBodies.size(); ++k)
        solveBodies[k]->SetConstraintAcceleration(solver.GetAcceleration(k));
}

void PhysicsEngine::ClearAccelerations() {
    for (const Core::SmartPointer<RigidBody>& body : solveBodies)
        body->SetConstraintAcceleration(nullptr);
}

void PhysicsEngine::Update(float dt) {
    // Comes first because force evaluation, the constraints' rows and the integration all read the
    // step.
    SetStep(dt);
    BuildConstraintList(false);
    PrepareRows(CollectConstraintBodies());

    // Forces of every body, then the constraints' rows, then the solve.
    for (const Core::SmartPointer<RigidBody>& body : bodies)
        if (body)
            body->EvaluateForces(simulationStep);
    FillConstraintRows();
    AssignAccelerations();
    solver.Solve();

    for (const Core::SmartPointer<RigidBody>& body : bodies) {
        if (!body)
            continue;
        // Integration needs the solved triple, so the pointer is taken away only afterwards.
        body->Integrate(simulationStep);
        body->SetConstraintAcceleration(nullptr);
    }
    // Solve bodies outside the table (the static body) keep no reference either.
    ClearAccelerations();
    // Gives up the references, so that a body removed later is not kept alive by this list.
    solveBodies.clear();
}

// Carries over previous contacts that share a body with a fresh one. The body must be on the same
// side in both, and the static body does not count, since otherwise every contact with the world
// would match every other.
void PhysicsEngine::KeepPreviousContacts() {
    keptContacts.clear();
    int32_t keptTotal = 0;
    const size_t newCount = contacts.size();
    // The total is tested only between fresh contacts, so it can be passed: with limits of 500 and
    // 25, a total of 499 may still reach 524.
    for (size_t i = 0; i < newCount && keptTotal < solver.maxKeptContacts; ++i) {
        const Contact* fresh = contacts[i];
        const RigidBody* body1 = fresh->GetBody1();
        const RigidBody* body2 = fresh->GetBody2();
        int32_t keptHere = 0;
        for (size_t j = 0; j < previousContacts.size() && keptHere < solver.maxKeptPerContact;) {
            Contact* previous = previousContacts[j];
            const bool sameBody1 = previous->GetBody1() == body1 && body1 != staticBody;
            const bool sameBody2 = previous->GetBody2() == body2 && body2 != staticBody;
            if (!sameBody1 && !sameBody2) {
                ++j;
                continue;
            }
            // The kept contact still has its old anchors, so its displacements are measured again
            // from the bodies' present positions.
            previous->Initialize();
            keptContacts.push_back(previousContacts[j]);
            // Erasing moves the next candidate into slot j, hence no increment. It also means a
            // previous contact is kept at most once, by the first fresh contact that matches.
            previousContacts.erase(previousContacts.begin() + static_cast<std::ptrdiff_t>(j));
            ++keptTotal;
            ++keptHere;
        }
    }
    // Kept contacts follow the fresh ones and are added only after the loop, so they cannot
    // themselves cause others to be kept.
    contacts.insert(contacts.end(), keptContacts.begin(), keptContacts.end());
    keptContacts.clear();
    previousContacts.clear();
}

void PhysicsEngine::PostCollisionUpdate(float dt) {
    SetStep(dt);
    // Makes contacts aim their normal rows at the depth instead of the restitution, so it has to
    // be set before FillConstraintRows.
    solver.SetPositionMode(true);

    // The owner replaces the contacts; some previous ones persist.
    previousContacts.assign(contacts.begin(), contacts.end());
    contacts.clear();
    // Without a callback there are no fresh contacts, and KeepPreviousContacts then keeps none of
    // the old ones either.
    if (contactListUpdate)
        contactListUpdate(this, contactListUpdateData);
    KeepPreviousContacts();

    BuildConstraintList(true);
    PrepareRows(CollectConstraintBodies());
    for (const Core::SmartPointer<RigidBody>& body : bodies)
        if (body)
            body->ClearForce();
    FillConstraintRows();
    AssignAccelerations();
    solver.Solve();

    // Position corrections of h² × acceleration.
    const float stepSquared = simulationStep * simulationStep;
    for (const Core::SmartPointer<RigidBody>& body : solveBodies)
        body->ApplyPositionCorrection(stepSquared);

    for (const Core::SmartPointer<Contact>& contact : contacts) {
        // Brings the displacements up to the corrected positions; the depth is then worked out
        // from the points FillRows stored before the correction.
        contact->Initialize();
        contact->RecomputeDepth();
    }
    // Back to velocity mode, or the next Update would fill its contact rows with depth targets.
    solver.SetPositionMode(false);
}

// Empties the world but keeps the static body, the solver settings and the class-wide values.
void PhysicsEngine::Reset() {
    bodies.clear();
    freeIndices.clear();
    solveBodies.clear();
    joints.clear();
    contacts.clear();
    contactBodies.clear();
    keptContacts.clear();
    previousContacts.clear();
    activeConstraints.clear();
    solver.ReleaseRowBodies();
}

// ---- Streams -----------------------------------------------------------------------

void PhysicsEngine::Save(Core::File& file) const {
    file << kFormatTag;
    file.WriteObject(staticBody.Get());
    file << static_cast<uint32_t>(freeIndices.size());
    // Written from the top of the stack down; Load reverses the order again, so indices are reused
    // in the same sequence after a round trip.
    for (auto index = freeIndices.rbegin(); index != freeIndices.rend(); ++index)
        file << *index;
    // Empty body slots are part of the table and keep its indices intact. Contacts are not
    // written; PostCollisionUpdate gathers them anew.
    file << bodies << solveBodies << joints;
    solver.Save(file);
    file << solver.maxKeptContacts << solver.maxKeptPerContact;
    file << plusInfinity << simulationStep << simulationInverseStep << maximumSimulationStep << scale << epsilon;
}

void PhysicsEngine::Load(Core::File& file) {
    int32_t tag = 0;
    file >> tag;
    Core::SmartPointer<RigidBody> storedStaticBody;
    file >> storedStaticBody;
    // A stream without a static body leaves the present one in place, so the joints below can
    // still be bound to it.
    if (storedStaticBody)
        UseStaticBody(storedStaticBody);

    uint32_t freeCount = 0;
    file >> freeCount;
    // The count is checked against the remaining bytes before memory is reserved for it: with 100
    // bytes left, more than 25 entries fail the stream.
    if (!file.HasFailed() && freeCount > file.GetBytesLeft() / sizeof(uint32_t))
        file.SetFailed();
    std::vector<uint32_t> storedFree(file.HasFailed() ? 0 : freeCount);
    for (uint32_t& index : storedFree)
        file >> index;

    std::vector<Core::SmartPointer<RigidBody>> storedBodies;
    std::vector<Core::SmartPointer<RigidBody>> storedSolveBodies;
    std::vector<Core::SmartPointer<Joint>> storedJoints;
    file >> storedBodies >> storedSolveBodies >> storedJoints;
    // Null entries are kept here, unlike in the two lists below, because a body's place in the
    // table is its index.
    bodies.swap(storedBodies);
    for (Core::SmartPointer<RigidBody>& body : storedSolveBodies)
        if (body)
            solveBodies.push_back(body);
    for (Core::SmartPointer<Joint>& joint : storedJoints) {
        if (!joint)
            continue;
        // The passes dereference both bodies of a joint without a test, so an end that was not
        // restored is tied to the static body.
        if (!joint->GetBody1())
            joint->SetBody1(staticBody);
        if (!joint->GetBody2())
            joint->SetBody2(staticBody);
        joints.push_back(joint);
    }

    // Only empty slots inside the table may be handed out, each once; the
    // first index read is the top of the stack.
    std::vector<bool> listed(bodies.size() + 1, false);
    std::vector<uint32_t> kept;
    for (const uint32_t index : storedFree) {
        // With three slots of which only the second is empty, a stored list of 2, 2, 5, 1 keeps a
        // single 2. A duplicate would hand one slot to two bodies.
        if (index == 0 || index > bodies.size() || bodies[index - 1] || listed[index])
            continue;
        listed[index] = true;
        kept.push_back(index);
    }
    // Reversed because AddRigidBody takes from the back, where the first index read has to be.
    freeIndices.assign(kept.rbegin(), kept.rend());

    if (solver.Load(file)) {
        uint32_t iterations = solver.GetIterations();
        solver.SetIterations(std::clamp(iterations, kMinimumAccuracy, kMaximumAccuracy));
    }
    // Read into locals first, so a stream that fails part way leaves the current limits and
    // class-wide values as they were.
    int32_t maxKept = 0, maxKeptPer = 0;
    file >> maxKept >> maxKeptPer;
    float settings[6];
    for (float& setting : settings)
        file >> setting;
    // What a damaged stream gave stays (each piece is safe to step, and the
    // stream's table may still lead to it); the failed stream tells the caller.
    if (file.HasFailed())
        return;
    solver.maxKeptContacts = maxKept;
    solver.maxKeptPerContact = maxKeptPer;
    // From here on the stored values replace those of every engine, not just this one.
    plusInfinity = settings[0];
    simulationStep = settings[1];
    simulationInverseStep = settings[2];
    maximumSimulationStep = settings[3];
    scale = settings[4];
    epsilon = settings[5];
}

}  // namespace Physics2D
