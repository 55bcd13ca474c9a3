#pragma once
// The Vorlax 4.0 export: one run's context and the writers of the file's sections.
//
// Glossary
//   Vorlax number  a design layer's number in the file: top 1, the inner copper and planes next,
//                  bottom after them, the other exported layers from 51; "L<n>" in the layer
//                  stack, "GL<n>" among the global layers
//   drill bases    the drawing layers D, D+1, ... (D at least 60) and identification layers I, ...
//                  of the drill pairs, one pair per blind-and-buried set and one for the board
//   pad shape      "PS<n>": an aperture usage of the export model (its id)
//   pad code       "PC<n>": a pad definition of the export model (its number + 1)
//
// The whole file is gathered as text, the sections that need what later ones find (the library,
// components, nets and figures) first and the fixed sections after them, and written in its
// order; nothing goes to a scratch file. The first failed write reports 640/1 and ends the run.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "core/text_style_rec.h"
#include "model/geom_types.h"
#include "translators/cadcore/cadx_export_model.h"
#include "translators/voltrace/vtr_export.h"
#include "translators/vorlax/vlx_syntax.h"

struct Item;
struct Layer;
struct Net;
struct SList;
struct Workspace;

constexpr int kVlxModule = 640;
constexpr int kVlxWriteFailed = 1, kVlxNotice = 2, kVlxUnfilledHatch = 4, kVlxEmptyDesign = 5, kVlxNoTopBottom = 7;
constexpr int kVlxTextsLeftOut = 8;
constexpr int kVlxNetIndent = 4;
constexpr int32_t kVlxDefaultTextHeight = 1270000;
constexpr int32_t kVlxPlacementLayer = 241, kVlxUnassignedLayer = 251;

struct VlxLayer {
    std::string name;
    int32_t number;
    const Layer* layer;
    const char* usage;
};

struct VlxDrill {
    int32_t size;
    int plating;
    int index;
};

struct VlxExport {
    Workspace* w = nullptr;
    CadxExportModel model;
    std::vector<VlxLayer> layers;     // in the order of numbering
    std::vector<int32_t> numberOf;    // Vorlax number by design layer number, -1 not exported
    int32_t drawBase = 60, identBase = 70;
    int setCount = 0;                 // blind-and-buried layer sets
    const Layer* top = nullptr;
    const Layer* bottom = nullptr;
    std::vector<VlxDrill> drills;     // in order of addition
    bool unfilledHatch = false;
    bool layerMissing = false;        // a figure named a layer that is not exported
    int figureCounter = 0;            // NCU and AF figures
    int componentCounter = 1;         // VIA and PAD components
    int viaCounter = 0;               // the model's via definitions
    VtrExport graph;                  // the route graph's context: its layer numbers are ours
    std::deque<CadxTextStyleName> textStyles; // newest first; each entry's value is its id
    int nextStyleId = 1;
    TextStyle defaultStyle {};        // the style of a file without texts
    bool textsLeftOut = false;        // texts whose style has no font
};

// Layers (vlx_layers.cpp).
int Vlx_NumberLayers(VlxExport* e);                  // 0, or 2
int32_t Vlx_LayerNumber(const VlxExport* e, const Layer* layer); // -1 when it is not exported
bool Vlx_IsRoutingType(int32_t type);
void Vlx_WriteLayerStack(VlxExport* e, VlxForms& out, int indent);
void Vlx_WriteGlobalLayers(VlxExport* e, VlxForms& out, int indent);
void Vlx_WriteSwapLayers(VlxExport* e, VlxForms& out, int indent);
std::string Vlx_LayerName(int32_t number); // "L<n>"

// Technology (vlx_tech.cpp). The pad shapes go straight to the file: the flushed text first.
int Vlx_WriteTechnology(VlxExport* e, std::string* text, FILE* f, int viaPadCode, int indent);
void Vlx_WriteStandardSymbols(VlxForms& out, int32_t top, int32_t bottom, int32_t unassigned, int indent);
int Vlx_ViaPadCode(VlxExport* e);

// Fixed sections (vlx_fixed.cpp).
void Vlx_WriteDesignHeader(VlxExport* e, VlxForms& out, const struct Box& extents);
void Vlx_WriteSignalList(VlxExport* e, VlxForms& out, int indent);
// The zone and style information.
void Vlx_WriteFixedSettings(VlxExport* e, VlxForms& out, int indent);
// The attribute library, display and screen settings, colours and the unit.
void Vlx_WriteDisplayAndUnit(VlxExport* e, VlxForms& out, int indent);
void Vlx_WriteCategories(VlxForms& out, int indent);
void Vlx_WriteBoardArea(VlxExport* e, VlxForms& out, int indent);
// The file information: the CAM design's file and job name, the time of the run (local time).
void Vlx_WriteFileInfo(const Workspace* w, VlxForms& out, int indent, long long now);

// Figures (vlx_figures.cpp): an item as a figure relative to the origin; false for a kind that
// writes none. Texts are not written as figures.
bool Vlx_WriteFigure(const Workspace* w, VlxForms& out, const Item* item, int indent, int32_t ox, int32_t oy);
// Net and design items as COPPER, ANNOFIG, PLANE or COPHATCH forms named from the shared counter.
void Vlx_WriteNetFigure(VlxExport* e, VlxForms& out, const Item* item, const char* prefix, int signal, int indent);
void Vlx_WriteItemFigures(VlxExport* e, VlxForms& out, const SList* items, const char* prefix, int signal,
                          int indent);

// Texts (vlx_text.cpp): the place a text is written at, from its box and rotation; a copper text
// (false when it is not written: its layer is not exported or its style has no font); the
// component's reference-designator and device-name texts on silk-screen layers as attributes;
// the text information of the styles used (written after everything that uses them).
GeomPoint Vlx_TextAnchor(const Item* text);
bool Vlx_WriteText(VlxExport* e, VlxForms& out, const Item* text, int32_t ox, int32_t oy, int indent);
void Vlx_WriteAttributes(VlxExport* e, VlxForms& out, const struct PlacedComp* c, int indent);
void Vlx_WriteTextInfo(VlxExport* e, VlxForms& out, int indent);
void Vlx_WriteDefaultTextInfo(VlxForms& out, int indent);

// Library and components (vlx_library.cpp).
void Vlx_CleanNames(VlxExport* e);
void Vlx_WriteLibrary(VlxExport* e, VlxForms& out, int indent);
void Vlx_WriteHoleDefs(VlxExport* e, VlxForms& out, int indent);
void Vlx_WriteComponents(VlxExport* e, VlxForms& out, int indent);
void Vlx_WriteViaComponents(VlxExport* e, VlxForms& out, const SList* vias, int indent);
// The flashes of the list that no pad definition took (unmarked), on exported layers, each a
// component of a one-pad mounting hole; each is marked.
void Vlx_WritePadComponents(VlxExport* e, VlxForms& out, const SList* nodes, const Net* net, int indent);
// The 1-based place of the component in the design's list; 0 for none.
int Vlx_ComponentNumber(const VlxExport* e, const struct PlacedComp* c);
// The 1-based place of the pin in its component's pin list; 0 for none.
int Vlx_PinNumber(const struct PlacedComp* c, const struct Pin* pin);

// Nets (vlx_routes.cpp): the nets of two or more pins as node-and-segment networks into the net
// text, their polygons into the figure text; the copper of the others into the figure text and
// their vias as components.
void Vlx_WriteRoutes(VlxExport* e, VlxForms& nets, VlxForms& figures, VlxForms& components);

// The whole file; 0, or 1 after a reported failure or refusal.
int Vlx_WriteFile(Workspace* w, FILE* f, long long now);
