#pragma once
// The File > Import > Netlist and File > Export > Netlist commands: their dialogs ("Netlist Types"
// and "Export Netlist Options") and the statements they run. The dialogs are modal templates run
// by the dialog framework; headless the responder answers them by name or caption.
//
// The commands take the netlist file's path; a null or empty one is asked for in the shell's file
// dialog (the translators' chooseFile service) after the format dialog, as the user expects.
#include <cstdint>

struct Workspace;

// Controls of "Netlist Types" (template name "NETLIST_TYPES").
constexpr int kNlTypesBoard = 1018;
constexpr int kNlTypesRefdesPin = 1019;
constexpr int kNlTypesIpc356 = 1020;
constexpr int kNlTypesIpc356A = 1021;
constexpr int kNlTypesOther = 1022;
constexpr int kNlTypesFormatList = 1023;

// Controls of "Export Netlist Options" (template name "EXPORT_NETLIST_OPTIONS").
constexpr int kNlExportRefdesPinXYRadio = 1017;
constexpr int kNlExportBoardRadio = 1018;
constexpr int kNlExportRefdesPinRadio = 1019;
constexpr int kNlExportIpc356 = 1020;
constexpr int kNlExportIpc356A = 1021;
constexpr int kNlExportEndsOnly = 1014;
constexpr int kNlExportAllPoints = 1015;
constexpr int kNlExportFilter = 1016;
constexpr int kNlExportAssignUnused = 1367;
constexpr int kNlExportBothSides = 1415;
constexpr int kNlExportTopOnly = 1416;
constexpr int kNlExportBottomOnly = 1417;
constexpr int kNlExportAdjacency = 1418;
constexpr int kNlExportFilterSize = 80; // characters of the D-code filter text

// File > Import > Netlist. An empty design is refused with a warning; a design without nets asks
// whether to extract them first. Then the format is chosen and the matching import statement runs
// on `path`. 1 when an import statement ran and succeeded, 0 when the command ended before or the
// statement failed.
int Nl_ImportNetlistCmd(Workspace* w, const char* path);

// File > Export > Netlist; does nothing while a macro plays. A design without nets asks first. The
// options dialog's OK runs "export_nl_setparms@", then "export_nl_writout@" writes `path`. 1 when
// the file was written.
int Nl_ExportNetlistCmd(Workspace* w, const char* path);

// Commands 125 (File > Import > Netlist) and 143 (File > Export > Netlist), the file asked for.
void Nl_RegisterNetlistCommands();
