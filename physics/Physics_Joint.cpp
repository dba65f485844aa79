/*
 * Keeps what all joint kinds share: the row counts, the flags, the two bodies and the gain that
 * turns a position error into a corrective velocity. Kinds call Save and Load here before
 * streaming their own fields, so both must keep the same field order.
 */
#include "Physics_Joint.h"

#include "Core_File.h"
#include "Physics_Engine.h"

namespace Physics2D {

Joint::Joint(int32_t jointType, int32_t rowCount, float errorReduction, bool contactFlag)
    : jointType(jointType), rowCount(rowCount), errorReduction(errorReduction), contactFlag(contactFlag) {}

void Joint::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

// With 60 steps per second and an error reduction of 0.7 the gain is 42: an error of 0.1 asks for
// a velocity of 4.2.
float Joint::ErrorGain() const { return PhysicsEngine::simulationInverseStep * errorReduction; }

void Joint::Save(Core::File& file) const {
    file << jointType << rowCount << activeRowCount << active << errorReduction
         << ConstraintSolver::positionModeMirror << contactFlag;
    file.WriteObject(body1.Get());
    file.WriteObject(body2.Get());
}

void Joint::Load(Core::File& file) {
    bool positionMode = false;
    file >> jointType >> rowCount >> activeRowCount >> active >> errorReduction >> positionMode >> contactFlag;
    // The mode is shared by all joints, so a failed read must not change it.
    if (!file.HasFailed())
        ConstraintSolver::positionModeMirror = positionMode;
    // More rows than the kind writes would spill into the next constraint's.
    const int32_t kindRows = GetKindRowCount();
    if (rowCount < 0 || rowCount > kindRows) {
        rowCount = 0;
        file.SetFailed();
    }
    // One more than the kind's count is valid because a nail at its angle limit adds a row: 2 + 1
    // = 3.
    if (activeRowCount < 0 || activeRowCount > kindRows + 1)
        activeRowCount = 0;
    file >> body1;
    file >> body2;
}

}  // namespace Physics2D
