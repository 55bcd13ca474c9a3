#pragma once
// A design built in code that holds every kind of record of the design model, for the tests of
// the model and of every module that reads it: all six item kinds (a polygon with a void, a
// filled polygon with fill lines and fill flashes, a text naming a variable), free and net nodes
// (some flagged deleted), vias, nets of every shape the net operations tell apart, parts of
// TYPE 0 and TYPE 1 with components rotated and mirrored by codes 1, 2 and 3, padstacks,
// attributes, text variables and step-and-repeat offsets.
//
// The design is built with the journal off; afterwards recording is on with empty journals, the
// CAM editor current, and the model's journal kinds registered. Destroy frees every record.
#include "core/app_workspace.h"
#include "model/comp.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/via.h"

struct FixtureDesign {
    Workspace* w = nullptr;
    Layer* top = nullptr;
    Layer* inner = nullptr;
    Layer* plane = nullptr;
    Layer* bottom = nullptr;
    Layer* silk = nullptr;
    Layer* nc = nullptr;
    Padstack* viaPad = nullptr;
    Padstack* pinPad = nullptr;
    PartDef* resistor = nullptr; // TYPE 0
    PartDef* block = nullptr;    // TYPE 1
    // Design items.
    Item* line = nullptr;
    Item* rect = nullptr;
    Item* circle = nullptr;
    Item* arc = nullptr;
    Item* text = nullptr;
    Item* varText = nullptr;
    Item* polygon = nullptr; // plain, with one void
    Item* filled = nullptr;  // POLYTYPE 1 with fill lines, fill flashes and fill parameters
    Item* silkLine = nullptr;
    Item* spanCircle = nullptr;
    // Nets.
    Net* gnd = nullptr;     // objects, nodes, a via, a pin, attributes, a test point
    Net* sig = nullptr;     // an arc, a node, a via, a pin
    Net* lone = nullptr;    // one node
    Net* wires = nullptr;   // two lines
    Net* planes = nullptr;  // one plane-area polygon
    Net* viaNet = nullptr;  // one via
    Net* pinNet = nullptr;  // one pin
    Net* empty = nullptr;   // attributes only
    Net* flagged = nullptr; // one node, flagged deleted
    Item* gndLine = nullptr;
    Item* gndPlane = nullptr;
    NetNode* gndNode = nullptr;
    Via* gndVia = nullptr;
    NetNode* freeNode = nullptr;
    Via* freeVia = nullptr;
    // Components.
    PlacedComp* r1 = nullptr; // TYPE 0, 90 degrees, mirror 1
    PlacedComp* r2 = nullptr; // TYPE 0, 180 degrees, mirror 2
    PlacedComp* u1 = nullptr; // TYPE 1, 45 degrees, mirror 3, own nodes
    PlacedComp* u2 = nullptr; // TYPE 1, unrotated: shows the part's nodes
};

void Fixture_Build(FixtureDesign* f);
// The same design for a session that registered the program's own journal kinds: they are kept
// (Fixture_Build starts from the model's kinds alone).
void Fixture_BuildKeepingKinds(FixtureDesign* f);
void Fixture_Destroy(FixtureDesign* f);
