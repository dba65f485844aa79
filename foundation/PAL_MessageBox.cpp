/*
 * Shows a message box and answers the engine flag of the chosen button. ShowMessageBox turns raw
 * icon and button flags into a request, hands it to the current sink and replaces an answer that
 * is no engine flag with OK. The default sink picks SDL or standard error anew for each box, and
 * the SDL path falls back to standard error when SDL reports a failure. The installed sink is the
 * shared mutable state, guarded by a mutex.
 */
#include "PAL_MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Core {
namespace {

struct ButtonSet {
    int engineButtons;
    std::vector<MessageBoxButton> buttons;
};

// Abort is 0, so its set has the key 0 | 64 | 8 = 72, and Retry | Ignore alone also brings up
// Abort. Each list is in display order and its first entry becomes the default button. OK alone
// needs no row, being the fallback of MessageBoxButtonsFor.
const ButtonSet kButtonSets[] = {
    {kButtonOk | kButtonCancel, {kButtonOk, kButtonCancel}},
    {kButtonRetry | kButtonCancel, {kButtonRetry, kButtonCancel}},
    {kButtonAbort | kButtonRetry | kButtonIgnore, {kButtonAbort, kButtonRetry, kButtonIgnore}},
    {kButtonYes | kButtonNo, {kButtonYes, kButtonNo}},
    {kButtonYes | kButtonNo | kButtonCancel, {kButtonYes, kButtonNo, kButtonCancel}},
    {kButtonCancel | kButtonTryAgain | kButtonContinue, {kButtonCancel, kButtonTryAgain, kButtonContinue}},
};

const char* ButtonLabel(MessageBoxButton button) {
    switch (button) {
        case kButtonAbort:
            return "Abort";
        case kButtonCancel:
            return "Cancel";
        case kButtonContinue:
            return "Continue";
        case kButtonIgnore:
            return "Ignore";
        case kButtonNo:
            return "No";
        case kButtonOk:
            return "OK";
        case kButtonRetry:
            return "Retry";
        case kButtonTryAgain:
            return "Try Again";
        case kButtonYes:
            return "Yes";
    }
    return "OK";
}

// Only single flags count as answers: 0 is valid because it is Abort, while a combination such as
// Yes | No (272) is not.
bool IsEngineResult(int result) {
    switch (result) {
        case kButtonAbort:
        case kButtonCancel:
        case kButtonContinue:
        case kButtonIgnore:
        case kButtonNo:
        case kButtonOk:
        case kButtonRetry:
        case kButtonTryAgain:
        case kButtonYes:
            return true;
        default:
            return false;
    }
}

MessageBoxIcon IconFor(int iconKind) {
    switch (iconKind) {
        case kIconInformation:
        case kIconWarning:
        case kIconError:
        case kIconQuestion:
            return static_cast<MessageBoxIcon>(iconKind);
        default:
            return kIconNone;
    }
}

// Passing null to a %s conversion is undefined, so null prints as empty text.
const char* SafeText(const char* text) { return text ? text : ""; }

// Without a screen to show it, a box is printed and answers its default
// button, the first one, as pressing Enter would.
int PrintToStandardError(const MessageBoxRequest& request) {
    std::fprintf(stderr, "%s\n%s\n", SafeText(request.caption), SafeText(request.text));
    std::fflush(stderr);
    return request.buttons.empty() ? kButtonOk : request.buttons.front();
}

Uint32 SdlIconFlags(MessageBoxIcon icon) {
    switch (icon) {
        case kIconWarning:
            return SDL_MESSAGEBOX_WARNING;
        case kIconError:
            return SDL_MESSAGEBOX_ERROR;
        // SDL has no question icon: a question informs.
        case kIconInformation:
        case kIconQuestion:
            return SDL_MESSAGEBOX_INFORMATION;
        default:
            return 0;
    }
}

// The buttons carry their engine flags as identifiers; a box closed without
// a button answers -1, which ShowMessageBox reads as OK.
int ShowWithSdl(const MessageBoxRequest& request) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (MessageBoxButton button : request.buttons)
        buttons.push_back({0, static_cast<int>(button), ButtonLabel(button)});
    // front() on an empty vector is undefined, hence the check; Return then presses the first
    // button, the same one the printed form answers.
    if (!buttons.empty())
        buttons.front().flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;

    SDL_MessageBoxData data{};
    data.flags = SdlIconFlags(request.icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.title = SafeText(request.caption);
    data.message = SafeText(request.text);
    data.numbuttons = static_cast<int>(buttons.size());
    // SDL gets a pointer into the vector, so buttons must not grow or go away before the box
    // returns.
    data.buttons = buttons.data();

    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0)
        return PrintToStandardError(request);
    return pressed;
}

// Only the exact value "1" counts; the variable is looked up again for each box.
bool IsHeadless() {
    const char* headless = std::getenv("QUARROW_HEADLESS");
    return headless && std::strcmp(headless, "1") == 0;
}

int ShowWithDefaultSink(const MessageBoxRequest& request) {
    return IsHeadless() ? PrintToStandardError(request) : ShowWithSdl(request);
}

std::mutex g_sinkMutex;
MessageBoxSink g_sink;

// Returns a copy so that the lock is released before the box waits for an answer; a sink can then
// call SetMessageBoxSink or show another box without deadlock.
MessageBoxSink CurrentSink() {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    return g_sink ? g_sink : MessageBoxSink(ShowWithDefaultSink);
}

}  // namespace

void SetMessageBoxSink(MessageBoxSink sink) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_sink = std::move(sink);
}

std::vector<MessageBoxButton> MessageBoxButtonsFor(int engineButtons) {
    for (const ButtonSet& set : kButtonSets) {
        // The whole combination must match: OK | Cancel (34) finds its row, but with Retry added
        // (98) it finds none and shows OK alone.
        if (set.engineButtons == engineButtons)
            return set.buttons;
    }
    return {kButtonOk};
}

int ShowMessageBox(const char* caption, const char* text, int iconKind, int engineButtons) {
    // The request borrows caption and text, so both must stay valid until the sink returns.
    const MessageBoxRequest request{caption, text, IconFor(iconKind), MessageBoxButtonsFor(engineButtons)};
    const int result = CurrentSink()(request);
    return IsEngineResult(result) ? result : kButtonOk;
}

}  // namespace Core
