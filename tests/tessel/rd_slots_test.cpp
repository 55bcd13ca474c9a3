// Every accessor that answers a reference owns its result slot: two that shared one would
// overwrite each other's answer while a caller still holds it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "pi_design.h"
#include "tessel/rd_design_info.h"
#include "tessel/rd_design_settings.h"
#include "tessel/rd_layer.h"
#include "tessel/rd_net.h"
#include "tessel/rd_query.h"
#include "tessel/rd_route.h"
#include "tessel/rd_compdefn.h"
#include "tessel/rd_component.h"
#include "tessel/rd_comppin.h"
#include "tessel/rd_evalpad.h"
#include "tessel/rd_packalt.h"
#include "tessel/rd_package.h"
#include "tessel/rd_part.h"
#include "tessel/rd_padcode.h"
#include "tessel/rd_padshape.h"
#include "tessel/rd_taper.h"
#include "tessel/rd_tech.h"
#include "tessel/rd_techrules.h"
#include "tessel/rd_via.h"
#include "tessel/rd_copper.h"
#include "tessel/rd_figure.h"
#include "tessel/rd_font.h"
#include "tessel/rd_symbol.h"
#include "tessel/rd_text.h"

namespace {

using DesignRef = ObjectRef* (*)(PiReader&, int32_t*);
using ObjectRefOf = ObjectRef* (*)(PiReader&, const ObjectRef*, int32_t*);
using ObjectRefOnLayer = ObjectRef* (*)(PiReader&, const ObjectRef*, const ObjectRef*, int32_t*);

// Calls each listed accessor once and records the address it answers, whatever that reference
// holds. An address that is already recorded means two accessors write to one place. This works
// with an empty reference because an accessor that refuses its argument still answers its own
// slot, cleared, instead of null. An accessor is covered only once it has a row in the table of
// its signature, and it must have no more than one: listed twice, it would be reported as sharing
// with itself.
TEST(RdSlots, NoTwoReferenceAccessorsShareAResultSlot) {
    // One design stays open through all the claims. Addresses can only be compared while
    // everything they point to is alive; after a close the same memory could be handed out again
    // and look like a shared slot.
    PiDesign d(PiTest_Routes());
    ASSERT_EQ(d.status, 0);
    // Passed because the signatures ask for it. It is not checked, as most of the calls below are
    // expected to fail.
    int32_t s = 0;
    // Holds no object, so no accessor needs an object of its own kind in the fixture to take part.
    const ObjectRef none{};
    const int32_t kinds[] = {1067, 0};
    // Keyed by address and not by content: many of these answers are cleared references that
    // compare equal although their slots differ.
    std::map<const ObjectRef*, std::string> owners;
    auto claim = [&](const ObjectRef* slot, const std::string& name) {
        // emplace adds an entry only for a new key. Otherwise it changes nothing and at points to
        // the entry already there, so the message can name both accessors. If
        // RdRoute_GetEndTerminal answered in the slot of RdRoute_GetStartTerminal, which stands
        // earlier in the table, the text would read "RdRoute_GetEndTerminal shares its slot with
        // RdRoute_GetStartTerminal".
        const auto [at, fresh] = owners.emplace(slot, name);
        // An expectation and not an assertion, so one run reports every clash. A third accessor on
        // the same slot is again named beside the first one, which keeps the entry.
        EXPECT_TRUE(fresh) << name << " shares its slot with " << at->second;
    };
    // Accessors that ask the design itself and so take no reference. The name stands beside the
    // function because a function pointer cannot give its own name for the message.
    const std::pair<DesignRef, const char*> designRefs[] = {
        {RdDesign_GetTechnology, "RdDesign_GetTechnology"},     {RdDesign_GetDimParams, "RdDesign_GetDimParams"},
        {RdDesign_GetPPHatch, "RdDesign_GetPPHatch"},           {RdDesign_GetInputUnits, "RdDesign_GetInputUnits"},
        {RdDesign_GetOutputUnits, "RdDesign_GetOutputUnits"},   {RdDesign_GetBareBoardArea, "RdDesign_GetBareBoardArea"},
        {RdDesign_GetCurRouteArea, "RdDesign_GetCurRouteArea"}, {RdDesign_GetGlbRouteArea, "RdDesign_GetGlbRouteArea"},
        {RdDesign_GetTopPlaceArea, "RdDesign_GetTopPlaceArea"}, {RdDesign_GetBotPlaceArea, "RdDesign_GetBotPlaceArea"},
        {RdDesign_GetGlbPlaceArea, "RdDesign_GetGlbPlaceArea"}, {RdDesign_GetTopMatrix, "RdDesign_GetTopMatrix"},
        {RdDesign_GetBotMatrix, "RdDesign_GetBotMatrix"},       {RdDesign_GetCurrentLayer, "RdDesign_GetCurrentLayer"},
        {RdDesign_GetFirstWorkLayer, "RdDesign_GetFirstWorkLayer"},
        {RdDesign_GetSecondWorkLayer, "RdDesign_GetSecondWorkLayer"},
    };
    // Every loop and single call of this test claims into the same map, so an accessor of the
    // design is also held against those of layers, routes, pins and the rest.
    for (const auto& [get, name] : designRefs) claim(get(d.r, &s), name);
    // The next three have signatures of their own that fit no table, so they are claimed one by
    // one. Whether they find anything does not matter here; only the address counts.
    claim(RdDesign_GetColorSetting(d.r, RD_COLOR_FIRST, &s), "RdDesign_GetColorSetting");
    claim(RdDesign_FindNetBySignalName(d.r, "clock", &s), "RdDesign_FindNetBySignalName");
    claim(RdObj_GetOwnerOfKind(d.r, &none, kinds, &s), "RdObj_GetOwnerOfKind");
    // Accessors that take one reference. Namesakes on different kinds of object, such as
    // RdVia_GetPadCode, RdTestpoint_GetPadCode and RdBondPad_GetPadCode, need a row each: they are
    // separate functions, and a caller may hold the answers of all three at once. The order of the
    // rows only decides which of two clashing names is reported as the earlier owner.
    const std::pair<ObjectRefOf, const char*> objectRefs[] = {
        {RdLayer_GetPlaneSignal, "RdLayer_GetPlaneSignal"},       {RdLayer_GetMaterial, "RdLayer_GetMaterial"},
        {RdLayer_GetTechnology, "RdLayer_GetTechnology"},         {RdLayer_GetSwapLayer, "RdLayer_GetSwapLayer"},
        {RdDesign_GetLayerSppOutline, "RdDesign_GetLayerSppOutline"},
        {RdNet_GetSignal, "RdNet_GetSignal"},                     {RdPinRef_GetPin, "RdPinRef_GetPin"},
        {RdPinRef_GetOwner, "RdPinRef_GetOwner"},                 {RdVia_GetOwner, "RdVia_GetOwner"},
        {RdRoute_GetLayer, "RdRoute_GetLayer"},                   {RdRoute_GetPathFigure, "RdRoute_GetPathFigure"},
        {RdRoute_GetStartTerminal, "RdRoute_GetStartTerminal"},   {RdRoute_GetEndTerminal, "RdRoute_GetEndTerminal"},
        {RdRoute_GetOwner, "RdRoute_GetOwner"},                   {RdVia_GetPadCode, "RdVia_GetPadCode"},
        {RdVia_GetTopLayer, "RdVia_GetTopLayer"},                 {RdVia_GetBottomLayer, "RdVia_GetBottomLayer"},
        {RdVia_GetPadList, "RdVia_GetPadList"},                   {RdTestpoint_GetPadCode, "RdTestpoint_GetPadCode"},
        {RdTestpoint_GetTopLayer, "RdTestpoint_GetTopLayer"},     {RdTestpoint_GetBottomLayer, "RdTestpoint_GetBottomLayer"},
        {RdTestpoint_GetPadList, "RdTestpoint_GetPadList"},       {RdTestpoint_GetNet, "RdTestpoint_GetNet"},
        {RdBondPad_GetNet, "RdBondPad_GetNet"},
        {RdStdPad_GetFigure, "RdStdPad_GetFigure"},
        {RdTech_GetTopSurfLayer, "RdTech_GetTopSurfLayer"},
        {RdTech_GetBotSurfLayer, "RdTech_GetBotSurfLayer"},
        {RdTech_GetTopElecLayer, "RdTech_GetTopElecLayer"},
        {RdTech_GetBotElecLayer, "RdTech_GetBotElecLayer"},
        {RdTech_GetResistor, "RdTech_GetResistor"},
        {RdTech_GetDrillDrawFont, "RdTech_GetDrillDrawFont"},
        {RdPadCode_GetTechnology, "RdPadCode_GetTechnology"},
        {RdPadAssign_GetLayer, "RdPadAssign_GetLayer"},
        {RdPadAssign_GetShape, "RdPadAssign_GetShape"},
        {RdEvalPad_GetLayer, "RdEvalPad_GetLayer"},
        {RdEvalPad_GetFlash, "RdEvalPad_GetFlash"},
        {RdPadTaper_GetLayer, "RdPadTaper_GetLayer"},
        {RdBondPad_GetPadCode, "RdBondPad_GetPadCode"},
        {RdBondPad_GetTopLayer, "RdBondPad_GetTopLayer"},
        {RdBondPad_GetBottomLayer, "RdBondPad_GetBottomLayer"},
        {RdBondPad_GetCompPin, "RdBondPad_GetCompPin"},
        {RdBondPad_GetPadList, "RdBondPad_GetPadList"},
        {RdPackAltTerm_GetPackAlt, "RdPackAltTerm_GetPackAlt"},
        {RdPackAltTerm_GetPackTerm, "RdPackAltTerm_GetPackTerm"},
        {RdPackAltTerm_GetPadCode, "RdPackAltTerm_GetPadCode"},
        {RdPart_GetSubElem, "RdPart_GetSubElem"},
        {RdPart_GetPackage, "RdPart_GetPackage"},
        {RdPart_GetCategory, "RdPart_GetCategory"},
        {RdPartTerm_GetPart, "RdPartTerm_GetPart"},
        {RdPartTerm_GetPackTerm, "RdPartTerm_GetPackTerm"},
        {RdPackAlt_GetPackage, "RdPackAlt_GetPackage"},
        {RdComp_GetSubcircuitGroup, "RdComp_GetSubcircuitGroup"},
        {RdCompCopper_GetFigure, "RdCompCopper_GetFigure"},
        {RdCompCopper_GetLayer, "RdCompCopper_GetLayer"},
        {RdCompCopper_GetOwner, "RdCompCopper_GetOwner"},
        {RdComp_GetPart, "RdComp_GetPart"},
        {RdComp_GetPackAlt, "RdComp_GetPackAlt"},
        {RdComp_GetPackage, "RdComp_GetPackage"},
        {RdComp_GetCategory, "RdComp_GetCategory"},
        {RdComp_GetSymClear, "RdComp_GetSymClear"},
        {RdComp_GetSymDra, "RdComp_GetSymDra"},
        {RdComp_GetSymPlace, "RdComp_GetSymPlace"},
        {RdComp_GetSymProfile, "RdComp_GetSymProfile"},
        {RdComp_GetSymSilk, "RdComp_GetSymSilk"},
        {RdComp_GetSymTra, "RdComp_GetSymTra"},
        {RdComp_GetSymVra, "RdComp_GetSymVra"},
        {RdComp_GetThermalBox, "RdComp_GetThermalBox"},
        {RdPin_GetComponent, "RdPin_GetComponent"},
        {RdPin_GetPartTerm, "RdPin_GetPartTerm"},
        {RdPin_GetPackAltTerm, "RdPin_GetPackAltTerm"},
        {RdPin_GetPackTerm, "RdPin_GetPackTerm"},
        {RdPin_GetPadCode, "RdPin_GetPadCode"},
        {RdPin_GetPadList, "RdPin_GetPadList"},
        {RdPin_GetNet, "RdPin_GetNet"},
        {RdPin_GetSignal, "RdPin_GetSignal"},
        {RdFig_GetFilledGeometry, "RdFig_GetFilledGeometry"},
        {RdFig_GetPathGeometry, "RdFig_GetPathGeometry"},
        {RdAnnoFig_GetLayer, "RdAnnoFig_GetLayer"},
        {RdAnnoFig_GetFigure, "RdAnnoFig_GetFigure"},
        {RdArea_GetFigure, "RdArea_GetFigure"},
        {RdText_GetFont, "RdText_GetFont"},
        {RdText_GetLayer, "RdText_GetLayer"},
        {RdSymText_GetFont, "RdSymText_GetFont"},
        {RdAttr_GetOwner, "RdAttr_GetOwner"},
        {RdAttr_GetFont, "RdAttr_GetFont"},
        {RdAttr_GetLayer, "RdAttr_GetLayer"},
        {RdSym_GetLayer, "RdSym_GetLayer"},
        {RdSym_GetSymbol, "RdSym_GetSymbol"},
        {RdSymData_GetGlobalLayer, "RdSymData_GetGlobalLayer"},
        {RdSymData_GetLayer, "RdSymData_GetLayer"},
        {RdSymFig_GetFigure, "RdSymFig_GetFigure"},
        {RdSubFont_GetFontSymbol, "RdSubFont_GetFontSymbol"},
        {RdCopper_GetSignal, "RdCopper_GetSignal"},
        {RdCopper_GetFigure, "RdCopper_GetFigure"},
        {RdCopper_GetLayer, "RdCopper_GetLayer"},
        {RdCopper_GetPartialPlane, "RdCopper_GetPartialPlane"},
        {RdHatch_GetLayer, "RdHatch_GetLayer"},
        {RdHatch_GetBoundary, "RdHatch_GetBoundary"},
        {RdIsland_GetGeometry, "RdIsland_GetGeometry"},
        {RdCopHatch_GetSignal, "RdCopHatch_GetSignal"},
        {RdCopHatch_GetPartialPlane, "RdCopHatch_GetPartialPlane"},
        {RdPlane_GetFigure, "RdPlane_GetFigure"},
        {RdPlane_GetSignal, "RdPlane_GetSignal"},
        {RdPlane_GetLayer, "RdPlane_GetLayer"},
    };
    // The slot is claimed straight from the call, and the reference behind it is never read. That
    // a later call may clear or refill a slot therefore does no harm here.
    for (const auto& [get, name] : objectRefs) claim(get(d.r, &none, &s), name);
    // These take a second reference, for the layer, and so do not fit the table above. They get
    // the empty reference for both arguments.
    const std::pair<ObjectRefOnLayer, const char*> onLayer[] = {
        {RdVia_GetPadOnLayer, "RdVia_GetPadOnLayer"}, {RdTestpoint_GetPadOnLayer, "RdTestpoint_GetPadOnLayer"},
        {RdBondPad_GetPadOnLayer, "RdBondPad_GetPadOnLayer"}, {RdPin_GetPadOnLayer, "RdPin_GetPadOnLayer"}};
    using SidedRef = ObjectRef* (*)(PiReader&, const ObjectRef*, int32_t, int32_t*);
    // These take a side number after the reference. Though each picks a symbol by side, it is
    // listed once, like the others.
    const std::pair<SidedRef, const char*> sided[] = {
        {RdPackAlt_GetSymClear, "RdPackAlt_GetSymClear"},     {RdPackAlt_GetSymDra, "RdPackAlt_GetSymDra"},
        {RdPackAlt_GetSymPlace, "RdPackAlt_GetSymPlace"},     {RdPackAlt_GetSymProfile, "RdPackAlt_GetSymProfile"},
        {RdPackAlt_GetSymSilk, "RdPackAlt_GetSymSilk"},       {RdPackAlt_GetSymTra, "RdPackAlt_GetSymTra"},
        {RdPackAlt_GetSymVra, "RdPackAlt_GetSymVra"},         {RdPackAlt_GetThermalBox, "RdPackAlt_GetThermalBox"}};
    // One side is enough. Claiming the other side too would report an accessor against itself if
    // it answers both sides from one slot, which the rule allows: it only keeps different
    // accessors apart.
    for (const auto& [get, name] : sided) claim(get(d.r, &none, RD_SIDE_TOP, &s), name);
    for (const auto& [get, name] : onLayer) claim(get(d.r, &none, &none, &s), name);
    // Also on its own, as it takes the name of an attribute. It comes last, so a clash with any
    // accessor above is reported under its name.
    claim(RdLabel_FindAttr(d.r, &none, "value", &s), "RdLabel_FindAttr");
}

// The same for the text accessors: each copies its answer into a text buffer of its own (an answer
// that is a constant text is no buffer and takes no part).
TEST(RdSlots, NoTwoTextAccessorsShareABuffer) {
    // The buffers belong to the reader, so all text accessors have to be asked through this one
    // for their buffers to be comparable.
    PiDesign d(PiTest_Routes());
    ASSERT_EQ(d.status, 0);
    int32_t s = 0;
    const ObjectRef none{};
    // Keyed by the buffer's index in the reader and not by the text's address. A string may move
    // its storage when it is given a longer text, so an address noted earlier could go stale; the
    // index stays the same and also tells in the message which buffer is meant.
    std::map<size_t, std::string> owners;
    // Has to run right after the accessor, while the pointer still belongs to the buffer as it is
    // now. The calls below ensure this by passing the answer straight in.
    auto claim = [&](const char* text, const std::string& name) {
        // Compares pointers and not characters: with an empty reference many texts may be equal,
        // and equal texts in different buffers are no clash. A pointer that matches no buffer
        // claims nothing.
        for (size_t i = 0; i < d.r.texts.size(); ++i)
            if (text == d.r.texts[i].c_str()) {
                // As an example, the first accessor found to answer from buffer 3 is entered under
                // 3. The next one that matches 3 is not entered, and the failure names buffer 3
                // and both accessors.
                const auto [at, fresh] = owners.emplace(i, name);
                EXPECT_TRUE(fresh) << name << " shares text buffer " << i << " with " << at->second;
            }
    };
    using ObjectText = const char* (*)(PiReader&, const ObjectRef*, int32_t*);
    using DesignText = const char* (*)(PiReader&, int32_t*);
    // Text accessors that take one reference, whatever kind of object they read. As in the other
    // test, a new one is covered only when it gets a row, and it should appear once.
    const std::pair<ObjectText, const char*> objectTexts[] = {
        {RdComp_GetPartDescription, "RdComp_GetPartDescription"},
        {RdComp_GetPartDetailName, "RdComp_GetPartDetailName"},
        {RdComp_GetPartPrefix, "RdComp_GetPartPrefix"},
        {RdComp_GetSymbolName, "RdComp_GetSymbolName"},
        {RdComp_GetSubcircuitDesignName, "RdComp_GetSubcircuitDesignName"},
        {RdComp_GetSubcircuitVersionName, "RdComp_GetSubcircuitVersionName"},
        {RdPin_GetFullName, "RdPin_GetFullName"},
        {RdFlash_GetShapeName, "RdFlash_GetShapeName"},
        {RdChar_GetString, "RdChar_GetString"},
        {RdLayer_GetPlaneSignalName, "RdLayer_GetPlaneSignalName"},
        {RdPack_GetSymbolName, "RdPack_GetSymbolName"},
        {RdPackAlt_GetSymbolName, "RdPackAlt_GetSymbolName"},
        {RdPadCode_GetDrillName, "RdPadCode_GetDrillName"},
        {RdPadCode_GetDrillLetter, "RdPadCode_GetDrillLetter"},
        {RdPadCode_GetDrillSymbolName, "RdPadCode_GetDrillSymbolName"},
        {RdPadShape_GetName, "RdPadShape_GetName"},
        {RdPart_GetDescription, "RdPart_GetDescription"},
        {RdPart_GetDetailName, "RdPart_GetDetailName"},
        {RdPart_GetPrefix, "RdPart_GetPrefix"},
        {RdPart_GetSymbolName, "RdPart_GetSymbolName"},
        {RdPartTerm_GetRequiredSignal, "RdPartTerm_GetRequiredSignal"},
        {RdPartTerm_GetInnerNetName, "RdPartTerm_GetInnerNetName"},
        {RdTech_GetBoardTechName, "RdTech_GetBoardTechName"},
        {RdTech_GetPackTechName, "RdTech_GetPackTechName"},
        {RdTech_GetPadTechName, "RdTech_GetPadTechName"},
        {RdTech_GetDefaultTopAlternate, "RdTech_GetDefaultTopAlternate"},
        {RdTech_GetDefaultBotAlternate, "RdTech_GetDefaultBotAlternate"},
        {RdText_GetString, "RdText_GetString"},
        {RdSymText_GetString, "RdSymText_GetString"},
        {RdAttr_GetValue, "RdAttr_GetValue"},
        {RdNamed_GetName, "RdNamed_GetName"},
    };
    // Asked with the empty reference, so what is compared is where an accessor puts its answer
    // when it has no object to read.
    for (const auto& [get, name] : objectTexts) claim(get(d.r, &none, &s), name);
    // These take no reference and answer from the open design, so their texts can be real ones;
    // that makes no difference to a check of buffers.
    const std::pair<DesignText, const char*> designTexts[] = {
        {RdDesign_GetProgName, "RdDesign_GetProgName"},
        {RdDesign_GetProgIssue, "RdDesign_GetProgIssue"},
        {RdDesign_GetProgOwner, "RdDesign_GetProgOwner"},
        {RdDesign_GetJobFile, "RdDesign_GetJobFile"},
        {RdDesign_GetJobName, "RdDesign_GetJobName"},
        {RdDesign_GetJobDesc, "RdDesign_GetJobDesc"},
        {RdDesign_GetTimestampText, "RdDesign_GetTimestampText"},
        {RdDesign_GetPaperName, "RdDesign_GetPaperName"},
    };
    // Uses the same map as the object texts, so a text of the design may not share a buffer with a
    // text of an object either.
    for (const auto& [get, name] : designTexts) claim(get(d.r, &s), name);
}

} // namespace
