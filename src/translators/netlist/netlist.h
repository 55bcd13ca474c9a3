#pragma once
// Netlist import and export: the native refdes/pin netlist (sections "% COMPONENTS",
// "% SIGNALS", "% END"), the native board-coordinate netlist ("% COORDINATES"), the refdes/pin
// netlist with an NCF companion file of separators, the Brevik and Wendrel netlists (read) and
// the user-defined line formats described in the format file "trazel.nrl" (read).
//
// Import never creates or deletes nets or moves data between nets: it locates each imported net
// in the design (by the component pins it names, or by the board coordinates of its points),
// checks that the design agrees, and gives the design nets the imported names. Every import
// writes the report "netlist.err" in the report folder (the working folder unless set).
//
// Import formats: 0 board coordinates, 1 refdes/pin, 3 NCF-described, 4 Brevik, 6 Wendrel,
// 7 user-defined (after Nl_ImportUserFormat); IPC-D-356 (2) and IPC-D-356A (9) through the CAD
// translators' reader (Trx_Services().ipcReader), then as board coordinates.
// Export formats: 0 board coordinates, 1 refdes/pin, 3 refdes/pin with the NCF companion, 5
// refdes/pin with coordinates; 2, 8, 9, 10 go through the CAD translators' IPC-D-356 writer; 4, 6
// and 7 write nothing.
//
// Conversions of foreign formats into the native text are made in memory, except the IPC reader's
// hand-over file, which is made with mkstemp in a private folder made with mkdtemp and removed
// with it before the import goes on. Results: no exception leaves these functions; memory
// exhaustion ends an import like an unreadable file.
#include <cstdint>

struct Layer;
struct ListNode;
struct Net;
struct NetNode;
struct Padstack;
struct PlacedComp;
struct Pin;
struct Via;
struct Workspace;

enum NlImportFormat : int {
    kNlBoardCoordinates = 0,
    kNlRefdesPin = 1,
    kNlIpc356 = 2,
    kNlNcf = 3,
    kNlBrevik = 4,
    kNlWendrel = 6,
    kNlUserFormat = 7,
    kNlIpc356A = 9,
};

enum NlExportFormat : int {
    kNlExportBoard = 0,
    kNlExportRefdesPin = 1,
    kNlExportNcf = 3,
    kNlExportRefdesPinXY = 5,
    kNlExportIpc356TestPoints = 8,
    kNlExportIpc356ATestPoints = 10,
};

// Reader results; an import keeps the worst.
enum NlResult : int {
    kNlClean = 0,
    kNlWarnings = 1,
    kNlErrors = 2,
    kNlUnreadable = 3, // a section is missing, the file ended inside a record or cannot be read
};

// Import. The result is the worst reader result, or -1 when the file cannot be opened (nothing is
// done then).
int Nl_ImportNetlist(Workspace* w, const char* path, int format);
// Import formats 2 and 9 go through the CAD translators' IPC-D-356 reader
// (Trx_Services().ipcReader), which writes their test features as a board-coordinate netlist.
// Keeps the name of the user format for the next import (fewer than 36 characters; a longer one
// is refused with a message and the kept name cleared). 1 when kept. The name is the workspace's,
// kept across designs.
int Nl_ImportUserFormat(Workspace* w, const char* name);
const char* Nl_UserFormatName(Workspace* w);
// The coordinate reader's point tolerance in internal units: settings file section "NetParams",
// key "NetlImpTolerance", default 0.
void Nl_SetImportTolerance(int32_t tolerance);
int32_t Nl_GetImportTolerance();

// Where the workspace's report files are written ("" the working folder), kept across designs.
void Nl_SetReportFolder(Workspace* w, const char* folder);
const char* Nl_ReportFolder(Workspace* w);
// Where the workspace's imports read the user format file ("" the program folder's "trazel.nrl"),
// kept across designs.
void Nl_SetFormatFile(Workspace* w, const char* path);

// The companion file of an NCF netlist: the path with the extension of its file name replaced by
// ".NCF" (added when the name has none).
void Nl_CompanionPath(const char* path, char* out, int size);

// The import statements ("import_netlistb@", "import_netlist@", "import_netlist_ipc356@",
// "import_netlist_ipc356A@", "import_netlist_pcad@" for NCF, "import_netlist_brevik@",
// "import_netlist_wendrel@", "import_netlist_univ@": the file path as text; "import_netlist_format@"
// the user format's name; "import_netlist_tolerance@" the tolerance in internal units) and the
// export statements ("export_nl_setparms@": format, ends only, assign unused nets, side, filter
// text; "export_nl_writout@": the path), registered with the operation dispatcher at start-up; the
// number the dispatcher took.
int Nl_RegisterOps();

// Export.
// The workspace keeps them for its next write; a write resets them.
void Nl_ExportNetlistParams(Workspace* w, int format, int endsOnly, int assignUnused, int side, const char* filterText);
int Nl_ExportNetlistWrite(Workspace* w, const char* path); // 0 when the file cannot be made
// Formats 2, 8, 9 and 10 go through the CAD translators' IPC-D-356 writer
// (Trx_Services().ipcWriter), which writes the tester records of the nets.

// The element enumerators of the export, shared with the IPC-D-356 writer. Each answers the next
// element or null; `filter` is the D-code filter text (empty or null: every D-code).
NetNode* Nl_ExportFirstNetNode(Workspace* w, Net* net, int endsOnly, int side, const char* filter);
NetNode* Nl_ExportNextNetNode(Workspace* w, Net* net, NetNode* node, int endsOnly, int side, const char* filter);
Via* Nl_ExportFirstVia(Workspace* w, Net* net, int endsOnly, int side, const char* filter);
Via* Nl_ExportNextVia(Workspace* w, Net* net, Via* via, int endsOnly, int side, const char* filter);
// The same, and with both sides chosen also the buried vias (reaching neither outer layer): the
// IPC-D-356 netlist writes every via of a net, a buried one with its layer span.
Via* Nl_ExportFirstViaBuried(Workspace* w, Net* net, int endsOnly, int side, const char* filter);
Via* Nl_ExportNextViaBuried(Workspace* w, Net* net, Via* via, int endsOnly, int side, const char* filter);
ListNode* Nl_ExportFirstPin(Workspace* w, Net* net, int endsOnly, int side, const char* filter);
ListNode* Nl_ExportNextPin(Workspace* w, Net* net, ListNode* entry, int endsOnly, int side, const char* filter);
// Unconnected pins of every placed component; the component goes to *comp.
Pin* Nl_ExportFirstPartPin(Workspace* w, int side, const char* filter, PlacedComp** comp);
Pin* Nl_ExportNextPartPin(Workspace* w, Pin* pin, int side, const char* filter, PlacedComp** comp);
// The editor's free flashes.
NetNode* Nl_ExportFirstFreeNode(Workspace* w, int side, const char* filter);
NetNode* Nl_ExportNextNode(Workspace* w, NetNode* node, int side, const char* filter);

// Access codes: 0 both sides, 2 top only, 1 bottom only, 3 neither.
int Nl_PadstackAccessCode(Workspace* w, const Padstack* padstack);
int Nl_PinAccessCode(Workspace* w, const PlacedComp* comp, const Pin* pin);

// User-defined formats. Calls `add` with every description name of the format file in order;
// the number of names, 0 when the file cannot be read.
int NetFmt_ListFormats(Workspace* w, void (*add)(void* context, const char* name), void* context);
