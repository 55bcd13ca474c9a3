#include "support/edit_session.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "picking/cur_cursor.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "edit/command/edit_cmd.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "edit/shape/vtx_move.h"
#include "edit/xform/xf_transform.h"
#include "support/design_dump.h"
#include "support/test_paths.h"

namespace {

constexpr const char* kSteps[] = {"move line",    "copy circle x3",  "rotate polygon and R1 90", "rotate 30",
                                  "mirror arc X", "mirror circle Y", "delete flash",             "vertex move",
                                  "segment move"};

void point(Workspace* w, int32_t x, int32_t y) { Cmd_SendEvent(w, x, y, kCmdEventPoint); }
void end(Workspace* w) { Cmd_SendEvent(w, 0, 0, kCmdEventEnd); }
void op(Workspace* w, int32_t number, int32_t a) { Cmd_RunOp(w, number, a, 0, 0, 0, 0, nullptr); }

} // namespace

void EditSession_Register()
{
    Sel_RegisterSelectionsService();
    Snap_RegisterServices();
    Edit_RegisterSelectionModes();
    Edit_RegisterOptionOps();
    Edit_RegisterGenericCommand();
}

void EditSession_Prepare(Workspace* w)
{
    Edit_RegisterUndoKinds();
    Edit_RegisterVertexUndo();
    for (int32_t& on : w->settings->objectSnap)
        on = 0;
    WsView& v = *w->view;
    v.centre[kEditorCam] = WsXY{50000, 0};
    v.worldSize[kEditorCam] = WsXY{250000, 250000};
    v.screenSize[kEditorCam] = WsXY{1000, 1000};
    v.screenCentre[kEditorCam] = WsXY{500, 500};
    if (CursorState* s = Cur_State(w))
        s->constraintMode = kCurFree;
}

int EditSession_Run(Workspace* w, const std::function<void(const char*)>& stepDone)
{
    int n = 0;
    auto done = [&] { stepDone(kSteps[n++]); };
    // A click on the line both selects it and gives the base point; the target moves it down.
    Cmd_Start(w, kEditCmdMove);
    point(w, 5000, 0);
    point(w, 5000, -60000);
    end(w);
    done();
    // Three copies of the circle, 7000 apart.
    op(w, kOpSetCopies, 3);
    Cmd_Start(w, kEditCmdCopy);
    point(w, 43000, 0);
    point(w, 43000, -7000);
    end(w);
    done();
    // The polygon with its void, R1's reference designator and R1 itself turn a quarter about the
    // polygon's centre: multiple selection on while picking, off for the centre.
    op(w, kOpSetRotationAngle, 90);
    Cmd_Start(w, kEditCmdRotate);
    Cmd_Start(w, kEditCmdMultiple);
    point(w, 0, 40000);
    point(w, 100000, 1000);
    point(w, 101000, 0);
    Cmd_Start(w, kEditCmdMultiple);
    point(w, 10000, 40000);
    end(w);
    done();
    // The net's via, the text and the rectangle turn by 30 degrees.
    op(w, kOpSetRotationAngle, 30);
    Cmd_Start(w, kEditCmdRotate);
    Cmd_Start(w, kEditCmdMultiple);
    point(w, 10000, -10000);
    point(w, 5000, 20000);
    point(w, 30000, 2000);
    Cmd_Start(w, kEditCmdMultiple);
    point(w, 20000, 0);
    end(w);
    done();
    Cmd_Start(w, kEditCmdMirrorX);
    point(w, 55000, 0);
    point(w, 50000, 0);
    end(w);
    done();
    // The first copy of the circle, with mirror axis 2, about a point away from every object.
    op(w, kOpSetMirrorAxis, 2);
    Cmd_Start(w, kEditCmdMirrorY);
    point(w, 43000, -7000);
    point(w, 60000, 20000);
    end(w);
    done();
    Cmd_Start(w, kEditCmdDelete);
    point(w, 60000, 0);
    end(w);
    done();
    // The moved line's last vertex, then the middle of the silk line's segment.
    Cmd_Start(w, kEditCmdMoveVertex);
    point(w, 10000, -55000);
    point(w, 12000, -53000);
    end(w);
    done();
    Cmd_Start(w, kEditCmdMoveVertex);
    point(w, 5000, 60000);
    point(w, 5000, 62000);
    end(w);
    done();
    return n;
}

const char* EditSession_StepName(int step)
{
    return step >= 1 && step <= int(std::size(kSteps)) ? kSteps[step - 1] : "?";
}

std::string EditSession_Dump(Workspace* w) { return Dump_Design(w); }

std::string EditSession_Golden(int step, const std::string& actual) { return EditSession_GoldenOf("session", step, actual); }

std::string EditSession_GoldenOf(const std::string& stem, int step, const std::string& actual)
{
    const std::string path = Test_DataPath("/edit/" + stem + "_" + std::to_string(step) + ".txt");
    if (std::getenv("TRAZEL_UPDATE_GOLDENS"))
        std::ofstream(path, std::ios::binary) << actual;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
