#pragma once
// What the AOI job export asks of the shell above it: the AOI module's one services table.
#include <string>
#include <vector>

#include "model/geom_types.h"
#include "platform/os/svc_table.h"

struct Workspace;

struct AoiServices : SvcTable {
    AoiServices();

    // Shows the text on the status line (the shell). Default: nothing.
    Service<void(Workspace* w, const char* text)> showStatus;
    // The program's version text, the VERSION of a layer's information file when the machine
    // description has none (the shell). Default: "0".
    Service<const char*()> versionText;
    // Opens the design file in the current editor; 1 done (the shell's File Open). Default: 0.
    Service<int(Workspace* w, const char* path)> openDesign;
    // Saves the current editor's design under the path; 1 done (the shell's Save As). Default: 0.
    Service<int(Workspace* w, const char* path)> saveDesign;
    // Builds the current editor's tool bar again after a set-up's own (the shell). Default: nothing.
    Service<void(Workspace* w)> rebuildToolbar;
    // Grays (1) every top-level menu of the main window but the view menu while a picking mode
    // draws on the design, or enables them again (0) (the shell). Default: nothing.
    Service<void(Workspace* w, int gray)> grayMenus;
    // Looks for an object near the point within the snap range on the layers shown: any kind
    // (padsOnly 0) or a pad or via (1); 1 found, with *at its nearest snap point (the picking
    // layer). Default: 0.
    Service<int(Workspace* w, int32_t x, int32_t y, int padsOnly, GeomPoint* at)> pickAt;
    // The tool bar's rotation step in degrees (the editing options). Default: 90.
    Service<double(Workspace* w)> turnAngle;
    // Prints the lines on the report printer under the two headings, as a document of that
    // name; 1 when printed (the reports). Default: 0.
    Service<int(Workspace* w, const char* document, const std::string& heading1, const std::string& heading2,
                const std::vector<std::string>& lines)> printLines;
};

AoiServices& Aoi_Services();
