#pragma once
// The whole job of a KiCad demo board on the desktop: its fabrication files written by KiCad's own
// Python module (tools/kicad-job.py, skipped without it) and read through File > Import >
// AutoImport, every file of the folder on a layer of its own.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "desktop/desk_session.h"
#include "model/geom_types.h"

struct NetNode;
struct UiWindow;

// The design file without its status header (the time of the save) and the view's extents, which
// follow the window's size (a batch run's window is not the desktop's); empty when unreadable.
std::string Desk_DesignBody(const std::string& design);

// Where KiCad keeps its demo boards.
constexpr const char* kDeskDemos = "/usr/share/kicad/demos/";

// Writes the board's job into the folder (every file from the auxiliary origin with auxOrigin);
// false without KiCad, its demos or its Python module.
bool Desk_WriteKicadJob(const std::string& board, const std::string& folder, bool auxOrigin = false);

// AutoImport over the folder: its folder page, its file page, Finish, up to every file read and
// the window settled. The drill map a drill file offers is left out until the session ends.
DeskSession& Desk_AutoImport(DeskSession& session, const std::string& folder);

// Two flashes of the layer read from the file whose name holds `file`, on one row `pitch` apart
// (the left one first), both where a user can click them: inside the drawing area, `margin` pixels
// from its edges, and as far from the boxes that float over the view (the macro recorder's Stop
// box); nulls when there are none.
struct DeskPadPair {
    const NetNode* left = nullptr;
    const NetNode* right = nullptr;
};
DeskPadPair Desk_PadPair(const std::string& file, int32_t pitch, int margin = 0);
// The flashes centred at the point of the layers read from the files whose names hold `file`
// ("" every layer).
int Desk_FlashesAt(const std::string& file, GeomPoint at);

// Info > Measure > Point-Point with clicks a few pixels off the two design points, up to the
// read-out box answered and the command ended: the distance shown, its unit and the snaps.
struct DeskMeasured {
    std::string distance;
    int unit = -1;
    bool gridSnap = false, objectSnap = false;
};
DeskSession& Desk_MeasureBetween(DeskSession& session, const GeomPoint* a, const GeomPoint* b, DeskMeasured* out);

// Analysis > DRC with the default pass (the shown copper layers) and its Track-Track and Track-Pad
// checks ticked (at the default clearance), its report to `errorFile`, `atDialog` (once the
// dialog has painted) then Run, and the window between two clicks `half` pixels each way of the
// design point; then the results browsed: Info > Find > DRC Violations, First and Next on the
// results bar, Close. What was seen: the violations, the current one after First and after Next
// (-1 none), the Query DRC box and the layers' states (browsing shows only the violations'
// layers) before the DRC, while browsing and after Close.
struct DeskDrcSeen {
    size_t violations = 0;
    int32_t first = -1, next = -1;
    bool barAfterRun = false, barOnFind = false;
    bool queryDrcWhileBrowsing = false, queryDrcAfterClose = true;
    std::vector<int> layersBefore, layersWhileBrowsing, layersAfterClose;
};
DeskSession& Desk_DrcAround(DeskSession& session, const GeomPoint* at, int half, const std::string& errorFile,
                            DeskDrcSeen* seen, const std::function<void(UiWindow*)>& atDialog);

// File > Export > Drill Data with the layer numbered `*number` (shown as number + 1; read once the
// dialog is open, so an earlier step can find the layer) ticked into
// `path`: the rows scrolled with the wheel to its row, its file typed, OK, up to the file written.
// Seen: the file the row proposed and the dialog's Export Path.
struct DeskDrillProposed {
    std::string file, exportPath;
};
DeskSession& Desk_ExportDrillLayer(DeskSession& session, const int32_t* number, const std::string& path, DeskDrillProposed* seen);

// The Panel editor: a panel of `width` x `height` internal units with 5 mm borders and 2 mm
// between the images, Panelization > Setup and Create (a step and repeat of the board) each with
// OK, the images counted, then Exit Panel Editor back to the CAM editor.
DeskSession& Desk_PanelStepAndRepeat(DeskSession& session, int32_t width, int32_t height, int* images,
                                     const std::function<void()>& inPanel);
