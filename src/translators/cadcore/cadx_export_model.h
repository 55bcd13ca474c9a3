#pragma once
// The export model of the CAD exporters (GenCAD, Voltrace ASCII, Vorlax, Zarnoc ASCII): the
// libraries the target formats want in place of placed components, pins and flashes as they are.
//
// Glossary
//   part group      one per part definition a placed component uses; named after the part (":"
//                   becomes "S", '"' becomes "Q"; "CMP_<component index>" past 14 characters)
//   variant         a decal of a group: the components whose pin pads are equal; the first takes
//                   the group's name, the next ones "<group>_<n>" ("CAM_<index>" past 15)
//   pin pad         a pin in part coordinates with its pad definition and origin (0 a pin of the
//                   component, 1 a mechanical pin of its part)
//   pad definition  the apertures of a pad per writable layer (one entry for all inner layers of
//                   the Voltrace kinds), its drill and layer set; numbered from 0
//   aperture usage  an aperture at a whole-degree rotation and a mirror, numbered from 1
//
// One model per export (the exporter owns it): begun, filled, written from and freed. Component
// indexes count from 1 in the design's component order.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "translators/cadcore/cadx_names.h"

struct Layer;
struct LayerSet;
struct Net;
struct Padstack;
struct PartDef;
struct Pin;
struct PlacedComp;
struct Workspace;
class Aperture;

enum CadxExporterKind : int {
    kCadxBrevik = 0,
    kCadxVoltrace = 1,
    kCadxZarnoc = 2,
    kCadxVorlax = 3,
    kCadxGencad = 4,
};

struct CadxApertureUsage {
    int32_t aperture;
    int rotation; // whole degrees
    int mirror;
    int id;
};

struct CadxPadLayer {
    const CadxApertureUsage* usage;
    Layer* layer;
};

struct CadxPadDef {
    std::vector<CadxPadLayer> layers; // in layer-list order
    int count = 0;
    const CadxApertureUsage* firstInner = nullptr;
    int32_t drillSize = 0;
    int drillKind = 2; // 2 plated, 3 unplated
    LayerSet* layerSet = nullptr;
    int32_t value = 0;
    int number = -1; // -1 until it joins the model
};

struct CadxPinPad {
    int32_t x;
    int32_t y;
    const CadxPadDef* def;
    int field1 = 0;
    int field2 = 2;
    int origin;
};

struct CadxComponentRecord {
    int index;
    PlacedComp* comp;
    std::string refdes; // at most 15 characters, never empty
    std::string device;
};

struct CadxVariant {
    std::string name;
    std::vector<CadxPinPad> pads;
    std::deque<CadxComponentRecord> comps; // newest first
};

struct CadxPartGroup {
    PartDef* part;
    std::string name;
    std::deque<CadxVariant> variants; // newest first
};

struct CadxPinDefEntry {
    int rotation;
    int mirror;
    const CadxPadDef* def;
};

struct CadxPinDefGroup {
    const Padstack* padstack; // null for a single-aperture pin
    int32_t aperture;         // -1 for a padstack pin
    const Layer* layer;
    std::deque<CadxPinDefEntry> entries; // entries stay where they are while more are added
};

struct CadxViaDef {
    const Padstack* padstack; // null for a flash
    std::string name;         // "VIA:<n>"
    const CadxPadDef* def;
};

// What the exporters look up per pin and per name: each placed component's record, each part's
// group, the records' designators folded to lower case. Made with the records (a walk of them all
// for every pin reference and every free designator sought grew with the square of the board).
struct CadxRecordIndex {
    std::unordered_map<const PlacedComp*, const CadxComponentRecord*> records;
    std::unordered_map<const PartDef*, CadxPartGroup*> groups;
    std::unordered_set<std::string> refdes;
    CadxRecordIndex() = default;
    // The entries point into the model's lists: a copy would point into another model's.
    CadxRecordIndex(const CadxRecordIndex&) = delete;
    CadxRecordIndex& operator=(const CadxRecordIndex&) = delete;
    CadxRecordIndex(CadxRecordIndex&&) = default;
    CadxRecordIndex& operator=(CadxRecordIndex&&) = default;
};

struct CadxExportModel {
    Workspace* w = nullptr;
    int kind = kCadxGencad;
    int maxName = 21;
    int legaliseDevices = 1;
    int refdesCounter = 1;
    int nextUsageId = 1;
    std::deque<CadxPartGroup> groups; // newest first
    std::deque<std::unique_ptr<CadxPadDef>> padDefs;
    std::deque<CadxApertureUsage> usages;
    std::deque<CadxPinDefGroup> pinDefs;
    std::deque<CadxViaDef> vias; // newest first
    CadxNameMaps names;           // the device names while decals are built
    CadxRecordIndex index;        // of groups and records (the deques keep their elements in place)
};

void Cadx_BeginExportModel(Workspace* w, CadxExportModel* model, int kind, int maxName);
void Cadx_SetDeviceNameLegalising(CadxExportModel* model, int flag);
void Cadx_FreeExportModel(CadxExportModel* model);

// Groups, variants and component records of every placed component: 0, or 2 out of memory.
int Cadx_BuildPartDecals(CadxExportModel* model);
// The pins of a variant in the order of its pin pads: its first component's pins, then the part's
// mechanical pins.
std::vector<const Pin*> Cadx_VariantPins(const CadxVariant& v, const PartDef* part);
// "<prefix><n>" from *counter on (counting up) until no record of the model has it (ignoring case).
std::string Cadx_UniqueRefdes(const CadxExportModel* model, const char* prefix, int* counter);
const CadxComponentRecord* Cadx_ComponentRecordOfGroup(const CadxExportModel* model, const PlacedComp* c,
                                                       const CadxPartGroup** group);
const CadxComponentRecord* Cadx_ComponentRecord(const CadxExportModel* model, const PlacedComp* c);
// The leading letters (at most four) of the group's first reference designator that begins with
// a letter; "" when none does.
std::string Cadx_RefdesPrefixOfGroup(const CadxPartGroup* group);

// The pin-definition entry of the pin as placed (its pad definition found or added); null when it
// cannot be made.
const CadxPinDefEntry* Cadx_PinPadDef(CadxExportModel* model, const PlacedComp* c, const Pin* pin);
// Fills *def from the padstack at (x, y): pads per writable layer, free flashes of the net (or of
// none) within 25,400 units where the padstack has no pad (marked so that they are not written
// again), the drill found there or the padstack's drill tool, the layer set. 0, or 2.
int Cadx_FillPadDef(CadxExportModel* model, const Padstack* p, const Net* net, int32_t x, int32_t y, int rotation,
                    int mirror, CadxPadDef* def);
void Cadx_AddPadLayerEntry(const CadxExportModel* model, const CadxApertureUsage* usage, Layer* layer,
                           CadxPadDef* def);
const CadxApertureUsage* Cadx_FindOrAddApertureUsage(CadxExportModel* model, int32_t aperture, int rotation,
                                                     int mirror);
// Runs `write` on the usage's aperture as the part holds it, with the angle to turn it back by:
// the placed aperture and the usage's rotation; for a usage of a mirrored component (codes 1 and
// 2) a copy turned back by the rotation and mirrored by the code, the import's placing undone
// (Cadx_RotateAperture), and no angle. `write`'s answer; 2 when no copy can be made.
int Cadx_WriteUsageAperture(Workspace* w, const Aperture* placed, const CadxApertureUsage* usage,
                            const std::function<int(const Aperture*, int angle)>& write);
// Equal in entry count, drill size, first inner usage and layer entries.
bool Cadx_PadDefsEqual(const CadxPadDef& a, const CadxPadDef& b);

// Via definitions: a padstack's at (x, y) with the net, found or added ("VIA:<counter>"); null
// for a null padstack.
const CadxViaDef* Cadx_ViaDefOfPadstack(CadxExportModel* model, int32_t x, int32_t y, const Padstack* p,
                                        const Net* net, int* counter);

// A design via's definition and its name (null when there is none); a free flash's: its aperture
// on its layer, with the given net and no padstack.
struct Via;
struct NetNode;
const CadxViaDef* Cadx_ViaDefOfVia(CadxExportModel* model, const Via* via, int* counter);
const char* Cadx_ViaNameOfVia(CadxExportModel* model, const Via* via, int* counter);
const CadxViaDef* Cadx_ViaDefOfFlash(CadxExportModel* model, const NetNode* flash, const Net* net, int* counter);

// Text-style names of a writer, newest first: "T:H<height>W<width>" in the user unit cut at the
// decimal point, "_<n>" added for the n entries of that height and width before it.
struct TextStyle;
struct CadxTextStyleName {
    const TextStyle* style;
    int32_t width;
    int32_t height;
    int32_t value;
    std::string name;
};
// The entry of (style, width), found or added; null for a null style or one without its font.
const CadxTextStyleName* Cadx_TextStyleName(std::deque<CadxTextStyleName>* list, const TextStyle* style,
                                            int32_t width, int32_t value, int unit);

// Layer names of a writer, in order of addition: a name past the model's length is cut to one
// less; a cut name already in the list takes "Layer_<number + 1>".
struct CadxLayerName {
    std::string name;
    int32_t value;
    const Layer* layer;
    int32_t value2;
};
void Cadx_LayerNameListAdd(const CadxExportModel* model, std::vector<CadxLayerName>* list, const char* name,
                           int32_t value, const Layer* layer, int32_t value2);
const CadxLayerName* Cadx_LayerNameOf(const std::vector<CadxLayerName>& list, const Layer* layer);

// Asks (689/2) about each pair of components of different parts with the same device name
// (ignoring case); No ends the check. 1 when a pair was found. A part marked as a variant of
// another (and variants of one part) are one device placed with different footprints.
int Cadx_CheckDeviceNames(Workspace* w);
// Marks the variant as made from the base part (from the part the base was made from, when the
// base is a variant itself): kept with the part's attributes. 0, or 1 when it cannot be kept.
int Cadx_MarkPartVariant(PartDef* variant, const PartDef* base);
// The same by the base part's name, as a file gives it back.
int Cadx_MarkPartVariantOf(PartDef* variant, const char* baseName);
// The name of the part the part was made from; null for a part marked as no variant.
const char* Cadx_PartVariantBase(const PartDef* part);
// Clears the marks that Cadx_FillPadDef set on the editor's flashes and the nets' flashes.
void Cadx_ClearNodeMarks(Workspace* w);
