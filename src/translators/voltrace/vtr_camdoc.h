#pragma once
// The CAM documents of a Voltrace file: the named plot jobs of its CAM section, each read into one
// layer of the design (an existing copper layer or a new one named after the document), and then
// filled with the kinds of data that the document draws from each Voltrace layer it lists.
//
// Glossary
//   entry       one place of a document's layer list: a Voltrace layer number and its mask
//   mask        bit k set: the document draws data kind k of that layer (kVtrDoc... bits)
//   doc layer   the design layer that receives a document; none for drill and verify documents
//   catch-all   the layers "BrevikZeroLyr" and "BrevikZeroBack"
#include <cstdint>
#include <string>
#include <vector>

struct Layer;
struct ObjWalk;
struct ObjHit;
struct Padstack;
struct PlacedComp;
struct VtrImport;
struct VtrReader;
struct Workspace;

constexpr int kVtrDocEntries = 30;

// Mask bits (also the codes of their DOC_ keys).
enum VtrDocBit {
    kVtrDocRefdes = 0, kVtrDocPartTypes = 1, kVtrDocAttributes = 2, kVtrDocTestPoints = 3, kVtrDocPads = 4,
    kVtrDocVias = 5, kVtrDocRoutes = 6, kVtrDocCopper = 7, kVtrDocLines = 8, kVtrDocText = 9,
    kVtrDocKeepouts = 10, kVtrDocOutline = 11
};
// Key codes beyond the mask keys.
enum VtrDocKey {
    kVtrKeyOutlineLayers = 11, kVtrKeyOther = 12, kVtrKeyPlotType = 13, kVtrKeyLayerNumbers = 17,
    kVtrKeyFabLayer = 19, kVtrKeyNoPlaneThermals = 27, kVtrKeyBoard = 28, kVtrKeyOutlines = 30,
    kVtrKeyPadOversize = 31, kVtrKeyPrefixes = 35, kVtrKeyAssemblyOption = 39
};

struct VtrCamDoc {
    std::string name;
    std::string legalName;  // the doc layer's name when no other layer has it
    Layer* layer = nullptr; // the doc layer
    std::string plotType;
    int32_t numbers[kVtrDocEntries] {}; // Voltrace layer numbers, ended by the first 0
    int32_t fabLayer = 0;               // Voltrace numbering, 0 none
    uint32_t masks[kVtrDocEntries] {};
    bool board = false, topOutline = false, bottomOutline = false;
    int32_t noPlaneThermals = 0;
    std::string prefixes; // comma-separated reference-designator prefixes
    std::string assemblyOption;
    Layer* outlineLayers[kVtrDocEntries] {};
    bool hasKeys = false;
    bool bad = false;  // a line of it could not be read: it makes no layer
    int32_t line = 0;  // its CAM_DOC_NAME line
};

// What one import keeps of its CAM documents (held by the import's context).
struct VtrCamDocs {
    std::vector<VtrCamDoc> docs; // file order
    int32_t firstLayer = -1;     // the number of the first layer made for a document
    int lastMaskKey = -1;        // the key of the mask line read just before, in this document
};

// The layer types that carry copper: a document of such a layer is filled in the second pass.
inline bool Vtr_IsCopperType(int32_t type) { return type == 0 || type == 1 || type == 2 || type == 3 || type == 14; }

// Reading (vtr_camdoc.cpp): 0 (also without a CAM section), 2 when a document cannot be kept.
int Vtr_ReadCamDocs(VtrReader* r);
int Vtr_DocKeyCode(const char* word);
int Vtr_IsNotNone(const char* word);
int32_t Vtr_DocLayerType(const VtrImport* imp, int32_t fabLayer);
void Vtr_FreeDocList(VtrImport* imp);
// The doc layer named after its document; a name another layer has takes a number.
void Vtr_NameDocLayer(VtrImport* imp, VtrCamDoc* doc);

// Filling the doc layers (vtr_camlayers.cpp): pass 0 the documents whose layer is not copper,
// pass 1 those whose layer is copper, and then (file kind 2) the file's own non-copper layers
// below the first doc layer go and all layers are numbered afresh.
void Vtr_BuildDocLayers(VtrImport* imp, int32_t thermalWidth, int pass);
int Vtr_IsOutlineLayer(const VtrCamDoc& doc, const Layer* layer);
// The padstack without its pad on the layer (unchanged when it has none there); with that pad.
Padstack* Vtr_PadstackDropLayerPad(Workspace* w, Padstack* p, Layer* layer);
Padstack* Vtr_PadstackSetLayerPad(Workspace* w, Padstack* p, Layer* layer, int32_t aperture);

// Copying (vtr_camcopy.cpp). The assembly filter: 1 draw, 0 prefix suppressed, -1 leave the
// component out; *substitute gets the option's substitute text when it names one.
int Vtr_AssemblyFilter(const VtrCamDoc& doc, const PlacedComp* comp, std::string* substitute);
// The walker's current object copied onto the doc layer when the mask admits it; 1 when copied.
struct VtrDocCopy {
    const VtrCamDoc* doc = nullptr;
    Layer* walked = nullptr;
    Layer* reference = nullptr;
    Layer* target = nullptr;
    uint32_t mask = 0;
};
int Vtr_CopyDocObject(VtrImport* imp, const VtrDocCopy& c, const ObjWalk* walker, const ObjHit& hit);
int Vtr_IsCatchAllLayer(const Layer* layer);
