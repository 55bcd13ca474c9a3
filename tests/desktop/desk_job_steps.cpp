/*
 * Builds the steps of a desktop session that tests share: writing a KiCad job, importing it,
 * measuring, checking, exporting drill data and panelizing. The functions that take a DeskSession
 * only queue steps and return the session for chaining; the lambdas act later, when the session
 * runs. So results go out through pointers, and points and layer numbers come in through pointers
 * that an earlier step may still have to fill; what they point to must outlive the run. Steps
 * mostly post a command or click a control, and the next step waits for the dialog or the idle
 * state that follows. The plain functions, which read a saved design or look up flashes and pads,
 * work at once on the current workspace.
 */
#include "desktop/desk_job_steps.h"

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <QRect>
#include <QImage>
#include <QMessageBox>
#include <QPoint>

#include "core/app_workspace.h"
#include "dialogs/dlg_support.h"
#include "dispatch/cmd_command.h"
#include "drc/drc_nav.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "paneldata/pnl_data.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "picking/meas_cmd.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "platform/os/os_path.h"
#include "reports/qry_window.h"
#include "shell/app_main.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace {

// Command numbers go to the main window, while control numbers hold only within their own dialog,
// so a value may repeat: 1998 is both kFinish and kPanelOk.
constexpr uint32_t kCmdAutoImport = 111;
constexpr int kDirectoryEdit = 1152;
constexpr int kDirectoryNext = 1203;
constexpr int kFinish = 1998;
constexpr uint32_t kCmdDrc = 1020, kCmdFindDrc = 515;
constexpr int kDrcErrorFile = 1103, kDrcTrackTrack = 1202, kDrcTrackPad = 1205, kDrcRun = 1901;
constexpr int kBarFirst = 2003, kBarNext = 2005, kBarClose = 2011;
constexpr uint32_t kCmdExportDrill = 137;
// The three kDrillRow control numbers are those of the first row; row r adds r, for r from 0 to
// 15. Row 3 has its button at 2104, its check box at 2004 and its file name at 2204.
constexpr int kDrillRows = 16, kDrillRowButton = 2101, kDrillRowCheck = 2001, kDrillRowEdit = 2201,
              kDrillOk = 1026, kDrillPath = 1001;
constexpr uint32_t kCmdPanelEditor = 607, kCmdPanelSetup = 1400, kCmdPanelCreate = 1401, kCmdExitEditor = 151;
// Closes both panel dialogs, Setup and Create.
constexpr int kPanelOk = 1998;
constexpr int32_t kOpPanelSize = 11024, kOpBorders = 11025, kOpMinSpacing = 11026;

// Posted rather than sent, so the calling step returns before the command is handled and a later
// step can wait for its dialog.
void post(uint32_t command) { Ui_PostMessage(App_MainWindow(), kWmCommand, command, 0); }

// Being settled is not enough to tell that a command ended: one that waits for a pick is settled
// too, but its commandId is not 0.
bool noCommand() { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; }

// The shown state of every layer, in list order.
std::vector<int> layerStates()
{
    // Callers compare whole vectors taken at different times, so an added, removed or reordered
    // layer can count as a difference just as a changed state does.
    std::vector<int> states;
    for (const Layer* l = App_CurrentWorkspace()->layers->head; l; l = l->next)
        states.push_back(l->state);
    return states;
}

bool queryDrcShown() { return Qry_Window(App_CurrentWorkspace(), kQryBoxDrc) != nullptr; }

// The window has painted its controls: its pixels are not all of one colour.
bool painted(UiWindow* window)
{
    // Each second pixel in both directions is compared with the top left one. An empty grab has no
    // pixels to compare and gives false, so the step that waits on this keeps waiting.
    const QImage image = Desk_Grab(window);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return true;
    return false;
}

// The row of the export dialog that shows the layer numbered `number`; -1 when none does.
int drillRowOf(UiWindow* d, int32_t number)
{
    // The row buttons show layer numbers counted from one: number 11 is looked for as "12". The
    // whole text must match, so "1" does not find row "12".
    const std::string shown = std::to_string(number + 1);
    for (int r = 0; r < kDrillRows; ++r) {
        char text[16] = "";
        Ui_GetDlgItemText(d, kDrillRowButton + r, text, sizeof text);
        if (shown == text)
            return r;
    }
    // Also the answer while the layer is scrolled out of the sixteen rows, which is why the export
    // step can use this as its wait.
    return -1;
}

} // namespace

// The part of a saved design that two runs can be compared by: the text from *END_STATUS on,
// without its WND_EXT lines. A file that can't be read gives an empty string, so callers must
// check for that before they compare, or two failed reads would look equal.
std::string Desk_DesignBody(const std::string& design)
{
    std::string text;
    if (!Os_ReadFile(design.c_str(), text))
        return "";
    // The marker itself stays in the result. A file without it is kept from its start.
    const size_t end = text.find("*END_STATUS");
    std::string body = end == std::string::npos ? text : text.substr(end), out;
    // Copies line by line with the line ends. For "A\nWND_EXT 1\nB" the lines start at 0, 2 and
    // 12; the second is dropped and the result is "A\nB". A last line without a line end runs to
    // the end of the text.
    for (size_t at = 0; at < body.size();) {
        size_t next = body.find('\n', at);
        next = next == std::string::npos ? body.size() : next + 1;
        if (body.compare(at, 8, "WND_EXT ") != 0)
            out.append(body, at, next - at);
        at = next;
    }
    return out;
}

// Runs the job script in a child process and waits for it. A missing board, a missing Python and a
// failed script all give false, which the session test takes as a reason to skip.
bool Desk_WriteKicadJob(const std::string& board, const std::string& folder, bool auxOrigin)
{
    // With an error code the file checks give false on an error instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(board, ec) || !std::filesystem::is_regular_file("/usr/bin/python3", ec))
        return false;
    const std::string script = Test_SourcePath("/tools/kicad-job.py");
    const pid_t pid = fork();
    if (pid == 0) {
        // Its list of written files is not wanted here.
        if (!freopen("/dev/null", "w", stdout))
            _exit(127);
        // The first null pointer ends the argument list, so without auxOrigin the script gets just
        // the board and the folder, and the second null is ignored.
        execl("/usr/bin/python3", "python3", script.c_str(), board.c_str(), folder.c_str(),
              auxOrigin ? "--plot-aux-origin" : static_cast<char*>(nullptr), static_cast<char*>(nullptr));
        // Reached only when execl failed. _exit ends the child without running the exit handlers
        // or flushing the buffers it shares by copy with the test process; the status 127 makes
        // the parent return false.
        _exit(127);
    }
    int status = 0;
    // pid is tested first because a failed fork gives -1, and waitpid(-1) would wait for any
    // child. A script ended by a signal counts as failed too.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The folder is copied into the step that types it, as a caller may pass a temporary that is gone
// when the session runs.
DeskSession& Desk_AutoImport(DeskSession& session, const std::string& folder)
{
    // Held by the steps: the drill map comes back with the session's end.
    auto noDrillMap = std::make_shared<Desk_NoDrillMap>();
    return session
        .act("File > Import > AutoImport",
             [noDrillMap] {
                 // Applied when the step runs, not when it is queued, and before the import
                 // command is posted.
                 noDrillMap->apply();
                 Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdAutoImport, 0);
             })
        .step("the folder page", [] { return Desk_Dialog("AIGetDirectory") && Desk_Settled(); },
              [folder] {
                  Ui_SetDlgItemText(Desk_Dialog("AIGetDirectory"), kDirectoryEdit, folder.c_str());
                  Desk_ClickControl(Desk_Dialog("AIGetDirectory"), kDirectoryNext);
              })
        .step("the file page", [] { return Desk_Dialog("AIMainDlg") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("AIMainDlg"), kFinish); })
        .waitFor("the files read", [] { return !Desk_Dialog("AIMainDlg") && Desk_Idle(); })
        .waitFor("the import ended", [] { return Desk_Idle(); });
}

namespace {

bool readFrom(const NetNode* n, const std::string& file)
{
    // A part of the file name is enough, and case counts. An empty `file` is found in every name,
    // which is how callers count over all layers; a node without a layer never matches.
    return n->layer && std::string(Layer_GetFileName(n->layer)).find(file) != std::string::npos;
}

} // namespace

// Counts flashes whose centre is exactly at the point, in design units with no tolerance. Several
// on one spot count one by one, so moving one pad away lowers the count by one.
int Desk_FlashesAt(const std::string& file, GeomPoint at)
{
    int count = 0;
    // Deleted nodes can still be in the list, so the flag has to be checked.
    for (const NetNode* n = Node_First(App_CurrentWorkspace()->design->freeNodes); n; n = Node_Next(n))
        count += !n->deleted && readFrom(n, file) && n->x == at.x && n->y == at.y;
    return count;
}

namespace {

// The boxes that float over the view during a session (the macro recorder's Stop box), in the
// main window's client coordinates.
std::vector<QRect> floatingBoxes()
{
    std::vector<QRect> out;
    for (const char* name : {"MACRO_STOP_DLG", "DRCProcess"}) {
        UiWindow* box = Desk_Dialog(name);
        if (!box || !Ui_IsWindowVisible(box))
            continue;
        // The window rectangle is in screen coordinates, while clickable() compares points within
        // the main window, so both corners are converted.
        UiRect r {};
        Ui_GetWindowRect(box, &r);
        UiPoint a {r.left, r.top}, b {r.right, r.bottom};
        Ui_ScreenToClient(App_MainWindow(), &a);
        Ui_ScreenToClient(App_MainWindow(), &b);
        // A QRect made from two corners includes the second one, so the right and bottom edges
        // count as covered.
        out.push_back(QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)));
    }
    return out;
}

// Whether a click on the design point would reach the view with `margin` pixels to spare. The
// margin shrinks the drawing area and widens the floating boxes: with 100, a pad 60 pixels from
// the edge or from the Stop box is refused. The answer holds only for the present zoom and box
// positions.
bool clickable(GeomPoint at, int margin)
{
    const QPoint p = Desk_ScreenOf(at);
    if (!Desk_DrawingArea(App_MainWindow()).adjusted(margin, margin, -margin, -margin).contains(p))
        return false;
    for (const QRect& r : floatingBoxes())
        if (r.adjusted(-margin, -margin, margin, margin).contains(p))
            return false;
    return true;
}

} // namespace

// The first two pads in list order on one layer and one row, the right one exactly `pitch` from
// the left, both clickable in the present view. With none, the pair's pointers are null. They
// point into the design's own list, so callers should copy the coordinates before anything edits
// the design.
DeskPadPair Desk_PadPair(const std::string& file, int32_t pitch, int margin)
{
    Workspace* w = App_CurrentWorkspace();
    for (const NetNode* n = Node_First(w->design->freeNodes); n; n = Node_Next(n)) {
        if (!readFrom(n, file) || !clickable(GeomPoint{n->x, n->y}, margin))
            continue;
        // The difference is taken in 64 bits, as two far apart 32-bit coordinates could overflow.
        // With a pitch of 1270000, a pad at x 10000000 needs a partner at 11270000; the sign makes
        // the partner the right one.
        for (const NetNode* m = Node_First(w->design->freeNodes); m; m = Node_Next(m))
            if (m->layer == n->layer && m->y == n->y && int64_t(m->x) - n->x == pitch &&
                clickable(GeomPoint{m->x, m->y}, margin))
                return DeskPadPair{n, m};
    }
    return DeskPadPair{};
}

DeskSession& Desk_MeasureBetween(DeskSession& session, const GeomPoint* a, const GeomPoint* b, DeskMeasured* out)
{
    return session.act("Info > Measure > Point-Point", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdMeasurePoints, 0); })
        .waitFor("the measure", [] { return Desk_Settled(); })
        .act("a click beside the left pad", [a] {
            // Off the pad's centre on purpose, so that only object snap can give the exact pitch.
            // The two offsets bring the clicks 5 pixels closer together: pads 40 pixels apart are
            // clicked 35 apart.
            const QPoint at = Desk_ScreenOf(*a) + QPoint(3, -2);
            Desk_MouseMove(App_MainWindow(), at);
            Desk_Click(App_MainWindow(), at);
        })
        .waitFor("the pick", [] { return Desk_Settled(); })
        .act("a click beside the right pad", [b] {
            const QPoint at = Desk_ScreenOf(*b) + QPoint(-2, 3);
            Desk_MouseMove(App_MainWindow(), at);
            Desk_Click(App_MainWindow(), at);
        })
        .step("the read-out box", [] { return Desk_MessageBox("Distance") != nullptr; },
              [out] {
                  // Everything is read before the box is answered, while the measure is still
                  // showing its result.
                  Workspace* w = App_CurrentWorkspace();
                  const MeasInfoBox* box = Meas_InfoBox(w);
                  out->distance = box->value[4];
                  out->unit = box->unit;
                  out->gridSnap = w->settings->gridSnap[0] != 0;
                  out->objectSnap = w->settings->objectSnap[0] != 0;
                  Desk_Answer(Desk_MessageBox("Distance"), QMessageBox::Ok);
              })
        .act("Escape out of the command", [] {
            // The wait that follows, not the number of key presses, makes sure that the command
            // has ended.
            for (int i = 0; i < 3; ++i)
                Desk_Key(App_MainWindow(), Qt::Key_Escape);
        })
        .waitFor("no command", [] { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; });
}

namespace {

// A corner of the DRC window round the point, kept inside the drawing area as a user's click
// would be (a pad near the board's edge put a corner over the layer bar, where the click is not a
// pick).
QPoint windowCorner(GeomPoint at, int offset)
{
    // With a drawing area from x 0 to 1199, the limits are 4 and 1195: a pad at x 300 and an
    // offset of -450 give 4 instead of -150. The area must be more than 8 pixels wide and high,
    // since std::clamp needs its lower limit not above the upper.
    const QRect area = Desk_DrawingArea(App_MainWindow()).adjusted(4, 4, -4, -4);
    const QPoint corner = Desk_ScreenOf(at) + QPoint(offset, offset);
    return QPoint(std::clamp(corner.x(), area.left(), area.right()), std::clamp(corner.y(), area.top(), area.bottom()));
}

} // namespace

// Runs the DRC in a window round the point, closes the results bar, brings it back through Find
// and browses two violations. `half` is in screen pixels, so the part of the board checked depends
// on the zoom. The bar is closed after the run so that seeing it again is the work of the Find
// command.
DeskSession& Desk_DrcAround(DeskSession& session, const GeomPoint* at, int half, const std::string& errorFile,
                            DeskDrcSeen* seen, const std::function<void(UiWindow*)>& atDialog)
{
    return session.act("Analysis > DRC", [seen] {
            // Taken before the DRC starts, to compare with the states while browsing and after
            // Close.
            seen->layersBefore = layerStates();
            post(kCmdDrc);
        })
        .step("the DRC dialog", [] { return Desk_Dialog("DRC_DLG") && Desk_Settled(); },
              [errorFile] {
                  UiWindow* d = Desk_Dialog("DRC_DLG");
                  Ui_SetDlgItemText(d, kDrcErrorFile, errorFile.c_str());
                  // A click toggles a check box, so one that is already ticked must be left alone.
                  for (int check : {kDrcTrackTrack, kDrcTrackPad})
                      if (!Ui_IsDlgButtonChecked(d, check))
                          Desk_ClickControl(d, check);
              })
        // The dialog is grabbed once it has painted (a grab on the first settled pass was blank).
        .step("the checks ticked", [] { return Desk_Settled() && painted(Desk_Dialog("DRC_DLG")); },
              [atDialog] {
                  // Called before Run is clicked, because the dialog closes then.
                  atDialog(Desk_Dialog("DRC_DLG"));
                  Desk_ClickControl(Desk_Dialog("DRC_DLG"), kDrcRun);
              })
        .waitFor("the window pick", [] { return !Desk_Dialog("DRC_DLG") && Desk_Settled(); })
        .act("a click at a corner", [at, half] {
            // The negative offset gives the upper left corner, the positive one in the later step
            // the lower right.
            const QPoint corner = windowCorner(*at, -half);
            Desk_MouseMove(App_MainWindow(), corner);
            Desk_Click(App_MainWindow(), corner);
        })
        .waitFor("the first corner", [] { return Desk_Settled(); })
        .act("a click at the other corner", [at, half] {
            const QPoint corner = windowCorner(*at, half);
            Desk_MouseMove(App_MainWindow(), corner);
            Desk_Click(App_MainWindow(), corner);
        })
        .step("the DRC run", [] { return noCommand() && Desk_Idle(); },
              [seen] {
                  seen->violations = DrcData_Settings(App_CurrentWorkspace())->violations.size();
                  seen->barAfterRun = Desk_Dialog("DRCProcess") != nullptr;
                  // Without a bar there is nothing to close; the steps go on and barAfterRun tells
                  // the test.
                  if (seen->barAfterRun)
                      Desk_ClickControl(Desk_Dialog("DRCProcess"), kBarClose);
              })
        .waitFor("the results bar closed", [] { return !Desk_Dialog("DRCProcess") && Desk_Settled(); })
        .act("Info > Find > DRC Violations", [] { post(kCmdFindDrc); })
        .step("the results bar", [] { return Desk_Dialog("DRCProcess") && Desk_Settled(); },
              [seen] {
                  // This step runs only once its wait has found the bar, so no further check is
                  // needed here.
                  seen->barOnFind = true;
                  Desk_ClickControl(Desk_Dialog("DRCProcess"), kBarFirst);
              })
        .step("the first violation", [] { return Desk_Settled(); },
              [seen] {
                  // The index counts from zero: 0 is expected after First and 1 after Next.
                  seen->first = DrcNav_CurrentIndex(App_CurrentWorkspace());
                  Desk_ClickControl(Desk_Dialog("DRCProcess"), kBarNext);
              })
        .step("the next violation", [] { return Desk_Settled(); },
              [seen] {
                  seen->next = DrcNav_CurrentIndex(App_CurrentWorkspace());
                  // The box and the layer states must be read before the Close below, which ends
                  // the browsing that changed them.
                  seen->queryDrcWhileBrowsing = queryDrcShown();
                  seen->layersWhileBrowsing = layerStates();
                  Desk_ClickControl(Desk_Dialog("DRCProcess"), kBarClose);
              })
        .step("the results bar closed again", [] { return !Desk_Dialog("DRCProcess") && noCommand(); },
              [seen] {
                  seen->queryDrcAfterClose = queryDrcShown();
                  seen->layersAfterClose = layerStates();
              });
}

// Exports one layer to `path`, and before that notes the file and folder the dialog proposes.
// `number` is a pointer because the layer is known only after the import step has run.
DeskSession& Desk_ExportDrillLayer(DeskSession& session, const int32_t* number, const std::string& path, DeskDrillProposed* seen)
{
    return session.act("File > Export > Drill Data", [] { post(kCmdExportDrill); })
        .step("the export dialog", [] { return Desk_Dialog("EXPDRL_DLG") && Desk_Settled(); },
              [] {
                  // The wheel over the rows, as a user scrolls down to the drill layers.
                  UiWindow* d = Desk_Dialog("EXPDRL_DLG");
                  UiRect row {};
                  Ui_GetCtlRect(d, kDrillRowEdit + 4, &row);
                  // Twelve single notches down, with the mouse over the fifth row's file name. The
                  // next step waits until the wanted layer shows in one of the rows.
                  for (int notch = 0; notch < 12; ++notch)
                      Desk_Wheel(d, QPoint(row.left + 40, row.top + 8), -120);
              })
        .step("the rows scrolled", [number] { return Desk_Settled() && drillRowOf(Desk_Dialog("EXPDRL_DLG"), *number) >= 0; },
              [number, path, seen] {
                  UiWindow* d = Desk_Dialog("EXPDRL_DLG");
                  // Looked up after the scrolling, as a layer's row changes with it. The step's
                  // wait has made sure that it is not -1, which would address the control before
                  // the first row.
                  const int row = drillRowOf(d, *number);
                  char text[300] = "";
                  Ui_GetDlgItemText(d, kDrillRowEdit + row, text, sizeof text);
                  // The proposed name is kept before it is overwritten below; `text` is then used
                  // again for the export path.
                  seen->file = text;
                  Ui_GetDlgItemText(d, kDrillPath, text, sizeof text);
                  seen->exportPath = text;
                  Ui_SetDlgItemText(d, kDrillRowEdit + row, path.c_str());
                  // Tells the dialog that the edit has changed, with the control's number and the
                  // change code packed into one parameter, as for typed text.
                  Ui_SendMessage(d, kWmCommand, Ui_MakeParam(kDrillRowEdit + row, kEnChange),
                                 reinterpret_cast<UiLParam>(Ui_GetDlgItem(d, kDrillRowEdit + row)));
                  if (!Ui_IsDlgButtonChecked(d, kDrillRowCheck + row))
                      Desk_ClickControl(d, kDrillRowCheck + row);
              })
        .step("the choices", [] { return Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("EXPDRL_DLG"), kDrillOk); })
        .waitFor("the drill file", [path] {
            // That the file exists proves an export only when it was not there before, so `path`
            // should be new.
            return !Desk_Dialog("EXPDRL_DLG") && Desk_Idle() && std::filesystem::exists(path);
        });
}

// Makes a panel of the given size, counts its images and returns to the CAM editor. Sizes are in
// design units, 500000 to the millimetre: a width of 250000000 is 500 mm.
DeskSession& Desk_PanelStepAndRepeat(DeskSession& session, int32_t width, int32_t height, int* images,
                                     const std::function<void()>& inPanel)
{
    return session.act("Edit > Panel Editor", [] { post(kCmdPanelEditor); })
        .waitFor("in the Panel editor", [] { return Desk_Idle(); })
        .act("the panel's size, borders and spacing", [width, height] {
            Workspace* w = App_CurrentWorkspace();
            // The three operations run directly, before the Setup command is posted, so its dialog
            // comes after the values are set. The borders are 5 mm on each side and the smallest
            // spacing is 2 mm.
            Cmd_RunOp(w, kOpPanelSize, width, height, 0, 0, 0, nullptr);
            Cmd_RunOp(w, kOpBorders, 2500000, 2500000, 2500000, 2500000, 0, nullptr);
            Cmd_RunOp(w, kOpMinSpacing, 1000000, 1000000, 0, 0, 0, nullptr);
            post(kCmdPanelSetup);
        })
        .step("Panelization > Setup", [] { return Desk_Dialog("PANEL_SETUP") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("PANEL_SETUP"), kPanelOk); })
        .waitFor("Setup closed", [] { return !Desk_Dialog("PANEL_SETUP") && Desk_Idle(); })
        .act("Panelization > Create", [] { post(kCmdPanelCreate); })
        .step("Create shown", [] { return Desk_Dialog("PANEL_PARAMETERS") && Desk_Settled(); },
              [] { Desk_ClickControl(Desk_Dialog("PANEL_PARAMETERS"), kPanelOk); })
        .step("the images made", [] { return !Desk_Dialog("PANEL_PARAMETERS") && Desk_Idle(); },
              [images, inPanel] {
                  *images = Pnl_ImageCount(Pnl_Of(App_CurrentWorkspace()));
                  // Called, like the count above, while the Panel editor is still open; the exit
                  // command is posted only afterwards.
                  inPanel();
                  post(kCmdExitEditor);
              })
        .waitFor("back in the CAM editor", [] {
            return Desk_Idle() && App_CurrentWorkspace()->editorMode != kEditorPanel;
        });
}
