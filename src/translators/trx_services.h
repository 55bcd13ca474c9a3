#pragma once
// The CAD translators: their start-up registration, and the translators' one services table (see
// platform/os/svc_table.h for the kinds of entries); every entry's comment says what its default
// does.
#include <string>
#include <vector>

#include "platform/os/svc_table.h"

struct Layer;
struct Net;
struct Workspace;

// Enters the CAD exports' pad and flash writers in the model's services table, where the
// apertures' output operations find them; called at start-up.
void Trx_RegisterApertureWriters();

struct TrxServices : SvcTable {
    TrxServices();

    // The IPC-D-356 reader of the CAD translators (netlist import formats 2 and 9): converts the
    // file at `path` into a native board-coordinate netlist written to `coordinatePath`, an empty
    // file the import made for it; 1 when written. Default: the translators' own reader
    // (Ipc356_ReadNetlistFile); tests put a fake in its place.
    Service<int(Workspace* w, const char* path, int format, const char* coordinatePath)> ipcReader;
    // The IPC-D-356 writer of the CAD translators (netlist export formats 2, 8, 9 and 10) with the
    // export's options; 1 when written. Default: the translators' own writer
    // (Ipc356_WriteNetlistFile); tests put a fake in its place.
    Service<int(Workspace* w, const char* path, int format, int endsOnly, int assignUnused, int side,
                const char* filterText)>
        ipcWriter;
    // The nets' adjacency for the IPC-D-356A adjacency records (required; the flying probe
    // editors' net adjacency table): for each net of the list, the indexes of the later nets near
    // it, ascending; 0 when it could not be computed. Default: 0, and the records are left out.
    Service<int(Workspace* w, const std::vector<const Net*>& nets, std::vector<std::vector<int>>* adjacent)>
        adjacentNets;
    // The shell's open and save dialog of a file type (required): the chosen path, "" when the
    // user cancelled. Default: "", and without a provider the netlist commands report that no
    // chooser is there.
    Service<std::string(Workspace* w, int fileType, int mode)> chooseFile;
    // The status-line prompt (required). Default: nothing is shown.
    Service<void(Workspace* w, const char* text)> showPrompt;
    // The flying probe rules' adjacency distance dialog, from the netlist export's button
    // (required). Default: nothing is shown.
    Service<void(Workspace* w)> adjacencyDialog;
    // Offers to save the modified design before an import replaces it, with the caption given
    // (required): 1 go on, 0 the user cancelled. Default: 1.
    Service<int(Workspace* w, const char* caption)> askSaveChanges;
    // Rebuilds a plane layer's polygons into copper islands with their nets, over the analysis
    // database (required; NetEx_RebuildPowerIslands); 1 done. Default: the polygons stay as they
    // were and the answer is 0.
    Service<int(Workspace* w, Layer* layer)> rebuildPowerIslands;
    // Turns the drawn and flashed data of a plane layer into filled polygons with voids, for the
    // converter's plane step (Cadx_BuildPlanes); 1 done. STAND-IN: the raster polygon conversion
    // is not built; the layer keeps its data, says so, and the answer is 0.
    Service<int(Workspace* w, Layer* layer)> buildPlaneLayer;
    // After an import replaced the design: the tool bar's layer and D-code lists and the view
    // zoomed to the extents (required). Default: nothing is refreshed.
    Service<void(Workspace* w)> refreshAfterImport;
    // The program's version text, which the GenCAD export writes as its USER (required).
    // Default: "0".
    Service<const char*()> versionText;
    // After an import converted a file (required): the design takes the file's name with the
    // design extension, the tool bar's D-code list is refilled and the view zooms to the extents.
    // Default: nothing.
    Service<void(Workspace* w, const char* path)> importDone;
    // The Custom Aperture editor's library browser, as its Open command shows it, after a library
    // import added to the custom apertures (required): 1 when an item was opened. Default: nothing
    // is shown, 0.
    Service<int(Workspace* w)> openLibraryItem;
    // After an import built a design that names itself: the design takes that file name, as if
    // opened from it, and the window title shows it (required). Default: nothing.
    Service<void(Workspace* w, const char* name)> nameDesign;
};

// The translators' table: filled at start-up.
TrxServices& Trx_Services();
