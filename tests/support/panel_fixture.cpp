/*
 * Fills a panel fixture in stages on top of the shared design fixture: services first, then the
 * design, the panel's records, a symbol with its instance, and the NC layer. The aperture table
 * and the call counter are static, so every fixture in the process shares them. Building ends by
 * emptying the undo journals, so a test starts without the fixture's own changes in its history.
 */
#include "support/panel_fixture.h"

#include <initializer_list>

#include "core/core_services.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "core/ws_settings.h"

namespace {

constexpr int kTestApertures = 20;
constexpr int kRect = 13;
constexpr int kRectTurned = 14;

// A stand-alone aperture whose box is centred on the origin and listed left, top, right, bottom:
// 2,000 by 1,000 gives -1000, 500, 1000, -500.
class TestAperture final : public Aperture {
public:
    void Set(int type, int32_t sx, int32_t sy)
    {
        type_ = type;
        sx_ = sx;
        sy_ = sy;
    }
    int GetType() const override { return type_; }
    int GetBaseShape() const override { return type_; }
    int32_t GetSizeX() const override { return sx_; }
    int32_t GetSizeY() const override { return sy_; }
    Box GetExtents() const override { return Box{-sx_ / 2, sy_ / 2, sx_ / 2, -sy_ / 2}; }

private:
    int type_ = kApTypeRound;
    int32_t sx_ = 0;
    int32_t sy_ = 0;
};

TestAperture g_apertures[kTestApertures];
// Counts the calls of TestAp_Rotated until TestAp_ResetCalls; registering the services again does
// not clear it.
int g_rotatedCalls = 0;

void setUpApertures()
{
    for (int i = 0; i < kTestApertures; ++i)
        g_apertures[i].Set(kApTypeRound, (i + 1) * 1000, (i + 1) * 1000);
    // Set after the loop, which has made these two entries round like the rest.
    g_apertures[kRect].Set(4, 2000, 1000);
    g_apertures[kRectTurned].Set(4, 1000, 2000);
}

SList* path(std::initializer_list<GeomPoint> points)
{
    SList* list = Node_NewList();
    for (const GeomPoint& p : points)
        Vtx_Append(list, p.x, p.y, 0);
    return list;
}

void buildSymbol(PanelFixture* f)
{
    Workspace* w = f->w;
    FixtureDesign& d = f->d;
    SymbolLib* lib = Dsn_Of(w)->symbolLibs[0];
    f->symbol = Sym_NewNamed("FID", 0, 0);
    // Both ends of the list are set by hand, making this symbol the library's only entry.
    lib->first = lib->last = f->symbol;
    f->symbol->outline = Box{-3000, 3000, 3000, -3000};
    DrawAttr top{d.top, 1, 0, 500};
    Item_AddCircle(f->symbol->graphics, 0, 0, 2000, &top);
    DrawAttr silk{d.silk, 1, 0, 100};
    Item_AddLine(f->symbol->graphics, path({{-3000, 3000}, {3000, 3000}}), &silk);
    Node_AddBare(f->symbol->pads, 1000, 0, d.top, 3);
    Nc_AddSymbolDrill(&f->symbol->drillFirst, &f->symbol->drillLast, 0, 0);
    f->inst = Pnl_AddSymbolInst(f->panel, f->symbol, 2500000, 500000, 90.0);
    PartNcEntry* entry = Pnl_InstAddNcEntry(f->inst, d.nc);
    f->symbolDrill = Nc_NewElement(kNcPlatedDrill, 1, 0);
    // Given in panel coordinates, 10,000 units above the instance's place, while the symbol's own
    // drill above sits at its origin.
    Nc_AddPoint(f->symbolDrill, kNcHit, 2500000, 510000);
    SList* list = entry->elements;
    // The element is linked without a helper, so head, tail and count have to be set together.
    list->head = list->tail = f->symbolDrill;
    list->count = 1;
}

void buildPanelRecords(PanelFixture* f)
{
    FixtureDesign& d = f->d;
    PanelContext* p = f->panel;
    f->images[0] = Pnl_AddImage(p, 1000000, 0, 0.0);
    f->images[1] = Pnl_AddImage(p, 3000000, 0, 90.0);
    f->images[2] = Pnl_AddImage(p, 1000000, 2000000, 180.0);
    DrawAttr top{d.top, 2, 0, 5000};
    f->panelLine = Item_AddLine(p->items, path({{0, -100000}, {4000000, -100000}}), &top);
    f->panelNode = Node_AddBare(p->nodes, 10000, -100000, d.top, 4);
    Node_AddBare(p->nodes, 20000, -100000, d.bottom, 4);
    f->vent = Pnl_AddVentPattern(p);
    Vent_AddLayer(f->vent, d.top);
    // This attribute names no layer; the pattern gets its layer from Vent_AddLayer instead.
    DrawAttr vent{nullptr, 0, 1, 0};
    Item_AddPolygon(Pnl_VentItems(p, f->vent),
                    path({{0, 3000000}, {0, 3010000}, {10000, 3010000}, {10000, 3000000}, {0, 3000000}}), &vent, 0,
                    kPolyPlain);
    Item_AddLine(Vent_OutlineItems(f->vent), path({{0, 2990000}, {20000, 2990000}}), &vent);
    Border_AddLayer(Pnl_AddBorder(p), d.silk);
    Pnl_SetSize(p, 4000000, 3000000);
}

void buildNc(PanelFixture* f)
{
    Layer* nc = f->d.nc;
    f->tools = Nc_NewToolTable(f->w, 1);
    Nc_AddTool(f->tools, 1, 25400);
    Nc_AddTool(f->tools, 2, 50800);
    nc->ncTable = f->tools;
    f->boardDrill = Nc_AppendElement(nc, Nc_NewElement(kNcPlatedDrill, 1, 0));
    Nc_AddPoint(f->boardDrill, kNcHit, 10000, 10000);
    Nc_AddPoint(f->boardDrill, kNcHit, 20000, 10000);
    Nc_AddPoint(f->boardDrill, kNcHit, 30000, 10000);
    f->boardMill = Nc_AppendElement(nc, Nc_NewElement(kNcMillPath, 2, 0));
    Nc_AddPoint(f->boardMill, kNcPoint, 0, 50000);
    Nc_AddPoint(f->boardMill, kNcPoint, 40000, 50000);
    Nc_AppendElement(nc, Nc_NewElement(kNcOptionalStop, 0, 0));
    // Its hit is the only point added here with negative coordinates: without it the points on
    // this layer start at x 0 and y 10,000.
    f->panelDrill = Nc_AppendElement(nc, Nc_NewElement(kNcUnplatedDrill, 2, 1));
    Nc_AddPoint(f->panelDrill, kNcHit, -50000, -50000);
}

} // namespace

Aperture* TestAp_Get(Workspace*, int32_t index)
{
    // The workspace is ignored, and an index outside 0 to 19 gives null.
    return index >= 0 && index < kTestApertures ? &g_apertures[index] : nullptr;
}

int32_t TestAp_Rotated(Workspace*, int32_t index, int32_t degrees)
{
    ++g_rotatedCalls;
    // True for odd multiples of 90, negative ones included: 90, 270 and -90 count, while 0, 180
    // and 45 do not. Two quarter turns lead from 13 to 14 and back to 13.
    bool quarter = degrees % 180 != 0 && degrees % 90 == 0;
    if (index == kRect && quarter)
        return kRectTurned;
    if (index == kRectTurned && quarter)
        return kRect;
    return index;
}

int TestAp_RotatedCalls() { return g_rotatedCalls; }
void TestAp_ResetCalls() { g_rotatedCalls = 0; }

void PanelFixture_RegisterServices()
{
    setUpApertures();
    ModelServices& s = Model_Services();
    s.resetAll();
    NcData_AddModelServices();
    PnlData_AddModelServices();
    // Assigned after the NC and panel modules have added theirs, so the test's aperture functions
    // are the ones in force.
    s.getAperture = TestAp_Get;
    s.dcodeRotatedIndex = TestAp_Rotated;
    NcData_RegisterServices();
    PnlData_RegisterServices();
}

void PanelFixture_ClearServices()
{
    Model_Services().resetAll();
    Ws_ClearRegistry();
    // Resetting the model's services does not reach this pointer in the core services, so it is
    // cleared separately.
    Core_Services().panelNcMode = nullptr;
}

void PanelFixture_Build(PanelFixture* f)
{
    PanelFixture_RegisterServices();
    Fixture_Build(&f->d);
    // The design fixture resets the journal's kinds to the model's.
    NcData_RegisterUndoKinds();
    PnlData_RegisterUndoKinds();
    f->w = f->d.w;
    f->panel = Pnl_Of(f->w);
    // The records are built under tag 0; the journals are then emptied and the tag becomes 1 for
    // the test's own changes.
    Undo_SetTag(f->w, 0);
    buildPanelRecords(f);
    buildSymbol(f);
    buildNc(f);
    Undo_ResetJournals(f->w);
    Undo_SetTag(f->w, 1);
}

void PanelFixture_Destroy(PanelFixture* f)
{
    // The design goes first, while the services are still registered. Only the workspace pointer
    // is cleared; the fixture's other pointers keep their old values and must not be used until
    // the next build.
    Fixture_Destroy(&f->d);
    f->w = nullptr;
    PanelFixture_ClearServices();
}
