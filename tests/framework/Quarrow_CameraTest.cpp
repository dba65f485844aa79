// Cameras: the active camera, the field of view, the stream and the table.

#include <gtest/gtest.h>

#include <cmath>

#include "ObjectTestSupport.h"
#include "Quarrow_Camera.h"

namespace {

using Core::SmartPointer;
using Quarrow::Camera;

Camera* NewCamera(float fieldOfView = 45.0f) { return new ("Quarrow_CameraTest", __LINE__) Camera(fieldOfView); }

TEST(CameraTest, TheFirstCameraIsActiveUntilDisposedAndDisposingTwiceIsHarmless) {
    // The active camera is shared by the whole program. This test needs the place to be free,
    // which is why the tests here dispose the cameras they create.
    ASSERT_EQ(Camera::GetActiveCamera(), nullptr);
    SmartPointer<Camera> first = NewCamera();
    SmartPointer<Camera> second = NewCamera();
    EXPECT_TRUE(first->IsActiveListener());
    EXPECT_FALSE(second->IsActiveListener());
    SmartPointer<Camera> copy = first->Clone();
    EXPECT_TRUE(first->IsActiveListener());  // a copy does not become active

    first->Dispose();
    // Disposing the active camera leaves the place empty; the second camera does not move up by
    // itself.
    EXPECT_EQ(Camera::GetActiveCamera(), nullptr);
    second->MakeActiveListener();
    // The first camera no longer holds the place, so disposing it again must not take it from the
    // second.
    first->Dispose();
    EXPECT_EQ(Camera::GetActiveCamera(), second.Get());
    second->Dispose();
    EXPECT_EQ(Camera::GetActiveCamera(), nullptr);
}

TEST(CameraTest, TheFieldOfViewReachesTheFrustumAtOnce) {
    SmartPointer<Camera> camera = NewCamera();
    Math::Frustum wide;
    camera->SetFOV(90.0f);
    // No update runs between SetFOV and BuildFrustum, so a field of view applied only in the next
    // frame would fail here.
    camera->BuildFrustum(wide, 640, 480);
    Math::Frustum narrow;
    camera->SetFOV(10.0f);
    camera->BuildFrustum(narrow, 640, 480);
    EXPECT_EQ(camera->GetRenderCamera()->GetFOV(), 10.0f);
    // The far corners of the wide view lie farther off the axis.
    EXPECT_GT(std::abs(wide.corners[0].x) + std::abs(wide.corners[7].x),
              std::abs(narrow.corners[0].x) + std::abs(narrow.corners[7].x));
    camera->Dispose();
}

TEST(CameraTest, TheStreamRoundTripsByteForByte) {
    SmartPointer<Camera> camera = NewCamera(60.0f);
    camera->SetPosition(Math::Point2D(3.0f, 4.0f));
    SmartPointer<Camera> loaded = ObjectTest::RoundTrip(*camera);
    ASSERT_TRUE(loaded);
    // Comparing the saved bytes covers each field that Save writes. A field left out by Save would
    // go unnoticed, so the field of view is also checked on its own.
    EXPECT_EQ(ObjectTest::SavedBytes(*loaded), ObjectTest::SavedBytes(*camera));
    EXPECT_EQ(loaded->GetRenderCamera()->GetFOV(), 60.0f);
    camera->Dispose();
    loaded->Dispose();
}

TEST(CameraTest, TheTableFollowsTheGameObjectTable) {
    // MethodNames skips the heading entry, so names[0] is scriptMethods[1].
    const std::vector<std::string> names = ObjectTest::MethodNames(Camera::scriptMethods.data());
    // 105 entries come before the list compared below, which has 9: 105 + 9 = 114. Inserting a
    // method earlier shifts the positions checked here.
    ASSERT_EQ(names.size(), 114u);
    EXPECT_STREQ(Camera::scriptMethods[0].name, "Camera");
    EXPECT_EQ(names[0], "ObjectFunction");
    EXPECT_EQ(names[1], "Mount");
    EXPECT_EQ(names[104], "GetNetworkOwner");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 105, names.end()),
              (std::vector<std::string>{"SaveNetworkData", "LoadNetworkData", "AddManagedObject", "SetFOV",
                                        "GetFOV", "UpdateFromKeyboard", "MakeActiveListener",
                                        "IsActiveListener", "Clone"}));
}

}  // namespace
