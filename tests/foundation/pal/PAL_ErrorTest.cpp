/*
 * These tests cover how a failed system or SDL call is reported. The code under test first records
 * a context, which names the call and its place and clears the last error. The call then sets an
 * error code, and reporting composes a text, shows it and ends the process with that code. The
 * text is checked directly, while the reports that end the process run in death tests, where a
 * child process exits and its stderr is matched.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "PAL_Error.h"
#include "PAL_MessageBox.h"

namespace {

class ErrorReportTest : public ::testing::Test {
protected:
    // The report must never reach a real message box here.
    void SetUp() override { setenv("QUARROW_HEADLESS", "1", 1); }
};

// EXPECT_EXIT treats its text as a regular expression, so characters with a special meaning get a
// backslash: "Core_File.cpp" becomes "Core_File\.cpp" and its dot matches just a dot.
std::string EscapeForRegex(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

TEST_F(ErrorReportTest, ContextClearsTheLastError) {
    PAL::SetLastError(EACCES);
    EXPECT_EQ(PAL::GetLastError(), EACCES);
    // Clearing matters because a code left over from an earlier call would otherwise be blamed on
    // the next one.
    PAL::SetErrorContext("open", "Core::DiskFile::Open", 10, "Core_File.cpp");
    EXPECT_EQ(PAL::GetLastError(), 0);
}

TEST_F(ErrorReportTest, NothingHappensWithoutAFailureOrACode) {
    // The context has just cleared the code, so a reported failure finds nothing to show. Below, a
    // code is set but the flag says there was no failure. Reaching the end proves that neither
    // call ended the process.
    PAL::SetErrorContext("SDL_CreateWindow", "PAL::Window::Create", 10, "PAL_Window.cpp");
    PAL::ReportLastError(true);

    PAL::SetLastError(ENOENT);
    PAL::ReportLastError(false);
    SUCCEED();
}

TEST_F(ErrorReportTest, ReportNamesCallCodeFunctionFileAndNextLine) {
    // The report adds one to the given line, 41 to 42, so the context belongs on the line directly
    // above the call it describes.
    PAL::SetErrorContext("open", "Core::DiskFile::Open", 41, "Core_File.cpp");
    EXPECT_EQ(PAL::ComposeErrorReport(ENOENT),
              "The \"open\" function failed with error 2: No such file or directory\n"
              "Enclosing Function: Core::DiskFile::Open\n"
              "File: Core_File.cpp\n"
              "Line: 42");
}

TEST_F(ErrorReportTest, FailedSdlCallsShowSdlsText) {
    PAL::SetErrorContext("SDL_GL_CreateContext", "Renderer::OGLRenderer::Create", 7, "Renderer_OGLRenderer.cpp");
    // Must come after the context, which drops older SDL text. Code 1 alone would read "Operation
    // not permitted", but the SDL text takes its place.
    SDL_SetError("Could not create GL context");
    EXPECT_EQ(PAL::ComposeErrorReport(1),
              "The \"SDL_GL_CreateContext\" function failed with error 1: Could not create GL context\n"
              "Enclosing Function: Renderer::OGLRenderer::Create\n"
              "File: Renderer_OGLRenderer.cpp\n"
              "Line: 8");
    // A new context forgets the old SDL text.
    PAL::SetErrorContext("open", "F", 1, "f.cpp");
    EXPECT_NE(PAL::ComposeErrorReport(1).find(": Operation not permitted\n"), std::string::npos);
}

TEST_F(ErrorReportTest, LongReportsAreCutAt511Characters) {
    // The long function name comes after the call name and code, so the cut removes the tail and
    // the most useful part stays.
    const std::string longName(2000, 'n');
    PAL::SetErrorContext("open", longName.c_str(), 1, "f.cpp");
    const std::string report = PAL::ComposeErrorReport(ENOENT);
    EXPECT_EQ(report.size(), 511u);
    EXPECT_EQ(report.rfind("The \"open\" function failed with error 2", 0), 0u);
}

TEST_F(ErrorReportTest, MissingContextTextsReadAsEmpty) {
    PAL::SetErrorContext(nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(PAL::ComposeErrorReport(ENOENT),
              "The \"\" function failed with error 2: No such file or directory\n"
              "Enclosing Function: \nFile: \nLine: 1");
}

using ErrorReportDeathTest = ErrorReportTest;

TEST_F(ErrorReportDeathTest, FailureShowsTheReportAndExitsWithTheCode) {
    // In this style the child starts the test program afresh and runs this test again up to the
    // death statement, instead of continuing from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string expected =
        "Error\n"
        "The \"open\" function failed with error 13: Permission denied\n"
        "Enclosing Function: Core::DiskFile::Open\n"
        "File: Core_File.cpp\n"
        "Line: 42\n";
    // With no sink set and the headless variable on, the caption and the report appear on stderr,
    // where they are matched. The exit status must equal the error code, 13.
    EXPECT_EXIT(
        {
            setenv("QUARROW_HEADLESS", "1", 1);
            Core::SetMessageBoxSink(nullptr);
            PAL::SetErrorContext("open", "Core::DiskFile::Open", 41, "Core_File.cpp");
            PAL::SetLastError(EACCES);
            PAL::ReportLastError(true);
        },
        ::testing::ExitedWithCode(EACCES), EscapeForRegex(expected));
}

TEST_F(ErrorReportDeathTest, FailureGoesThroughTheMessageBoxAsAnError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Core::SetMessageBoxSink([](const Core::MessageBoxRequest& request) {
                const bool asked = std::string(request.caption) == "Error" && request.icon == Core::kIconError &&
                                   request.buttons == std::vector<Core::MessageBoxButton>{Core::kButtonOk};
                // The sink runs in the child, so its verdict travels back to the parent as text on
                // stderr.
                fprintf(stderr, "%s\n", asked ? "error box" : "wrong box");
                return static_cast<int>(Core::kButtonOk);
            });
            PAL::SetErrorContext("SDL_GL_SetSwapInterval", "Renderer::OGLRenderer::SetVSync", 5, "R.cpp");
            PAL::SetLastError(ENOTSUP);
            PAL::ReportLastError(true);
        },
        ::testing::ExitedWithCode(ENOTSUP), "error box");
}

}  // namespace
