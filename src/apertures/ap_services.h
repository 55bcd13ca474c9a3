#pragma once
// What the aperture module asks of the modules above it (shell, tool bar, dialogs, the design
// file, Gerber, the polygon engine, the analysis module): the apertures' one services table, filled at start-up (see
// platform/os/svc_table.h for the kinds of entries). Every entry's comment says what its default
// does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/geom_types.h"
#include "platform/os/svc_table.h"

class Aperture;
struct Item;
struct PEGeomRec;
typedef PEGeomRec* PEGeom;
struct Layer;
struct SelItem;
struct SList;
struct UiWindow;
struct Workspace;

struct ApServices : SvcTable {
    ApServices();

    // The tool bar (required): its D-code list refilled (operation 10061 "update_dcodebar@"), and
    // a position selected in its D-code combo box. Defaults: nothing.
    Service<void(Workspace* w)> refreshDcodeList;
    Service<void(Workspace* w, int position)> selectToolbarDcode;
    // The preview of the current aperture at the cursor (status-bar toggle 1314), which the
    // cursor hands over: whether it is on, and drawing (erase 0) or erasing (erase 1) it.
    // Defaults: the preview is off; nothing drawn.
    Service<int(Workspace* w)> flashPreviewOn;
    Service<void(Workspace* w, int erase)> drawFlashPreview;

    // Message boxes (required). A warning box with the text under the caption; default: the text
    // is reported as a warning through the catalogue's severity report. A question box with Yes
    // and No, 10 for Yes; default: No (11).
    Service<void(Workspace* w, const char* text, const char* caption)> warningBox;
    Service<int(Workspace* w, const char* text, const char* caption)> askYesNo;
    // The D-code chooser "DCODE_DLG" (required): the chosen D-code number, 0 for "[None]", -1 when
    // cancelled. Default: -1.
    Service<int(Workspace* w, UiWindow* owner, int allowNone, int32_t presetIndex)> chooseDcode;
    // The workspace of the open design (required; the shell's current one), where grown custom
    // apertures add their definitions. Default: none, and NewGrown of a custom aperture falls back
    // to a round aperture.
    Service<Workspace*()> currentWorkspace;

    // GAP files (required; the design file and Gerber). Appends the "*CAP_LIBRARY" section of
    // library 0 (header line to the empty line after "*END_CAP_LIBRARY"); 0, or 1 on failure.
    // Default: the section is written empty when the design has no custom aperture definitions
    // and refused (1) when it has some, so none is silently lost.
    Service<int(Workspace* w, std::string* out)> writeCapLibrary;
    // Reads the section that begins the text (its "*CAP_LIBRARY" line) into library 0; 1 with
    // `used` the bytes read through "*END_CAP_LIBRARY", 0 for a malformed section, which adds no
    // definition. Default: the section is skipped (1), and records of its custom apertures then
    // fail with their warning.
    Service<int(Workspace* w, std::string_view section, size_t* used)> readCapLibrary;
    // Version 1 custom apertures: defines the macro of the name from the RS-274-X macro library
    // text at the table index; 1 defined, 0 no such macro. Default: 0, so the line is reported as
    // a missing macro.
    Service<int(Workspace* w, std::string_view library, const char* name, int32_t index)> defineFromMacroLibrary;

    // Draw To Custom. The pad flash behind a pin item (kinds 2 and 3; required, the shell): its
    // D-code table index and world position; 0 when the pin has none. Default: 0, so pins give no
    // extents and add nothing. Net nodes and vias are read here.
    Service<int(Workspace* w, const SelItem* item, int32_t* index, GeomPoint* at)> itemFlash;
    // The stroke items of a text item and their release (the library module's text layout).
    // Defaults: no strokes, so a text adds nothing; nothing to release.
    Service<SList*(Workspace* w, const Item* text)> textStrokes;
    Service<void(Workspace* w, SList* strokes)> freeStrokes;
    // Redraws the selection in normal colours and empties it with unhighlighting (required, the
    // shell). Default: the current selection list is emptied (nothing is highlighted headless).
    Service<void(Workspace* w)> clearSelection;

    // The shell's file types (required): the common dialog of a file type and mode (the chosen
    // path, "" when cancelled), the extension in effect of a type and the current folder of a
    // path kind. Defaults: no path (without a provider the aperture-list dialogs use the file
    // chooser in the working folder with the one extension asked for), nothing, and no folder.
    Service<std::string(Workspace* w, int fileType, int mode)> fileDialog;
    Service<void(int fileType, const char* extension)> setExtensionInEffect;
    Service<const char*(Workspace* w, int kind)> typeDirectory;

    // The chord deviation of aperture shapes ("Aper_Arc_Deviation"; required, the polygon
    // engine). Default: 635 units (0.05 mil).
    Service<int32_t()> arcDeviation;

    // Thermal templates (required, the fabrication checks): the check template of a thermal
    // aperture at its D-code table index for the analysis database's current thermal clearance,
    // made for the layer being filled; -1 when the aperture is no ring thermal with 2 to 4 ties
    // or no database is open. Its release deletes the template. Defaults: none (-1); nothing.
    Service<int32_t(const Aperture* ap, Layer* layer, int32_t index)> newThermalTemplate;
    Service<void(int32_t templateId)> releaseThermalTemplate;

    // The geometry of shapes built from items and of the analysis caches (required, the analysis
    // module; the contracts are those of apertures/ap_fab.h and apertures/ap_fab_geom.h, which
    // call them). Every geometry handed over is a new engine geometry of the caller's. Defaults:
    // no geometry (null, 0), so a shape without its provider has no area.
    Service<PEGeom(const SList* items)> itemsToArea;
    Service<PEGeom(const Item* item)> itemArea;
    Service<SList*(PEGeom g, int32_t deviation)> areaToItems;
    // How many equal chords areaToItems cuts an arc of the radius and sweep (radians) into; 0
    // when unknown.
    Service<int32_t(int32_t radius, double sweep, int32_t deviation)> arcChordCount;
    Service<PEGeom(PEGeom g, int32_t distance)> growArea;
    Service<int(PEGeom g, double angle)> rotateArea;
    Service<int(PEGeom* a, PEGeom* b)> subtractArea;
    Service<PEGeom(int32_t cx, int32_t cy, int32_t radius, int32_t width, int sign)> newRing;
    Service<PEGeom(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width)> newSegment;
    Service<PEGeom(int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t radius, int flag,
                   int32_t width)>
        newArc;
    Service<PEGeom(const GeomPoint* points, int count, int filled)> newPolygon;
    Service<PEGeom(int32_t width, int32_t height, int filled)> newBullet;
    Service<PEGeom(int32_t radius, int filled, int sign)> newQuarterDisc;
    Service<PEGeom(const Box& box, int32_t radius, int filled, int upperLeft, int lowerLeft, int lowerRight,
                   int upperRight)>
        newRoundedRect;
};

// The apertures' table: filled at start-up, called by the aperture module.
ApServices& Ap_Services();
