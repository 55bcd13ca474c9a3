// The Voltrace export's frame and component side as written: the layer numbering with its board
// layer, the sections in order, the flavours' banners and piece limits, via types and the parts
// of loose vias, part types with their pin names, the placed parts and their alternate decals,
// pad shapes and their size limit, texts, nets of one pin and of no copper, and the old file
// kept when the design cannot be written.
#include <fstream>

#include "apertures/ap_donut.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_thermal.h"
#include "core/text_style_rec.h"
#include "model/font_rec.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/workspace.h"
#include "translators/cadcore/cadx_geom.h"
#include "translators/voltrace/vtr_export_support.h"

namespace {

// The tests here run a whole export through these helpers and compare the resulting text line by
// line. Some import the written file again from path_, so that import has to follow the export it
// checks. Sizes and places in the expected lines are in file units, 38100 to the mil: a 10 mil
// width reads 381000 and a place at 200 mil reads 7620000.
class VtrFrame : public VtrExportTest {
protected:
    // The export's text and what it reported.
    std::string exportLogged(int flavour, std::string* log)
    {
        // GoogleTest allows one stderr capture at a time, so it opens just before the export and
        // is closed before the text is returned. *log is overwritten and not appended to: a second
        // call with the same string leaves only the later run's messages.
        testing::internal::CaptureStderr();
        std::string text = exported(flavour);
        *log = testing::internal::GetCapturedStderr();
        return text;
    }
    // Tells which section heads occur, in the order of the list below and not in that of the file,
    // so equality with the full list proves presence. The leading newline ties a head to the start
    // of a line, and the closing star keeps *PART* from matching *PARTTYPE* or *PARTDECAL*.
    std::vector<std::string> sectionLines(const std::string& text)
    {
        std::vector<std::string> out;
        for (const char* s : {"*PCB*", "*TEXT*", "*LINES*", "*VIA*", "*PARTDECAL*", "*PARTTYPE*", "*PART*",
                              "*ROUTE*", "*POUR*", "*MISC*"})
            if (text.find(std::string("\n") + s) != std::string::npos)
                out.push_back(s);
        return out;
    }
    // Gives the position of the newline before the head, or npos when there is none. As npos is
    // the largest size_t, a less-than between two results means something only when both heads are
    // present.
    size_t at(const std::string& text, const char* s) { return text.find(std::string("\n") + s); }
};

TEST_F(VtrFrame, LayersAreNumberedTopBottomThenOthersAndTheBoardAfterThem)
{
    buildBoard();
    const std::string text = exported(1);
    EXPECT_EQ(Vtr_LinesWith(text, "MAXIMUMLAYER"), std::vector<std::string> {"MAXIMUMLAYER  2 "});
    // Vtr_LinesWith matches at the start of a line: the MAXIMUMLAYER line also contains "LAYER "
    // yet is not expected here. The trailing blank keeps LAYER_NAME and LAYER_TYPE lines out of
    // the result.
    EXPECT_EQ(Vtr_LinesWith(text, "LAYER "), (std::vector<std::string> {"LAYER DATA", "LAYER 1 ", "LAYER 2 ",
                                                                          "LAYER 3 ", "LAYER 4 "}));
    EXPECT_EQ(Vtr_LinesWith(text, "LAYER_NAME"), (std::vector<std::string> {"LAYER_NAME TOP", "LAYER_NAME BOTTOM",
                                                                              "LAYER_NAME SILK",
                                                                              "LAYER_NAME BorderLyr"}));
    EXPECT_EQ(Vtr_LinesWith(text, "LAYER_TYPE"),
              (std::vector<std::string> {"LAYER_TYPE ROUTING", "LAYER_TYPE ROUTING", "LAYER_TYPE SILK_SCREEN",
                                         "LAYER_TYPE UNASSIGNED"}));
    EXPECT_EQ(Vtr_LinesWith(text, "COMPONENT"), (std::vector<std::string> {"COMPONENT Y", "COMPONENT N",
                                                                             "COMPONENT N", "COMPONENT N"}));
    // The design has three layers, so the board outline goes to the added number 4, under the name
    // BorderLyr. The fields are five points, the 10 mil width and that layer number.
    EXPECT_EQ(Vtr_LinesWith(text, "CLOSED"), std::vector<std::string> {"CLOSED 5  381000  4 "}) << text;
    std::vector<std::string> order = sectionLines(text);
    EXPECT_EQ(order, (std::vector<std::string> {"*PCB*", "*TEXT*", "*LINES*", "*VIA*", "*PARTDECAL*", "*PARTTYPE*",
                                                "*PART*", "*ROUTE*", "*POUR*", "*MISC*"}));
    EXPECT_LT(at(text, "*PART*"), at(text, "*ROUTE*"));
}

TEST_F(VtrFrame, BoardGoesOnTheLastBorderLayerOrNowhereWithoutAFreeNumber)
{
    buildBoard();
    makeLayer(3, 6, "EDGE1");
    makeLayer(4, 6, "EDGE2");
    // Both new layers have type 6, and the outline takes the number of the later one, 5. With such
    // a layer present no BorderLyr is added, so five names are written and not six.
    const std::string text = exported(1);
    EXPECT_EQ(Vtr_LinesWith(text, "CLOSED"), std::vector<std::string> {"CLOSED 5  381000  5 "});
    EXPECT_EQ(Vtr_LinesWith(text, "LAYER_NAME"), (std::vector<std::string> {"LAYER_NAME TOP", "LAYER_NAME BOTTOM",
                                                                              "LAYER_NAME SILK", "LAYER_NAME EDGE1",
                                                                              "LAYER_NAME EDGE2"}));
    // Giving the two layers another type takes the border layers away, so the outline again
    // depends on a number of its own. The layers made next start at 5 because positions 0 to 4 are
    // taken: 5 plus the 24 of the loop makes 29.
    Layer_SetType(layerNamed("EDGE1"), 7);
    Layer_SetType(layerNamed("EDGE2"), 7);
    for (int n = 5; n < 29; ++n) // 29 layers take the numbers 1 to 29
        makeLayer(n, 7, ("S" + std::to_string(n)).c_str());
    const std::string full = exported(1);
    // With 29 layers numbered the design is still written, but the outline is dropped without a
    // substitute layer: there is neither a CLOSED piece nor a BorderLyr name.
    EXPECT_EQ(Vtr_LinesWith(full, "CLOSED"), std::vector<std::string> {});
    EXPECT_EQ(Vtr_LinesWith(full, "LAYER_NAME BorderLyr"), std::vector<std::string> {});
    makeLayer(29, 7, "S29");
    makeLayer(30, 7, "S30");
    std::string log;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the export starts. The word in it is the marker: reading it back shows that the
    // refused export did not truncate or replace the file.
    std::ofstream(path_) << "old";
    EXPECT_EQ(exportLogged(1, &log), "") << "31 layers are more than the file holds";
    EXPECT_NE(log.find("More than 30 layers"), std::string::npos) << log;
    std::string kept;
    Os_ReadFile(path_.c_str(), kept);
    EXPECT_EQ(kept, "old");
}

TEST_F(VtrFrame, DesignWithoutTopLayerLeavesTheOldFile)
{
    buildBoard();
    // Changing the type leaves the layer in the design but no longer as the top one, so the export
    // refuses by type and not by the number of layers. An empty result stands for that refusal, as
    // the file at path_ still has content.
    Layer_SetType(top_, 1);
    path_ = dir_.file("export1.asc");
    std::ofstream(path_) << "old";
    std::string log;
    EXPECT_EQ(exportLogged(1, &log), "");
    EXPECT_NE(log.find("no top or no bottom layer"), std::string::npos) << log;
    std::string kept;
    Os_ReadFile(path_.c_str(), kept);
    EXPECT_EQ(kept, "old");
}

TEST_F(VtrFrame, FlavoursDifferInBannerAndPieceLimitOnly)
{
    buildBoard();
    std::vector<GeomPoint> points;
    // The points alternate between two heights, so no three neighbours lie on a straight line and
    // each of the 150 is a real corner. The same polyline then shows the piece limit: two pieces
    // in flavour 1, one piece of all 150 points in flavour 2.
    for (int i = 0; i < 150; ++i)
        points.push_back({i * 2 * kMil, (i % 2) * 5 * kMil});
    line(Dsn_Items(w()), nullptr, silk_, 5 * kMil, points);
    std::string text[4];
    for (int f = 0; f < 4; ++f)
        text[f] = exported(f);
    EXPECT_EQ(text[2], text[3]);
    const auto banner = [](const std::string& t) { return t.substr(0, t.find(' ')); };
    EXPECT_EQ(banner(text[0]), "*BREVIK-HALVERT-V6-BASIC*");
    EXPECT_EQ(banner(text[1]), "!BREVIK-VOLTRACE-V2.0-BASIC!");
    EXPECT_EQ(banner(text[2]), "!BREVIK-VOLTRACE-V2.1-BASIC!");
    // Everything from the first blank on is compared, which cuts off just the banner word.
    // Flavours 0 and 1 must agree in all the rest, while 2 and 3 must agree to the last character,
    // banner included.
    EXPECT_EQ(text[0].substr(text[0].find(' ')), text[1].substr(text[1].find(' ')));
    EXPECT_EQ(Vtr_LinesWith(text[1], "CAM1"), std::vector<std::string> {"CAM1 LINES 0 0  2 "});
    EXPECT_EQ(Vtr_LinesWith(text[2], "CAM1"), std::vector<std::string> {"CAM1 LINES 0 0  1 "});
    EXPECT_EQ(Vtr_LinesWith(text[2], "OPEN 150"), std::vector<std::string> {"OPEN 150  190500  3 "});
}

TEST_F(VtrFrame, ViasAndLooseViaPartsAsWritten)
{
    buildBoard();
    Net* none = net("NOPINS");
    // A net without pins has no connection that could carry its vias, so they go out as placed
    // parts like the via that belongs to no net. Their places, 200 and 300 mil, read 7620000 and
    // 11430000 in the part lines.
    Pstk_AddVia(w(), none->vias, 200 * kMil, 0, via_, none);
    Pstk_AddVia(w(), none->vias, 300 * kMil, 0, via_, none);
    const std::string text = exported(1);
    EXPECT_EQ(Vtr_LinesWith(text, "VIA:"), std::vector<std::string> {"VIA:0 571500  3 "}) << text;
    EXPECT_NE(text.find("VIA:0 571500  3 \n -1  0 R\n -2  1143000 R\n 0  1143000 R\n"), std::string::npos);
    std::vector<std::string> vias = Vtr_LinesWith(text, "V");
    // The prefix V also picks up the VISIBLE lines of the layer data, which say nothing about
    // vias. They are removed so that the rest can be compared as one exact list: the via type,
    // then the decal, part type and placed parts made for loose vias.
    vias.erase(std::remove(vias.begin(), vias.end(), "VISIBLE Y"), vias.end());
    EXPECT_EQ(vias, (std::vector<std::string> {
                                            "VIA:0 571500  3 ", "VIPS0  I 0 0 0 0  0  1 1 0 0",
                                            "VIPS0 VIPS0 I UND 0 0 0 0",
                                            "Via0 VIPS0 19050000  19050000 0.0 U N 0 0 0.0 0 -1 0",
                                            "V1X0 VIPS0 7620000  0 0.0 U N 0 0 0.0 0 -1 0",
                                            "V1X1 VIPS0 11430000  0 0.0 U N 0 0 0.0 0 -1 0"}))
        << "the loose via, then the pinless net's, each once";
}

TEST_F(VtrFrame, PartTypesNameTheirPinsOnlyWhenTheyAreNotOneToN)
{
    buildBoard();
    const int32_t pad = aperture(kApTypeRectangle, 40 * kMil, 20 * kMil);
    PartDef* odd = Part_Add(Dsn_Of(w())->partLibs[0], "BGA");
    PlacedComp* u1 = Comp_Create(w(), Comp_DesignList(w()), odd, 0, 300 * kMil, 0.0, 0, nullptr, nullptr);
    Comp_SetRefdes(u1, "U1");
    // Ten pins are one more than fit on a line of names: nine are written on the first line and
    // A10 alone on the second. The type line of BGA then counts 10 names, while RES, whose pins
    // are numbered from 1, writes 0 and no name lines.
    for (int i = 0; i < 10; ++i)
        Pin_Create(w(), u1->pins, nullptr, i * 50 * kMil, 0, kPinSinglePad, pad, 0, ("A" + std::to_string(i + 1)).c_str());
    const std::string text = exported(1);
    EXPECT_EQ(Vtr_LinesWith(text, "RES RES"), std::vector<std::string> {"RES RES I UND 0 0 0 0"});
    EXPECT_EQ(Vtr_LinesWith(text, "BGA BGA"), std::vector<std::string> {"BGA BGA I UND 0 0 10  0"});
    EXPECT_NE(text.find("\nA1  A2  A3  A4  A5  A6  A7  A8  A9  \nA10  \n"), std::string::npos) << text;
    EXPECT_EQ(Vtr_LinesWith(text, "U1 "), std::vector<std::string> {"U1 BGA 0  11430000  0.0  U N 0  11430000  0.0  0 "});
}

TEST_F(VtrFrame, FourthAlternateDecalIsNamedAtItsPart)
{
    buildBoard();
    PartDef* part = Comp_DesignList(w())->head->part;
    // Each pass places a resistor with a pad of another width, 50, 60 and 70 mil, under the same
    // part type. Every new pad shape makes one more decal, so with the one the board's own
    // resistors use RES ends up with four: RES, RES_1, RES_2 and RES_3.
    for (int i = 0; i < 3; ++i) {
        const int32_t pad = aperture(kApTypeRectangle, (50 + 10 * i) * kMil, 20 * kMil);
        place(part, ("R" + std::to_string(i + 3)).c_str(), 0, (100 + 100 * i) * kMil, pad);
    }
    const std::string text = exported(1);
    EXPECT_EQ(Vtr_LinesWith(text, "RES RES"), std::vector<std::string> {"RES RES:RES_1:RES_2:RES_3 I UND 0 0 0 0"});
    const std::vector<std::string> parts = Vtr_LinesWith(text, "R");
    // The last field selects the decal by its place in the type's list, so R3 with RES_1 has 1
    // there. R5 uses the fourth and has it named after the @ sign instead, with 0 in the last
    // field.
    EXPECT_NE(std::find(parts.begin(), parts.end(), "R3 RES 0  3810000  0.0  U N 0  3810000  0.0  1 "), parts.end())
        << text;
    EXPECT_NE(std::find(parts.begin(), parts.end(), "R5 RES@RES_3 0  11430000  0.0  U N 0  11430000  0.0  0 "),
              parts.end())
        << text;
    // Read back, every part has the pads of its own decal: R5 those of the fourth.
    const std::vector<std::string> before = componentRows();
    std::string log;
    ASSERT_EQ(importFile(path_, &log), 1) << log;
    std::vector<std::string> back = componentRows();
    // The board's loose via was exported as a part and so returns as a component that the design
    // did not have before. Its row is dropped, or the two lists could not be equal.
    back.erase(std::remove_if(back.begin(), back.end(), [](const std::string& r) { return r.rfind("Via0 ", 0) == 0; }),
               back.end());
    EXPECT_EQ(back, before) << text;
}

TEST_F(VtrFrame, PadShapesAndTheirSizeLimit)
{
    buildBoard();
    PartDef* part = Comp_DesignList(w())->head->part;
    // The rectangle is 100 by 40 mil turned by 90 degrees. The file names the smaller size first
    // and the longer one after the angle: 1524000 is 40 mil and 3810000 is 100 mil.
    const int32_t tall = aperture(kApTypeRectangle, 100 * kMil, 40 * kMil, 90.0);
    // The donut is larger than the file takes, so it is reduced and reported. Both diameters
    // shrink together, from 700 and 350 mil to 500 and 250 mil, which keeps the ratio of two to
    // one.
    ApDonut donut(700 * kMil, 350 * kMil);
    const int32_t ring = Dcode_Add(Dcode_TableOf(w()), &donut);
    place(part, "R3", 0, 200 * kMil, tall);
    place(part, "R4", 0, 400 * kMil, ring);
    std::string log;
    const std::string text = exportLogged(1, &log);
    EXPECT_NE(text.find(" -2  1524000 RF 90  3810000  0  0 \n"), std::string::npos) << "smaller size first\n" << text;
    EXPECT_NE(text.find(" -2  19050000 A 9525000  0 \n"), std::string::npos) << "500 and 250 mil\n" << text;
    EXPECT_NE(log.find("Pads larger than"), std::string::npos) << log;
}

TEST_F(VtrFrame, TextOfAnOutlineFontIsWrittenTenMilsWideWithOneWarning)
{
    buildBoard();
    DrawAttr silk {silk_, -1, 0, 2 * kMil};
    for (const char* s : {"REV A", "JOB 7", "  "})
        ASSERT_NE(Item_CreateText(w(), Dsn_Items(w()), s, 10 * kMil, 20 * kMil, 10 * kMil, 20 * kMil,
                                  &w()->settings->textStyle, &silk, nullptr, 1),
                  nullptr);
    std::string log;
    const std::string text = exportLogged(1, &log);
    const size_t texts = text.find("*TEXT*"), lines = text.find("*LINES*");
    const std::string section = text.substr(texts, lines - texts);
    EXPECT_NE(section.find("REV A\n"), std::string::npos) << section;
    EXPECT_NE(section.find("JOB 7\n"), std::string::npos) << section;
    // Five newlines are the section head and two lines for each of the two visible texts, one with
    // its place and one with its string. A blank text written out would raise the count to seven.
    EXPECT_EQ(std::count(section.begin(), section.end(), '\n'), 5) << "a blank text is left out\n" << section;
    EXPECT_EQ(Vtr_LinesWith(section, " ").size(), 2u);
    for (const std::string& l : Vtr_LinesWith(section, " "))
        EXPECT_NE(l.find(" 3 "), std::string::npos) << "on the silk's number: " << l;
    // Counts occurrences, moving on by one character after each hit. One report puts the phrase
    // into the log twice, so two texts that each warned would give four.
    size_t warnings = 0;
    for (size_t a = log.find("other than stroke fonts"); a != std::string::npos;
         a = log.find("other than stroke fonts", a + 1))
        ++warnings;
    EXPECT_EQ(warnings, 2u) << "one box and its line\n" << log;
}

TEST_F(VtrFrame, NetsOfOnePinAndWithoutCopperTakeTheirSimplerForms)
{
    buildBoard();
    PlacedComp* r9 = place(Comp_DesignList(w())->head->part, "R9", 0, 50 * kMil,
                           Comp_GetPins(Comp_DesignList(w())->head)->first->aperture);
    // LONE has a single pin and so no pair to connect, but it does have copper. That line is kept
    // as the drawing item D1N1, which no longer belongs to a net in the file, and the log names
    // the net this happened to.
    Net* lone = net("LONE");
    connect(lone, r9, Comp_GetPins(r9)->first);
    line(lone->objects, lone, top_, 10 * kMil, {{0, 50 * kMil}, {50 * kMil, 50 * kMil}});
    // N2 without its copper: two pins, nothing to walk.
    Net* n2 = Net_FindByName(w(), "N2");
    // Only the copper is removed; the pins stay on the net. The export then still has a pair to
    // write, as one connection marked U between R2.2 at 120 mil (4572000) and R1.2 at 20 mil
    // (762000).
    Item_DeleteAll(w(), n2->objects, 1);
    std::string log;
    const std::string text = exportLogged(1, &log);
    EXPECT_EQ(Vtr_LinesWith(text, "D1N"), std::vector<std::string> {"D1N1 LINES 0 0  1 "}) << text;
    EXPECT_NE(log.find("while the file has room for them: LONE"), std::string::npos) << log;
    EXPECT_NE(log.find("written unrouted: N2"), std::string::npos) << log;
    const size_t n2At = text.find("*SIGNAL* N2");
    ASSERT_NE(n2At, std::string::npos);
    EXPECT_EQ(text.substr(n2At, text.find("*POUR*") - n2At),
              "*SIGNAL* N2  381000   0  0 0 -2\n  R2.2  R1.2 U 0  381000 \n4572000 0 0 381000 0  \n"
              "762000 0 31  381000  0 \n");
}

} // namespace

namespace {

TEST_F(VtrFrame, NetAreasGoOutAsCopperItemsAndAPlaneAreaFlagsItsLayer)
{
    buildBoard();
    Layer* plane = makeLayer(3, 2, "GNDPLANE");
    Net* n1 = Net_FindByName(w(), "N1");
    ASSERT_NE(areaWithHole(n1, top_), nullptr);
    DrawAttr planeAttr {plane, -1, 0, 0};
    // Two areas go in but only one COPPER item is expected. The area with a hole becomes GR1 with
    // an outline piece and a cutout piece, while this one appears only through the flag on the
    // *SIGNAL* lines of N1 and the plane keys of its layer.
    Item* whole = Item_AddPolygon(n1->objects, Cadx_RectOutline(0, 500 * kMil, 500 * kMil, 0), &planeAttr, 0,
                                  kPolyType2);
    ASSERT_NE(whole, nullptr);
    whole->layer = plane;
    const std::string text = exported(1);
    EXPECT_EQ(Vtr_LinesWith(text, "GR"), std::vector<std::string> {"GR1 COPPER 0 0  2  N1"}) << text;
    EXPECT_EQ(Vtr_LinesWith(text, "COPCLS"), std::vector<std::string> {"COPCLS 5  76200  1 "});
    EXPECT_EQ(Vtr_LinesWith(text, "COPCUT"), std::vector<std::string> {"COPCUT 5  0  1 "});
    // The loop below checks nothing if no such line exists, so this comes first. The value it
    // looks for, 134217728, is a single bit, 2 to the power of 27.
    EXPECT_FALSE(Vtr_LinesWith(text, "*SIGNAL* N1").empty());
    for (const std::string& s : Vtr_LinesWith(text, "*SIGNAL* N1"))
        EXPECT_EQ(s, "*SIGNAL* N1  381000   134217728  0 0 -2") << "the plane on file layer 2";
    EXPECT_NE(text.find("LAYER_NAME GNDPLANE\nLAYER_TYPE ROUTING\nPLANE CAM\nNET N1\nCOMPONENT N\nROUTABLE N\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(Vtr_LinesWith(text, "MAXIMUMLAYER"), std::vector<std::string> {"MAXIMUMLAYER  3 "});
}

} // namespace

namespace {

TEST_F(VtrFrame, FreeFlashesArePartsOfOneDecalPerApertureAndLayer)
{
    buildBoard();
    const int32_t pad = aperture(kApTypeRound, 50 * kMil, 50 * kMil);
    // This flash has no net and the next one belongs to N1, yet both share the decal PD0: parts
    // are grouped by aperture and layer, whatever the net. The one on the bottom layer has the
    // same aperture and still needs its own decal, PD1.
    Node_Create(w(), Node_EditorList(w(), nullptr), 600 * kMil, 0, top_, pad, nullptr, 1);
    Net* n1 = Net_FindByName(w(), "N1");
    Node_Create(w(), n1->nodes, 700 * kMil, 0, top_, pad, n1, 1);
    Node_Create(w(), n1->nodes, 800 * kMil, 0, bottom_, pad, n1, 1);
    // On R1.1's place, on the side where the pin has no pad: the pin's pad there, no part.
    Node_Create(w(), n1->nodes, -20 * kMil, 0, bottom_, pad, n1, 1);
    const std::string text = exported(1);
    // In a decal the -2 line holds the top pad and the 0 line the bottom one. PD0 therefore has
    // its 50 mil (1905000) at -2 and nothing at 0, and PD1 the reverse.
    EXPECT_NE(text.find("PD0   I 0 0 0 0  0  1 1 0 0\nT0 0 0 0\nPAD 1  2 \n -2  1905000 R 0 \n 0  0 R 0 \n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("PD1   I 0 0 0 0  0  1 1 0 0\nT0 0 0 0\nPAD 1  2 \n 0  1905000 R 0 \n -2  0 R 0 \n"),
              std::string::npos) << text;
    EXPECT_NE(text.find("\nPD0  PD0  I UND 0 0 0 0\nPD1  PD1  I UND 0 0 0 0\n"), std::string::npos) << text;
    // The star at the end is the start of the next section, so P2 must be the last part. It proves
    // that the fourth flash, the one on the pin, made no part of its own.
    EXPECT_NE(text.find("\nP0 PD0  22860000  0 0.0 U N 0 0 0.0 0 -1 0\nP1 PD0  26670000  0 0.0 U N 0 0 0.0 0 -1 0\n"
                        "P2 PD1  30480000  0 0.0 U N 0 0 0.0 0 -1 0\n*"),
              std::string::npos) << text;
    EXPECT_NE(text.find("PAD 1  2 \n -2  762000 RF 0  1524000  0  0 \n 0  1905000 R 0 \n"), std::string::npos)
        << "R1.1 takes the flash as its bottom pad\n" << text;
}

} // namespace

namespace {

// The route graph gives up on more than 500 vertices a pin: the net goes out unrouted.
TEST_F(VtrFrame, NetOfMoreThanFiveHundredVerticesAPinGoesOutUnrouted)
{
    struct Row {
        int vertices;
        bool unrouted;
    } rows[] = {{1000, false}, {1001, false}, {1002, true}};
    for (const Row& r : rows) {
        buildBoard();
        Net* n2 = Net_FindByName(w(), "N2");
        Item_DeleteAll(w(), n2->objects, 1);
        std::vector<GeomPoint> points;
        // Multiplying before dividing puts the last point exactly at 120 mil for every row, on the
        // pad of R2.2. The side steps of 1000 units keep any three neighbours off one line, so the
        // vertex count stays that of the row.
        for (int i = 0; i < r.vertices; ++i) // from R1.2 to R2.2 in small steps
            points.push_back({20 * kMil + i * 100 * kMil / (r.vertices - 1), (i % 2) * 1000});
        line(n2->objects, n2, top_, 8 * kMil, points);
        std::string log;
        const std::string text = exportLogged(1, &log);
        EXPECT_EQ(log.find("written unrouted: N2") != std::string::npos, r.unrouted) << r.vertices << "\n" << log;
        // A connection may be written from either pin, so both orders are accepted. R after the
        // pin pair marks it as routed; an unrouted one has U there.
        EXPECT_EQ(text.find("R1.2 R 0") != std::string::npos || text.find("R2.2 R 0") != std::string::npos,
                  !r.unrouted)
            << r.vertices;
    }
}

// The copper of a net of fewer than two pins goes out while the items so far are below the limit.
TEST_F(VtrFrame, NetOfOnePinPastTheItemLimitIsLeftOutAndSaidSo)
{
    struct Row {
        int drawn;
        bool written;
    } rows[] = {{10999, true}, {11000, false}};
    for (const Row& r : rows) {
        buildBoard();
        // The lines stand side by side, 1 mil apart, and share no end point, so each one stays an
        // item of its own. The two rows differ by a single line and lie on either side of the
        // limit of flavour 1.
        for (int i = 0; i < r.drawn; ++i)
            line(Dsn_Items(w()), nullptr, silk_, kMil, {{i * kMil, 0}, {i * kMil, kMil}});
        PlacedComp* r9 = place(Comp_DesignList(w())->head->part, "R9", 0, 50 * kMil,
                               Comp_GetPins(Comp_DesignList(w())->head)->first->aperture);
        Net* lone = net("LONE");
        connect(lone, r9, Comp_GetPins(r9)->first);
        line(lone->objects, lone, top_, 10 * kMil, {{0, 50 * kMil}, {50 * kMil, 50 * kMil}});
        std::string log;
        const std::string text = exportLogged(1, &log);
        EXPECT_EQ(!Vtr_LinesWith(text, "D1N1 ").empty(), r.written) << r.drawn;
        EXPECT_EQ(log.find("was left out: the file would hold too many items") == std::string::npos, r.written)
            << r.drawn << "\n" << log.substr(0, 2000);
        EXPECT_FALSE(text.empty());
        // The same design is written once more in flavour 2, where both rows must keep the net's
        // copper. This ties the loss to the flavour's limit and not to the net.
        const std::string big = exported(2);
        EXPECT_FALSE(Vtr_LinesWith(big, "D1N1 ").empty()) << "5,000,000 items in the later flavours";
    }
}

} // namespace

namespace {

TEST_F(VtrFrame, NamesWithBlanksAndTextsOfTwoLinesStayOneFieldAndOneLine)
{
    buildBoard();
    Net* n1 = Net_FindByName(w(), "N1");
    std::snprintf(n1->name, sizeof n1->name, "%s", "MY NET");
    Comp_SetRefdes(Comp_DesignList(w())->head, "R 1");
    DrawAttr silk {silk_, -1, 0, 2 * kMil};
    ASSERT_NE(Item_CreateText(w(), Dsn_Items(w()), "LINE1\nLINE2", 0, 0, 0, 0, &w()->settings->textStyle, &silk,
                              nullptr, 1),
              nullptr);
    const std::string text = exported(1);
    EXPECT_FALSE(Vtr_LinesWith(text, "*SIGNAL* MY_NET ").empty()) << text;
    // Blanks separate the fields of a line, so a blank in a name would make one field into two.
    // The check above finds the underscore form; this one makes sure that no line with the blank
    // form is left beside it.
    EXPECT_EQ(Vtr_LinesWith(text, "*SIGNAL* MY "), std::vector<std::string> {});
    EXPECT_FALSE(Vtr_LinesWith(text, "R_1 RES ").empty()) << text;
    EXPECT_NE(text.find("\nLINE1 LINE2\n"), std::string::npos) << text;
    std::string log;
    // Reading the file back shows that the changed names still agree between its sections: the
    // copper has to arrive at a net called MY_NET. The net is looked up afresh, since the pointer
    // from before belongs to the earlier design.
    ASSERT_EQ(importFile(path_, &log), 1) << log;
    Net* back = Net_FindByName(w(), "MY_NET");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Item_First(back->objects) != nullptr, true) << "its copper came back under the name";
}

} // namespace

namespace {

TEST_F(VtrFrame, WriteFailureEndsTheExportWithOneReport)
{
    buildBoard();
    // On Linux this device opens normally and then refuses written data as if the disk were full.
    // That lets the failure come from the writing itself, after a good open. The writer leaves the
    // stream open, so the test closes it.
    FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    testing::internal::CaptureStderr();
    // The two entry points report failure with opposite values: Vtr_WriteFile returns 1 here,
    // while Vtr_ExportFile below returns 0 when its folder does not exist.
    EXPECT_EQ(Vtr_WriteFile(w(), 1, full), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    std::fclose(full);
    size_t reports = 0;
    for (size_t a = log.find("could not be written"); a != std::string::npos; a = log.find("could not be written", a + 1))
        ++reports;
    EXPECT_EQ(reports, 2u) << "one box and its line\n" << log;
    std::string missing;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Vtr_ExportFile(w(), 1, dir_.file("no/such/folder/out.asc").c_str()), 0);
    missing = testing::internal::GetCapturedStderr();
    EXPECT_NE(missing.find("could not be written"), std::string::npos) << missing;
}

} // namespace

namespace {

TEST_F(VtrFrame, HeaderLinesAsWrittenWithTheSmallestNameSizeAndThermalWidth)
{
    buildBoard();
    std::string log;
    const std::string plain = exportLogged(1, &log);
    EXPECT_EQ(plain.substr(0, plain.find("*TEXT*")),
              "!BREVIK-VOLTRACE-V2.0-BASIC! DESIGN DATABASE ASCII FILE 1.0\n*REMARK* Trazel 7.5\n"
              "*REMARK* Database: (Untitled)\n*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN\n"
              "MAXIMUMLAYER  2 \nREFNAMESIZE  3810000  381000 \nTHERLINEWID  762000 \nHATCHGRID       76200 \n")
        << "no name texts: 50 mil by 10 mil; no thermal: 10 mil";
    // Two name texts of 40 and 60 mil, the second drawn with a 4-mil aperture; thermals of rings
    // 20 and 30 mil wide.
    TextStyle style = w()->settings->textStyle;
    const int32_t pen = aperture(kApTypeRound, 4 * kMil, 4 * kMil);
    PlacedComp* r1 = Comp_DesignList(w())->head;
    int32_t height = 40 * kMil;
    // R1 gets a 40 mil text with a width of its own and no aperture, R2 a 60 mil text drawn with
    // the pen. The two numbers of REFNAMESIZE then come from different texts: the height from R1,
    // the width from R2.
    for (PlacedComp* c = r1; c; c = c->next, height += 20 * kMil) {
        style.height = height;
        DrawAttr attr {silk_, c == r1 ? -1 : pen, 0, c == r1 ? 2 * kMil : -1};
        ASSERT_NE(Item_CreateText(w(), c->refdesTexts, c->refdes, c->x, c->y, c->x, c->y, &style, &attr, nullptr, 0),
                  nullptr);
    }
    for (int32_t ring : {20 * kMil, 30 * kMil}) {
        ApThermal thermal(100 * kMil, 100 * kMil - 2 * ring);
        Dcode_Add(Dcode_TableOf(w()), &thermal);
    }
    const std::string text = exportLogged(1, &log);
    // The height is cut to whole internal units before it is scaled to file units: 1.145375 times
    // 40 mil is 581850.5 units, cut to 581850, and three file units to each give 1745550.
    EXPECT_EQ(Vtr_LinesWith(text, "REFNAMESIZE"), std::vector<std::string> {"REFNAMESIZE  1745550  152400 "})
        << "1.145375 times 40 mil, truncated; the aperture's 4 mil";
    EXPECT_EQ(Vtr_LinesWith(text, "THERLINEWID"), std::vector<std::string> {"THERLINEWID  762000 "})
        << "half the smallest of 40 and 60 mil";
    EXPECT_NE(log.find("different heights"), std::string::npos) << log;
    EXPECT_NE(log.find("different line widths"), std::string::npos) << log;
}

} // namespace

namespace {

// The pieces of N2 between R1.2 (20 mil) and R2.2 (120 mil), away from both pads: one routed
// connection when they meet (within 9 units), partly routed ones when they do not.
TEST_F(VtrFrame, PiecesThatMeetAreOneRoutedConnection)
{
    struct Row {
        const char* what;
        int32_t gap; // internal units between the pieces' ends
        bool arc;
        bool routed;
    } rows[] = {{"end to end", 0, false, true},   {"9 units apart", 9, false, true},
                {"10 units apart", 10, false, false}, {"through an arc", 0, true, true}};
    for (const Row& r : rows) {
        buildBoard();
        Net* n2 = Net_FindByName(w(), "N2");
        Item_DeleteAll(w(), n2->objects, 1);
        line(n2->objects, n2, top_, 8 * kMil, {{20 * kMil, 0}, {50 * kMil, 30 * kMil}});
        if (r.arc) {
            DrawAttr arc {top_, -1, 0, 8 * kMil};
            // A half circle about (70, 30) with a radius of 20 mil, from (50, 30) to (90, 30). It
            // starts where the first line ends and ends where the next one starts, so the route is
            // unbroken only if the arc's ends count as junctions.
            Item_CreateArc(w(), n2->objects, 70 * kMil, 30 * kMil, 20 * kMil, 50 * kMil, 30 * kMil, 90 * kMil,
                           30 * kMil, &arc, n2, 1);
            line(n2->objects, n2, top_, 8 * kMil, {{90 * kMil, 30 * kMil}, {120 * kMil, 0}});
        } else {
            line(n2->objects, n2, top_, 8 * kMil, {{50 * kMil + r.gap, 30 * kMil}, {120 * kMil, 0}});
        }
        const std::string text = exported(1);
        const size_t at = text.find("*SIGNAL* N2");
        ASSERT_NE(at, std::string::npos) << r.what;
        // The slice runs to the pour section, so a net written after N2 would be counted too; the
        // test relies on N2 being the last one. A break shows up as more than one *SIGNAL* line or
        // as no connection marked R.
        const std::string n2Text = text.substr(at, text.find("*POUR*") - at);
        const size_t signals = Vtr_LinesWith(n2Text, "*SIGNAL*").size();
        EXPECT_EQ(signals == 1 && n2Text.find(" R 0 ") != std::string::npos, r.routed) << r.what << "\n" << n2Text;
        // An internal unit is three file units, so the gap of 9 moves the end from 1905000 to
        // 1905027. Both points are written, which keeps the piece's true end while still leading
        // to the junction.
        if (r.gap == 9) { // the later piece's own end, then the junction's point, not routed between
            EXPECT_NE(n2Text.find("1905027 1143000 0 0 0  \n1905000 1143000 1 "), std::string::npos) << n2Text;
        }
        if (r.arc) {
            EXPECT_NE(n2Text.find(" 5632 "), std::string::npos) << n2Text;
        }
    }
}

} // namespace

namespace {

TEST_F(VtrFrame, RunWarnsOfClampedWidthsOpenPolygonsAndUnfilledAreasAtItsEnd)
{
    buildBoard();
    std::string log;
    // A first run on the plain board shows that the three warnings stay silent without cause. The
    // items added afterwards each provoke one of them, and the second run replaces the log.
    exportLogged(1, &log);
    for (const char* quiet : {"Lines wider than", "open pieces", "without fill lines"})
        EXPECT_EQ(log.find(quiet), std::string::npos) << quiet << "\n" << log;
    // This width is one unit above 250 mil, which is 3175000 internal units. The file must show
    // the limit itself, 9525000, and the log the warning.
    line(Dsn_Items(w()), nullptr, silk_, 3175001, {{0, 0}, {kMil, 0}});
    DrawAttr silk {silk_, -1, 0, 0};
    SList* many = Node_NewList();
    for (int i = 0; i < 120; ++i) // a zigzag far enough apart to keep every corner
        Vtx_Append(many, (i % 2) * 100 * kMil, i * 10 * kMil, 0);
    // Repeating the first corner closes the outline and makes 121 points, more than the 99 that
    // the file takes in one polygon.
    Vtx_Append(many, 0, 0, 0);
    ASSERT_NE(Item_AddPolygon(Dsn_Items(w()), many, &silk, 0, kPolyPlain), nullptr);
    Item* unfilled = Item_AddPolygon(Dsn_Items(w()), Cadx_RectOutline(0, 10 * kMil, 10 * kMil, 0), &silk, 0, kPolyFilled);
    ASSERT_NE(unfilled, nullptr);
    for (Item* i = Item_First(Dsn_Items(w())); i; i = i->next)
        i->layer = silk_;
    const std::string text = exportLogged(1, &log);
    EXPECT_NE(text.find("OPEN 2  9525000  3 "), std::string::npos) << text;
    EXPECT_NE(log.find("Lines wider than"), std::string::npos) << log;
    EXPECT_NE(log.find("Polygons of more than 99 points were written as open pieces"), std::string::npos) << log;
    EXPECT_NE(log.find("Filled polygons without fill lines were left out"), std::string::npos) << log;
}

} // namespace
