#include "PAL_Error.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "PAL_MessageBox.h"

namespace PAL {
namespace {

constexpr size_t kReportBufferSize = 512;

struct ErrorContext {
    std::string callName;
    std::string enclosingFunction;
    std::string sourceFile;
    int line = 0;
};

ErrorContext g_errorContext;

std::string TextOrEmpty(const char* text) { return text ? text : ""; }

// SDL's text when the failed call was SDL's (its text was cleared with the
// context), the system's message for the code otherwise.
std::string MessageText(int code) {
    const char* sdlText = SDL_GetError();
    if (sdlText && sdlText[0] != '\0')
        return sdlText;
    return std::strerror(code);
}

}  // namespace

void SetErrorContext(const char* callName, const char* enclosingFunction, int line, const char* sourceFile) {
    g_errorContext.callName = TextOrEmpty(callName);
    g_errorContext.enclosingFunction = TextOrEmpty(enclosingFunction);
    g_errorContext.sourceFile = TextOrEmpty(sourceFile);
    g_errorContext.line = line + 1;
    SetLastError(0);
    SDL_ClearError();
}

int GetLastError() { return errno; }

void SetLastError(int code) { errno = code; }

std::string ComposeErrorReport(int code) {
    char report[kReportBufferSize];
    std::snprintf(report, sizeof(report),
                  "The \"%s\" function failed with error %d: %s\nEnclosing Function: %s\nFile: %s\nLine: %d",
                  g_errorContext.callName.c_str(), code, MessageText(code).c_str(),
                  g_errorContext.enclosingFunction.c_str(), g_errorContext.sourceFile.c_str(), g_errorContext.line);
    return report;
}

void ReportLastError(bool failed) {
    // Read first: anything called below may change errno.
    const int code = GetLastError();
    if (!failed || code == 0)
        return;
    ReportFatalError(code, ComposeErrorReport(code));
}

void ReportFatalError(int code, const std::string& text) {
    Core::ShowMessageBox("Error", text.c_str(), Core::kIconError, Core::kButtonOk);
    // Leave at once: static destructors could wait on locks held around the
    // failed call.
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace PAL
