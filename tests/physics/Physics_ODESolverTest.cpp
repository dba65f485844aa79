/*
 * Checks the methods that advance a state vector by one step, first against results worked out by
 * hand, then through save and load. CreateODESolver picks the method from a type number, and Step
 * changes the solver's state and time. The two derivative functions ignore time and body, so a
 * result depends on start, step size and method alone. The last two tests damage saved bytes and
 * expect an empty solver back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Physics_ODESolver.h"
#include "Physics_TestSupport.h"

namespace {

using Core::SmartPointer;
using Physics2D::ODESolver;
using PhysicsTest::LoadObject;
using PhysicsTest::SavedObject;

// The vector out must already have its final length, since it is filled without resizing. With
// rates 1, 2 and 3, a step of 0.5 from zero gives 0.5, 1 and 1.5.
void ConstantDerivative(float, const std::vector<float>&, std::vector<float>& out, Physics2D::RigidBody*) {
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(i + 1);
}

// Exponential growth: f(t, x) = x.
void Growth(float, const std::vector<float>& in, std::vector<float>& out, Physics2D::RigidBody*) {
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = in[i];
}

struct StepCase {
    const char* name;
    int solverType;
    Physics2D::DerivativeFunction derivative;
    std::vector<float> start;
    float h;
    std::vector<float> expected;
    float expectedTime;
};

class ODESolverSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(ODESolverSteps, GiveTheWorkedResult) {
    const StepCase& c = GetParam();
    SmartPointer<ODESolver> solver(Physics2D::CreateODESolver(c.solverType, c.derivative, c.start, nullptr));
    solver->Step(c.h);
    ASSERT_EQ(solver->GetState().size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_FLOAT_EQ(solver->GetState()[i], c.expected[i]) << c.name << " element " << i;
    EXPECT_FLOAT_EQ(solver->GetTime(), c.expectedTime);
}

// Heun averages the slopes 1 and 1.1: 1 + 0.1 × 1.05 = 1.105. The Runge-Kutta slopes 1, 1.05,
// 1.0525 and 1.10525 add up to 6.31025 with the middle two doubled. An empty state still advances
// the time.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ODESolverSteps,
    ::testing::Values(StepCase{"euler", 0, &ConstantDerivative, {0, 0, 0}, 0.5f, {0.5f, 1.0f, 1.5f}, 0.5f},
                      StepCase{"heun", 1, &Growth, {1}, 0.1f, {1.105f}, 0.1f},
                      // The single-precision one sixth: 1.105171, not 1.1051708.
                      StepCase{"rungeKutta", 2, &Growth, {1}, 0.1f, {1.0f + 0.1f * 0.166667f * 6.31025f}, 0.1f},
                      StepCase{"zeroStep", 2, &ConstantDerivative, {4, 5, 6}, 0.0f, {4, 5, 6}, 0.0f},
                      StepCase{"emptyState", 1, &ConstantDerivative, {}, 0.25f, {}, 0.25f}),
    [](const auto& info) { return info.param.name; });

TEST(ODESolver, RungeKuttaUsesTheRoundedSixth) {
    SmartPointer<ODESolver> solver(Physics2D::CreateODESolver(2, &Growth, {1.0f}, nullptr));
    solver->Step(0.1f);
    EXPECT_NEAR(solver->GetState()[0], 1.105171f, 1e-6f);
    // An exact sixth differs by only about 2e-7, which both the tolerance above and
    // EXPECT_FLOAT_EQ in the table let through, so this check is the one that tells them apart.
    EXPECT_NE(solver->GetState()[0], 1.1051708f);
}

TEST(ODESolver, TypeThreeMakesNoneAndOthersEuler) {
    // Callers must expect null for type 3, while a number such as 7 still gives a working solver.
    EXPECT_EQ(Physics2D::CreateODESolver(3, &Growth, {1.0f}, nullptr), nullptr);
    SmartPointer<ODESolver> other(Physics2D::CreateODESolver(7, &Growth, {1.0f}, nullptr));
    EXPECT_STREQ(other->GetClassName(), "Physics2D::ODESolverEuler");
}

TEST(ODESolver, StreamsKeepStateAndScratch) {
    for (int type : {0, 1, 2}) {
        SmartPointer<ODESolver> solver(Physics2D::CreateODESolver(type, &Growth, {1.0f, 2.0f, 3.0f}, nullptr));
        // One step first, so that state and time hold more than their start values when saved.
        solver->Step(0.1f);
        SmartPointer<ODESolver> loaded = LoadObject<ODESolver>(SavedObject(solver));
        ASSERT_TRUE(loaded) << type;
        EXPECT_STREQ(loaded->GetClassName(), solver->GetClassName());
        EXPECT_EQ(loaded->GetState(), solver->GetState());
        EXPECT_EQ(loaded->GetTime(), solver->GetTime());
        EXPECT_EQ(SavedObject(loaded), SavedObject(solver));
    }
}

// A state shorter than the result would let a step run past it.
TEST(ODESolver, LoadRefusesVectorsOfOtherLengths) {
    SmartPointer<ODESolver> solver(Physics2D::CreateODESolver(2, &Growth, {1.0f, 2.0f, 3.0f}, nullptr));
    std::vector<uint8_t> bytes = SavedObject(solver);
    const size_t stateCount = PhysicsTest::ObjectHeaderSize("Physics2D::ODESolverRungeKuttaN4");
    // The state keeps 3 elements but claims 1; the rest shifts into the result.
    PhysicsTest::WriteUint32(bytes, stateCount, 1);
    SmartPointer<ODESolver> loaded = LoadObject<ODESolver>(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetLength(), 0u);
    EXPECT_TRUE(loaded->GetState().empty());
    loaded->Step(0.5f);
}

TEST(ODESolver, HugeVectorCountFailsTheStream) {
    SmartPointer<ODESolver> solver(Physics2D::CreateODESolver(0, &Growth, {1.0f}, nullptr));
    std::vector<uint8_t> bytes = SavedObject(solver);
    // With four-byte elements this count makes 2^32 bytes, which wraps to 0 in 32 bits, so a size
    // check on a 32-bit product would let it pass.
    PhysicsTest::WriteUint32(bytes, PhysicsTest::ObjectHeaderSize("Physics2D::ODESolverEuler"), 0x40000000u);
    bool failed = false;
    SmartPointer<ODESolver> loaded = LoadObject<ODESolver>(bytes, &failed);
    EXPECT_TRUE(failed);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetLength(), 0u);
}

}  // namespace
