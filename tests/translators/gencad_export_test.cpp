// The GenCAD export: sections in order, every record read back by our GenCAD reader, the number
// formats the file fixes, names of pads, padstacks, vias and free components, and the old file
// kept when the export fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_polygonal.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/device.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/poly_params.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/via.h"
#include "model/workspace.h"
#include "core/ws_blocks.h"
#include "platform/os/os_path.h"
#include "platform/os/os_replace.h"
#include "platform/os/os_temp.h"
#include "support/test_paths.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/gencad/gencad_export.h"
#include "translators/gencad/gencad_reader.h"
#include "translators/trx_services.h"

namespace {

// Internal units per mil, so an inch is 12,700,000 units and a millimetre 500,000. Positions and
// sizes are given as multiples of it, which lets the expected THOU numbers be read straight off
// the test's own figures.
constexpr int32_t kMil = 12700;

// Counts of the records read back: "SECTION/KEYWORD" -> n, plus the sections in file order.
struct ReadBack {
    std::map<std::string, int> counts;
    std::vector<std::string> sections;
    int errors = 0;
    int lines = 0;
};

// Runs the whole text through the GenCAD reader in a single pass, keeping the current section by
// hand because each record is parsed in the context of its section. The sum of the parser's return
// values becomes the error count, so 0 means every line was accepted.
ReadBack readBack(const std::string& text)
{
    ReadBack out;
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    GencadReader* r = Gencad_NewReader(nullptr, f);
    r->quiet = 1;
    int section = kGcNoSection;
    GencadRecord rec;
    while (Gencad_NextLine(r)) {
        ++out.lines;
        // The line is parsed with the section in force before it. A line that opens or closes a
        // section changes that state only afterwards, for the lines that follow.
        out.errors += Gencad_ParseRecord(r, section, &rec);
        if (rec.kind == 1) {
            section = rec.section;
            out.sections.push_back(Gencad_SectionName(section));
        } else if (rec.kind == 2) {
            section = kGcNoSection;
        } else if (rec.kind == 3 && rec.keyword == kGkUnits) {
            // The unit is set as soon as the header's UNITS record is met, since the lengths of
            // all later records are given in it.
            Gencad_SetUnits(r, rec.textA, rec.integer);
        }
        // The section is part of the key because keywords repeat between sections: PAD is counted
        // once under $PADS and separately under $PADSTACKS.
        if (rec.kind == 3)
            ++out.counts[std::string(Gencad_SectionName(section)) + "/" + r->texts[0]];
    }
    // The reader goes first because it works on the temporary file, which is opened and closed by
    // this function.
    Gencad_FreeReader(r);
    std::fclose(f);
    return out;
}

// The lines of the text that begin with the prefix.
std::vector<std::string> linesWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // A last line without a newline is taken up to the end of the text, so it is still
        // compared with the prefix.
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Searching backwards from position 0 can match only at the line's start. Sections are
        // ignored and a trailing space in the prefix counts: "SHAPE RES " finds the components'
        // "SHAPE RES 0 0" but not the definition "SHAPE RES".
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return out;
}

// Gives each test a workspace with top copper, bottom copper and silkscreen layers, two apertures,
// one part without pins and an output folder of its own. Tests add to this design, then export it
// and compare the text.
class GencadExportTest : public testing::Test {
protected:
    // The order matters: the aperture module is registered before apertures are made, and the
    // design data exists before the layers, aperture table and part library are used.
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ap_RegisterModule();
        Trx_RegisterApertureWriters();
        // A fixed version text makes the header's USER line predictable: the tests expect USER
        // "7.5".
        Trx_Services().versionText = [] { return "7.5"; };
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        top_ = layer(0, kLayerTypeTop, "TOP_COPPER");
        bottom_ = layer(1, kLayerTypeBottom, "BOT_COPPER");
        silk_ = layer(2, 7, "SILK");
        round_ = aperture(kApTypeRound, 10 * kMil, 10 * kMil);
        rect_ = aperture(kApTypeRectangle, 40 * kMil, 20 * kMil);
        part_ = Part_Add(Dsn_Of(w_)->partLibs[0], "RES");
        // The box is given as xmin, ymax, xmax, ymin. The export writes it as left, bottom, width
        // and height, so this one becomes -30, -10, 60, 20.
        part_->box = {-30 * kMil, 10 * kMil, 30 * kMil, -10 * kMil};
        char folder[4096];
        ASSERT_TRUE(Os_MakeTempDir(nullptr, "gencad-export-", folder, sizeof folder));
        folder_ = folder;
        path_ = folder_ + "/board.cad";
    }
    void TearDown() override
    {
        Ws_Destroy(w_);
        Msg_CloseCatalog();
        Os_RemoveTree(folder_.c_str());
    }
    Layer* layer(int number, int32_t type, const char* name)
    {
        Layer* l = Layer_GetOrCreate(w_->layers, number);
        Layer_SetType(l, type);
        std::snprintf(l->name, sizeof l->name, "%s", name);
        return l;
    }
    // Adds an aperture to the design's table and returns its index. The object made here is
    // deleted once it has been added, so tests refer to apertures by index and not by pointer.
    int32_t aperture(int type, int32_t x, int32_t y, double rotation = 0)
    {
        Aperture* ap = Ap_NewOfType(type);
        ap->SetSizeX(x);
        ap->SetSizeY(y);
        ap->SetRotation(rotation);
        int32_t index = Dcode_Add(Dcode_TableOf(w_), ap);
        Ap_Delete(ap);
        return index;
    }
    // Places the part on the x axis, unrotated and unmirrored, with pins "1" and "2" lying 20 mil
    // left and right of its origin. Pin positions are relative to the component: pin 1 of a
    // component at 100 mil lies at 80 mil.
    PlacedComp* place(const char* refdes, int32_t x, int32_t pad)
    {
        PlacedComp* c = Comp_Create(w_, Comp_DesignList(w_), part_, x, 0, 0.0, 0, nullptr, nullptr);
        Comp_SetRefdes(c, refdes);
        Pin_Create(w_, c->pins, nullptr, -20 * kMil, 0, kPinSinglePad, pad, 0, "1");
        Pin_Create(w_, c->pins, nullptr, 20 * kMil, 0, kPinSinglePad, pad, 0, "2");
        return c;
    }
    // Links both directions, the net's list of pins and the pin's own net; one without the other
    // would leave the design inconsistent.
    void connect(Net* net, PlacedComp* c, Pin* pin)
    {
        List_Append(w_, net->pins, c, pin);
        Pin_SetNet(pin, net);
    }
    // Takes the same table slot on each call, so a test that calls it after buildBoard gets the
    // padstack the board's vias already use.
    Padstack* viaPadstack()
    {
        Padstack* p = Pstk_GetByIndex(Pstk_Table(w_), 3);
        Pstk_SetPad(p, top_, round_);
        Pstk_SetPad(p, bottom_, round_);
        return p;
    }
    // R1 and R2, nets N1 (R1.1, R2.1, a track and a via) and N2 (R1.2, R2.2), a free via.
    void buildBoard()
    {
        PlacedComp* r1 = place("R1", 0, rect_);
        PlacedComp* r2 = place("R2", 100 * kMil, rect_);
        Comp_SetDevname(r1, "RES10K");
        Comp_SetDevname(r2, "RES10K");
        Net* n1 = Net_Create(w_, Net_DesignList(w_), "N1");
        Net* n2 = Net_Create(w_, Net_DesignList(w_), "N2");
        connect(n1, r1, Comp_GetPins(r1)->first);
        connect(n1, r2, Comp_GetPins(r2)->first);
        connect(n2, r1, Comp_GetPins(r1)->last);
        connect(n2, r2, Comp_GetPins(r2)->last);
        SList* v = Node_NewList();
        // The track runs from R1.1 at 0 - 20 = -20 mil to R2.1 at 100 - 20 = 80 mil, which are the
        // numbers expected of its LINE record.
        Vtx_Append(v, -20 * kMil, 0, 0);
        Vtx_Append(v, 80 * kMil, 0, 0);
        DrawAttr attr {top_, round_, 0, -1};
        Item_CreateLine(w_, n1->objects, v, &attr, n1, 1);
        Padstack* p = viaPadstack();
        Pstk_AddVia(w_, n1->vias, 30 * kMil, 0, p, n1);
        // The free via shares the net via's padstack, so the export can be checked for writing
        // their common shape and padstack once. Having no net, it comes out as a component and not
        // in a route.
        Pstk_AddVia(w_, Dsn_Of(w_)->freeVias, 500 * kMil, 500 * kMil, p, nullptr);
    }
    // Exports to the test's file and returns what was written. The checks are EXPECT and not
    // ASSERT because a fatal assertion can only stand in a function returning void; after a
    // failure the text is still returned.
    std::string exported()
    {
        EXPECT_EQ(Gencad_ExportFile(w_, path_.c_str()), 1);
        std::string text;
        EXPECT_TRUE(Os_ReadFile(path_.c_str(), text));
        return text;
    }

    Workspace* w_ = nullptr;
    Layer* top_ = nullptr;
    Layer* bottom_ = nullptr;
    Layer* silk_ = nullptr;
    int32_t round_ = -1;
    int32_t rect_ = -1;
    PartDef* part_ = nullptr;
    std::string folder_;
    std::string path_;
};

TEST_F(GencadExportTest, EverySectionInOrderAndReadBackWithoutErrors)
{
    buildBoard();
    const std::string text = exported();
    ReadBack back = readBack(text);
    EXPECT_EQ(back.errors, 0) << text;
    // Comparing the whole list fails on a section that is missing, repeated or out of place.
    EXPECT_EQ(back.sections, (std::vector<std::string> {"$HEADER", "$BOARD", "$PADS", "$PADSTACKS", "$SHAPES",
                                                         "$COMPONENTS", "$DEVICES", "$SIGNALS", "$TRACKS", "$LAYERS",
                                                         "$ROUTES"}));
    struct Row {
        const char* record;
        int count;
    };
    // The counts follow from buildBoard. The three padstack pads are one for the components' pins
    // and two for the via; the three shape pins are two of RES and one of the via's shape; the two
    // tracks are the 10 mil one and ZEROTRACK. The free via is the third component and adds
    // nothing to the routes.
    for (const Row& row : {Row{"$HEADER/GENCAD", 1}, Row{"$HEADER/UNITS", 1}, Row{"$BOARD/LINE", 4},
                           Row{"$PADS/PAD", 2}, Row{"$PADSTACKS/PADSTACK", 2}, Row{"$PADSTACKS/PAD", 3},
                           Row{"$SHAPES/SHAPE", 2}, Row{"$SHAPES/PIN", 3}, Row{"$SHAPES/RECTANGLE", 2},
                           Row{"$COMPONENTS/COMPONENT", 3}, Row{"$COMPONENTS/SHAPE", 3},
                           Row{"$DEVICES/DEVICE", 2}, Row{"$SIGNALS/SIGNAL", 2}, Row{"$SIGNALS/NODE", 4},
                           Row{"$TRACKS/TRACK", 2}, Row{"$LAYERS/DEFINE", 3}, Row{"$ROUTES/ROUTE", 2},
                           Row{"$ROUTES/TRACK", 1}, Row{"$ROUTES/LAYER", 1}, Row{"$ROUTES/LINE", 1},
                           Row{"$ROUTES/VIA", 1}}) {
        // Indexing the map gives 0 for a record that never appeared, so a missing record shows up
        // as a wrong count.
        EXPECT_EQ(back.counts[row.record], row.count) << row.record << "\n" << text;
    }
}

TEST_F(GencadExportTest, ComponentsShapesAndNamesAsWritten)
{
    buildBoard();
    const std::string text = exported();
    EXPECT_EQ(linesWith(text, "COMPONENT "), (std::vector<std::string> {"COMPONENT R2", "COMPONENT R1",
                                                                         "COMPONENT VIA1"}))
        << "newest first, then the free via";
    EXPECT_EQ(linesWith(text, "SHAPE RES "), (std::vector<std::string> {"SHAPE RES 0 0", "SHAPE RES 0 0"}));
    // The prefix stops at the colon, so it finds both the definition in $SHAPES and the reference
    // from component VIA1.
    EXPECT_EQ(linesWith(text, "SHAPE VIA:"), (std::vector<std::string> {"SHAPE VIA:1", "SHAPE VIA:1 0 0"}))
        << "the free via's shape, shared with the net's via of equal pads";
    EXPECT_EQ(linesWith(text, "PIN "),
              (std::vector<std::string> {"PIN 1 Pstk_0  -20.000   0.000  TOP  0.000  0",
                                         "PIN 2 Pstk_0  20.000   0.000  TOP  0.000  0",
                                         "PIN 1 Pstk_1  0.000   0.000  TOP  0.000  0"}));
    // Each rectangle is left, bottom, width, height. The 40 by 20 mil pad centred on its origin
    // gives -20, -10, 40, 20, and the 10 mil round via pad gives the square -5, -5, 10, 10.
    EXPECT_EQ(linesWith(text, "RECTANGLE "),
              (std::vector<std::string> {"RECTANGLE  -20.000   -10.000   40.000   20.000",
                                         "RECTANGLE  -30.000   -10.000   60.000   20.000",
                                         "RECTANGLE  -5.000   -5.000   10.000   10.000"}))
        << "the pad; no TopPartOutLine layer: the part's box; the via's square of its largest pad";
    // The first three lines come from $COMPONENTS, for R2, R1 and the via, which has no device
    // name and so gets DegenDEVICE. The last two are the $DEVICES section, where RES10K is listed
    // once although two components use it.
    EXPECT_EQ(linesWith(text, "DEVICE "), (std::vector<std::string> {"DEVICE RES10K", "DEVICE RES10K",
                                                                      "DEVICE DegenDEVICE", "DEVICE RES10K",
                                                                      "DEVICE DegenDEVICE"}));
    EXPECT_EQ(linesWith(text, "VIA "),
              (std::vector<std::string> {"VIA Pstk_1  30.000   0.000  ALL -2 Via_1"}));
    EXPECT_EQ(linesWith(text, "NODE "), (std::vector<std::string> {"NODE R1 1", "NODE R2 1", "NODE R1 2",
                                                                    "NODE R2 2"}));
    EXPECT_EQ(linesWith(text, "PLACE "), (std::vector<std::string> {"PLACE  100.000   0.000", "PLACE  0.000   0.000",
                                                                     "PLACE  500.000   500.000"}));
}

TEST_F(GencadExportTest, PadstacksListTheirPadsAndAttributes)
{
    buildBoard();
    Padstack* via = viaPadstack();
    // The padstack may not have an attribute list yet, and one is needed before anything can be
    // added.
    if (!via->attrs)
        via->attrs = Attr_NewList();
    Attr_Add(via->attrs, "FAB", "plating", "copper");
    Attr_Add(via->attrs, "GENCAD", "skip", "me");
    const std::string text = exported();
    const size_t at = text.find("$PADSTACKS\n");
    ASSERT_NE(at, std::string::npos);
    // The text is compared up to the end marker, so an extra line anywhere in the section fails
    // too, including one for the GENCAD attribute.
    EXPECT_EQ(text.substr(at, text.find("$ENDPADSTACKS") - at),
              "$PADSTACKS\nPADSTACK Pstk_0  0.000\nPAD Pad_1 TOP 0 0\n"
              "PADSTACK Pstk_1  0.000\nPAD Pad_2 TOP 0 0\nPAD Pad_2 BOTTOM 0 0\nATTRIBUTE FAB plating copper\n")
        << "a padstack's own attributes follow its pads; GENCAD ones are the format's own";
}

TEST_F(GencadExportTest, TextsAreWrittenWithTheirBoxAndTheirFontNoted)
{
    DrawAttr silk {silk_, 0, 0, 0};
    Item* t = Item_CreateText(w_, Dsn_Items(w_), "REV A", 10 * kMil, 20 * kMil, 10 * kMil, 20 * kMil,
                              &w_->settings->textStyle, &silk, nullptr, 1);
    ASSERT_NE(t, nullptr);
    // Setting the box by hand fixes the last four numbers of the record whatever the text would
    // measure: xmin 10 and ymin 20, then the width 110 - 10 = 100 and the height 70 - 20 = 50.
    t->box = {10 * kMil, 70 * kMil, 110 * kMil, 20 * kMil};
    testing::internal::CaptureStderr();
    const std::string text = exported();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::vector<std::string> lines = linesWith(text, "TEXT ");
    ASSERT_EQ(lines.size(), 1u) << text;
    char height[32];
    // The height is taken from the workspace's text style, so the expectation follows that setting
    // instead of repeating its value.
    std::snprintf(height, sizeof height, "%.03f", w_->settings->textStyle.height / double(kMil));
    EXPECT_EQ(lines[0], std::string("TEXT  10.000   20.000   ") + height +
                            "   0.0  0 SILKSCREEN_TOP \"REV A\"  10.000   20.000   100.000   50.000");
    EXPECT_EQ(readBack(text).errors, 0) << lines[0];
    char note[256];
    // The catalog message serves as the format string. Only its first 30 characters are looked
    // for, so the remainder of the wording is not checked.
    std::snprintf(note, sizeof note, Msg_GetText(753, 18), "10.0");
    EXPECT_NE(err.find(std::string(note).substr(0, 30)), std::string::npos) << "the text has no stroke font\n" << err;
}

TEST_F(GencadExportTest, DevicesOfTheTableAreWrittenInFull)
{
    buildBoard();
    Device* d = Dev_Add(Dev_DesignList(w_), "RES10K");
    ASSERT_NE(d, nullptr);
    Dev_SetField(d, kDevPartName, "R0603");
    Dev_SetField(d, kDevValue, "10k");
    Dev_SetField(d, kDevDesc, "thick film");
    // This pin has both a description and a function, which become two separate records, PINDESC
    // and PINFUNCT.
    DevicePin* both = Dev_AddPin(d, "1");
    Dev_SetPinField(both, kDevPinDesc, "A");
    Dev_SetPinField(both, kDevPinFunc, "IN");
    DevicePin* nameless = Dev_AddPin(d, "");
    Dev_SetPinField(nameless, kDevPinFunc, "OUT");
    Attr_Add(d->attrs, "BOM", "order", "123");
    const std::string text = exported();
    const size_t at = text.find("$DEVICES\n");
    ASSERT_NE(at, std::string::npos);
    // The value with a space is quoted while 10k and R0603 are not. The table's device and the
    // components' device name are both RES10K and give a single DEVICE record.
    EXPECT_EQ(text.substr(at, text.find("$ENDDEVICES") - at),
              "$DEVICES\nDEVICE RES10K\nPART R0603\nVALUE 10k\nDESC \"thick film\"\nPINDESC 1 A\nPINFUNCT 1 IN\n"
              "ATTRIBUTE BOM order 123\nDEVICE DegenDEVICE\n")
        << "blank fields and a pin without a name are left out";
}

TEST_F(GencadExportTest, UnitsDecideNumbersOfTracksAndLines)
{
    buildBoard();
    struct Case {
        int unit;
        const char* units;
        const char* track;
        const char* line;
    };
    // Mils are written as THOU. Millimetres and inches both come out as MM100, hundredths of a
    // millimetre: the 10 mil track is 0.254 mm, written 25.400, and the line's end at 80 mil is
    // 2.032 mm, written 203.200.
    for (const Case& c : {Case{kUnitsMil, "UNITS THOU", "TRACK Track_0  10.000", "LINE  -20.000   0.000   80.000   0.000"},
                          Case{kUnitsMm, "UNITS MM100", "TRACK Track_0  25.400",
                               "LINE  -50.800   0.000   203.200   0.000"},
                          Case{kUnitsInch, "UNITS MM100", "TRACK Track_0  25.400",
                               "LINE  -50.800   0.000   203.200   0.000"}}) {
        w_->settings->unit = c.unit;
        const std::string text = exported();
        EXPECT_EQ(linesWith(text, "UNITS "), std::vector<std::string> {c.units});
        // The two spaces at the end of the prefix select the definition in $TRACKS, which has a
        // width after the name, and pass over the route's bare "TRACK Track_0".
        EXPECT_EQ(linesWith(text, "TRACK Track_0  "), std::vector<std::string> {c.track});
        // The board outline is made of LINE records as well. $ROUTES is the last section and holds
        // one line, so the last match is the track's.
        const std::vector<std::string> lines = linesWith(text, "LINE ");
        EXPECT_EQ(lines.empty() ? "" : lines.back(), c.line) << c.units;
    }
}

TEST_F(GencadExportTest, HeaderTakesTheBoardsGencadAttributes)
{
    AttrList* board = Dsn_Of(w_)->boardAttrs;
    // The attributes are added out of file order, and one category is in lower case: the header
    // must still put each value in its fixed place and recognise "gencad" as its own. CADID
    // follows the ordinary attributes.
    Attr_Add(board, "GENCAD", "INTERTRACK", "5");
    Attr_Add(board, "GENCAD", "DRAWING", "MyBoard");
    Attr_Add(board, "GENCAD", "ORIGIN", "10 20");
    Attr_Add(board, "GENCAD", "CADID", "X1");
    Attr_Add(board, "gencad", "REVISION", "B");
    Attr_Add(board, "MAKER", "LINE", "two words");
    const std::string text = exported();
    const size_t end = text.find("$ENDHEADER");
    EXPECT_EQ(text.substr(0, end),
              "$HEADER\nGENCAD 1.4\nUSER \"7.5\"\nDRAWING MyBoard\nREVISION B\nUNITS THOU\nORIGIN 10 20\n"
              "INTERTRACK 5.000000\nATTRIBUTE MAKER LINE \"two words\"\nCADID X1\n")
        << "INTERTRACK keeps its stored value: export and import agree";
    Attr_Add(board, "GENCAD", "THICKNESS", "62");
    EXPECT_EQ(linesWith(exported(), "THICKNESS"), std::vector<std::string> {"THICKNESS 62"});
}

// A header read with an empty DRAWING and REVISION (the lines alone, as KiCad writes a board
// without a revision) is written with the defaults, and the file reads back: the bare keywords
// made our own export unreadable.
TEST_F(GencadExportTest, EmptyHeaderValuesAreWrittenAsTheirDefaults)
{
    AttrList* board = Dsn_Of(w_)->boardAttrs;
    Attr_Add(board, "GENCAD", "DRAWING", "");
    Attr_Add(board, "GENCAD", "REVISION", "");
    const std::string text = exported();
    // The newlines at both ends make the match exact: the two records must be whole, neighbouring
    // lines.
    EXPECT_NE(text.find("\nDRAWING TrazelPCB\nREVISION 0\n"), std::string::npos) << text;
    EXPECT_EQ(readBack(text).errors, 0);
}

TEST_F(GencadExportTest, EmptyDesignStillEndsTracksWithZerotrack)
{
    // Without buildBoard the design holds only the fixture's layers, apertures and unused part, so
    // the text shows what is written unconditionally: the header defaults, ZEROTRACK and
    // DegenDEVICE.
    const std::string text = exported();
    EXPECT_NE(text.find("$TRACKS\nTRACK ZEROTRACK  -1\n$ENDTRACKS\n"), std::string::npos) << text;
    EXPECT_NE(text.find("$HEADER\nGENCAD 1.4\nUSER \"7.5\"\nDRAWING TrazelPCB\nREVISION 0\nUNITS THOU\nORIGIN 0 0\n"
                        "INTERTRACK 0\n$ENDHEADER\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("$DEVICES\nDEVICE DegenDEVICE\n$ENDDEVICES\n"), std::string::npos);
    EXPECT_EQ(readBack(text).errors, 0);
}

TEST_F(GencadExportTest, ApproximatedPadIsWrittenAsPolygonWithItsNote)
{
    const int32_t octagon = aperture(kApTypeOctagon, 40 * kMil, 40 * kMil, 30.0);
    PlacedComp* c = place("U1", 0, octagon);
    (void)c;
    testing::internal::CaptureStderr();
    const std::string text = exported();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(linesWith(text, "PAD Pad_1 ").empty());
    // The first match is the definition, because $PADS comes before $PADSTACKS, where the pad's
    // use begins with the same words. The check above keeps front() from being called on an empty
    // list.
    EXPECT_EQ(linesWith(text, "PAD Pad_1 ").front(), "PAD Pad_1 POLYGON  0");
    EXPECT_NE(err.find(Msg_GetText(753, 3)), std::string::npos) << err;
}

TEST_F(GencadExportTest, ArtworksOfGraphicLayersAndRoutePlanes)
{
    DrawAttr silk {silk_, 0, 0, 2 * kMil};
    SList* v = Node_NewList();
    Vtx_Append(v, 0, 0, 0);
    Vtx_Append(v, 10 * kMil, 0, 0);
    Item_CreateLine(w_, Dsn_Items(w_), v, &silk, nullptr, 1);
    Item_CreateCircle(w_, Dsn_Items(w_), 0, 0, 5 * kMil, &silk, nullptr, 1);
    const std::string text = exported();
    const size_t board = text.find("$BOARD\n");
    const size_t end = text.find("$ENDBOARD\n");
    ASSERT_NE(board, std::string::npos);
    // The outline allows for the 2 mil pen, 1 mil on each side: the circle of radius 5 reaches -6
    // and 6, and the line ending at 10 reaches 11. The ARTWORK records keep the centre-line
    // coordinates.
    EXPECT_EQ(text.substr(board, end - board),
              "$BOARD\n"
              "LINE  -6.000   -6.000   -6.000   6.000\nLINE  -6.000   6.000   11.000   6.000\n"
              "LINE  11.000   6.000   11.000   -6.000\nLINE  11.000   -6.000   -6.000   -6.000\n"
              "ARTWORK Art1 SILKSCREEN_TOP\nLINE  0.000   0.000   10.000   0.000\nCIRCLE  0.000   0.000   5.000\n")
        << "no border: the outline is the design's extents";
    EXPECT_EQ(readBack(text).errors, 0);
}

TEST_F(GencadExportTest, PlanesTestPadsFreePadsAndMirroredComponents)
{
    buildBoard();
    Net* n1 = Net_DesignList(w_)->head;
    SList* outline = Node_NewList();
    // The outline is closed explicitly by repeating its first point; five points give the four
    // LINE records expected below.
    for (GeomPoint p : {GeomPoint {0, 0}, {0, 50 * kMil}, {50 * kMil, 50 * kMil}, {50 * kMil, 0}, {0, 0}})
        Vtx_Append(outline, p.x, p.y, 0);
    DrawAttr copper {top_, 0, 0, 0};
    Item* plane = Item_CreatePolygon(w_, n1->objects, outline, &copper, 0, kPolyPlain, n1, 1);
    ASSERT_NE(plane, nullptr);
    PolyFillParams solid {};
    PolyParams_InitFillParams(&solid, kPolyMethodOutline, 1);
    PolyParams_CloneFillParams(&plane->poly.params, &solid);
    // The two pads differ in their net. This one belongs to N1 and becomes a TESTPAD in its route;
    // the next has no net and becomes the component PAD2.
    Node_Create(w_, n1->nodes, 70 * kMil, 0, top_, round_, n1, 1);
    Node_Create(w_, Node_EditorList(w_, nullptr), 300 * kMil, 0, top_, rect_, nullptr, 1);
    PlacedComp* flipped = Comp_Create(w_, Comp_DesignList(w_), part_, 0, 200 * kMil, 90.0, 2, nullptr, nullptr);
    Comp_SetRefdes(flipped, "U9");
    const std::string text = exported();
    EXPECT_EQ(readBack(text).errors, 0) << text;
    const size_t route = text.find("ROUTE N1\n");
    ASSERT_NE(route, std::string::npos);
    // Vias and test pads share one running number within the route, so the test pad after Via_1 is
    // Via_2, while the plane is numbered on its own.
    EXPECT_EQ(text.substr(route, text.find("ROUTE N2") - route),
              "ROUTE N1\nTRACK Track_0\nLAYER TOP\nLINE  -20.000   0.000   80.000   0.000\n"
              "TRACK ZEROTRACK\nPLANE Plane_1\nLINE  0.000   0.000   0.000   50.000\n"
              "LINE  0.000   50.000   50.000   50.000\nLINE  50.000   50.000   50.000   0.000\n"
              "LINE  50.000   0.000   0.000   0.000\n"
              "VIA Pstk_1  30.000   0.000  ALL -2 Via_1\n"
              "LAYER TOP\nTESTPAD Pad_2  70.000   0.000  0.0 0 Via_2\n")
        << "a solid plane takes the zero-width track; test pads have their own layer lines";
    EXPECT_EQ(linesWith(text, "COMPONENT "), (std::vector<std::string> {"COMPONENT U9", "COMPONENT R2", "COMPONENT R1",
                                                                         "COMPONENT VIA1", "COMPONENT PAD2"}))
        << "one running number for free vias and free pads";
    const size_t u9 = text.find("COMPONENT U9\n");
    EXPECT_EQ(text.substr(u9, text.find("COMPONENT R2") - u9),
              "COMPONENT U9\nDEVICE DegenDEVICE\nPLACE  0.000   200.000\nLAYER BOTTOM\nROTATION  90.000\n"
              "SHAPE RES_1 MIRRORY FLIP\n")
        << "mirror code 2 (x offsets negated) is MIRRORY, at the same rotation";
}

TEST_F(GencadExportTest, LayerNamesMapByType)
{
    Layer* inner = layer(3, 1, "SIG3");
    Layer* doc = layer(4, 4, "DOC");
    layer(5, 11, "MASK");
    layer(6, 20, "PASTE");
    std::vector<GencadLayerName> map = Gencad_MapLayers(w_);
    // The names are collected by layer name so that each can be looked up whatever the order of
    // the returned list.
    std::map<std::string, std::string> byLayer;
    for (const GencadLayerName& n : map)
        byLayer[n.layer->name] = n.name;
    EXPECT_EQ(byLayer["TOP_COPPER"], "TOP");
    EXPECT_EQ(byLayer["BOT_COPPER"], "BOTTOM");
    EXPECT_EQ(byLayer["SIG3"], "INNER1");
    EXPECT_EQ(byLayer["DOC"], "LAYER1");
    EXPECT_EQ(byLayer["SILK"], "SILKSCREEN_TOP");
    EXPECT_EQ(byLayer["MASK"], "SOLDERMASK_TOP");
    EXPECT_EQ(byLayer["PASTE"], "SOLDERPASTE_BOTTOM");
    std::snprintf(inner->name, sizeof inner->name, "POWER2");
    // The map is built anew after each renaming because the choice depends on the layer's current
    // name. The entry is then found by its layer pointer, which the renaming leaves as it was.
    map = Gencad_MapLayers(w_);
    for (const GencadLayerName& n : map)
        if (n.layer == inner) {
            EXPECT_EQ(n.name, "POWER2") << "every inner copper layer has a numbered name: kept";
        }
    std::snprintf(inner->name, sizeof inner->name, "LAYER2");
    map = Gencad_MapLayers(w_);
    for (const GencadLayerName& n : map)
        if (n.layer == inner) {
            EXPECT_EQ(n.name, "INNER1") << "LAYER<n> names a documentation layer";
        }
    (void)doc;
}

TEST_F(GencadExportTest, FailedExportKeepsTheOldFile)
{
    buildBoard();
    ASSERT_TRUE(Os_WriteFileAtomic(path_.c_str(), "old", 3));
    // Only the sync step fails and the others run normally, so the export breaks off while
    // replacing the file, after the design's text has been produced.
    Os_SetReplaceFaultHookForTests([](OsReplaceStep step) {
        return step == kOsReplaceSync ? OsReplaceFault::Fail : OsReplaceFault::None;
    });
    testing::internal::CaptureStderr();
    const int written = Gencad_ExportFile(w_, path_.c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    // The hook is global, so it is removed before any check: the ASSERT below could leave the test
    // early, and later tests would then inherit the fault.
    Os_SetReplaceFaultHookForTests(nullptr);
    EXPECT_EQ(written, 0);
    EXPECT_NE(err.find(Msg_GetText(753, 1)), std::string::npos) << err;
    std::string text;
    ASSERT_TRUE(Os_ReadFile(path_.c_str(), text));
    EXPECT_EQ(text, "old");
}

TEST_F(GencadExportTest, WriteFailureStopsAndReports)
{
    buildBoard();
    FILE* full = std::fopen("/dev/full", "w");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    // /dev/full opens normally but refuses every write. Without buffering the error reaches the
    // writer at once, instead of staying hidden until the stream is flushed or closed.
    std::setvbuf(full, nullptr, _IONBF, 0);
    testing::internal::CaptureStderr();
    // Gencad_WriteDesign reports failure with a nonzero value, the reverse of Gencad_ExportFile,
    // which returns 1 on success and 0 on failure.
    EXPECT_NE(Gencad_WriteDesign(w_, full), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    std::fclose(full);
    EXPECT_NE(err.find(Msg_GetText(753, 1)), std::string::npos) << err;
}

} // namespace
