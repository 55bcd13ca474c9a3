#pragma once
// The fixture design with a panel and NC data around it, for the walkers, extents and netlists:
// three step images (0, 90 and 180 degrees), a placed symbol (a circle, a silk line, a pad node,
// a drill and NC data of its own), the panel's own line and flashes, a vent pattern, a border
// entry and size, and on the NC layer a tool table, a board drill path of three hits, a mill path,
// an optional stop and a panel drill.
//
// The fixture registers the NC and panel data's services and a small aperture table: index i is
// a round flash of diameter (i + 1) x 1,000, except 13 (a 2,000 x 1,000 rectangle) and 14 (the
// same turned by 90 degrees, which the rotated-index service answers for 13 turned by 90 or 270).
// Destroy gives every record back and clears the services again.
#include "support/design_fixture.h"

struct NcElement;
struct NcToolTable;
struct PanelContext;
struct PanelImage;
struct SymbolDef;
struct SymbolInst;
struct VentPattern;
class Aperture;

struct PanelFixture {
    FixtureDesign d;
    Workspace* w = nullptr;
    PanelContext* panel = nullptr;
    PanelImage* images[3] = {};
    SymbolDef* symbol = nullptr;
    SymbolInst* inst = nullptr;
    VentPattern* vent = nullptr;
    Item* panelLine = nullptr;
    NetNode* panelNode = nullptr;
    NcToolTable* tools = nullptr;
    NcElement* boardDrill = nullptr;
    NcElement* boardMill = nullptr;
    NcElement* panelDrill = nullptr;
    NcElement* symbolDrill = nullptr;
};

// The services alone (for tests that build their own design).
void PanelFixture_RegisterServices();
void PanelFixture_ClearServices();
void PanelFixture_Build(PanelFixture* f);
void PanelFixture_Destroy(PanelFixture* f);

Aperture* TestAp_Get(Workspace* w, int32_t index);
int32_t TestAp_Rotated(Workspace* w, int32_t index, int32_t degrees);
int TestAp_RotatedCalls();
void TestAp_ResetCalls();
