// Writing the rule set, the rule violations, the analysis result lists and the device table.
#include <cstring>

#include "core/app_workspace.h"
#include "core/str_text.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_drc.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_nets.h"
#include "designfile/dsn_write.h"
#include "designfile/internal/dsn_drc_table.h"
#include "designfile/internal/dsn_state.h"
#include "model/device.h"
#include "model/drc_data.h"
#include "model/err_store.h"

namespace {

const char* kw(int index) { return Dsn_Keyword(index); }

// A keyword, a blank and the text as a quoted field on the keyword's line.
int putQuotedLine(DsnOut* out, int keyword, const char* text)
{
    return Dsn_Put(out, "%s ", kw(keyword)) || Dsn_PutQuotedOneLine(out, text) || Dsn_Put(out, "\n");
}

int putEntry(DsnOut* out, int keyword, const DrcLayerEntry& e)
{
    return Dsn_Put(out, "%s %d %d %d\n", kw(keyword), e.layer, e.type, e.kind);
}

int putStep(DsnOut* out, const DrcPass& p, const DsnDrcStep& s)
{
    switch (s.kind) {
    case kDsnDrcCheck:
        return Dsn_Put(out, "%s %d %d\n", kw(s.keyword), DrcData_CheckOn(&p, s.arg) ? 1 : 0, p.values[s.arg]);
    case kDsnDrcSwitch:
        return Dsn_Put(out, "%s %d\n", kw(s.keyword), DrcData_CheckOn(&p, s.arg) ? 1 : 0);
    case kDsnDrcFilter: {
        if (Str_IsBlank(p.filters[s.arg].c_str()))
            return 0;
        // Blanks at its ends are the line's, which the reader trims: written, they would not
        // come back.
        std::string text = Dsn_OneLine(p.filters[s.arg].c_str());
        text.erase(text.find_last_not_of(" \t") + 1);
        text.erase(0, text.find_first_not_of(" \t"));
        return Dsn_Put(out, "%s %s\n", kw(s.keyword), text.c_str());
    }
    default:
        return putEntry(out, s.keyword, p.entries[s.arg]);
    }
}

int writePass(DsnOut* out, const DrcPass& p)
{
    if (putQuotedLine(out, kKwDrcPass, p.name.c_str()))
        return 1;
    for (const DrcLayerEntry& e : p.layers)
        if (putEntry(out, kKwDrcLyrlistLyr, e))
            return 1;
    for (const DsnDrcStep& s : kDsnDrcPassSteps)
        if (putStep(out, p, s))
            return 1;
    return 0;
}

int writeRulesTail(const DrcSettings* s, DsnOut* out)
{
    return Dsn_Put(out, "%s %d\n%s %d\n%s\n\n", kw(kKwDrcDelall), s->deleteAll, kw(kKwDrcDelfile), s->deleteFile,
                   kw(kSecEndDrcRules));
}

// The older pass: its layers as one number list ended by -1, the first-word checks only.
int writeOldPass(DsnOut* out, const DrcPass& p)
{
    if (putQuotedLine(out, kKwDrcPass, p.name.c_str()))
        return 1;
    // -1 ends the list: an entry without a layer has no place in it.
    for (const DrcLayerEntry& e : p.layers)
        if (e.layer >= 0 && Dsn_Put(out, "%d ", e.layer))
            return 1;
    if (Dsn_Put(out, "-1\n"))
        return 1;
    const DsnDrcStep steps[] = {
        {kDsnDrcCheck, kKwDrcTrk2trk, 2},   {kDsnDrcCheck, kKwDrcTrk2pad, 1},
        {kDsnDrcCheck, kKwDrcPad2pad, 0},   {kDsnDrcFilter, kKwDrcT2tfilter, kDrcFilterT2T},
        {kDsnDrcFilter, kKwDrcT2pfilter, kDrcFilterT2P}, {kDsnDrcFilter, kKwDrcP2pfilter, kDrcFilterP2P},
        {kDsnDrcCheck, kKwDrcOutline, 3},   {kDsnDrcCheck, kKwDrcMintrk, 4},
        {kDsnDrcCheck, kKwDrcMinpad, 5},    {kDsnDrcSwitch, kKwDrcRedundantpad, 6},
    };
    for (const DsnDrcStep& s : steps)
        if (putStep(out, p, s))
            return 1;
    return 0;
}

// The rule set in one form: its section keyword, each pass by the form's pass writer, the two
// delete switches and the end keyword; nothing without a rule set.
int writeRules(Workspace* w, int keyword, int (*pass)(DsnOut*, const DrcPass&), DsnOut* out)
{
    const DrcSettings* s = w ? w->drcSettings : nullptr;
    if (!s || !s->hasRules)
        return 0;
    if (Dsn_Put(out, "%s\n", kw(keyword)))
        return 1;
    for (const DrcPass& p : s->passes)
        if (pass(out, p))
            return 1;
    return writeRulesTail(s, out);
}

// The object itself by its kind; the item writer's remembered attributes are set aside so that
// the item carries all of its own and the sections after it are written as before.
int writeObjectBody(Workspace* w, const DrcErrObject& o, const DrcDrillMark* drill, DsnOut* out)
{
    if (o.type == kDrcObjNode)
        return Dsn_WritePad(o.node, out);
    if (o.type == kDrcObjItem) {
        DsnItemState saved = *Dsn_ItemState(out);
        Dsn_ResetItemState(out);
        int failed = Dsn_WriteItem(w, o.item, out);
        *Dsn_ItemState(out) = saved;
        return failed;
    }
    return Dsn_Put(out, "%s\n%s %d %d\n%s %d %d\n%s\n", kw(kSecDrcDrl), kw(kKwDrcDrlLoc), drill->x, drill->y,
                   kw(kKwDrcDrlSize), drill->size[0], drill->size[1], kw(kSecEndDrcDrl));
}

int writeObject(Workspace* w, const DrcErrObject& o, DsnOut* out)
{
    const DrcSettings* s = w->drcSettings;
    const DrcDrillMark* drill =
        o.type == kDrcObjDrill && o.drill >= 0 && o.drill < static_cast<int32_t>(s->drills.size()) ? &s->drills[o.drill]
                                                                                                   : nullptr;
    bool hasObject = (o.type == kDrcObjNode && o.node) || (o.type == kDrcObjItem && o.item) || drill;
    if (o.layer < 0 || !hasObject)
        return 0;
    int open = Dsn_RecordForm(out) == kDsnFormCurrent ? kSecDrcErrobjPtr1a : kSecDrcErrobjPtr1;
    if (Dsn_Put(out, "%s\n%s %d\n%s %d\n%s\n", kw(kSecDrcErrobj), kw(kKwDrcObjLyr), o.layer, kw(kKwDrcObjType), o.type,
                kw(open)) ||
        writeObjectBody(w, o, drill, out) || Dsn_Put(out, "%s\n", kw(kSecEndDrcErrobjPtr1)))
        return 1;
    if (!o.text.empty() && Dsn_Put(out, "%s\n%s\n%s\n", kw(kSecDrcErrobjPtr2), Dsn_OneLine(o.text.c_str()).c_str(),
                                   kw(kSecEndDrcErrobjPtr2)))
        return 1;
    return Dsn_Put(out, "%s\n", kw(kSecEndDrcErrobj));
}

int writeViolation(Workspace* w, const DrcViolation& v, DsnOut* out)
{
    return Dsn_Put(out, "%s\n%s %d %d\n%s %d %d\n%s %d\n%s %d\n%s %d\n%s %d\n", kw(kSecDrcError), kw(kKwDrcPoint1),
                   v.point1[0], v.point1[1], kw(kKwDrcPoint2), v.point2[0], v.point2[1], kw(kKwDrcTol), v.tolerance,
                   kw(kKwDrcDist), v.distance, kw(kKwDrcType), v.type, kw(kKwDrcPassid), v.passId) ||
           writeObject(w, v.objects[0], out) || writeObject(w, v.objects[1], out) ||
           Dsn_Put(out, "%s\n", kw(kSecEndDrcError));
}

// Byte for byte: a run list kept as read may hold any byte, a NUL included.
int putText(DsnOut* out, std::string_view text) { return Dsn_PutText(out, text.data(), text.size()); }

int writeDevice(const Device* d, DsnOut* out)
{
    const int keywords[kDevFieldCount] = {kKwDevice,   kKwDevPname, kKwDevType, kKwDevStyle, kKwDevPackage, kKwDevValue,
                                          kKwDevTol,   kKwDevNtol,  kKwDevPtol, kKwDevVolts, kKwDevDesc};
    for (int f = 0; f < kDevFieldCount; ++f)
        if (d->texts[f] && putQuotedLine(out, keywords[f], d->texts[f]))
            return 1;
    for (const DevicePin* p = d->pinFirst; p; p = p->next) {
        if (Dsn_Put(out, "%s ", kw(kKwDevPins)))
            return 1;
        for (const char* text : p->texts)
            if (Dsn_PutQuotedOneLine(out, text ? text : "") || Dsn_Put(out, " "))
                return 1;
        if (Dsn_Put(out, "\n"))
            return 1;
    }
    return Dsn_WriteAttributes(d->attrs, out);
}

} // namespace

int Dsn_WriteDrcRules(Workspace* w, DsnOut* out) { return writeRules(w, kSecDrcRules1, writePass, out); }

int Dsn_WriteDrcRulesOld(Workspace* w, DsnOut* out) { return writeRules(w, kSecDrcRules, writeOldPass, out); }

int Dsn_WriteDrcErrors(Workspace* w, DsnOut* out)
{
    // Written even when empty: a reopened design then shows that the last check found nothing.
    const DrcSettings* s = w ? w->drcSettings : nullptr;
    if (Dsn_Put(out, "%s\n", kw(kSecDrcErrors)))
        return 1;
    if (s)
        for (const DrcViolation& v : s->violations)
            if (writeViolation(w, v, out))
                return 1;
    return Dsn_Put(out, "%s\n", kw(kSecEndDrcErrors));
}

int Dsn_WriteErrorLists(Workspace* w, DsnOut* out)
{
    if (!Err_AnyResults(w))
        return 0;
    if (Dsn_Put(out, "%s\n", kw(kSecErrorLists)) ||
        Err_WriteResults(w, [out](std::string_view text) { return putText(out, text); }))
        return 1;
    return Dsn_Put(out, "%s\n\n", kw(kSecErrorListsEnd));
}

int Dsn_WriteErrorSectionsOld(Workspace* w, DsnOut* out)
{
    // The older revision knows acid traps, slivers, bridges and layer compare, each in a section
    // of its own in the ten-number form.
    static const struct {
        int kind;
        const char* section;
        const char* record;
        const char* end;
    } kOld[] = {
        {kErrKindAcidTraps, "*ACID_TRAPS2", "ACID_TRAP", "*END_ACID_TRAPS"},
        {kErrKindSlivers, "*SLIVERS2", "SLIVER", "*END_SLIVERS"},
        {kErrKindBridges, "*BRIDGES1", "BRIDGE", "*END_BRIDGES"},
        {kErrKindLayerCompare, "*LYR_COMPARE1", "LYR_COMPARE", "*END_LYR_COMPARE"},
    };
    if (!w || !w->drcSettings)
        return 0;
    Err_ValidateFixObjects(w);
    for (const auto& o : kOld) {
        if (!Err_CountResults(w, o.kind))
            continue;
        if (Dsn_Put(out, "%s\n", o.section))
            return 1;
        for (const AnalysisResult& r : Err_List(w, o.kind)->records)
            if (!r.deleted && Dsn_Put(out, "%s %d %d %d %d %d %d %d %d %d %d\n", o.record, r.place.number,
                                      r.place.composite, r.number, r.parameter, r.fixState, r.fixObject, r.box.xmin,
                                      r.box.ymax, r.box.xmax, r.box.ymin))
                return 1;
        if (Dsn_Put(out, "%s\n", o.end))
            return 1;
    }
    for (int kind = kErrKindStarvedThermals; kind < kErrSavedKindCount; ++kind)
        if (Err_CountResults(w, kind)) {
            Dsn_NoteLeftOut(out, "analysis results the older revision has no section for");
            break;
        }
    return 0;
}

int Dsn_WriteDevices(const DeviceList* list, DsnOut* out)
{
    if (!list || !list->first)
        return 0;
    if (Dsn_Put(out, "%s\n", kw(kSecDevices)))
        return 1;
    for (const Device* d = list->first; d; d = d->next)
        if (writeDevice(d, out))
            return 1;
    return Dsn_Put(out, "%s\n", kw(kSecEndDevices));
}
