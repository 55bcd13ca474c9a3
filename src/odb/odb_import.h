#pragma once
// The conversion of a read ODB++ job into the design: the chosen step (and, in panel mode, the
// panel that repeats it) placed, every matrix row made a design layer (a composite where its
// features change polarity), the board's profile the design's border, the features of every layer of the placed steps converted
// (odb_fimport.h) and given to the nets of the EDA data (odb_eda_nets.h), drill and rout layers made NC data with their tool tables, and the components
// of the component layers placed (odb_components.h).
//
// The design is replaced: the conversion reads into a fresh design while the open one waits
// aside; when it is cancelled or fails the old design comes back exactly as it was.
//
// The notes of a board layer become design notes (odb_notes.h). A user-defined symbol becomes a
// custom aperture, a text strokes of the job's standard font (odb_fimport.h); without that font
// texts are left out and reported once per import.
//
// Panel mode: the board step is placed once in the design, the panel's images of it become the
// Panel editor's images, and the steps placed in the panel (the panel's own frame, its coupons)
// put their features into the panel's own lists (not their drill and rout layers).
#include <string>

struct Workspace;
class OdbJob;

struct OdbImportReport {
    int layers = 0, placements = 0, items = 0, nodes = 0, hits = 0, millPaths = 0, components = 0;
    int dropped = 0;    // texts left out (no standard font)
    int panelSteps = 0; // steps placed in the panel, their features in the panel's own lists
    int images = 0;     // images of the board in the panel
    int notes = 0;      // design notes made from the layers' notes files
    int border = 0;     // 1 when the board's profile became the design's border
    int nets = 0;       // nets of the EDA data that received objects or pins
    int packages = 0;   // packages of the EDA data made part definitions
};

// Converts the job with the step chosen (empty: the only one) into a fresh design; false (the
// old design back) when cancelled or when the job gives no layer.
bool Odb_ConvertJob(Workspace* w, OdbJob& job, const std::string& step, bool panel, OdbImportReport* report);
// The same into the design as it is (tests, and a read that keeps the open design).
bool Odb_ConvertIntoDesign(Workspace* w, OdbJob& job, const std::string& step, bool panel, OdbImportReport* report);
