#pragma once
// The export of the design (or of the Panel editor's panel) as an ODB++ job: the matrix made from
// the design's layers and composites, one step "pcbdata" (and, from the Panel editor, a step
// "panel" that places it once per image), the standard font, one wheel of the standard D-codes,
// a symbol per aperture without a standard name, and for every step its header, profile, EDA
// data header, header-only netlist and layers (features, tools).
//
// The design is only read: drill and rout tools are named by their sizes without touching the
// D-code table, texts become strokes of the design's own fonts, and component graphics are
// placed in copies that are freed again.
//
// The component rows carry the components files of the board step (odb_components.h), and the
// board step its EDA data (odb_eda_export.h): packages, nets, sub-nets and toeprints. The
// design's notes go to the notes file of one of its layers (odb_notes.h).
#include <cstdint>
#include <string>
#include <vector>

#include "odb/odb_matrix.h"

struct Composite;
struct Layer;
struct Workspace;
class OdbJob;

enum class OdbRowKind : uint8_t { Plain, Drill, Rout, ComponentTop, ComponentBottom };

// One matrix row the export makes and what it stands for: a composite, or a design layer, or
// neither (a component row).
struct OdbExportRow {
    std::string name; // lower case, legal and unique once the matrix is built
    int type = kOdbTypeDocument;
    bool negative = false;
    OdbRowKind kind = OdbRowKind::Plain;
    const Composite* composite = nullptr;
    Layer* layer = nullptr;
};

// The rows in matrix order: the layer set "ODB++" when the design has one, else every layer by
// type class with each composite once at the place of its first member; component rows first and
// last when a component is placed. Layers of types 13, 16 and 17 and NC layers without data get
// no row.
std::vector<OdbExportRow> Odb_BuildExportRows(Workspace* w);

// What the export counted, for its report and the tests.
struct OdbExportReport {
    int rows = 0, steps = 0, features = 0, symbols = 0, wheelDcodes = 0;
    int skippedTexts = 0;
    int packages = 0, nets = 0; // of the board step's EDA data
    int notes = 0;              // the design's notes, in the board step's notes file
};

// Builds the job from the design and writes it: packed into <path> when it ends in ".tgz" or
// ".tar.gz" (the job named by the file name without it), else as the folder <path> with the whole
// name (its parent must exist). A failure is reported (809/25, 26, 31 or the job tree's own) and
// answers false; what was written in the private folder is removed with the job.
bool Odb_ExportDesign(Workspace* w, OdbJob& job, const std::string& path, OdbExportReport* report = nullptr);
