#pragma once
// What the editing commands ask of the modules above them. The editing module's one services table
// (see platform/os/svc_table.h for the kinds of entries); every entry's comment says what its
// default does.
#include <cstdint>

#include "model/geom_types.h"
#include "platform/os/svc_table.h"

class Aperture;
struct UiWindow;
struct Workspace;

// One entry of an edit command's tool-bar layout: a control id (1100 to 1230), or a spacer or an
// indent with its width (pixels) or fraction.
struct EditToolBarEntry {
    int32_t kind; // 0 control, 1 space, 2 indent
    int32_t id;   // the control; for a space its width
    double fraction; // an indent's factor
};

struct EditServices : SvcTable {
    EditServices();

    // Zooms the view to the extents of the design (the shell's view command), after the design
    // origin moved the data. Default: the view stays as it is.
    Service<void(Workspace* w)> zoomExtents;

    // The tool bar of the shell. buildToolBar: clears the bar, adds the entries in order, shows
    // the ortho field's text from the view's orthogonal mode and lays the bar out.
    // refreshToolBarField: shows the option of field 1110 (mirror axis), 1111 (rotation angle),
    // 1112 (copies), 1121 (the settings' pin name) or 1136 (turn angle). checkToolBarBox: checks
    // or unchecks a check box. restoreToolBar: the current editor's normal tool bar. Defaults: the
    // bar is left as it is.
    Service<void(Workspace* w, const EditToolBarEntry* entries, int count)> buildToolBar;
    Service<void(Workspace* w, int32_t id)> refreshToolBarField;
    Service<void(Workspace* w, int32_t id, int checked)> checkToolBarBox;
    Service<void(Workspace* w)> restoreToolBar;
    // Part placement's tool bar: on shows the part list, turn, mirror, rotation, Ref: and Dev:
    // fields and Cancel; off the editor's bar again. showPartRefdes: the Ref: field's text.
    // Defaults: the bar is left as it is.
    Service<void(Workspace* w, int on)> partPlacementBar;
    Service<void(Workspace* w, const char* refdes)> showPartRefdes;
    // The net list's shown name (Add Wire's net; the new-net entry between wires). Refreshing
    // field 1122 fills the net list with the new-net entry and every net, 1134 the padstack list.
    // Default: the bar is left as it is.
    Service<void(Workspace* w, const char* name)> showNetName;
    // The net list filled: withChoices 1 opens it with the no-net and the new-net entries, 2 with
    // the new-net entry only, 0 with the nets only; the name shown, or without one the fixed entry
    // of that index selected. Default: the bar is left as it is.
    Service<void(Workspace* w, int withChoices, int fixedEntry, const char* name)> fillNetList;

    // The status line's prompt (the shell's status bar). Default: nothing is shown.
    Service<void(Workspace* w, const char* text)> showPrompt;

    // The layer chooser of the layer commands over every layer, the active one preselected: the
    // chosen layer's number + 1, or 0 or less when nothing was chosen. Default: nothing chosen.
    Service<int(Workspace* w, UiWindow* owner)> chooseLayer;

    // "openlibitem@" in the Part, Custom Aperture and Symbol editors: the named item of the
    // editor's current library opened for editing (the shell's library editors). 1 opened, 0
    // when the library has no item of the name (nothing changed). Default: nothing opened.
    Service<int(Workspace* w, int kind, const char* name)> openEditorItem;

    // The side of a test fixture's probe or stiffener (1 top, 2 bottom), which the snap of Move
    // Fixture Probe follows. Default: 0 (no side).
    Service<int(Workspace* w, const void* probe)> probeSide;

    // A custom aperture's shape recognised as a standard one (the pad shape recognition of draws
    // to flash): the aperture type (3 rectangle, 1 round, 9 oblong) with its sizes and the offset
    // of its centre from the flash point; 0 when it is none of them. Default: 0 (none).
    Service<int(Workspace* w, const Aperture* custom, int32_t* xSize, int32_t* ySize, GeomPoint* offset)>
        matchStandardShape;
};

// The editing module's table: filled at start-up.
EditServices& Edit_Services();
