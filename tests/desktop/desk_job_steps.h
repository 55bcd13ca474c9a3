#pragma once
// The whole job of a KiCad demo board on the desktop: its fabrication files written by KiCad's own
// Python module (tools/kicad-job.py, skipped without it) and read through File > Import >
// AutoImport, every file of the folder on a layer of its own.
#include <string>
#include <vector>

#include "desktop/desk_session.h"
#include "model/geom_types.h"

struct NetNode;

// The pic_programmer demo board: a two-layer board with 2.54 mm headers.
constexpr const char* kDeskJobBoard = "/usr/share/kicad/demos/pic_programmer/pic_programmer.kicad_pcb";

// Writes the board's job into the folder; false without KiCad, its demos or its Python module.
bool Desk_WriteKicadJob(const std::string& board, const std::string& folder);

// AutoImport over the folder: its folder page, its file page, Finish, up to every file read and
// the window settled. The drill map a drill file offers is left out until the session ends.
DeskSession& Desk_AutoImport(DeskSession& session, const std::string& folder);

// Two flashes of the layer read from the file whose name holds `file`, on one row `pitch` apart
// (the left one first); nulls when there are none.
struct DeskPadPair {
    const NetNode* left = nullptr;
    const NetNode* right = nullptr;
};
DeskPadPair Desk_PadPair(const std::string& file, int32_t pitch);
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
