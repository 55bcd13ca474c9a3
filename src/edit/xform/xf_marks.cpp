// The transforms of the editors' point records: markers and alignment points, test points, the
// test fixtures' probes and tool pins, and the drill-sequence marks and drill hits of the symbol
// being edited.
#include <cstdint>
#include <initializer_list>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "edit/select/edit_select.h"
#include "edit/xform/internal/xf_detail.h"
#include "edit/xform/xf_transform.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/fixture_pin.h"
#include "model/geom_box.h"
#include "model/marker_point.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/sel_item.h"
#include "model/test_point.h"
#include "ncdata/nc_data.h"

namespace {

constexpr int kMsgModule = 149;
constexpr int32_t kMillOriginMarker = 2;
constexpr int32_t kDrillOriginMarker = 3;
constexpr int32_t kSelDrillSeqMark = 51;
constexpr int32_t kSelDrillHit = 52;

// The codes that move a record's points in place.
bool movesInPlace(int code)
{
    return code == kXfMove || code == kXfRotate || code == kXfMirror1 || code == kXfMirror2 || code == kXfMoveQuiet;
}

GeomPoint transformed(const Workspace* w, int32_t x, int32_t y)
{
    GeomPoint p{x, y};
    Xf_TransformPoint(Edit_CurrentTransform(w), &p);
    return p;
}

// A mill (drill) origin marker carries the NC machine's mill (drill) start and end points that
// lie on it, when the user agrees: messages 27 to 29 (30 to 32) for the start, the end or both.
void carryMachinePoints(Workspace* w, const MarkerPoint* m, GeomPoint to)
{
    if (m->kind != kMillOriginMarker && m->kind != kDrillOriginMarker)
        return;
    DesignData* d = Dsn_Of(w);
    if (!d)
        return;
    const bool panel = w->editorMode == kEditorPanel || Nc_IsPanelNcMode(w);
    GeomPoint* start = &d->park[panel ? 1 : 0][m->kind == kMillOriginMarker ? 2 : 0];
    GeomPoint* points[2] = {start, start + 1};
    const bool on[2] = {points[0]->x == m->x && points[0]->y == m->y, points[1]->x == m->x && points[1]->y == m->y};
    if (!on[0] && !on[1])
        return;
    const int text = (m->kind == kMillOriginMarker ? 27 : 30) + (on[0] && on[1] ? 2 : on[0] ? 0 : 1);
    if (Ui_AskYesNo(w, Msg_GetText(kMsgModule, text), Msg_GetText(kMsgModule, 33)) != kUiYes)
        return;
    for (int i = 0; i < 2; ++i)
        if (on[i])
            *points[i] = to;
    App_SetModified(w);
}

} // namespace

void Xf_TransformMarker(Workspace* w, WsMarkerList* list, MarkerPoint* marker, int code)
{
    if (!w || !list || !marker)
        return;
    if (code == kXfDelete) {
        Mark_Delete(w, list, marker);
        return;
    }
    if (code != kXfMove)
        return;
    const GeomPoint to = transformed(w, marker->x, marker->y);
    carryMachinePoints(w, marker, to);
    xf_detail::recordOldPoint(w, marker);
    marker->x = to.x;
    marker->y = to.y;
}

void Xf_TransformTestPoint(Workspace* w, Net* net, TestPoint* point, int code)
{
    if (!w || !net || !point)
        return;
    if (code == kXfDelete) {
        Tp_Delete(w, net->testPoints, point);
        return;
    }
    if (code != kXfMove)
        return;
    const GeomPoint to = transformed(w, point->x, point->y);
    // The probe must still touch the pad the test point was made from.
    Box pad = ApBase_GetExtents(Dcode_GetAperture(Dcode_TableOf(w), point->aperture));
    pad = Box{Geom_Narrow(int64_t{pad.xmin} + point->objX), Geom_Narrow(int64_t{pad.ymax} + point->objY),
              Geom_Narrow(int64_t{pad.xmax} + point->objX), Geom_Narrow(int64_t{pad.ymin} + point->objY)};
    if (!Geom_PointInBox(to.x, to.y, pad)) {
        Ui_WarningBox(w, Msg_GetText(kMsgModule, 34), Msg_GetText(kMsgModule, 35));
        return;
    }
    xf_detail::recordOldPoint(w, point);
    point->x = to.x;
    point->y = to.y;
}

namespace {

// The list of the fixture that holds the pin (its probes or its tool pins); null for none.
TfPin** pinListOf(TestFixture* fixture, const TfPin* pin)
{
    for (TfPin** list : {&fixture->probes, &fixture->toolPins})
        for (const TfPin* p = *list; p; p = p->next)
            if (p == pin)
                return list;
    return nullptr;
}

} // namespace

void Xf_TransformFixturePin(Workspace* w, TestFixture* fixture, TfPin* pin, int code)
{
    TfPin** list = w && fixture && pin ? pinListOf(fixture, pin) : nullptr;
    if (!list)
        return;
    if (code == kXfDelete) {
        Tf_PinDelete(w, list, pin);
        Tf_MarkForRedrill(fixture);
        App_SetModified(w);
        return;
    }
    // A stiffener stands upright in its holes: moving its head alone would tilt it.
    if (code != kXfMove || list == &fixture->toolPins)
        return;
    const GeomPoint given = transformed(w, pin->targetX, pin->targetY);
    GeomPoint to = given;
    if (!Edit_SnapToOtherObjectAt(w, given.x, given.y, &to))
        return;
    xf_detail::recordOldPoint(w, pin);
    pin->targetX = to.x;
    pin->targetY = to.y;
    Tf_PinRebuild(w, pin);
    Tf_MarkForRedrill(fixture);
    App_SetModified(w);
}

void Xf_TransformToolPin(Workspace* w, TestFixture* fixture, TfPin* pin, int code)
{
    if (code == kXfDelete)
        Xf_TransformFixturePin(w, fixture, pin, code);
}

NcDrillSequence* Xf_TransformDrillSeq(Workspace* w, SymbolDef* symbol, NcDrillSequence* mark, int code)
{
    if (!w || !symbol || !mark)
        return nullptr;
    if (code == kXfDelete) {
        DrillSeq_Delete(w, symbol, mark);
        return nullptr;
    }
    const GeomPoint a = transformed(w, mark->x1, mark->y1);
    const GeomPoint b = transformed(w, mark->x2, mark->y2);
    if (code == kXfCopy)
        return DrillSeq_New(w, symbol, a.x, a.y, b.x, b.y, mark->words);
    if (!movesInPlace(code))
        return nullptr;
    DrillSeq_RecordChange(w, mark);
    mark->x1 = a.x;
    mark->y1 = a.y;
    mark->x2 = b.x;
    mark->y2 = b.y;
    return nullptr;
}

NcSymbolDrill* Xf_TransformDrillSymbol(Workspace* w, SymbolDef* symbol, NcSymbolDrill* drill, int code)
{
    if (!w || !symbol || !drill)
        return nullptr;
    if (code == kXfDelete) {
        DrillSym_Delete(w, symbol, drill);
        return nullptr;
    }
    const GeomPoint p = transformed(w, drill->x, drill->y);
    if (code == kXfCopy)
        return DrillSym_New(w, symbol, p.x, p.y, drill->words);
    if (!movesInPlace(code))
        return nullptr;
    DrillSym_RecordChange(w, drill);
    drill->x = p.x;
    drill->y = p.y;
    return nullptr;
}

SelItem* xf_detail::transformSymbolMark(Workspace* w, const SelItem* s, int code)
{
    // The marks picked are those of the symbol being edited; the item names its list head.
    SymbolDef* symbol = Dsn_Of(w) ? Dsn_Of(w)->editSymbol : nullptr;
    if (!symbol)
        return nullptr;
    if (s->kind == kSelDrillSeqMark && s->data[0] == &symbol->drillSeqFirst) {
        NcDrillSequence* copy = Xf_TransformDrillSeq(w, symbol, static_cast<NcDrillSequence*>(s->data[1]), code);
        return copy ? SelList_NewItem(s->kind, s->data[0], copy, nullptr, nullptr) : nullptr;
    }
    if (s->kind == kSelDrillHit && s->data[0] == &symbol->drillFirst) {
        NcSymbolDrill* copy = Xf_TransformDrillSymbol(w, symbol, static_cast<NcSymbolDrill*>(s->data[1]), code);
        return copy ? SelList_NewItem(s->kind, s->data[0], copy, nullptr, nullptr) : nullptr;
    }
    return nullptr;
}
