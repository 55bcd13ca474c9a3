// The CAM section of a Voltrace file read into document records, each given its layer: the copper
// layer it plots (file kind 2) or a new layer named after it.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/layer.h"
#include "translators/voltrace/vtr_camdoc.h"
#include "translators/voltrace/vtr_import.h"

namespace {

// Reads the CAM section by brace depth and gives each complete, readable document that has keys
// its layer, unless its plot type needs none. Vtr_ReadCamDocs finds the section and tracks the
// depth: the version stands at depth 1, document names at depth 2 and their keys at depth 3. Keys
// only fill the record; decideLayer runs when the document closes, so that plot type, layer
// numbers and fabrication layer are all known by then. The records, the last mask key and the
// first new layer's number are shared through the import's cam member.
constexpr double kLowestCamVersion = 3.51;

int lastFileLayer(const VtrImport* imp) { return imp->version >= kVtrV40 ? 250 : 30; }

// A bad line of a document: reported with the file, the line and its text; the document makes no
// layer.
void badDocLine(VtrReader* r, VtrCamDoc* doc, const char* what)
{
    // The flag is what keeps Vtr_ReadCamDocs from calling decideLayer; reading goes on with the
    // next line.
    doc->bad = true;
    Msg_ReportMessage(kSevWarning, kVtrModule, 246, r->imp->path.c_str(), static_cast<int>(r->line),
                      doc->name.c_str(), what, Vtr_LineText(r));
}

void readMask(VtrReader* r, VtrCamDocs* cam, VtrCamDoc* doc, int code)
{
    // lastMaskKey changes only on mask lines and at a new document, so other keys standing between
    // two equal mask lines do not make the second one count.
    if (code == cam->lastMaskKey)
        return; // a repeated line of the same document
    cam->lastMaskKey = code;
    // Word i + 1 belongs to entry i. For DOC_COPPER (code 7), a word other than "None" sets bit 7,
    // value 128; entries without a word stay as they are.
    for (int i = 0; i < kVtrDocEntries && i + 1 < r->count; ++i)
        if (Vtr_IsNotNone(r->texts[i + 1]))
            doc->masks[i] |= 1u << code;
}

void readLayerNumbers(VtrReader* r, VtrCamDoc* doc)
{
    // Clearing first lets a later line replace an earlier one completely, and leaves the 0 that
    // ends a short list.
    for (int32_t& n : doc->numbers)
        n = 0;
    for (int i = 1; i < r->count; ++i) {
        int32_t n = 0;
        // The upper limit is one above lastFileLayer, so 251 passes from kVtrV40 on and 31 before
        // it.
        if (Vtr_TokInt(r, i, &n) || n < 0 || n > lastFileLayer(r->imp) + 1)
            return badDocLine(r, doc, "DOC_LAYER_NUMBERS");
        // A 31st number gives a warning, but the first 30 stay and the document is not marked bad.
        if (i > kVtrDocEntries) {
            Msg_ReportMessage(kSevWarning, kVtrModule, 248, r->imp->path.c_str(), static_cast<int>(r->line),
                              doc->name.c_str(), Vtr_LineText(r));
            return;
        }
        doc->numbers[i - 1] = n;
    }
}

// Uses doc->numbers, so the layer numbers must have been read before this line. File number n
// stands for design layer n - 1: entry 5 looks up layer 4, and 0 looks up nothing.
void readOutlineLayers(VtrReader* r, VtrCamDoc* doc)
{
    for (int i = 0; i < kVtrDocEntries && i + 1 < r->count; ++i)
        if (std::strcmp(r->texts[i + 1], "Y") == 0 && doc->numbers[i] >= 1)
            doc->outlineLayers[i] = Layer_Find(Layer_CurrentList(r->imp->w), doc->numbers[i] - 1);
}

// An integer value; a missing or unreadable one marks the document bad.
void readInteger(VtrReader* r, VtrCamDoc* doc, int32_t* out)
{
    if (Vtr_TokInt(r, 1, out))
        badDocLine(r, doc, r->texts[0]);
}

std::string textValue(const VtrReader* r)
{
    // A value written as two quote characters means empty, which Vtr_AssemblyFilter takes as no
    // prefix list or no option.
    const std::string value = r->count > 1 ? r->texts[1] : "";
    return value == "\"\"" ? std::string() : value;
}

void readKey(VtrReader* r, VtrCamDocs* cam, VtrCamDoc* doc)
{
    const int code = Vtr_DocKeyCode(r->texts[0]);
    // Set for unknown keys too: a document with a name but no key lines gets no layer.
    doc->hasKeys = true;
    const char* value = r->count > 1 ? r->texts[1] : "";
    // Code 11 is past this limit, so the outline-layers line goes to the switch and no mask bit 11
    // is set here.
    if (code <= kVtrDocKeepouts)
        return readMask(r, cam, doc, code);
    switch (code) {
    case kVtrKeyOutlineLayers: return readOutlineLayers(r, doc);
    case kVtrKeyPlotType:
        if (r->count < 2)
            return badDocLine(r, doc, r->texts[0]);
        doc->plotType = value;
        return;
    case kVtrKeyLayerNumbers: return readLayerNumbers(r, doc);
    case kVtrKeyFabLayer: return readInteger(r, doc, &doc->fabLayer);
    case kVtrKeyNoPlaneThermals: return readInteger(r, doc, &doc->noPlaneThermals);
    // The count is tested because Vtr_IsNotNone answers 1 for an empty word, which would turn a
    // missing value into a yes.
    case kVtrKeyBoard: doc->board = r->count > 1 && Vtr_IsNotNone(value); return;
    case kVtrKeyOutlines:
        doc->topOutline = r->count > 1 && Vtr_IsNotNone(value);
        doc->bottomOutline = r->count > 2 && Vtr_IsNotNone(r->texts[2]);
        return;
    case kVtrKeyPrefixes: doc->prefixes = textValue(r); return;
    case kVtrKeyAssemblyOption: doc->assemblyOption = textValue(r); return;
    case kVtrKeyPadOversize: {
        int32_t oversize = 0;
        // An unreadable oversize is passed over here without marking the document bad.
        if (Vtr_TokInt(r, 1, &oversize) == 0 && oversize != 0)
            Vtr_WarnOnce(r->imp, 3);
        return;
    }
    default: return; // kept by Voltrace's plotter, nothing to Trazel
    }
}

} // namespace

void Vtr_NameDocLayer(VtrImport* imp, VtrCamDoc* doc)
{
    Layer* layer = doc->layer;
    // The legal name is worked out once and kept, so a later call starts from the same base and
    // not from a name that already took a number.
    if (doc->legalName.empty()) {
        // The whole name goes in: the file's layer of that name has its legal name already.
        std::vector<char> legal(doc->name.begin(), doc->name.end());
        // The added zeros end the string and leave the naming call room to lengthen it in place.
        legal.resize(legal.size() + kLayerNameSize, '\0');
        Cadx_UniqueLayerName(&imp->names, legal.data());
        char clean[kLayerNameSize] {};
        Layer_CleanName(legal.data(), clean); // the name as the layer keeps it
        doc->legalName = clean;
    }
    char buffer[kLayerNameSize] {};
    Str_CopyN(buffer, doc->legalName.c_str(), sizeof buffer);
    const LayerList* list = Layer_CurrentList(imp->w);
    const std::string base = buffer;
    for (int n = 2; n < 10000; ++n) {
        const Layer* other = Layer_FindByName(list, buffer);
        // Finding the layer itself is no clash, so a layer may keep the name it has.
        if (!other || other == layer)
            break;
        const std::string suffix = "_" + std::to_string(n);
        // The base is shortened to make room for the suffix and the closing zero. "TOP" becomes
        // "TOP_2", then "TOP_3"; the count always starts again from the unnumbered base.
        const std::string tried = base.substr(0, kLayerNameSize - 1 - suffix.size()) + suffix;
        Str_CopyN(buffer, tried.c_str(), sizeof buffer);
    }
    Layer_SetName(layer, buffer);
}

namespace {

void setCopperMask(VtrCamDoc* doc, const Layer* copper)
{
    // Stops at the first 0, the end of the list. Every entry naming this copper layer gets bits 4
    // to 9 added (16 + 32 + ... + 512 = 1008), whatever its mask lines said.
    for (int i = 0; i < kVtrDocEntries && doc->numbers[i]; ++i)
        if (doc->numbers[i] == copper->number + 1)
            for (int bit = kVtrDocPads; bit <= kVtrDocText; ++bit)
                doc->masks[i] |= 1u << bit;
}

void decideLayer(VtrImport* imp, VtrCamDoc* doc)
{
    static constexpr const char* kNoLayer[] = {"Drill_Drawing", "NC_Drill", "Verify_Photo"};
    // The position in the table picks the warning, 6 to 8, so the order of the names matters. The
    // document stays in the list with a null layer.
    for (int k = 0; k < 3; ++k)
        if (doc->plotType == kNoLayer[k])
            return Vtr_WarnOnce(imp, 6 + k);
    LayerList* list = Layer_CurrentList(imp->w);
    Layer* copper = imp->fileKind == 2 && doc->fabLayer >= 1 ? Layer_Find(list, doc->fabLayer - 1) : nullptr;
    // A layer that is found but carries no copper is not reused; the document then gets a new one.
    if (copper && Vtr_IsCopperType(copper->type)) {
        doc->layer = copper;
        setCopperMask(doc, copper);
    } else {
        doc->layer = Layer_AppendNew(list);
        if (!doc->layer)
            return;
        Layer_SetType(doc->layer, Vtr_DocLayerType(imp, doc->fabLayer));
        if (imp->cam.firstLayer < 0)
            imp->cam.firstLayer = doc->layer->number;
    }
    // A reused copper layer is renamed after the document as well.
    Vtr_NameDocLayer(imp, doc);
}

// The words of the name are joined by underscores: "Top Silk" becomes "Top_Silk".
std::string docName(const VtrReader* r)
{
    std::string name;
    for (int i = 1; i < r->count; ++i)
        name += (i > 1 ? "_" : "") + std::string(r->texts[i]);
    return name;
}

// A document record appended to the list; null when there is no memory for it.
VtrCamDoc* newDoc(VtrReader* r)
{
    VtrCamDocs& cam = r->imp->cam;
    try {
        // Growing the vector can move the records, so pointers to earlier documents must not be
        // used after this.
        cam.docs.emplace_back();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    VtrCamDoc* doc = &cam.docs.back();
    doc->name = docName(r);
    doc->line = r->line;
    cam.lastMaskKey = -1;
    if (doc->name.empty()) {
        doc->bad = true;
        Msg_ReportMessage(kSevWarning, kVtrModule, 247, r->imp->path.c_str(), static_cast<int>(r->line),
                          Vtr_LineText(r));
    }
    return doc;
}

// 0 when the version is one this import reads; otherwise the documents are passed over.
int checkVersion(VtrReader* r)
{
    const char* value = r->count > 1 ? r->texts[1] : "";
    // One leading character that is no digit is skipped, so "V4.0" is read as 4.0; a text with no
    // number fails the test below.
    const char* number = *value && !(*value >= '0' && *value <= '9') ? value + 1 : value;
    char* end = nullptr;
    const double version = std::strtod(number, &end);
    if (end != number && version >= kLowestCamVersion)
        return 0;
    VtrImport* imp = r->imp;
    Msg_ReportMessage(kSevWarning, kVtrModule, 240, imp->path.c_str(), static_cast<int>(r->line), value);
    // The rest of the import sees these changes: with file kind 0, decideLayer would no longer
    // reuse copper layers.
    imp->fileKind = 0;
    imp->extended = false;
    return 1;
}

bool findCamSection(VtrReader* r)
{
    // The second loop goes on from where the first stopped, so a CAM_SECTION line ahead of the
    // miscellaneous section is not taken.
    while (Vtr_NextLine(r))
        if (Vtr_ClassifyCurrent(r) == kVtrMisc)
            break;
    while (Vtr_NextLine(r))
        if (r->count >= 2 && Str_CompareNoCase(r->texts[0], "CAM_SECTION") == 0 &&
            Str_CompareNoCase(r->texts[1], "PARENT") == 0)
            return true;
    return false;
}

void unclosedDoc(const VtrImport* imp, VtrCamDoc* doc)
{
    // A document already marked bad was reported when that happened and gets no second warning.
    if (!doc || doc->bad)
        return;
    doc->bad = true;
    Msg_ReportMessage(kSevWarning, kVtrModule, 249, imp->path.c_str(), doc->name.c_str(), static_cast<int>(doc->line));
}

} // namespace

int Vtr_DocKeyCode(const char* word)
{
    // The position is the code, so the order must agree with VtrDocBit and VtrDocKey; the null at
    // 12 holds the place of kVtrKeyOther.
    static constexpr const char* kKeys[] = {
        "DOC_REFDES", "DOC_PARTTYPES", "DOC_ATTRIBUTES", "DOC_TESTPOINTS", "DOC_PADS", "DOC_VIAS", "DOC_ROUTES",
        "DOC_COPPER", "DOC_LINES", "DOC_TEXT", "DOC_KEEPOUTS", "DOC_OUTLINE_LAYERS", nullptr, "DOC_PLOT_TYPE",
        "DOC_DEVICE_TYPE", "DOC_OUTPUT_FILE", "DOC_LAYER_NAMES", "DOC_LAYER_NUMBERS", "DOC_LAYER_TYPES",
        "DOC_FABRICATION_LAYER_NUMBER", "DOC_SCALE", "DOC_ORIENTATION", "DOC_MIRROR", "DOC_JUSTIFICATION",
        "DOC_OFFSET", "DOC_CLIP", "DOC_FIT_OUTPUT", "DOC_NO_PLANE_THERMALS", "DOC_BOARD", "DOC_CONNECTIONS",
        "DOC_OUTLINES", "DOC_PAD_OVERSIZE", "DOC_PLOT_JOBNAME", "DOC_PLOT_OLE", "DOC_MIRROR_REFS",
        "DOC_SUPRESS_PREFIXES", "DOC_PLOT_QUALITY", "DOC_DRILL_CHART", "DOC_CHART_OFFSET", "DOC_ASSEMBLY_OPTION"};
    for (int code = 0; word && code < static_cast<int>(sizeof kKeys / sizeof kKeys[0]); ++code)
        if (kKeys[code] && std::strcmp(word, kKeys[code]) == 0)
            return code;
    return kVtrKeyOther;
}

int Vtr_IsNotNone(const char* word) { return word && std::strcmp(word, "None") == 0 ? 0 : 1; }

int32_t Vtr_DocLayerType(const VtrImport* imp, int32_t fabLayer)
{
    if (fabLayer == 0)
        return kLayerTypeNew; // 0 is no layer, not an unset associated layer
    const VtrGeneral& g = imp->general;
    const int32_t order[6][2] = {{g.topAssoc[0], 7},    {g.topAssoc[2], 11},    {g.topAssoc[1], 19},
                                 {g.bottomAssoc[0], 8}, {g.bottomAssoc[2], 12}, {g.bottomAssoc[1], 20}};
    // The first match wins, so a layer associated with both sides gets the type of the top.
    for (const auto& [number, type] : order)
        if (number == fabLayer)
            return type;
    return kLayerTypeNew;
}

void Vtr_FreeDocList(VtrImport* imp)
{
    // firstLayer is left alone: its number stays valid after the records are gone, and
    // Vtr_ReadCamDocs resets it itself.
    imp->cam.docs.clear();
    imp->cam.docs.shrink_to_fit();
    imp->cam.lastMaskKey = -1;
}

int Vtr_ReadCamDocs(VtrReader* r)
{
    VtrImport* imp = r->imp;
    Vtr_FreeDocList(imp);
    imp->cam.firstLayer = -1;
    Vtr_Rewind(r);
    if (!findCamSection(r))
        return 0;
    int depth = 0;
    VtrCamDoc* doc = nullptr;
    while (Vtr_NextLine(r)) {
        const char* first = r->texts[0];
        if (first[0] == '{') {
            ++depth;
        } else if (first[0] == '}') {
            // Falling from 3 to 2 closes a document's block. Dropping the pointer keeps later
            // lines from being added to it.
            if (--depth == 2 && doc) {
                if (doc->hasKeys && !doc->bad)
                    decideLayer(imp, doc);
                doc = nullptr;
            }
            if (depth <= 0)
                return 0;
        } else if (depth == 1 && std::strcmp(first, "CAM_VERSION") == 0) {
            if (checkVersion(r))
                return 0;
        } else if (depth == 2 && std::strcmp(first, "CAM_DOC_NAME") == 0) {
            if (!(doc = newDoc(r)))
                return 2;
        } else if (depth == 3 && doc) {
            readKey(r, &imp->cam, doc);
        }
    }
    // Reached only when the lines run out before the section's closing brace.
    unclosedDoc(imp, doc);
    return 0;
}
