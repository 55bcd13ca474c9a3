// The converter's entries of the core's services tables: where the workstation's shell would
// repaint a bar, grey a menu command or forget a layer in its view, the converter does nothing;
// the bars count as shown, as the design file's settings expect of a running workstation.
#include "analysis/ana_ap_geom.h"
#include "designfile/dsn_services.h"
#include "dialogs/dlg_services.h"
#include "journal/undo_services.h"
#include "library/library.h"
#include "model/model_services.h"
#include "nc/nc_sym_drill.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_services.h"
#include "paneldata/pnl_data.h"
#include "platform/kyvexpe/kyvexpe_services.h"
#include "polyengine/poly_items.h"
#include "tessel/cvt_console.h"
#include "translators/trx_services.h"

namespace {

void noLayerBar(Workspace*) {}
void noMenuItem(Workspace*, int, int, int) {}
void noMenuState(Workspace*, int, int) {}
// No window and no palette: meters show nothing and go on, tools take the palette in order.
Workspace* noProgramWorkspace() { return nullptr; }
int32_t meterGoesOn(int32_t) { return 1; }
int32_t colourInOrder(int32_t n) { return (n < 0 ? -(n % 16) : n % 16); }
void noViewLayer(Workspace*, const Layer*) {}
int barShown(Workspace*, int) { return 1; }
const char* noExtension(Workspace*, int) { return ""; }
// The translation core's status-line prompts become lines on standard error.
void promptLine(Workspace*, const char* text) { fprintf(stderr, "%s\n", text ? text : ""); }

} // namespace

void Cvt_RegisterServices() {
    NcData_AddModelServices();
    // Text extents (the name texts' centring on their boxes) and fonts, the panel's (empty)
    // lists the net finishing walks, the NC symbol drills a layer change clears.
    Library_RegisterServices();
    PnlData_AddModelServices();
    NcSym_AddModelServices();
    Model_Services().menuItemState = noMenuState;
    Nc_Services().colourForNumber = colourInOrder;
    Ui_DialogShell().programWorkspace = noProgramWorkspace;
    KyvexPE_Services().meter = meterGoesOn;
    // The items' and shapes' geometry, for the plane layers' polygons.
    PolyEng_RegisterApertureServices();
    Ana_RegisterApertureGeometry();
    Model_Services().updateLayerBar = noLayerBar;
    Model_Services().layerDeleted = noViewLayer;
    Undo_Services().setMenuItem = noMenuItem;
    Dsn_Services().barShown = barShown;
    Dsn_Services().extension = noExtension;
    Trx_Services().showPrompt = promptLine;
}
