#include "model/model_services.h"

#include <cstdio>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/text_style.h"

namespace {

// The defaults say what the model does while an entry is not filled (see the header).

Box textBoxOfPoints(int32_t sx, int32_t sy, int32_t ex, int32_t ey, const TextStyle* style, const char*)
{
    int32_t height = style ? style->height : 0;
    Box box = {sx < ex ? sx : ex, (sy > ey ? sy : ey), sx > ex ? sx : ex, sy < ey ? sy : ey};
    int64_t top = static_cast<int64_t>(box.ymax) + height;
    box.ymax = top > kGeomLimit ? kGeomLimit : static_cast<int32_t>(top);
    return box;
}

void shortNameOfNumber(Workspace*, int32_t index, int width, char* out)
{
    if (out && width > 0)
        std::snprintf(out, static_cast<size_t>(width), "D%d", Dcode_IndexToNumber(index));
}

int32_t smallerSize(Workspace* w, int32_t index)
{
    const Aperture* ap = Model_Services().getAperture(w, index);
    int32_t sx = Ap_GetSizeX(ap);
    int32_t sy = Ap_GetSizeY(ap);
    return sx < sy ? sx : sy;
}

void mirrorOwnGeometry(Workspace*, SList* items, int operation) { Item_MirrorListGeometry(items, operation == 6 ? 1 : 2); }

void logTextFileRequest(Workspace*, const char* path)
{
    std::fprintf(stderr, "trazel: would open %s in the text editor\n", path ? path : "");
}

void becomeDrawingLayer(Workspace* w, Layer* layer)
{
    if (w && w->drawAttr)
        w->drawAttr->layer = layer;
}

} // namespace

ModelServices::ModelServices()
    : SvcTable("model"),
      updateLayerBar(*this, "updateLayerBar", kSvcRequired, [](Workspace*) {}),
      drawVertexList(*this, "drawVertexList", kSvcRequired, [](Workspace*, const SList*, const DrawAttr*, int) {}),
      textExtents(*this, "textExtents", kSvcStandIn, textBoxOfPoints,
                  "text layout: a text's extents are the box of its two points raised by its height"),
      fontGetByFile(*this, "fontGetByFile", kSvcStandIn, [](Workspace*, const char*) -> FontRec* { return nullptr; },
                    "fonts are not read yet: a text keeps its font"),
      fontFindByName(*this, "fontFindByName", kSvcStandIn, [](Workspace*, const char*) -> FontRec* { return nullptr; },
                     "fonts are not read yet: a text keeps its font"),
      fontGetByName(*this, "fontGetByName", kSvcStandIn, [](Workspace*, const char*) -> FontRec* { return nullptr; },
                    "fonts are not read yet: a text keeps its font"),
      fontNewSystemFileName(*this, "fontNewSystemFileName", kSvcStandIn,
                            [](Workspace*, char* out, int size, int) {
                                if (out && size > 0)
                                    out[0] = '\0';
                            },
                            "fonts are not read yet: a text keeps its font"),
      fontSetFileName(*this, "fontSetFileName", kSvcStandIn, [](FontRec*, const char*) {},
                      "fonts are not read yet: a text keeps its font"),
      fontLoad(*this, "fontLoad", kSvcStandIn, [](Workspace*, FontRec*) { return 1; },
               "fonts are not read yet: a text keeps its font"),
      fontRelease(*this, "fontRelease", kSvcStandIn, [](Workspace*, FontRec*) {},
                  "fonts are not read yet: a text keeps its font"),
      getAperture(*this, "getAperture", kSvcRequired, [](Workspace*, int32_t) -> Aperture* { return nullptr; }),
      dcodeIsValidIndex(*this, "dcodeIsValidIndex", kSvcRequired,
                        [](Workspace*, int32_t index) { return index >= 0 && index < kDcodeCapacity ? 1 : 0; }),
      dcodeShortName(*this, "dcodeShortName", kSvcRequired, shortNameOfNumber),
      dcodeRotatedIndex(*this, "dcodeRotatedIndex", kSvcRequired, [](Workspace*, int32_t index, int32_t) { return index; }),
      apertureMinSize(*this, "apertureMinSize", kSvcRequired, smallerSize),
      ncFreeElementList(*this, "ncFreeElementList", kSvcRequired, [](Workspace*, Layer*, SList**) {}),
      ncListHasData(*this, "ncListHasData", kSvcRequired, [](const SList*) { return 0; }),
      ncLayerHasDrillData(*this, "ncLayerHasDrillData", kSvcRequired, [](const Layer*) { return 0; }),
      ncEnteredFromPanel(*this, "ncEnteredFromPanel", kSvcRequired, [](const Workspace*) { return 0; }),
      ncFreeSymbolDrills(*this, "ncFreeSymbolDrills", kSvcRequired, [](SymbolDef*) {}),
      ncSetCurrentTable(*this, "ncSetCurrentTable", kSvcStandIn, [](Workspace*, NcToolTable*) {},
                        "the NC editor is not built: its current tool table does not follow the active layer"),
      panelRefreshImages(*this, "panelRefreshImages", kSvcRequired, [](Workspace*) {}),
      panelItems(*this, "panelItems", kSvcRequired, [](Workspace*) -> SList* { return nullptr; }),
      panelNodes(*this, "panelNodes", kSvcRequired, [](Workspace*) -> SList* { return nullptr; }),
      panelAttributes(*this, "panelAttributes", kSvcRequired, [](Workspace*) -> AttrList* { return nullptr; }),
      selectedAttributes(*this, "selectedAttributes", kSvcStandIn, [](Workspace*) -> AttrList* { return nullptr; },
                         "the attributes of selected components and nets are not reachable yet"),
      transformItemList(*this, "transformItemList", kSvcStandIn, mirrorOwnGeometry,
                        "the editing transforms are not built: copies are mirrored by their own geometry"),
      transformNodeList(*this, "transformNodeList", kSvcStandIn, [](Workspace*, SList*, int, double, int) {},
                        "the editing transforms are not built: pad apertures are not turned with their part"),
      netDeleted(*this, "netDeleted", kSvcStandIn, [](Workspace*, const Net*) {},
                 "the design rules are not built: rules that name a deleted net keep its name"),
      dropCompositeErrors(*this, "dropCompositeErrors", kSvcStandIn, [](Workspace*, const Composite*) {},
                          "the analysis is not built: no errors refer to composites"),
      menuItemState(*this, "menuItemState", kSvcRequired, [](Workspace*, int, int) {}),
      updateTitle(*this, "updateTitle", kSvcRequired, [](Workspace*) {}),
      redrawAll(*this, "redrawAll", kSvcRequired, [](Workspace*) {}),
      fileTypeExtension(*this, "fileTypeExtension", kSvcRequired, [](Workspace*, int) { return ".gbr"; }),
      editTextFile(*this, "editTextFile", kSvcRequired, logTextFileRequest),
      activateLayer(*this, "activateLayer", kSvcStandIn, becomeDrawingLayer,
                    "the layer commands are not built: activating a layer only makes it the drawing layer"),
      mergePolygonList(*this, "mergePolygonList", kSvcStandIn, [](Workspace*, SList*) {},
                       "the polygon subsystem is not built: polygons are not merged"),
      fillPolygonList(*this, "fillPolygonList", kSvcStandIn, [](Workspace*, SList*, const PolyFillParams*) {},
                      "the polygon subsystem is not built: polygons are not filled")
{
}

namespace {

// Process-wide: the model's one services table, filled once at start-up.
ModelServices g_services;

} // namespace

ModelServices& Model_Services() { return g_services; }
