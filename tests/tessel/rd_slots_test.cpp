// Every accessor that answers a reference keeps it in a slot of its own, so that a caller holding
// one answer can ask another accessor without losing it.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "rd_board_a.h"
#include "tessel/rd_copper.h"
#include "tessel/rd_design_info.h"
#include "tessel/rd_design_settings.h"
#include "tessel/rd_figure.h"
#include "tessel/rd_font.h"
#include "tessel/rd_layer.h"
#include "tessel/rd_symbol.h"
#include "tessel/rd_text.h"

namespace {

using RdSlotAccessor = ObjectRef* (*)(PiReader&, const ObjectRef*, int32_t*);

TEST_F(RdBoardA, EveryReferenceAccessorHasItsOwnSlot) {
    const RdSlotAccessor accessors[] = {
        RdFig_GetFilledGeometry, RdFig_GetPathGeometry, RdAnnoFig_GetLayer, RdAnnoFig_GetFigure, RdArea_GetFigure,
        RdText_GetFont, RdText_GetLayer, RdSymText_GetFont, RdAttr_GetOwner, RdAttr_GetFont, RdAttr_GetLayer,
        RdSym_GetLayer, RdSym_GetSymbol, RdSymData_GetGlobalLayer, RdSymData_GetLayer, RdSymFig_GetFigure,
        RdSubFont_GetFontSymbol, RdCopper_GetSignal, RdCopper_GetFigure, RdCopper_GetLayer, RdCopper_GetPartialPlane,
        RdHatch_GetLayer, RdHatch_GetBoundary, RdIsland_GetGeometry, RdCopHatch_GetSignal, RdCopHatch_GetPartialPlane,
        RdPlane_GetFigure, RdPlane_GetSignal, RdPlane_GetLayer,
        RdLayer_GetMaterial, RdLayer_GetTechnology, RdLayer_GetPlaneSignal, RdLayer_GetSwapLayer,
        RdDesign_GetLayerSppOutline,
    };
    int32_t status = 0;
    std::vector<ObjectRef*> slots;
    for (RdSlotAccessor get : accessors) slots.push_back(get(d.r, nullptr, &status));
    const int32_t kinds[] = {0};
    slots.push_back(RdLabel_FindAttr(d.r, nullptr, "x", &status));
    slots.push_back(RdObj_GetOwnerOfKind(d.r, nullptr, kinds, &status));
    for (auto get : {RdDesign_GetTechnology, RdDesign_GetDimParams, RdDesign_GetPPHatch, RdDesign_GetInputUnits,
                     RdDesign_GetOutputUnits, RdDesign_GetBareBoardArea, RdDesign_GetCurRouteArea, RdDesign_GetGlbRouteArea,
                     RdDesign_GetTopPlaceArea, RdDesign_GetBotPlaceArea, RdDesign_GetGlbPlaceArea, RdDesign_GetTopMatrix,
                     RdDesign_GetBotMatrix, RdDesign_GetCurrentLayer, RdDesign_GetFirstWorkLayer,
                     RdDesign_GetSecondWorkLayer})
        slots.push_back(get(d.r, &status));
    const std::set<ObjectRef*> distinct(slots.begin(), slots.end());
    EXPECT_EQ(distinct.size(), slots.size());
}

} // namespace
