// The layers file and the technology file: the Board Station layers, the physical stack-up, the
// pin and via rules that span it and the net rules; then the design's layers made from them.
#include <algorithm>
#include <cctype>
#include <memory>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/layer.h"
#include "model/lset.h"
#include "ncdata/nc_tool_table.h"
#include "translators/mentor/mentor_import.h"

namespace {

constexpr const char* kDrillTable = "Mentor_Drills";

// The words of the line between blanks, as views into it (the line outlives them): a copy of
// each word, a byte at a time, was made for every line of the file.
void blankWords(const char* line, std::vector<std::string_view>* words)
{
    words->clear();
    const char* p = line;
    for (;;) {
        while (*p == ' ')
            ++p;
        if (!*p)
            return;
        const char* start = p;
        while (*p && *p != ' ')
            ++p;
        words->emplace_back(start, static_cast<size_t>(p - start));
    }
}

MentorPhysLayer* findPhys(MentorImport* m, const std::string& name)
{
    for (auto& p : m->phys)
        if (Str_CompareNoCase(p->name.c_str(), name.c_str()) == 0)
            return p.get();
    return nullptr;
}

int physicalLayer(MentorImport* m, BsReader* r)
{
    int32_t number = 0;
    std::string name, first, second;
    if (Bs_ExpectOpen(m, r) || Bs_ExpectInteger(m, r, &number) || Bs_ExpectComma(m, r) ||
        Bs_ExpectString(m, r, &name) || Bs_ExpectComma(m, r) || Bs_ExpectString(m, r, &first))
        return 1;
    int names = 1;
    for (;;) {
        if (Bs_NextToken(m, r))
            return 1;
        if (r->kind == kBsClose)
            break;
        if (r->kind == kBsEnd) {
            Mentor_SyntaxError(m, r, 22);
            return 1;
        }
        if (!Bs_IsText(r, ",")) {
            Mentor_SyntaxError(m, r, 23);
            return 1;
        }
        if (Bs_NextToken(m, r))
            return 1;
        if (r->kind != kBsString || names == 2) {
            Mentor_KindError(m, r);
            return 1;
        }
        second = r->text;
        ++names;
    }
    if (Bs_ExpectSemicolon(m, r))
        return 1;
    auto p = std::make_unique<MentorPhysLayer>();
    p->number = number;
    p->name = name.substr(0, 43);
    p->first = Mentor_FindLayer(m, first.c_str());
    p->second = names == 2 ? Mentor_FindLayer(m, second.c_str()) : nullptr;
    const auto at = std::upper_bound(m->phys.begin(), m->phys.end(), number,
                                     [](int32_t n, const std::unique_ptr<MentorPhysLayer>& q) { return n < q->number; });
    m->phys.insert(at, std::move(p));
    return 0;
}

int spanRule(MentorImport* m, BsReader* r, std::vector<MentorSpanRule>* list)
{
    MentorSpanRule rule;
    std::string first, last;
    if (Bs_ExpectOpen(m, r) || Bs_ExpectString(m, r, &rule.name) || Bs_ExpectComma(m, r) ||
        Bs_ExpectString(m, r, &first) || Bs_ExpectComma(m, r) || Bs_ExpectString(m, r, &last))
        return 1;
    rule.first = findPhys(m, first);
    rule.last = findPhys(m, last);
    if (rule.first && rule.last && rule.last->number < rule.first->number)
        std::swap(rule.first, rule.last);
    // A rule naming a physical layer that is not there cannot span anything: it is dropped.
    if (rule.first && rule.last)
        list->insert(list->begin(), rule);
    return Bs_SkipStatement(m, r);
}

int netRule(MentorImport* m, BsReader* r, bool layerRule)
{
    MentorNetRule rule;
    if (Bs_ExpectOpen(m, r) || Bs_ExpectString(m, r, &rule.name))
        return 1;
    static constexpr int kClasses[] = {2, 2, 2, 2, 2, 2, 2, 1, 1, 2};
    // Only the layer of a layer rule is kept; the fields after it are not read.
    const int result = Bs_ReadFields(m, r, true, kClasses, 10, [&](int index, BsReader* t) {
        if (layerRule && index == 7)
            rule.layer = findPhys(m, t->text);
        return index == (layerRule ? 7 : 6) ? 2 : 0;
    });
    if (result == 1)
        return 1;
    m->netRules.insert(m->netRules.begin(), rule);
    if (result == 0)
        return 0; // the list ended with its ";"
    return Bs_SkipGroup(m, r) || Bs_SkipStatement(m, r);
}

void createLayer(MentorImport* m, MentorLayer* ml, int32_t number, Layer** out)
{
    Layer* l = Layer_GetOrCreate(Layer_CurrentList(m->w), number);
    *out = l;
    if (!l) {
        Mentor_OutOfMemory(m);
        return;
    }
    Layer_SetState(l, kLayerShown);
    Layer_SetType(l, ml ? Mentor_LayerType(ml) : 4);
    if (ml)
        Layer_SetName(l, Mentor_LayerShortName(ml->name).c_str());
    // One of the 16 colours, a negative number of the file's included: the design file keeps no
    // other, and would refuse it when opened again.
    const int32_t colour = ml ? (ml->colour % 16 + 16) % 16 : 2;
    Layer_SetColor(l, colour);
    Layer_SetAltColor(l, colour);
}

Layer* ncLayer(MentorImport* m, int32_t number, const char* name, int32_t colour)
{
    Layer* l = Layer_GetOrCreate(Layer_CurrentList(m->w), number);
    if (!l) {
        Mentor_OutOfMemory(m);
        return nullptr;
    }
    Layer_SetState(l, kLayerShown);
    Layer_SetType(l, kLayerTypeNc);
    Layer_SetName(l, name);
    Layer_SetColor(l, colour);
    Layer_SetAltColor(l, colour);
    if (NcToolTable* t = NcTool_GetOrAddTableByName(m->w, NcTool_GetTableList(m->w), kDrillTable))
        Layer_SetNcToolTable(m->w, l, t);
    return l;
}

int32_t createSpanLayers(MentorImport* m, std::vector<MentorSpanRule>& rules, int32_t next)
{
    LayerSetHead* sets = LSet_DesignList(m->w);
    for (MentorSpanRule& rule : rules) {
        if (!rule.first || !rule.last || rule.first == rule.last || !sets)
            continue;
        LayerSet* work = LSet_New();
        if (!work) {
            Mentor_OutOfMemory(m);
            return next;
        }
        int32_t position = 1;
        for (auto& p : m->phys)
            if (p->number >= rule.first->number && p->number <= rule.last->number)
                if (Layer* l = Mentor_LayerOf(p->first))
                    LSet_SetMember(work, position++, l);
        if (LayerSet* same = LSet_FindSame(sets, work)) {
            rule.layerSet = same->number;
        } else {
            const int32_t number = LSet_FirstFreeNumber(sets);
            LayerSet* set = number > 0 ? LSet_GetOrCreate(sets, number) : nullptr;
            if (set) {
                LSet_CopyInto(work, set);
                char name[64];
                std::snprintf(name, sizeof name, "Buried-%d-%d", static_cast<int>(rule.first->number),
                              static_cast<int>(rule.last->number));
                Layer* drill = ncLayer(m, next++, name, 2);
                set->drillLayer = drill;
                set->type = kLSetBlindBuried;
                std::snprintf(name, sizeof name, "PhysLyr_%d-%d", static_cast<int>(rule.first->number),
                              static_cast<int>(rule.last->number));
                LSet_SetName(set, name);
                rule.layerSet = set->number;
            }
        }
        LSet_Free(work);
    }
    return next;
}

} // namespace

MentorLayer* Mentor_FindLayer(MentorImport* m, const char* name)
{
    if (!name)
        return nullptr;
    for (auto& l : m->layers)
        if (Str_CompareNoCase(l->name.c_str(), name) == 0)
            return l.get();
    return nullptr;
}

Layer* Mentor_LayerOf(const MentorLayer* layer) { return layer && !layer->layers.empty() ? layer->layers.front() : nullptr; }

Layer* Mentor_TrazelLayerOf(MentorImport* m, const char* name) { return Mentor_LayerOf(Mentor_FindLayer(m, name)); }

MentorLayer* Mentor_MentorLayerOfTrazel(MentorImport* m, const Layer* layer)
{
    if (!layer)
        return nullptr;
    for (auto& l : m->layers)
        if (Mentor_LayerOf(l.get()) == layer)
            return l.get();
    return nullptr;
}

bool Mentor_OnPhysLayer(MentorImport* m, const MentorLayer* layer)
{
    for (auto& p : m->phys)
        if (p->first == layer || p->second == layer)
            return true;
    return false;
}

int32_t Mentor_LayerType(const MentorLayer* layer)
{
    const std::string& n = layer->name;
    if (n == "SIGNAL" || n.rfind("SIGNAL_", 0) == 0)
        return 1;
    if (n == "POWER")
        return 2;
    if (n.rfind("POWER_", 0) == 0)
        return n.size() == 6 || std::isdigit(static_cast<unsigned char>(n[6])) ? 2 : 4;
    if (n.rfind("SILKSCREEN", 0) == 0)
        return n.size() >= 2 && n.compare(n.size() - 2, 2, "_2") == 0 ? 8 : 7;
    switch (layer->symbol) {
    case 1: return 6;
    case 25:
    case 26:
    case 35: return 21;
    case 30:
    case 31: return 11;
    case 32: return 12;
    case 41: return 0;
    case 42: return 3;
    case 44: return 6;
    case 45:
    case 46: return 19;
    case 47: return 20;
    case 77: return 1;
    case 119:
    case 120: return 7;
    case 121: return 8;
    case 122:
    case 123:
    case 125: return 11;
    case 124:
    case 126: return 12;
    default: return 4;
    }
}

std::string Mentor_LayerShortName(const std::string& name)
{
    if (name.size() < 16)
        return name;
    static constexpr const char* kShort[][2] = {
        {"SILKSCREEN", "SILK"}, {"COMPONENT", "CMP"}, {"DIMENSION", "DIM"}, {"PLACEMENT", "PLCMNT"},
        {"REFERENCE", "REF"},   {"TESTPOINT", "TSTPT"}, {"DRAWING", "DWG"}, {"KEEPOUT", "KPOUT"},
        {"MAXIMUM", "MAX"},     {"MINIMUM", "MIN"},   {"OUTLINE", "OUTL"},  {"ROUTING", "RTG"},
        {"SPACING", "SPCNG"},   {"SPECIAL", "SPCL"},  {"THERMAL", "THML"},  {"BORDER", "BRDR"},
        {"BOTTOM", "BOT"},      {"MASTER", "MSTR"},   {"REFDES", "RFDS"},   {"REGION", "RGN"},
        {"SIGNAL", "SGNL"},     {"SOLDER", "SOLD"},   {"SYMBOL", "SYM"},    {"BOARD", "BRD"},
        {"DRILL", "DRL"},       {"LAYER", "LYR"},     {"MAJOR", "MJR"},     {"MINOR", "MNR"},
        {"PASTE", "PSTE"},      {"PLACE", "PLC"},     {"POWER", "PWR"},     {"PROBE", "PRB"},
        {"ROUTE", "RTE"},       {"BODY", "BDY"},      {"GRID", "GRD"},      {"MASK", "MSK"}};
    std::string out;
    size_t i = 0;
    while (i < name.size() && out.size() < 16) {
        bool replaced = false;
        for (const auto& row : kShort) {
            const size_t len = std::strlen(row[0]);
            if (name.compare(i, len, row[0]) == 0) {
                out += row[1];
                i += len;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += name[i++];
    }
    return out.substr(0, 15);
}

void Mentor_ReadLayers(MentorImport* m)
{
    FILE* f = Mentor_OpenFile(m, m->layersPath, "Layer");
    if (!f)
        return;
    Mentor_MeterBeginFile(m, f, Msg_GetText(kMentorModule, 80));
    CadxLines lines(kMentorLineLength);
    lines.attach(f, m->layersPath.c_str());
    char line[kMentorLineLength + 1];
    long n = 0;
    std::vector<std::string_view> words;
    while (Mentor_ReadLine(&lines, line, sizeof line) >= 0) {
        if (!Mentor_MeterStep(m, ++n, nullptr)) {
            m->error = m->cancelled = true;
            break;
        }
        blankWords(line, &words);
        if (words.empty() || words[0][0] == '#')
            continue;
        char name[256] = "";
        int number = 0, colour = 0;
        if (std::sscanf(line, "%255s %d %*s %d", name, &number, &colour) < 3)
            continue;
        auto l = std::make_unique<MentorLayer>();
        l->name = std::string(name).substr(0, 40);
        l->symbol = Mentor_LookupSymbol(l->name.c_str());
        l->number = number;
        l->colour = colour;
        if (number >= 200 && words.size() >= 18) {
            l->pairName1 = std::string(words[16].substr(0, 40));
            l->pairName2 = std::string(words[17].substr(0, 40));
        }
        m->layers.push_back(std::move(l));
    }
    std::fclose(f);
    Mentor_MeterEnd(m);
}

void Mentor_ReadTechnology(MentorImport* m)
{
    FILE* f = Mentor_OpenFile(m, m->techPath, "Technology");
    if (!f)
        return;
    Mentor_MeterBeginFile(m, f, Msg_GetText(kMentorModule, 81));
    BsReader r;
    r.file = f;
    int result = 0;
    while (!m->error && result == 0) {
        if (Bs_NextStatement(m, &r) || r.kind == kBsEnd)
            break;
        if (!Mentor_MeterStep(m, r.line, nullptr)) {
            m->error = m->cancelled = true;
            break;
        }
        const int id = Mentor_LookupSymbol(r.text);
        switch (id) {
        case kMsDefinePhysicalLayer: result = physicalLayer(m, &r); break;
        case kMsDefineRulePin: result = spanRule(m, &r, &m->pinRules); break;
        case kMsDefineRuleVia: result = spanRule(m, &r, &m->viaRules); break;
        case kMsDefineNetRules:
        case kMsDefineLayerNetRules: result = netRule(m, &r, id == kMsDefineLayerNetRules); break;
        case kMsDefineRuleBoard: {
            std::string word;
            result = Bs_ExpectOpen(m, &r) || Bs_ExpectWordOrString(m, &r, &word) || Bs_SkipStatement(m, &r);
            break;
        }
        default:
            if (id == 0 || (id >= kMsDefinePhysicalLayer && id <= kMsSetupLast))
                result = Bs_SkipStatement(m, &r);
            else
                result = -1; // a geometry statement: not a technology file any more
            break;
        }
    }
    std::fclose(f);
    Mentor_MeterEnd(m);
    if (!m->error)
        Mentor_CreateLayers(m);
}

void Mentor_CreateLayers(MentorImport* m)
{
    Mentor_MeterBegin(m, Msg_GetText(kMentorModule, 82), static_cast<long>(m->phys.size() + m->layers.size()));
    int32_t n = 0;
    long step = 0;
    for (auto& p : m->phys) {
        if (!Mentor_MeterStep(m, ++step, nullptr)) {
            m->error = m->cancelled = true;
            return;
        }
        Layer* l = nullptr;
        createLayer(m, p->first, n, &l);
        if (!l)
            return;
        ++n;
        if (p->first)
            p->first->layers.push_back(l);
        if (p->second) {
            p->second->layers.push_back(l);
            const int32_t t = Mentor_LayerType(p->second);
            if (t == 0 || t == 3) {
                Layer_SetType(l, t);
                Layer_SetName(l, Mentor_LayerShortName(p->second->name).c_str());
            }
        }
    }
    if (n < 100)
        n = 100;
    m->unplatedLayer = ncLayer(m, n, "Unplated", 3);
    m->platedLayer = ncLayer(m, n + 1, "Plated-ThruHole", 2);
    int32_t next = createSpanLayers(m, m->pinRules, n + 2);
    next = createSpanLayers(m, m->viaRules, next);
    for (auto& ml : m->layers) {
        if (!Mentor_MeterStep(m, ++step, nullptr)) {
            m->error = m->cancelled = true;
            return;
        }
        if (!ml->layers.empty())
            continue;
        Layer* l = nullptr;
        createLayer(m, ml.get(), next++, &l);
        if (!l)
            return;
        ml->layers.push_back(l);
    }
    Mentor_MeterEnd(m);
    if (!m->error)
        Mentor_PairLayers(m);
}

void Mentor_PairLayers(MentorImport* m)
{
    static constexpr const char* kPaired[] = {"BREAKOUT",  "COMPONENT_BODY_OUTLINE", "DRAWING", "GLUE_MASK",
                                              "PAD",       "PASTE_MASK",             "PIN_ID",  "PLACE",
                                              "PROBE",     "PROBE_SYMBOL",           "SILKSCREEN",
                                              "SOLDER_MASK", "THERMAL"};
    const auto pairUp = [](MentorLayer* a, MentorLayer* b) {
        Layer* la = Mentor_LayerOf(a);
        Layer* lb = Mentor_LayerOf(b);
        if (la && lb) {
            Layer_SetPairedLayer(la, lb);
            Layer_SetPairedLayer(lb, la);
        }
    };
    for (const char* x : kPaired) {
        // Most folders define few of these: the sides are looked for only beside a base.
        MentorLayer* base = Mentor_FindLayer(m, x);
        if (!base)
            continue;
        MentorLayer* one = Mentor_FindLayer(m, (std::string(x) + "_1").c_str());
        MentorLayer* two = Mentor_FindLayer(m, (std::string(x) + "_2").c_str());
        if (!one || !two)
            continue;
        base->pairName1 = one->name;
        base->pairName2 = two->name;
        base->pair1 = one;
        base->pair2 = two;
        pairUp(one, two);
    }
    for (auto& ml : m->layers) {
        if (ml->pairName1.empty() || ml->pair1)
            continue;
        ml->pair1 = Mentor_FindLayer(m, ml->pairName1.c_str());
        ml->pair2 = Mentor_FindLayer(m, ml->pairName2.c_str());
        if (ml->pair1 && ml->pair2)
            pairUp(ml->pair1, ml->pair2);
    }
}
