/*
 * Builds one small design in a workspace and keeps it in a function-local static pointer, so
 * successive inputs of a run share it. The first NetlistFuzz_Workspace call sets up memory and the
 * model services, then creates and fills the workspace; later calls return the same one.
 * NetlistFuzz_RenewWorkspace destroys it and clears the pointer, which makes the next call build
 * the design again.
 */
#include "netlist_common.h"

#include "core/mem_alloc.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/pin.h"
#include "model/model_services.h"
#include "model/workspace.h"
#include "platform/ui/ui_msgbox.h"

namespace {

void quietEditor(Workspace*, const char*) {}

// R1 and U1 with pins on two nets, so the builders have something to match.
void buildDesign(Workspace* w)
{
    LayerList* layers = w->layers;
    Layer* top = Layer_GetOrCreate(layers, 0);
    Layer_SetType(top, kLayerTypeTop);
    Layer* bottom = Layer_GetOrCreate(layers, 1);
    Layer_SetType(bottom, kLayerTypeBottom);
    Net* a = Net_Create(w, Net_DesignList(w), "$Net0");
    Net* b = Net_Create(w, Net_DesignList(w), "$Net1");
    PlacedComp* c = Comp_Create(w, Comp_DesignList(w), nullptr, 0, 0, 0.0, 0, nullptr, nullptr);
    Comp_SetRefdes(c, "R1");
    Comp_SetDevname(c, "RES");
    Pin* p1 = Pin_Create(w, c->pins, nullptr, -1000, 0, kPinSinglePad, 1, 0, "1");
    Pin* p2 = Pin_Create(w, c->pins, nullptr, 1000, 0, kPinSinglePad, 1, 0, "2");
    // The link is made from both sides: the net's list takes the component and pin, and the pin
    // takes its net.
    List_Append(w, a->pins, c, p1);
    Pin_SetNet(p1, a);
    List_Append(w, b->pins, c, p2);
    Pin_SetNet(p2, b);
}

} // namespace

namespace {

Workspace*& runWorkspace()
{
    static Workspace* w = nullptr; // process-wide: the run's
    return w;
}

} // namespace

Workspace* NetlistFuzz_Workspace()
{
    Workspace*& w = runWorkspace();
    if (w)
        return w;
    Mem_Init();
    ModelServices& s = Model_Services();
    s.resetAll();
    s.editTextFile = quietEditor;
    Undo_SetTag(w, 0);
    w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Ws_CreateDesignData(w);
    Undo_SetTag(w, 0);
    buildDesign(w);
    return w;
}

void NetlistFuzz_RenewWorkspace()
{
    Workspace*& w = runWorkspace();
    if (w)
        Ws_Destroy(w);
    // Without this the next NetlistFuzz_Workspace would hand out the destroyed workspace.
    w = nullptr;
}

std::string NetlistFuzz_Text(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}
