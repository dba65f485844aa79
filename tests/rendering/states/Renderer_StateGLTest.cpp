/*
 * Applies renderer states to a real OpenGL context and reads the pipeline back with glGet calls.
 * The typed tests run once for each kind in StateKinds: a modified state is applied directly,
 * through a StateList or as a reset clone, and the ExpectPipelineHolds overload for that kind
 * compares OpenGL's values with the state's fields. The remaining tests cover where the renderer's
 * own records and the pipeline differ, such as values outside a table, units without a texture and
 * drivers without multitexturing.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include "Internal_GLCodes.h"
#include "RendererFixture.h"
#include "Renderer_StateList.h"
#include "Renderer_TextureCache.h"
#include "StateKindTraits.h"

namespace {

using namespace Renderer;
using RenderingTest::KindTraits;
using RenderingTest::RendererFixture;
using RenderingTest::StateKinds;

// The value starts at 0 because a query that raises an OpenGL error leaves the variable unwritten.
// A rejected name therefore reads as 0 rather than as garbage.
GLint GetInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

GLfloat GetFloat(GLenum name) {
    GLfloat value = 0.0f;
    glGetFloatv(name, &value);
    return value;
}

bool IsEnabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

// The label names the colour in the failure message, since several colours can be compared within
// one overload.
void ExpectColor(const GLfloat* actual, const Math::Color& expected, const char* what) {
    EXPECT_FLOAT_EQ(actual[0], expected.r) << what;
    EXPECT_FLOAT_EQ(actual[1], expected.g) << what;
    EXPECT_FLOAT_EQ(actual[2], expected.b) << what;
    EXPECT_FLOAT_EQ(actual[3], expected.a) << what;
}

// What the pipeline must hold once a state of each kind is set.
void ExpectPipelineHolds(const Material& state) {
    // glGetMaterialfv accepts one face at a time, so front and back are read separately. This also
    // shows that the state reached both faces.
    for (GLenum face : {GL_FRONT, GL_BACK}) {
        GLfloat value[4];
        glGetMaterialfv(face, GL_AMBIENT, value);
        ExpectColor(value, state.ambient, "ambient");
        glGetMaterialfv(face, GL_DIFFUSE, value);
        ExpectColor(value, state.diffuse, "diffuse");
        glGetMaterialfv(face, GL_SPECULAR, value);
        ExpectColor(value, state.specular, "specular");
        glGetMaterialfv(face, GL_EMISSION, value);
        ExpectColor(value, state.emission, "emission");
        // Shininess is a single number: only value[0] is written here, and the other three
        // elements still hold the emission colour.
        glGetMaterialfv(face, GL_SHININESS, value);
        EXPECT_FLOAT_EQ(value[0], state.shininess);
    }
}

void ExpectPipelineHolds(const NormalizeNormalsState& state) { EXPECT_EQ(IsEnabled(GL_NORMALIZE), state.enabled); }

void ExpectPipelineHolds(const LightingState& state) {
    EXPECT_EQ(IsEnabled(GL_LIGHTING), state.enabled);
    EXPECT_EQ(GetInteger(GL_LIGHT_MODEL_LOCAL_VIEWER) != 0, state.localViewer);
    GLfloat ambient[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
    ExpectColor(ambient, state.modelAmbient, "model ambient");
}

// Overload resolution brings the texture unit kinds here through their base class. The queries
// read whichever unit is active, so this must run right after the state was applied, while its
// unit is still selected.
void ExpectPipelineHolds(const TexturingState& state) {
    // One- and two-dimensional texturing have separate enable flags and separate bound textures,
    // so the enable, filter and wrap checks must all use the target the state chose.
    const GLenum target = state.oneDimensional ? GL_TEXTURE_1D : GL_TEXTURE_2D;
    EXPECT_EQ(IsEnabled(target), state.enabled);
    GLint value = 0;
    glGetTexParameteriv(target, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(GLenum(value), ToGLMagnificationFilter(state.filter));
    glGetTexParameteriv(target, GL_TEXTURE_MIN_FILTER, &value);
    // The false stands for a texture without mipmaps, which is what SetUp puts on the units. With
    // a mipmapped texture the pipeline would hold a mipmap filter and this comparison would fail.
    EXPECT_EQ(GLenum(value), ToGLMinificationFilter(state.filter, false));
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(GLenum(value), ToGLTextureEnvironment(state.environmentMode));
    glGetTexParameteriv(target, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(GLenum(value), ToGLWrap(state.wrapS));
    const bool generate = state.coordinateGeneration == 1;
    EXPECT_EQ(IsEnabled(GL_TEXTURE_GEN_S), generate);
    // A one-dimensional texture has only the S direction, so T wrapping and generation on T, R and
    // Q are checked for two-dimensional textures alone.
    if (target == GL_TEXTURE_2D) {
        glGetTexParameteriv(target, GL_TEXTURE_WRAP_T, &value);
        EXPECT_EQ(GLenum(value), ToGLWrap(state.wrapT));
        EXPECT_EQ(IsEnabled(GL_TEXTURE_GEN_T), generate);
        EXPECT_EQ(IsEnabled(GL_TEXTURE_GEN_R), generate);
        EXPECT_EQ(IsEnabled(GL_TEXTURE_GEN_Q), generate);
    }
    if (generate) {
        glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &value);
        // The generation mode depends on the target: eye linear for two dimensions, object linear
        // for one. The casts give both branches the same type as the compared value.
        EXPECT_EQ(GLenum(value), target == GL_TEXTURE_2D ? GLenum(GL_EYE_LINEAR) : GLenum(GL_OBJECT_LINEAR));
    }
}

void ExpectPipelineHolds(const LineState& state) { EXPECT_FLOAT_EQ(GetFloat(GL_LINE_WIDTH), state.width); }

void ExpectPipelineHolds(const PointState& state) { EXPECT_FLOAT_EQ(GetFloat(GL_POINT_SIZE), state.size); }

void ExpectPipelineHolds(const DitheringState& state) { EXPECT_EQ(IsEnabled(GL_DITHER), state.enabled); }

void ExpectPipelineHolds(const TriangleOffsetState& state) {
    EXPECT_EQ(IsEnabled(GL_POLYGON_OFFSET_FILL), state.enabled);
    EXPECT_FLOAT_EQ(GetFloat(GL_POLYGON_OFFSET_FACTOR), state.factor);
    EXPECT_FLOAT_EQ(GetFloat(GL_POLYGON_OFFSET_UNITS), state.units);
}

void ExpectPipelineHolds(const StencilBufferState& state) {
    EXPECT_EQ(IsEnabled(GL_STENCIL_TEST), state.enabled);
    // The stencil buffer has 8 bits: the masks read back cut to them.
    EXPECT_EQ(GLuint(GetInteger(GL_STENCIL_WRITEMASK)) & 0xFFu, state.writeMask & 0xFFu);
    // The table conversion is applied to the expected side, so the check also holds for codes that
    // fall back to a default. The tables themselves are tested separately with literal values.
    EXPECT_EQ(GLenum(GetInteger(GL_STENCIL_FUNC)), ToGLCompareFunction(state.function));
    EXPECT_EQ(GetInteger(GL_STENCIL_REF), state.reference);
    EXPECT_EQ(GLuint(GetInteger(GL_STENCIL_VALUE_MASK)) & 0xFFu, state.compareMask & 0xFFu);
    EXPECT_EQ(GLenum(GetInteger(GL_STENCIL_FAIL)), ToGLStencilOperation(state.failOperation));
    EXPECT_EQ(GLenum(GetInteger(GL_STENCIL_PASS_DEPTH_FAIL)), ToGLStencilOperation(state.depthFailOperation));
    EXPECT_EQ(GLenum(GetInteger(GL_STENCIL_PASS_DEPTH_PASS)), ToGLStencilOperation(state.depthPassOperation));
}

void ExpectPipelineHolds(const DepthBufferState& state) {
    EXPECT_EQ(IsEnabled(GL_DEPTH_TEST), state.testEnabled);
    EXPECT_EQ(GetInteger(GL_DEPTH_WRITEMASK) != 0, state.writesEnabled);
    EXPECT_EQ(GLenum(GetInteger(GL_DEPTH_FUNC)), ToGLCompareFunction(state.function));
}

void ExpectPipelineHolds(const ShadingState& state) {
    EXPECT_EQ(GLenum(GetInteger(GL_SHADE_MODEL)), ToGLShadeModel(state.mode));
}

void ExpectPipelineHolds(const FillingState& state) {
    // GL_POLYGON_MODE returns two integers, the front mode and then the back mode. A single
    // variable, as in GetInteger, would be written past its end.
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(GLenum(modes[0]), ToGLPolygonMode(state.mode));
    EXPECT_EQ(GLenum(modes[1]), ToGLPolygonMode(state.mode));
}

void ExpectPipelineHolds(const FogState& state) {
    EXPECT_EQ(IsEnabled(GL_FOG), state.enabled);
    EXPECT_EQ(GLenum(GetInteger(GL_FOG_MODE)), ToGLFogMode(state.mode));
    GLfloat color[4];
    glGetFloatv(GL_FOG_COLOR, color);
    ExpectColor(color, state.color, "fog colour");
    EXPECT_FLOAT_EQ(GetFloat(GL_FOG_DENSITY), state.density);
    EXPECT_FLOAT_EQ(GetFloat(GL_FOG_START), state.start);
    EXPECT_FLOAT_EQ(GetFloat(GL_FOG_END), state.end);
}

void ExpectPipelineHolds(const CullingState& state) {
    EXPECT_EQ(IsEnabled(GL_CULL_FACE), state.enabled);
    EXPECT_EQ(GLenum(GetInteger(GL_CULL_FACE_MODE)), ToGLCullFace(state.mode));
}

void ExpectPipelineHolds(const AlphaTestingState& state) {
    EXPECT_EQ(IsEnabled(GL_ALPHA_TEST), state.enabled);
    EXPECT_EQ(GLenum(GetInteger(GL_ALPHA_TEST_FUNC)), ToGLCompareFunction(state.function));
    EXPECT_FLOAT_EQ(GetFloat(GL_ALPHA_TEST_REF), state.reference);
}

void ExpectPipelineHolds(const AlphaBlendingState& state) {
    EXPECT_EQ(IsEnabled(GL_BLEND), state.enabled);
    EXPECT_EQ(GLenum(GetInteger(GL_BLEND_SRC)), ToGLBlendFactor(state.sourceFactor));
    EXPECT_EQ(GLenum(GetInteger(GL_BLEND_DST)), ToGLBlendFactor(state.destinationFactor));
}

void ExpectPipelineHolds(const ScissorState& state) {
    EXPECT_EQ(IsEnabled(GL_SCISSOR_TEST), state.enabled);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // OpenGL returns the box as x, y, width and height, with the origin at the lower left of the
    // window.
    EXPECT_EQ(box[0], state.x);
    EXPECT_EQ(box[1], state.y);
    EXPECT_EQ(box[2], state.width);
    EXPECT_EQ(box[3], state.height);
}

void ExpectPipelineHolds(const ColorMaskState& state) {
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_EQ(mask[0] == GL_TRUE, state.red);
    EXPECT_EQ(mask[1] == GL_TRUE, state.green);
    EXPECT_EQ(mask[2] == GL_TRUE, state.blue);
    EXPECT_EQ(mask[3] == GL_TRUE, state.alpha);
}

// Fixture for the typed tests. Kind decides at compile time whether textures are needed, so the
// other kinds run with nothing bound by this class.
template <class Kind>
class StateGLTest : public RendererFixture {
protected:
    // The base SetUp must come first, because the texture and the SetTexture calls below need the
    // renderer it provides.
    void SetUp() override {
        RendererFixture::SetUp();
        // Texture-unit states change the pipeline only where a texture is kept.
        if constexpr (std::is_base_of_v<TexturingState, Kind>) {
            texture = TextureCache::GetInstance()->GetTexture("", false);
            // All eight units get the same texture, so the fixture need not know which unit a kind
            // addresses.
            for (int32_t unit = 0; unit < 8; ++unit)
                renderer->SetTexture(unit, texture);
        }
    }
    // The fixture's reference is dropped before the base class tears down, so that it does not
    // outlive the renderer.
    void TearDown() override {
        texture = nullptr;
        RendererFixture::TearDown();
    }

    Core::SmartPointer<ITexture> texture;
};

TYPED_TEST_SUITE(StateGLTest, StateKinds);

TYPED_TEST(StateGLTest, AppliedValuesReachThePipelineAndFetchBack) {
    using Traits = KindTraits<TypeParam>;
    // Modified differs from the defaults for every kind, which the state tests without OpenGL
    // confirm. A setter that did nothing would therefore not pass unnoticed.
    TypeParam state = Traits::Modified();
    state.Apply(*this->renderer);
    ExpectPipelineHolds(state);

    // The second state starts with default values, so it can equal the modified one only if Fetch
    // wrote the fields.
    TypeParam fetched;
    fetched.Fetch(*this->renderer);
    EXPECT_TRUE(fetched == state);
}

// A list reaches the renderer whole and takes the renderer's own way
// through its kinds: each must end where its own Apply and Fetch leave it.
TYPED_TEST(StateGLTest, AListAppliesAndFetchesEachKindAsItsOwnStateDoes) {
    using Traits = KindTraits<TypeParam>;
    StateList applied;
    applied.Append(new TypeParam(Traits::Modified()));
    applied.Apply(*this->renderer);
    ExpectPipelineHolds(Traits::Modified());

    // The test keeps its own pointer to the state, so it can look at the object after the list has
    // fetched into it.
    const Core::SmartPointer<TypeParam> fetched = new TypeParam();
    StateList fetchedList;
    fetchedList.Append(fetched);
    fetchedList.Fetch(*this->renderer);
    EXPECT_TRUE(*fetched == Traits::Modified());
}

TYPED_TEST(StateGLTest, AResetCloneBringsThePipelineBackToTheDefaults) {
    using Traits = KindTraits<TypeParam>;
    TypeParam state = Traits::Modified();
    state.Apply(*this->renderer);
    // Reset happens before Clone, so the clone must carry the reset values and not those applied
    // first.
    state.Reset();
    const Core::SmartPointer<State> clone = state.Clone();
    clone->Apply(*this->renderer);
    // The comparison uses the reset state rather than Traits::Defaults, because Reset leaves some
    // fields alone: fog keeps its colour, for example.
    ExpectPipelineHolds(state);
}

class OGLRendererStateTest : public RendererFixture {};

TEST_F(OGLRendererStateTest, DepthFunctionOutsideTheTableIsNever) {
    DepthBufferState depth;
    // Code 9 is outside the compare table. The pipeline gets GL_NEVER, yet the getter must return
    // the 9 unchanged, so the renderer has to keep the original code and not translate back from
    // OpenGL.
    depth.function = 9;
    renderer->SetDepthBufferState(depth);
    EXPECT_EQ(GLenum(GetInteger(GL_DEPTH_FUNC)), GLenum(GL_NEVER));
    DepthBufferState fetched;
    renderer->GetDepthBufferState(fetched);
    EXPECT_EQ(fetched.function, 9);
}

// The renderer answers from records that hold initial values of its own. Until a state is set,
// those may differ from the pipeline: the record says that depth testing is on while OpenGL still
// has it off.
TEST_F(OGLRendererStateTest, InitialRecordsAreReportedBeforeTheyReachThePipeline) {
    DepthBufferState depth;
    renderer->GetDepthBufferState(depth);
    EXPECT_TRUE(depth.testEnabled);
    EXPECT_EQ(depth.function, kCompareLess);
    EXPECT_TRUE(depth.writesEnabled);
    // OpenGL's own initial state: no depth test until a depth state is set.
    EXPECT_FALSE(IsEnabled(GL_DEPTH_TEST));

    Material material;
    renderer->GetMaterial(material);
    EXPECT_FLOAT_EQ(material.diffuse.r, 0.8f);
    EXPECT_FLOAT_EQ(material.ambient.r, 0.2f);
}

TEST_F(OGLRendererStateTest, GettersReportWhatWasSetEvenWhenThePipelineChangedBehindTheRenderer) {
    AlphaBlendingState blending;
    blending.enabled = true;
    renderer->SetAlphaBlendingState(blending);
    // Direct OpenGL call that the renderer does not see. The getter below must still report
    // blending as enabled, which shows that it reads the record and not the pipeline.
    glDisable(GL_BLEND);
    AlphaBlendingState fetched;
    renderer->GetAlphaBlendingState(fetched);
    EXPECT_TRUE(fetched.enabled);
}

// With no texture on unit 1, the state is only recorded. Enabling GL_TEXTURE_2D there would be
// visible, so the pipeline flag must stay off while the getter returns both values.
TEST_F(OGLRendererStateTest, TextureUnitWithoutATextureLeavesThePipelineButReportsTheValues) {
    TextureUnit1State unit;
    unit.enabled = true;
    unit.filter = kFilterLinear;
    renderer->SetTextureUnit1State(unit);
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_2D));
    TextureUnit1State fetched;
    renderer->GetTextureUnit1State(fetched);
    EXPECT_TRUE(fetched.enabled);
    EXPECT_EQ(fetched.filter, kFilterLinear);
}

TEST_F(OGLRendererStateTest, TwoDimensionalGenerationIsEyeLinearOnEveryCoordinate) {
    // This texture is requested with mipmaps, unlike the one in the typed fixture, which is what
    // leads to the mipmap filter at the end.
    const Core::SmartPointer<ITexture> texture = TextureCache::GetInstance()->GetTexture("", true);
    renderer->SetTexture(0, texture);
    TextureUnit0State unit;
    unit.enabled = true;
    unit.coordinateGeneration = 1;
    unit.filter = kFilterLinear;
    renderer->SetTextureUnit0State(unit);
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_2D));
    for (GLenum generation : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
        EXPECT_TRUE(IsEnabled(generation));
    GLfloat plane[4];
    // The T plane must pick out y, so its coefficients begin 0, 1. OpenGL transforms an eye plane
    // by the inverse modelview matrix in force when it is set, so these exact values also depend
    // on that matrix leaving the plane unchanged.
    glGetTexGenfv(GL_T, GL_EYE_PLANE, plane);
    EXPECT_EQ(plane[1], 1.0f);
    EXPECT_EQ(plane[0], 0.0f);
    // A mipmapped texture takes the mipmap variant of the filter.
    GLint minification = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minification);
    EXPECT_EQ(GLenum(minification), GLenum(GL_LINEAR_MIPMAP_LINEAR));
    // Takes the texture off the unit before the test's own pointer goes out of scope.
    renderer->SetTexture(0, nullptr);
}

TEST_F(OGLRendererStateTest, OneDimensionalGenerationUsesTheObjectPlane) {
    const Core::SmartPointer<ITexture> texture = TextureCache::GetInstance()->GetTexture("", false);
    renderer->SetTexture(0, texture);
    const float plane[4] = {0.5f, 0.25f, 0.0f, 1.0f};
    // The plane is handed over before the unit state, whose generation setup is what the test
    // reads back afterwards.
    renderer->SetTextureGenerationPlane(plane);
    TextureUnit0State unit;
    unit.oneDimensional = true;
    unit.coordinateGeneration = 1;
    renderer->SetTextureUnit0State(unit);
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_GEN_T));
    GLfloat objectPlane[4];
    // Unlike an eye plane, an object plane is stored as given, so the numbers passed in come back
    // unchanged whatever the modelview matrix is.
    glGetTexGenfv(GL_S, GL_OBJECT_PLANE, objectPlane);
    EXPECT_EQ(objectPlane[0], 0.5f);
    EXPECT_EQ(objectPlane[3], 1.0f);
    renderer->SetTexture(0, nullptr);
}

TEST_F(OGLRendererStateTest, TextureUnitStateMakesItsUnitActive) {
    if (!ogl->HasMultitexture())
        GTEST_SKIP() << "needs multitexturing";
    TextureUnit3State unit;
    renderer->SetTextureUnit3State(unit);
    // The renderer's idea of the active unit and OpenGL's own are both checked. If they drifted
    // apart, later texture calls would land on the wrong unit.
    EXPECT_EQ(ogl->GetActiveUnit(), 3);
    EXPECT_EQ(GLenum(GetInteger(GL_ACTIVE_TEXTURE)), GLenum(GL_TEXTURE3));
}

// Runs on a driver without multitexturing in its own test entry.
class ReducedDriverRendererTest : public RendererFixture {};

TEST_F(ReducedDriverRendererTest, WithoutMultitexturingUnitThreeLandsOnUnitZero) {
    if (ogl->HasMultitexture())
        GTEST_SKIP() << "needs a renderer without multitexturing";
    const Core::SmartPointer<ITexture> texture = TextureCache::GetInstance()->GetTexture("", false);
    // The texture goes on unit 0 although the state is set for unit 3. Without multitexturing that
    // is where the state lands, and it changes the pipeline only if a texture is present there.
    renderer->SetTexture(0, texture);
    TextureUnit3State unit;
    unit.enabled = true;
    unit.environmentMode = kEnvironmentModulate;
    renderer->SetTextureUnit3State(unit);
    EXPECT_EQ(ogl->GetActiveUnit(), 0);
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_2D));
    GLint environment = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &environment);
    EXPECT_EQ(GLenum(environment), GLenum(GL_MODULATE));
    renderer->SetTexture(0, nullptr);
}

TEST_F(ReducedDriverRendererTest, WithoutMultitexturingTextureMatrixTwoLoadsIntoUnitZero) {
    if (ogl->HasMultitexture())
        GTEST_SKIP() << "needs a renderer without multitexturing";
    EXPECT_EQ(ogl->GetTextureUnitCount(), 1);
    const Math::Matrix4x4 matrix = Math::Matrix4x4::Translation(0.5f, 0.0f, 0.0f);
    // The matrix is loaded into the only unit there is but recorded under index 2. Hence the
    // getter returns the translation for unit 2, while the record for unit 0 still has 0 in the
    // same place.
    renderer->SetTextureMatrix(2, matrix);
    EXPECT_EQ(ogl->GetActiveUnit(), 0);
    GLfloat loaded[16];
    glGetFloatv(GL_TEXTURE_MATRIX, loaded);
    // OpenGL matrices are stored by column, so element 12 is the x translation, here 0.5.
    EXPECT_EQ(loaded[12], 0.5f);
    EXPECT_EQ(renderer->GetTextureMatrix(2).m[12], 0.5f);
    EXPECT_EQ(renderer->GetTextureMatrix(0).m[12], 0.0f);
}

}  // namespace
