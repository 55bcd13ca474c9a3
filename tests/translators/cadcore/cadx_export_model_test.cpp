// The export model: decals shared by equal pin pads, generated reference designators, group
// names, pads taken from free flashes, layer names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "journal/undo_journal.h"
#include "core/text_style_rec.h"
#include "model/comp.h"
#include "model/units.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/workspace.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "core/msg_catalog.h"
#include "support/test_paths.h"
#include "translators/cadcore/cadx_export_model.h"

namespace {

// Each test builds a small design, runs the export model over it and checks the names and sharing
// that result. The fixture supplies a workspace with two layers, one 20000 by 10000 rectangle
// aperture and the part RES. Tests place components first and then begin the model for a format.
// Some go on to build the part decals, others ask directly for pad, via or layer names. The device
// name checks work on the workspace alone and need no model. Records in the model point back at
// components and layers of the design, so both must exist while the model is read.
class CadxExportModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without the
        // catalog's texts.
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ap_RegisterModule();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        top_ = Layer_GetOrCreate(w_->layers, 0);
        Layer_SetType(top_, kLayerTypeTop);
        mask_ = Layer_GetOrCreate(w_->layers, 1);
        Layer_SetType(mask_, 11);
        Aperture* ap = Ap_NewOfType(kApTypeRectangle);
        ap->SetSizeX(20000);
        ap->SetSizeY(10000);
        // The tests refer to the aperture by this table index, because the object it was added
        // from is deleted on the next line.
        rect_ = Dcode_Add(Dcode_TableOf(w_), ap);
        Ap_Delete(ap);
        part_ = Part_Add(Dsn_Of(w_)->partLibs[0], "RES");
    }
    void TearDown() override
    {
        // The model goes before the workspace: its records hold pointers to components and layers
        // that belong to the workspace.
        Cadx_FreeExportModel(&model_);
        Ws_Destroy(w_);
        Msg_CloseCatalog();
    }
    // Places a component with two equal single pads at -10000 and 10000 in its own coordinates. As
    // pads and aperture are the same each time, two components differ just in part, rotation,
    // designator and position.
    PlacedComp* place(PartDef* part, double rotation, const char* refdes)
    {
        // The count goes up before it is used, so the first component stands at x 100000, the
        // second at 200000, and none lie on top of each other.
        PlacedComp* c = Comp_Create(w_, Comp_DesignList(w_), part, 100000 * ++placed_, 0, rotation, 0, nullptr, nullptr);
        Comp_SetRefdes(c, refdes);
        Pin_Create(w_, c->pins, nullptr, -10000, 0, kPinSinglePad, rect_, 0, "1");
        Pin_Create(w_, c->pins, nullptr, 10000, 0, kPinSinglePad, rect_, 0, "2");
        return c;
    }
    // Lists the names in the model's own order, group by group, so a comparison with a fixed list
    // checks the order as well as the names.
    std::vector<std::string> variantNames() const
    {
        std::vector<std::string> names;
        for (const CadxPartGroup& g : model_.groups)
            for (const CadxVariant& v : g.variants)
                names.push_back(v.name);
        return names;
    }
    std::string refdesOf(const PlacedComp* c) const
    {
        const CadxComponentRecord* r = Cadx_ComponentRecord(&model_, c);
        return r ? r->refdes : "<none>";
    }

    Workspace* w_ = nullptr;
    Layer* top_ = nullptr;
    Layer* mask_ = nullptr;
    int32_t rect_ = -1;
    PartDef* part_ = nullptr;
    int placed_ = 0;
    CadxExportModel model_;
};

// Four placements give three decals: 0 and 90 degrees have one each, while 10.2 and 10.7 both lose
// their fraction and share the one for 10. Rounding to the nearest degree would have split them
// into 10 and 11.
TEST_F(CadxExportModelTest, RotationInWholeDegreesDecidesTheDecal)
{
    place(part_, 0.0, "R1");
    place(part_, 90.0, "R2");
    place(part_, 10.2, "R3");
    place(part_, 10.7, "R4");
    Cadx_BeginExportModel(w_, &model_, kCadxGencad, 21);
    ASSERT_EQ(Cadx_BuildPartDecals(&model_), 0);
    // New variants go to the front of the group, so front() is RES_2, the 10 degree decal that
    // holds R3 and R4.
    EXPECT_EQ(variantNames(), (std::vector<std::string> {"RES_2", "RES_1", "RES"})) << "newest first";
    ASSERT_EQ(model_.groups.size(), 1u);
    EXPECT_EQ(model_.groups.front().variants.front().comps.size(), 2u) << "10.2 and 10.7 are both 10 degrees";
}

// An empty designator and the literal text RefDes both count as missing. The new names take the
// prefix CM and the first free number: CM1 belongs to a placed component, so the two get CM2 and
// CM3.
TEST_F(CadxExportModelTest, MissingReferenceDesignatorsAreGenerated)
{
    PlacedComp* used = place(part_, 0.0, "CM1");
    PlacedComp* none = place(part_, 0.0, "");
    PlacedComp* placeholder = place(part_, 0.0, "RefDes");
    Cadx_BeginExportModel(w_, &model_, kCadxGencad, 21);
    Cadx_BuildPartDecals(&model_);
    EXPECT_EQ(refdesOf(used), "CM1");
    EXPECT_EQ(refdesOf(none), "CM2") << "CM1 is taken";
    EXPECT_EQ(refdesOf(placeholder), "CM3");
    EXPECT_EQ(Cadx_RefdesPrefixOfGroup(&model_.groups.front()), "CM");
}

// Checks the lookup by component against a plain walk over groups, variants and records, which is
// slow but plainly right. Pointers are compared, so an equal copy of a record would not pass.
TEST_F(CadxExportModelTest, RecordsAndGroupsAreFoundAsAWalkOfTheModelFindsThem)
{
    PartDef* cap = Part_Add(Dsn_Of(w_)->partLibs[0], "CAP");
    std::vector<PlacedComp*> comps;
    // Indexes 0, 3, 6 and 9 are CAP and the other eight RES; odd indexes are turned by 90 degrees,
    // so both parts get two variants. Most designators are the duplicate X, index 4 has a
    // lower-case cm2 and index 7 has none.
    for (int i = 0; i < 12; ++i)
        comps.push_back(place(i % 3 == 0 ? cap : part_, i % 2 ? 90.0 : 0.0, i == 4 ? "cm2" : i == 7 ? "" : "X"));
    // Comp_New is not given the design's component list, so the build does not meet this
    // component. The test must therefore destroy it itself at the end.
    PlacedComp* outside = Comp_New(w_, cap, 0, 0, 0.0, 0, nullptr, nullptr);
    Cadx_BeginExportModel(w_, &model_, kCadxGencad, 21);
    ASSERT_EQ(Cadx_BuildPartDecals(&model_), 0);
    for (PlacedComp* c : comps) {
        // The first match is kept, so the lookup has to agree with the first record in the order
        // of the model.
        const CadxComponentRecord* walked = nullptr;
        const CadxPartGroup* walkedGroup = nullptr;
        for (const CadxPartGroup& g : model_.groups)
            for (const CadxVariant& v : g.variants)
                for (const CadxComponentRecord& r : v.comps)
                    if (r.comp == c && !walked) {
                        walked = &r;
                        walkedGroup = &g;
                    }
        const CadxPartGroup* group = nullptr;
        EXPECT_EQ(Cadx_ComponentRecordOfGroup(&model_, c, &group), walked);
        EXPECT_EQ(group, walkedGroup);
        // Without this check a component missing from both searches would pass, since null equals
        // null above.
        ASSERT_NE(walked, nullptr);
        EXPECT_EQ(group->part, Comp_GetPartDef(c));
    }
    EXPECT_EQ(refdesOf(comps[7]), "CM1") << "the generated name";
    const CadxPartGroup* group = nullptr;
    // The record and the group are found separately: the record needs the component itself, the
    // group just its part. That is why group is filled although the result is null.
    EXPECT_EQ(Cadx_ComponentRecordOfGroup(&model_, outside, &group), nullptr) << "not in the design's list";
    ASSERT_NE(group, nullptr) << "but its part has a group";
    EXPECT_EQ(group->part, cap);
    // Names of records are taken whatever their case: cm2 and CM1 are, CM3 is free.
    int counter = 1;
    // The search starts at the counter: CM1 is the name generated for index 7, CM2 collides with
    // cm2 when case is ignored, and CM3 is free.
    EXPECT_EQ(Cadx_UniqueRefdes(&model_, "CM", &counter), "CM3");
    // The counter is left one past the number used, so a following call would go on at 4 instead
    // of trying 1 to 3 again.
    EXPECT_EQ(counter, 4);
    // With no counter passed, numbering starts at 1.
    EXPECT_EQ(Cadx_UniqueRefdes(&model_, "x", nullptr), "x1") << "X is taken, x1 is not";
    Comp_Destroy(w_, outside);
}

TEST_F(CadxExportModelTest, LongAndOddPartNamesAreMadeLegal)
{
    // R1 takes the first place so that the long part's component is the second. The 2 in CMP_2 can
    // then not be a count of renamed parts, which would be 1.
    place(part_, 0.0, "R1");
    PartDef* longPart = Part_Add(Dsn_Of(w_)->partLibs[0], "ABCDEFGHIJKLMNO");
    PlacedComp* second = place(longPart, 0.0, "R2");
    // Two characters are replaced one for one: the colon becomes S and the double quote becomes Q,
    // so A:B"C turns into ASBQC with its length unchanged.
    PartDef* odd = Part_Add(Dsn_Of(w_)->partLibs[0], "A:B\"C");
    place(odd, 0.0, "R3");
    Cadx_BeginExportModel(w_, &model_, kCadxGencad, 21);
    Cadx_BuildPartDecals(&model_);
    const CadxPartGroup* group = nullptr;
    Cadx_ComponentRecordOfGroup(&model_, second, &group);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name, "CMP_2") << "15 characters: the component's index";
    // The odd part was placed last and its group is at the front, so groups, like variants, stand
    // newest first.
    EXPECT_EQ(model_.groups.front().name, "ASBQC");
}

TEST_F(CadxExportModelTest, PadWithoutMaskPadTakesANearFlashOfItsNet)
{
    PlacedComp* c = place(part_, 0.0, "R1");
    Net* net = Net_Create(w_, Net_DesignList(w_), "N1");
    Pin* pin = Comp_GetPins(c)->first;
    Pin_SetNet(pin, net);
    // The pin's position is relative to its component, while flashes lie in world coordinates. It
    // has to be converted before distances from it mean anything.
    GeomPoint at {pin->x, pin->y};
    XfPoint_ComponentPointToWorld(c, &at);
    // This flash lies exactly at the reach of 25400 and is taken; the next one is a single unit
    // further away and is not. The pair fixes the limit as inclusive.
    NetNode* flash = Node_Create(w_, Node_EditorList(w_, nullptr), at.x + 25400, at.y, mask_, rect_, nullptr, 1);
    NetNode* far = Node_Create(w_, Node_EditorList(w_, nullptr), at.x, at.y + 25401, mask_, rect_, nullptr, 1);
    Cadx_BeginExportModel(w_, &model_, kCadxGencad, 21);
    // The pad definition can be asked for right after the begin; no part decals are built here.
    const CadxPinDefEntry* e = Cadx_PinPadDef(&model_, c, pin);
    ASSERT_NE(e, nullptr);
    // One layer comes from the pin's own pad and the second from the flash on the mask layer.
    ASSERT_EQ(e->def->layers.size(), 2u);
    EXPECT_EQ(e->def->layers[1].layer, mask_);
    EXPECT_EQ(e->def->layers[1].usage->aperture, rect_);
    EXPECT_NE(flash->flags & kNodeMark, 0) << "the flash is not written again";
    EXPECT_EQ(far->flags & kNodeMark, 0);
    // The marks sit on the design's nodes and not in the model, so they stay until they are
    // cleared explicitly.
    Cadx_ClearNodeMarks(w_);
    EXPECT_EQ(flash->flags & kNodeMark, 0);
}

TEST_F(CadxExportModelTest, LayerNamesAreCutAndKeptApart)
{
    Cadx_BeginExportModel(w_, &model_, kCadxZarnoc, 10);
    std::vector<CadxLayerName> names;
    // With 10 passed to the begin, a 12 character name is cut to 9. Both signal names then become
    // SIGNAL_TO, and the second falls back to a numbered name. SHORT fits and stays as it is.
    Cadx_LayerNameListAdd(&model_, &names, "SIGNAL_TOP_1", 0, top_, 0);
    Cadx_LayerNameListAdd(&model_, &names, "SIGNAL_TOP_2", 0, mask_, 0);
    Cadx_LayerNameListAdd(&model_, &names, "SHORT", 0, nullptr, 0);
    EXPECT_EQ(names[0].name, "SIGNAL_TO");
    EXPECT_EQ(names[1].name, "Layer_2") << "the cut name is taken";
    EXPECT_EQ(names[2].name, "SHORT");
    // The result points into the vector, so it should be looked up after the last add: growth can
    // move the entries.
    EXPECT_EQ(Cadx_LayerNameOf(names, mask_), &names[1]);
}

TEST_F(CadxExportModelTest, ViaDefinitionsAreSharedAndNumbered)
{
    Padstack* p = Pstk_GetByIndex(Pstk_Table(w_), 3);
    Pstk_SetPad(p, top_, rect_);
    Cadx_BeginExportModel(w_, &model_, kCadxVoltrace, 21);
    int counter = 1;
    // The name takes the counter's value and moves it on, while the definition's own number counts
    // from 0. The second request, for another position, finds the same padstack and uses up no
    // number, which leaves the counter at 2.
    const CadxViaDef* a = Cadx_ViaDefOfPadstack(&model_, 0, 0, p, nullptr, &counter);
    const CadxViaDef* b = Cadx_ViaDefOfPadstack(&model_, 500000, 0, p, nullptr, &counter);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->name, "VIA:1");
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(a->def->number, 0);
    EXPECT_EQ(Cadx_ViaDefOfPadstack(&model_, 0, 0, nullptr, nullptr, &counter), nullptr);
}

TEST_F(CadxExportModelTest, DeviceNamesSharedAcrossPartsAreAskedAbout)
{
    PlacedComp* a = place(part_, 0.0, "R1");
    PlacedComp* b = place(part_, 0.0, "R2");
    // Two components of one part may share a device name; it becomes a question once a component
    // of a different part uses it, as R3 does below with case ignored.
    Comp_SetDevname(a, "RES10K");
    Comp_SetDevname(b, "RES10K");
    EXPECT_EQ(Cadx_CheckDeviceNames(w_), 0) << "one part: nothing to ask";
    PartDef* other = Part_Add(Dsn_Of(w_)->partLibs[0], "RES0603");
    PlacedComp* c = place(other, 0.0, "R3");
    Comp_SetDevname(c, "res10k");
    // Boxes are recorded outside the fixture. Clearing them first makes the count below cover this
    // check alone, and clearing them at the end keeps them from the next test.
    UiResponder_Clear();
    UiResponder_AnswerBox("Device Names", kIdNo);
    EXPECT_EQ(Cadx_CheckDeviceNames(w_), 1);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u) << "No ends the check";
    // The text names one component for each of the two parts: R1 stands for RES, so R2 does not
    // appear.
    EXPECT_NE(UiResponder_Boxes()[0].find("R1 and R3"), std::string::npos) << UiResponder_Boxes()[0];
    UiResponder_Clear();
}

// A part made as another footprint of a device (an import's pattern variant) is that device; a
// variant of another part is still a second device of the name.
TEST_F(CadxExportModelTest, VariantOfThePartIsNotAskedAboutButAnotherPartIs)
{
    PartLib* lib = Dsn_Of(w_)->partLibs[0];
    PartDef* variant = Part_Add(lib, "RES/R1206");
    PartDef* again = Part_Add(lib, "RES/R2512");
    PartDef* cap = Part_Add(lib, "CAP");
    PartDef* capVariant = Part_Add(lib, "CAP/R1206");
    ASSERT_EQ(Cadx_MarkPartVariant(variant, part_), 0);
    // Marking follows the chain to its start: again is marked from variant, which is itself a
    // variant of RES, so all three count as one device.
    ASSERT_EQ(Cadx_MarkPartVariant(again, variant), 0) << "a variant of the variant is the part's";
    ASSERT_EQ(Cadx_MarkPartVariant(capVariant, cap), 0);
    EXPECT_EQ(Cadx_MarkPartVariant(nullptr, cap), 1);
    EXPECT_EQ(Cadx_MarkPartVariant(cap, nullptr), 1);
    Comp_SetDevname(place(part_, 0.0, "R1"), "RES10K");
    Comp_SetDevname(place(variant, 0.0, "R2"), "RES10K");
    Comp_SetDevname(place(again, 0.0, "R3"), "res10k");
    UiResponder_Clear();
    EXPECT_EQ(Cadx_CheckDeviceNames(w_), 0);
    EXPECT_TRUE(UiResponder_Boxes().empty());
    // CAP has no component here, but its variant leads back to it and not to RES. That makes a
    // second device called RES10K, and the box names R1 and C1.
    Comp_SetDevname(place(capVariant, 0.0, "C1"), "RES10K");
    UiResponder_AnswerBox("Device Names", kIdNo);
    EXPECT_EQ(Cadx_CheckDeviceNames(w_), 1);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("R1 and C1"), std::string::npos) << UiResponder_Boxes()[0];
    UiResponder_Clear();
}

TEST_F(CadxExportModelTest, ViaOfTheDesignTakesItsPadstacksDefinition)
{
    Padstack* p = Pstk_GetByIndex(Pstk_Table(w_), 3);
    Pstk_SetPad(p, top_, rect_);
    Via via {};
    via.x = 0;
    via.padstack = p;
    Cadx_BeginExportModel(w_, &model_, kCadxVoltrace, 21);
    // Starting at 7 shows that the number comes from the caller's counter: the via takes 7 and the
    // flash, sharing the same counter, takes 8.
    int counter = 7;
    EXPECT_STREQ(Cadx_ViaNameOfVia(&model_, &via, &counter), "VIA:7");
    NetNode flash {};
    flash.layer = top_;
    flash.aperture = rect_;
    const CadxViaDef* f = Cadx_ViaDefOfFlash(&model_, &flash, nullptr, &counter);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->padstack, nullptr);
    EXPECT_EQ(f->name, "VIA:8") << "a flash's definition is its own even with equal pads";
}

TEST_F(CadxExportModelTest, MirroredPadsTakeThePairedLayerExceptForVoltrace)
{
    Layer* bottom = Layer_GetOrCreate(w_->layers, 2);
    Layer_SetType(bottom, kLayerTypeBottom);
    // The pairing is set in both directions, so each of the two layers leads to the other.
    Layer_SetPairedLayer(top_, bottom);
    Layer_SetPairedLayer(bottom, top_);
    Padstack* p = Pstk_GetByIndex(Pstk_Table(w_), 4);
    Pstk_SetPad(p, top_, rect_);
    PlacedComp* c = Comp_Create(w_, Comp_DesignList(w_), part_, 0, 0, 0.0, 1, nullptr, nullptr);
    // The aperture is -1 because this pin's pads come from the padstack, which has a pad on the
    // top layer.
    Pin* pin = Pin_Create(w_, c->pins, p, 0, 0, kPinPadstack, -1, 0, "1");
    // The same model is begun again for the second format. The first pass expects the bottom layer
    // and the second the top, so nothing of the first may carry over.
    for (int kind : {kCadxGencad, kCadxVoltrace}) {
        Cadx_BeginExportModel(w_, &model_, kind, 21);
        const CadxPinDefEntry* e = Cadx_PinPadDef(&model_, c, pin);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->def->layers.size(), 1u) << kind;
        EXPECT_EQ(e->def->layers[0].layer, kind == kCadxGencad ? bottom : top_) << kind;
    }
}

TEST_F(CadxExportModelTest, TextStylesOfOneHeightAndWidthAreNumbered)
{
    int fontStandIn = 0; // only whether the style has its font counts
    TextStyle a {};
    a.font = reinterpret_cast<FontRec*>(&fontStandIn);
    // One mil is 12700 units, so this height of 762000 gives H60, and the width of 101600 used
    // below gives W8.
    a.height = 12700 * 60; // 60 mil
    TextStyle b = a;
    TextStyle none {};
    // Adding at the end of a deque leaves its elements where they are, so first stays valid while
    // further names are added.
    std::deque<CadxTextStyleName> names;
    const CadxTextStyleName* first = Cadx_TextStyleName(&names, &a, 12700 * 8, 0, kUnitsMil);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "T:H60W8");
    EXPECT_EQ(Cadx_TextStyleName(&names, &a, 12700 * 8, 0, kUnitsMil), first);
    // b has the same values as a but is another style object. It gets its own entry, and a suffix
    // keeps the name apart.
    const CadxTextStyleName* second = Cadx_TextStyleName(&names, &b, 12700 * 8, 0, kUnitsMil);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, "T:H60W8_1");
    EXPECT_EQ(Cadx_TextStyleName(&names, &none, 100, 0, kUnitsMil), nullptr) << "a style without its font";
    // 6350 units are half a mil, so the width is 8.5 mil and is written as 8.
    EXPECT_EQ(Cadx_TextStyleName(&names, &a, 12700 * 8 + 6350, 0, kUnitsMil)->name, "T:H60W8")
        << "cut at the decimal point; another width is another entry";
}

} // namespace
