// The layer data block of the *MISC* section, the lock values, the general parameters of the
// *PCB* section and the layer set-up they drive.
#include <cstring>
#include <vector>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/comp.h"
#include "model/geom_types.h"
#include "model/layer.h"
#include "translators/voltrace/vtr_import.h"

namespace {

// Highest design layer number that a file of this version can set up. The catch-all number below
// is one higher, so the catch-all layer never shares a number with a layer of the file.
int lastLayer(const VtrImport* imp) { return imp->version >= kVtrV40 ? 250 : 30; }
int catchAllNumber(const VtrImport* imp) { return imp->version >= kVtrV40 ? 251 : 31; }

bool equalNoCase(const char* a, const char* b) { return a && b && Str_CompareNoCase(a, b) == 0; }

// Layer names and associated-layer names both pass through this cut, so a name longer than
// kVtrNameChars still matches its counterpart when typeAssociated compares them.
std::string cut(std::string s)
{
    if (s.size() > kVtrNameChars)
        s.resize(kVtrNameChars);
    return s;
}

// The value of a name line: one token as it is; several the raw text after the first blank with
// the blanks between them made underscores.
std::string nameValue(const VtrReader* r)
{
    if (r->count < 3)
        return cut(r->texts[1]);
    const char* raw = Vtr_LineText(r);
    const char* blank = std::strchr(raw, ' ');
    std::string value = blank ? blank + 1 : "";
    // A line of count tokens has count - 2 blanks between the words of its value. "LAYER_NAME Top
    // Side Cu" has 4 tokens, so two blanks turn into underscores and the result is "Top_Side_Cu";
    // blanks after the last word are left for the loop below to strip.
    int left = r->count - 2;
    for (char& c : value)
        if (c == ' ' && left > 0) {
            c = '_';
            --left;
        }
    while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
        value.pop_back();
    return cut(value);
}

// The comparison is case-sensitive. A word outside the table gives -1, which readLayerKey turns
// into an error that ends the block.
int codeOf(const char* word, const char* const* words, const int* codes, int n)
{
    for (int i = 0; i < n; ++i)
        if (std::strcmp(word, words[i]) == 0)
            return codes[i];
    return -1;
}

// The two tables run in parallel, so a new word needs its code at the same index. ROUTING and
// COMPONENT share code 1.
int layerTypeCode(const char* word)
{
    static constexpr const char* kWords[] = {"UNASSIGNED", "ROUTING",     "COMPONENT",   "PLANE",   "DRILL",
                                             "SILK_SCREEN", "PASTE_MASK", "SOLDER_MASK", "ASSEMBLY", "GENERAL"};
    static constexpr int kCodes[] = {0, 1, 1, 2, 3, 4, 5, 6, 7, 8};
    return codeOf(word, kWords, kCodes, 10);
}

int planeCode(const char* word)
{
    static constexpr const char* kWords[] = {"NONE", "CAM", "MIXED"};
    static constexpr int kCodes[] = {0, 1, 2};
    return codeOf(word, kWords, kCodes, 3);
}

// Keys that are accepted but carry nothing into the design. They have to be listed, since
// readLayerKey fails the whole block on a key it does not know.
bool ignoredKey(const char* key)
{
    static constexpr const char* kKeys[] = {
        "ROUTING_DIRECTION", "COMPONENT", "ROUTABLE",   "VISIBLE", "SELECTABLE", "PREPREG", "LAYER_THICKNESS",
        "COPPER_THICKNESS",  "DIELECTRIC", "COST",      "ENABLED", "COLORS",     "VIA",     "PAD",
        "COPPER",            "2DLINE",    "TEXT",       "ERROR",   "TOPCOMPONENT", "BOTTOMCOMPONENT", "REFDES",
        "PARTTYPE",          "ATTRIBUTE", "KEEPOUT"};
    for (const char* k : kKeys)
        if (std::strcmp(key, k) == 0)
            return true;
    return false;
}

// Takes a design layer number, not a file layer number. The layer is created if need be, but only
// when both the colour and the number are in range, so a bad colour index leaves no empty layer
// behind.
void colourLayer(VtrImport* imp, int32_t number, int32_t voltrace)
{
    const int32_t colour = Vtr_TrazelColour(voltrace);
    const bool inRange = number >= 0 && number <= lastLayer(imp);
    Layer* layer = colour >= 0 && inRange ? Layer_GetOrCreate(Layer_CurrentList(imp->w), number) : nullptr;
    if (layer) {
        Layer_SetColor(layer, colour);
        Layer_SetAltColor(layer, colour);
    }
}

// One key line of a layer block; 1 for a key or value the format does not know.
int readLayerKey(VtrReader* r, VtrLayerInfo* info, int32_t number)
{
    VtrImport* imp = r->imp;
    // Raised before the key is examined, so that a slot left half filled by a bad key is still
    // cleared when the next block is read.
    if (number >= imp->layersTouched)
        imp->layersTouched = number + 1;
    const char* key = r->texts[0];
    // A missing value reads as an empty word: LAYER_TYPE or PLANE without one is an error, while a
    // name key without one just leaves the name empty.
    const char* value = r->count > 1 ? r->texts[1] : "";
    std::string* name = std::strcmp(key, "LAYER_NAME") == 0               ? &info->name
                        : std::strcmp(key, "ASSOCIATED_SILK_SCREEN") == 0 ? &info->silk
                        : std::strcmp(key, "ASSOCIATED_PASTE_MASK") == 0  ? &info->paste
                        : std::strcmp(key, "ASSOCIATED_SOLDER_MASK") == 0 ? &info->mask
                        : std::strcmp(key, "ASSOCIATED_ASSEMBLY") == 0    ? &info->assembly
                                                                          : nullptr;
    if (name) {
        *name = r->count > 1 ? nameValue(r) : "";
    } else if (std::strcmp(key, "LAYER_TYPE") == 0) {
        info->layerType = layerTypeCode(value);
        if (info->layerType < 0)
            return 1;
    } else if (std::strcmp(key, "PLANE") == 0) {
        info->plane = planeCode(value);
        if (info->plane < 0)
            return 1;
        if (info->plane == 2)
            imp->mixedPlanes = true;
    } else if (std::strcmp(key, "NET") == 0) {
        if (r->count > 1) {
            // The name is copied into a zeroed buffer with room to spare, so that
            // Cadx_LegalNetName gets writable text that is terminated and the reader's token stays
            // untouched.
            std::vector<char> buffer(std::strlen(value) + kCadxNetNameLength + 2, 0);
            std::memcpy(buffer.data(), value, std::strlen(value));
            info->nets.insert(info->nets.begin(), cut(Cadx_LegalNetName(&imp->names, buffer.data())));
        }
    } else if (std::strcmp(key, "ROUTE") == 0) {
        int32_t colour = 0;
        Vtr_TokInt(r, 1, &colour);
        // File layer n is design layer n - 1, so a ROUTE colour inside the block of LAYER 3 goes
        // to design layer 2.
        colourLayer(imp, number - 1, colour);
    } else if (!ignoredKey(key)) {
        return 1;
    }
    if (number > imp->highestLayer)
        imp->highestLayer = number;
    return 0;
}

// The search for the lock values over the lines as they come: the first Lock1 line, then the
// first Lock2 line after it.
struct LockSearch {
    std::string* first;
    std::string* second;
    int found = 0;
};

// Order matters: a Lock2 line is passed over until a Lock1 line has been found. The value is
// appended, so callers clear both strings first. A line without a value still counts as found and
// leaves its string empty.
void noteLockLine(const VtrReader* r, LockSearch* s)
{
    if (!s || s->found >= 2 ||
        !equalNoCase(r->texts[0], s->found == 0 ? "Voltrace_Trazel_Lock1" : "Voltrace_Trazel_Lock2"))
        return;
    // Control characters (a tab is no separator) cannot stand in a board attribute.
    std::string& value = s->found == 0 ? *s->first : *s->second;
    for (const char* c = r->count > 1 ? r->texts[1] : ""; *c; ++c)
        if (static_cast<unsigned char>(*c) >= 0x20 && *c != 0x7F)
            value += *c;
    ++s->found;
}

// The next line, noted by the lock search when there is one.
int nextLine(VtrReader* r, LockSearch* locks)
{
    if (!Vtr_NextLine(r))
        return 0;
    noteLockLine(r, locks);
    return 1;
}

// Works in two steps: first on to the *MISC* section line, then on to a LAYER line whose second
// word is DATA or a unit. The reader is left on that line, so the next line read should open the
// block.
bool findLayerDataStart(VtrReader* r, LockSearch* locks)
{
    while (nextLine(r, locks))
        if (Vtr_ClassifyCurrent(r) == kVtrMisc)
            break;
    if (r->eof)
        return false;
    while (nextLine(r, locks))
        if (r->count > 1 && equalNoCase(r->texts[0], "LAYER") &&
            (equalNoCase(r->texts[1], "DATA") || equalNoCase(r->texts[1], "METRIC") ||
             equalNoCase(r->texts[1], "MILS") || equalNoCase(r->texts[1], "INCHES")))
            return true;
    return false;
}

// Called for each design layer i with the layer count n. With n = 4, layer 0 gets type 0, layers 1
// and 2 type 1, layer 3 type 3, and the layers above it type 4 and hidden; the last possible layer
// keeps the type it has. With n = 1 the first test wins, so no layer gets type 3.
void setUpLayer(VtrImport* imp, int32_t i, int32_t n)
{
    Layer* layer = Layer_GetOrCreate(Layer_CurrentList(imp->w), i);
    if (!layer)
        return;
    Layer_SetState(layer, kLayerShown);
    // The names come from the layer data block, so that block has to be read before the general
    // parameters. The highestLayer test also keeps i + 1 inside the slots, as readLayerKey only
    // runs for slots below kVtrLayerSlots.
    if (imp->version && imp->highestLayer >= i + 1 && !imp->layers[i + 1].name.empty()) {
        char name[kVtrNameChars + 1] {};
        Str_CopyN(name, imp->layers[i + 1].name.c_str(), sizeof name);
        Layer_SetName(layer, Cadx_UniqueLayerName(&imp->names, name));
    }
    const int last = lastLayer(imp);
    if (i == 0)
        Layer_SetType(layer, 0);
    else if (i == n - 1)
        Layer_SetType(layer, 3);
    else if (i < n - 1)
        Layer_SetType(layer, 1);
    else if (i < last) {
        Layer_SetType(layer, 4);
        Layer_SetState(layer, kLayerHidden);
    }
}

void readColours(VtrReader* r)
{
    // The line is used only when its token count, key included, equals endLayer; with any other
    // count the layers keep their colours.
    if (r->count != r->imp->endLayer)
        return;
    for (int32_t i = 0; i <= lastLayer(r->imp); ++i) {
        int32_t colour = 0;
        Vtr_TokInt(r, i + 1, &colour);
        colourLayer(r->imp, i, colour);
    }
}

void readParamLine(VtrReader* r)
{
    VtrImport* imp = r->imp;
    VtrGeneral& g = imp->general;
    const char* key = nullptr;
    if (Vtr_TokName(r, 0, &key))
        return;
    int32_t v = 0;
    if (std::strcmp(key, "MAXIMUMLAYER") == 0) {
        if (Vtr_TokInt(r, 1, &v) == 0) {
            g.maxLayer = v;
            for (int32_t i = 0; i <= lastLayer(imp); ++i)
                setUpLayer(imp, i, v);
        }
    } else if (std::strcmp(key, "HATCHANG") == 0) {
        Vtr_TokInt(r, 1, &v);
        // Any nonzero angle becomes 45; zero leaves the default of 0.
        if (v)
            g.hatchAngle = 45;
    } else if (std::strcmp(key, "HATCHGRID") == 0) {
        Vtr_TokCoord(r, 1, &g.hatchGrid);
    } else if (std::strcmp(key, "PLANEFLAGS") == 0) {
        // The thermal flag is the 15th token. A shorter line keeps the default, and only a token
        // starting with N turns it off.
        if (r->count >= 15)
            g.planeThermal = r->texts[14][0] != 'N';
    } else if (std::strcmp(key, "THERLINEWID") == 0) {
        Vtr_TokCoord(r, 1, &g.thermalWidth);
    } else if (std::strcmp(key, "TEARDROP") == 0) {
        Vtr_TokInt(r, 1, &g.teardrop);
        // Lets a later reader tell a TEARDROP line with value 0 from a file without that line.
        g.teardropSeen = true;
    } else if (std::strcmp(key, "SCALE") == 0) {
        Vtr_TokReal(r, 1, &g.scale);
    } else if (std::strcmp(key, "ORIGIN") == 0) {
        Vtr_TokPoint(r, 1, &g.originX, &g.originY);
    } else if (std::strcmp(key, "WINDOWCENTER") == 0) {
        Vtr_TokPoint(r, 1, &g.centreX, &g.centreY);
    } else if (std::strcmp(key, "TRKCOL") == 0) {
        readColours(r);
    } else if (std::strcmp(key, "REFNAMESIZE") == 0) {
        Vtr_TokCoord(r, 1, &g.textHeight);
        Vtr_TokCoord(r, 2, &g.textWidth);
    }
}

// Finds the four layers that the side's layer names as associated and gives them their types. The
// order silk, paste, mask, assembly must be the same in names, types and found. found receives
// file layer numbers, while the design layer is l - 1; when several layers share the name, all are
// typed and the last one is recorded.
void typeAssociated(VtrImport* imp, int32_t side, const int32_t types[4], int32_t found[4])
{
    if (side < 1 || side >= kVtrLayerSlots)
        return;
    const VtrLayerInfo& s = imp->layers[side];
    const std::string* names[4] = {&s.silk, &s.paste, &s.mask, &s.assembly};
    for (int32_t l = 1; l <= imp->highestLayer && l < kVtrLayerSlots; ++l)
        for (int k = 0; k < 4; ++k)
            if (!names[k]->empty() && imp->layers[l].name == *names[k]) {
                if (Layer* layer = Layer_GetOrCreate(Layer_CurrentList(imp->w), l - 1))
                    Layer_SetType(layer, types[k]);
                found[k] = l;
            }
}

Layer* appendTyped(VtrImport* imp, int32_t type, const char* name)
{
    Layer* layer = Layer_AppendNew(Layer_CurrentList(imp->w));
    if (layer) {
        Layer_SetType(layer, type);
        if (name)
            Layer_SetName(layer, name);
    }
    return layer;
}

// Runs once the parameter lines have typed the layers. The associated layers are typed first,
// because the searches for types 7 and 8 further down should pick up those layers and append new
// ones only when there are none.
void finishLayers(VtrImport* imp)
{
    VtrGeneral& g = imp->general;
    LayerList* list = Layer_CurrentList(imp->w);
    if (imp->version) {
        static constexpr int32_t kTop[4] = {7, 19, 11, 16};
        static constexpr int32_t kBottom[4] = {8, 20, 12, 17};
        typeAssociated(imp, 1, kTop, g.topAssoc);
        typeAssociated(imp, g.maxLayer, kBottom, g.bottomAssoc);
        const bool camTop = imp->layers[1].plane == 1;
        const bool camBottom = g.maxLayer >= 1 && g.maxLayer < kVtrLayerSlots && imp->layers[g.maxLayer].plane == 1;
        if (camTop || camBottom)
            Vtr_WarnOnce(imp, 10);
    }
    Layer* top = Layer_FindType0(list);
    Layer* bottom = Layer_FindType3(list);
    // Without a MAXIMUMLAYER line, or with only one layer, one of the two can be missing, and then
    // no pair is made.
    if (top && bottom) {
        Layer_SetPairedLayer(top, bottom);
        Layer_SetPairedLayer(bottom, top);
    }
    // The catch-all layer first: a layer appended before it would take its number.
    imp->zeroLayer = Layer_GetOrCreate(list, catchAllNumber(imp));
    if (imp->zeroLayer) {
        Layer_SetType(imp->zeroLayer, 4);
        Layer_SetName(imp->zeroLayer, "BrevikZeroLyr");
    }
    imp->textLayer = Layer_FindOfType(list, 7);
    if (!imp->textLayer)
        imp->textLayer = appendTyped(imp, 7, nullptr);
    if (!Layer_FindOfType(list, 8))
        appendTyped(imp, 8, nullptr);
    appendTyped(imp, 6, "BrevikBorderLyr");
}

} // namespace

// Index 0 of the table is only a filler, as the range check lets 1 to 15 through: 1 gives 14, 15
// gives 12.
int32_t Vtr_TrazelColour(int32_t voltrace)
{
    static constexpr int32_t kColours[16] = {-1, 14, 1, 0, 7, 6, 3, 2, 9, 8, 5, 4, 11, 10, 13, 12};
    return voltrace >= 1 && voltrace <= 15 ? kColours[voltrace] : -1;
}

namespace {

// The layer data block, up to its closing line (the reader left there); 1 when it is missing or
// bad.
int readLayerData(VtrReader* r, LockSearch* locks)
{
    VtrImport* imp = r->imp;
    if (!findLayerDataStart(r, locks))
        return 1;
    imp->zeroLayer = nullptr;
    // Only the slots below layersTouched can hold data of an earlier block, so the rest need no
    // clearing.
    for (int32_t i = 0; i < imp->layersTouched && i < kVtrLayerSlots; ++i)
        imp->layers[i] = VtrLayerInfo {};
    imp->layersTouched = 0;
    // Depth 1 holds the LAYER lines, depth 2 and deeper the keys of the current layer, so a colour
    // key in a nested block still reaches it. A closing brace at any depth drops the current
    // layer, and keys are then skipped until the next LAYER line.
    int depth = 0;
    int32_t current = -1;
    while (nextLine(r, locks)) {
        const char* first = r->texts[0];
        if (first[0] == '{') {
            ++depth;
        } else if (first[0] == '}') {
            --depth;
            current = -1;
        } else if (depth == 1 && std::strcmp(first, "LAYER") == 0) {
            Vtr_TokInt(r, 1, &current);
        } else if (depth >= 2 && current >= 1 && current < kVtrLayerSlots) {
            if (readLayerKey(r, &imp->layers[current], current))
                return 1;
        }
        // The block ends when its outer brace closes. If the first line is no opening brace, depth
        // is still 0 and the block counts as empty, not as an error.
        if (depth <= 0)
            return 0;
    }
    return 1; // the block never closed
}

} // namespace

// Rewinds only on success; after an error the reader stays where it stopped.
int Vtr_ReadLayerData(VtrReader* r)
{
    if (readLayerData(r, nullptr))
        return 1;
    Vtr_Rewind(r);
    return 0;
}

int Vtr_ReadLockValues(VtrReader* r, std::string* first, std::string* second)
{
    first->clear();
    second->clear();
    LockSearch s {first, second};
    while (s.found < 2 && nextLine(r, &s)) {
    }
    Vtr_Rewind(r);
    return s.found == 2 ? 0 : 1;
}

int Vtr_ReadLayerDataAndLocks(VtrReader* r, std::string* first, std::string* second, int* locks)
{
    first->clear();
    second->clear();
    // Taken before the pass, so the comparison afterwards shows whether a header line changed the
    // version on the way.
    const int changes = r->imp->versionChanges;
    LockSearch s {first, second};
    if (readLayerData(r, &s))
        return 1;
    if (r->imp->versionChanges != changes) {
        // Vtr_ReadLockValues searches from where the reader stands, so the rewind has to come
        // first. It clears both strings itself, so values already noted are not doubled.
        Vtr_Rewind(r);
        *locks = Vtr_ReadLockValues(r, first, second);
        return 0;
    }
    // The search keeps its state from the block's pass: a Lock1 line seen there leaves only Lock2
    // to find here.
    while (s.found < 2 && nextLine(r, &s)) {
    }
    Vtr_Rewind(r);
    *locks = s.found == 2 ? 0 : 1;
    return 0;
}

// Stops at the first line that is not a plain record. The layers are finished even when the
// section held no parameter line, so the catch-all and text layers are set up in that case too.
int Vtr_ReadGeneralParams(VtrReader* r)
{
    while (Vtr_NextLine(r) && Vtr_ClassifyCurrent(r) == kVtrRecord)
        readParamLine(r);
    finishLayers(r->imp);
    return 0;
}

int Vtr_RequirePcbSection(const VtrImport* imp)
{
    if (imp->pcbSeen)
        return 0;
    Msg_ReportMessage(kSevError, kVtrModule, 245, imp->path.c_str(), static_cast<int>(imp->r ? imp->r->line : 0));
    return 1;
}

// Needs the placed components and the zero layer, so it belongs after the parts are read and
// finishLayers has run. One mirrored component is enough.
void Vtr_AddZeroBackLayer(VtrImport* imp)
{
    const CompList* comps = Comp_DesignList(imp->w);
    bool mirrored = false;
    for (const PlacedComp* c = comps ? comps->head : nullptr; c && !mirrored; c = c->next)
        mirrored = Comp_GetMirror(c) != 0;
    if (!mirrored || !imp->zeroLayer)
        return;
    Layer* back = appendTyped(imp, 4, "BrevikZeroBack");
    if (back) {
        Layer_SetPairedLayer(back, imp->zeroLayer);
        Layer_SetPairedLayer(imp->zeroLayer, back);
    }
}

int32_t Vtr_RoundAperture(VtrImport* imp, int32_t width)
{
    // The held width is also the key, so all widths at or above kGeomLimit share one aperture.
    const int32_t held = width < kGeomLimit ? width : kGeomLimit - 1;
    const auto made = imp->roundApertures.find(held);
    if (made != imp->roundApertures.end())
        return made->second;
    const int32_t aperture = Dcode_Define(Dcode_TableOf(imp->w), 1, held, held, 0.0, nullptr, nullptr);
    if (aperture >= 0) // a full table may take one later
        imp->roundApertures.emplace(held, aperture);
    return aperture;
}

// Only looks the layer up and never creates it. The highest number accepted is 31 before V4.0,
// which is design layer 30, and 251 from V4.0 on, which is design layer 250; the catch-all layer
// is reached through 0 alone.
Layer* Vtr_DesignLayer(const VtrImport* imp, int32_t fileLayer)
{
    if (fileLayer == 0)
        return imp->zeroLayer;
    if (fileLayer < 1 || fileLayer > lastLayer(imp) + 1)
        return nullptr;
    return Layer_Find(Layer_CurrentList(imp->w), fileLayer - 1);
}
