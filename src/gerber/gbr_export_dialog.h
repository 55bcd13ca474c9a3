#pragma once
// The export dialog "EXPGBR_DLG" of the Gerber export command: which layers (command 130) or
// composites (command 136) to export and into which files, mirrored and negative output, the
// aperture file of an RS-274-D export and step-and-repeat output. The dialog edits a list of
// records; OK checks the files and writes the choices back into the workspace, the switches
// through journaled operations so that a macro replays them.
#include <cstdint>
#include <string>
#include <vector>

struct UiDlgTemplate;
struct Workspace;

// One layer or composite as the dialog shows it.
struct GbrExportRecord {
    int32_t number = 0; // the layer's or the composite's number
    std::string name;
    std::string typeLabel; // the layer type's label; empty for a composite
    int32_t type = 0;      // the layer type
    std::string fileName;
    uint8_t selected = 0;
    uint8_t mirrored = 0;
    uint8_t negative = 0;
    bool edited = false; // the file name was edited in this dialog
};

// The records of the export commands: every layer (130) with nothing selected, or every composite
// with a layer (136), each with the file proposed for it (Gbr_ProposeExportFiles): named after the
// layer's file ("Layer_<number + 1>" for a layer without one) or the composite's plot file (its
// name when blank), in the export folder, never an input file of the design. The layers and
// composites are left as they are.
std::vector<GbrExportRecord> Gbr_ExportRecords(Workspace* w, int32_t command);

// Runs the dialog over the records; 1 for OK (the choices written back and the aperture file, ""
// for none, in apertureFile), 0 for Cancel (nothing written). A composite's plot file becomes its
// row's file; a layer keeps the file it was imported from (its row holds the export's file).
int Gbr_ExportDialog(Workspace* w, int32_t command, std::vector<GbrExportRecord>* records, std::string* apertureFile);
const UiDlgTemplate* Gbr_ExportDialogTemplate();

// Commands 130 (Gerber data) and 136 (composites): the question about used D-codes without an
// aperture, the dialog, the checks of every file to write (an input file of the design asks
// whether to replace it, the default keeping it and leaving its row out; another existing one asks
// how to treat existing files; the aperture file gets ".gap" when it has no extension), the folder
// of the first file to write kept as the design's export folder, then one journaled
// export operation per selected layer or composite and the aperture file's; conditions a plotter
// may not handle that no per-file log told are listed in EXPORTGB.ERR.
int32_t Gbr_ExportCommand(Workspace* w, int32_t command);
void Gbr_RegisterExportCommands();
