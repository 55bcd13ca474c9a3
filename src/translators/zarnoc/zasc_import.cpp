// The Zarnoc ASCII import: the entry and driver, the header, the first pass over the board's
// layer definitions, the netlist, and what is done once the file has been read.
#include "translators/zarnoc/zasc_import.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/units_display.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/units.h"
#include "model/pin.h"
#include "platform/os/os_path.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_finish.h"
#include "translators/cadcore/cadx_import_frame.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/zarnoc/zasc_planes.h"

namespace {

// File layer numbers run from 1 and the layer list from 0, so the highest accepted number, 1024,
// becomes list number 1023.
constexpr int32_t kMaxLayerNumber = 1024;

struct NamedType {
    const char* name;
    int32_t type;
};

// The layer type of a file layer's type word and name.
int32_t layerType(int word, const char* name)
{
    // The type word outranks the name: a plane is a plane whatever it is called, and a signal
    // layer named Board gets type 1, not 6. Names are compared without regard to case.
    if (word == kZvPlane)
        return kLayerTypePlane;
    if (word == kZvSignal)
        return Str_CompareNoCase(name, "Top") == 0 ? 0 : Str_CompareNoCase(name, "Bottom") == 0 ? 3 : 1;
    static constexpr NamedType kOthers[] = {
        {"Top Mask", 11}, {"Bot Mask", 12}, {"Board", 6}, {"Top Silk", 7}, {"Bot Silk", 8}};
    for (const NamedType& t : kOthers)
        if (Str_CompareNoCase(name, t.name) == 0)
            return t.type;
    // A nonsignal layer whose name is not in the table gets type 4.
    return 4;
}

// The optional objects after the layer type: the plane's net.
int layerDefTail(ZascImport* z, ZascLayerEntry* entry)
{
    // Objects other than the net reference are passed over by Zasc_FinishObject. kZrNotExpected is
    // the normal end, where the enclosing definition closes; another result is a failure.
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(z->r, &n)) == kZrOk) {
        if (n == kZoNetnameref) {
            char name[kZascNameSize];
            if (Zasc_ReadString(z->r, name, sizeof name) != kZrOk || !(entry->planeNet = Zasc_NetOf(z, name)))
                return 1;
        }
        if (Zasc_FinishObject(z->r) != kZrOk)
            return 1;
    }
    return k == kZrNotExpected ? 0 : 1;
}

// Name, number and type must come in this order. A missing piece, a number outside 1 to 1024 or a
// bad tail all end the import with message 240.
int readLayerDef(ZascImport* z)
{
    ZascReader* r = z->r;
    char name[kZascNameSize];
    int32_t number = 0;
    int word = kZvZzkeyend;
    if (Zasc_ReadString(r, name, sizeof name) || Zasc_ExpectObject(r, kZoLayernum) || Zasc_ReadInteger(r, &number) ||
        Zasc_FinishObject(r) || Zasc_ExpectObject(r, kZoLayertype) || Zasc_ReadValueKeyword(r, &word) ||
        Zasc_FinishObject(r) || number < 1 || number > kMaxLayerNumber)
        return Zasc_Fail(z, 240);
    Layer* layer = Layer_GetOrCreate(Layer_CurrentList(z->w), number - 1);
    if (!layer)
        return Zasc_Fail(z, 240);
    Layer_SetType(layer, layerType(word, name));
    // Spaces are dropped from the stored name, so "Top Silk" becomes "TopSilk". The type has to be
    // worked out before this, from the name as the file spells it.
    std::string joined;
    for (const char* c = name; *c; ++c)
        if (*c != ' ')
            joined += *c;
    Layer_SetName(layer, joined.c_str());
    ZascLayerEntry entry {number, word == kZvSignal || word == kZvPlane ? word : kZvNonsignal, layer, nullptr};
    if (layerDefTail(z, &entry))
        return Zasc_Fail(z, 240);
    // A repeated number replaces the earlier entry, which keeps numbers unique for
    // Zasc_MappedLayer.
    z->layers.erase(std::remove_if(z->layers.begin(), z->layers.end(),
                                   [number](const ZascLayerEntry& e) { return e.number == number; }),
                    z->layers.end());
    z->layers.push_back(entry);
    return 0;
}

int progress(ZascImport* z)
{
    int state = 0;
    Zasc_Progress(z->r, &state);
    return state;
}

// The layer definitions of the first PCBDESIGN; 0 when it closed, 177 reported when the file has
// none.
int firstPass(ZascImport* z)
{
    // Layers are collected ahead of everything else so that the second pass can look them up by
    // number wherever the PCBDESIGN stands in the file.
    ZascReader* r = z->r;
    int n = 0;
    while (Zasc_NextObject(r, &n) == kZrOk) {
        if (n != kZoPcbdesign) {
            if (Zasc_SkipObject(r) != kZrOk)
                break;
            if (progress(z))
                return kZrCancelled;
            continue;
        }
        int m = 0, k = 0;
        while ((k = Zasc_NextObject(r, &m)) == kZrOk) {
            const int e = m == kZoLayerdef ? readLayerDef(z) : Zasc_SkipObject(r);
            if (e)
                return 1;
        }
        // The first PCBDESIGN has closed normally; any later one is not searched for layers.
        if (k == kZrNotExpected)
            return 0;
        break;
    }
    // A reader that has already failed returns 1 without adding message 177, which is for a file
    // that has no usable PCBDESIGN.
    return r->failed ? 1 : Zasc_Fail(z, 177);
}

int readHeader(ZascImport* z)
{
    ZascReader* r = z->r;
    int n = 0, k = 0;
    while ((k = Zasc_NextObject(r, &n)) == kZrOk) {
        if (n == kZoFileunits) {
            int word = kZvZzkeyend;
            const int e = Zasc_ReadValueKeyword(r, &word);
            // Set before the error check on purpose of the fallback: anything but MM, an unread
            // value included, leaves mils. These cases just warn, while an unreadable plane swell
            // below stops the import.
            r->unit = word == kZvMm ? kUnitsMm : kUnitsMil;
            if (e)
                Zasc_Warn(z, 102, "");
            else if (word != kZvMil && word != kZvMm)
                Zasc_Warn(z, 101, r->token);
            if (z->w)
                Units_SetEditorUnit(z->w, r->unit);
        } else if (n == kZoPlaneswell) {
            if (Zasc_ReadDimension(r, &z->planeSwell))
                return Zasc_Fail(z, 250);
        }
        if (Zasc_FinishObject(r) != kZrOk)
            return 1;
    }
    return k == kZrNotExpected ? 0 : 1;
}

// Takes the top-level objects in file order. Unlike the first pass, it does not skip an unknown
// one but ends the import. The loop also ends when the reader fails, and 0 is still returned then,
// so readFile has to test r->failed itself.
int secondPass(ZascImport* z)
{
    ZascReader* r = z->r;
    int n = 0;
    while (Zasc_NextObject(r, &n) == kZrOk) {
        int e = 0;
        switch (n) {
        case kZoAsciiheader: e = readHeader(z); break;
        case kZoLibrary: e = Zasc_ReadLibrary(z); break;
        case kZoNetlist: e = Zasc_ReadNetlist(z); break;
        case kZoPcbdesign: e = Zasc_ReadPcbDesign(z); break;
        default: Zasc_Warn(z, 100, Zasc_ObjectWord(n)); return 1;
        }
        if (e)
            return e;
        if (progress(z))
            return kZrCancelled;
    }
    return 0;
}

// Pairs layers by type, among them top with bottom (0, 3), the silks (7, 8) and the masks (11,
// 12). The link is set in both directions, and a type without its partner is left unpaired.
void pairLayers(Workspace* w)
{
    static constexpr int32_t kPairs[][2] = {{0, 3}, {7, 8}, {11, 12}, {19, 20}};
    LayerList* list = Layer_CurrentList(w);
    for (const auto& p : kPairs) {
        Layer* a = Layer_FindOfType(list, p[0]);
        Layer* b = Layer_FindOfType(list, p[1]);
        if (a && b) {
            Layer_SetPairedLayer(a, b);
            Layer_SetPairedLayer(b, a);
        }
    }
}

// Runs only after a successful read, while the reader and the import state still exist. Padstack
// pins are converted in the library parts and then in the components before the plane steps run.
void finish(ZascImport* z)
{
    Workspace* w = z->w;
    DesignData* d = Dsn_Of(w);
    pairLayers(w);
    Cadx_PartPadstackPinsToApertures(d ? d->partLibs[0] : nullptr);
    Cadx_ComponentPadstackPinsToApertures(w, Comp_DesignList(w));
    Zasc_PlaneSwell(z);
    Zasc_PlanePolygons(z);
    // Clears the nets of the library parts' pins; the components' pins are not touched by this
    // loop.
    for (PartDef* p = d ? d->partLibs[0]->first : nullptr; p; p = p->next)
        for (Pin* pin = Part_Pins(p)->first; pin; pin = pin->next)
            Pin_SetNet(pin, nullptr);
    Cadx_ShowUsedLayers(w);
    // Long strings and unpoured planes are flagged during the read and reported here once per
    // file, however many there were.
    if (z->r->longString)
        Msg_ReportMessage(kSevWarning, kZascModule, 304, z->path, kZascTokenSize);
    if (z->unpoured)
        Msg_ReportMessage(kSevComment, kZascModule, 305, z->path);
}

int readFile(ZascImport* z)
{
    int word = kZvZzkeyend;
    // The result can be ignored: if no word is read, the starting value matches neither signature
    // and message 178 follows.
    Zasc_ReadValueKeyword(z->r, &word);
    if (word != kZvWendrelproAscii && word != kZvZarnocAscii)
        return Zasc_Fail(z, 178);
    bool closed = false;
    if (!Zasc_StartProgress(z->r, Msg_GetText(kZascModule, 77), &closed))
        return kZrCancelled;
    // The signature check has already consumed input, so the reader is reset before the first
    // pass, and again before the second.
    Zasc_ResetReader(z->r, z->r->file);
    int result = firstPass(z);
    if (result == 0) {
        Zasc_StartProgress(z->r, Msg_GetText(kZascModule, word == kZvWendrelproAscii ? 78 : 79), &closed);
        Zasc_ResetReader(z->r, z->r->file);
        // Mils apply until a header names another unit, and so for a whole file without FILEUNITS.
        z->r->unit = kUnitsMil;
        result = secondPass(z);
    }
    // Catches a reader failure that merely ended the second pass's loop.
    if (result == 0 && z->r->failed)
        result = 1;
    if (result != kZrCancelled)
        Meter_Update(nullptr, -1);
    return result;
}

} // namespace

// Gives the key of the net map, so Gnd and GND are one net. The cast matters because toupper is
// undefined for negative char values.
std::string Zasc_Capitals(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Returns 1 so that a caller can report and give up in one statement.
int Zasc_Fail(ZascImport* z, int number)
{
    Msg_ReportMessage(kSevError, kZascModule, number, z->path, Zasc_Line(z));
    return 1;
}

int Zasc_FailNamed(ZascImport* z, int number, const char* name)
{
    Msg_ReportMessage(kSevError, kZascModule, number, z->path, Zasc_Line(z), name ? name : "");
    return 1;
}

// Also returns 1, but a warning need not stop the import: callers that go on ignore the result.
int Zasc_Warn(ZascImport* z, int number, const char* name)
{
    Msg_ReportMessage(kSevWarning, kZascModule, number, z->path, Zasc_Line(z), name ? name : "");
    return 1;
}

// Null means the file defined no layer of that number. The pointer is into z->layers and does not
// survive a change to that vector.
const ZascLayerEntry* Zasc_MappedLayer(const ZascImport* z, int32_t number)
{
    for (const ZascLayerEntry& e : z->layers)
        if (e.number == number)
            return &e;
    return nullptr;
}

// Finds or creates the net of a file name. The first spelling met names the net, and later ones
// differing in case find it again. Null is returned only when creation fails, after the message
// has been reported.
Net* Zasc_NetOf(ZascImport* z, const char* name)
{
    std::string buffer = name ? name : "";
    // Cadx_LegalNetName edits the buffer in place, so it gets room for a full-length name plus the
    // terminator; the copy through c_str() then drops the padding.
    buffer.resize(std::max<size_t>(buffer.size(), kCadxNetNameLength) + 1, '\0');
    Cadx_LegalNetName(&z->names, buffer.data());
    const std::string legal = buffer.c_str();
    const auto found = z->nets.find(Zasc_Capitals(legal));
    if (found != z->nets.end())
        return found->second;
    Net* net = Net_Create(z->w, Net_DesignList(z->w), legal.c_str());
    if (!net) {
        Msg_ReportMessage(kSevNoMemory, kZascModule, 24, z->path, Zasc_Line(z), legal.c_str());
        return nullptr;
    }
    z->nets.emplace(Zasc_Capitals(legal), net);
    return net;
}

const ZascTextStyle* Zasc_FindTextStyle(const ZascImport* z, const char* name)
{
    // Searched from the end so that a later definition of a name wins. The comparison respects
    // case, unlike that of patterns.
    for (auto s = z->textStyles.rbegin(); s != z->textStyles.rend(); ++s)
        if (s->name == name)
            return &*s;
    return nullptr;
}

// Names are tried over the whole list before original names. If A has the original name X and a
// later B is named X, looking up X finds B.
const ZascPattern* Zasc_FindPattern(const std::vector<ZascPattern>& list, const char* name)
{
    for (const ZascPattern& p : list)
        if (Str_CompareNoCase(p.name.c_str(), name) == 0)
            return &p;
    for (const ZascPattern& p : list)
        if (!p.original.empty() && Str_CompareNoCase(p.original.c_str(), name) == 0)
            return &p;
    return nullptr;
}

// Returns 0 on success, and otherwise 1 or kZrCancelled. The file stays the caller's to close.
// Once the reader exists, success and failure share one cleanup path, so new early returns would
// leak.
int Zasc_ReadDesign(Workspace* w, FILE* file, const char* path)
{
    ZascImport z;
    z.w = w;
    z.path = path ? path : "";
    z.r = Zasc_NewReader(w, file);
    if (!z.r) {
        Msg_ReportMessage(kSevNoMemory, kZascModule, 44);
        return 1;
    }
    z.r->path = z.path;
    Cadx_CustomListReset(&z.custom);
    z.patternParts = Part_NewLibrary();
    if (w && w->settings) {
        z.textStyle = w->settings->textStyle;
        // The copied style is no longer in the workspace's list, so its links are cleared.
        z.textStyle.prev = z.textStyle.next = nullptr;
        z.textStyle.justification = 17;
    }
    const int result = z.patternParts ? readFile(&z) : 1;
    if (result == 0)
        finish(&z);
    Part_FreeLibrary(w, z.patternParts);
    Cadx_CustomListFree(&z.custom);
    Cadx_NameMapsFree(&z.names);
    Zasc_FreeReader(z.r);
    return result;
}

// Turns the result round: 1 means read, 0 means failed or cancelled. The file is closed here
// whatever the outcome of the read.
int Zarnoc_ImportFile(Workspace* w, int, const char* path)
{
    FILE* file = path ? Os_OpenRegularFile(path) : nullptr;
    if (!file) {
        Msg_ReportMessage(kSevError, kZascModule, 179, path ? path : "");
        return 0;
    }
    const bool read = Cadx_RunImport(w, {}, [&] { return Zasc_ReadDesign(w, file, path) == 0; });
    std::fclose(file);
    return read ? 1 : 0;
}
