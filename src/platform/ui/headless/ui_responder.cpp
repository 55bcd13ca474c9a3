/*
 * Plays the user for boxes, dialogs and the colour chooser out of one process-wide list of
 * answers. New answers go to the back and the first match by kind and key is taken out, so older
 * ones win. A dialog answer gathers steps through its number until it is taken; the steps then
 * become messages to the dialog's controls and procedure. A box, modal dialog or colour request
 * without an answer is counted and gets a default or a cancel, while a modeless dialog simply
 * stays open. The shared state takes no lock, so callers have to stay on one thread.
 */
#include "platform/ui/headless/ui_responder.h"

#include <array>
#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/ui/internal/ui_core.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

namespace {

enum class StepKind { Text, Check, Send, Press, Look };

// The kind decides which fields count: Text uses text, Check keeps its state in wParam, Send uses
// message with both parameters, Press needs the control alone, and Look uses just its function.
struct Step {
    StepKind kind;
    int control;
    std::string text;
    uint32_t message;
    UiWParam wParam;
    UiLParam lParam;
    std::function<void()> look {}; // a Look step's
};

enum class Kind { Box, Dialog, Color };

// The button is read for boxes and the colour chooser, the steps for dialogs alone. The number is
// what later calls use to add steps.
struct Answer {
    int number;
    Kind kind;
    std::string key;
    int button;
    std::vector<Step> steps;
    bool hasColors = false; // a colour answer that names the custom colours
    std::array<uint32_t, kUiCustomColors> colors {};
    bool hasPicked = false; // a colour answer that picks a colour of its own
    uint32_t picked = 0;
};

// Messages a step may cause are handled before the next step; a procedure that keeps posting to
// itself is cut off here rather than hanging the run.
constexpr int kPumpLimit = 10000;

// Process-wide: the answers queued for the program's dialogs when headless.
std::vector<Answer> g_answers;
// Process-wide: answer numbers count up for the whole run.
int g_nextNumber = 1;
// Process-wide: counts the dialogs the responder answered by default in the run.
int g_defaults = 0;
// Process-wide: every box shown since the last clear, for tests.
std::vector<std::string> g_boxes;

struct ColorRequest {
    bool asked = false;
    uint32_t initial = 0;
    std::array<uint32_t, kUiCustomColors> custom {};
    std::string caption;
};
// Process-wide: the last colour request the headless backend answered, for tests.
ColorRequest g_lastColor;

// Compares without regard to case for A to Z only; other bytes must be equal. Both strings must
// end together: key "Sav" against "Save" leaves the loop at 3, where the text still has an "e", so
// it fails. An empty key matches an empty text, but a null text matches nothing.
bool sameText(const std::string& key, const char* text)
{
    if (!text)
        return false;
    size_t i = 0;
    for (; i < key.size() && text[i]; ++i) {
        char a = key[i];
        char b = text[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return i == key.size() && text[i] == '\0';
}

bool matches(const Answer& answer, Kind kind, const char* first, const char* second)
{
    return answer.kind == kind && (answer.key == "*" || sameText(answer.key, first) || sameText(answer.key, second));
}

// Removes and returns the first matching answer.
bool takeAnswer(Kind kind, const char* first, const char* second, Answer* out)
{
    for (auto it = g_answers.begin(); it != g_answers.end(); ++it) {
        if (matches(*it, kind, first, second)) {
            *out = std::move(*it);
            // Erasing invalidates the iterator, so the search has to stop here. The answer was
            // moved out beforehand and belongs to the caller.
            g_answers.erase(it);
            return true;
        }
    }
    return false;
}

int queue(Kind kind, const char* key, int button)
{
    if (!key)
        return 0;
    try {
        // Copying the key can run out of memory as well as growing the list, so both happen inside
        // the try.
        g_answers.push_back(Answer {g_nextNumber, kind, key, button, {}});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // The counter moves on only after the answer is stored, so a failed call uses up no number.
    // The first answer gets 1, which leaves 0 free to mean failure.
    return g_nextNumber++;
}

int addStep(int number, Step step)
{
    for (Answer& answer : g_answers) {
        // The number of a box or colour answer is refused, and so is that of a dialog answer
        // already taken, since it has left the list.
        if (answer.number == number && answer.kind == Kind::Dialog) {
            try {
                answer.steps.push_back(std::move(step));
            } catch (const std::bad_alloc&) {
                return 0;
            }
            return 1;
        }
    }
    return 0;
}

std::string captionOf(UiWindow* window)
{
    char caption[256];
    Ui_GetWindowText(window, caption, sizeof caption);
    return caption;
}

// The liveness test comes first: a procedure may have destroyed the dialog, and only a live one is
// asked whether it has ended.
bool ended(UiWindow* dialog) { return !Ui_IsWindow(dialog) || Ui_DialogEnded(dialog); }

// The texts of the controls Tab does not reach (the labels, a question's text), quoted, one
// after the other: what a reader of the log needs to know what was answered.
std::string questionOf(UiWindow* dialog)
{
    std::string out;
    for (UiWindow* child : dialog->children) {
        if (!Ui_IsWindow(child) || (Ui_GetStyle(child) & kWsTabStop) || captionOf(child).empty())
            continue;
        // Each text brings its own leading space, so two labels give ' "Delete?" "a.txt"' and the
        // log line reads properly even when there are none.
        out += " \"" + captionOf(child) + "\"";
    }
    return out;
}

// Handles the messages that are waiting, as the dialog's own loop would.
void pump(UiWindow* dialog)
{
    UiMsg msg {};
    // The dialog is checked again before each message, because the one just handled may have
    // closed it. Messages still waiting then stay in the queue for the loop outside.
    for (int i = 0; i < kPumpLimit && !ended(dialog); ++i) {
        if (!Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove))
            return;
        if (msg.message == kWmQuit) {
            // Peeking removed the quit request, so it is posted again for the outer loop;
            // otherwise the program would miss it. Ending the dialog with -1 also stops the
            // remaining steps and the default press.
            Ui_PostQuitMessage(static_cast<int>(msg.wParam));
            Ui_EndDialog(dialog, -1);
            return;
        }
        if (Ui_CallMsgFilter(&msg, kMsgfDialogBox))
            continue;
        // A message the dialog code has handled itself must not be dispatched a second time.
        if (!Ui_IsDialogMessage(dialog, &msg)) {
            Ui_TranslateMessage(&msg);
            Ui_DispatchMessage(&msg);
        }
    }
}

// Imitates a click by sending the command straight to the dialog procedure. The control need not
// exist: the id is still sent, with a null handle in lParam.
void press(UiWindow* dialog, int control)
{
    UiWindow* item = Ui_GetDlgItem(dialog, control);
    Ui_SendMessage(dialog, kWmCommand, static_cast<UiWParam>(Ui_MakeParam(static_cast<uint32_t>(control), kBnClicked)),
                   reinterpret_cast<UiLParam>(item));
}

void play(UiWindow* dialog, const Step& step)
{
    if (step.kind == StepKind::Look) {
        step.look();
        return;
    }
    UiWindow* item = Ui_GetDlgItem(dialog, step.control);
    // Press is let through without a control, so an answer can send Cancel to a dialog that has no
    // such button. The other kinds need a real control; a missing one is reported and the step
    // skipped, and later steps still run.
    if (step.kind != StepKind::Press && !item) {
        std::fprintf(stderr, "[dialog %s] answer names control %d, which the dialog does not have\n",
                     Ui_DialogName(dialog), step.control);
        return;
    }
    switch (step.kind) {
    case StepKind::Text:
        Ui_SetWindowText(item, step.text.c_str());
        // The change notice is sent after the text is set, so a procedure that reads the control
        // on this notice finds the new text.
        Ui_SendMessage(dialog, kWmCommand,
                       static_cast<UiWParam>(Ui_MakeParam(static_cast<uint32_t>(step.control), kEnChange)),
                       reinterpret_cast<UiLParam>(item));
        break;
    case StepKind::Check:
        // The state is set before the click is reported, so the procedure reads the new state when
        // it handles the command.
        Ui_SendMessage(item, kBmSetCheck, step.wParam, 0);
        press(dialog, step.control);
        break;
    case StepKind::Send:
        Ui_SendMessage(item, step.message, step.wParam, step.lParam);
        break;
    case StepKind::Press:
    case StepKind::Look:
        press(dialog, step.control);
        break;
    }
}

// Presses the default button, then Cancel, then gives up with -1: a dialog always ends.
void finish(UiWindow* dialog, bool answered)
{
    int defaultId = Ui_GetDialogDefaultId(dialog);
    // A default the program expects (the start banner's OK) is counted, not said: standard error
    // is a batch run's place for failures and losses.
    if (!answered) {
        // Counted only when no answer was found; a dialog whose answer ran out of steps also gets
        // its default pressed, but silently.
        ++g_defaults;
        if (!Ui_DialogDefaultExpected(dialog))
            std::fprintf(stderr, "[dialog %s \"%s\"]%s not answered: pressed %d\n", Ui_DialogName(dialog),
                         captionOf(dialog).c_str(), questionOf(dialog).c_str(), defaultId);
    }
    press(dialog, defaultId);
    // A procedure may close the dialog through a posted message, so the queue is drained before
    // judging whether the press worked.
    pump(dialog);
    if (ended(dialog))
        return;
    std::fprintf(stderr, "[dialog %s] still open after button %d: pressed %d\n", Ui_DialogName(dialog), defaultId,
                 kIdCancel);
    press(dialog, kIdCancel);
    pump(dialog);
    if (ended(dialog))
        return;
    std::fprintf(stderr, "[dialog %s] still open: ended with -1\n", Ui_DialogName(dialog));
    Ui_EndDialog(dialog, -1);
}

} // namespace

int UiResponder_AnswerBox(const char* key, int button) { return queue(Kind::Box, key, button); }

int UiResponder_AnswerDialog(const char* key) { return queue(Kind::Dialog, key, 0); }

int UiResponder_AnswerColor(int button, const uint32_t custom[kUiCustomColors], const uint32_t* picked)
{
    int number = queue(Kind::Color, "*", button);
    if (number && custom) {
        // A successful queue call appends, so the last element is the answer just made. The number
        // is tested first because after a failure the last element would be another answer, or
        // none.
        Answer& answer = g_answers.back();
        answer.hasColors = true;
        for (int i = 0; i < kUiCustomColors; ++i)
            answer.colors[static_cast<size_t>(i)] = custom[i];
    }
    if (number && picked) {
        g_answers.back().hasPicked = true;
        g_answers.back().picked = *picked;
    }
    return number;
}

int UiResponder_SetText(int answer, int controlId, const char* text)
{
    return addStep(answer, Step {StepKind::Text, controlId, text ? text : "", 0, 0, 0});
}

int UiResponder_SetCheck(int answer, int controlId, int state)
{
    return addStep(answer, Step {StepKind::Check, controlId, "", 0, static_cast<UiWParam>(state), 0});
}

int UiResponder_Send(int answer, int controlId, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    return addStep(answer, Step {StepKind::Send, controlId, "", message, wParam, lParam});
}

int UiResponder_Press(int answer, int controlId)
{
    return addStep(answer, Step {StepKind::Press, controlId, "", 0, 0, 0});
}

int UiResponder_Look(int answer, std::function<void()> look)
{
    // An empty function is refused here because playing the step calls it without a further test.
    if (!look)
        return 0;
    Step step {StepKind::Look, 0, "", 0, 0, 0};
    step.look = std::move(look);
    return addStep(answer, std::move(step));
}

int UiResponder_Pending() { return static_cast<int>(g_answers.size()); }

void UiResponder_Clear()
{
    // The number counter is left running, so a number kept from before the clear can never reach a
    // newer answer.
    g_answers.clear();
    g_defaults = 0;
    g_boxes.clear();
    g_lastColor = ColorRequest {};
}

int UiResponder_LastColorRequest(uint32_t* initial, uint32_t custom[kUiCustomColors])
{
    if (!g_lastColor.asked)
        return 0;
    if (initial)
        *initial = g_lastColor.initial;
    // Either output may be null. The null test sits in the loop condition, so a missing array just
    // skips the copy.
    for (int i = 0; custom && i < kUiCustomColors; ++i)
        custom[i] = g_lastColor.custom[static_cast<size_t>(i)];
    return 1;
}

std::string UiResponder_LastColorCaption() { return g_lastColor.caption; }

int UiResponder_DefaultCount() { return g_defaults; }

std::vector<std::string> UiResponder_Boxes() { return g_boxes; }

int UiResponder_MessageBox(const char* text, const char* caption, uint32_t type)
{
    // Recorded before the search for an answer, so the list holds answered and defaulted boxes
    // alike, in the order shown.
    g_boxes.push_back(std::string("[") + (caption ? caption : "") + "] " + (text ? text : ""));
    Answer answer;
    if (takeAnswer(Kind::Box, caption, text, &answer))
        return answer.button;
    int button = Ui_MessageBoxDefaultAnswer(type);
    ++g_defaults;
    std::fprintf(stderr, "[%s] %s (answered %d)\n", caption ? caption : "", text ? text : "", button);
    return button;
}

UiResult UiResponder_RunDialog(UiWindow* dialog)
{
    // Messages waiting from the dialog's creation run first. If they already end it, no answer is
    // taken and it stays queued for a later dialog.
    pump(dialog);
    Answer answer;
    bool answered = !ended(dialog) && takeAnswer(Kind::Dialog, Ui_DialogName(dialog), captionOf(dialog).c_str(), &answer);
    if (answered) {
        // The answer has left the shared list by now, so a step that opens another box or queues
        // answers can change that list without disturbing this loop.
        for (const Step& step : answer.steps) {
            if (ended(dialog))
                break;
            play(dialog, step);
            pump(dialog);
        }
    }
    if (!ended(dialog))
        finish(dialog, answered);
    // A destroyed window has no result left to read, so it yields -1.
    return Ui_IsWindow(dialog) ? Ui_DialogResult(dialog) : -1;
}

int UiResponder_ServeModeless()
{
    for (UiWindow* dialog = Ui_NextDialogWindow(nullptr); dialog; dialog = Ui_NextDialogWindow(dialog)) {
        // Modal dialogs are served by their own run, so taking an answer for them here would steal
        // it.
        if (dialog->dialog->modal || Ui_DialogEnded(dialog))
            continue;
        Answer answer;
        if (!takeAnswer(Kind::Dialog, Ui_DialogName(dialog), captionOf(dialog).c_str(), &answer))
            continue;
        for (const Step& step : answer.steps) {
            if (ended(dialog))
                break;
            play(dialog, step);
        }
        // One dialog is served per call, since its steps may have destroyed windows that the walk
        // would go on from. Messages the steps posted are not drained here; the 1 sends the
        // caller's loop back to its queue for them.
        return 1;
    }
    return 0;
}

int UiResponder_ChooseColor(uint32_t initial, uint32_t custom[kUiCustomColors], const char* caption, uint32_t* chosen)
{
    // The request is stored before an answer is sought, so it can be read back even when the
    // chooser is cancelled.
    g_lastColor.asked = true;
    g_lastColor.initial = initial;
    g_lastColor.caption = caption ? caption : "";
    for (int i = 0; custom && i < kUiCustomColors; ++i)
        g_lastColor.custom[static_cast<size_t>(i)] = custom[i];
    Answer answer;
    if (!takeAnswer(Kind::Color, "*", nullptr, &answer)) {
        ++g_defaults;
        std::fprintf(stderr, "[colour chooser %06X] not answered: cancelled\n", static_cast<unsigned>(initial));
        return 0;
    }
    // On any button but OK the caller's custom colours and chosen colour stay untouched.
    if (answer.button != kIdOk)
        return 0;
    if (answer.hasColors && custom) {
        for (int i = 0; i < kUiCustomColors; ++i)
            custom[i] = answer.colors[static_cast<size_t>(i)];
    }
    if (chosen)
        *chosen = answer.hasPicked ? answer.picked : initial;
    return 1;
}
