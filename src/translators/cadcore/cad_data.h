#pragma once
// File > Import > CAD Data and File > Export > CAD Data: the CAD format ids, the "CAD Formats"
// dialog, and the four statements through which every CAD import and export runs (and so every
// macro and script that replays one):
//   import_cad@ (10297)          format id, power-layer flag, path
//   export_cad@ (10315)          format id, path
//   import_cad_brevik@ (10868)   path: import_cad@ with format 1 and flag 1
//   export_cad_brevik@ (10869)   version, path: 200 format 2, 210 format 3, 300 format 4, any
//                                other value below 200 format 1, any other above 200 format 4
// A format id selects the translator (table below); ids 7, 8 and any other value select nothing.
// The result of a statement is its translator's (1 done, 0 failed or nothing selected).
#include <cstdint>

struct Workspace;

constexpr int kCadFormatBrevik = 1;
constexpr int kCadFormatVoltrace20 = 2;
constexpr int kCadFormatVoltrace21 = 3;
constexpr int kCadFormatVoltrace30 = 4;
constexpr int kCadFormatCorrin = 5;
constexpr int kCadFormatMentor = 6;
constexpr int kCadFormatWendrel = 9;
constexpr int kCadFormatZarnoc = 10;
constexpr int kCadFormatGencad = 11;

// The dialog's radio button of a format is 1024 + id; the file type of the file dialog is
// 1020 + id (button - 4).
constexpr int kCadButtonBase = 1024;
constexpr int kCadFileTypeBase = 1020;
constexpr int kCadButtonFirst = 1024; // the range the dialog clears and reads
constexpr int kCadButtonLast = 1036;

// One CAD format as the commands offer it; null texts where the dialog has no button.
struct CadFormat {
    int id;
    const char* importText;
    const char* exportText;
    const char* extension; // of the file type 1020 + id; null for Mentor (a folder is chosen)
};

// The row of a format id, or null for ids that select nothing (7, 8, others).
const CadFormat* Cad_FormatOf(int id);
// The rows in id order; *count gets their number.
const CadFormat* Cad_Formats(int* count);

// The operations' work. Import: formats 1-4 the Voltrace ASCII import (mode 2, the flag asks for
// the power-layer pass), 5 the Corrin import through the converter, 6 the Mentor import, 9 and 10
// the Zarnoc ASCII import, 11 the GenCAD import. Export: 1-4 the Voltrace ASCII writer with
// flavour id - 1, 5 Vorlax 4.0, 9 WendrelPRO (flavour 0) and 10 Zarnoc (flavour 1), 11 GenCAD;
// 6 exports nothing.
int Cad_ImportOp(Workspace* w, int format, int flag, const char* path);
int Cad_ExportOp(Workspace* w, int format, const char* path);
// The format of export_cad_brevik@'s version.
int Cad_BrevikExportFormat(int32_t version);

// The dialog, modal on the main window: the chosen button id, 0 for Cancel.
int Cad_RunImportDialog(Workspace* w);
int Cad_RunExportDialog(Workspace* w);

// Commands 146 and 147 (immediate): each marks the command done when it ends, whatever way.
int32_t Cad_ImportCommand(Workspace* w);
int32_t Cad_ExportCommand(Workspace* w);

// The two commands and the four statements; at start-up.
void Cad_RegisterCommands();
int Cad_RegisterOps();
