// The Voltrace export's pads as written and read back: a pad the format has no shape for goes out
// as its outline on its decal pin (an odd pad in a via), a pad of no aperture as a 20 mil square,
// and a blind via with its span.
#include <cmath>

#include "model/lset.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/voltrace/vtr_export_support.h"

namespace {

class VtrPads : public VtrExportTest {};

TEST_F(VtrPads, TurnedRectangleIsAnOutlineOnItsDecalPinAndAnOddPadInAVia)
{
    buildBoard();
    const int32_t turned = aperture(kApTypeRectangle, 40 * kMil, 20 * kMil, 45.0);
    place(Comp_DesignList(w())->head->part, "R3", 0, 200 * kMil, turned);
    Padstack* odd = Pstk_GetByIndex(Pstk_Table(w()), 4);
    Pstk_SetPad(odd, top_, turned);
    Pstk_SetPad(odd, bottom_, turned);
    Net* n1 = Net_FindByName(w(), "N1");
    Pstk_AddVia(w(), n1->vias, 60 * kMil, 100 * kMil, odd, n1);
    const std::string text = exported(1);
    const size_t decal = text.find("\nRES_1 I");
    ASSERT_NE(decal, std::string::npos) << text;
    const std::string body = text.substr(decal + 1, text.find("\nVIPS", decal) - decal - 1);
    EXPECT_EQ(Vtr_LinesWith(body, "RES_1 I"), std::vector<std::string> {"RES_1 I 0  0  0  0 2  2  2  0  0 "})
        << "two outline pieces, one a pin\n" << body;
    // On the top's drawing number, each naming its pin's place in the decal from 0.
    EXPECT_EQ(Vtr_LinesWith(body, "COPCLS"), (std::vector<std::string> {"COPCLS 5  76200  1  0 ", "COPCLS 5  76200  1  1 "}))
        << body;
    EXPECT_EQ(Vtr_LinesWith(body, " -2  0 S").size(), 2u) << body;
    // 40 mil by 20 mil turned: its larger size is the rectangle's longer side.
    EXPECT_NE(text.find(" -2  1524000 O\n"), std::string::npos) << "the via's pad\n" << text;
    // Read back, each pin of R3 has the turned rectangle as its pad again: 60 / sqrt 2 mil across.
    std::string log;
    ASSERT_EQ(importFile(path_, &log), 1) << log;
    const PlacedComp* r3 = Cadx_FindComponentByRefdes(w(), "R3");
    ASSERT_NE(r3, nullptr) << log;
    int pins = 0;
    for (const Pin* p = Comp_GetPins(r3)->first; p; p = p->next, ++pins) {
        const Aperture* a = Dcode_GetAperture(Dcode_TableOf(w()), p->aperture);
        ASSERT_NE(a, nullptr) << p->name;
        EXPECT_NEAR(a->GetSizeX(), 60 * kMil / std::sqrt(2.0), kMil) << p->name;
        EXPECT_NEAR(a->GetSizeY(), 60 * kMil / std::sqrt(2.0), kMil) << p->name;
    }
    EXPECT_EQ(pins, 2);
}

// A pin whose pad is no aperture of the table (its D-code gone) still gets one, a 20 mil square,
// so that the reader finds a pad on the pin.
TEST_F(VtrPads, PadOfNoApertureIsATwentyMilSquare)
{
    buildBoard();
    PartDef* part = Part_Add(Dsn_Of(w())->partLibs[0], "BARE");
    PlacedComp* tp = Comp_Create(w(), Comp_DesignList(w()), part, 400 * kMil, 0, 0.0, 0, nullptr, nullptr);
    Comp_SetRefdes(tp, "TP1");
    Pin_Create(w(), tp->pins, nullptr, 0, 0, kPinSinglePad, 9999, 0, "1");
    const std::string text = exported(1);
    const size_t decal = text.find("\nBARE I");
    ASSERT_NE(decal, std::string::npos) << text;
    const std::string body = text.substr(decal + 1, text.find("\nVIPS", decal) - decal - 1);
    EXPECT_NE(body.find("PAD 1  2 \n -2  762000 S 0 \n"), std::string::npos) << body;
}

// A via type names its span when its layer set is not the whole board: top to the inner layer
// is 1 to 2 of 3; a set of all three copper layers is the whole board and names none.
TEST_F(VtrPads, BlindViaNamesItsSpanAndAWholeBoardSetNone)
{
    buildBoard();
    Layer* inner = makeLayer(3, 1, "INNER");
    const auto spanned = [&](int index, std::initializer_list<Layer*> layers, int32_t x) {
        LayerSet* s = LSet_New();
        s->type = kLSetBlindBuried;
        int position = 1;
        for (Layer* l : layers)
            LSet_SetMember(s, position++, l);
        Padstack* p = Pstk_GetByIndex(Pstk_Table(w()), index);
        for (Layer* l : layers)
            Pstk_SetPad(p, l, round_);
        Cadx_SetPadstackDrillTool(w(), (10 + index) * kMil, p);
        p->layerSpan = Cadx_FindOrAddLayerSet(w(), s)->number;
        Net* n1 = Net_FindByName(w(), "N1");
        Pstk_AddVia(w(), n1->vias, x, 300 * kMil, p, n1);
    };
    spanned(5, {top_, inner}, 100 * kMil);
    spanned(6, {top_, inner, bottom_}, 200 * kMil);
    const std::string text = exported(1);
    const std::vector<std::string> vias = Vtr_LinesWith(text, "VIA:");
    EXPECT_NE(std::find(vias.begin(), vias.end(), "VIA:1 571500  3  1  2 "), vias.end()) << text;
    EXPECT_NE(std::find(vias.begin(), vias.end(), "VIA:2 609600  3 "), vias.end()) << text;
    // Read back, the blind via spans the top and the inner layer only.
    std::string log;
    ASSERT_EQ(importFile(path_, &log), 1) << log;
    const Via* blind = nullptr;
    for (const Via* v = Via_First(Net_FindByName(w(), "N1")->vias); v; v = v->next)
        if (v->x == 100 * kMil && v->y == 300 * kMil)
            blind = v;
    ASSERT_NE(blind, nullptr) << log;
    const LayerSet* span = LSet_Find(&Dsn_Of(w())->layerSets, blind->padstack->layerSpan);
    ASSERT_NE(span, nullptr);
    std::vector<std::string> members;
    for (const LayerSetMember* m = LSet_FirstMember(span); m; m = LSet_NextMember(m))
        members.push_back(m->layer->name);
    EXPECT_EQ(members, (std::vector<std::string> {"TOP", "INNER"}));
}

} // namespace
