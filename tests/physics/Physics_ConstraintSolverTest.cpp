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
