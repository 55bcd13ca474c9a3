// The panel dialogs' results as numbered operations.
#include "panel/pnl_dlg_ops.h"

#include <cmath>
#include <vector>

#include "designfile/dsn_film_box.h"
#include "dispatch/cmd_command.h"
#include "model/item.h"
#include "model/layer.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"

namespace {

// Turns edited panel records into a sequence of numbered operations, each sent with up to five
// integers and a text. Order carries meaning: an add or edit operation comes first, and the
// parameter operations after it name no id or pattern, so they belong to the entry just added or
// opened. What has no operation here, such as a placement's NC layer, is written straight into the
// panel's records.
void run(Workspace* w, int32_t op, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0, int32_t a5 = 0,
         const char* text = nullptr)
{
    Cmd_RunOp(w, op, a1, a2, a3, a4, a5, text);
}

// Angles travel as hundredths of a degree, cut toward zero.
int32_t hundredths(double degrees) { return static_cast<int32_t>(std::trunc(degrees * 100.0)); }

} // namespace

void PnlOps_EmitSetupOps(Workspace* w, const PanelSettings* s)
{
    if (!s)
        return;
    run(w, kPnlOpDimensions, s->width, s->height);
    if (s->separateBorders)
        run(w, kPnlOpBorderSpacing, s->left, s->top, s->right, s->bottom);
    else
        run(w, kPnlOpBorderSpacing, s->border, s->border, s->border, s->border);
    run(w, kPnlOpMinSpacing, s->minSpacingX, s->minSpacingY);
}

void PnlOps_ApplySetup(Workspace* w, const PanelSettings* settings)
{
    PnlOps_EmitSetupOps(w, settings);
    PanelContext* panel = Pnl_Of(w);
    if (!panel || !panel->settings)
        return;
    // The film box is taken from the panel's own settings, not from the dialog's copy, so this has
    // to come after the operations.
    Film_SetBoxFromPanel(w, panel->settings);
    panel->settings->setupDone = 1;
}

void PnlOps_EmitSymbolPlacementOps(Workspace* w, const PanelSymbolPlacement* p)
{
    if (!p)
        return;
    if (p->absolute)
        run(w, kPnlOpSymbolLoc, p->x, p->y, -1, -1);
    else
        run(w, kPnlOpSymbolLoc, p->x, p->y, p->xRef, p->yRef);
    // The angle is cut, not rounded: 45.678 degrees goes out as 4567.
    run(w, kPnlOpSymbolAngle, hundredths(p->angle));
    run(w, kPnlOpSymbolNcRank, p->ncRank);
}

void PnlOps_SyncSymbolPlacements(Workspace* w, PanelSymbolList* panelList, const PanelSymbolList& wanted)
{
    if (!panelList)
        return;
    // Ids first: the operations change the panel's list while it is walked.
    std::vector<int32_t> gone;
    // Deletions go first, and wanted has to be a list of its own, since the panel's list changes
    // under these operations.
    for (const PanelSymbolPlacement* p = panelList->first; p; p = p->next)
        if (!wanted.FindById(p->id))
            gone.push_back(p->id);
    for (int32_t id : gone)
        run(w, kPnlOpDelSymbol, id);
    for (const PanelSymbolPlacement* s = wanted.first; s; s = s->next) {
        PanelSymbolPlacement* p = panelList->FindById(s->id);
        if (p) {
            // An unchanged placement sends nothing and keeps its changed mark as it was.
            if (!p->Differs(*s))
                continue;
            // Opens the placement by id; the location, angle and rank operations that follow carry
            // no id of their own.
            run(w, kPnlOpEditSymbol, s->id);
            PnlOps_EmitSymbolPlacementOps(w, s);
            // The operation may have found nothing to edit; look the placement up again.
            if ((p = panelList->FindById(s->id)))
                p->changed = 1;
        } else {
            run(w, kPnlOpAddSymbol, s->id, 0, 0, 0, 0, s->SymbolName());
            PnlOps_EmitSymbolPlacementOps(w, s);
        }
    }
}

void PnlOps_EmitImageParamOps(Workspace* w, const PanelSettings* s)
{
    if (!s)
        return;
    // The operation's flag is the inverse of the field, so manualImages must be 0 or 1: 1 sends 0,
    // 0 sends 1.
    run(w, kPnlOpUseAutocalc, 1 - s->manualImages);
    if (s->manualImages)
        return;
    run(w, kPnlOpImageRotation, s->rotation);
    run(w, kPnlOpComputeCopies, s->computeCopies);
    // The two branches exclude each other: computed copies need the spacing, fixed copies need the
    // counts.
    if (s->computeCopies) {
        run(w, kPnlOpSpaceBetween, s->spaceBetween);
        run(w, kPnlOpImageSpacing, s->spacingX, s->spacingY);
    } else {
        run(w, kPnlOpImageCopies, s->copiesX, s->copiesY);
    }
}

void PnlOps_EmitImageOps(Workspace* w, const PanelImage* first)
{
    run(w, kPnlOpDelAllImages);
    PanelContext* panel = Pnl_Of(w);
    // The choice is read from the panel, not from the dialog's copy, so the layout parameters have
    // to be sent before this. With manual images and an empty list, the panel ends up with no
    // images.
    if (panel && panel->settings && panel->settings->manualImages) {
        for (const PanelImage* i = first; i; i = i->next)
            run(w, kPnlOpAddImage, i->id, i->x, i->y, hundredths(i->angle));
        run(w, kPnlOpRenderImages);
    } else {
        run(w, kPnlOpAutocalc);
    }
}

void PnlOps_CopyNcLayerChoices(Workspace* w, const PanelSymbolList& placements)
{
    PanelContext* panel = Pnl_Of(w);
    if (!panel || !panel->symbolPlacements)
        return;
    for (const PanelSymbolPlacement* s = placements.first; s; s = s->next) {
        PanelSymbolPlacement* p = panel->symbolPlacements->FindById(s->id);
        // Written directly, without an operation. An id the panel does not hold is skipped, so
        // newly added placements get their layer only if the lists were synchronized first.
        if (p && p->ncLayer != s->ncLayer) {
            p->ncLayer = s->ncLayer;
            p->changed = 1;
        }
    }
}

void PnlOps_DropVentGeometry(Workspace* w)
{
    PanelContext* panel = Pnl_Of(w);
    for (VentPattern* v = panel ? panel->firstVent : nullptr; v; v = v->next) {
        Item_FreeList(v->ventItems);
        Item_FreeList(v->outlineItems);
        // The pattern outlives its geometry, so both pointers are cleared; otherwise it would go
        // on pointing at freed items.
        v->ventItems = v->outlineItems = nullptr;
    }
}

void PnlOps_EmitVentPatternOps(Workspace* w, const VentPattern* v)
{
    if (!v)
        return;
    // Has to come first: the settings below do not name the pattern they belong to.
    run(w, kPnlOpAddVent, 0, 0, 0, 0, 0, v->name);
    run(w, kPnlOpVentEdgeOffset, v->panelOffset);
    run(w, kPnlOpVentImageOffset, v->imageOffset);
    run(w, kPnlOpVentSymbolOffset, v->symbolOffset);
    run(w, kPnlOpVentGalvanicWidth, v->galvanicWidth);
    run(w, kPnlOpVentPatternOffsets, v->patternOffsetX, v->patternOffsetY);
    run(w, kPnlOpVentGalvanic, v->galvanic);
    run(w, kPnlOpVentOffsetPattern, v->offsetPattern);
    run(w, kPnlOpVentOutline, v->outline);
    run(w, kPnlOpVentNoPartials, v->noPartials);
    // Polarity 1 is sent as 2, and every other value as 0.
    run(w, kPnlOpVentPolarity, v->polarity == 1 ? 2 : 0);
    run(w, kPnlOpVentKind, v->kind);
    // Only the rows of the pattern's own kind are sent; values left in the other kind's rows are
    // not passed on.
    if (v->kind == kVentDots) {
        for (int row = 0; row < kVentDotRows; ++row) {
            const VentDotRow& d = v->dots[row];
            if (d.enabled)
                run(w, kPnlOpDotRow, row, d.apertureType, d.size, d.step, d.offset);
            else
                run(w, kPnlOpDotRow, row, 0, 0, 0, 0);
            // The dot row operation has no enable flag, so the state goes separately after it. A
            // hatch line carries its flag as the second argument instead.
            run(w, kPnlOpDotRowEnable, row, d.enabled);
        }
        run(w, kPnlOpDotRowStep, v->rowStep);
    } else if (v->kind == kVentHatch) {
        for (int line = 0; line < kVentHatchLines; ++line) {
            const VentHatchLine& h = v->hatch[line];
            if (h.enabled)
                run(w, kPnlOpHatchLine, line, 1, h.width, h.step, hundredths(h.angle));
            else
                run(w, kPnlOpHatchLine, line, 0, 0, 0, 0);
        }
    }
    // Cells without a layer are skipped; the others go by layer number, since an operation carries
    // integers and not pointers.
    for (const PanelLayerCell* c = v->layers; c; c = c->next)
        if (c->layer)
            run(w, kPnlOpAddVentLayer, c->layer->number);
}

void PnlOps_EmitVentOps(Workspace* w, const VentPattern* first)
{
    // Clearing first keeps a replay from adding the patterns twice. A null list therefore leaves
    // the panel without vents, and rendering runs once, after the last pattern.
    run(w, kPnlOpDelAllVents);
    for (const VentPattern* v = first; v; v = v->next)
        PnlOps_EmitVentPatternOps(w, v);
    run(w, kPnlOpRenderVents);
}
