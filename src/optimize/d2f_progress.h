#pragma once
// The progress window "D2F_ABORT" of the draws-to-flash searches and automatic runs: a modeless
// window over the main window with one line of progress text and an Abort button. Any command
// from the window sets the run's abort request, which the walks look at between their steps.
//
// Caption   the title text until a layer is named, then the caption format filled with the
//           layer's number + 1.
// Nesting   an automatic run keeps its window open per layer while the conversion engine inside
//           it shows its own texts in the same window; when the inner user closes, the outer
//           texts come back. The abort request is cleared only when the outermost user opens the
//           window, so an abort seen by the engine also ends the automatic run around it.
// Macros    while a macro plays the window is not shown and abort requests are not taken.
// Headless  without a main window there is no window; the request comes from the module's
//           services table (Opt_Services().d2fAbortPoll), whose own answer is "go on".
#include <cstdint>
#include <string>

struct UiWindow;
struct Workspace;

class D2fProgress {
public:
    // Opens (or takes over) the window with the catalogue texts of module 151: the title, the
    // caption format ("%d": the layer's number + 1) and the progress format (one or two "%d").
    D2fProgress(Workspace* w, int title, int captionFormat, int progressFormat);
    ~D2fProgress();
    D2fProgress(const D2fProgress&) = delete;
    D2fProgress& operator=(const D2fProgress&) = delete;

    // The progress text: a catalogue text, or the progress format filled with the two numbers
    // (the second left out when the format takes one).
    void text(int module, int number);
    // The caption filled with the layer's number + 1 and the progress text with `first` and
    // `second` (both already counted from 1; -1 for none).
    void layer(int32_t captionNumber, int32_t first, int32_t second);
    // The caption alone (the engine names its layer without changing the text).
    void caption(int32_t captionNumber);

private:
    struct Saved;
    Workspace* w_;
    Saved* saved_;
};

// True when an abort request is pending: never while a macro plays; otherwise the window's waiting
// messages are handled first (through the services table).
bool D2f_AbortRequested(Workspace* w);

// The window's own answer to the services table: its waiting messages handled, 1 when its Abort
// (or any other command of it) was given.
int D2f_PollProgressWindow(Workspace* w);

// The window (null when none is shown), its caption and progress text (tests, the screenshots).
UiWindow* D2f_ProgressWindow(Workspace* w);
std::string D2f_ProgressCaption(Workspace* w);
std::string D2f_ProgressText(Workspace* w);

// Control ids of the window.
constexpr int kD2fAbortButton = 5001;
constexpr int kD2fProgressText = 5002;
