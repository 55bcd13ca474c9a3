#pragma once
// Explode: composite objects turned into the plain objects they stand for. The operations
// "explode_FillCustPoly@" (one argument: the D-code number that fills polygons made from custom
// apertures, below 10 for none) and "explode@" (no argument) explode the current selection; the
// per-object explodes are for the modules that explode records themselves.
//
// Undo: a selection without nets or polygons is exploded in one undo step. A net or a polygon in
// the selection makes the whole explode non-undoable: the editor's journal is cleared first, so
// no older entry names a record the explode moved or freed.
//
// Failure: an object whose explode cannot finish (no memory for a flash, no free padstack slot)
// stays as it was, and so do the objects it would have made.
#include <cstdint>
#include <utility>
#include <vector>

class Aperture;
struct Item;
struct Net;
struct NetNode;
struct PlacedComp;
struct SList;
struct SymbolInst;
struct Via;
struct Workspace;

constexpr int32_t kOpExplodeFill = 10615;
constexpr int32_t kOpExplode = 10079;

// A TEXT item of `list` becomes the lines, arcs and outlines its font makes of it, with its
// attribute, layer, span and owning net, and in its layer's references when it was entered there;
// the text is deleted only when its strokes were made. 1 when it was replaced; 0 when it stays: a
// text whose font is not loaded (the font's message says so), one that draws nothing, or not a
// text. Journalled as the caller records.
int Explode_Text(Workspace* w, SList* list, Item* text);
// A polygon of the list sets its fill free: the fill lines of a hatched polygon (fill kinds 1 and
// 2) go to the editor's item list, the fill flashes of a flashed one (kind 3) to the editor's node
// list (entered on the polygon's layer when the editor works on the design), and the polygon is
// deleted. 1 when it was exploded; 0 for other fill kinds, which stay as they are.
int Explode_Polygon(Workspace* w, SList* list, Item* polygon);
// One flash per pad of the via's padstack at the via's location, with the pad's aperture on the
// pad's layer, in `nodes`, owned by `owner` (null for free flashes) and carrying the via's image.
// With `enter` the flashes are entered in their layers' reference lists. The number of flashes
// made; -1 when one could not be made, in which case none is left. The via itself is untouched.
int Explode_ViaToFlashes(Workspace* w, const Via* via, SList* nodes, Net* owner, int enter);
// Explode_ViaToFlashes for each via of the list, free flashes entered in their layers; the vias
// stay. The number of flashes made, or -1 as soon as one via failed (its flashes are gone).
int Explode_ViasOfList(Workspace* w, const SList* vias, SList* nodes);
// The net's objects, flashes and vias become free objects of the editor: owners cleared (with
// `dropFills`, plane-area polygons deleted), objects and flashes moved to the editor's lists,
// each via turned into free flashes, and the net deleted. Journalled as the caller records.
void Explode_Net(Workspace* w, Net* net, int dropFills);
// A placed component turned into free objects: its pins of their own padstack become vias (a
// mirrored component's through the mirrored padstack), its single-pad pins flashes on the copper
// layer of their placed side, each in its net's lists or the design's, carrying the component's
// image; its graphic items, reference-designator and device-name texts are placed in the editor's
// item list. The component itself stays (the caller deletes it). 1 done; 0 when something could
// not be made, and then nothing of it is left.
int Explode_Component(Workspace* w, PlacedComp* c);
// A placed symbol of the panel made the panel's own: a copy of each of its items and flashes on
// every layer of the current list it shows on (placed by the instance, flashes of a turned
// instance with the turned aperture), a plain hit joining each linked copy of its drills in the
// panel's drill paths; then the instance is deleted with undo. 1 done; 0 without a panel or when
// something could not be made, and then nothing of it is left.
int Explode_SymbolInstance(Workspace* w, SymbolInst* inst);
// The figures of each custom aperture met in one explode, converted once: with the preference
// "ExplodeCustomsMode" on, the definition's own figures turned by the aperture's rotation (all of
// them merged into polygons when some are clear, or when a figure cannot be turned); with it off,
// the aperture's area as polygons. Freed with the cache.
struct ExplodeCustomCache {
    std::vector<std::pair<const Aperture*, SList*>> converted;
    ExplodeCustomCache() = default;
    ExplodeCustomCache(const ExplodeCustomCache&) = delete;
    ExplodeCustomCache& operator=(const ExplodeCustomCache&) = delete;
    ~ExplodeCustomCache();
};
const SList* Explode_CustomFigures(Workspace* w, const Aperture* ap, ExplodeCustomCache* cache);
// The figures of a custom-aperture flash placed at the flash, on its layer with its image and net:
// filled rectangles and circles become flashes of plain apertures (in `nodes`), lines with round
// ends and arcs are drawn with a round aperture of their width, square-ended lines become one
// polygon per segment, outlined figures the polygons of their area, polygons are copied. The
// items go to the flash's net, or to the editor's items entered in their layers. The flash itself
// stays (the caller deletes it). 1 done; 0 for no custom aperture, or when a flash could not be
// made (then nothing of it is left). Journalled as the caller records.
int Explode_CustomFlash(Workspace* w, const NetNode* node, SList* nodes, ExplodeCustomCache* cache);
// The operation over the workspace's current selection: fillDcode is the D-code number that fills
// polygons made from custom apertures, below 10 for none (not read: the polygons are left
// unfilled). The selection is emptied. 1 when anything was selected, else 0.
int Explode_Selection(Workspace* w, int32_t fillDcode);

// Registers the two operations with the command dispatcher (start-up).
void Explode_RegisterOps();
