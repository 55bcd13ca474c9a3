/*
 * Builds the single table of entries through which the model calls work that other modules may
 * supply, and gives each entry an answer for the time it has no supplier. A caller takes the table
 * from Model_Services and calls an entry like a function; what is defined here is the fallback
 * side of that call. Many fallbacks do nothing or answer null, zero or a failure, while a few do
 * real work with the model's own functions, such as closing a vertex list or mirroring items. The
 * writer entries share one template that picks the fallback from the entry's result type.
 */
#include "model/model_services.h"

#include <cstdio>
#include <tuple>
#include <type_traits>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/drc_viol.h"
#include "model/err_store.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/text_style.h"
#include "model/vertex.h"

namespace {

// The defaults say what the model does while an entry is not filled (see the header).

Box textBoxOfPoints(int32_t sx, int32_t sy, int32_t ex, int32_t ey, const TextStyle* style, const char*)
{
    // Without a style the text has no height, and the box is just the one spanned by the two
    // points.
    int32_t height = style ? style->height : 0;
    // The points may come in any order, so each side is chosen by comparison; the second value is
    // the greater y and the fourth the smaller. Points (500, 200) and (100, 300) give 100, 300,
    // 500, 200, and a style height of 50 then raises ymax to 350. The text itself is not measured,
    // so its length does not widen the box.
    Box box = {sx < ex ? sx : ex, (sy > ey ? sy : ey), sx > ex ? sx : ex, sy < ey ? sy : ey};
    // The sum is made in 64 bits because a y near the 32-bit maximum plus the height would
    // overflow a signed int32_t. The result is then held at kGeomLimit before it is narrowed back.
    int64_t top = static_cast<int64_t>(box.ymax) + height;
    box.ymax = top > kGeomLimit ? kGeomLimit : static_cast<int32_t>(top);
    return box;
}

// The index is a table position, not the number users see, so it is converted before it is
// printed. The name is cut to fit: a width of 4 leaves room for three characters and the
// terminator, so number 1234 comes out as "D12".
void shortNameOfNumber(Workspace*, int32_t index, int width, char* out)
{
    // A width of zero or less leaves the buffer untouched. The test must come before the cast,
    // since a negative width would turn into a huge size_t and lift the limit on the write.
    if (out && width > 0)
        std::snprintf(out, static_cast<size_t>(width), "D%d", ApBase_DcodeIndexToNumber(index));
}

// The aperture is fetched through the services table at the time of the call, not through the null
// default directly. Once a module has filled getAperture, this fallback therefore measures real
// apertures even if apertureMinSize itself is still unfilled.
int32_t smallerSize(Workspace* w, int32_t index)
{
    const Aperture* ap = Model_Services().getAperture(w, index);
    int32_t sx = ApBase_GetSizeX(ap);
    int32_t sy = ApBase_GetSizeY(ap);
    // An aperture of 300 by 120 gives 120; equal sides give that side.
    return sx < sy ? sx : sy;
}

// Operation 6 is passed on as 1 and every other value as 2. The operation is not checked, so a
// caller that adds a new one gets the second mirroring here and no error.
void mirrorOwnGeometry(Workspace*, SList* items, int operation) { Item_MirrorListGeometry(items, operation == 6 ? 1 : 2); }

// Nothing is opened; the request is only written to the error stream, so the caller goes on as if
// an editor had been started.
void logTextFileRequest(Workspace*, const char* path)
{
    // A null path is replaced by an empty text because printing a null pointer with %s is
    // undefined.
    std::fprintf(stderr, "trazel: would open %s in the text editor\n", path ? path : "");
}

// The layer is recorded as the one the drawing attributes point at, and no view is refreshed. A
// null layer is stored too, which leaves the drawing attributes without a layer; only a missing
// workspace or missing attributes make the call do nothing.
void becomeDrawingLayer(Workspace* w, Layer* layer)
{
    if (w && w->drawAttr)
        w->drawAttr->layer = layer;
}

// The list receives one vertex whatever the other points and values are, so the curve itself is
// lost. A caller that appends more vertices afterwards gets a straight line from the arc's start
// to the next vertex.
void startPointOnly(SList* vertices, GeomPoint start, GeomPoint, GeomPoint, int32_t, int32_t)
{
    Vtx_Append(vertices, start.x, start.y, 0);
}

// Closing means repeating the first point at the end: (0, 0), (10, 0), (10, 10) gains a fourth
// vertex at (0, 0). A list that already ends where it began is left alone, so calling this twice
// adds nothing the second time.
int closeByFirstPoint(SList* vertices)
{
    Vertex* first = Vtx_First(vertices);
    Vertex* last = Vtx_Last(vertices);
    // An empty list has no first or last vertex and stays empty. With a single vertex both
    // pointers name the same one, the coordinates match and nothing is added. A difference in one
    // coordinate is enough to need the closing vertex.
    if (first && last && (first->x != last->x || first->y != last->y))
        Vtx_Append(vertices, first->x, first->y, 0);
    // The answer is 1 in every case, also for an empty list, so it does not tell whether a vertex
    // was added.
    return 1;
}

// A text writer's answer while none is filled: the text (its last two arguments are out and size)
// emptied when it has room.
template <class... A>
char* emptiedText(A... args)
{
    // The tuple holds references to this function's own parameters, so it must not outlive the
    // call. The buffer and its size are found by counting from the end, which lets writers with
    // different leading arguments share this code: with five arguments they are numbers 3 and 4,
    // counted from 0. An entry whose last two arguments are not a char buffer and a size in that
    // order must not use this answer.
    auto all = std::forward_as_tuple(args...);
    char* out = std::get<sizeof...(A) - 2>(all);
    int size = std::get<sizeof...(A) - 1>(all);
    // The terminator needs one byte, so a size of zero or less leaves the buffer unwritten.
    if (out && size > 0)
        out[0] = '\0';
    // The caller's own pointer is handed back, as an empty text when there was room; a null buffer
    // comes back as null.
    return out;
}

// What a writer entry answers while no writer module filled it: a failure (1), no block, or an
// empty text.
template <class Entry>
struct NoWriter;

// Only this form has a body, so naming a member that is not a Service in NoWriter<decltype(...)>
// fails to compile. The match splits the entry's signature into result and arguments, and a
// changed signature in the table is followed here without an edit.
template <class R, class... A>
struct NoWriter<Service<R(A...)>> {
    // The function has exactly the entry's signature, which is why its address can be given to the
    // constructor as the default.
    static R answer(A... args)
    {
        // The choice is made at compile time, and the branches not taken are never instantiated;
        // emptiedText would not compile for entries without a buffer and size at the end. The
        // types are compared exactly, so a const char* result takes the last branch and gives
        // null. That branch needs a result that nullptr converts to, so an entry returning void or
        // a number other than int needs a default of its own.
        if constexpr (std::is_same_v<R, int>)
            return 1;
        else if constexpr (std::is_same_v<R, char*>)
            return emptiedText(args...);
        else
            return nullptr;
    }
};

} // namespace

// Each entry registers with this table under its name, with a flag and its default. The three
// marked kSvcOwn have defaults that call the model's own code; the rest are marked kSvcRequired.
// Some defaults answer with a value callers must tell apart from a real one: chooseDcode gives -1
// and chooseDrillLayer -2. findOrAddLayerOfType never searches: it ignores the type and appends a
// new layer on each call. Members are built in the order the class declares them, whatever the
// order here, and naming one inside decltype reads only its type.
ModelServices::ModelServices()
    : SvcTable("model"),
      updateLayerBar(*this, "updateLayerBar", kSvcRequired, [](Workspace*) {}),
      drawVertexList(*this, "drawVertexList", kSvcRequired, [](Workspace*, const SList*, const DrawAttr*, int) {}),
      textExtents(*this, "textExtents", kSvcRequired, textBoxOfPoints),
      fontGetByFile(*this, "fontGetByFile", kSvcRequired, [](Workspace*, const char*) -> FontRec* { return nullptr; }),
      fontFindByName(*this, "fontFindByName", kSvcRequired, [](Workspace*, const char*) -> FontRec* { return nullptr; }),
      fontGetByName(*this, "fontGetByName", kSvcRequired, [](Workspace*, const char*) -> FontRec* { return nullptr; }),
      fontNewSystemFileName(*this, "fontNewSystemFileName", kSvcRequired,
                            [](Workspace*, char* out, int size, int) {
                                // The name is emptied rather than left alone, so a caller that
                                // reads the buffer afterwards finds a terminated text and not
                                // whatever was there before.
                                if (out && size > 0)
                                    out[0] = '\0';
                            }),
      fontSetFileName(*this, "fontSetFileName", kSvcRequired, [](FontRec*, const char*) {}),
      fontLoad(*this, "fontLoad", kSvcRequired, [](Workspace*, FontRec*) { return 0; }),
      fontRelease(*this, "fontRelease", kSvcRequired, [](Workspace*, FontRec*) {}),
      getAperture(*this, "getAperture", kSvcRequired, [](Workspace*, int32_t) -> Aperture* { return nullptr; }),
      dcodeIsValidIndex(*this, "dcodeIsValidIndex", kSvcRequired,
                        [](Workspace*, int32_t index) { return index >= 0 && index < kDcodeCapacity ? 1 : 0; }),
      dcodeShortName(*this, "dcodeShortName", kSvcRequired, shortNameOfNumber),
      dcodeRotatedIndex(*this, "dcodeRotatedIndex", kSvcRequired, [](Workspace*, int32_t index, int32_t) { return index; }),
      apertureMinSize(*this, "apertureMinSize", kSvcRequired, smallerSize),
      chooseDcode(*this, "chooseDcode", kSvcRequired, [](Workspace*, UiWindow*, int, int32_t) { return -1; }),
      releaseCapDef(*this, "releaseCapDef", kSvcRequired, [](Workspace*, const CapDef*) {}),
      ncFreeElementList(*this, "ncFreeElementList", kSvcRequired, [](Workspace*, Layer*, SList**) {}),
      ncListHasData(*this, "ncListHasData", kSvcRequired, [](const SList*) { return 0; }),
      ncLayerHasDrillData(*this, "ncLayerHasDrillData", kSvcRequired, [](const Layer*) { return 0; }),
      ncEnteredFromPanel(*this, "ncEnteredFromPanel", kSvcRequired, [](const Workspace*) { return 0; }),
      ncFreeSymbolDrills(*this, "ncFreeSymbolDrills", kSvcRequired, [](SymbolDef*) {}),
      ncCopyElementList(*this, "ncCopyElementList", kSvcRequired, [](Workspace*, const SList*, SList*) {}),
      ncCopySymbolDrills(*this, "ncCopySymbolDrills", kSvcRequired, [](const SymbolDef*, SymbolDef*) {}),
      ncLinkPanelDrills(*this, "ncLinkPanelDrills", kSvcRequired, [](Workspace*) {}),
      ncClearPanelDrills(*this, "ncClearPanelDrills", kSvcRequired, [](Workspace*) {}),
      ncSetCurrentTable(*this, "ncSetCurrentTable", kSvcRequired, [](Workspace*, NcToolTable*) {}),
      panelRefreshImages(*this, "panelRefreshImages", kSvcRequired, [](Workspace*) {}),
      panelItems(*this, "panelItems", kSvcRequired, [](Workspace*) -> SList* { return nullptr; }),
      panelNodes(*this, "panelNodes", kSvcRequired, [](Workspace*) -> SList* { return nullptr; }),
      panelAttributes(*this, "panelAttributes", kSvcRequired, [](Workspace*) -> AttrList* { return nullptr; }),
      panelSymbolDefs(*this, "panelSymbolDefs", kSvcRequired,
                      [](Workspace*, void (*)(const SymbolDef*, void*), void*) {}),
      selectedAttributes(*this, "selectedAttributes", kSvcRequired, [](Workspace*) -> AttrList* { return nullptr; }),
      pickNetAt(*this, "pickNetAt", kSvcRequired, [](Workspace*, int32_t, int32_t) -> Net* { return nullptr; }),
      releasePick(*this, "releasePick", kSvcRequired, [](Workspace*) {}),
      itemExtents(*this, "itemExtents", kSvcRequired, [](Workspace*, const SelItem*, Box*) { return 0; }),
      transformItemList(*this, "transformItemList", kSvcOwn, mirrorOwnGeometry),
      transformNodeList(*this, "transformNodeList", kSvcRequired, [](Workspace*, SList*, int, double, int) {}),
      netDeleted(*this, "netDeleted", kSvcOwn,
                 [](Workspace* w, const Net* net) { DrcViol_OnNetDeleted(w, net ? net->name : nullptr); }),
      dropCompositeErrors(*this, "dropCompositeErrors", kSvcOwn,
                          [](Workspace* w, const Composite* c) {
                              // Without a composite there is no error group to address, so nothing
                              // is deleted. Otherwise Err_OnComposite turns the composite into the
                              // layer argument the error store expects, and the errors of all
                              // kinds filed under it go.
                              if (c)
                                  Err_DeleteAllKindsOnLayer(w, Err_OnComposite(c));
                          }),
      menuItemState(*this, "menuItemState", kSvcRequired, [](Workspace*, int, int) {}),
      updateTitle(*this, "updateTitle", kSvcRequired, [](Workspace*) {}),
      redrawAll(*this, "redrawAll", kSvcRequired, [](Workspace*) {}),
      fileTypeExtension(*this, "fileTypeExtension", kSvcRequired, [](Workspace*, int) { return ".gbr"; }),
      editTextFile(*this, "editTextFile", kSvcRequired, logTextFileRequest),
      activateLayer(*this, "activateLayer", kSvcRequired, becomeDrawingLayer),
      findOrAddLayerOfType(*this, "findOrAddLayerOfType", kSvcRequired,
                           [](Workspace*, LayerList* list, int, Layer*) { return Layer_AppendNew(list); }),
      layerDeleted(*this, "layerDeleted", kSvcRequired, [](Workspace*, const Layer*) {}),
      layerSetDialog(*this, "layerSetDialog", kSvcRequired, [](Workspace*, int32_t, int) { return 0; }),
      compositeDialog(*this, "compositeDialog", kSvcRequired, [](Workspace*) { return 0; }),
      chooseDrillLayer(*this, "chooseDrillLayer", kSvcRequired, [](Workspace*, UiWindow*, int32_t) { return -2; }),
      mergePolygonList(*this, "mergePolygonList", kSvcRequired, [](Workspace*, SList*) {}),
      fillPolygonList(*this, "fillPolygonList", kSvcRequired, [](Workspace*, SList*, const PolyFillParams*) {}),
      removeRedundantPads(*this, "removeRedundantPads", kSvcRequired,
                          [](Workspace*, int32_t, const char*, int) { return 0; }),
      buildPadstacksFromPads(*this, "buildPadstacksFromPads", kSvcRequired, [](Workspace*, int) { return 0; }),
      geomToItemsFine(*this, "geomToItemsFine", kSvcRequired, [](PEGeom, const DrawAttr*, int, SList*) {}),
      arcToChords(*this, "arcToChords", kSvcRequired, startPointOnly),
      closeVertexList(*this, "closeVertexList", kSvcRequired, closeByFirstPoint),
      releaseDisplayObject(*this, "releaseDisplayObject", kSvcRequired, [](Aperture*, void*) {}),
      releaseCachedObject(*this, "releaseCachedObject", kSvcRequired, [](Aperture*, SList*) {}),
      itemsToGeomList(*this, "itemsToGeomList", kSvcRequired, [](const SList*) -> SList* { return nullptr; }),
      gbrRoundComment(*this, "gbrRoundComment", kSvcRequired, NoWriter<decltype(gbrRoundComment)>::answer),
      gbrSquareComment(*this, "gbrSquareComment", kSvcRequired, NoWriter<decltype(gbrSquareComment)>::answer),
      gbrRectComment(*this, "gbrRectComment", kSvcRequired, NoWriter<decltype(gbrRectComment)>::answer),
      gbrRoundedRectComment(*this, "gbrRoundedRectComment", kSvcRequired,
                            NoWriter<decltype(gbrRoundedRectComment)>::answer),
      gbrOblongComment(*this, "gbrOblongComment", kSvcRequired, NoWriter<decltype(gbrOblongComment)>::answer),
      gbrDonutComment(*this, "gbrDonutComment", kSvcRequired, NoWriter<decltype(gbrDonutComment)>::answer),
      gbrOctagonComment(*this, "gbrOctagonComment", kSvcRequired, NoWriter<decltype(gbrOctagonComment)>::answer),
      gbrTargetComment(*this, "gbrTargetComment", kSvcRequired, NoWriter<decltype(gbrTargetComment)>::answer),
      gbrThermalComment(*this, "gbrThermalComment", kSvcRequired, NoWriter<decltype(gbrThermalComment)>::answer),
      gbrItemsComment(*this, "gbrItemsComment", kSvcRequired, NoWriter<decltype(gbrItemsComment)>::answer),
      gbrItemsMacro(*this, "gbrItemsMacro", kSvcRequired, NoWriter<decltype(gbrItemsMacro)>::answer),
      gbrThermalMacro(*this, "gbrThermalMacro", kSvcRequired, NoWriter<decltype(gbrThermalMacro)>::answer),
      gbrTargetMacro(*this, "gbrTargetMacro", kSvcRequired, NoWriter<decltype(gbrTargetMacro)>::answer),
      gbrMoireMacro(*this, "gbrMoireMacro", kSvcRequired, NoWriter<decltype(gbrMoireMacro)>::answer),
      gbrNoteMacroName(*this, "gbrNoteMacroName", kSvcRequired, NoWriter<decltype(gbrNoteMacroName)>::answer),
      gbrUniqueMacroName(*this, "gbrUniqueMacroName", kSvcRequired, NoWriter<decltype(gbrUniqueMacroName)>::answer),
      gbrRoundText(*this, "gbrRoundText", kSvcRequired, NoWriter<decltype(gbrRoundText)>::answer),
      gbrRectText(*this, "gbrRectText", kSvcRequired, NoWriter<decltype(gbrRectText)>::answer),
      gbrOblongText(*this, "gbrOblongText", kSvcRequired, NoWriter<decltype(gbrOblongText)>::answer),
      gbrDonutText(*this, "gbrDonutText", kSvcRequired, NoWriter<decltype(gbrDonutText)>::answer),
      gbrOctagonText(*this, "gbrOctagonText", kSvcRequired, NoWriter<decltype(gbrOctagonText)>::answer),
      gbrTargetMacroName(*this, "gbrTargetMacroName", kSvcRequired, NoWriter<decltype(gbrTargetMacroName)>::answer),
      contourRound(*this, "contourRound", kSvcRequired, NoWriter<decltype(contourRound)>::answer),
      contourSquare(*this, "contourSquare", kSvcRequired, NoWriter<decltype(contourSquare)>::answer),
      contourRect(*this, "contourRect", kSvcRequired, NoWriter<decltype(contourRect)>::answer),
      contourOblong(*this, "contourOblong", kSvcRequired, NoWriter<decltype(contourOblong)>::answer),
      contourDonut(*this, "contourDonut", kSvcRequired, NoWriter<decltype(contourDonut)>::answer),
      contourOctagon(*this, "contourOctagon", kSvcRequired, NoWriter<decltype(contourOctagon)>::answer),
      contourItems(*this, "contourItems", kSvcRequired, NoWriter<decltype(contourItems)>::answer),
      vtrRoundPadLimited(*this, "vtrRoundPadLimited", kSvcRequired, NoWriter<decltype(vtrRoundPadLimited)>::answer),
      vtrRoundPad(*this, "vtrRoundPad", kSvcRequired, NoWriter<decltype(vtrRoundPad)>::answer),
      vtrRectPad(*this, "vtrRectPad", kSvcRequired, NoWriter<decltype(vtrRectPad)>::answer),
      vtrOblongPad(*this, "vtrOblongPad", kSvcRequired, NoWriter<decltype(vtrOblongPad)>::answer),
      vtrAnnularPad(*this, "vtrAnnularPad", kSvcRequired, NoWriter<decltype(vtrAnnularPad)>::answer),
      vtrOtherPad(*this, "vtrOtherPad", kSvcRequired, NoWriter<decltype(vtrOtherPad)>::answer),
      vtrOutlinePad(*this, "vtrOutlinePad", kSvcRequired, NoWriter<decltype(vtrOutlinePad)>::answer),
      vlxRoundPad(*this, "vlxRoundPad", kSvcRequired, NoWriter<decltype(vlxRoundPad)>::answer),
      vlxSquarePad(*this, "vlxSquarePad", kSvcRequired, NoWriter<decltype(vlxSquarePad)>::answer),
      vlxOblongPad(*this, "vlxOblongPad", kSvcRequired, NoWriter<decltype(vlxOblongPad)>::answer),
      vlxFingerPad(*this, "vlxFingerPad", kSvcRequired, NoWriter<decltype(vlxFingerPad)>::answer),
      vlxOctagonPad(*this, "vlxOctagonPad", kSvcRequired, NoWriter<decltype(vlxOctagonPad)>::answer),
      vlxAnnularPad(*this, "vlxAnnularPad", kSvcRequired, NoWriter<decltype(vlxAnnularPad)>::answer),
      vlxCustomPad(*this, "vlxCustomPad", kSvcRequired, NoWriter<decltype(vlxCustomPad)>::answer),
      zrnRoundPad(*this, "zrnRoundPad", kSvcRequired, NoWriter<decltype(zrnRoundPad)>::answer),
      zrnRectPad(*this, "zrnRectPad", kSvcRequired, NoWriter<decltype(zrnRectPad)>::answer),
      zrnOvalPad(*this, "zrnOvalPad", kSvcRequired, NoWriter<decltype(zrnOvalPad)>::answer),
      zrnEllipsePad(*this, "zrnEllipsePad", kSvcRequired, NoWriter<decltype(zrnEllipsePad)>::answer),
      zrnTargetPad(*this, "zrnTargetPad", kSvcRequired, NoWriter<decltype(zrnTargetPad)>::answer),
      zrnThermalPad(*this, "zrnThermalPad", kSvcRequired, NoWriter<decltype(zrnThermalPad)>::answer),
      zrnOutlinePad(*this, "zrnOutlinePad", kSvcRequired, NoWriter<decltype(zrnOutlinePad)>::answer),
      gencadRoundPad(*this, "gencadRoundPad", kSvcRequired, NoWriter<decltype(gencadRoundPad)>::answer),
      gencadAnnularPad(*this, "gencadAnnularPad", kSvcRequired, NoWriter<decltype(gencadAnnularPad)>::answer),
      gencadRectPad(*this, "gencadRectPad", kSvcRequired, NoWriter<decltype(gencadRectPad)>::answer),
      gencadFingerPad(*this, "gencadFingerPad", kSvcRequired, NoWriter<decltype(gencadFingerPad)>::answer),
      gencadOctagonPad(*this, "gencadOctagonPad", kSvcRequired, NoWriter<decltype(gencadOctagonPad)>::answer),
      gencadHexagonPad(*this, "gencadHexagonPad", kSvcRequired, NoWriter<decltype(gencadHexagonPad)>::answer),
      gencadPolygonPad(*this, "gencadPolygonPad", kSvcRequired, NoWriter<decltype(gencadPolygonPad)>::answer),
      gencadSegmentsPad(*this, "gencadSegmentsPad", kSvcRequired, NoWriter<decltype(gencadSegmentsPad)>::answer),
      ipcItems(*this, "ipcItems", kSvcRequired, NoWriter<decltype(ipcItems)>::answer),
      ipcRect(*this, "ipcRect", kSvcRequired, NoWriter<decltype(ipcRect)>::answer),
      ipcOblong(*this, "ipcOblong", kSvcRequired, NoWriter<decltype(ipcOblong)>::answer),
      ipcDonut(*this, "ipcDonut", kSvcRequired, NoWriter<decltype(ipcDonut)>::answer),
      ipcOctagon(*this, "ipcOctagon", kSvcRequired, NoWriter<decltype(ipcOctagon)>::answer),
      ipcTarget(*this, "ipcTarget", kSvcRequired, NoWriter<decltype(ipcTarget)>::answer),
      ipcThermal(*this, "ipcThermal", kSvcRequired, NoWriter<decltype(ipcThermal)>::answer),
      dxfItems(*this, "dxfItems", kSvcRequired, NoWriter<decltype(dxfItems)>::answer),
      dxfRoundFlash(*this, "dxfRoundFlash", kSvcRequired, NoWriter<decltype(dxfRoundFlash)>::answer),
      dxfRectFlash(*this, "dxfRectFlash", kSvcRequired, NoWriter<decltype(dxfRectFlash)>::answer),
      dxfOblongFlash(*this, "dxfOblongFlash", kSvcRequired, NoWriter<decltype(dxfOblongFlash)>::answer),
      dxfDonutFlash(*this, "dxfDonutFlash", kSvcRequired, NoWriter<decltype(dxfDonutFlash)>::answer),
      dxfTargetFlash(*this, "dxfTargetFlash", kSvcRequired, NoWriter<decltype(dxfTargetFlash)>::answer),
      dxfSolid(*this, "dxfSolid", kSvcRequired, NoWriter<decltype(dxfSolid)>::answer)
{
}

namespace {

// Process-wide: the model's one services table, filled once at start-up.
ModelServices g_services;

} // namespace

// Callers share one object by reference, so an entry filled through it changes the behaviour for
// every later caller. The table is a global built before main starts, and the language sets no
// order between globals of different source files; initialisers of other globals must therefore
// not rely on it.
ModelServices& Model_Services() { return g_services; }
