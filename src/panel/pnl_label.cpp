// The step image's label: its outline and its id.
#include "panel/pnl_label.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/app_workspace.h"
#include "core/text_style_rec.h"
#include "journal/undo_journal.h"
#include "library/font_load.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "paneldata/pnl_data.h"

namespace {

constexpr double kAngleTolerance = 1e-6;

// The current style with the label's own values: the simple font, a third of the outline's
// height, upright, centred, unslanted at natural width, neither mirrored nor vertical.
TextStyle labelStyle(Workspace* w, int32_t height)
{
    TextStyle s = w->settings ? w->settings->textStyle : TextStyle{};
    s.prev = s.next = nullptr;
    s.useCount = 0;
    s.font = LibFont_GetByName(w, kFontDefaultName);
    s.height = height;
    s.rotation = 0.0;
    s.slant = 0.0;
    s.xScale = 1.0;
    s.justification = kTextJustCentreMarker;
    s.flags = 0;
    return s;
}

void addLabel(Workspace* w, const PanelImage* image, SList* list, bool mapped)
{
    SList* outline = Pnl_ImageOutline(w, image, 0);
    if (!outline)
        return;
    Box box{};
    Vtx_ListExtents(&box, outline, nullptr);
    if (mapped)
        Pnl_ImageMapVertices(w, image, outline);
    DrawAttr attr = w->drawAttr ? *w->drawAttr : DrawAttr{};
    attr.aperture = -1;
    attr.width = 1;
    Item_AddLine(list, outline, &attr); // takes the list over, also when it refuses it
    const int64_t width = int64_t{box.xmax} - box.xmin, height = int64_t{box.ymax} - box.ymin;
    if (width < kPnlLabelTextMinSize || height < kPnlLabelTextMinSize)
        return;
    TextStyle style = labelStyle(w, static_cast<int32_t>(height / 3));
    GeomPoint at{static_cast<int32_t>((int64_t{box.xmin} + box.xmax) / 2),
                 static_cast<int32_t>((int64_t{box.ymin} + box.ymax) / 2)};
    if (mapped) {
        Pnl_ImageMapPoint(w, image, &at);
        if (std::fabs(image->angle) > kAngleTolerance)
            style.rotation = std::trunc(image->angle * 100.0) / 100.0;
    }
    char id[16];
    std::snprintf(id, sizeof id, "%d", image->id);
    Item_CreateText(w, list, id, at.x, at.y, at.x, at.y, &style, &attr, nullptr, 0);
}

SList* makeLabel(Workspace* w, const PanelImage* image, bool mapped)
{
    if (!w || !image)
        return nullptr;
    SList* list = Node_NewList();
    // A picture, not an edit: nothing of it goes into the journal.
    Undo_PushTag(w, 0);
    addLabel(w, image, list, mapped);
    Undo_PopTag(w);
    return list;
}

} // namespace

SList* PnlOps_ImageBuildLabel(Workspace* w, const PanelImage* image) { return makeLabel(w, image, false); }

SList* PnlOps_ImageDisplayList(Workspace* w, const PanelImage* image) { return makeLabel(w, image, true); }
