/*
 * Tests the state objects without OpenGL, against a RecordingRenderer that logs the name of each
 * setter and getter and keeps the values it was given. The typed tests run for each kind in
 * StateKinds, with KindTraits supplying the default and modified values, the expected call names
 * and the renderer's kept copy. Further tests cover Reset exceptions, the current colour, the base
 * State, and how a StateList orders, replaces and dispatches its entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "RecordingRenderer.h"
#include "Renderer_CurrentColorState.h"
#include "Renderer_StateList.h"
#include "StateKindTraits.h"

namespace {

using namespace Renderer;
using RenderingTest::KindTraits;
using RenderingTest::MakeColor;
using RenderingTest::RecordingRenderer;
using RenderingTest::StateKinds;

template <class Kind>
class StateKindTest : public testing::Test {};

TYPED_TEST_SUITE(StateKindTest, StateKinds);

TYPED_TEST(StateKindTest, NewStateHoldsTheDefaults) {
    using Traits = KindTraits<TypeParam>;
    EXPECT_TRUE(TypeParam() == Traits::Defaults());
    // The other typed tests rely on this difference: if both values were equal, they could pass
    // without anything being copied.
    EXPECT_FALSE(Traits::Modified() == Traits::Defaults());
}

TYPED_TEST(StateKindTest, ApplyPushesEveryValueThroughItsSetter) {
    using Traits = KindTraits<TypeParam>;
    RecordingRenderer renderer;
    TypeParam state = Traits::Modified();
    state.Apply(renderer);
    // Comparing the whole log also rules out extra calls. It is an ASSERT because the kept values
    // mean little if the wrong setter ran.
    ASSERT_EQ(renderer.calls, std::vector<std::string>{Traits::kSetter});
    EXPECT_TRUE(Traits::Kept(renderer) == Traits::Modified());
}

TYPED_TEST(StateKindTest, FetchTakesTheRenderersValuesThroughItsGetter) {
    using Traits = KindTraits<TypeParam>;
    RecordingRenderer renderer;
    // The value is planted straight into the renderer's copy, so the log stays empty and Fetch
    // must account for its only entry.
    Traits::Kept(renderer) = Traits::Modified();
    TypeParam state;
    state.Fetch(renderer);
    ASSERT_EQ(renderer.calls, std::vector<std::string>{Traits::kGetter});
    EXPECT_TRUE(state == Traits::Modified());
}

// A list calls some kinds on the renderer directly: the renderer must see
// the very operation and values the state's own Apply and Fetch give it.
TYPED_TEST(StateKindTest, AStateListAppliesAndFetchesItThroughTheSameOperations) {
    using Traits = KindTraits<TypeParam>;
    RecordingRenderer renderer;
    const Core::SmartPointer<TypeParam> state = new TypeParam(Traits::Modified());
    StateList list;
    list.Append(state);
    list.Apply(renderer);
    EXPECT_TRUE(Traits::Kept(renderer) == Traits::Modified());

    // The renderer now holds other values than the state, so the state can end up with the
    // defaults only if the list's Fetch wrote into it.
    Traits::Kept(renderer) = Traits::Defaults();
    list.Fetch(renderer);
    EXPECT_TRUE(*state == Traits::Defaults());
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{Traits::kSetter, Traits::kGetter}));

    // Copying a list copies its states too: the entry is a different object, yet it has the same
    // dynamic type and is not cut down to the base class.
    const StateList copy(list);
    ASSERT_EQ(copy.GetCount(), 1);
    EXPECT_NE(copy.Get(0), state.Get());
    const State& copied = *copy.Get(0);
    EXPECT_EQ(typeid(copied), typeid(TypeParam));
}

TYPED_TEST(StateKindTest, CloneIsASeparateObjectOfTheSameKindWithTheSameValues) {
    using Traits = KindTraits<TypeParam>;
    const TypeParam source = Traits::Modified();
    const Core::SmartPointer<State> clone = source.Clone();
    ASSERT_TRUE(clone);
    EXPECT_NE(clone.Get(), &source);
    const State& cloned = *clone;
    EXPECT_EQ(typeid(cloned), typeid(TypeParam));
    EXPECT_TRUE(static_cast<const TypeParam&>(*clone) == source);
    // The clone starts with a count of its own, and the smart pointer here is its only holder.
    EXPECT_EQ(clone->GetReferenceCount(), 1);
}

TYPED_TEST(StateKindTest, ResetRestoresTheDefaults) {
    using Traits = KindTraits<TypeParam>;
    TypeParam state = Traits::Modified();
    state.Reset();
    // The expected value starts from the defaults and takes back the fields that Reset leaves
    // alone. These branches are resolved at compile time because the fields exist only in some
    // kinds.
    TypeParam expected = Traits::Defaults();
    // Texture units keep coordinate generation and the target; fog keeps its colour.
    if constexpr (std::is_base_of_v<TexturingState, TypeParam>) {
        expected.coordinateGeneration = Traits::Modified().coordinateGeneration;
        expected.oneDimensional = Traits::Modified().oneDimensional;
    }
    if constexpr (std::is_same_v<TypeParam, FogState>)
        expected.color = Traits::Modified().color;
    EXPECT_TRUE(state == expected);
}

TYPED_TEST(StateKindTest, AssignmentCopiesValuesButNotTheReferenceCount) {
    using Traits = KindTraits<TypeParam>;
    Core::SmartPointer<TypeParam> held = new ("Renderer_StateTest", __LINE__) TypeParam();
    *held = Traits::Modified();
    // The object is held once before and after the assignment. Taking over the temporary's count
    // would break the lifetime of every later holder.
    EXPECT_EQ(held->GetReferenceCount(), 1);
    EXPECT_TRUE(*held == Traits::Modified());
}

TEST(FogStateTest, ResetOfARedFogKeepsRed) {
    // Every field that Reset should restore is first moved off its default, so an omitted one
    // would show up.
    FogState fog;
    fog.color = MakeColor(1.0f, 0.0f, 0.0f, 1.0f);
    fog.mode = kFogExponential;
    fog.start = 3.0f;
    fog.end = 7.0f;
    fog.density = 0.5f;
    fog.enabled = true;
    fog.Reset();
    EXPECT_EQ(fog.color.r, 1.0f);
    EXPECT_EQ(fog.color.g, 0.0f);
    EXPECT_EQ(fog.color.b, 0.0f);
    EXPECT_EQ(fog.mode, kFogLinear);
    EXPECT_EQ(fog.start, 0.0f);
    EXPECT_EQ(fog.end, 100.0f);
    EXPECT_EQ(fog.density, 0.0f);
    EXPECT_FALSE(fog.enabled);
}

TEST(TexturingStateTest, ResetKeepsCoordinateGenerationOn) {
    TextureUnit2State unit;
    unit.coordinateGeneration = 1;
    unit.filter = kFilterLinear;
    unit.Reset();
    EXPECT_EQ(unit.coordinateGeneration, 1);
    EXPECT_EQ(unit.filter, kFilterNearest);
}

TEST(CurrentColorStateTest, AppliesFetchesResetsAndClonesThroughTheCurrentColour) {
    RecordingRenderer renderer;
    CurrentColorState state;
    EXPECT_EQ(state.color.r, 1.0f);
    EXPECT_EQ(state.color.a, 1.0f);
    state.color = MakeColor(0.25f, 0.5f, 0.75f, 1.0f);
    state.Apply(renderer);
    EXPECT_EQ(renderer.currentColor.g, 0.5f);

    // A new colour is put into the renderer directly, so the fetch cannot succeed merely by
    // leaving the applied colour in place.
    renderer.currentColor = MakeColor(0.1f, 0.2f, 0.3f, 0.4f);
    state.Fetch(renderer);
    EXPECT_EQ(state.color.b, 0.3f);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"SetCurrentColor", "GetCurrentColor"}));

    const Core::SmartPointer<CurrentColorState> clone = state.Clone();
    EXPECT_TRUE(*clone == state);
    state.Reset();
    EXPECT_TRUE(state == CurrentColorState());
}

// A class derived from a kind the list calls directly keeps its own Apply
// and Fetch.
class LoggedCullingState : public CullingState {
public:
    // Counts the call and then forwards it, so the renderer still receives the usual culling
    // setter. The counters reveal whether a list went through the override or called the renderer
    // itself.
    void Apply(IRenderer& renderer) override {
        ++applied;
        CullingState::Apply(renderer);
    }
    void Fetch(IRenderer& renderer) override {
        ++fetched;
        CullingState::Fetch(renderer);
    }
    int applied = 0;
    int fetched = 0;
};

TEST(StateListTest, KeepsOrderAndKindsAndLetsDerivedStatesApplyThemselves) {
    RecordingRenderer renderer;
    const Core::SmartPointer<LoggedCullingState> logged = new LoggedCullingState();
    const Core::SmartPointer<CurrentColorState> color = new CurrentColorState();
    color->color = MakeColor(0.25f, 0.5f, 0.75f, 1.0f);
    StateList list;
    EXPECT_EQ(list.Put(new FogState()), 0);
    EXPECT_EQ(list.Put(color), 1);
    // A derived state gets a slot of its own: the plain CullingState put next goes to index 3
    // instead of replacing it.
    EXPECT_EQ(list.Put(logged), 2);
    EXPECT_EQ(list.Put(new CullingState()), 3);
    // A second state of a kind already present takes over that slot, so the result is index 0 and
    // the count stays at 4.
    EXPECT_EQ(list.Put(new FogState()), 0);
    ASSERT_EQ(list.GetCount(), 4);

    list.Apply(renderer);
    list.Fetch(renderer);
    EXPECT_EQ(logged->applied, 1);
    EXPECT_EQ(logged->fetched, 1);
    EXPECT_EQ(renderer.currentColor.g, 0.5f);
    // The log follows slot order for both passes, with the culling calls appearing twice because
    // the derived and the plain state each make one.
    EXPECT_EQ(renderer.calls,
              (std::vector<std::string>{"SetFogState", "SetCurrentColor", "SetCullingState", "SetCullingState",
                                        "GetFogState", "GetCurrentColor", "GetCullingState", "GetCullingState"}));
}

TEST(StateTest, BaseStateAppliesNothingAndClonesItself) {
    RecordingRenderer renderer;
    State state;
    state.Apply(renderer);
    state.Fetch(renderer);
    state.Reset();
    EXPECT_TRUE(renderer.calls.empty());
    const Core::SmartPointer<State> clone = state.Clone();
    // Applying typeid to a reference to a polymorphic class gives the dynamic type of the object,
    // not merely the declared one.
    const State& cloned = *clone;
    EXPECT_EQ(typeid(cloned), typeid(State));
}

}  // namespace
