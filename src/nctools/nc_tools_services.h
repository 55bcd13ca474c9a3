#pragma once
// What the NC tool services ask of the modules above them: the NC tool services' one services
// table (see platform/os/svc_table.h); every entry's comment says what its default does.
#include "platform/os/svc_table.h"

#include <cstdint>

struct Box;
struct Layer;
struct Workspace;

struct NcToolsServices : SvcTable {
    NcToolsServices();

    // The pads-to-vias utility Create Drill runs first (the shell's Pads To Padstack): stacked
    // flashes, with the drill hit through them, become vias with padstacks. The vias made.
    // Default: none made.
    Service<int(Workspace* w)> padsToVias;
    // The table entries of the NC editor's menu follow the design's tables (after every NC Tool
    // Table dialog and every table deletion). Default: the menu is left as it is.
    Service<void(Workspace* w)> rebuildTableMenu;
    // The layer of that number becomes the active layer (the layer commands' activation); the
    // layer, null when there is none. Default: nothing changes, null.
    Service<Layer*(Workspace* w, int32_t number)> activateLayer;
    // The Error Control Panel opens on a result kind (5 drill errors, 6 mill errors) after a
    // drill or mill analysis. Default: no panel opens.
    Service<void(Workspace* w, int kind)> openErrorPanel;
    // The view fitted to a box of the design (the shell's view): widened when the box exceeds
    // it, centred on the box and repainted; 1 when it repainted. Default: the view stays, 0.
    Service<int(Workspace* w, const Box& box)> fitView;
};

NcToolsServices& NcTools_Services();
