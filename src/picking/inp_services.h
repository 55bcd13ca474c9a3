#pragma once
// What the display's input module (cursor, area selection, measure commands) asks of the modules
// above it: the display engine's drawings at the cursor, the shell's status bar, tool bar and
// filter texts. The module's one services table (see platform/os/svc_table.h for the kinds of entries);
// every entry's comment says what its default does.
#include <cstdint>

#include "model/geom_types.h"
#include "platform/os/svc_table.h"

struct Layer;
struct MeasInfoBox;
struct Padstack;
struct SelList;
struct TextStyle;
struct Workspace;

struct InpServices : SvcTable {
    InpServices();

    // The cursor read-out goes to the status bar's coordinate field. Default: not shown.
    Service<void(Workspace* w, const char* text)> showPosition;
    // The object snap of the current editor was switched: its indicator is drawn again.
    Service<void(Workspace* w)> objectSnapChanged;

    // The display engine's drawings at the cursor in a mode the image needs; every drawing in
    // mode 2 or 8 is its own inverse, points are world units. Defaults: nothing is drawn.
    // The current selection through the edit transform (shape 10).
    Service<void(Workspace* w, int mode)> cursorSelection;
    Service<void(Workspace* w, const SelList* list, int mode)> cursorSelList; // through the edit transform
    Service<void(Workspace* w, int32_t dcodeIndex, Layer* layer, GeomPoint at, int mode)> cursorFlash;
    Service<void(Workspace* w, const Padstack* padstack, GeomPoint at, int mode)> cursorPadstack;
    // Counter-clockwise from start to end about the centre, with the current attribute's width.
    Service<void(Workspace* w, GeomPoint start, GeomPoint end, GeomPoint centre, int32_t radius, int mode)> cursorArc;
    // Texts at the cursor in their style (a style without a font in the default stroke font).
    Service<void(Workspace* w, const char* text, GeomPoint at, const TextStyle* style, int mode)> cursorText;
    // The size of the current fixture probe definition, 0 when none is current (stand-in until the
    // fixture editors: 0).
    Service<int32_t(Workspace* w)> probeSize;

    // Area selection: the view's D-code filter text (default: empty, that is every D-code) and
    // emptying it; group selection; the tool bar with only the Filter button while the mode runs
    // and the editor's own after it; the status-bar prompt; the selection drawn (modes 0 normal,
    // 4 highlight). Other defaults: nothing.
    Service<const char*(Workspace* w)> areaDcodeFilterText;
    Service<void(Workspace* w)> areaClearDcodeFilterText;
    Service<void(Workspace* w, int on)> areaSetGroupSelection;
    Service<void(Workspace* w)> areaShowFilterToolBar;
    Service<void(Workspace* w)> areaRebuildToolBar;
    Service<void(Workspace* w, const char* text)> areaShowStatusText;
    Service<void(Workspace* w, SelList* list, int mode)> areaDrawSelection;

    // Measure commands: the prompt on the status line; the picked objects drawn (modes 0 normal,
    // 4 highlight, 8 exclusive-or). Defaults: nothing.
    Service<void(Workspace* w, const char* text)> measShowStatusText;
    Service<void(Workspace* w, SelList* list, int mode)> measDrawSelection;
    // The object-information box changed or closed: the shell shows the read-out (default: not
    // shown; it stays readable through Meas_InfoBox).
    Service<void(Workspace* w, const MeasInfoBox* box)> measShowInfoBox;
    // Point marks and lines in exclusive-or (default: nothing is drawn).
    Service<void(Workspace* w, GeomPoint p, int mode)> measDrawPointMark;
    Service<void(Workspace* w, GeomPoint a, GeomPoint b, int mode)> measDrawLine;
    // 1: the measuring tool bar (a spacer and the ortho button); 0: the editor's own (default: the
    // tool bar stays as it is).
    Service<void(Workspace* w, int measuring)> measRebuildToolBar;
};

// The input module's table: filled at start-up.
InpServices& Inp_Services();
