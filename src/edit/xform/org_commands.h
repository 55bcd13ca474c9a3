#pragma once
// The commands that set reference points by a click: the space origin and the datum coordinate
// (the whole design shifted without undo through operation 10081), the grid origin of the current
// editor (operation 10082) and the anchor (the panelization anchor in the CAM editor, the edited
// part's anchor in the Part editor, the edited symbol's anchor in the Symbol editor).
#include <cstdint>

#include "model/geom_types.h"

struct UiDlgTemplate;
struct Workspace;

constexpr int32_t kCmdAnchor = 253;      // "add_anchor@"
constexpr int32_t kCmdSpaceOrigin = 321; // "edit_chg_orgn@"
constexpr int32_t kCmdGridOrigin = 322;  // "edit_chg_grdorgn@"
constexpr int32_t kCmdDatum = 323;

void Org_SpaceOriginCommand(Workspace* w, int32_t x, int32_t y, int32_t event);
void Org_DatumCommand(Workspace* w, int32_t x, int32_t y, int32_t event);
void Org_GridOriginCommand(Workspace* w, int32_t x, int32_t y, int32_t event);
void Org_AnchorCommand(Workspace* w, int32_t x, int32_t y, int32_t event);

// Stores the anchor of the current editor at the point: the design's panelization anchor (its set
// flag raised), the edited part's or the edited symbol's anchor; the design is marked modified. 1
// when stored, 0 in other editors or without the edited definition.
int Org_SetAnchor(Workspace* w, int32_t x, int32_t y);

// "Change Origin Datum": the point is shown and read as a coordinate pair in the current unit.
// kIdOk with the entered point, or 0 after Cancel.
int ChangeOriginDatumDlg(Workspace* w, GeomPoint* point);
const UiDlgTemplate* Org_DatumTemplate();

// Registers the four commands (start-up).
void Org_RegisterCommands();
