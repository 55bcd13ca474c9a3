// Reading the rule set, the rule violations, the analysis result lists and the device table.
//
// The hooks get the workspace and the lexer; each reads with a load state of its own (the current
// drawing attributes, items not entered in the layers' reference lists), so the graphic records of
// a violation's object leave the attributes of the surrounding sections as they were, just as the
// writer sets its remembered attributes aside for them.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "designfile/dsn_drc.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_maps.h"
#include "designfile/internal/dsn_drc_table.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_tools.h"
#include "model/cmpst.h"
#include "model/device.h"
#include "model/drc_data.h"
#include "model/err_store.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"

namespace {

// A hook's own load state over the open's lexer: its records step the open's meter (a cancel fails
// the lexer, and the hook answers 2).
DsnLoad hookLoad(Workspace* w, DsnLexer* lex)
{
    DsnLoad L = Dsn_NewLoad(w, lex);
    L.unreferenced = 1;
    return L;
}

int hookResult(DsnLexer* lex, bool ok)
{
    if (ok && !lex->failed())
        return 1;
    return lex->error() == kDsnLexTruncated ? 0 : 2;
}

// The next token; the read fails as truncated at the end of the file.
std::string_view nextToken(DsnLexer* lex)
{
    std::string_view t = lex->next();
    if (t.empty())
        lex->fail(kDsnLexTruncated);
    return t;
}

bool expect(DsnLexer* lex, int keyword)
{
    std::string_view t = nextToken(lex);
    return !t.empty() && (Dsn_Is(t, keyword) || lex->fail(kDsnLexMalformed));
}

// The number of an existing layer, -1 for none.
int32_t existingLayer(Workspace* w, int32_t number) { return Layer_Find(w->layers, number) ? number : -1; }

bool readEntry(DsnLoad* L, DrcLayerEntry* e)
{
    int32_t v[3];
    if (!L->lex->readInts(v, 3))
        return false;
    *e = DrcLayerEntry{existingLayer(L->w, v[0]), v[1], v[2]};
    return true;
}

const DsnDrcStep* stepOf(std::string_view t)
{
    for (const DsnDrcStep& s : kDsnDrcPassSteps)
        if (Dsn_Is(t, s.keyword))
            return &s;
    return nullptr;
}

// One record of a pass; with no pass its values are read and dropped.
bool readStep(DsnLoad* L, DrcPass* pass, const DsnDrcStep& s)
{
    DrcPass dropped;
    DrcPass* p = pass ? pass : &dropped;
    int32_t v[2] = {0, 0};
    switch (s.kind) {
    case kDsnDrcCheck:
        if (!L->lex->readInts(v, 2))
            return false;
        DrcData_SetCheck(p, s.arg, v[0], v[1]);
        return true;
    case kDsnDrcSwitch:
        if (!L->lex->readInt(v))
            return false;
        DrcData_SetCheck(p, s.arg, v[0], p->values[s.arg]);
        return true;
    case kDsnDrcFilter:
        // The text to the line end, as the writer puts it: up to a NUL, without blanks at its
        // ends (a NUL kept in the text ended it at the next save, so the save after that lost
        // the blank before it).
        p->filters[s.arg] = L->lex->restOfLineText(std::string::npos);
        return true;
    default:
        return readEntry(L, &p->entries[s.arg]);
    }
}

bool readPassName(DsnLoad* L, DrcPass** pass)
{
    std::string name;
    if (!L->lex->readQuoted(&name, kDsnQuoteNote))
        return false;
    *pass = DrcData_AddPass(L->w, name.c_str());
    return true;
}

// The older pass header's layer numbers, ended by -1.
bool readOldLayerList(DsnLoad* L, DrcPass* pass)
{
    for (;;) {
        int32_t n = 0;
        if (!L->lex->readInt(&n))
            return false;
        if (n == -1)
            return true;
        if (existingLayer(L->w, n) >= 0)
            pass->layers.push_back(DrcLayerEntry{n, -1, 0});
    }
}

// The older whole-design records, which go to the first pass.
struct OldRecord {
    int keyword;
    int bit;
    const char* fields; // s switch, d distance, l layer, t filter token
    int entry;          // the layer entry the layer goes to
    int filter;         // the filter the token goes to
};

const OldRecord kOldRecords[] = {
    {kKwDrcPadMask, 7, "sdlt", kDrcDrill2PadPad, kDrcFilterArDcode},
    {kKwDrcDrillMask, 9, "sdlt", kDrcDrill2MaskMask, kDrcFilterArDcode},
    {kKwDrcDrillPad, 10, "sdlt", kDrcDrill2MaskDrill, kDrcFilterArDrill},
    {kKwDrcDrillWoPad, 11, "sl", kDrcSpacingCopper, -1},
    {kKwDrcPadWoDrill, 12, "sl", kDrcSpacingDrill, -1},
    {kKwDrcDrillToTrk, 14, "sld", kDrcSpacingCopper, -1},
    {kKwDrcUplToCop, 15, "sld", kDrcSpacingCopper, -1},
};

bool readOldRecord(DsnLoad* L, const OldRecord& r)
{
    int32_t on = 0, distance = 0, layer = -1;
    std::string token;
    for (const char* f = r.fields; *f; ++f) {
        int32_t* target = *f == 's' ? &on : *f == 'd' ? &distance : &layer;
        if (*f == 't') {
            std::string_view t = nextToken(L->lex);
            if (t.empty())
                return false;
            token = std::string(t);
        } else if (!L->lex->readInt(target)) {
            return false;
        }
    }
    DrcPass* first = DrcData_PassByNumber(L->w, 0);
    if (!first)
        return true;
    DrcData_SetCheck(first, r.bit, on, std::strchr(r.fields, 'd') ? distance : first->values[r.bit]);
    first->entries[r.entry].layer = existingLayer(L->w, layer);
    if (r.filter >= 0)
        first->filters[r.filter] = token;
    if (r.bit == 7 && on)
        DrcData_SetCheck(first, 8, 1, distance);
    if (r.bit == 10)
        first->entries[kDrcDrill2PadDrill].layer = first->entries[kDrcDrill2MaskDrill].layer;
    return true;
}

bool readRules(DsnLoad* L, bool old)
{
    DrcData_ResetRules(L->w);
    DrcPass* pass = nullptr;
    for (std::string_view t = nextToken(L->lex); !t.empty(); t = nextToken(L->lex)) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, kSecEndDrcRules))
            return true;
        bool ok = true;
        if (Dsn_Is(t, kKwDrcPass))
            ok = readPassName(L, &pass) && (!old || readOldLayerList(L, pass));
        else if (const DsnDrcStep* s = stepOf(t))
            ok = readStep(L, pass, *s);
        else if (!old && Dsn_Is(t, kKwDrcLyrlistLyr)) {
            DrcLayerEntry e;
            ok = readEntry(L, &e);
            if (ok && pass)
                pass->layers.push_back(e);
        } else if (old) {
            for (const OldRecord& r : kOldRecords)
                if (Dsn_Is(t, r.keyword)) {
                    ok = readOldRecord(L, r);
                    break;
                }
        }
        // Any other token (the two delete switches and their values among them) is passed over.
        if (!ok)
            return false;
    }
    return false;
}

DrcSettings* objectLists(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s->items)
        s->items = Node_NewList();
    if (!s->nodes)
        s->nodes = Node_NewList();
    return s;
}

bool readNodeObject(DsnLoad* L, DrcErrObject* o, bool current)
{
    int32_t v[6] = {0, 0, 0, 0, 0, 0};
    if (!L->lex->readInts(v, current ? 6 : 5))
        return false;
    NetNode* node = Node_Create(L->w, objectLists(L->w)->nodes, v[0], v[1], Dsn_LayerByNumber(L->w, v[2]), v[3],
                                nullptr, 0);
    if (!node)
        return L->lex->fail(kDsnLexRange);
    // A later block of the same object replaces the flash an earlier one read, as for items.
    if (o->node)
        Node_Delete(L->w, objectLists(L->w)->nodes, o->node, 1);
    Node_SetImage(node, Dsn_CheckImageIndex(L, v[4]));
    node->id = v[5];
    if (current)
        Node_RaiseIdCounter(L->w, v[5]);
    o->node = node;
    return expect(L->lex, kSecEndDrcErrobjPtr1);
}

bool readDrillObject(DsnLoad* L, DrcErrObject* o)
{
    DrcDrillMark mark;
    if (!expect(L->lex, kSecDrcDrl) || !expect(L->lex, kKwDrcDrlLoc) || !L->lex->readInts(&mark.x, 1) ||
        !L->lex->readInts(&mark.y, 1) || !expect(L->lex, kKwDrcDrlSize) || !L->lex->readInts(mark.size, 2) ||
        !expect(L->lex, kSecEndDrcDrl))
        return false;
    o->drill = DrcData_AddDrillMark(L->w, mark);
    return expect(L->lex, kSecEndDrcErrobjPtr1);
}

bool readItemObject(DsnLoad* L, DrcErrObject* o)
{
    SList* items = objectLists(L->w)->items;
    Item* last = static_cast<Item*>(items->tail);
    // The writer sets its remembered attributes aside for the object's item, and so does the reader.
    DsnReadItemState held = Dsn_HoldReadItemState(L);
    bool ok = Dsn_ReadGraphicUntil(L, items, kSecEndDrcErrobjPtr1);
    Dsn_ResumeReadItemState(L, held);
    if (!ok)
        return false;
    // The object is the item the block added, the last of the list. Any other item the block
    // added belongs to no object: it goes, with the text style it holds (the save writes objects,
    // not the list, so it would keep a style no record names), and so does an item an earlier
    // block of the same object gave it.
    Item* object = items->tail != last ? static_cast<Item*>(items->tail) : nullptr;
    for (Item* extra = last ? last->next : Item_First(items); extra && extra != object;)
        extra = Item_Delete(L->w, items, extra, 1);
    if (object) {
        if (o->item)
            Item_Delete(L->w, items, o->item, 1);
        o->item = object;
    }
    return true;
}

// The object's text: the whole line after "*DRC_ERROBJ_PTR2".
bool readObjectText(DsnLoad* L, DrcErrObject* o)
{
    L->lex->restOfLine();
    std::string_view first = nextToken(L->lex);
    if (first.empty())
        return false;
    std::string text(first);
    // The blanks between the first word and the rest go as one, carriage returns among them too:
    // a carriage return kept there became a blank the next open passed over.
    std::string rest(L->lex->restOfLine());
    std::replace(rest.begin(), rest.end(), '\r', ' ');
    rest.erase(0, std::min(rest.find_first_not_of(" \t"), rest.size()));
    if (!rest.empty())
        text += " " + rest;
    // Kept as the save writes it and the next open reads it back: up to a NUL byte, a carriage
    // return as a blank, no blanks or tabs at the end.
    text.resize(std::min(text.find('\0'), text.size()));
    std::replace(text.begin(), text.end(), '\r', ' ');
    text.erase(std::min(text.find_last_not_of(" \t") + 1, text.size()));
    o->text = text;
    return expect(L->lex, kSecEndDrcErrobjPtr2);
}

bool readObjectBody(DsnLoad* L, DrcErrObject* o, bool current)
{
    switch (o->type) {
    case kDrcObjNode:
        return readNodeObject(L, o, current);
    case kDrcObjDrill:
        return readDrillObject(L, o);
    case kDrcObjItem:
        return readItemObject(L, o);
    default:
        return expect(L->lex, kSecEndDrcErrobjPtr1);
    }
}

bool readObject(DsnLoad* L, DrcErrObject* o)
{
    *o = DrcErrObject{};
    for (std::string_view t = nextToken(L->lex); !t.empty(); t = nextToken(L->lex)) {
        bool ok = true;
        int32_t v = 0;
        if (Dsn_Is(t, kSecEndDrcErrobj))
            return true;
        if (Dsn_Is(t, kKwDrcObjLyr)) {
            ok = L->lex->readInt(&v);
            Layer* layer = ok ? Dsn_LayerByNumber(L->w, v) : nullptr;
            o->layer = layer ? Layer_GetNumber(layer) : -1;
        } else if (Dsn_Is(t, kKwDrcObjType)) {
            ok = L->lex->readInt(&o->type);
        } else if (Dsn_Is(t, kSecDrcErrobjPtr1a) || Dsn_Is(t, kSecDrcErrobjPtr1)) {
            ok = readObjectBody(L, o, Dsn_Is(t, kSecDrcErrobjPtr1a));
        } else if (Dsn_Is(t, kSecDrcErrobjPtr2)) {
            ok = readObjectText(L, o);
        } else {
            ok = L->lex->fail(kDsnLexMalformed);
        }
        if (!ok)
            return false;
    }
    return false;
}

// An object the save leaves out (no layer, or nothing of its kind to show) is not kept either:
// its layer number and the flash or item it read would hold their layers in the design, which
// the save then lists with nothing in the file naming them, and the reopen does not make.
void dropObject(DsnLoad* L, DrcErrObject* o)
{
    DrcSettings* s = DrcData_Settings(L->w);
    if (o->node)
        Node_Delete(L->w, s->nodes, o->node, 1);
    if (o->item)
        Item_Delete(L->w, s->items, o->item, 1);
    *o = DrcErrObject{};
}

void dropUnwritten(DsnLoad* L, DrcErrObject* o)
{
    const bool shown = (o->type == kDrcObjNode && o->node) || (o->type == kDrcObjItem && o->item) ||
                       (o->type == kDrcObjDrill && o->drill >= 0);
    if (o->layer < 0 || !shown)
        dropObject(L, o);
}

bool readViolation(DsnLoad* L)
{
    DrcViolation v;
    int objects = 0;
    struct Field {
        int keyword;
        int32_t* values;
        int count;
    };
    const Field fields[] = {{kKwDrcPoint1, v.point1, 2}, {kKwDrcPoint2, v.point2, 2}, {kKwDrcTol, &v.tolerance, 1},
                            {kKwDrcDist, &v.distance, 1}, {kKwDrcType, &v.type, 1},  {kKwDrcPassid, &v.passId, 1}};
    for (std::string_view t = nextToken(L->lex); !t.empty(); t = nextToken(L->lex)) {
        if (Dsn_Is(t, kSecEndDrcError)) {
            DrcData_AddViolation(L->w, v);
            return true;
        }
        bool ok = false, known = false;
        for (const Field& f : fields)
            if (Dsn_Is(t, f.keyword)) {
                known = true;
                ok = L->lex->readInts(f.values, f.count);
            }
        // The first object block fills the first object, every later one the second.
        if (!known && Dsn_Is(t, kSecDrcErrobj)) {
            // A third block replaces the second object, and what that one read goes with it.
            DrcErrObject* o = &v.objects[objects++ == 0 ? 0 : 1];
            dropObject(L, o);
            ok = readObject(L, o);
            if (ok)
                dropUnwritten(L, o);
        } else if (!known)
            ok = L->lex->fail(kDsnLexMalformed);
        if (!ok)
            return false;
    }
    return false;
}

bool readViolations(DsnLoad* L)
{
    for (std::string_view t = nextToken(L->lex); !t.empty(); t = nextToken(L->lex)) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        if (Dsn_Is(t, kSecEndDrcErrors))
            return true;
        if (!(Dsn_Is(t, kSecDrcError) ? readViolation(L) : L->lex->fail(kDsnLexMalformed)))
            return false;
    }
    return false;
}

// The results store reads the block and the older sections through the open's lexer; each token
// steps the open's meter.
class LexTokens final : public ErrTokens {
public:
    explicit LexTokens(DsnLoad* L) : L_(L) {}
    std::string_view next() override { return Dsn_ReadProgressStep(L_) ? L_->lex->next() : std::string_view(); }
    bool readInts(int32_t* values, int count) override { return L_->lex->readInts(values, count); }
    std::string rest() override { return std::string(L_->lex->restOfLine()); }
    size_t tokenStart() override { return L_->lex->tokenStart(); }
    std::string throughLineEnd(size_t from) override
    {
        L_->lex->restOfLine();
        return L_->lex->failed() ? std::string() : L_->lex->slice(from, L_->lex->position());
    }
    bool failTruncated() override { return L_->lex->fail(kDsnLexTruncated); }
    bool failMalformed() override { return L_->lex->fail(kDsnLexRange); }

private:
    DsnLoad* L_;
};

// The layer or composite a result names, made when missing.
bool makePlace(Workspace* w, ErrPlace place)
{
    return place.composite ? Cmpst_GetOrCreate(Cmpst_DesignList(w), place.number) != nullptr
                           : Dsn_LayerByNumber(w, place.number) != nullptr;
}

// One device after its DEVICE keyword; the token that ends it in *next.
bool readDevice(DsnLoad* L, DeviceList* list, std::string_view* next)
{
    const int fields[] = {kKwDevPname, kKwDevType, kKwDevStyle, kKwDevPackage, kKwDevValue,
                          kKwDevTol,   kKwDevNtol, kKwDevPtol,  kKwDevVolts,   kKwDevDesc};
    std::string text[3];
    if (!L->lex->readQuoted(&text[0], kDsnQuoteNote))
        return false;
    // A device that cannot be made (memory short) has its records read and dropped.
    Device* d = Dev_Add(list, text[0].c_str());
    for (std::string_view t = nextToken(L->lex); !t.empty(); t = nextToken(L->lex)) {
        int field = -1;
        for (int i = 0; i < 10; ++i)
            if (Dsn_IsExact(t, fields[i]))
                field = kDevPartName + i;
        bool ok = true;
        if (field >= 0) {
            ok = L->lex->readQuoted(&text[0], kDsnQuoteNote);
            if (ok)
                Dev_SetField(d, field, text[0].c_str());
        } else if (Dsn_IsExact(t, kKwDevPins)) {
            for (std::string& s : text)
                ok = ok && L->lex->readQuoted(&s, kDsnQuoteNote);
            DevicePin* pin = ok ? Dev_AddPin(d, text[0].c_str()) : nullptr;
            Dev_SetPinField(pin, kDevPinDesc, text[1].c_str());
            Dev_SetPinField(pin, kDevPinFunc, text[2].c_str());
        } else if (Dsn_IsExact(t, kSecAttributes)) {
            ok = Dsn_ReadAttributes(L, d ? d->attrs : nullptr);
        } else {
            *next = t;
            return true;
        }
        if (!ok)
            return false;
    }
    return false;
}

bool readDevices(DsnLoad* L)
{
    DeviceList* list = Dev_DesignList(L->w);
    std::string_view t = nextToken(L->lex);
    while (!t.empty() && Dsn_IsExact(t, kKwDevice))
        if (!Dsn_ReadProgressStep(L) || !readDevice(L, list, &t))
            return false;
    if (t.empty())
        return false;
    return Dsn_Is(t, kSecEndDevices) || L->lex->fail(kDsnLexMalformed);
}

} // namespace

DsnLoad Dsn_NewLoad(Workspace* w, DsnLexer* lex)
{
    DsnLoad L;
    L.w = w;
    L.lex = lex;
    L.attr = *w->drawAttr;
    L.textStyle = w->settings->textStyle;
    return L;
}

int Dsn_ReadDrcRulesHook(Workspace* w, DsnLexer* lex, std::string_view keyword)
{
    DsnLoad L = hookLoad(w, lex);
    return hookResult(lex, readRules(&L, !Dsn_Is(keyword, kSecDrcRules1)));
}

int Dsn_ReadDrcErrorsHook(Workspace* w, DsnLexer* lex, std::string_view)
{
    DsnLoad L = hookLoad(w, lex);
    return hookResult(lex, readViolations(&L));
}

int Dsn_ReadDrcErrorsOfOpen(DsnLoad* L)
{
    // Read in a load of their own, the texts found no style of the open by their numbers and took
    // the current one, which the next save wrote as a style of its own. Unreferenced as there.
    const int unreferenced = L->unreferenced;
    L->unreferenced = 1;
    const bool ok = readViolations(L);
    L->unreferenced = unreferenced;
    return hookResult(L->lex, ok);
}

int Dsn_ReadErrorListsHook(Workspace* w, DsnLexer* lex, std::string_view)
{
    DsnLoad L = hookLoad(w, lex);
    LexTokens tokens(&L);
    return hookResult(lex, Err_ReadResults(w, &tokens, makePlace));
}

int Dsn_ReadDevicesHook(Workspace* w, DsnLexer* lex, std::string_view)
{
    DsnLoad L = hookLoad(w, lex);
    return hookResult(lex, readDevices(&L));
}

bool Dsn_IsOldResultSection(std::string_view keyword) { return Err_IsOldSection(keyword); }

int Dsn_ReadOldResultSection(Workspace* w, DsnLexer* lex, std::string_view keyword)
{
    if (!Err_IsOldSection(keyword))
        return 0;
    DsnLoad L = hookLoad(w, lex);
    LexTokens tokens(&L);
    return Err_ReadOldSection(w, &tokens, keyword, makePlace) == 1 && !lex->failed() ? 1 : -1;
}

int Dsn_WriteDesignDevices(Workspace* w, DsnOut* out) { return Dsn_WriteDevices(Dev_DesignList(w), out); }
