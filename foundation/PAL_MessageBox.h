#pragma once
// The engine's message box. Boxes go through a process-wide sink: SDL by
// default (falling back to stderr when SDL cannot show one), a stderr printer
// when QUARROW_HEADLESS=1 is set, or a sink installed by tests.

#include <functional>
#include <vector>

namespace Core {

// Engine button and result flags.
enum MessageBoxButton {
    kButtonAbort = 0,
    kButtonCancel = 2,
    kButtonContinue = 4,
    kButtonIgnore = 8,
    kButtonNo = 16,
    kButtonOk = 32,
    kButtonRetry = 64,
    kButtonTryAgain = 128,
    kButtonYes = 256,
};

// Icon kinds: 1 information, 2 warning, 3 error, 4 question, else none.
enum MessageBoxIcon { kIconNone = 0, kIconInformation = 1, kIconWarning = 2, kIconError = 3, kIconQuestion = 4 };

struct MessageBoxRequest {
    const char* caption;
    const char* text;
    MessageBoxIcon icon;
    std::vector<MessageBoxButton> buttons;  // in display order
};

// Shows the box and answers the engine flag of the button pressed.
using MessageBoxSink = std::function<int(const MessageBoxRequest&)>;

// Installs a sink; an empty function restores the default.
void SetMessageBoxSink(MessageBoxSink sink);

// The buttons a set of engine flags shows; unknown sets show OK alone.
std::vector<MessageBoxButton> MessageBoxButtonsFor(int engineButtons);

int ShowMessageBox(const char* caption, const char* text, int iconKind, int engineButtons);

}  // namespace Core
