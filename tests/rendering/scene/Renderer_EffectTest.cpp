/*
 * Checks the chain from effect to technique to pass to state. A pass holds one state per kind, a
 * technique collects a default copy of the kinds its passes use, and those copies carry the
 * renderer's values from save to restore. Reference counts show who owns a state or texture, and a
 * recording renderer's call log shows which values are fetched and applied, and in what order. The
 * later tests pin the predefined effects to exact state lists and values, so a changed builder
 * must be matched by a changed table row.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "RecordingRenderer.h"
#include "Renderer_AlphaBlendingState.h"
#include "Renderer_AlphaTestingState.h"
#include "Renderer_CullingState.h"
#include "Renderer_CurrentColorState.h"
#include "Renderer_DepthBufferState.h"
#include "Renderer_Effect.h"
#include "Renderer_LightingState.h"
#include "Renderer_ParticleEffect.h"
#include "Renderer_TexturingState.h"

namespace {

using Core::SmartPointer;
using Renderer::Effect;
using Renderer::Pass;
using Renderer::Technique;

// The raw pointer converts to a counted handle on return, so the caller's handle holds the
// object's only reference. The count checks below start from that one.
template <class T>
SmartPointer<T> Make() {
    return new T();
}

// AddState returns the index the state ends up at. The states land at 0, 1 and 2; a second depth
// state then returns 1 again and the count stays 3, so the order of the other states is
// undisturbed.
TEST(Pass, AddStateReplacesTheStateOfTheSameKindInPlace) {
    SmartPointer<Pass> pass = Make<Pass>();
    EXPECT_EQ(pass->AddState(Make<Renderer::CullingState>()), 0);
    SmartPointer<Renderer::DepthBufferState> first = Make<Renderer::DepthBufferState>();
    EXPECT_EQ(pass->AddState(first), 1);
    EXPECT_EQ(pass->AddState(Make<Renderer::AlphaBlendingState>()), 2);

    SmartPointer<Renderer::DepthBufferState> second = Make<Renderer::DepthBufferState>();
    EXPECT_EQ(pass->AddState(second), 1);
    EXPECT_EQ(pass->GetStateCount(), 3);
    EXPECT_EQ(pass->GetState(1).Get(), second.Get());
    // Only the local handle is left, which proves the pass released the replaced state rather than
    // keeping it somewhere.
    EXPECT_EQ(first->GetReferenceCount(), 1);
}

// Replacing a state with itself is the edge case of the replacement path: it must neither add a
// second reference nor lose the one the pass holds.
TEST(Pass, AddingTheSameStateTwiceKeepsOneReference) {
    SmartPointer<Pass> pass = Make<Pass>();
    SmartPointer<Renderer::DepthBufferState> state = Make<Renderer::DepthBufferState>();
    EXPECT_EQ(pass->AddState(state), 0);
    EXPECT_EQ(pass->AddState(state), 0);
    EXPECT_EQ(pass->GetStateCount(), 1);
    // One reference is the local handle's and one is the pass's.
    EXPECT_EQ(state->GetReferenceCount(), 2);
}

// The kind is the concrete class, so the states of units 0 and 1 sit side by side although both
// are texturing states.
TEST(Pass, TextureUnitStatesAreDistinctKinds) {
    SmartPointer<Pass> pass = Make<Pass>();
    EXPECT_EQ(pass->AddState(Make<Renderer::TextureUnit0State>()), 0);
    EXPECT_EQ(pass->AddState(Make<Renderer::TextureUnit1State>()), 1);
    EXPECT_EQ(pass->GetStateCount(), 2);
}

TEST(Pass, NullStateIsIgnored) {
    SmartPointer<Pass> pass = Make<Pass>();
    // A null state yields -1 instead of an index, and the list does not grow.
    EXPECT_EQ(pass->AddState(nullptr), -1);
    EXPECT_EQ(pass->GetStateCount(), 0);
}

// The clone must be deep: a different state object holding the same value. Sharing the object
// would let an edit of the copy alter the source pass.
TEST(Pass, CloneClonesEveryState) {
    SmartPointer<Pass> pass = Make<Pass>();
    SmartPointer<Renderer::DepthBufferState> depth = Make<Renderer::DepthBufferState>();
    depth->function = Renderer::kCompareGreater;
    pass->AddState(depth);
    SmartPointer<Pass> copy = pass->Clone();
    ASSERT_EQ(copy->GetStateCount(), 1);
    auto* copied = dynamic_cast<Renderer::DepthBufferState*>(copy->GetState(0).Get());
    // Stops the test here when the clone's state has another class, since the lines below
    // dereference the pointer.
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, depth.Get());
    EXPECT_EQ(copied->function, Renderer::kCompareGreater);
}

// The dynamic classes of the saved states, in list order.
std::vector<std::string> SavedKinds(const Technique& technique) {
    std::vector<std::string> kinds;
    for (int32_t i = 0; i < technique.GetSavedStateCount(); ++i) {
        const SmartPointer<Renderer::State> state = technique.GetSavedState(i);
        // typeid reports the dynamic class only for a reference to a polymorphic object; applied
        // to the handle it would name the handle's own type. The name strings differ between
        // compilers, so they are only compared with one another.
        const Renderer::State& saved = *state;
        kinds.push_back(typeid(saved).name());
    }
    return kinds;
}

// Two passes with two states each give four states, but both have a blending state, so three kinds
// remain: blending, texture unit 0 and texture unit 1.
TEST(Technique, CollectDefaultStatesKeepsOneStatePerKind) {
    SmartPointer<Technique> technique = Make<Technique>();
    SmartPointer<Pass> first = Make<Pass>();
    SmartPointer<Renderer::AlphaBlendingState> blending = Make<Renderer::AlphaBlendingState>();
    // Enabled here so that the disabled flag checked on the saved state can only come from a
    // reset, not from a copied value.
    blending->enabled = true;
    first->AddState(blending);
    first->AddState(Make<Renderer::TextureUnit0State>());
    SmartPointer<Pass> second = Make<Pass>();
    second->AddState(Make<Renderer::AlphaBlendingState>());
    second->AddState(Make<Renderer::TextureUnit1State>());
    technique->AddPass(first);
    technique->AddPass(second);

    technique->CollectDefaultStates();
    ASSERT_EQ(technique->GetSavedStateCount(), 3);
    int blendingStates = 0;
    for (int32_t i = 0; i < technique->GetSavedStateCount(); ++i) {
        auto* saved = dynamic_cast<Renderer::AlphaBlendingState*>(technique->GetSavedState(i).Get());
        if (!saved)
            continue;
        ++blendingStates;
        // A clone reset to the kind's defaults, not the pass's own state.
        EXPECT_NE(saved, blending.Get());
        EXPECT_FALSE(saved->enabled);
    }
    EXPECT_EQ(blendingStates, 1);

    // Collecting again leaves the same set of kinds.
    const std::vector<std::string> kinds = SavedKinds(*technique);
    // A second collection must not append to the first. The vectors are compared element by
    // element, so the order of the kinds has to stay the same too.
    technique->CollectDefaultStates();
    EXPECT_EQ(SavedKinds(*technique), kinds);
}

// With no passes there are no kinds to collect, so save and restore have nothing to loop over and
// the log stays empty.
TEST(Technique, WithoutPassesItTouchesNoState) {
    SmartPointer<SceneTest::RecordingRenderer> renderer = new SceneTest::RecordingRenderer(64, 64);
    SmartPointer<Technique> technique = Make<Technique>();
    technique->CollectDefaultStates();
    EXPECT_EQ(technique->GetSavedStateCount(), 0);
    technique->SaveStates();
    technique->RestoreStates();
    EXPECT_TRUE(renderer->calls.empty());
}

// The technique is not handed the renderer; its calls reach the recording one because that is the
// current renderer while it exists. CollectDefaultStates must run before SaveStates, as it creates
// the states that receive the fetched values.
TEST(Technique, SaveFetchesAndRestoreAppliesTheRenderersValues) {
    SmartPointer<SceneTest::RecordingRenderer> renderer = new SceneTest::RecordingRenderer(64, 64);
    SmartPointer<Technique> technique = Make<Technique>();
    SmartPointer<Pass> pass = Make<Pass>();
    SmartPointer<Renderer::DepthBufferState> depth = Make<Renderer::DepthBufferState>();
    depth->writesEnabled = false;
    pass->AddState(depth);
    technique->AddPass(pass);
    technique->CollectDefaultStates();

    Renderer::DepthBufferState before;
    before.function = Renderer::kCompareGreaterOrEqual;
    renderer->SetDepthBufferState(before);
    // Drops the set call made by the setup, so the expected log starts with the technique's save.
    renderer->ClearLog();

    technique->SaveStates();
    pass->Apply();
    Renderer::DepthBufferState during;
    renderer->GetDepthBufferState(during);
    // Shows that the pass really changed the renderer between save and restore; otherwise the
    // final comparison could pass without any restoring.
    EXPECT_FALSE(during.writesEnabled);
    technique->RestoreStates();

    Renderer::DepthBufferState after;
    renderer->GetDepthBufferState(after);
    EXPECT_TRUE(after == before);
    // In order: the save, the pass's apply, this test's read of the changed value, the restore,
    // and this test's last read.
    const std::vector<std::string> expected = {"GetDepthBufferState", "SetDepthBufferState", "GetDepthBufferState",
                                               "SetDepthBufferState", "GetDepthBufferState"};
    EXPECT_EQ(renderer->calls, expected);
}

// Cloning goes deep for techniques, passes and states but shallow for textures, which both effects
// then reference.
TEST(Effect, CloneCopiesTechniquesAndSharesTextures) {
    SmartPointer<Effect> effect = Effect::CreateTransparentEffect();
    SmartPointer<Core::Object> texture = new SceneTest::NamedTexture("slot");
    effect->SetTexture(Effect::kUnit0TextureSlot, texture);
    effect->SetParameter(2.5f);

    SmartPointer<Effect> copy = effect->Clone();
    EXPECT_TRUE(copy->IsTransparent());
    EXPECT_EQ(copy->GetParameter(), 2.5f);
    EXPECT_EQ(copy->GetTexture(Effect::kUnit0TextureSlot).Get(), texture.Get());
    // Three owners: the local handle, the source's slot and the copy's slot.
    EXPECT_EQ(texture->GetReferenceCount(), 3);

    ASSERT_EQ(copy->GetTechniqueCount(), 1);
    EXPECT_NE(copy->GetTechnique(0).Get(), effect->GetTechnique(0).Get());
    SmartPointer<Pass> sourcePass = effect->GetTechnique(0)->GetPass(0);
    SmartPointer<Pass> copiedPass = copy->GetTechnique(0)->GetPass(0);
    EXPECT_NE(copiedPass.Get(), sourcePass.Get());
    // The clone's technique arrives with its saved states already in place, so it can save and
    // restore without collecting again.
    EXPECT_EQ(copy->GetTechnique(0)->GetSavedStateCount(), effect->GetTechnique(0)->GetSavedStateCount());

    // Changing a state of the clone leaves the source alone.
    auto* copiedDepth = dynamic_cast<Renderer::DepthBufferState*>(copiedPass->GetState(0).Get());
    auto* sourceDepth = dynamic_cast<Renderer::DepthBufferState*>(sourcePass->GetState(0).Get());
    // State 0 of a transparent effect's pass is its depth state. Both casts are checked before use
    // because a reordered builder would make them null.
    ASSERT_NE(copiedDepth, nullptr);
    ASSERT_NE(sourceDepth, nullptr);
    EXPECT_NE(copiedDepth, sourceDepth);
    copiedDepth->function = Renderer::kCompareAlways;
    // Still the value the builder set, although the clone's state now holds another function.
    EXPECT_EQ(sourceDepth->function, Renderer::kCompareLess);
}

// The count goes from 2 to 2 when the same texture is set again, then to 1 when null empties the
// slot and releases its reference.
TEST(Effect, SetTextureWithTheSameObjectKeepsItsCount) {
    SmartPointer<Effect> effect = Make<Effect>();
    SmartPointer<Core::Object> texture = new SceneTest::NamedTexture("a");
    effect->SetTexture(1, texture);
    EXPECT_EQ(texture->GetReferenceCount(), 2);
    effect->SetTexture(1, texture);
    EXPECT_EQ(texture->GetReferenceCount(), 2);
    effect->SetTexture(1, nullptr);
    EXPECT_EQ(texture->GetReferenceCount(), 1);
    EXPECT_EQ(effect->GetTexture(1).Get(), nullptr);
}

// SetFactors only stores the factors in the effect; Prepare writes them to the linked blending
// state. A caller therefore has to run Prepare before the pass is applied, or the old factors are
// used.
TEST(ParticleEffect, PrepareCopiesTheFactorsIntoItsBlendingState) {
    SmartPointer<Effect> effect = Effect::CreateParticleEffect();
    auto* particle = dynamic_cast<Renderer::ParticleEffect*>(effect.Get());
    ASSERT_NE(particle, nullptr);
    SmartPointer<Renderer::AlphaBlendingState> blending = particle->GetBlendingState();
    ASSERT_TRUE(blending);
    EXPECT_TRUE(blending->enabled);
    // The linked state is the one inside the effect's pass.
    SmartPointer<Pass> pass = effect->GetTechnique(0)->GetPass(0);
    // Index 3 follows from the builder's order: current color, texture unit 0, depth buffer, then
    // alpha blending. The cast gives both sides the same pointer type for the comparison.
    EXPECT_EQ(pass->GetState(3).Get(), static_cast<Renderer::State*>(blending.Get()));

    particle->SetFactors(Renderer::kBlendOne, Renderer::kBlendOne);
    // Still the builder's factor, because Prepare has not run yet.
    EXPECT_EQ(blending->sourceFactor, Renderer::kBlendSourceAlpha);
    particle->Prepare();
    EXPECT_EQ(blending->sourceFactor, Renderer::kBlendOne);
    EXPECT_EQ(blending->destinationFactor, Renderer::kBlendOne);
}

// The factors and the transparency flag survive cloning, but the link does not: the clone's pass
// has its own blending state, and the clone's GetBlendingState is empty.
TEST(ParticleEffect, CloneKeepsTheFactorsWithoutABlendingLink) {
    SmartPointer<Effect> effect = Effect::CreateParticleEffect();
    auto* particle = static_cast<Renderer::ParticleEffect*>(effect.Get());
    particle->SetFactors(Renderer::kBlendOne, Renderer::kBlendZero);

    SmartPointer<Effect> copy = effect->Clone();
    auto* copiedParticle = dynamic_cast<Renderer::ParticleEffect*>(copy.Get());
    ASSERT_NE(copiedParticle, nullptr);
    EXPECT_EQ(copiedParticle->GetSourceFactor(), Renderer::kBlendOne);
    EXPECT_EQ(copiedParticle->GetDestinationFactor(), Renderer::kBlendZero);
    EXPECT_FALSE(copiedParticle->GetBlendingState());
    EXPECT_TRUE(copiedParticle->IsTransparent());
    // Without a link there is no state to write to, so Prepare has to return quietly. Reaching the
    // end of the test is the check.
    copiedParticle->Prepare();
}

// A subclass without its own Clone is cloned as a plain effect.
class DerivedEffect : public Effect {};

TEST(Effect, SubclassWithoutCloneIsClonedAsPlainEffect) {
    SmartPointer<Effect> derived = new DerivedEffect();
    SmartPointer<Effect> copy = derived->Clone();
    const Effect& copied = *copy;
    // typeid compares exact classes. A dynamic_cast to Effect would also accept a DerivedEffect
    // and prove nothing.
    EXPECT_EQ(typeid(copied), typeid(Effect));
}

// The predefined effects: their pass's state kinds in order and the
// transparency flag.
enum class Kind { CurrentColor, TextureUnit0, DepthBuffer, AlphaBlending, AlphaTesting, Lighting, Culling };

// One table row: a builder and what its effect must look like. The order of the kinds matters, as
// each is compared with the pass state at the same index.
struct PredefinedCase {
    const char* name;
    // A plain function pointer, so the effect is built inside the loop, where a failure is
    // reported under the row's name.
    SmartPointer<Effect> (*build)();
    std::vector<Kind> kinds;
    bool transparent;
    // This and the next two values are compared only with a texturing state, so rows without a
    // texture unit leave them at 0. The wrap value applies to both directions.
    int32_t environment;
    int32_t filter;
    int32_t wrap;
};

// Matches the exact class, so texture unit 1 would not pass for unit 0. The state must not be
// null, because typeid of a dereferenced null pointer throws.
bool IsKind(const Renderer::State* state, Kind kind) {
    switch (kind) {
        case Kind::CurrentColor:
            return typeid(*state) == typeid(Renderer::CurrentColorState);
        case Kind::TextureUnit0:
            return typeid(*state) == typeid(Renderer::TextureUnit0State);
        case Kind::DepthBuffer:
            return typeid(*state) == typeid(Renderer::DepthBufferState);
        case Kind::AlphaBlending:
            return typeid(*state) == typeid(Renderer::AlphaBlendingState);
        case Kind::AlphaTesting:
            return typeid(*state) == typeid(Renderer::AlphaTestingState);
        case Kind::Lighting:
            return typeid(*state) == typeid(Renderer::LightingState);
        case Kind::Culling:
            return typeid(*state) == typeid(Renderer::CullingState);
    }
    // Reached only by a value outside the enumerators, as each of them returns from the switch.
    return false;
}

// Every state holds the values all builders share.
void ExpectSharedValues(const Renderer::State* state) {
    // The first matching cast picks the checks. Texture unit states match no branch, since their
    // values differ between builders; the calling loop compares them with the table row instead.
    if (auto* depth = dynamic_cast<const Renderer::DepthBufferState*>(state)) {
        EXPECT_EQ(depth->function, Renderer::kCompareLess);
        EXPECT_TRUE(depth->testEnabled);
        EXPECT_FALSE(depth->writesEnabled);
    } else if (auto* blending = dynamic_cast<const Renderer::AlphaBlendingState*>(state)) {
        EXPECT_EQ(blending->sourceFactor, Renderer::kBlendSourceAlpha);
        EXPECT_EQ(blending->destinationFactor, Renderer::kBlendOneMinusSourceAlpha);
        EXPECT_TRUE(blending->enabled);
    } else if (auto* testing = dynamic_cast<const Renderer::AlphaTestingState*>(state)) {
        EXPECT_EQ(testing->function, Renderer::kCompareNotEqual);
        EXPECT_EQ(testing->reference, 0.0f);
        EXPECT_TRUE(testing->enabled);
    } else if (auto* lighting = dynamic_cast<const Renderer::LightingState*>(state)) {
        // Exact comparison works because the value is expected to be the same float literal, not a
        // computed result.
        EXPECT_EQ(lighting->modelAmbient.r, 0.2f);
        EXPECT_EQ(lighting->modelAmbient.a, 1.0f);
        EXPECT_TRUE(lighting->localViewer);
        EXPECT_FALSE(lighting->enabled);
    } else if (auto* culling = dynamic_cast<const Renderer::CullingState*>(state)) {
        EXPECT_EQ(culling->mode, Renderer::kCullBack);
        EXPECT_FALSE(culling->enabled);
    } else if (auto* color = dynamic_cast<const Renderer::CurrentColorState*>(state)) {
        EXPECT_EQ(color->color.r, 1.0f);
        EXPECT_EQ(color->color.g, 1.0f);
        EXPECT_EQ(color->color.b, 1.0f);
        EXPECT_EQ(color->color.a, 1.0f);
    }
}

TEST(PredefinedEffects, HoldTheirExactStateLists) {
    using K = Kind;
    // Order is part of the expectation: line and point effects put lighting before the depth
    // buffer, while the textured, sprite and particle effects put it after alpha testing.
    const PredefinedCase cases[] = {
        {"transparent", Effect::CreateTransparentEffect, {K::DepthBuffer, K::AlphaBlending, K::Culling}, true, 0, 0, 0},
        {"textured",
         Effect::CreateTexturedEffect,
         {K::TextureUnit0, K::DepthBuffer, K::AlphaBlending, K::AlphaTesting, K::Lighting, K::Culling},
         false,
         Renderer::kEnvironmentModulate,
         Renderer::kFilterLinear,
         Renderer::kWrapRepeat},
        {"screen text",
         Effect::CreateScreenTextEffect,
         {K::TextureUnit0, K::DepthBuffer, K::AlphaBlending, K::AlphaTesting, K::Lighting},
         false,
         Renderer::kEnvironmentModulate,
         Renderer::kFilterNearest,
         Renderer::kWrapClampToEdge},
        {"quad",
         Effect::CreateQuadEffect,
         {K::TextureUnit0, K::DepthBuffer},
         false,
         Renderer::kEnvironmentReplace,
         Renderer::kFilterLinear,
         Renderer::kWrapRepeat},
        {"sprite",
         Effect::CreateSpriteEffect,
         {K::CurrentColor, K::TextureUnit0, K::DepthBuffer, K::AlphaBlending, K::AlphaTesting, K::Lighting, K::Culling},
         true,
         Renderer::kEnvironmentModulate,
         Renderer::kFilterLinear,
         Renderer::kWrapClampToEdge},
        {"particle",
         Effect::CreateParticleEffect,
         {K::CurrentColor, K::TextureUnit0, K::DepthBuffer, K::AlphaBlending, K::AlphaTesting, K::Lighting, K::Culling},
         true,
         Renderer::kEnvironmentModulate,
         Renderer::kFilterLinear,
         Renderer::kWrapRepeat},
        {"line",
         Effect::CreateLineEffect,
         {K::CurrentColor, K::Lighting, K::DepthBuffer, K::AlphaBlending, K::AlphaTesting},
         false,
         0,
         0,
         0},
        {"point",
         Effect::CreatePointEffect,
         {K::CurrentColor, K::Lighting, K::DepthBuffer, K::AlphaBlending, K::AlphaTesting},
         false,
         0,
         0,
         0},
    };

    for (const PredefinedCase& test : cases) {
        // Adds the row's name to failure messages, which would otherwise look alike for all rows.
        SCOPED_TRACE(test.name);
        SmartPointer<Effect> effect = test.build();
        EXPECT_EQ(effect->IsTransparent(), test.transparent);
        EXPECT_EQ(effect->GetParameter(), 0.0f);
        // The builders leave every slot empty, even where the pass has a texture unit state.
        for (int32_t slot = 0; slot < Effect::kTextureSlotCount; ++slot)
            EXPECT_FALSE(effect->GetTexture(slot));
        ASSERT_EQ(effect->GetTechniqueCount(), 1);
        SmartPointer<Technique> technique = effect->GetTechnique(0);
        ASSERT_EQ(technique->GetPassCount(), 1);
        SmartPointer<Pass> pass = technique->GetPass(0);
        // The loop below indexes the pass by the row's kinds, so unequal lengths must stop it. A
        // failed assertion leaves the whole test, and the remaining rows are then not checked.
        ASSERT_EQ(pass->GetStateCount(), static_cast<int32_t>(test.kinds.size()));
        // The technique saves exactly the kinds its pass touches.
        EXPECT_EQ(technique->GetSavedStateCount(), pass->GetStateCount());
        for (size_t i = 0; i < test.kinds.size(); ++i) {
            SmartPointer<Renderer::State> state = pass->GetState(static_cast<int32_t>(i));
            EXPECT_TRUE(IsKind(state, test.kinds[i])) << "state " << i;
            ExpectSharedValues(state);
            // Casts to the common base of the texture unit states, so this block is skipped for
            // other kinds.
            if (auto* unit = dynamic_cast<Renderer::TexturingState*>(state.Get())) {
                EXPECT_EQ(unit->environmentMode, test.environment);
                EXPECT_EQ(unit->filter, test.filter);
                EXPECT_EQ(unit->wrapS, test.wrap);
                EXPECT_EQ(unit->wrapT, test.wrap);
                EXPECT_TRUE(unit->enabled);
                EXPECT_EQ(unit->coordinateGeneration, 0);
                EXPECT_FALSE(unit->oneDimensional);
            }
        }
    }
}

// Both effects have identical state lists in the table above, yet each builder call must return
// its own effect and technique, so that changing one leaves the other as it was.
TEST(PredefinedEffects, LineAndPointEffectsAreSeparateObjects) {
    SmartPointer<Effect> line = Effect::CreateLineEffect();
    SmartPointer<Effect> point = Effect::CreatePointEffect();
    EXPECT_NE(line.Get(), point.Get());
    EXPECT_NE(line->GetTechnique(0).Get(), point->GetTechnique(0).Get());
}

// A technique saves and restores only the kinds its pass holds. The screen text pass has no
// culling state, so drawing with it runs under whatever culling mode the renderer already has.
TEST(PredefinedEffects, ScreenTextLeavesCullingAloneWhileTexturedRestoresIt) {
    SmartPointer<SceneTest::RecordingRenderer> renderer = new SceneTest::RecordingRenderer(64, 64);
    for (const bool screenText : {true, false}) {
        SCOPED_TRACE(screenText ? "screen text" : "textured");
        SmartPointer<Effect> effect = screenText ? Effect::CreateScreenTextEffect() : Effect::CreateTexturedEffect();
        SmartPointer<Technique> technique = effect->GetTechnique(0);
        // One renderer serves both rounds, so the log is emptied after the effect is built; the
        // counts then cover just save, apply and restore.
        renderer->ClearLog();
        technique->SaveStates();
        technique->GetPass(0)->Apply();
        technique->RestoreStates();
        EXPECT_EQ(renderer->Count("GetCullingState"), screenText ? 0 : 1);
        // For the textured effect the two sets are the pass's apply and the technique's restore;
        // the single get above is the save.
        EXPECT_EQ(renderer->Count("SetCullingState"), screenText ? 0 : 2);
    }
}

}  // namespace
