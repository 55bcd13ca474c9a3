// Whether the NC data of a layer can be served by the tools of another tool table (before the
// table is linked to the layer), and the comparisons of mill tab definitions that decide which
// recorded operations a changed definition needs.
#include "ncdata/nc_tool_fit.h"

#include <cstring>

#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"

namespace {

bool isMillKind(int32_t type) { return type == kNcMillPath || type == kNcMillSlot || type == kNcMillCircle; }

} // namespace

int NcTool_MillElementFitsTable(Workspace* w, const NcToolTable* table, const NcElement* element)
{
    const NcTool* tool = NcTool_FindTool(table, element ? element->tool : 0);
    if (!tool)
        return 1;
    if (tool->type != kNcTypeEither && tool->type != kNcTypeMill)
        return 0;
    // The pilot tool is held to a stricter rule than the element's own tool: a pilot number the
    // table lacks is a misfit. Only its presence is tested here, not its type.
    if (element->values.pilot && !NcTool_FindTool(table, element->values.pilotTool))
        return 0;
    // Slots and circles are settled by now, because the TAB points tested below are looked for on
    // paths alone.
    if (element->type != kNcMillPath)
        return 1;
    // Perforations are drilled: each perforation size must have a tool that can drill it.
    const SList* tabs = MillTab_List(w);
    for (const NcPoint* p = Nc_GetElementFirstPoint(element); p; p = p->next) {
        if (p->kind != kNcTab || p->tab == 0)
            continue;
        const MillTab* tab = MillTab_Find(tabs, p->tab);
        // A number without a definition, or a definition with perforation size 0, asks for no
        // tool. With size 40, a table whose only tool of size 40 is Mill fails the whole element.
        if (tab && tab->perfSize != 0 && !NcTool_FindNonMillToolBySize(table, tab->perfSize))
            return 0;
    }
    return 1;
}

int NcTool_ElementFitsTable(Workspace* w, const NcToolTable* table, const NcElement* element)
{
    // The range test relies on the element kinds from kNcMillPath to kNcDrillCircle being numbered
    // without a gap; kinds outside it need no tool.
    if (!element || element->type < kNcMillPath || element->type > kNcDrillCircle)
        return 1;
    const NcTool* tool = NcTool_FindTool(table, element->tool);
    if (!tool)
        return 1;
    if (isMillKind(element->type))
        return NcTool_MillElementFitsTable(w, table, element);
    return tool->type == kNcTypeEither || tool->type == kNcTypeDrill;
}

int NcTool_LayerFitsTable(Workspace* w, const NcToolTable* table, const Layer* layer)
{
    // The first misfit ends the walk, and a null layer fits.
    for (const NcElement* e = layer ? Nc_FirstElement(layer->ncElements) : nullptr; e; e = e->next)
        if (!NcTool_ElementFitsTable(w, table, e))
            return 0;
    return 1;
}

int MillTab_MainEqual(const MillTab* a, const MillTab* b)
{
    return a && b && a->style == b->style && a->tabSize == b->tabSize && a->side == b->side &&
           a->toolSize == b->toolSize && std::strcmp(a->name, b->name) == 0;
}

// The border offset and the perforated state count in both perforation comparisons, so a new
// border offset makes both return 0, while a new spacing alone affects only the second.
int MillTab_Perforation1Equal(const MillTab* a, const MillTab* b)
{
    return a && b && a->perfSize == b->perfSize && a->perfCount == b->perfCount &&
           a->borderOffset == b->borderOffset && MillTab_IsPerforated(a) == MillTab_IsPerforated(b);
}

int MillTab_Perforation2Equal(const MillTab* a, const MillTab* b)
{
    return a && b && a->spacing == b->spacing && a->borderOffset == b->borderOffset &&
           MillTab_IsPerforated(a) == MillTab_IsPerforated(b);
}

int MillTab_AngleEqual(const MillTab* a, const MillTab* b)
{
    return a && b && a->angle == b->angle && a->angleLength == b->angleLength &&
           MillTab_IsAngled(a) == MillTab_IsAngled(b);
}

// Tab number 0 is not skipped here as it is in the fit test, so asking for 0 finds the TAB points
// that test passes over.
int MillTab_LayerUses(const Layer* layer, int32_t number)
{
    for (const NcElement* e = layer ? Nc_FirstElement(layer->ncElements) : nullptr; e; e = e->next) {
        if (e->type != kNcMillPath)
            continue;
        for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            if (p->kind == kNcTab && p->tab == number)
                return 1;
    }
    return 0;
}
