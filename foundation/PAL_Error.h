#pragma once
// Fatal report of a failed system call: the context is recorded just before
// the guarded call, and a failure afterwards shows "Error" and ends the
// process with the error code.

namespace PAL {

void SetErrorContext(const char* callName, const char* enclosingFunction, int line, const char* sourceFile);
// The calling thread's last error code (errno-like; SDL failures set it too).
int GetLastError();
void SetLastError(int code);
// With the flag set and a non-zero last error: report and exit with the code.
void ReportLastError(bool failed);

}  // namespace PAL
