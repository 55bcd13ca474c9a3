// The query window's lines for markers, test points, placed symbols, step images and the symbol
// editor's drill sequences and drills.
#include "reports/internal/qry_records.h"

#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "model/marker_point.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/sel_item.h"
#include "model/test_point.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_drill_spec.h"
#include "paneldata/pnl_data.h"
#include "reports/qry_show.h"
#include "reports/qry_window.h"

namespace {

// Writes the query window's lines for records that need no layer object: markers, test points,
// symbols, step images and drill rules. Each entry point takes its record from a fixed word of the
// selection item, chains the line number through the helpers and returns it, or returns
// kQryFirstLabel when the record is missing. Drill sequences and symbol drills share one writer
// for a position with its rule. Those two also hand the record to the workspace's drill
// specification after the lines are written.
constexpr int kBox = kQryBoxQuery;
constexpr int32_t kAlignPin = 1;
constexpr int32_t kNoLimit = 715000000; // a limit at or above it is not set
constexpr int32_t kRuleLargest = 1;
constexpr int32_t kRuleSmallest = 2;
constexpr int32_t kRuleSize = 3;
constexpr int32_t kRuleTool = 4;
constexpr int32_t kUnplated = 3;

const char* msg(int n) { return Msg_GetText(kQryMsg, n); }

int kindLine(Workspace* w, int line, int value) { return Qry_SetMsgPair(w, kBox, line, 106, value); }

int pointLine(Workspace* w, int line, int label, int32_t x, int32_t y)
{
    return Qry_AddPointLine(w, kBox, line, msg(label), x, y);
}

int angleLine(Workspace* w, int line, double degrees)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2lf", degrees);
    return Qry_SetMsgLine(w, kBox, line, 18, text);
}

// Sides 1 top, 2 bottom, 3 through.
int sideText(int32_t side) { return side >= 1 && side <= 3 ? 127 + side : 108; }

template <class T> T* recordOf(const SelItem* item, int word)
{
    // The cast is unchecked: word and type must match the selection kind. Markers and test points
    // use word 0, the other records word 1.
    return item ? static_cast<T*>(item->data[word]) : nullptr;
}

// Drill type 3 drills unplated holes, any other plated ones.
int orderLine(Workspace* w, int line, int32_t drillType)
{
    return Qry_SetMsgPair(w, kBox, line, 231, drillType == kUnplated ? 230 : 229);
}

} // namespace

int Qry_ShowMarker(Workspace* w, const SelItem* item)
{
    auto* m = recordOf<MarkerPoint>(item, 0);
    if (!m)
        return kQryFirstLabel;
    // Kinds 1 to 3 map to texts 124 to 126, so kind 2 gives 125; any other kind gives 108.
    int line = kindLine(w, kQryFirstLabel, m->kind >= 1 && m->kind <= 3 ? 123 + m->kind : 108);
    line = pointLine(w, line, 21, m->x, m->y);
    // Only an align pin shows a side, which is kept in its group field, and a sequence number.
    if (m->kind == kAlignPin) {
        line = Qry_SetMsgPair(w, kBox, line, 127, sideText(m->group));
        line = Qry_AddNumberLine(w, kBox, line, msg(131), m->sequence);
    }
    return line;
}

int Qry_ShowTestPoint(Workspace* w, const SelItem* item)
{
    auto* t = recordOf<TestPoint>(item, 0);
    if (!t)
        return kQryFirstLabel;
    // The test point's own net goes first; the net in word 1 of the item is used only when it has
    // none.
    const Net* net = t->owner ? t->owner : recordOf<Net>(item, 1);
    int line = kindLine(w, kQryFirstLabel, 132);
    line = pointLine(w, line, 21, t->x, t->y);
    line = Qry_SetMsgPair(w, kBox, line, 127, sideText(t->side));
    line = Qry_AddNetLine(w, kBox, line, net ? net->name : msg(163));
    line = Qry_AddDcodeLine(w, kBox, line, t->aperture);
    // Only the low three bits name the editor here, so higher bits must be masked off before
    // comparing. A probeId of 0 or less counts as no probe.
    if ((w->editorMode & 7) == kEditorBedOfNails)
        line = Qry_SetMsgPair(w, kBox, line, 133, t->probeId > 0 ? 120 : 121);
    return Qry_SetMsgPair(w, kBox, line, 158, t->endPoint ? 159 : 160);
}

int Qry_ShowSymbolInst(Workspace* w, const SelItem* item)
{
    auto* inst = recordOf<SymbolInst>(item, 1);
    // The symbol is read on nearly every line below, so an instance without one is treated like a
    // missing record.
    if (!inst || !inst->symbol)
        return kQryFirstLabel;
    const char* type = PnlData_SymTypeText(inst->symbol->type);
    int line = Qry_SetMsgLine(w, kBox, kQryFirstLabel, 106, type ? type : msg(108));
    line = pointLine(w, line, 21, inst->x, inst->y);
    line = Qry_SetMsgLine(w, kBox, line, 61, inst->symbol->name ? inst->symbol->name : "");
    line = angleLine(w, line, PnlData_SymInstRotation(inst));
    // Handed over as working space for the label; it has to live until the line call has used the
    // returned text.
    char drill[96];
    return Qry_SetMsgLine(w, kBox, line, 237, PnlData_SymInstNcLabel(inst, drill, sizeof drill));
}

int Qry_ShowStepImage(Workspace* w, const SelItem* item)
{
    auto* image = recordOf<PanelImage>(item, 1);
    if (!image)
        return kQryFirstLabel;
    int line = kindLine(w, kQryFirstLabel, 212);
    line = Qry_AddNumberLine(w, kBox, line, msg(48), image->id);
    const GeomPoint at = Pnl_ImageGetLoc(image);
    line = pointLine(w, line, 21, at.x, at.y);
    return angleLine(w, line, Pnl_ImageGetAngle(image));
}

int Qry_AddSequencePoint(Workspace* w, int line, int label, int32_t x, int32_t y, const int32_t* rule)
{
    // The rule words are: 0 the rule, 1 a size, 2 a tool number, 3 an offset from the largest or
    // smallest, 4 a limit. Which of 1 to 4 are read depends on word 0, and an unknown rule leaves
    // the position line alone.
    line = pointLine(w, line, label, x, y);
    char text[96];
    switch (rule[0]) {
    case kRuleLargest:
    case kRuleSmallest: {
        const bool largest = rule[0] == kRuleLargest;
        const char* base = msg(largest ? 225 : 226);
        // With an offset of 2 the text is the base followed by "+ 2" for the largest rule and "-
        // 2" for the smallest; below 1 the base stands alone.
        if (rule[3] >= 1)
            std::snprintf(text, sizeof text, largest ? "%s + %d" : "%s - %d", base, rule[3]);
        else
            std::snprintf(text, sizeof text, "%s", base);
        line = Qry_SetMsgLine(w, kBox, line, 217, text);
        // A limit of 0 or less, or one at kNoLimit or above, gets no line.
        if (rule[4] >= 1 && rule[4] < kNoLimit)
            line = Qry_AddLengthLine(w, kBox, line, msg(largest ? 223 : 224), rule[4]);
        return line;
    }
    case kRuleSize:
        line = Qry_SetMsgPair(w, kBox, line, 217, 228);
        return Qry_AddLengthLine(w, kBox, line, msg(222), rule[1]);
    case kRuleTool:
        line = Qry_SetMsgPair(w, kBox, line, 217, 227);
        return Qry_AddNumberLine(w, kBox, line, msg(221), rule[2]);
    default:
        return line;
    }
}

int Qry_ShowDrillSequence(Workspace* w, const SelItem* item)
{
    auto* d = recordOf<NcDrillSequence>(item, 1);
    if (!d)
        return kQryFirstLabel;
    int line = Qry_AddSequencePoint(w, kQryFirstLabel, 218, d->x1, d->y1, d->words);
    // The second point's rule starts kDrillSpecWords after the first. Words 12 and 13 apply to the
    // sequence as a whole.
    line = Qry_AddSequencePoint(w, line, 219, d->x2, d->y2, d->words + kDrillSpecWords);
    line = orderLine(w, line, d->words[12]);
    // Zero and negative values are shown as text 60 in place of a number.
    if (d->words[13] > 0)
        line = Qry_AddNumberLine(w, kBox, line, msg(236), d->words[13]);
    else
        line = Qry_SetMsgPair(w, kBox, line, 236, 60);
    DrillSpec_TakeSequence(DrillSpec_Of(w), d);
    return line;
}

int Qry_ShowSymbolDrill(Workspace* w, const SelItem* item)
{
    auto* d = recordOf<NcSymbolDrill>(item, 1);
    if (!d)
        return kQryFirstLabel;
    int line = Qry_AddSequencePoint(w, kQryFirstLabel, 216, d->x, d->y, d->words);
    // A single drill has one rule only, so its drill type is in word 6, not in word 12 as for a
    // sequence.
    line = orderLine(w, line, d->words[6]);
    DrillSpec_TakeDrill(DrillSpec_Of(w), d);
    return line;
}
