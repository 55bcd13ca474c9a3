#pragma once
// What the panel dialogs hand to the panel's numbered operations on OK, through the command road so
// that a recorded macro repeats the dialog: the set-up, the symbol placements, the image layout and
// the vent patterns. The dialogs edit copies; nothing here reads a dialog.
#include <cstdint>

struct PanelImage;
struct PanelSettings;
struct PanelSymbolList;
struct PanelSymbolPlacement;
struct VentPattern;
struct Workspace;

// Op numbers the dialogs send.
enum PnlDlgOp : int32_t {
    kPnlOpDimensions = 11024,
    kPnlOpBorderSpacing = 11025,
    kPnlOpMinSpacing = 11026,
    kPnlOpAddSymbol = 11027,
    kPnlOpDelSymbol = 11028,
    kPnlOpEditSymbol = 11030,
    kPnlOpSymbolLoc = 11031,
    kPnlOpSymbolAngle = 11032,
    kPnlOpImageRotation = 11034,
    kPnlOpImageSpacing = 11035,
    kPnlOpImageCopies = 11036,
    kPnlOpSpaceBetween = 11037,
    kPnlOpComputeCopies = 11038,
    kPnlOpUseAutocalc = 11039,
    kPnlOpAutocalc = 11040,
    kPnlOpPlaceSymbols = 11041,
    kPnlOpAddImage = 11042,
    kPnlOpDelAllImages = 11044,
    kPnlOpAddVent = 11046,
    kPnlOpDelAllVents = 11048,
    kPnlOpAddVentLayer = 11050,
    kPnlOpVentEdgeOffset = 11053,
    kPnlOpVentImageOffset = 11054,
    kPnlOpVentSymbolOffset = 11055,
    kPnlOpVentGalvanic = 11056,
    kPnlOpVentOffsetPattern = 11057,
    kPnlOpVentPolarity = 11058,
    kPnlOpVentKind = 11059,
    kPnlOpDotRow = 11060,
    kPnlOpDotRowEnable = 11061,
    kPnlOpDotRowStep = 11062,
    kPnlOpHatchLine = 11063,
    kPnlOpVentGalvanicWidth = 11179,
    kPnlOpVentOutline = 11180,
    kPnlOpVentNoPartials = 11181,
    kPnlOpVentPatternOffsets = 11182,
    kPnlOpRenderVents = 11183,
    kPnlOpRenderImages = 11184,
    kPnlOpSymbolNcRank = 11185,
};

// "set_panel_dimensions@", "set_panel_border_spacing@" (the uniform border four times unless the
// borders are separate), "set_minimum_image_spacing@".
void PnlOps_EmitSetupOps(Workspace* w, const PanelSettings* settings);
// The set-up operations, then the panel outline becomes the film box and the set-up is done.
void PnlOps_ApplySetup(Workspace* w, const PanelSettings* settings);
// "set_panel_symbol_loc@" (references -1 when absolute), "set_panel_coupoon_angle@" (hundredths,
// truncated), "set_panel_symbol_ncrank@".
void PnlOps_EmitSymbolPlacementOps(Workspace* w, const PanelSymbolPlacement* placement);
// The panel's placements follow the new list: those whose id is gone are deleted, those that
// differ are edited (and marked changed), new ids are added; each by its operations. The NC layer
// is not sent.
void PnlOps_SyncSymbolPlacements(Workspace* w, PanelSymbolList* panelList, const PanelSymbolList& wanted);
// The layout parameters; with manual images only "set_panel_use_autocalc@".
void PnlOps_EmitImageParamOps(Workspace* w, const PanelSettings* settings);
// The images anew: by hand (as the panel now says) one "add_panel_image@" each and the rendering,
// else the automatic layout.
void PnlOps_EmitImageOps(Workspace* w, const PanelImage* first);
// Each placement's NC layer goes to the panel's placement of its id (marked changed when it moves).
void PnlOps_CopyNcLayerChoices(Workspace* w, const PanelSymbolList& placements);
// The vent geometry of every pattern is dropped, to be made anew for a new image layout.
void PnlOps_DropVentGeometry(Workspace* w);
// The whole list replayed: every vent removed, each pattern added with its settings, then rendered.
void PnlOps_EmitVentOps(Workspace* w, const VentPattern* first);
void PnlOps_EmitVentPatternOps(Workspace* w, const VentPattern* pattern);
