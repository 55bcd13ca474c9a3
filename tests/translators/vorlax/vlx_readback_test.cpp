// Our Vorlax export read back through Tessel: the design exported, given the evaluated pads that
// Corrin adds when it loads the archive, converted by the real `tessel -r x.vlx -w x.cam` and the
// result opened by our design reader, has the same components (place, side, rotation), the same
// nets (the pins each joins) and the same pads (aperture type and extents, or padstack layers and
// drill) as the design that was exported. The archive as exported carries no evaluated pads, and
// Tessel converts none of it.
#include "designfile/dsn_file.h"
#include "model/comp.h"
#include "model/item.h"
#include "platform/os/os_replace.h"
#include "translators/cadcore/cadx_custom.h"
#include "translators/vorlax/vlx_readback.h"

namespace {

class VlxReadback : public VlxBoard {
protected:
    void SetUp() override
    {
        VlxBoard::SetUp();
        Dsn_RegisterServices();
    }
    // The voltrace board (two resistors of rectangular pads, routed nets through a via) with a
    // mirrored resistor on the bottom, one turned by 90 degrees with pads taller than wide, and a
    // through-hole part whose pins have padstacks, on a net of its own with R1.
    void board()
    {
        buildBoard();
        PartDef* res = Comp_DesignList(w())->head->part;
        const int32_t tall = aperture(kApTypeRectangle, 20 * kMil, 40 * kMil);
        PlacedComp* r3 = Comp_Create(w(), Comp_DesignList(w()), res, 0, 300 * kMil, 90.0, 0, nullptr, nullptr);
        Comp_SetRefdes(r3, "R3");
        Pin_Create(w(), r3->pins, nullptr, 0, -20 * kMil, kPinSinglePad, tall, 0, "1");
        Pin_Create(w(), r3->pins, nullptr, 0, 20 * kMil, kPinSinglePad, tall, 0, "2");
        PlacedComp* r4 = Comp_Create(w(), Comp_DesignList(w()), res, 200 * kMil, 300 * kMil, 0.0, 2, nullptr, nullptr);
        Comp_SetRefdes(r4, "R4");
        const int32_t pad = aperture(kApTypeRectangle, 40 * kMil, 20 * kMil);
        Pin_Create(w(), r4->pins, nullptr, -20 * kMil, 0, kPinSinglePad, pad, 0, "1");
        Pin_Create(w(), r4->pins, nullptr, 20 * kMil, 0, kPinSinglePad, pad, 0, "2");
        PartDef* dip = Part_Add(Dsn_Of(w())->partLibs[0], "DIP");
        PlacedComp* u1 = Comp_Create(w(), Comp_DesignList(w()), dip, 400 * kMil, 0, 0.0, 0, nullptr, nullptr);
        Comp_SetRefdes(u1, "U1");
        Pin_Create(w(), u1->pins, via_, -50 * kMil, 0, kPinPadstack, -1, 0, "1");
        Pin_Create(w(), u1->pins, via_, 50 * kMil, 0, kPinPadstack, -1, 0, "2");
        Net* n3 = net("N3");
        connect(n3, u1, Comp_GetPins(u1)->first);
        connect(n3, r3, Comp_GetPins(r3)->first);
        connect(n3, r4, Comp_GetPins(r4)->last);
    }
    // The conversion of the file into the design file.
    ProgramRun convert(const std::string& vlx, const std::string& cam)
    {
        return Tessel_RunProgram(Test_BinPath("/tessel"), {"-r", vlx, "-w", cam}, dir_.file("convert.out"),
                                 dir_.file("convert.err"));
    }
};

TEST_F(VlxReadback, TheBoardComesBackWithItsComponentsNetsAndPads)
{
    board();
    const VlxReadbackDesign exported = VlxReadback_Of(w());
    ASSERT_EQ(exported.comps.size(), 5u);
    ASSERT_EQ(exported.nets.size(), 3u);
    const std::string text = exportVorlax();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(VlxReadback_RoundTrip(w(), text, dir_), std::vector<std::string> {});
}

// A pad of no standard shape (here an oval drawn as a custom aperture) goes out as a user pad
// of its pad symbol's figures and must come back as a custom aperture of that outline.
TEST_F(VlxReadback, ACustomPadComesBackWithItsOutline)
{
    Ws_ClearDesign(w());
    top_ = makeLayer(0, 0, "TOP");
    bottom_ = makeLayer(1, 3, "BOTTOM");
    CadxCustomCache cache;
    const int32_t oval = Cadx_BuildShapeAperture(w(), &cache, 9, 60 * kMil, 30 * kMil, nullptr, 0, 0, 0.0, 0);
    Cadx_CustomListFree(&cache);
    ASSERT_GE(oval, 0);
    ASSERT_EQ(Dcode_GetAperture(Dcode_TableOf(w()), oval)->GetType(), kApTypeCustom);
    PartDef* part = Part_Add(Dsn_Of(w())->partLibs[0], "KEY");
    PlacedComp* k1 = place(part, "K1", 0, 0, oval);
    Net* n = net("KEYS");
    connect(n, k1, Comp_GetPins(k1)->first);
    connect(n, k1, Comp_GetPins(k1)->last);
    const std::string text = exportVorlax();
    ASSERT_NE(text.find("(PADUSRDEF"), std::string::npos);
    EXPECT_EQ(VlxReadback_RoundTrip(w(), text, dir_), std::vector<std::string> {});
}

// The standard symbols' circles come back at the size written: an instance of "frompin" (a
// circle of radius 1,270,000 about a bar from -381,000 to 381,000) placed on the top layer at the
// origin converts to the circle's closed line, 2,540,000 across, and the bar, once for the figures
// of the top layer and once for those of the instance's own (the circle's radius written where
// the reader takes a diameter brought it back 1,270,000 across).
TEST_F(VlxReadback, AStandardSymbolsCircleComesBackAtItsSize)
{
    board();
    std::string text = VlxReadback_EvaluatePads(exportVorlax());
    const size_t at = text.find("\n    (COMPONENT ");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 1, "    (ANNOSYMBOL AS1 (SYMBOLREF SYM3) (LAYERREF L1) (POSITION (PT 0 0)))\n");
    const std::string vlx = dir_.file("symbol.vlx"), cam = dir_.file("symbol.cam");
    ASSERT_TRUE(Os_WriteFileAtomic(vlx.c_str(), text.data(), text.size()));
    const ProgramRun run = convert(vlx, cam);
    ASSERT_EQ(run.status, 0) << run.err;
    testing::internal::CaptureStderr();
    const int opened = Dsn_OpenFile(w(), cam.c_str());
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(opened, 1) << log;
    int32_t widest = 0;
    int lines = 0;
    for (const Item* item = Item_First(Dsn_Items(w())); item; item = item->next) {
        const Box& b = item->box;
        const bool atOrigin = std::abs(int64_t {b.xmin} + b.xmax) <= 2 * kVlxReadbackTolerance &&
                              std::abs(int64_t {b.ymin} + b.ymax) <= 2 * kVlxReadbackTolerance;
        if ((Item_GetKind(item) & kItemKindMask) != kItemLine || item->layer != Layer_CurrentList(w())->head || !atOrigin)
            continue;
        widest = std::max(widest, b.xmax - b.xmin); // the centre line's box
        ++lines;
    }
    EXPECT_EQ(lines, 4) << "the circle and the bar of the top layer's figures and of those on the instance's layer";
    EXPECT_NEAR(widest, 2 * 1270000, 2 * kVlxReadbackTolerance);
}

TEST_F(VlxReadback, TheArchiveAsExportedHasNoEvaluatedPadsAndTesselConvertsNothing)
{
    board();
    ASSERT_FALSE(exportVorlax().empty());
    const std::string cam = dir_.file("plain.cam");
    const ProgramRun run = convert(path_, cam);
    EXPECT_NE(run.err.find("Vorlax file does not have evaluated pads\n"), std::string::npos) << run.err;
    EXPECT_EQ(Tessel_Slurp(cam), "") << "no design written";
}

} // namespace
