#pragma once
// The spread sheet of the Create dialog: its images in list order, sorted by a key, and the
// Delete Image(s) dialog that removes some of them.
#include <vector>

#include "dialogs/dlg_template.h"

struct PanelImage;
struct Workspace;

// Sort keys of the spread sheet's header buttons.
enum PnlSheetKey : int { kPnlSheetById = 0, kPnlSheetByAngle = 1, kPnlSheetByX = 2, kPnlSheetByY = 3 };

// Each image inserted before the first one of the sorted part whose key is greater, so that equal
// keys keep their order; angles compare by their difference cut to whole degrees.
void PnlOps_SortSheetImages(std::vector<PanelImage*>* images, int key);

// Delete Image(s): one line per image (id, angle, location in the unit); OK removes the chosen
// images (destroyed) from the last to the first. The number removed; 0 for Cancel or the close box.
int PnlOps_RunDeleteImagesDialog(Workspace* w, int unit, std::vector<PanelImage*>* images);
const UiDlgTemplate* PnlOps_DeleteImagesTemplate();

// Map Symbols to NC Layers over copies of the placements whose symbols carry drills; on OK each
// placement takes the NC layer chosen for its copy (by id). 1 for OK.
struct PanelSymbolList;
int PnlOps_RunNcMapDialog(Workspace* w, PanelSymbolList* placements);
// Whether Create offers the NC map: placements with drills, and more than one primary or any
// secondary NC layer holding drill data. Secondary placements without a layer get the first
// secondary one.
int PnlOps_HasNcSymbols(Workspace* w, PanelSymbolList* placements);
const UiDlgTemplate* PnlOps_NcMapTemplate();
