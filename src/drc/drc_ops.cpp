// The DRC rule operations and "delete_error_list@".
#include "drc/drc_ops.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dispatch/cmd_registry.h"
#include "drc/dbq_stats.h"
#include "drc/drc_check.h"
#include "drc/drc_histo.h"
#include "drc/drc_nav.h"
#include "drc/drc_queries.h"
#include "drc/drc_rules_file.h"
#include "drc/err_panel.h"
#include "model/drc_pass.h"
#include "model/geom_box.h"
#include "model/err_store.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/pin.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_tool_table.h"

namespace {

// Turns numbered operations into changes of the workspace's DRC passes, and supplies the error
// panel with its lookups and one repair. Most handlers take a pass id in the first argument, find
// the pass, change one part of it and answer 1, or answer 0 when the id names none. Switches,
// values and filters share one handler driven by a table, which registration walks as well.
// Loading reads a rules file into a separate pass and touches the list only after the read
// succeeded. The registration function must run before any of these operations can be dispatched.
constexpr int kPassNameModule = 360;
constexpr int kSetupModule = 359; // the DRC setup's texts: the rules file's messages
constexpr int kPassNameNumber = 61;

DrcPass* passOf(Workspace* w, int32_t id) { return DrcData_FindPass(DrcData_Settings(w), id); }

// Null text becomes an empty string and long text is cut to the limit, by default one less than
// the pass name size. Adding, finding and deleting by name all cut the same way, so an overlong
// name still matches the pass it created.
std::string textOf(const CmdOpCall& c, size_t limit = kDrcPassNameSize - 1)
{
    std::string t = c.text ? c.text : "";
    if (t.size() > limit)
        t.resize(limit);
    return t;
}

// Check switches, values and filters by operation.
struct Field {
    int32_t op;
    char what; // t switch, v value, f filter
    int index; // check bit or filter
};

// Each row ties an operation to the part of the pass it sets, and a check may have two rows: 11117
// switches track to pad on or off, 11131 sets its value. Redundant pads, pads without drills and
// drills without pads have a switch but no value. The index goes straight into the pass's arrays,
// so it must suit the letter beside it.
const Field kFields[] = {
    {11116, 't', kDrcTrackToTrack},      {11117, 't', kDrcTrackToPad},      {11118, 't', kDrcPadToPad},
    {11119, 't', kDrcOutline},           {11120, 't', kDrcMinTrack},        {11121, 't', kDrcMinPad},
    {11122, 't', kDrcRedundantPad},      {11123, 't', kDrcPadMaskTop},      {11124, 't', kDrcPadMaskBottom},
    {11125, 't', kDrcDrillMask},         {11126, 't', kDrcDrillPad},        {11127, 't', kDrcPadsWithoutDrills},
    {11128, 't', kDrcDrillsWithoutPads}, {11129, 't', kDrcDrillsToCopper},  {11173, 't', kDrcUnplatedToCopper},
    {11130, 'v', kDrcTrackToTrack},      {11131, 'v', kDrcTrackToPad},      {11132, 'v', kDrcPadToPad},
    {11133, 'v', kDrcOutline},           {11134, 'v', kDrcMinTrack},        {11135, 'v', kDrcMinPad},
    {11136, 'v', kDrcPadMaskTop},        {11137, 'v', kDrcPadMaskBottom},   {11138, 'v', kDrcDrillMask},
    {11139, 'v', kDrcDrillPad},          {11140, 'v', kDrcDrillsToCopper},  {11174, 'v', kDrcUnplatedToCopper},
    {11142, 'f', kDrcFilterT2T},         {11143, 'f', kDrcFilterT2P},       {11144, 'f', kDrcFilterP2P},
    {11145, 'f', kDrcFilterMinTrk},      {11146, 'f', kDrcFilterMinPad},    {11147, 'f', kDrcFilterArDcode},
    {11148, 'f', kDrcFilterArDrill},
};

uint8_t opField(Workspace* w, const CmdOpCall& c)
{
    DrcPass* p = passOf(w, c.a[0]);
    if (!p)
        return 0;
    // The operation number picks the row, so numbers must be unique in the table. For 11131 the
    // letter is v, and the second argument becomes the track to pad value exactly as given.
    for (const Field& f : kFields) {
        if (f.op != c.op)
            continue;
        if (f.what == 't')
            DrcData_SwitchCheck(p, f.index, c.a[1]);
        else if (f.what == 'v')
            p->values[f.index] = c.a[1];
        else
            p->filters[f.index] = textOf(c);
    }
    return 1;
}

uint8_t opPassName(Workspace* w, const CmdOpCall& c)
{
    DrcPass* p = passOf(w, c.a[0]);
    if (!p)
        return 0;
    p->name = textOf(c);
    return 1;
}

// A layer reference from (layer number, type, kind): the layer when the number names one.
DrcLayerEntry refOf(Workspace* w, const CmdOpCall& c)
{
    // A negative number, or one that names no layer in the list, falls through to a reference by
    // type and kind with -1 as its number.
    if (c.a[1] >= 0 && Layer_Find(Layer_CurrentList(w), c.a[1]))
        return DrcRef_Layer(c.a[1]);
    return DrcLayerEntry{-1, c.a[2], c.a[3]};
}

uint8_t opSlot(Workspace* w, const CmdOpCall& c)
{
    DrcPass* p = passOf(w, c.a[0]);
    if (!p)
        return 0;
    static const int kSlotOf[] = {kDrcDrill2MaskDrill, kDrcDrill2MaskMask, kDrcDrill2PadDrill,
                                  kDrcDrill2PadPad,    kDrcSpacingDrill,   kDrcSpacingCopper};
    // The table follows the operation numbers from 11149 to 11154: 11152 gives index 3, the pad
    // side of drill to pad. Registering this handler for a number outside those six would read
    // beyond the table.
    p->entries[kSlotOf[c.op - 11149]] = refOf(w, c);
    return 1;
}

uint8_t opLayerList(Workspace* w, const CmdOpCall& c)
{
    DrcPass* p = passOf(w, c.a[0]);
    if (!p)
        return 0;
    const DrcLayerEntry ref = refOf(w, c);
    // 11155 removes; the other number registered here adds, but only when the pass does not hold
    // the reference yet, so repeating the operation makes no duplicate. Both answer 1 whether or
    // not the list changed.
    if (c.op == 11155)
        DrcPass_RemoveLayerRef(p, ref);
    else if (!DrcPass_FindLayerRef(p, ref))
        DrcPass_AddLayerRef(p, ref);
    return 1;
}

uint8_t opAddPass(Workspace* w, const CmdOpCall&) { return DrcData_AppendPass(DrcData_Settings(w), DrcPass_New()) ? 1 : 0; }

uint8_t opAddPassName(Workspace* w, const CmdOpCall& c)
{
    DrcSettings* s = DrcData_Settings(w);
    const std::string name = textOf(c);
    // A pass of that name is enough for success, so a replayed macro does not build up passes of
    // the same name.
    if (DrcData_FindPassByName(s, name.c_str()))
        return 1;
    DrcPass p = DrcPass_New();
    p.name = name;
    return DrcData_AppendPass(s, p) ? 1 : 0;
}

uint8_t opDeletePass(Workspace* w, const CmdOpCall& c)
{
    DrcSettings* s = DrcData_Settings(w);
    // Looked up first only to answer 0 for an unknown id.
    if (!DrcData_FindPass(s, c.a[0]))
        return 0;
    DrcData_RemovePass(s, c.a[0]);
    return 1;
}

uint8_t opDeletePassName(Workspace* w, const CmdOpCall& c)
{
    DrcSettings* s = DrcData_Settings(w);
    DrcPass* p = DrcData_FindPassByName(s, textOf(c).c_str());
    if (!p)
        return 0;
    DrcData_RemovePass(s, p->id);
    return 1;
}

void setCurrent(DrcSettings* s, const std::string& name)
{
    if (!s)
        return;
    DrcPass* p = DrcData_FindPassByName(s, name.c_str());
    // A name that matches no pass leaves none current, marked by -1, instead of keeping the former
    // one.
    s->currentPassId = p ? p->id : -1;
}

uint8_t opSetCurrentPass(Workspace* w, const CmdOpCall& c)
{
    setCurrent(DrcData_Settings(w), textOf(c));
    return 1;
}

uint8_t opLoadPass(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(DrcOps_LoadPass(w, c.text)); }

// Answers 1 when the file cannot be written, as the operation is documented to; the failure is
// also reported, so a batch run that meets it fails.
uint8_t opSavePass(Workspace* w, const CmdOpCall& c)
{
    DrcPass* p = passOf(w, c.a[0]);
    if (!p)
        return 0;
    // Cleared so that an error left by an earlier call is not reported as the reason; still zero
    // after a failure, it is reported as a missing file name.
    errno = 0;
    const int failed = DrcRules_Write(w, c.text, p);
    if (failed)
        Msg_ReportMessage(kSevError, kSetupModule, 15, c.text ? c.text : "",
                          errno ? std::strerror(errno) : "no file name");
    return static_cast<uint8_t>(failed);
}

uint8_t opDeleteErrorList(Workspace* w, const CmdOpCall& c)
{
    Err_DeleteErrorListOp(w, c.a[0], c.a[1]);
    return 1;
}

} // namespace

int DrcOps_LoadPass(Workspace* w, const char* path)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return 0;
    // The file is read into a pass of its own, so a failed read leaves the pass list and the
    // current pass as they were.
    DrcPass read = DrcPass_New();
    int line = 0;
    const int result = DrcRules_Read(w, path, &read, &line);
    // A file that cannot be opened is reported by path alone; other failures also give the line
    // number the reader set.
    if (result == kDrcRulesNoFile)
        Msg_ReportMessage(kSevError, kSetupModule, 9, path ? path : "");
    else if (result != kDrcRulesOk)
        Msg_ReportMessage(kSevError, kSetupModule, 16, path ? path : "", line);
    if (result != kDrcRulesOk)
        return 0;
    if (Str_IsBlank(read.name.c_str())) {
        char name[kDrcPassNameSize];
        // An unnamed pass is numbered one past the id of the last pass in the list: after id 4 the
        // fallback name is "Pass 5", and an empty list gives "Pass 0". The fallback serves when
        // the catalog text cannot be formatted into the buffer.
        const int next = s->passes.empty() ? 0 : s->passes.back().id + 1;
        if (Str_FormatChecked(name, sizeof name, Msg_GetText(kPassNameModule, kPassNameNumber), next) < 0)
            Str_FormatChecked(name, sizeof name, "Pass %d", next);
        read.name = name;
    }
    if (DrcPass* same = DrcData_FindPassByNameNoCase(s, read.name.c_str())) {
        // The id is carried over before the whole pass is overwritten, so whatever refers to the
        // old pass by id now finds the new rules.
        read.id = same->id;
        *same = read;
    } else {
        DrcData_AppendPass(s, read);
    }
    // Found again by name, which works alike for a pass replaced in place and one just appended.
    setCurrent(s, read.name);
    return 1;
}

namespace {

// Whether the object a repair made or changed is still in the design.
bool fixObjectExists(Workspace* w, int32_t fixKind, int32_t id)
{
    // The id is looked up by the kind of object the repair touched; both pin kinds lead to the pin
    // itself. Kinds without a lookup count as existing.
    switch (fixKind) {
    case kErrFixObjFlash: return Node_FindByIdInEditor(w, id) != nullptr;
    case kErrFixObjPinPadstack:
    case kErrFixObjPinAperture: return Pin_FindById(w, id) != nullptr;
    case kErrFixObjItem: return Item_FindByIdInDesign(w, id) != nullptr;
    case kErrFixObjVia: return Pstk_FindViaById(w, id) != nullptr;
    default: return true;
    }
}

Layer* ncLayer(Workspace* w, int32_t number) { return Layer_Find(Layer_CurrentList(w), number); }

// The first hit of the tool within 1 unit of the point on a board drill path of the kind (plated
// for fix kind 6, unplated for 7), with its element; null when there is none.
NcPoint* drillErrorHit(Workspace* w, int32_t layerNumber, int32_t fixKind, int32_t tool, int32_t x, int32_t y,
                       NcElement** owner)
{
    const Layer* layer = ncLayer(w, layerNumber);
    const int32_t type = fixKind == kErrFixObjPlatedHit ? kNcPlatedDrill : kNcUnplatedDrill;
    for (NcElement* e = Nc_FirstElement(layer ? layer->ncElements : nullptr); e; e = e->next) {
        // Type and tool must both match, and elements marked as panel are passed over even when a
        // hit of theirs lies on the point.
        if (e->type != type || e->tool != tool || e->panel)
            continue;
        for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            if (p->kind == kNcHit && Geom_PointsNear(p->x, p->y, x, y, 1)) {
                *owner = e;
                return p;
            }
    }
    return nullptr;
}

bool drillHitExists(Workspace* w, int32_t layerNumber, int32_t fixKind, int32_t tool, int32_t x, int32_t y)
{
    NcElement* owner = nullptr;
    return drillErrorHit(w, layerNumber, fixKind, tool, x, y, &owner) != nullptr;
}

// The repair of a drill error: the offending hit at the result's centre is removed, journaled.
int removeDrillErrorHit(Workspace* w, AnalysisResult* r)
{
    NcElement* owner = nullptr;
    // A result placed on a composite has no single layer to search, so the repair declines with 0.
    // Otherwise the result's extra value is the tool number, and the centre of its box is the
    // place of the hit.
    NcPoint* hit = r->place.composite ? nullptr
                                      : drillErrorHit(w, r->place.number, r->fixKind, r->extra,
                                                      Err_BoxCentreX(r->box), Err_BoxCentreY(r->box), &owner);
    if (!hit)
        return 0;
    Layer* layer = ncLayer(w, r->place.number);
    if (!Nc_DeletePoint(w, layer->ncElements, owner->points, &hit))
        return 0;
    // Set only after the deletion succeeded; it records the tool whose hit was removed.
    r->fixObject = r->extra;
    return 1;
}

bool toolExists(Workspace* w, int32_t layerNumber, int32_t tool)
{
    const Layer* layer = ncLayer(w, layerNumber);
    return layer && NcTool_FindTool(layer->ncTable, tool) != nullptr;
}

} // namespace

void DrcOps_Register()
{
    // The results code reaches the design through these callbacks: whether an object, a drill hit
    // or a tool still exists, and how to close the panels.
    ErrFixLookups lookups;
    lookups.objectExists = fixObjectExists;
    lookups.drillHitExists = drillHitExists;
    lookups.toolExists = toolExists;
    lookups.closePanels = ErrPanel_Close;
    Err_RegisterFixLookups(lookups);
    ErrPanel_RegisterRepair(kErrKindDrillErrors, removeDrillErrorHit);
    DrcNav_Register();
    DrcHisto_Register();
    DrcRun_Register();
    Dbq_Register();
    DrcQry_Register();
    // Info > Find: each result kind's command opens the panel on its kind (the route's constant).
    for (int32_t id : {516, 517, 518, 519, 520, 521, 522, 523, 524, 1259, 1277})
        Cmd_RegisterImmediate(id, [](Workspace* w, int32_t, int32_t, const CmdRoute& route) -> int32_t {
            return ErrPanel_OpenWindow(w, route.arg1) ? 1 : 0;
        });
    // The same table serves registration and lookup, so a new row is enough to make its operation
    // work.
    for (const Field& f : kFields)
        Cmd_RegisterOp(f.op, opField);
    // "delete_error_list@" (kind, layer number or -1 for every layer): the results go, whatever
    // was there; the statement succeeds.
    Cmd_RegisterOp(10890, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        Err_DeleteErrorListOp(w, c.a[0], c.a[1]);
        return 1;
    });
    Cmd_RegisterOp(11141, opPassName);
    // This range has to stay in step with the slot table, which is indexed by the distance from
    // 11149.
    for (int32_t op = 11149; op <= 11154; ++op)
        Cmd_RegisterOp(op, opSlot);
    Cmd_RegisterOp(11155, opLayerList);
    Cmd_RegisterOp(11156, opLayerList);
    Cmd_RegisterOp(11158, opAddPass);
    Cmd_RegisterOp(11159, opAddPassName);
    Cmd_RegisterOp(11160, opDeletePass);
    Cmd_RegisterOp(11161, opDeletePassName);
    Cmd_RegisterOp(11162, opSetCurrentPass);
    Cmd_RegisterOp(11170, opLoadPass);
    // Unlike the other handlers, saving returns the write's failure code, so it is registered
    // through the call for handlers with an answer of their own.
    Cmd_RegisterOpOwnAnswer(11171, opSavePass);
    Cmd_RegisterOp(10890, opDeleteErrorList);
}
