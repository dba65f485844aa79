/*
 * Checks how a mesh hands its data to the renderer and how it is emptied and copied. There are two
 * drawing paths, one through plain arrays and one through buffer objects, and both run as bind,
 * draw a part, unbind. The drawing tests compare the renderer's call log, so the order of calls
 * counts as well as their arguments. The remaining tests need no renderer and look at storage,
 * capacity and ownership.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine_Mesh.h"
#include "RecordingRenderer.h"

namespace {

using Core::SmartPointer;
using Engine::Mesh;
using Engine::MeshPart;

// A buffer object that only exists.
class NullBuffer : public Renderer::IBuffer {
public:
    void Bind() override {}
    void Unbind() override {}
    bool Is32Bit() const override { return true; }
    // With no data behind it, a buffer can show that it was bound or shared, but nothing may read
    // through it.
    const void* GetData() const override { return nullptr; }
};

// Both ends of the range are inclusive, so Part(0, 2, false) covers three indices.
MeshPart Part(int32_t first, int32_t last, bool blended) {
    MeshPart part;
    part.firstIndex = first;
    part.lastIndex = last;
    part.blended = blended;
    return part;
}

// Each test gets a new fixture object, hence an empty mesh and an empty call log.
class MeshDrawing : public ::testing::Test {
protected:
    SmartPointer<SceneTest::RecordingRenderer> renderer{new SceneTest::RecordingRenderer(64, 64)};
    SmartPointer<Mesh> mesh{new Mesh()};
};

// The mesh has no normals or secondary colours, yet Bind sets those arrays to null, so that arrays
// left by an earlier mesh are not used in this draw. The primitive type is set just before the
// draw, and Unbind clears the arrays in the order in which they were bound.
TEST_F(MeshDrawing, BindsEveryArrayItHasInOrder) {
    mesh->AddPart(Part(0, 2, false));
    for (int i = 0; i < 3; ++i) {
        mesh->AddVertex(Math::Vector3D(static_cast<float>(i), 0.0f, 0.0f));
        mesh->AddColor(Math::Color());
        mesh->AddTexCoord(Engine::TexCoord{0.0f, 1.0f});
        mesh->AddIndex(static_cast<uint32_t>(i));
    }
    mesh->SetPrimitiveType(5);
    mesh->Bind(*renderer, 0);
    mesh->DrawPart(*renderer, 0);
    mesh->Unbind(*renderer, 0);
    const std::vector<std::string> expected = {
        "SetVertexArray(set)",      "SetIndexArray32(set)",        "SetNormalArray(null)",
        "SetColorArray(set)",       "SetSecondaryColorArray(null)", "SetTexCoordArray(0, set)",
        "SetPrimitiveType(5)",      "DrawRange(0, 2)",             "SetVertexArray(null)",
        "SetIndexArray32(null)",    "SetNormalArray(null)",        "SetColorArray(null)",
        "SetSecondaryColorArray(null)", "SetTexCoordArray(0, null)",
    };
    EXPECT_EQ(renderer->calls, expected);
}

// A missing index array is skipped altogether, neither set nor cleared, unlike missing normals,
// which are set to null.
TEST_F(MeshDrawing, WithoutIndicesNoIndexArrayIsSet) {
    mesh->AddVertex(Math::Vector3D());
    mesh->Bind(*renderer, 0);
    EXPECT_EQ(renderer->calls.front(), "SetVertexArray(set)");
    EXPECT_EQ(renderer->Count("SetIndexArray32(set)"), 0);
    EXPECT_EQ(renderer->Count("SetIndexArray32(null)"), 0);
}

// The first call is the one for normals, so a missing vertex array is passed over in silence as
// well.
TEST_F(MeshDrawing, WithoutVerticesNoVertexArrayIsSet) {
    mesh->Bind(*renderer, 0);
    EXPECT_EQ(renderer->calls.front(), "SetNormalArray(null)");
    EXPECT_EQ(renderer->calls.size(), 5u);
}

TEST_F(MeshDrawing, TransformedVerticesAndNormalsReplaceTheOriginals) {
    mesh->AddVertex(Math::Vector3D(1.0f, 0.0f, 0.0f));
    mesh->AddTransformedVertex(Math::Vector3D(2.0f, 0.0f, 0.0f));
    mesh->Bind(*renderer, 0);
    // The fatal assertion keeps the next line from reading through a null pointer. The vertex
    // found there is the transformed one, x = 2, and not the original at 1.
    ASSERT_NE(renderer->vertexArray, nullptr);
    EXPECT_EQ(renderer->vertexArray[0], 2.0f);
}

// Valid part numbers run from 0 to the count minus one, here just 0. Both neighbours of that range
// give null from GetPart, and drawing them reaches the renderer with no call at all, not even one
// for the primitive type.
TEST_F(MeshDrawing, PartThatDoesNotExistDrawsNothing) {
    mesh->AddPart(Part(0, 5, true));
    EXPECT_NE(mesh->GetPart(0), nullptr);
    EXPECT_EQ(mesh->GetPart(-1), nullptr);
    EXPECT_EQ(mesh->GetPart(1), nullptr);
    mesh->DrawPart(*renderer, -1);
    mesh->DrawPart(*renderer, 1);
    mesh->DrawPartBuffered(*renderer, 7);
    EXPECT_TRUE(renderer->calls.empty());
}

TEST_F(MeshDrawing, BufferPathBindsDrawsAndUnbindsTheBuffers) {
    SmartPointer<Renderer::IBuffer> vertices = new NullBuffer();
    SmartPointer<Renderer::IBuffer> indices = new NullBuffer();
    mesh->SetBuffers(vertices, indices);
    mesh->AddPart(Part(3, 8, false));
    mesh->BindBuffers(*renderer, 0);
    mesh->DrawPartBuffered(*renderer, 0);
    mesh->UnbindBuffers(*renderer, 0);
    // The buffers are bound, drawn from and released in that order. The last two arguments of the
    // draw are the part's inclusive range, 3 to 8, and there is no separate call for the primitive
    // type as in the array path.
    const std::vector<std::string> expected = {"SetVertexBuffer(0, set)", "SetIndexBuffer(set)",
                                               "DrawIndexedPrimitives(4, 3, 8)", "SetVertexBuffer(0, null)",
                                               "SetIndexBuffer(null)"};
    EXPECT_EQ(renderer->calls, expected);
}

TEST(Mesh, ClearKeepsCapacityAndRebuildsTheSameArrays) {
    SmartPointer<Mesh> mesh = new Mesh();
    mesh->ReserveVertices(60);
    mesh->ReserveTexCoords(60);
    // Run twice, before and after Clear, so that the second mesh can be compared with the first.
    // Anything Clear left behind would add to the counts.
    auto build = [&mesh] {
        mesh->AddPart(Part(0, 5, true));
        for (int i = 0; i < 6; ++i) {
            mesh->AddVertex(Math::Vector3D(static_cast<float>(i), 1.0f, 2.0f));
            mesh->AddTexCoord(Engine::TexCoord{static_cast<float>(i), 0.5f});
        }
        mesh->AddEffect(Renderer::Effect::CreateTexturedEffect());
    };
    build();
    // Taken once the mesh has vertices, since front() of an empty vector is undefined. After Clear
    // it serves just as an address to compare and is not read through.
    const float* vertexStorage = &mesh->GetVertices().front().x;
    mesh->SetPrimitiveType(1);
    mesh->Clear();
    EXPECT_TRUE(mesh->GetVertices().empty());
    EXPECT_EQ(mesh->GetPartCount(), 0);
    EXPECT_EQ(mesh->GetEffectCount(), 0);
    // Clear drops the contents but keeps the settings: the primitive type of 1 is still there.
    EXPECT_EQ(mesh->GetPrimitiveType(), 1);
    EXPECT_GE(mesh->GetVertices().capacity(), 60u);
    EXPECT_GE(mesh->GetTexCoords().capacity(), 60u);

    build();
    // Six vertices fit in the 60 reserved, so the refill needs no new allocation and the array
    // stays at the same address. A mesh rebuilt often depends on this.
    EXPECT_EQ(&mesh->GetVertices().front().x, vertexStorage);
    ASSERT_EQ(mesh->GetVertices().size(), 6u);
    EXPECT_EQ(mesh->GetVertices()[5].x, 5.0f);
    EXPECT_EQ(mesh->GetTexCoords()[5].u, 5.0f);
}

// A copy has three kinds of ownership: its arrays are its own, its effects are new objects, and
// its buffers are the same objects as the original's. Writing new contents into a shared buffer
// would therefore affect both meshes.
TEST(Mesh, CloneCopiesArraysClonesEffectsAndSharesBuffers) {
    SmartPointer<Mesh> mesh = new Mesh();
    SmartPointer<Renderer::IBuffer> buffer = new NullBuffer();
    // One buffer fills both roles, which is enough here because just its identity is compared.
    mesh->SetBuffers(buffer, buffer);
    mesh->AddPart(Part(0, 0, true));
    mesh->AddVertex(Math::Vector3D(1.0f, 2.0f, 3.0f));
    mesh->AddColor(Math::Color(0.5f, 0.5f, 0.5f, 1.0f));
    mesh->AddEffect(Renderer::Effect::CreateTransparentEffect());
    mesh->SetPrimitiveType(1);

    SmartPointer<Mesh> copy = mesh->Clone();
    ASSERT_EQ(copy->GetEffectCount(), 1);
    EXPECT_NE(copy->GetEffect(0).Get(), mesh->GetEffect(0).Get());
    EXPECT_EQ(copy->GetVertexBuffer().Get(), buffer.Get());
    EXPECT_EQ(copy->GetIndexBuffer().Get(), buffer.Get());
    EXPECT_EQ(copy->GetPrimitiveType(), 1);
    EXPECT_TRUE(copy->GetPart(0)->blended);

    // Changing the copy must leave the original's x at 1, which shows that the vertex arrays are
    // separate.
    copy->SetVertex(0, Math::Vector3D(9.0f, 9.0f, 9.0f));
    EXPECT_EQ(mesh->GetVertices()[0].x, 1.0f);
}

}  // namespace
