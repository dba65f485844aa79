/*
 * Checks how numeric button and icon codes become message boxes, and how the pressed button
 * becomes a number again. The fixture installs a sink that stores each request in boxes and
 * returns answer, so a test picks an answer, shows a box and reads what was recorded. The last two
 * tests remove the sink and capture stderr instead, because the box is then printed and answered
 * without a user.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PAL_MessageBox.h"

namespace {

using Core::MessageBoxButton;
using Buttons = std::vector<MessageBoxButton>;

struct RecordedBox {
    std::string caption;
    std::string text;
    Core::MessageBoxIcon icon;
    Buttons buttons;
};

// Records every box and answers a chosen value, as if that button was pressed.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TearDown leaves this set; the tests that drop the sink rely on it to get a printed box.
        setenv("QUARROW_HEADLESS", "1", 1);
        // The sink captures this, so TearDown has to remove it before the fixture is destroyed. It
        // reads answer at each call, which lets a test change the answer between boxes.
        Core::SetMessageBoxSink([this](const Core::MessageBoxRequest& request) {
            boxes.push_back({request.caption, request.text, request.icon, request.buttons});
            return answer;
        });
    }
    void TearDown() override { Core::SetMessageBoxSink(nullptr); }

    std::vector<RecordedBox> boxes;
    int answer = Core::kButtonOk;
};

TEST_F(MessageBoxTest, ButtonSetsShowTheirButtonsInOrder) {
    struct Case {
        int engineButtons;
        Buttons shown;
    };
    // Only whole codes count, not single bits: 2 is the Cancel part of 34, yet alone it shows OK.
    const Case cases[] = {
        {32, {Core::kButtonOk}},
        {34, {Core::kButtonOk, Core::kButtonCancel}},
        {66, {Core::kButtonRetry, Core::kButtonCancel}},
        {72, {Core::kButtonAbort, Core::kButtonRetry, Core::kButtonIgnore}},
        {272, {Core::kButtonYes, Core::kButtonNo}},
        {274, {Core::kButtonYes, Core::kButtonNo, Core::kButtonCancel}},
        {134, {Core::kButtonCancel, Core::kButtonTryAgain, Core::kButtonContinue}},
        // Anything else shows OK alone.
        {99, {Core::kButtonOk}},
        {0, {Core::kButtonOk}},
        {2, {Core::kButtonOk}},
        {-1, {Core::kButtonOk}},
    };
    for (const Case& set : cases) {
        SCOPED_TRACE(set.engineButtons);
        EXPECT_EQ(Core::MessageBoxButtonsFor(set.engineButtons), set.shown);
        // The fixture lives for the whole table, so boxes from earlier rows must go before the
        // size check.
        boxes.clear();
        Core::ShowMessageBox("Caption", "Text", Core::kIconNone, set.engineButtons);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].buttons, set.shown);
    }
}

TEST_F(MessageBoxTest, AnswerIsTheFlagOfThePressedButton) {
    struct Case {
        int engineButtons;
        int pressed;
        int expected;
    };
    // A code is the sum of its buttons' flags: 134 is 128 (try again) + 4 (continue) + 2 (cancel).
    // Abort has no share in 72, which is 64 + 8, and so it answers 0.
    const Case cases[] = {
        {72, Core::kButtonAbort, 0},
        {72, Core::kButtonRetry, 64},
        {72, Core::kButtonIgnore, 8},
        {274, Core::kButtonNo, 16},
        {134, Core::kButtonTryAgain, 128},
        {134, Core::kButtonContinue, 4},
        {34, Core::kButtonCancel, 2},
        {272, Core::kButtonYes, 256},
        // A box closed without a button, or an answer no flag names, reads as OK.
        {34, -1, 32},
        {272, 3, 32},
        {32, 1000, 32},
    };
    for (const Case& box : cases) {
        SCOPED_TRACE(testing::Message() << box.engineButtons << " pressed " << box.pressed);
        answer = box.pressed;
        EXPECT_EQ(Core::ShowMessageBox("Caption", "Text", Core::kIconNone, box.engineButtons), box.expected);
    }
}

TEST_F(MessageBoxTest, IconKindsAndTexts) {
    struct Case {
        int iconKind;
        Core::MessageBoxIcon shown;
    };
    const Case cases[] = {
        {1, Core::kIconInformation}, {2, Core::kIconWarning}, {3, Core::kIconError}, {4, Core::kIconQuestion},
        {0, Core::kIconNone},        {5, Core::kIconNone},    {-3, Core::kIconNone},
    };
    for (const Case& icon : cases) {
        SCOPED_TRACE(icon.iconKind);
        boxes.clear();
        Core::ShowMessageBox("Script Error", "attempt to call a nil value", icon.iconKind, 32);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].icon, icon.shown);
        EXPECT_EQ(boxes[0].caption, "Script Error");
        EXPECT_EQ(boxes[0].text, "attempt to call a nil value");
    }
}

TEST_F(MessageBoxTest, HeadlessBoxPrintsAndAnswersTheDefaultButton) {
    Core::SetMessageBoxSink(nullptr);
    struct Case {
        int engineButtons;
        int expected;
    };
    // The default is the first button shown: Yes (256) for 272, Cancel (2) for 134. The unknown 99
    // falls back to OK alone and answers 32.
    const Case cases[] = {{32, 32}, {99, 32}, {272, 256}, {134, 2}};
    for (const Case& box : cases) {
        SCOPED_TRACE(box.engineButtons);
        testing::internal::CaptureStderr();
        const int result = Core::ShowMessageBox("Script Error", "line 3: boom", Core::kIconError, box.engineButtons);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Script Error\nline 3: boom\n");
        EXPECT_EQ(result, box.expected);
    }
    // Still empty, so the removed sink was not called.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MessageBoxTest, MissingTextsPrintEmpty) {
    Core::SetMessageBoxSink(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Core::ShowMessageBox(nullptr, nullptr, Core::kIconNone, 32), 32);
    // One line break each for caption and text, which a null pointer leaves empty.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n\n");
}

}  // namespace
