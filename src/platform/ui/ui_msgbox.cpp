/*
 * Runs each system message box through one chain and returns the identifier of the chosen button.
 * Ui_SystemMessageBox first counts the box, then offers it to the installed override, then to the
 * responder while the unattended check answers nonzero, and last to the backend. The override, the
 * check and the tally are process-wide state, so a caller that swaps a function in temporarily has
 * to put back the previous one it was handed.
 */
#include "platform/ui/ui_msgbox.h"

#include <string>

#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_backend.h"

namespace {

UiMessageBoxFn g_override = nullptr;
UiUnattendedFn g_unattended = nullptr;

// Process-wide: the boxes of the whole run, as one screen shows them one after another.
struct BoxTally {
    int shown = 0;
    int errors = 0;
    std::string last;
};
BoxTally g_tally;

void tally(const char* text, uint32_t type)
{
    ++g_tally.shown;
    // The whole icon field is compared, not one bit: kMbIconExclamation (0x30) also contains the
    // 0x10 of kMbIconStop and would otherwise count as an error.
    if ((type & 0xF0) == kMbIconStop)
        ++g_tally.errors;
    g_tally.last = text ? text : "";
}

} // namespace

int Ui_MessageBoxButtons(uint32_t type, int buttons[3])
{
    switch (type & 0xF) {
    case kMbOkCancel:
        buttons[0] = kIdOk, buttons[1] = kIdCancel;
        return 2;
    case kMbAbortRetryIgnore:
        buttons[0] = kIdAbort, buttons[1] = kIdRetry, buttons[2] = kIdIgnore;
        return 3;
    case kMbYesNoCancel:
        buttons[0] = kIdYes, buttons[1] = kIdNo, buttons[2] = kIdCancel;
        return 3;
    case kMbYesNo:
        buttons[0] = kIdYes, buttons[1] = kIdNo;
        return 2;
    case kMbRetryCancel:
        buttons[0] = kIdRetry, buttons[1] = kIdCancel;
        return 2;
    default:
        buttons[0] = kIdOk;
        return 1;
    }
}

int Ui_MessageBoxDefaultAnswer(uint32_t type)
{
    int buttons[3] = {};
    int count = Ui_MessageBoxButtons(type, buttons);
    int wanted = 0;
    if ((type & 0xF00) == kMbDefButton2)
        wanted = 1;
    else if ((type & 0xF00) == kMbDefButton3)
        wanted = 2;
    // With type 0x103 the set is Yes, No, Cancel and wanted is 1, so the answer is kIdNo. With
    // 0x204 the set has only two buttons while wanted is 2, so the answer falls back to kIdYes.
    return wanted < count ? buttons[wanted] : buttons[0];
}

UiMessageBoxFn Ui_SetMessageBoxBackend(UiMessageBoxFn backend)
{
    UiMessageBoxFn previous = g_override;
    g_override = backend;
    return previous;
}

int Ui_SystemMessageBox(UiWindow* owner, const char* text, const char* caption, uint32_t type)
{
    // Counted before anyone answers, so boxes taken by the override or the responder are in the
    // tally too.
    tally(text, type);
    if (g_override) {
        if (int answer = g_override(owner, text, caption, type))
            return answer;
    }
    if (Ui_IsUnattended())
        return UiResponder_MessageBox(text, caption, type);
    return Ui_GetBackend()->MessageBox(owner, text, caption, type);
}

UiUnattendedFn Ui_SetUnattendedCheck(UiUnattendedFn check)
{
    UiUnattendedFn previous = g_unattended;
    g_unattended = check;
    return previous;
}

int Ui_IsUnattended() { return g_unattended && g_unattended() ? 1 : 0; }

int Ui_MessageBoxesShown() { return g_tally.shown; }

int Ui_ErrorBoxesShown() { return g_tally.errors; }

// The pointer refers to the tally's own string, so the next box may invalidate it; copy the text
// to keep it.
const char* Ui_LastMessageBoxText() { return g_tally.last.c_str(); }
