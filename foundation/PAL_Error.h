#pragma once
// Fatal report of a failed system call: the context is recorded just before
// the guarded call, and a failure afterwards shows "Error" and ends the
// process with the error code.
//
//     PAL::SetErrorContext("SDL_GL_CreateContext", "Renderer::OGLRenderer::Create", __LINE__, __FILE__);
//     context = SDL_GL_CreateContext(window);
//     PAL::ReportLastError(context == nullptr);
//
// The last error is the thread's errno. SDL sets no code of its own: a
// guarded SDL call that failed with errno still 0 sets one with SetLastError,
// and the report then shows SDL's error text in place of the system's.

#include <string>

namespace PAL {

// Stores the context process-wide (the line plus 1) and clears the calling
// thread's last error and SDL's error text.
void SetErrorContext(const char* callName, const char* enclosingFunction, int line, const char* sourceFile);
// The calling thread's last error code (errno).
int GetLastError();
void SetLastError(int code);
// With the flag set and a non-zero last error: report and exit with the code.
void ReportLastError(bool failed);
// Shows "Error" with the text and exits with the code, whatever the context.
[[noreturn]] void ReportFatalError(int code, const std::string& text);

// The report ReportLastError shows for a code (at most 511 characters).
std::string ComposeErrorReport(int code);

}  // namespace PAL
