#pragma once
// The real workstation on the desktop backend (Qt on an X server, Xvfb in the test runs), driven
// by a script of steps with synthetic input.
//
// A script is a list of steps. Each step waits until its condition holds, then acts. The steps
// run from a timer inside the workstation's own message loop, so an action that opens a modal
// dialog stays blocked in that dialog's loop while the next steps run on top of it (they find the
// dialog, type into it, press its buttons). The run starts App_Main as the program's entry does,
// answers the start-up banner, runs the steps in order and then closes the main window through
// its close box; the session ends when App_Main returns.
//
// Waiting is on state only: a step is retried on every tick of the loop until its condition
// holds. A step that never gets ready ends the run after kDeskGiveUpTicks ticks, naming the step
// in failure(); that guard keeps a broken build from hanging the suite and is no measure of time.
//
// Message boxes are answered by the session: each shown box's caption and text is kept in
// boxes() and the box takes its default button, unless a step's condition looks for it first
// (Desk_MessageBox) and answers it itself.
#include <QImage>
#include <QPoint>
#include <functional>
#include <string>
#include <vector>

#include <Qt>

#include "support/temp_dir.h"

struct UiWindow;
class QMessageBox;

constexpr int kDeskGiveUpTicks = 3000;

class DeskSession {
public:
    using Ready = std::function<bool()>;
    using Act = std::function<void()>;

    // A settings folder of its own ($TRAZEL) for the run, removed with the session.
    DeskSession();
    ~DeskSession();
    DeskSession(const DeskSession&) = delete;
    DeskSession& operator=(const DeskSession&) = delete;

    // Adds a step: once `ready` holds, `act` runs.
    DeskSession& step(std::string what, Ready ready, Act act);
    DeskSession& act(std::string what, Act act) { return step(std::move(what), [] { return true; }, std::move(act)); }
    DeskSession& waitFor(std::string what, Ready ready) { return step(std::move(what), std::move(ready), [] {}); }

    // Runs the workstation with these command-line arguments (after the program name) through
    // the script; the exit code of App_Main. Call once.
    int run(const std::vector<std::string>& args = {});

    // The step that never got ready, empty when every step ran.
    const std::string& failure() const { return failure_; }
    // "caption: text" of every message box the session answered, in order.
    const std::vector<std::string>& boxes() const { return boxes_; }
    const TempDir& settings() const { return settings_; }

private:
    struct Step {
        std::string what;
        Ready ready;
        Act act;
    };
    void tick();
    // Keeps the box's text and answers it (Desk_Answer).
    void answer(QMessageBox* box, int button);

    TempDir settings_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int waited_ = 0;
    bool closing_ = false;
    bool evaluating_ = false; // a condition runs; it may poll Qt, which must not tick again
    std::string failure_;
    std::vector<std::string> boxes_;
};

// The texts one a line, for a failure's message.
std::string Desk_Join(const std::vector<std::string>& texts);

// The open (not ended) dialog made from the template of this name, or null.
UiWindow* Desk_Dialog(const char* templateName);
// Nothing waits in the window system's queue: every posted message, input and paint is handled.
bool Desk_Settled();
// A shown message box whose text or caption holds `part`, or null.
QMessageBox* Desk_MessageBox(const std::string& part);

// Presses the box's button (a QMessageBox::StandardButton), or its default one when it has none
// such; nothing for a null box.
void Desk_Answer(QMessageBox* box, int button);

// Synthetic input, given to the Qt widget of a window as the X server would deliver it: points
// are in the window's client coordinates.
void Desk_Click(UiWindow* window, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A click in the middle of a dialog's control.
void Desk_ClickControl(UiWindow* dialog, int controlId);
// Moves the pointer and returns once the application has taken the move.
void Desk_MouseMove(UiWindow* window, QPoint at);
void Desk_Wheel(UiWindow* window, QPoint at, int angleDelta);
// Presses the button at `from`, moves with it held to `to` in `steps` equal moves, releases it.
void Desk_Drag(UiWindow* window, QPoint from, QPoint to, Qt::MouseButton button, int steps = 8);
void Desk_Key(UiWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Desk_Type(UiWindow* window, const std::string& text);

// The pixels of a window's client area as its widget shows them, and as the X server's screen
// holds them (what the user sees, other windows on top included).
QImage Desk_Grab(UiWindow* window);
QImage Desk_GrabScreen(UiWindow* window);
