#pragma once
// The import part of the Import CAM Data command: files assigned to layers are read by journaled
// operations ("importgbrfile@"), so a recorded macro replays the import without the dialog.
#include <cstdint>
#include <string>
#include <vector>

struct Workspace;

// One assigned file: the layer number it goes to and the layer type it gives the layer (-1 keeps
// the type).
struct ImpCamRow {
    int32_t layer;
    std::string path;
    int32_t layerType = -1;
    std::string name; // the layer's name; empty: named after the file
};

enum ImpCamKind : int {
    kImpCancel = 0, // nothing is imported
    kImpMerge = 1,  // into the existing layers at the origin
    kImpEmpty = 2,  // each target layer emptied first, then read at (0, 0)
    kImpFresh = 3,  // no target layer holds data: set up and read at (0, 0)
};

// The layer question: kImpFresh when no target layer holds data, otherwise the answer of the
// "Layer Not Empty" box (Merge, Empty, Cancel; headless and in macros its default, Merge, which
// the responder logs).
int Imp_AskLayerMerge(Workspace* w, const std::vector<ImpCamRow>& rows);

// After a load of photoplot files: the D-codes' use recomputed, the warnings about used D-codes
// without an aperture and apertures of no size, and the tool bar's D-code list refreshed.
void Imp_RecheckDcodes(Workspace* w);

// Imports the rows in order with the kind; the origin applies to kImpMerge only. Returns the read
// status of the file that stopped the import (0 when every file was read). For RS-274-D, -X and
// Fire 9XXX the D-code table is in its remapping form while the files are read. For RS-274-D an
// aperture list may come with the files: it is read first, a GAP list with "read_gapfile@", a list
// of another format (mergeList) with "merge_aperfile@" through the format chosen for it; while the
// statement has no handler the list is reported (945/10) and skipped.
// Every row's target is made and set up before the first file is read.
int Imp_CamImport(Workspace* w, const std::vector<ImpCamRow>& rows, int kind, int32_t originX, int32_t originY,
                  const char* apertureFile = nullptr, bool mergeList = false);
