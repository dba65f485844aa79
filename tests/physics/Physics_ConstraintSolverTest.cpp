#include <gtest/gtest.h>

#include <limits>

#include "Physics_TestSupport.h"

namespace {

using Core::SmartPointer;
using Physics2D::ConstraintRows;
using Physics2D::ConstraintSolver;
using Physics2D::RigidBody;
using Physics2D::PhysicsEngine;
using PhysicsTest::MakeBody;

constexpr float kInfinity = std::numeric_limits<float>::max();

// One pass by hand: rows between two bodies, triples handed out as the
// engine does.
class SolverPass : public ::testing::Test {
protected:
    void SetUp() override { PhysicsEngine::simulationInverseStep = 2.0f; }

    ConstraintRows Begin(uint32_t rows) {
        solver.Resize(rows, 2);
        for (uint32_t row = 0; row < rows; ++row) {
            solver.GetRowInfo(row).body1 = first;
            solver.GetRowInfo(row).body2 = second;
        }
        first->SetConstraintAcceleration(solver.GetAcceleration(0));
        second->SetConstraintAcceleration(solver.GetAcceleration(1));
        return solver.GetRows(0, rows);
    }

    PhysicsTest::SettingsGuard settings;
    ConstraintSolver solver;
    SmartPointer<RigidBody> first = MakeBody(1.0f, 1.0f);
    SmartPointer<RigidBody> second = MakeBody(0.0f, 0.0f);
};

TEST_F(SolverPass, RowReachesItsTargetVelocity) {
    const ConstraintRows rows = Begin(1);
    rows.SetJacobian(0, 1.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    rows.SetRow(0, 2.0f, 0.0f, -kInfinity, kInfinity);
    solver.Solve();
    // b = h⁻¹ × 2 = 4 for a unit mass: the acceleration that brings v to 2 in 0.5 s.
    EXPECT_FLOAT_EQ(solver.GetMultiplier(0), 4.0f);
    EXPECT_FLOAT_EQ(first->GetConstraintAcceleration()[0], 4.0f);
    EXPECT_EQ(second->GetConstraintAcceleration()[0], 0.0f);
}

TEST_F(SolverPass, BoundsClampTheMultiplier) {
    struct Case {
        float lower, upper, expected;
    };
    // Bounds left at 0 hold it at 0: a constraint must write its bounds.
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f}, Case{-1.0f, 1.5f, 1.5f}, Case{5.0f, kInfinity, 5.0f}}) {
        const ConstraintRows rows = Begin(1);
        rows.SetJacobian(0, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        rows.SetRow(0, 2.0f, 0.0f, c.lower, c.upper);
        solver.Solve();
        EXPECT_FLOAT_EQ(solver.GetMultiplier(0), c.expected);
        EXPECT_FLOAT_EQ(first->GetConstraintAcceleration()[0], c.expected);
    }
}

TEST_F(SolverPass, RowBetweenImmovableBodiesChangesNothing) {
    first = MakeBody(0.0f, 0.0f);
    const ConstraintRows rows = Begin(1);
    rows.SetJacobian(0, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f);
    rows.SetRow(0, 3.0f, 0.0f, -kInfinity, kInfinity);
    solver.Solve();
    EXPECT_EQ(solver.GetInverseDiagonal(0), 0.0f);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(first->GetConstraintAcceleration()[k], 0.0f);
}

TEST_F(SolverPass, FrictionFollowsTheNormalMultiplier) {
    for (const float normalTarget : {0.0f, 1.0f}) {
        const ConstraintRows rows = Begin(2);
        rows.SetJacobian(0, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        rows.SetRow(0, normalTarget, 0.0f, 0.0f, kInfinity);
        rows.SetJacobian(1, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        rows.SetRow(1, 10.0f, 0.0f, -0.5f, 0.5f);
        solver.GetRowInfo(1).boundRow = 0;
        solver.GetRowInfo(1).boundFactor = 0.5f;
        solver.Solve();
        // The normal row pushes with 2 × target; friction stays within half of it.
        EXPECT_FLOAT_EQ(solver.GetMultiplier(0), 2.0f * normalTarget);
        EXPECT_FLOAT_EQ(solver.GetMultiplier(1), normalTarget);
        EXPECT_FLOAT_EQ(solver.GetLowerBound(1), -normalTarget);
    }
}

TEST_F(SolverPass, VelocityPassSubtractsWhatTheBodiesAlreadyDo) {
    first->SetVelocity(Math::Vector2D(1.0f, 0.0f));
    first->AddForce(new Physics2D::ConstantForce(Math::Point2D(), Math::Vector2D(3.0f, 0.0f), 0.0f, 0));
    first->EvaluateForces(0.5f);
    const ConstraintRows rows = Begin(1);
    rows.SetJacobian(0, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    rows.SetRow(0, 2.0f, 0.0f, -kInfinity, kInfinity);
    solver.Solve();
    // b = 2 × 2 − (2 × 1 + 3) = −1.
    EXPECT_FLOAT_EQ(solver.GetMultiplier(0), -1.0f);

    // In position mode only the target counts.
    solver.SetPositionMode(true);
    EXPECT_TRUE(ConstraintSolver::positionModeMirror);
    const ConstraintRows again = Begin(1);
    again.SetJacobian(0, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    again.SetRow(0, 2.0f, 0.0f, -kInfinity, kInfinity);
    solver.Solve();
    EXPECT_FLOAT_EQ(solver.GetMultiplier(0), 4.0f);
    solver.SetPositionMode(false);
    EXPECT_FALSE(ConstraintSolver::positionModeMirror);
}

TEST_F(SolverPass, IdenticalPassesGiveIdenticalResults) {
    float results[2][2];
    for (auto& result : results) {
        const ConstraintRows rows = Begin(2);
        rows.SetJacobian(0, 1.0f, 0.5f, 0.25f, -1.0f, 0.0f, 0.0f);
        rows.SetRow(0, 1.0f, 0.1f, -kInfinity, kInfinity);
        rows.SetJacobian(1, 0.5f, 1.0f, -0.25f, 0.0f, 0.0f, 0.0f);
        rows.SetRow(1, -2.0f, 0.0f, -kInfinity, kInfinity);
        solver.Solve();
        result[0] = solver.GetMultiplier(0);
        result[1] = solver.GetMultiplier(1);
    }
    EXPECT_EQ(results[0][0], results[1][0]);
    EXPECT_EQ(results[0][1], results[1][1]);
}

// Each row must see what every earlier row did to its bodies, however the
// bodies pass from row to row: along a chain, swapped, one body on both
// sides, a body outside the pass, and from one sweep into the next. Unit
// masses in position mode with halves for targets keep every value exact.
TEST(ConstraintSolverTest, RowsSeeEveryEarlierRowsPush) {
    PhysicsTest::SettingsGuard settings;
    PhysicsEngine::simulationInverseStep = 1.0f;
    ConstraintSolver solver;
    solver.SetPositionMode(true);
    solver.SetIterations(2);
    const SmartPointer<RigidBody> a = MakeBody(1.0f, 1.0f);
    const SmartPointer<RigidBody> b = MakeBody(1.0f, 1.0f);
    const SmartPointer<RigidBody> c = MakeBody(1.0f, 1.0f);
    const SmartPointer<RigidBody> outside = MakeBody(1.0f, 1.0f);
    struct Row {
        RigidBody* body1;
        RigidBody* body2;
        // x coefficients of the two sides.
        float side1, side2;
        float target;
    };
    const Row table[] = {
        {a, b, 1.0f, 0.0f, 4.0f},   // a's x to 4
        {b, c, 1.0f, -1.0f, 2.0f},  // b − c to 2: b moves to side 1
        {c, b, 1.0f, -1.0f, 6.0f},  // c − b to 6: the sides swap
        {a, a, 1.0f, 1.0f, 10.0f},  // a on both sides, back from two rows ago
        {b, a, 1.0f, -1.0f, 0.0f},  // b − a to 0
        {c, outside, 1.0f, 0.0f, 7.0f},
    };
    const uint32_t count = sizeof table / sizeof table[0];
    solver.Resize(count, 3);
    const ConstraintRows rows = solver.GetRows(0, count);
    for (uint32_t row = 0; row < count; ++row) {
        solver.GetRowInfo(row).body1 = table[row].body1;
        solver.GetRowInfo(row).body2 = table[row].body2;
        rows.SetJacobian(static_cast<int32_t>(row), table[row].side1, 0.0f, 0.0f, table[row].side2, 0.0f, 0.0f);
        rows.SetRow(static_cast<int32_t>(row), table[row].target, 0.0f, -kInfinity, kInfinity);
    }
    a->SetConstraintAcceleration(solver.GetAcceleration(0));
    b->SetConstraintAcceleration(solver.GetAcceleration(1));
    c->SetConstraintAcceleration(solver.GetAcceleration(2));
    solver.Solve();

    // The first sweep leaves a = b = 1.5, c = 7; the second worked the same way.
    const float multipliers[] = {6.5f, 4.75f, 8.0f, 2.0f, 6.875f, 3.75f};
    for (uint32_t row = 0; row < count; ++row)
        EXPECT_EQ(solver.GetMultiplier(row), multipliers[row]) << "row " << row;
    EXPECT_EQ(a->GetConstraintAcceleration()[0], 3.625f);
    EXPECT_EQ(b->GetConstraintAcceleration()[0], 3.625f);
    EXPECT_EQ(c->GetConstraintAcceleration()[0], 7.0f);
    for (const RigidBody* body : {a.Get(), b.Get(), c.Get()}) {
        EXPECT_EQ(body->GetConstraintAcceleration()[1], 0.0f);
        EXPECT_EQ(body->GetConstraintAcceleration()[2], 0.0f);
    }
}

TEST(ConstraintSolverTest, NoRowsLeaveTheResultsAlone) {
    ConstraintSolver solver;
    solver.Resize(0, 1);
    float* triple = solver.GetAcceleration(0);
    triple[0] = 7.0f;
    solver.Solve();
    EXPECT_EQ(triple[0], 7.0f);
}

TEST(ConstraintSolverTest, ArraysOnlyGrow) {
    ConstraintSolver solver;
    EXPECT_TRUE(solver.SetRowCount(10));
    solver.Resize(10, 3);
    const ConstraintRows rows = solver.GetRows(0, 10);
    const float* jacobian = rows.jacobian;
    EXPECT_FALSE(solver.SetRowCount(4));
    solver.Resize(4, 2);
    EXPECT_EQ(solver.GetRows(0, 4).jacobian, jacobian);
    EXPECT_EQ(solver.GetRowCapacity(), 10u);
    EXPECT_EQ(solver.GetBodyCapacity(), 3u);

    EXPECT_TRUE(solver.SetRowCount(12));
    solver.Resize(12, 2);
    EXPECT_EQ(solver.GetRowCapacity(), 12u);
    for (uint32_t row = 0; row < 12; ++row) {
        EXPECT_EQ(solver.GetMultiplier(row), 0.0f);
        EXPECT_EQ(solver.GetRowInfo(row).boundRow, -1);
    }
}

}  // namespace
