#include "desktop/desk_job_steps.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <QMessageBox>
#include <QPoint>

#include "core/app_workspace.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "picking/meas_cmd.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"
#include "shell/app_main.h"
#include "desktop/desk_steps.h"
#include "support/test_paths.h"

namespace {

constexpr uint32_t kCmdAutoImport = 111;
constexpr int kDirectoryEdit = 1152;
constexpr int kDirectoryNext = 1203;
constexpr int kFinish = 1998;

} // namespace

bool Desk_WriteKicadJob(const std::string& board, const std::string& folder)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(board, ec) || !std::filesystem::is_regular_file("/usr/bin/python3", ec))
        return false;
    const std::string script = Test_SourcePath("/tools/kicad-job.py");
    const pid_t pid = fork();
    if (pid == 0) {
        // Its list of written files is not wanted here.
        if (!freopen("/dev/null", "w", stdout))
            _exit(127);
        execl("/usr/bin/python3", "python3", script.c_str(), board.c_str(), folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

DeskSession& Desk_AutoImport(DeskSession& session, const std::string& folder)
{
    // Held by the steps: the drill map comes back with the session's end.
    auto noDrillMap = std::make_shared<Desk_NoDrillMap>();
    return session
        .act("File > Import > AutoImport",
             [noDrillMap] {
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
    return n->layer && std::string(Layer_GetFileName(n->layer)).find(file) != std::string::npos;
}

} // namespace

int Desk_FlashesAt(const std::string& file, GeomPoint at)
{
    int count = 0;
    for (const NetNode* n = Node_First(App_CurrentWorkspace()->design->freeNodes); n; n = Node_Next(n))
        count += !n->deleted && readFrom(n, file) && n->x == at.x && n->y == at.y;
    return count;
}

DeskPadPair Desk_PadPair(const std::string& file, int32_t pitch)
{
    Workspace* w = App_CurrentWorkspace();
    for (const NetNode* n = Node_First(w->design->freeNodes); n; n = Node_Next(n)) {
        if (!readFrom(n, file))
            continue;
        for (const NetNode* m = Node_First(w->design->freeNodes); m; m = Node_Next(m))
            if (m->layer == n->layer && m->y == n->y && int64_t(m->x) - n->x == pitch)
                return DeskPadPair{n, m};
    }
    return DeskPadPair{};
}

DeskSession& Desk_MeasureBetween(DeskSession& session, const GeomPoint* a, const GeomPoint* b, DeskMeasured* out)
{
    return session.act("Info > Measure > Point-Point", [] { Ui_PostMessage(App_MainWindow(), kWmCommand, kCmdMeasurePoints, 0); })
        .waitFor("the measure", [] { return Desk_Settled(); })
        .act("a click beside the left pad", [a] {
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
                  Workspace* w = App_CurrentWorkspace();
                  const MeasInfoBox* box = Meas_InfoBox(w);
                  out->distance = box->value[4];
                  out->unit = box->unit;
                  out->gridSnap = w->settings->gridSnap[0] != 0;
                  out->objectSnap = w->settings->objectSnap[0] != 0;
                  Desk_Answer(Desk_MessageBox("Distance"), QMessageBox::Ok);
              })
        .act("Escape out of the command", [] {
            for (int i = 0; i < 3; ++i)
                Desk_Key(App_MainWindow(), Qt::Key_Escape);
        })
        .waitFor("no command", [] { return Desk_Settled() && App_CurrentWorkspace()->command->commandId == 0; });
}
