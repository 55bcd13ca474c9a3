// Voltrace test points, made into test points of their nets, and the jumper types of the JUMPER
// section with their labels, kept for the routes that use them.
#include <cstring>
#include <string>
#include <utility>

#include "core/msg_catalog.h"
#include "model/net.h"
#include "model/test_point.h"
#include "translators/voltrace/vtr_import.h"

namespace {

int recordError(const VtrReader* r, int message)
{
    Msg_ReportMessage(kSevError, kVtrModule, message, r->imp->path.c_str(), static_cast<int>(r->line),
                      Vtr_LineText(r));
    return 1;
}

// The net of a file's net name: the route section made it under its legal name.
Net* netNamed(VtrImport* imp, const std::string& name)
{
    const CadxNameEntry* e = Cadx_NameMapFind(&imp->names.nets, name.c_str());
    return Net_FindByName(imp->w, e && e->differs ? e->legal : name.c_str());
}

void addTestPoint(VtrImport* imp, const VtrTestPointRec& rec)
{
    Net* net = netNamed(imp, rec.net);
    SList* list = net ? Net_GetTestPoints(net) : nullptr;
    if (!list)
        return;
    TestPoint tp = Tp_New(rec.x, rec.y);
    tp.probedSide = kTpSideNone;
    tp.side = rec.side ? kTpSideTop : kTpSideBottom;
    tp.objCode = rec.via ? kTpObjVia : kTpObjThroughPin;
    tp.objX = rec.x;
    tp.objY = rec.y;
    tp.owner = net;
    tp.id = 0; // the list's next id
    Tp_AddUnique(imp->w, list, tp);
}

bool isLabelLine(VtrReader* r)
{
    return !r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord && r->count > 0 && Vtr_LabelVisibility(r->texts[0]);
}

// A label count the file cannot mean: no definition has more labels than the format's tokens.
constexpr int32_t kMaxJumperLabels = 1000;

} // namespace

int Vtr_ReadTestPointRecord(VtrReader* r, VtrTestPointRec* out)
{
    *out = VtrTestPointRec {};
    const char* kind = r->count > 0 ? r->texts[0] : "";
    out->via = std::strcmp(kind, "VIA") == 0;
    out->pin = std::strcmp(kind, "PIN") == 0;
    const char* net = nullptr;
    const char* object = nullptr;
    const int failed = Vtr_TokPoint(r, 1, &out->x, &out->y) || Vtr_TokInt(r, 3, &out->side) ||
                       Vtr_TokWord(r, 4, &net) || Vtr_TokWord(r, 5, &object);
    if (!failed) {
        out->net = net;
        out->object = object;
    }
    Vtr_NextLine(r);
    return failed;
}

int Vtr_ReadTestPointSection(VtrReader* r)
{
    Vtr_NextLine(r);
    while (!r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord) {
        VtrTestPointRec rec;
        const int32_t line = r->line;
        const std::string text = Vtr_LineText(r);
        if (Vtr_ReadTestPointRecord(r, &rec)) {
            Msg_ReportMessage(kSevError, kVtrModule, 252, r->imp->path.c_str(), static_cast<int>(line), text.c_str());
            return 1;
        }
        if (rec.via || rec.pin)
            addTestPoint(r->imp, rec);
    }
    return 0;
}

int Vtr_ReadJumperRecord(VtrReader* r, VtrJumperDef* out)
{
    *out = VtrJumperDef {};
    const char* name = nullptr;
    const char* kind = nullptr;
    const char* start = nullptr;
    if (r->count < 7 || Vtr_TokWord(r, 0, &name) || Vtr_TokWord(r, 1, &kind) || Vtr_TokCoord(r, 2, &out->minLength) ||
        Vtr_TokCoord(r, 3, &out->maxLength) || Vtr_TokCoord(r, 4, &out->increment) ||
        Vtr_TokInt(r, 5, &out->labelCount) || Vtr_TokWord(r, 6, &start))
        return 1;
    out->name = name;
    out->via = kind[0] == 'V';
    out->display = std::strlen(kind) == 2 && kind[1] == 'D';
    out->startPad = start;
    out->endPad = r->count > 7 ? r->texts[7] : start;
    return 0;
}

int Vtr_ReadJumperSection(VtrReader* r)
{
    Vtr_NextLine(r);
    while (!r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord) {
        VtrJumperDef def;
        if (Vtr_ReadJumperRecord(r, &def))
            return recordError(r, 253);
        // A negative count reads no label; one past any real file's is refused as a fault.
        if (def.labelCount > kMaxJumperLabels)
            return recordError(r, 253);
        Vtr_NextLine(r);
        // A count past the label lines stops at the next definition or section line.
        for (int32_t i = 0; i < def.labelCount && isLabelLine(r); ++i) {
            VtrLabel label;
            if (Vtr_ReadLabel(r, &label, 1))
                def.labels.push_back(label);
            Vtr_NextLine(r);
        }
        Vtr_KeepJumperDef(r->imp, std::move(def));
    }
    return 0;
}

void Vtr_KeepJumperDef(VtrImport* imp, VtrJumperDef def)
{
    VtrJumperEntry e;
    e.name = def.name;
    e.words[0] = def.via ? 1 : 0;
    e.via1 = def.startPad;
    e.via2 = def.endPad;
    Vtr_JumperRegAdd(&imp->regs, e);
    imp->jumperDefs.push_back(std::move(def));
}

const VtrJumperDef* Vtr_FindJumperDef(const VtrImport* imp, const char* name)
{
    for (auto it = imp->jumperDefs.rbegin(); it != imp->jumperDefs.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}
