#pragma once
// The photoplotter set-up: File > Setup > Photoplotter... (command 168) chooses the photoplotter's
// format and leads to "Gerber Plotter Setup" (PLTSETUP_DLG), which edits the end-of-block, modal,
// arc, photo-expose, polarity, carriage-return, header and step-and-repeat options of the Gerber
// import and export. Every change goes through a journaled operation, so a macro replays it.
#include <cstdint>

struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

// "Setup Photoplotter": the format list and "Setup Options..."; 1 for OK.
int Gbr_SetupPhotoplotterDialog(Workspace* w, UiWindow* owner);
// "Gerber Plotter Setup"; 1 for OK.
int Gbr_PlotterSetupDialog(Workspace* w, UiWindow* owner);
const UiDlgTemplate* Gbr_SetupPhotoplotterTemplate();
const UiDlgTemplate* Gbr_PlotterSetupTemplate();

// An end-of-block field of the dialog: 1 unchanged, 0 a new character taken (in *out), 2 refused
// (the user said No to a character other than '*' or '$'; the edit is selected).
int Gbr_CheckEobField(Workspace* w, UiWindow* dialog, int control, char current, char* out);

// Registers the option operations ("import_photo_expose@", "export_photo_expose@",
// "import_XYmodal@", "export_XYmodal@", "import_quadrant_arc@", "import_ignore_same_arc_end@",
// "export_include_cr@", "import_end_of_block@", "export_end_of_block@",
// "export_include_hdr_comments@", "import_default_polarity@") and command 168. Each stores its
// value as given; a slot outside 0 to 2 is refused and changes nothing.
void Gbr_RegisterPlotterSetup();
