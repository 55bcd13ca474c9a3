#pragma once
// The records of the design rule checks that a design carries: the rule set (passes with their
// layer lists, check switches, distances and filters), the violations the last check found, and
// the result lists of the fabrication analyses.
//
// The rule checks (drc) and the fabrication analyses fill these records and the design file
// saves and reads them; nothing here checks a design.
//
// Glossary:
//   check bit   one check of a pass, numbered 0 to 15 over three check words: bits 0 to 6 in the
//               first word (pad-to-pad 0, track-to-pad 1, track-to-track 2, outline 3, minimum
//               track 4, minimum pad 5, redundant pad 6), 7 to 10 in the second (pad-to-mask top 7
//               and bottom 8, drill-to-mask 9, drill-to-pad 10), 11 to 15 in the third (drills
//               without pads 11, pads without drills 12, drill-to-copper 14, unplated drill to
//               copper 15). A check with a distance keeps it under its bit number.
//   layer entry {layer number, two integers}; the number is -1 for none. Numbers, not pointers:
//               the records outlive any layer the user deletes.
// The analysis results store (model/err_store.h) lives in the same record.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/err_store.h"


struct Item;
struct NetNode;
struct SList;
struct Layer;
struct Workspace;

constexpr int kDrcCheckBits = 16;
constexpr int kDrcPassNameSize = 80; // 79 characters

enum DrcFilter : int {
    kDrcFilterT2T = 0,
    kDrcFilterT2P,
    kDrcFilterP2P,
    kDrcFilterMinTrk,
    kDrcFilterMinPad,
    kDrcFilterArDcode,
    kDrcFilterArDrill,
    kDrcFilterCount
};

// The eight fixed layer entries of a pass.
enum DrcEntry : int {
    kDrcDrill2MaskDrill = 0,
    kDrcDrill2MaskMask,
    kDrcDrill2PadDrill,
    kDrcDrill2PadPad,
    kDrcSpacingDrill,
    kDrcSpacingCopper,
    kDrcEntryCount
};

// A layer reference: one concrete layer (layer set, type -1, kind 0), every layer of a type or
// group (no layer; type 0 to 22 a layer type, 32 to 40 a group, kind the NC kind of type 21), or
// empty (no layer, type -1).
struct DrcLayerEntry {
    int32_t layer = -1;
    int32_t type = -1;
    int32_t kind = 0;
    bool operator==(const DrcLayerEntry&) const = default;
};
using DrcLayerRef = DrcLayerEntry;

// A histogram row of the histogram run.
struct DrcHistoRow {
    uint8_t enabled = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t colour = 0;
};

struct DrcPass {
    std::string name;
    int32_t id = 0; // the pass's position in the pass list
    std::vector<DrcLayerEntry> layers;
    uint32_t checks[3] = {0, 0, 0};
    int32_t values[kDrcCheckBits] = {};
    std::string filters[kDrcFilterCount];
    DrcLayerEntry entries[kDrcEntryCount];
};

// Object kinds of a violation.
constexpr int32_t kDrcObjItem = 1;
constexpr int32_t kDrcObjNode = 6;
constexpr int32_t kDrcObjDrill = 46;

struct DrcDrillMark {
    int32_t x = 0;
    int32_t y = 0;
    int32_t size[2] = {0, 0};
};

// One object of a violation: the object lives in the rule set's object lists (items, nodes,
// drill marks) and is named here by kind; `index` is the drill mark's position.
struct DrcErrObject {
    int32_t layer = -1; // layer number, -1 none
    int32_t type = 0;
    Item* item = nullptr;
    NetNode* node = nullptr;
    int32_t drill = -1;
    std::string text;
};

struct DrcViolation {
    int32_t point1[2] = {0, 0};
    int32_t point2[2] = {0, 0};
    int32_t tolerance = 0;
    int32_t distance = 0;
    int32_t type = 0;
    int32_t passId = 0;
    DrcErrObject objects[2];
};

struct DrcSettings {
    int32_t deleteAll = 0;  // DRC_DELALL
    int32_t deleteFile = 0; // DRC_DELFILE
    bool hasRules = false;  // a rule set was made (by a read or by the checks)
    DrcHistoRow histo[4];
    int32_t currentPassId = -1;
    int32_t cancelled = 0;  // state of a running check
    int32_t asked = 0;
    std::string errorFile;  // empty: the default error file
    int32_t markerType = 0; // the check type whose markers are drawn, 0 all
    int32_t browseType = 0; // the check type the violations are browsed by, 0 all
    int32_t current = -1;   // the violation being browsed (index), -1 none
    std::vector<DrcPass> passes;
    std::vector<DrcViolation> violations;
    SList* items = nullptr; // objects of violations, not entered in the layers' reference lists
    SList* nodes = nullptr;
    std::vector<DrcDrillMark> drills;
    ErrStore store;
};

// The workspace's records, made on first use; null only for a null workspace.
DrcSettings* DrcData_Settings(Workspace* w);
// Frees the records with their object lists (without undo); nothing for null.
void DrcData_FreeSettings(Workspace* w, DrcSettings* s);
// Frees the passes and makes the rule set (kept: DRC_DELALL and DRC_DELFILE); always 0.
int DrcData_ResetRules(Workspace* w);
// Appends a new pass with the name (cut to 79 characters); the pass stays valid until the next
// pass is added or the rules are reset.
DrcPass* DrcData_AddPass(Workspace* w, const char* name);
DrcPass* DrcData_PassByNumber(Workspace* w, int number); // null when there is none
// Whether the rules, violations or result lists name the layer (by its number, or through a
// violation's object on it).
bool DrcData_NamesLayer(const DrcSettings* s, const Layer* layer);
// A layer's contents are going: the violations that name it (by number, or through an object on
// it) and the results of its number are dropped, so that no violation is left pointing at an
// object record freed with the layer's objects. The object records themselves stay in the lists.
void DrcData_DropLayerResults(DrcSettings* s, const Layer* layer);
// The layer itself is going: the passes' layer lists lose the entries of its number and the fixed
// entries that name it name none (-1).
void DrcData_ForgetLayerNumber(DrcSettings* s, int32_t number);
// The layers were renumbered: every layer number the rules, violations and results keep follows
// its layer (pairs of old and new number, applied at once).
void DrcData_RenumberLayers(DrcSettings* s, const std::vector<std::pair<int32_t, int32_t>>& changes);
// The check word of a check bit (0 to 2), or -1 for a bit out of range.
int DrcData_CheckWord(int bit);
// Sets the bit when `on` (bits are never cleared this way) and keeps the distance.
void DrcData_SetCheck(DrcPass* pass, int bit, int32_t on, int32_t value);
bool DrcData_CheckOn(const DrcPass* pass, int bit);
// Appends a violation; its objects name records of the object lists. Returns it.
DrcViolation* DrcData_AddViolation(Workspace* w, const DrcViolation& v);
// Adds a drill mark; its index.
int32_t DrcData_AddDrillMark(Workspace* w, const DrcDrillMark& mark);
// Frees the violations and their objects.
void DrcData_ClearViolations(Workspace* w);

// The workspace service of the analysis slot: the records are freed with the workspace, and a
// new design starts without rules, violations or results (the two delete switches stay).
void DrcData_RegisterServices();
