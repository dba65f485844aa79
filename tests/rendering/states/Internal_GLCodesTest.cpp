/*
 * Checks the conversions from the renderer's integer codes to OpenGL enumerants, along with the
 * primitive lookup and the vertex count arithmetic. Each table entry pairs a conversion with a
 * code and the value it must give, and one parameterised test body runs them all, so a new code
 * needs only a new entry. The entries also fix what codes outside a table become. The conversions
 * are called directly, with no OpenGL context set up here.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>
#include <string>

#include "Internal_GLCodes.h"
#include "Renderer_IRenderer.h"

namespace {

using namespace Renderer;

// One row of the test. The table label does double duty: it appears in failure messages and forms
// the first part of the generated test name, so it must be a plain alphanumeric word.
struct CodeCase {
    const char* table;
    std::function<GLenum(int32_t)> convert;
    int32_t code;
    GLenum expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it the
// struct would be shown as raw bytes, since std::function has no printed form.
void PrintTo(const CodeCase& codeCase, std::ostream* out) { *out << codeCase.table << " " << codeCase.code; }

class GLCodeTableTest : public testing::TestWithParam<CodeCase> {};

TEST_P(GLCodeTableTest, CodeBecomesItsOpenGLValue) {
    EXPECT_EQ(GetParam().convert(GetParam().code), GetParam().expected)
        << GetParam().table << " code " << GetParam().code;
}

const auto kCompare = [](int32_t code) { return ToGLCompareFunction(code); };
const auto kBlend = [](int32_t code) { return ToGLBlendFactor(code); };
const auto kStencil = [](int32_t code) { return ToGLStencilOperation(code); };
const auto kShade = [](int32_t code) { return ToGLShadeModel(code); };
const auto kPolygon = [](int32_t code) { return ToGLPolygonMode(code); };
const auto kFog = [](int32_t code) { return ToGLFogMode(code); };
const auto kCull = [](int32_t code) { return ToGLCullFace(code); };
const auto kEnvironment = [](int32_t code) { return ToGLTextureEnvironment(code); };
const auto kWrap = [](int32_t code) { return ToGLWrap(code); };
const auto kMagnification = [](int32_t code) { return ToGLMagnificationFilter(code); };
// The minification conversion takes a second argument for mipmaps. Fixing it here gives both
// variants the one-argument shape that CodeCase::convert needs.
const auto kMinificationPlain = [](int32_t code) { return ToGLMinificationFilter(code, false); };
const auto kMinificationMipmapped = [](int32_t code) { return ToGLMinificationFilter(code, true); };

// Codes outside a table do not share one fallback, so each table has its own out-of-range row:
// compare 9 and -1 give GL_NEVER, blend 11 gives GL_ZERO, stencil 6 gives GL_KEEP, polygon 7 gives
// GL_FILL and fog 9 gives GL_EXP2. Mipmapped minification falls back to plain GL_NEAREST, not to a
// mipmap filter.
INSTANTIATE_TEST_SUITE_P(
    Tables, GLCodeTableTest,
    testing::Values(
        CodeCase{"compare", kCompare, 0, GL_NEVER}, CodeCase{"compare", kCompare, 1, GL_LESS},
        CodeCase{"compare", kCompare, 2, GL_EQUAL}, CodeCase{"compare", kCompare, 3, GL_LEQUAL},
        CodeCase{"compare", kCompare, 4, GL_GREATER}, CodeCase{"compare", kCompare, 5, GL_GEQUAL},
        CodeCase{"compare", kCompare, 6, GL_NOTEQUAL}, CodeCase{"compare", kCompare, 7, GL_ALWAYS},
        CodeCase{"compare", kCompare, 9, GL_NEVER}, CodeCase{"compare", kCompare, -1, GL_NEVER},
        CodeCase{"blend", kBlend, 0, GL_ZERO}, CodeCase{"blend", kBlend, 1, GL_ONE},
        CodeCase{"blend", kBlend, 2, GL_SRC_COLOR}, CodeCase{"blend", kBlend, 3, GL_ONE_MINUS_SRC_COLOR},
        CodeCase{"blend", kBlend, 4, GL_DST_COLOR}, CodeCase{"blend", kBlend, 5, GL_ONE_MINUS_DST_COLOR},
        CodeCase{"blend", kBlend, 6, GL_SRC_ALPHA}, CodeCase{"blend", kBlend, 7, GL_ONE_MINUS_SRC_ALPHA},
        CodeCase{"blend", kBlend, 8, GL_DST_ALPHA}, CodeCase{"blend", kBlend, 9, GL_ONE_MINUS_DST_ALPHA},
        CodeCase{"blend", kBlend, 10, GL_SRC_ALPHA_SATURATE}, CodeCase{"blend", kBlend, 11, GL_ZERO},
        CodeCase{"stencil", kStencil, 0, GL_KEEP}, CodeCase{"stencil", kStencil, 1, GL_ZERO},
        CodeCase{"stencil", kStencil, 2, GL_REPLACE}, CodeCase{"stencil", kStencil, 3, GL_INCR},
        CodeCase{"stencil", kStencil, 4, GL_DECR}, CodeCase{"stencil", kStencil, 5, GL_INVERT},
        CodeCase{"stencil", kStencil, 6, GL_KEEP}, CodeCase{"shade", kShade, 1, GL_SMOOTH},
        CodeCase{"shade", kShade, 0, GL_FLAT}, CodeCase{"shade", kShade, 5, GL_FLAT},
        CodeCase{"polygon", kPolygon, 0, GL_POINT}, CodeCase{"polygon", kPolygon, 1, GL_LINE},
        CodeCase{"polygon", kPolygon, 2, GL_FILL}, CodeCase{"polygon", kPolygon, 7, GL_FILL},
        CodeCase{"fog", kFog, 0, GL_LINEAR}, CodeCase{"fog", kFog, 1, GL_EXP}, CodeCase{"fog", kFog, 2, GL_EXP2},
        CodeCase{"fog", kFog, 9, GL_EXP2}, CodeCase{"cull", kCull, 0, GL_BACK}, CodeCase{"cull", kCull, 1, GL_FRONT},
        CodeCase{"cull", kCull, 4, GL_FRONT}, CodeCase{"environment", kEnvironment, 0, GL_REPLACE},
        CodeCase{"environment", kEnvironment, 1, GL_DECAL}, CodeCase{"environment", kEnvironment, 2, GL_MODULATE},
        CodeCase{"environment", kEnvironment, 3, GL_BLEND}, CodeCase{"environment", kEnvironment, 8, GL_BLEND},
        CodeCase{"wrap", kWrap, 0, GL_REPEAT}, CodeCase{"wrap", kWrap, 1, GL_CLAMP},
        CodeCase{"wrap", kWrap, 2, GL_CLAMP_TO_EDGE}, CodeCase{"wrap", kWrap, 3, GL_CLAMP_TO_BORDER},
        CodeCase{"wrap", kWrap, 4, GL_CLAMP}, CodeCase{"magnification", kMagnification, 0, GL_NEAREST},
        CodeCase{"magnification", kMagnification, 1, GL_LINEAR},
        CodeCase{"magnification", kMagnification, 2, GL_NEAREST},
        CodeCase{"minification", kMinificationPlain, 0, GL_NEAREST},
        CodeCase{"minification", kMinificationPlain, 1, GL_LINEAR},
        CodeCase{"minification", kMinificationPlain, 2, GL_NEAREST},
        CodeCase{"mipmappedMinification", kMinificationMipmapped, 0, GL_NEAREST_MIPMAP_NEAREST},
        CodeCase{"mipmappedMinification", kMinificationMipmapped, 1, GL_LINEAR_MIPMAP_LINEAR},
        CodeCase{"mipmappedMinification", kMinificationMipmapped, 2, GL_NEAREST}),
    [](const testing::TestParamInfo<CodeCase>& info) {
        // Test names must be unique and may not contain a minus sign, so compare with -1 becomes
        // "compareMinus1". The label and code together must not repeat, which is why the mipmapped
        // rows have a label of their own: "minification0" would otherwise occur twice.
        const int32_t code = info.param.code;
        return std::string(info.param.table) + (code < 0 ? "Minus" : "") + std::to_string(code < 0 ? -code : code);
    });

TEST(GLPrimitiveTest, KnownTypesDrawAndOthersDoNot) {
    const std::pair<int32_t, GLenum> known[] = {
        {kPrimitivePoints, GL_POINTS},       {kPrimitiveLines, GL_LINES},
        {kPrimitiveLineStrip, GL_LINE_STRIP}, {kPrimitiveTriangles, GL_TRIANGLES},
        {kPrimitiveTriangleStrip, GL_TRIANGLE_STRIP}, {kPrimitiveTriangleFan, GL_TRIANGLE_FAN}};
    for (const auto& [type, expected] : known) {
        // The start value matches none of the expected enumerants. Starting from 0 would hide a
        // missing write for points, because GL_POINTS is 0.
        GLenum primitive = 0xFFFF;
        EXPECT_TRUE(ToGLPrimitive(type, primitive)) << type;
        EXPECT_EQ(primitive, expected) << type;
    }
    GLenum untouched = 0xFFFF;
    // A false result means that nothing can be drawn for the type. Code 3 is refused just like 7
    // and -1, so the valid codes cannot be tested with a simple upper bound.
    EXPECT_FALSE(ToGLPrimitive(3, untouched));
    EXPECT_FALSE(ToGLPrimitive(7, untouched));
    EXPECT_FALSE(ToGLPrimitive(-1, untouched));
}

// The second argument counts primitives, not vertices. For 5 primitives, separate lines need 5 * 2
// = 10 vertices and separate triangles 5 * 3 = 15, while a line strip shares vertices and needs 5
// + 1 = 6, and triangle strips and fans need 5 + 2 = 7.
TEST(VertexCountTest, FollowsThePrimitiveType) {
    EXPECT_EQ(GetVertexCount(kPrimitivePoints, 5), 5);
    EXPECT_EQ(GetVertexCount(kPrimitiveLines, 5), 10);
    EXPECT_EQ(GetVertexCount(kPrimitiveLineStrip, 5), 6);
    EXPECT_EQ(GetVertexCount(kPrimitiveTriangles, 5), 15);
    EXPECT_EQ(GetVertexCount(kPrimitiveTriangleStrip, 5), 7);
    EXPECT_EQ(GetVertexCount(kPrimitiveTriangleFan, 5), 7);
    // The type that ToGLPrimitive refuses yields no vertices at all.
    EXPECT_EQ(GetVertexCount(3, 5), 0);
}

}  // namespace
