#include "netlist_test_fixture.h"

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "dispatch/cmd_registry.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/via.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

using nltest::readText;

const char* const kNames[] = {"GND", "MID", "OUT", "SENSE", "VCC"};

class NetlistExport : public NetlistTest {
protected:
    void nameNets()
    {
        for (int i = 0; i < 5; ++i)
            Net_SetName(nets_[i], kNames[i]);
    }
    std::string write(int format, int side = 0, const char* filter = "", int assignUnused = 0)
    {
        Nl_ExportNetlistParams(w_, format, 0, assignUnused, side, filter);
        std::string path = dir_.file("out.net");
        EXPECT_EQ(Nl_ExportNetlistWrite(w_, path.c_str()), 1);
        return readText(path);
    }
};

// The design with real apertures in its D-code table: the end test measures pads and tracks.
class NetlistEnds : public NetlistExport {
protected:
    void SetUp() override
    {
        Ap_RegisterModule(); // the workspace gets its D-code table
        NetlistExport::SetUp();
        Ap_RegisterModule(); // and its apertures are the table's, not the fixture's stand-ins
        Dcode_DefineAt(Dcode_TableOf(w_), 9, kApTypeRound, 10 * nltest::kMil, 0, 0.0, nullptr, nullptr);
    }
};

// With "Ends Only" a flash or via is taken when its pads join fewer than two pieces of its net's
// copper: alone, at a track's end, or on a straight track through it without a vertex there; not
// where two tracks meet, nor on a track with a vertex at the pad. A via's pads are counted over
// the layers together.
TEST_F(NetlistEnds, EndsOnlyTakesFlashesAndViasThatJoinFewerThanTwoPiecesOfTheirNet)
{
    NetNode* flash = Node_First(nets_[4]->nodes); // at (300, 0) on the top
    Via* via = Via_First(nets_[0]->vias);         // at (150, 50), pads on the top and the bottom
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(via, nullptr);
    struct Track {
        Layer* layer;
        std::vector<int32_t> xs; // x of each vertex, in mil, relative to the pad's
    };
    struct Row {
        std::vector<Track> tracks;
        bool end;
        const char* what;
    } rows[] = {
        {{}, true, "nothing joins it"},
        {{{top_, {0, 100}}}, true, "a track ends at it"},
        {{{top_, {-100, 100}}}, true, "a straight track runs through it"},
        {{{top_, {-100, 0, 100}}}, false, "a track with a vertex at it"},
        {{{top_, {-100, 0}}, {top_, {0, 100}}}, false, "two tracks meet at it"},
        {{{top_, {0, 100}}, {bottom_, {0, 100}}}, false, "a track ends at it on each side"},
    };
    for (const Row& r : rows) {
        for (Net* net : {nets_[4], nets_[0]}) {
            const bool isVia = net == nets_[0];
            const GeomPoint at = isVia ? GeomPoint{via->x, via->y} : GeomPoint{flash->x, flash->y};
            while (Item* old = Item_First(net->objects))
                Item_Delete(w_, net->objects, old, 1);
            for (const Track& t : r.tracks) {
                SList* v = Node_NewList();
                for (int32_t x : t.xs)
                    Vtx_Append(v, at.x + x * nltest::kMil, at.y, 0);
                const DrawAttr attr{t.layer, -1, kFillRoundEnds, 2 * nltest::kMil};
                ASSERT_NE(Item_CreateLine(w_, net->objects, v, &attr, net, 1), nullptr);
            }
            if (isVia) {
                EXPECT_EQ(Nl_ExportFirstVia(w_, net, 1, 0, "") == via, r.end) << r.what << " (via)";
                EXPECT_EQ(Nl_ExportFirstVia(w_, net, 0, 0, ""), via) << r.what << ": all points take it";
            } else if (r.tracks.size() < 2 || r.tracks[1].layer == top_) {
                // The flash lies on the top alone: a bottom track does not join it.
                EXPECT_EQ(Nl_ExportFirstNetNode(w_, net, 1, 0, "") == flash, r.end) << r.what;
                EXPECT_EQ(Nl_ExportFirstNetNode(w_, net, 0, 0, ""), flash) << r.what << ": all points take it";
            } else {
                EXPECT_EQ(Nl_ExportFirstNetNode(w_, net, 1, 0, ""), flash) << r.what << ": only the top one joins it";
            }
        }
    }
}

TEST_F(NetlistExport, RefdesPinNetlistIsWrittenAndReadBackNamingEveryNet)
{
    nameNets();
    EXPECT_EQ(write(kNlExportRefdesPin), "% COMPONENTS\nRES R1,R2\nIC U1\nCAP C1\n% SIGNALS\nGND U1-1,R1-1\n"
                                         "MID R1-2,R2-1\nOUT R2-2,U1-2\nSENSE U1-3,C1-1\nVCC C1-2,U1-4\n% END\n");
    renameAll();
    EXPECT_EQ(Nl_ImportNetlist(w_, dir_.file("out.net").c_str(), kNlRefdesPin), kNlClean);
    EXPECT_EQ(names(), "GND MID OUT SENSE VCC ");
}

TEST_F(NetlistExport, BoardNetlistIsWrittenAndReadBackNamingEveryNet)
{
    nameNets();
    EXPECT_EQ(write(kNlExportBoard), "% COORDINATES\nGND (150:50),T(190:-10),T(90:0)\nMID T(110:0),T(90:100)\n"
                                     "OUT T(110:100),T(210:-10)\nSENSE T(210:10),B(10:100)\n"
                                     "VCC B(-10:100),T(190:10),T(300:0)\n% END\n");
    renameAll();
    EXPECT_EQ(Nl_ImportNetlist(w_, dir_.file("out.net").c_str(), kNlBoardCoordinates), kNlClean) << report();
    EXPECT_EQ(names(), "GND MID OUT SENSE VCC ");
}

TEST_F(NetlistExport, NcfNetlistWritesItsCompanionBesideAndReadsBack)
{
    nameNets();
    Nl_ExportNetlistParams(w_, kNlExportNcf, 0, 0, 0, "");
    std::string path = dir_.file("board.v2.net");
    ASSERT_EQ(Nl_ExportNetlistWrite(w_, path.c_str()), 1);
    std::string companion = readText(dir_.file("board.v2.NCF"));
    EXPECT_EQ(companion.find(".netlist\nIC_Type_Separator = \" \"\n"), 0u) << companion;
    renameAll();
    EXPECT_EQ(Nl_ImportNetlist(w_, path.c_str(), kNlNcf), kNlClean);
    EXPECT_EQ(names(), "GND MID OUT SENSE VCC ");
}

TEST_F(NetlistExport, RefdesPinWithCoordinatesNotesEveryPinsPlace)
{
    nameNets();
    std::string text = write(kNlExportRefdesPinXY);
    EXPECT_NE(text.find("\nGND U1-1 (190:-10),R1-1 (90:0)\n"), std::string::npos) << text;
}

TEST_F(NetlistExport, TopOnlyKeepsThroughViasWithoutLetterAndLeavesBottomPinsOut)
{
    nameNets();
    std::string text = write(kNlExportBoard, 1);
    EXPECT_NE(text.find("\nGND (150:50),T(190:-10)"), std::string::npos) << text;
    EXPECT_EQ(text.find("B("), std::string::npos) << "C1 lies on the bottom";
    EXPECT_NE(text.find("\nSENSE T(210:10)\n"), std::string::npos) << text;
}

TEST_F(NetlistExport, DcodeFilterLeavesOutNetsWhosePinsAllFail)
{
    nameNets();
    // The filter is a pick filter's D-code list in its text form: "#:#" is a range.
    std::string text = write(kNlExportRefdesPin, 0, "10:18, 20");
    EXPECT_NE(text.find("% SIGNALS\n% END\n"), std::string::npos) << "every pad is D19: " << text;
    text = write(kNlExportRefdesPin, 0, "19");
    EXPECT_NE(text.find("\nGND U1-1,R1-1\n"), std::string::npos) << text;
}

TEST_F(NetlistExport, UnusedPinsBecomeNetsOfTheirOwn)
{
    nameNets();
    comp("J1", "CONN", 400, 0, 0, {{0, 0}, {0, 10}, {0, 20}});
    std::string text = write(kNlExportRefdesPin, 0, "", 1);
    EXPECT_NE(text.find("\nZZ1 J1-1\nZZ2 J1-2\nZZ3 J1-3\n% END\n"), std::string::npos) << text;
    Nl_ExportNetlistWrite(w_, dir_.file("again.net").c_str());
    text = readText(dir_.file("again.net"));
    EXPECT_EQ(text.find("\nZZ"), std::string::npos) << "the option went back after the write: " << text;
}

TEST_F(NetlistExport, LongNetWrapsBeforeColumn72AndComponentsShareLines)
{
    nameNets();
    std::vector<PlacedComp*> parts;
    for (int i = 0; i < 12; ++i)
        parts.push_back(comp(("TP" + std::to_string(i + 10)).c_str(), i % 2 ? "" : "PROBE", 500 + i * 10, 0, 0, {{0, 0}}));
    for (PlacedComp* c : parts)
        connect(nets_[4], c, 1);
    std::string text = write(kNlExportRefdesPin);
    EXPECT_NE(text.find("\nPROBE TP10,TP12,TP14,TP16,TP18,TP20\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nNODEVNAME TP11\nNODEVNAME TP13\n"), std::string::npos) << "no grouping without a device";
    size_t vcc = text.find("\nVCC ");
    size_t wrap = text.find(",\n        ", vcc);
    ASSERT_NE(wrap, std::string::npos) << text;
    EXPECT_LE(wrap - vcc - 1, 80u);
    EXPECT_GE(wrap - vcc - 1, 72u);
    renameAll();
    Net_SetName(nets_[4], "$Net4");
    EXPECT_EQ(Nl_ImportNetlist(w_, dir_.file("out.net").c_str(), kNlRefdesPin), kNlWarnings)
        << "components without a device name are not checked: " << report();
    EXPECT_STREQ(nets_[4]->name, "VCC") << "the wrapped net reads back";
}

TEST_F(NetlistExport, ParametersGoBackToTheirDefaultsAfterWriting)
{
    nameNets();
    write(kNlExportRefdesPin, 2, "D19", 1);
    Nl_ExportNetlistWrite(w_, dir_.file("again.net").c_str());
    std::string text = readText(dir_.file("again.net"));
    EXPECT_EQ(text.find("% COORDINATES\n"), 0u) << "the format went back to 0";
    EXPECT_EQ(text.find("T("), std::string::npos) << "the side stays bottom only: " << text;
    EXPECT_EQ(text.find("\nZZ"), std::string::npos) << "unused nets are not assigned again: " << text;
}

// The fault caught: the file that could not be made was not told of.
TEST_F(NetlistExport, FileThatCannotBeMadeGivesZeroAndSaysSo)
{
    Nl_ExportNetlistParams(w_, kNlExportRefdesPin, 0, 0, 0, "");
    const int boxes = UiResponder_DefaultCount();
    EXPECT_EQ(Nl_ExportNetlistWrite(w_, dir_.file("no/such/folder/x.net").c_str()), 0);
    EXPECT_EQ(UiResponder_DefaultCount(), boxes + 1);
    for (const char* none : {static_cast<const char*>(nullptr), ""}) {
        Nl_ExportNetlistParams(w_, kNlExportRefdesPin, 0, 0, 0, "");
        EXPECT_EQ(Nl_ExportNetlistWrite(w_, none), 0) << "no file named";
    }
}

// The translators' IPC-D-356 writer: each net's vias, pins and flashes as tester records, which
// the IPC-D-356 import reads back naming every net; the header and the end record frame them.
TEST_F(NetlistExport, IpcNetlistIsWrittenAndReadBackNamingEveryNet)
{
    nameNets();
    for (int format : {kNlIpc356, kNlIpc356A}) {
        Nl_ExportNetlistParams(w_, format, 0, 0, 0, "");
        std::string path = dir_.file("out.ipc");
        ASSERT_EQ(Nl_ExportNetlistWrite(w_, path.c_str()), 1) << format;
        std::string text = readText(path);
        EXPECT_EQ(text.find("C  "), 0u);
        EXPECT_NE(text.find(format == kNlIpc356 ? "\nP  DIM   N\n" : "\nP  VER IPC-D-356A\nP  IMAGE PRIMARY\n"),
                  std::string::npos);
        EXPECT_EQ(text.substr(text.size() - 4), "999\n");
        renameAll();
        EXPECT_EQ(Nl_ImportNetlist(w_, path.c_str(), format), kNlClean) << report();
        EXPECT_EQ(names(), "GND MID OUT SENSE VCC ") << text;
    }
}

// A position of a metre or more from the origin does not fit the six digits of its field: the
// export is refused with a message and the file that was there stays.
TEST_F(NetlistExport, IpcExportRefusesPositionsBeyondTheField)
{
    nameNets();
    w_->settings->unit = kUnitsMm;
    Via* via = Via_First(Net_DesignList(w_)->head->vias);
    ASSERT_NE(via, nullptr);
    via->x = 500000000;
    std::string path = dir_.file("out.ipc");
    nltest::writeText(path, "old");
    Nl_ExportNetlistParams(w_, kNlIpc356, 0, 0, 0, "");
    EXPECT_EQ(Nl_ExportNetlistWrite(w_, path.c_str()), 0);
    EXPECT_EQ(readText(path), "old");
    via->x = 499999500;
    Nl_ExportNetlistParams(w_, kNlIpc356, 0, 0, 0, "");
    EXPECT_EQ(Nl_ExportNetlistWrite(w_, path.c_str()), 1);
    EXPECT_NE(readText(path).find("X+999999Y"), std::string::npos);
}

// The feature records column by column: code, net, reference designator "-" pin, access, position,
// the round pad's width with its height left blank, and the solder-mask code of the pad's side.
TEST_F(NetlistEnds, IpcFeatureRecordsColumnByColumn)
{
    nameNets();
    Nl_ExportNetlistParams(w_, kNlIpc356, 1, 0, 0, "");
    std::string path = dir_.file("out.ipc");
    ASSERT_EQ(Nl_ExportNetlistWrite(w_, path.c_str()), 1);
    std::string text = readText(path);
    for (const char* record :
         {"317GND              VIA               A00X+  1500Y+   500X 100Y         S0      \n",
          "327GND              U1    -1          A01X+  1900Y-   100X 100Y         S2      \n",
          "327SENSE            C1    -1          A02X+   100Y+  1000X 100Y         S1      \n"})
        EXPECT_NE(text.find(record), std::string::npos) << record << "\n" << text;
    // IPC-D-356A fills the digit columns with zeros.
    Nl_ExportNetlistParams(w_, kNlIpc356A, 1, 0, 0, "");
    ASSERT_EQ(Nl_ExportNetlistWrite(w_, path.c_str()), 1);
    text = readText(path);
    const char* zeroFilled = "327GND              U1    -1          A01X+001900Y-000100X0100Y         S2      \n";
    EXPECT_NE(text.find(zeroFilled), std::string::npos) << text;
}

} // namespace
