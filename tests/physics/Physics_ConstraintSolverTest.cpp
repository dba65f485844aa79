/*
 * Fills solver rows by hand, runs Solve and compares the multipliers and body accelerations with
 * worked numbers or with a plain sweep written in the test. A pass has a fixed order: Resize, name
 * the bodies of each row, hand each body its acceleration triple, write Jacobian, target and
 * bounds, Solve, then read. The triples live in the solver and the bodies only point at them, so
 * both sides see the same results. The step and the position mode are static state shared with the
 * engine, which is why the tests that change them hold a SettingsGuard.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "Physics_TestSupport.h"

namespace {

using Core::SmartPointer;
using Physics2D::ConstraintRows;
using Physics2D::ConstraintSolver;
using Physics2D::RigidBody;
using Physics2D::PhysicsEngine;
using PhysicsTest::MakeBody;

// The largest finite float, not the IEEE infinity. A row with both bounds at this size is in
// effect unclamped.
constexpr float kInfinity = std::numeric_limits<float>::max();

// One pass by hand: rows between two bodies, triples handed out as the
// engine does.
class SolverPass : public ::testing::Test {
protected:
    // An inverse step of 2 means a step of 0.5 s. Being different from 1, it shows in the results
    // whether a target was multiplied by it.
    void SetUp() override { PhysicsEngine::simulationInverseStep = 2.0f; }

    // Leaves Jacobians, targets and bounds to the caller, who must write them for each row before
    // Solve. Every row joins the same two bodies, so the rows of one pass act on each other
    // through the triple of the first body.
    ConstraintRows Begin(uint32_t rows) {
        solver.Resize(rows, 2);
        for (uint32_t row = 0; row < rows; ++row) {
            solver.GetRowInfo(row).body1 = first;
            solver.GetRowInfo(row).body2 = second;
        }
        // The triples are handed out after Resize because Resize may replace the arrays they lie
        // in. A body swapped in by a test must therefore be assigned before Begin is called.
        first->SetConstraintAcceleration(solver.GetAcceleration(0));
        second->SetConstraintAcceleration(solver.GetAcceleration(1));
        return solver.GetRows(0, rows);
    }

    PhysicsTest::SettingsGuard settings;
    ConstraintSolver solver;
    SmartPointer<RigidBody> first = MakeBody(1.0f, 1.0f);
    // Zero mass makes this the immovable side: its inverse mass is 0, so no row can accelerate it.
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
    // The Jacobian has −1 on this side, but the push is scaled by an inverse mass of 0, so the
    // triple stays at zero.
    EXPECT_EQ(second->GetConstraintAcceleration()[0], 0.0f);
}

// Unclamped, the row would settle at 2 × 2 = 4. The bounds [0, 0] hold it at 0, [−1, 1.5] cut it
// to 1.5, and a lower bound of 5 lifts it to 5. With unit mass and a unit coefficient the
// acceleration equals the multiplier.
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

// With no inverse mass on either side the diagonal is 0. Its inverse has to come out as 0 and not
// as 1 / 0, or infinities and NaNs would spread into the accelerations.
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
        // The bounds written here are replaced during the solve, since the row is bound to row 0.
        // If they stayed in force, friction would end at 0.5 for both targets.
        rows.SetRow(1, 10.0f, 0.0f, -0.5f, 0.5f);
        solver.GetRowInfo(1).boundRow = 0;
        solver.GetRowInfo(1).boundFactor = 0.5f;
        solver.Solve();
        // The normal row pushes with 2 × target; friction stays within half of it.
        EXPECT_FLOAT_EQ(solver.GetMultiplier(0), 2.0f * normalTarget);
        // Friction wants 2 × 10 = 20 and is always cut. For target 1 the normal multiplier is 2
        // and the bound 0.5 × 2 = 1; for target 0 the bound is 0 and friction vanishes.
        EXPECT_FLOAT_EQ(solver.GetMultiplier(1), normalTarget);
        EXPECT_FLOAT_EQ(solver.GetLowerBound(1), -normalTarget);
    }
}

TEST_F(SolverPass, VelocityPassSubtractsWhatTheBodiesAlreadyDo) {
    first->SetVelocity(Math::Vector2D(1.0f, 0.0f));
    first->AddForce(new Physics2D::ConstantForce(Math::Point2D(), Math::Vector2D(3.0f, 0.0f), 0.0f, 0));
    // Evaluating puts the 3 into the body's force, which the solver subtracts along with the
    // velocity. It has to happen before Solve.
    first->EvaluateForces(0.5f);
    const ConstraintRows rows = Begin(1);
    rows.SetJacobian(0, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    rows.SetRow(0, 2.0f, 0.0f, -kInfinity, kInfinity);
    solver.Solve();
    // b = 2 × 2 − (2 × 1 + 3) = −1.
    EXPECT_FLOAT_EQ(solver.GetMultiplier(0), -1.0f);

    // In position mode only the target counts.
    solver.SetPositionMode(true);
    // The mirror is a static member, so it is one value for the whole process. The test checks
    // that it follows the switch in both directions.
    EXPECT_TRUE(ConstraintSolver::positionModeMirror);
    const ConstraintRows again = Begin(1);
    again.SetJacobian(0, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    again.SetRow(0, 2.0f, 0.0f, -kInfinity, kInfinity);
    solver.Solve();
    EXPECT_FLOAT_EQ(solver.GetMultiplier(0), 4.0f);
    solver.SetPositionMode(false);
    EXPECT_FALSE(ConstraintSolver::positionModeMirror);
}

// Both rows use all three coordinates of the first body, so each disturbs the other and the result
// depends on where the sweeps start. Exact equality therefore shows that no multiplier or
// acceleration is carried from one pass into the next.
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
    // With an inverse step of 1, and velocities ignored in position mode, the right-hand side of
    // each row is simply its target.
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
    // Only three triples for four bodies: the one called outside gets none. Its row has a
    // coefficient of 0 on that side, so it adds nothing to the sum.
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
    // First sweep by row: a = 4; then b = 1, c = −1; then c = 3, b = −3; then a = 6; then a = b =
    // 1.5; then c = 7. Row 3 has diagonal 1 + 1 = 2, so its step is (10 − 8) / 2 = 1, and that
    // step lands on a twice, taking it from 4 to 6.
    solver.Solve();

    // The first sweep leaves a = b = 1.5, c = 7; the second worked the same way.
    const float multipliers[] = {6.5f, 4.75f, 8.0f, 2.0f, 6.875f, 3.75f};
    // Multipliers add up over both sweeps. Row 0 gives 4 + 2.5 = 6.5 because a fell back to 1.5 in
    // between, and row 5 gives 4 − 0.25 = 3.75 because row 2 had lifted c to 7.25.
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

// The sweeps may overlap where rows share no body; the results must be
// those of sweeps one after another through memory, bit for bit. A chain of
// bodies of different masses, two rows per link, with rows bound to an
// earlier and to a later row, one body on both sides of a row and a row
// back to the chain's top, against a plain sweep written out here.
TEST(ConstraintSolverTest, SweepsGiveWhatOneSweepAfterAnotherGives) {
    PhysicsTest::SettingsGuard settings;
    PhysicsEngine::simulationInverseStep = 1.0f;
    constexpr uint32_t kBodies = 12;
    std::vector<SmartPointer<RigidBody>> bodies;
    // Most of these masses have no exact binary form, so a change in the order of operations is
    // likely to show in the last bits.
    for (uint32_t k = 0; k < kBodies; ++k)
        bodies.push_back(MakeBody(1.0f + 0.37f * float(k), 0.5f + 0.11f * float(k)));
    // Bodies are named by their index in the vector, which is also the index of their triple. A
    // boundRow of −1 means the row keeps the bounds written here.
    struct Row {
        uint32_t body1, body2;
        float j[6];
        float target, lower, upper;
        int32_t boundRow;
        float boundFactor;
    };
    std::vector<Row> table;
    // Link k fills rows 2(k − 1) and 2(k − 1) + 1, so the eleven links give rows 0 to 21 and the
    // two extra rows below become 22 and 23. Neighbouring links share a body, which forces an
    // order between their rows.
    for (uint32_t k = 1; k < kBodies; ++k) {
        const float lever = 0.3f + 0.05f * float(k);
        table.push_back({k, k - 1, {1.0f, 0.0f, lever, -1.0f, 0.0f, -lever}, 0.7f - 0.1f * float(k), -kInfinity, kInfinity, -1, 0.0f});
        table.push_back({k, k - 1, {0.0f, 1.0f, -lever, 0.0f, -1.0f, 0.2f}, 0.3f * float(k), -kInfinity, kInfinity, -1, 0.0f});
    }
    table[5].boundRow = 3;  // friction-like, bound by an earlier row
    table[5].boundFactor = 0.4f;
    // Row 14 comes later in the sweep, so row 8 sees its multiplier from the sweep before, and 0
    // in the first sweep. The negative factor turns the bounds round when that multiplier is
    // positive, so it also matters that the lower bound is tested first.
    table[8].boundRow = 14;  // bound by a later row
    table[8].boundFactor = -0.6f;
    table.push_back({4, 4, {0.5f, 0.25f, 1.0f, -0.5f, 0.5f, 0.75f}, 1.5f, 0.0f, 2.0f, -1, 0.0f});
    table.push_back({kBodies - 1, 0, {1.0f, 1.0f, 0.0f, -1.0f, -1.0f, 0.0f}, -0.9f, -0.5f, 0.5f, -1, 0.0f});
    const uint32_t count = static_cast<uint32_t>(table.size());

    // One sweep has no other to overlap with and serves as the base case; the larger counts let
    // sweeps run into each other. Each count gets a fresh solver, so nothing is left over from the
    // count before.
    for (const uint32_t iterations : {1u, 2u, 5u, 10u}) {
        ConstraintSolver solver;
        solver.SetPositionMode(true);
        solver.SetIterations(iterations);
        solver.Resize(count, kBodies);
        const ConstraintRows rows = solver.GetRows(0, count);
        for (uint32_t row = 0; row < count; ++row) {
            const Row& r = table[row];
            solver.GetRowInfo(row).body1 = bodies[r.body1];
            solver.GetRowInfo(row).body2 = bodies[r.body2];
            solver.GetRowInfo(row).boundRow = r.boundRow;
            solver.GetRowInfo(row).boundFactor = r.boundFactor;
            rows.SetJacobian(static_cast<int32_t>(row), r.j[0], r.j[1], r.j[2], r.j[3], r.j[4], r.j[5]);
            rows.SetRow(static_cast<int32_t>(row), r.target, 0.0f, r.lower, r.upper);
        }
        for (uint32_t k = 0; k < kBodies; ++k)
            bodies[k]->SetConstraintAcceleration(solver.GetAcceleration(k));
        solver.Solve();

        // The plain sweeps, in the solver's order of operations.
        std::vector<float> triples(3 * kBodies, 0.0f);
        std::vector<float> lambda(count, 0.0f);
        std::vector<float> lower(count), upper(count);
        std::vector<std::array<float, 6>> j(count), scaled(count);
        std::vector<float> target(count);
        // Prepares each row once: the Jacobian scaled by the inverse masses is what a multiplier
        // adds to the triples, and the Jacobian and target divided by the diagonal let a sweep
        // work without any division.
        for (uint32_t row = 0; row < count; ++row) {
            const Row& r = table[row];
            const Physics2D::MassProperties& m1 = bodies[r.body1]->GetMassProperties();
            const Physics2D::MassProperties& m2 = bodies[r.body2]->GetMassProperties();
            scaled[row] = {m1.inverseMass * r.j[0], m1.inverseMass * r.j[1], m1.inverseInertia * r.j[2],
                           m2.inverseMass * r.j[3], m2.inverseMass * r.j[4], m2.inverseInertia * r.j[5]};
            float diagonal = 0.0f;
            for (int k = 0; k < 6; ++k)
                diagonal = diagonal + r.j[k] * scaled[row][k];
            // The reciprocal is taken once and multiplied in. Dividing each value by the diagonal
            // could round differently and break the exact comparison.
            const float inverse = 1.0f / diagonal;
            for (int k = 0; k < 6; ++k)
                j[row][k] = r.j[k] * inverse;
            target[row] = (1.0f * r.target - 0.0f) * inverse;
            lower[row] = r.lower;
            upper[row] = r.upper;
        }
        for (uint32_t sweep = 0; sweep < iterations; ++sweep) {
            for (uint32_t row = 0; row < count; ++row) {
                // Both pointers are the same for the row with body 4 on both sides. Both sums are
                // read before either side is written, and the two pushes then add up in that
                // triple.
                float* t1 = &triples[3 * table[row].body1];
                float* t2 = &triples[3 * table[row].body2];
                const float* q = j[row].data();
                float delta = (target[row] - lambda[row] * 0.0f) - (q[0] * t1[0] + q[1] * t1[1] + q[2] * t1[2]) -
                              (q[3] * t2[0] + q[4] * t2[1] + q[5] * t2[2]);
                if (table[row].boundRow >= 0) {
                    upper[row] = lambda[table[row].boundRow] * table[row].boundFactor;
                    lower[row] = -upper[row];
                }
                // The clamp applies to the accumulated multiplier, and delta is cut to what was
                // really added. With 1.5 so far, a delta of 1 and an upper bound of 2, the
                // multiplier becomes 2 and the triples receive only 0.5.
                const float next = lambda[row] + delta;
                if (next < lower[row]) {
                    delta = lower[row] - lambda[row];
                    lambda[row] = lower[row];
                } else if (next > upper[row]) {
                    delta = upper[row] - lambda[row];
                    lambda[row] = upper[row];
                } else {
                    lambda[row] = next;
                }
                const float* b = scaled[row].data();
                const float b0 = delta * b[0], b1 = delta * b[1], b2 = delta * b[2];
                const float b3 = delta * b[3], b4 = delta * b[4], b5 = delta * b[5];
                t1[0] += b0;
                t1[1] += b1;
                t1[2] += b2;
                t2[0] += b3;
                t2[1] += b4;
                t2[2] += b5;
            }
        }
        for (uint32_t row = 0; row < count; ++row) {
            EXPECT_EQ(solver.GetMultiplier(row), lambda[row]) << iterations << " sweeps, row " << row;
            EXPECT_EQ(solver.GetUpperBound(row), upper[row]) << iterations << " sweeps, row " << row;
        }
        for (uint32_t k = 0; k < 3 * kBodies; ++k)
            EXPECT_EQ(solver.GetAcceleration(k / 3)[k % 3], triples[k]) << iterations << " sweeps, value " << k;
        // The bodies outlive this solver, which ends with the loop pass, so their pointers into
        // its arrays are cleared first.
        for (const SmartPointer<RigidBody>& body : bodies)
            body->SetConstraintAcceleration(nullptr);
    }
}

TEST(ConstraintSolverTest, NoRowsLeaveTheResultsAlone) {
    ConstraintSolver solver;
    solver.Resize(0, 1);
    float* triple = solver.GetAcceleration(0);
    // Written after Resize, so the 7 survives only if Solve leaves the triples untouched when
    // there are no rows.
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
    // SetRowCount reports whether the arrays had to grow: true for 10 and 12, false for 4. The
    // unchanged Jacobian pointer shows that a smaller pass keeps the old memory.
    EXPECT_FALSE(solver.SetRowCount(4));
    solver.Resize(4, 2);
    EXPECT_EQ(solver.GetRows(0, 4).jacobian, jacobian);
    EXPECT_EQ(solver.GetRowCapacity(), 10u);
    EXPECT_EQ(solver.GetBodyCapacity(), 3u);

    EXPECT_TRUE(solver.SetRowCount(12));
    solver.Resize(12, 2);
    EXPECT_EQ(solver.GetRowCapacity(), 12u);
    // A new pass must start with zero multipliers and unbound rows, including rows 0 to 9 that
    // existed before the growth.
    for (uint32_t row = 0; row < 12; ++row) {
        EXPECT_EQ(solver.GetMultiplier(row), 0.0f);
        EXPECT_EQ(solver.GetRowInfo(row).boundRow, -1);
    }
}

}  // namespace
