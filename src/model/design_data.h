#pragma once
// The design container: the design data that all editors share, one per process, kept in the
// workspace. Fields keep their documented order; records of modules above the model are reached
// through pointers to the types those modules declare and stay null until they make them.
#include <cstdint>

#include "core/text_style_rec.h"
#include "model/comp.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/text_style.h"

struct AttrList;
struct CapDef;
struct CapDefList;
struct CompositeList;
struct DeviceList;
struct FixtureConfig;
struct FpRule;
struct TestFixture;

constexpr int kDsnLibraries = 3;

// The head of the design's notes {first, last, count, current}; the notes belong to their own
// module. The current note is the one "addnoteline@" appends to (null when none).
struct NoteListHead {
    void* first;
    void* last;
    int32_t count;
    void* current = nullptr;
};

// The head of the layer sets {first, last, through-hole drill layer} (lset.h).
struct LayerSet;
struct LayerSetHead {
    LayerSet* first;
    LayerSet* last;
    Layer* thruDrill;
};

struct DesignData {
    int32_t itemIds; // the id counters: items, nodes, pins
    int32_t nodeIds;
    int32_t pinIds;
    SList* border; // the border outline (vertex list); null when none
    SList* items;  // the CAM item list
    CompList comps;
    NetList nets;
    AttrList* boardAttrs;
    SList* freeNodes;
    SList* freeVias;
    PartDef* editPart; // "FpEd", the Part editor's definition
    SymbolLib* symbolLibs[kDsnLibraries];
    SymbolDef* editSymbol; // "SymbEd"
    PartLib* partLibs[kDsnLibraries];
    CapDefList* capLibs[kDsnLibraries];
    CapDef* editCap; // "CapEd"
    CompositeList* composites;
    FixtureConfig* fixtureConfig;
    void* fixtureList;
    TestFixture* topFixture;
    TestFixture* bottomFixture;
    void* fixtureList2;
    SList* ncToolTables;
    SList* millTabs;
    SList* thirdList;
    TextVarList textVars;
    FontRec* fonts;
    int32_t fontWords[2];
    uint8_t fontListing; // the font list's scan state and switches (library/font_list.h)
    NoteListHead notes;
    AttrList* furtherAttrs;
    int32_t viaIds;
    TextStyle styles; // the interned styles: a ring through prev and next around this sentinel
    int32_t originX;  // board origin
    int32_t originY;
    int32_t anchorPresent; // 1 once a file or the user set the origin: it is saved even at 0, 0
    LayerSetHead layerSets;
    DeviceList* devices; // the device table (model/device.h)
    // The NC machines' park positions, board set [0] and panel set [1]: drill start, drill end,
    // mill start, mill end.
    GeomPoint park[2][4];
    FpRule* probeRule; // the flying probe rules (model/fp_rule.h)
};

// Makes the container and the workspace's pick and check lists; nothing when it exists.
DesignData* Dsn_CreateDesignData(Workspace* w);
// Every list and record Dsn_CreateDesignData makes is there: false when memory ran short for one
// of those whose making may fail (a read into such a design would drop what the list holds).
bool Dsn_DesignDataWhole(const Workspace* w);
DesignData* Dsn_Of(const Workspace* w); // null for a null workspace
// Frees the container with everything in it (shut-down and tests).
void Dsn_DestroyDesignData(Workspace* w);
SList* Dsn_Items(Workspace* w);
