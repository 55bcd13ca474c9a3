// The panel's record sections in the design file, the panel settings file and the vent pattern
// file: written in their exact forms, read back to the same bytes, refused whole when malformed.
#include <algorithm>
#include <cstdio>
#include <string>

#include "designfile/dsn_lex.h"
#include "designfile/dsn_panel_files.h"
#include "designfile/dsn_panel_records.h"
#include "designfile/dsn_test_fixture.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/marker_point.h"
#include "model/part_def.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "support/temp_dir.h"

namespace {

const char* kSettings = "*PE_SETTINGS\nPESETUPDONE 1\nPANELDIMENSION 254000000 254000000\n"
                        "BORDERSPACING 25400000 25400000 25400000 25400000\nMINIMAGESPACING 2540000 2540000\n"
                        "*END_PE_SETTINGS\n\n";
const char* kParameters = "*PE_PARAMETERS\nPEDEFAULTDONE 1\nAUTOCALCULATE 1\nUSESPACEBETWEEN 1\nCOMPUTECOPIES 1\n"
                          "IMAGEROTATION 0\nIMAGESPACING 2540000 2540000\nIMAGECOPIES 2 1\n*END_PE_PARAMETERS\n\n";
const char* kSymbols = "*PE_SYMBOLS\n*PE_SYMBOL 4\nPE_SYMBOLNAME FID\nPE_SYMBOLANGLE 90.000000\n"
                       "PE_SYMBOLABSOLUTELOC 0\nPE_SYMBOLHORZOFFSET 2\nPE_SYMBOLVERTOFFSET 0\n"
                       "PE_SYMBOLOFFSET 2540000 1270000\nPE_SYMBOLNCLYR_RANK 1\nPE_SYMBOLNCLYRID -1\n"
                       "PE_SYMBOLPLACED 0\nPE_SYMBOLLOC 0 0\n*END_PE_SYMBOL\n\n*END_PE_SYMBOLS\n\n";
const char* kImages = "*PE_IMAGES\n*PE_IMAGE 3\nIMAGELOC 100 200\nIMAGEANGLE 90.00\nIMAGEMIRROR 0\n"
                      "IMAGEBBOX 0 10 10 0\nIMAGEBBOXOFFSET 90 210 100 200\n*END_PE_IMAGE\n\n"
                      "*PE_IMAGE 7\nIMAGELOC 300 200\nIMAGEANGLE 33.33\nIMAGEMIRROR 1\n"
                      "IMAGEBBOX 0 10 10 0\nIMAGEBBOXOFFSET 0 0 0 0\n*END_PE_IMAGE\n\n*END_PE_IMAGES\n\n";
const char* kVents = "*PE_VENTS\n*PE_VENT Hatch1\nVENTPANELOFFSET 100\nVENTIMAGEOFFSET 200\nVENTSYMBOLOFFSET 300\n"
                     "VENTGALVANICWIDTH 0\nVENTPATTERNOFFSET 0 7\nVENTPOLARITY 0\nVENTGALVANIC 0\nVENTOUTLINE 1\n"
                     "VENTNOPARTIALS 0\nVENTOFFSETSTATE 0\nVENTPATTERN 2\n"
                     "VENTDOTPATLINE 1 1 Round 762000 1524000 0 -1\nVENTDOTPATLINE 2 1 Square 762000 1524000 762000 -1\n"
                     "VENTDOTPATYSTEP 1524000\nVENTHATCHPATLINE 1 1 127000 6350000 0.000000 -1\n"
                     "VENTHATCHPATLINE 2 0 127000 6350000 45.000000 -1\nVENTHATCHPATLINE 3 1 254000 6350000 90.000000 4\n"
                     "*PE_VENTLAYERS\nVENTLAYER 1\nVENTLAYER 2\n*END_PE_VENTLAYERS\n\n*END_PE_VENT\n\n*END_PEVENTS\n\n";

const char* kInsts = "*SYMBOLINSTS\n*SYMBOLINST FID\nSYMBOLINST_LOC 100 200\nSYMBOLINST_ANGLE 0.000000\n"
                     "SYMBOLINST_CONTEXT 0\n*END_SYMBOLINST\n\n*END_SYMBOLINSTS\n\n";

class DsnPanelTest : public DsnTest {
protected:
    void SetUp() override
    {
        DsnTest::SetUp();
        DsnTest_AddNcServices();
        PnlData_RegisterServices();
        Pnl_Create(w_);
        SymbolLib* lib = Dsn_Of(w_)->symbolLibs[0];
        fid_ = Sym_NewNamed("FID", 0, 0);
        lib->first = lib->last = fid_;
        // A placed instance has the save write the symbol into the file's library.
        Pnl_AddSymbolInst(Pnl_Of(w_), fid_, 100, 200, 0.0);
    }

    std::string panelOf(const std::string& text)
    {
        size_t a = text.find("*BEGIN_PANEL\n");
        size_t b = text.find("*END_PANEL\n", a);
        return a == std::string::npos || b == std::string::npos ? "missing" : text.substr(a, b + 11 - a);
    }

    // The saved design with its panel section made of the records around the symbol instances.
    std::string withPanel(const std::string& head, const std::string& later)
    {
        std::string base = save();
        size_t a = base.find("*BEGIN_PANEL\n");
        size_t b = base.find("*END_PANEL\n", a);
        EXPECT_NE(b, std::string::npos);
        return base.substr(0, a) + section(head, later) + base.substr(b + 11);
    }
    static std::string section(const std::string& head, const std::string& later)
    {
        return "*BEGIN_PANEL\n" + head + kInsts + later + "*END_PANEL\n";
    }

    SymbolDef* fid_ = nullptr;
};

TEST_F(DsnPanelTest, EveryPanelRecordReadsBackToTheSameBytes)
{
    const std::string head = std::string(kSettings) + kParameters;
    const std::string later = std::string(kSymbols) + kImages + kVents;
    const std::string panel = section(head, later);
    DsnReadResult r = read(withPanel(head, later));
    ASSERT_EQ(r.result, 1) << r.number << " line " << r.line;
    std::string saved = save();
    EXPECT_EQ(panelOf(saved), panel);
    ASSERT_EQ(read(saved).result, 1);
    EXPECT_EQ(save(), saved);

    PanelContext* p = Pnl_Of(w_);
    EXPECT_EQ(p->settings->width, 254000000);
    EXPECT_EQ(p->settings->copiesX, 2);
    EXPECT_EQ(p->settings->separateBorders, 0);
    ASSERT_NE(p->symbolPlacements->first, nullptr);
    EXPECT_STREQ(p->symbolPlacements->first->SymbolName(), "FID");
    EXPECT_EQ(p->symbolPlacements->first->xRef, 2);
    VentPattern* v = Pnl_FindVentPattern(p, "Hatch1");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->hatch[2].width, 254000);
    EXPECT_EQ(v->hatch[2].dcode, 4);
    EXPECT_EQ(v->dots[1].apertureType, 2);
    EXPECT_EQ(Vent_LayerCount(v), 2);
}

// A text of the panel's drawing read before the fonts takes the stroke aperture once they are
// known, as the reopen of its save, which writes the fonts first, gives it.
TEST_F(DsnPanelTest, PanelTextReadBeforeTheFontsOpensAsItsSaveDoes)
{
    std::string file = withPanel("*GRAPHIC\nLAYER 0\nWIDTH 10\nTEXT 0 0 1 1 \"a\" 0\n*END_GRAPHIC\n", "");
    const size_t fonts = file.find("*FONTS\n");
    const size_t fontsEnd = file.find("*END_FONTS\n", fonts);
    ASSERT_NE(fontsEnd, std::string::npos) << file;
    file.erase(fonts, fontsEnd + 11 - fonts);
    file += "*FONTS\nFONTHEADER2 24 8 65 66 30 ASCII SIMPLE.EFN \"Stroke\"\n*END_FONTS\n";
    DsnReadResult r = read(file);
    ASSERT_EQ(r.result, 1) << r.number << " line " << r.line;
    const std::string saved = save();
    ASSERT_EQ(read(saved).result, 1);
    EXPECT_EQ(save(), saved);
}

// Ids read from a file did not raise the next id: a later image repeated id 7.
// A symbol that only a placement of the panel's records names is written into the library: left
// out, the reopen found no symbol for the placement and dropped it.
TEST_F(DsnPanelTest, SymbolOfAPlacementAloneIsSavedWithIt)
{
    const std::string base = save();
    const size_t a = base.find("*SYMBOL_LIBRARY");
    const size_t b = base.find("*END_PANEL\n", a);
    ASSERT_NE(b, std::string::npos);
    const std::string text = base.substr(0, a) +
                             "*SYMBOL_LIBRARY fid\n*SYMBOL \"FID\"\nANCHOR 10 20\n*SYMBOL_PADS 1\n5 6 3 1 3 0\n"
                             "*END_SYMBOLPADS\n*END_SYMBOL\n*END_SYMBOL_LIBRARY\n\n*BEGIN_PANEL\n" +
                             kSymbols + "*END_PANEL\n" + base.substr(b + 11);
    DsnReadResult r = read(text);
    ASSERT_EQ(r.result, 1) << r.number << " line " << r.line;
    ASSERT_EQ(Pnl_GetFirstSymbolInst(Pnl_Of(w_)), nullptr);
    ASSERT_NE(Pnl_Of(w_)->symbolPlacements->first, nullptr);
    const std::string saved = save();
    EXPECT_NE(saved.find("*SYMBOL \"FID\""), std::string::npos) << saved;
    ASSERT_EQ(read(saved).result, 1);
    ASSERT_NE(Pnl_Of(w_)->symbolPlacements->first, nullptr);
    EXPECT_STREQ(Pnl_Of(w_)->symbolPlacements->first->SymbolName(), "FID");
    EXPECT_EQ(save(), saved);
}

// A placement naming a symbol the library does not hold has nothing to be placed with: the open
// goes on without it and names the first such, with its line, to the user.
TEST_F(DsnPanelTest, PlacementOfAMissingSymbolIsNamedWithItsLine)
{
    const std::string base = save();
    const size_t a = base.find("*BEGIN_PANEL\n");
    const size_t b = base.find("*END_PANEL\n", a);
    ASSERT_NE(b, std::string::npos);
    std::string placements = kSymbols;
    placements.replace(placements.find("NAME FID"), 8, "NAME GONE");
    const std::string head = base.substr(0, a) + "*BEGIN_PANEL\n";
    int line = 1;
    for (char c : head)
        line += c == '\n';
    const std::string text = head + placements + "*END_PANEL\n" + base.substr(b + 11);
    char warning[512];
    std::snprintf(warning, sizeof warning, Msg_GetText(524, 31), "p.cam", line + 1, "GONE");
    UiResponder_Clear();
    UiResponder_AnswerBox(warning, kIdOk);
    ASSERT_EQ(DsnTest_ReadNamed(w_, text, "p.cam", 0).result, 1);
    EXPECT_EQ(UiResponder_Pending(), 0) << warning;
    EXPECT_EQ(Pnl_Of(w_)->symbolPlacements->first, nullptr);
    UiResponder_Clear();
}

TEST_F(DsnPanelTest, ImageIdsReadMoveTheNextIdPastTheHighest)
{
    ASSERT_EQ(read(withPanel("", kImages)).result, 1);
    PanelContext* p = Pnl_Of(w_);
    EXPECT_EQ(Pnl_ImageCount(p), 2);
    EXPECT_EQ(Pnl_FindImageById(p, 7)->angle, 33.33);
    EXPECT_EQ(Pnl_AddImage(p, 0, 0, 0.0)->id, 8);
}

TEST_F(DsnPanelTest, ImageAngleIsSavedWithTwoDecimals)
{
    PanelContext* p = Pnl_Of(w_);
    PanelImage* image = Pnl_AddImage(p, 1, 2, 33.333);
    Pnl_ImageSetBBox(w_, image, Box{0, 10, 10, 0});
    std::string saved = save();
    EXPECT_NE(saved.find("IMAGEANGLE 33.33\n"), std::string::npos);
    EXPECT_NE(saved.find("*BEGIN_PANEL\n*PE_SETTINGS\nPESETUPDONE 0\n"), std::string::npos) << panelOf(saved);
}

TEST_F(DsnPanelTest, BorderSpacingOfDifferentValuesMakesSeparateBorders)
{
    struct Row {
        const char* line;
        uint8_t separate;
        int32_t border;
    } rows[] = {{"BORDERSPACING 1 1 1 1\n", 0, 1}, {"BORDERSPACING 1 2 1 2\n", 1, 1}, {"BORDERSPACING 3 3 3 4\n", 1, 3}};
    for (const Row& row : rows) {
        std::string text = std::string("*PE_SETTINGS\n") + row.line + "*END_PE_SETTINGS\n";
        DsnLexer lex(text.data(), text.size());
        lex.next();
        PanelSettings s;
        ASSERT_TRUE(Dsn_ReadPanelSettings(&lex, &s));
        EXPECT_EQ(s.separateBorders, row.separate) << row.line;
        EXPECT_EQ(s.border, row.border) << row.line;
    }
}

TEST_F(DsnPanelTest, VentRowsOutsideThePatternAndNegativeOffsetsAreRefusedFieldByField)
{
    std::string text = "*PE_VENT x\nVENTPATTERNOFFSET -5 7\nVENTHATCHPATLINE 4 1 999 999 9.0 1\n"
                       "VENTDOTPATLINE 0 1 Round 5 5 5 5\n*END_PE_VENT\n";
    DsnLexer lex(text.data(), text.size());
    lex.next();
    lex.next();
    VentPattern v{nullptr, nullptr, nullptr, nullptr};
    ASSERT_TRUE(Dsn_ReadVentBlock(w_, &lex, &v));
    EXPECT_EQ(v.patternOffsetX, 0);
    EXPECT_EQ(v.patternOffsetY, 7);
    for (const VentHatchLine& h : v.hatch)
        EXPECT_EQ(h.width, 0);
    EXPECT_EQ(v.dots[0].size, 0);
}

TEST_F(DsnPanelTest, AMalformedPanelRecordLeavesTheDesignAsItWas)
{
    Pnl_AddImage(Pnl_Of(w_), 5, 5, 0.0);
    const std::string before = save();
    DsnReadResult r = read(withPanel("", "*PE_IMAGES\n*PE_IMAGE 1\nIMAGELOC 1 x\n*END_PE_IMAGE\n*END_PE_IMAGES\n"));
    EXPECT_EQ(r.result, 0);
    EXPECT_GT(r.line, 0);
    EXPECT_EQ(save(), before);
}

TEST_F(DsnPanelTest, SettingsFileRoundTripsAndLeavesThePlacementsUnplaced)
{
    PanelContext* p = Pnl_Of(w_);
    p->settings->width = 1000;
    p->settings->border = 10;
    auto* placed = new PanelSymbolPlacement();
    placed->symbol = fid_;
    placed->placed = 1;
    placed->placedX = 55;
    p->symbolPlacements->Append(placed);
    const std::string text = Dsn_PanelSettingsText(p->settings, p->symbolPlacements, "Wed Dec 30 10:00:00 2026");
    EXPECT_EQ(text.rfind("*PANELSETTINGSFILE\n*HEADER\nVERSION 1.000000\nCREATED Wed Dec 30 10:00:00 2026\n"
                         "*END_HEADER\n\n*PE_SETTINGS\n", 0),
              0u);
    EXPECT_EQ(text.find("PE_SYMBOLPLACED"), std::string::npos);
    EXPECT_EQ(text.find("PE_SYMBOLLOC "), std::string::npos);

    PanelSettings s;
    PanelSymbolList list;
    DsnPanelFileResult r = Dsn_ReadPanelSettingsText(w_, text.data(), text.size(), &s, &list);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(s.width, 1000);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.first->placed, 0);
    EXPECT_EQ(Dsn_PanelSettingsText(&s, &list, "Wed Dec 30 10:00:00 2026"), text);
}

// A missing "Defaults.pan" reads nothing and says nothing; one in the settings' folder is read
// into the panel.
TEST_F(DsnPanelTest, DefaultsFileIsReadFromTheSettingsFolderWhenItIsThere)
{
    PanelContext* p = Pnl_Of(w_);
    p->settings->width = 5;
    EXPECT_FALSE(Dsn_LoadPanelDefaults(w_));
    EXPECT_EQ(p->settings->width, 5);
    const std::string path = Test_BinPath("/panel_defaults_test.pan");
    PanelSettings s;
    s.width = 1234;
    PanelSymbolList none;
    ASSERT_EQ(Dsn_WritePanelSettingsFile(path.c_str(), &s, &none), 0);
    EXPECT_TRUE(Dsn_ReadPanelSettingsFile(w_, path.c_str(), p->settings, p->symbolPlacements));
    EXPECT_EQ(p->settings->width, 1234);
    std::remove(path.c_str());
    EXPECT_FALSE(Dsn_ReadPanelSettingsFile(w_, path.c_str(), p->settings, p->symbolPlacements));
}

// A placement of the panel settings file naming a symbol the design's library does not hold has
// nothing to be placed with: the read goes on without it, as a design's open does, and names the
// first such with the file and its line; it was dropped without a word.
TEST_F(DsnPanelTest, SettingsFilePlacementOfAMissingSymbolIsNamedWithItsLine)
{
    std::string placements = kSymbols;
    placements.replace(placements.find("NAME FID"), 8, "NAME GONE");
    const std::string head = "*PANELSETTINGSFILE\n*HEADER\nVERSION 1.0\n*END_HEADER\n";
    const std::string text = head + kSymbols + placements + "*END_PANELSETTINGSFILE\n";
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find("*PE_SYMBOL 4\nPE_SYMBOLNAME GONE"), '\n'));
    const struct {
        std::string text;
        int missingLine;
        int placements;
    } rows[] = {{text, line, 1}, {head + kSymbols + "*END_PANELSETTINGSFILE\n", 0, 1}};
    TempDir dir;
    const std::string path = dir.path() + "/gone.pan";
    for (const auto& row : rows) {
        PanelSettings s;
        PanelSymbolList list;
        DsnPanelFileResult r = Dsn_ReadPanelSettingsText(w_, row.text.data(), row.text.size(), &s, &list);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.missingPlacementLine, row.missingLine);
        EXPECT_EQ(r.missingPlacementSymbol, row.missingLine ? "GONE" : "");
        EXPECT_EQ(list.count, row.placements);

        ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), row.text.data(), row.text.size()));
        char warning[512];
        std::snprintf(warning, sizeof warning, Msg_GetText(524, 33), path.c_str(), row.missingLine, "GONE");
        UiResponder_Clear();
        UiResponder_AnswerBox(warning, kIdOk);
        PanelSymbolList fromFile;
        EXPECT_TRUE(Dsn_ReadPanelSettingsFile(w_, path.c_str(), &s, &fromFile));
        EXPECT_EQ(UiResponder_Pending(), row.missingLine ? 0 : 1) << warning;
        EXPECT_EQ(fromFile.count, row.placements);
        UiResponder_Clear();
    }
}

TEST_F(DsnPanelTest, SettingsFileOfAnotherKindOrLaterVersionIsNotRead)
{
    struct Row {
        const char* text;
        bool malformed;
    } rows[] = {
        {"*VENTPATTERNFILE\n*HEADER\nVERSION 1.0\n*END_HEADER\n*END_VENTPATTERNFILE\n", false},
        {"*PANELSETTINGSFILE\n*HEADER\nVERSION 1.1\n*END_HEADER\n*PE_SETTINGS\nPESETUPDONE 1\n*END_PE_SETTINGS\n", false},
        {"*PANELSETTINGSFILE\n*HEADER\n*END_HEADER\n*PE_SETTINGS\nPESETUPDONE 1\n*END_PE_SETTINGS\n", false},
        {"*PANELSETTINGSFILE\n*HEADER\nVERSION 1.0\n*END_HEADER\n*PE_SETTINGS\nPANELDIMENSION 5\n", true},
    };
    for (const Row& row : rows) {
        PanelSettings s;
        s.width = 77;
        PanelSymbolList list;
        std::string text = row.text;
        DsnPanelFileResult r = Dsn_ReadPanelSettingsText(w_, text.data(), text.size(), &s, &list);
        EXPECT_FALSE(r.ok) << row.text;
        EXPECT_EQ(r.error != 0, row.malformed) << row.text;
        EXPECT_EQ(s.width, 77);
        EXPECT_EQ(s.setupDone, 0);
    }
}

TEST_F(DsnPanelTest, VentPatternFileWritesTheRowsOfItsKindOnly)
{
    VentPattern v{nullptr, nullptr, nullptr, nullptr};
    Vent_SetName(&v, "Dots");
    Vent_SetRowDefaults(&v);
    v.kind = kVentDots;
    v.dots[0].dcode = 12;
    const std::string text = Dsn_VentFileText(&v, "now");
    EXPECT_NE(text.find("VENTDOTPATLINE 1 1 Round 762000 1524000 0 -1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("VENTDOTPATYSTEP 1524000\n*END_PE_VENT\n\n*END_VENTPATTERNFILE\n\n"), std::string::npos);
    EXPECT_EQ(text.find("VENTHATCHPATLINE"), std::string::npos);

    VentPattern back{nullptr, nullptr, nullptr, nullptr};
    Vent_SetName(&back, "Mine");
    ASSERT_TRUE(Dsn_ReadVentText(w_, text.data(), text.size(), &back).ok);
    EXPECT_STREQ(back.name, "Mine") << "the pattern keeps its own name";
    EXPECT_EQ(back.kind, kVentDots);
    Vent_SetName(&back, "Dots");
    EXPECT_EQ(Dsn_VentFileText(&back, "now"), text);
}

TEST_F(DsnPanelTest, VentPatternFileEndingAfterABlockCounts)
{
    std::string text = "*VENTPATTERNFILE\n*HEADER\nVERSION 1.0\n*END_HEADER\n*PE_VENT a\nVENTPANELOFFSET 9\n"
                       "*END_PE_VENT\n";
    VentPattern v{nullptr, nullptr, nullptr, nullptr};
    EXPECT_TRUE(Dsn_ReadVentText(w_, text.data(), text.size(), &v).ok);
    EXPECT_EQ(v.panelOffset, 9);
    std::string none = "*VENTPATTERNFILE\n*HEADER\nVERSION 1.0\n*END_HEADER\n";
    VentPattern w{nullptr, nullptr, nullptr, nullptr};
    EXPECT_FALSE(Dsn_ReadVentText(w_, none.data(), none.size(), &w).ok);
}

// The panel's park positions (the NC editor's set in panel mode) are kept with the design: written
// in the panel's section, read back there into the panel's set (not the board's), the same bytes
// again. (The panel's set had never been written, nor a file's read.)
TEST_F(DsnPanelTest, ParkPositionsAreKeptApartFromTheBoards)
{
    DesignData* d = Dsn_Of(w_);
    ASSERT_NE(d, nullptr);
    d->park[0][0] = GeomPoint {1, 2};
    d->park[1][1] = GeomPoint {-30, 40};
    d->park[1][3] = GeomPoint {5, 6};
    const std::string saved = save();
    const size_t panel = saved.find("*BEGIN_PANEL\n");
    ASSERT_NE(panel, std::string::npos);
    EXPECT_NE(saved.find("*PARK_POSITIONS\nPARK_POSITION 0 0\nPARK_POSITION -30 40\nPARK_POSITION 0 0\n"
                         "PARK_POSITION 5 6\n*END_PARK_POSITIONS\n",
                         panel),
              std::string::npos)
        << saved.substr(panel);
    EXPECT_NE(saved.find("*PARK_POSITIONS\nPARK_POSITION 1 2\n"), std::string::npos) << "the board's set";
    d->park[1][1] = d->park[1][3] = d->park[0][0] = GeomPoint {0, 0};
    ASSERT_EQ(read(saved).result, 1);
    d = Dsn_Of(w_);
    EXPECT_EQ(d->park[1][1].x, -30);
    EXPECT_EQ(d->park[1][1].y, 40);
    EXPECT_EQ(d->park[1][3].y, 6);
    EXPECT_EQ(d->park[0][0].x, 1);
    EXPECT_EQ(d->park[0][1].x, 0) << "the panel's set stays out of the board's";
    // The fixture's first save is not yet in the saved form: the second and third are the same.
    const std::string second = save();
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(save(), second);
    // The drill start alone is a set of its own too; none set, no panel positions.
    d = Dsn_Of(w_);
    std::fill(&d->park[1][0], &d->park[1][0] + 4, GeomPoint {0, 0});
    d->park[1][0] = GeomPoint {7, 8};
    const std::string start = save();
    EXPECT_NE(start.find("*PARK_POSITIONS\nPARK_POSITION 7 8\n", start.find("*BEGIN_PANEL\n")), std::string::npos);
    d->park[1][0] = GeomPoint {0, 0};
    const std::string none = save();
    EXPECT_EQ(none.find("*PARK_POSITIONS", none.find("*BEGIN_PANEL\n")), std::string::npos);
}

// A panel with nothing drawn keeps its section as before: symbol instances alone gain no records,
// and no section at all is written without them; a drawing of its own (one marker) makes one.
TEST_F(DsnPanelTest, APanelWithNothingDrawnIsWrittenAsBefore)
{
    EXPECT_EQ(panelOf(save()), std::string("*BEGIN_PANEL\n") + kInsts + "*END_PANEL\n");
    Pnl_FreeSymbolInsts(w_, Pnl_Of(w_));
    EXPECT_EQ(save().find("*BEGIN_PANEL"), std::string::npos);
    Mark_Add(&w_->markers[kEditorPanel], 2, 0, 1, -7, 9);
    const std::string panel = panelOf(save());
    EXPECT_EQ(panel.find("*BEGIN_PANEL\n*PE_SETTINGS\n"), 0u) << panel;
    EXPECT_NE(panel.find("*END_PE_PARAMETERS\n\n*MARKER_POINTS\nMARKER_POINT 2 0 1 -7 9\n*END_MARKER_POINTS\n\n*END_PANEL\n"),
              std::string::npos)
        << panel;
}

// Lines of the panel section that no reader here takes are kept where they stood among the
// taken sections, with the blanks that begin them, and come back inside the panel.
TEST_F(DsnPanelTest, LinesNoReaderTakesStayInThePanel)
{
    const std::string park = "*PARK_POSITIONS\nPARK_POSITION 1 2\nPARK_POSITION 0 0\nPARK_POSITION 0 0\n"
                             "PARK_POSITION 0 0\n*END_PARK_POSITIONS\n";
    const std::string text =
        withPanel(std::string(kSettings) + "\vFUTURE_A 1\n", "\vFUTURE_B 2\n" + park + "FUTURE_C 3\n\n");
    ASSERT_EQ(read(text).result, 1);
    EXPECT_EQ(Dsn_Of(w_)->park[1][0].x, 1);
    const std::string first = save();
    const std::string panel = panelOf(first);
    for (const char* line : {"\n\vFUTURE_A 1\n", "\n\vFUTURE_B 2\n", "\nFUTURE_C 3\n", "\nPARK_POSITION 1 2\n"})
        EXPECT_NE(panel.find(line), std::string::npos) << line << " in\n" << panel;
    ASSERT_EQ(read(first).result, 1);
    EXPECT_TRUE(save() == first) << "the second save differs from the first";
    // Empty lines before the first such line: kept, they came after the records the save writes
    // there, and the next open passed over them.
    const std::string spaced = withPanel("\n\nFUTURE_D 4\n" + std::string(kSettings), "");
    ASSERT_EQ(read(spaced).result, 1);
    const std::string again = save();
    EXPECT_NE(panelOf(again).find("\n\nFUTURE_D 4\n"), std::string::npos) << panelOf(again);
    EXPECT_EQ(panelOf(again).find("\n\n\n"), std::string::npos) << panelOf(again);
    ASSERT_EQ(read(again).result, 1);
    EXPECT_TRUE(save() == again) << "the second save differs from the first";
}

// The panel's own items and flashes went nowhere on a save: what was drawn in the Panel editor
// vanished without a word.
class DsnPanelDrawingTest : public DsnPanelTest {
protected:
    void SetUp() override
    {
        DsnPanelTest::SetUp();
        PanelContext* p = Pnl_Of(w_);
        DrawAttr lineAttr{f_.top, 0, 1, 1000};
        SList* line = Node_NewList();
        Vtx_Append(line, 0, 0, 0);
        Vtx_Append(line, 5000, 2500, 0);
        ASSERT_NE(Item_CreateLine(w_, p->items, line, &lineAttr, nullptr, 0), nullptr);
        TextStyle style = TextStyle_Default();
        style.height = 5000;
        DrawAttr textAttr{f_.silk, 0, 1, 300};
        ASSERT_NE(Item_CreateText(w_, p->items, "PANEL 7", 100, 200, 900, 200, &style, &textAttr, nullptr, 0), nullptr);
        DrawAttr polyAttr{f_.inner, 0, 1, 0};
        SList* outline = Node_NewList();
        for (GeomPoint q : {GeomPoint{0, 0}, GeomPoint{10000, 0}, GeomPoint{10000, 8000}, GeomPoint{0, 8000}, GeomPoint{0, 0}})
            Vtx_Append(outline, q.x, q.y, 0);
        ASSERT_NE(Item_CreatePolygon(w_, p->items, outline, &polyAttr, 0, kPolyPlain, nullptr, 0), nullptr);
        ASSERT_NE(Node_Create(w_, p->nodes, 3000, 4000, f_.top, 1, nullptr, 0), nullptr);
        NetNode* drop = Node_Create(w_, p->nodes, -3000, 4000, f_.bottom, 1, nullptr, 0);
        ASSERT_NE(drop, nullptr);
        Node_SetFlag6(drop);
        Mark_Add(&w_->markers[kEditorPanel], 1, 0, 1, 500, 600);
        layers_[0] = Layer_GetNumber(f_.top);
        layers_[1] = Layer_GetNumber(f_.silk);
        layers_[2] = Layer_GetNumber(f_.inner);
        layers_[3] = Layer_GetNumber(f_.bottom);
    }

    // A read as File > Open makes it: the panel emptied first.
    DsnReadResult reopen(const std::string& text)
    {
        Pnl_Clear(w_);
        Mark_FreeList(&w_->markers[kEditorPanel]);
        return read(text);
    }

    static int liveNodes(const SList* list)
    {
        int n = 0;
        for (const NetNode* node = Node_First(list); node; node = Node_Next(node))
            n += node->deleted ? 0 : 1;
        return n;
    }

    int32_t layers_[4] = {};
};

// A layer table after the panel (a file whose sections stand out of order) keeps the layers of
// the panel's items and flashes, which wait for the read to succeed: dropped, they left the panel
// naming freed layers, which the next save read.
TEST_F(DsnPanelDrawingTest, ALayerTableAfterThePanelKeepsTheLayersThePanelDrawsOn)
{
    const std::string first = save();
    const size_t head = first.find("\n*LAYERS") + 1;
    const size_t row = first.find('\n', head) + 1;
    const size_t end = first.find("*END_LAYERS\n", head);
    ASSERT_TRUE(head > 0 && row < end && end != std::string::npos) << first;
    // The later table names only the table's first layer.
    const std::string later = first.substr(head, first.find('\n', row) + 1 - head) + "*END_LAYERS\n\n";
    std::string text = first;
    text.insert(text.find("*END_PANEL\n") + 11, "\n" + later);
    // The panel's pad on a layer of its own, which the panel's read makes.
    const size_t pad = text.find("\n3000 4000 ", text.find("*BEGIN_PANEL\n")) + 11;
    text.replace(pad, text.find(' ', pad) - pad, "20");
    ASSERT_EQ(reopen(text).result, 1);
    const auto listed = [this](const Layer* layer) {
        for (const Layer* l = w_->layers->head; l; l = l->next)
            if (l == layer)
                return true;
        return false;
    };
    PanelContext* p = Pnl_Of(w_);
    ASSERT_EQ(p->items->count, 3);
    for (const Item* i = Item_First(p->items); i; i = i->next)
        EXPECT_TRUE(listed(i->layer)) << Item_GetKind(i);
    ASSERT_EQ(p->nodes->count, 2);
    for (const NetNode* n = Node_First(p->nodes); n; n = Node_Next(n))
        EXPECT_TRUE(listed(n->layer)) << n->x;
    EXPECT_NE(panelOf(save()).find("\n*PADS1 1\n"), std::string::npos);
}

TEST_F(DsnPanelDrawingTest, ItemsFlashesAndMarkersOfThePanelComeBackInItsLists)
{
    const int32_t boardItems = Dsn_Of(w_)->items->count;
    const int boardNodes = liveNodes(Dsn_Of(w_)->freeNodes);
    const std::string first = save();
    const std::string panel = panelOf(first);
    size_t at[] = {panel.find("\n*PE_PARAMETERS\n"), panel.find("\n*GRAPHIC\n"), panel.find("\n*PADS1 1\n"),
                   panel.find("\n*PADTDROPS1 1\n"), panel.find("\n*SYMBOLINSTS\n"), panel.find("\n*MARKER_POINTS\n"),
                   panel.find("\n*END_PANEL\n")};
    for (size_t i = 0; i + 1 < std::size(at); ++i)
        EXPECT_LT(at[i], at[i + 1]) << "part " << i << " out of its place:\n" << panel;
    EXPECT_NE(panel.find("MARKER_POINT 1 0 1 500 600\n"), std::string::npos) << panel;

    ASSERT_EQ(reopen(first).result, 1);
    EXPECT_EQ(Dsn_Of(w_)->items->count, boardItems) << "nothing of the panel joins the board";
    EXPECT_EQ(liveNodes(Dsn_Of(w_)->freeNodes), boardNodes);
    PanelContext* p = Pnl_Of(w_);
    ASSERT_EQ(p->items->count, 3);
    const Item* i = Item_First(p->items);
    const int kinds[] = {kItemLine, kItemText, kItemPolygon};
    for (int k = 0; k < 3; ++k, i = i->next) {
        EXPECT_EQ(Item_GetKind(i) & kItemKindMask, kinds[k]) << k;
        EXPECT_EQ(Layer_GetNumber(i->layer), layers_[k]) << k;
        EXPECT_EQ(i->refLink, nullptr) << "panel items are in no layer's references";
    }
    EXPECT_STREQ(Item_First(p->items)->next->text.string, "PANEL 7");
    ASSERT_EQ(p->nodes->count, 2);
    const NetNode* n = Node_First(p->nodes);
    EXPECT_EQ(n->x, 3000);
    EXPECT_EQ(n->y, 4000);
    EXPECT_EQ(n->aperture, 1);
    EXPECT_EQ(Layer_GetNumber(n->layer), layers_[0]);
    EXPECT_EQ(n->flags & kNodeTeardrop, 0);
    EXPECT_EQ(n->nodeRef, nullptr);
    n = Node_Next(n);
    EXPECT_EQ(n->x, -3000);
    EXPECT_EQ(Layer_GetNumber(n->layer), layers_[3]);
    EXPECT_NE(n->flags & kNodeTeardrop, 0);
    const MarkerPoint* m = Mark_First(w_->markers[kEditorPanel]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->x, 500);
    EXPECT_EQ(m->next, nullptr);
    EXPECT_EQ(Mark_First(w_->markers[kEditorCam]), nullptr) << "the board's markers stay its own";

    // The fixture's first save is not yet in the saved form: the second and third are the same.
    const std::string second = save();
    EXPECT_EQ(panelOf(second), panel);
    ASSERT_EQ(reopen(second).result, 1);
    EXPECT_EQ(save(), second);
    // Read over the panel as it is, the file's drawing and markers replace its own: once each.
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(Pnl_Of(w_)->items->count, 3);
    m = Mark_First(w_->markers[kEditorPanel]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->next, nullptr);
}

// File > New after a design with panel marker points: the new design's save had a panel section
// of its own holding the last design's markers.
TEST_F(DsnPanelDrawingTest, ANewDesignKeepsNoMarkerPointOfTheLastPanel)
{
    ASSERT_EQ(reopen(save()).result, 1);
    ASSERT_NE(Mark_First(w_->markers[kEditorPanel]), nullptr);
    ASSERT_EQ(Ws_NewDesign(w_), 1);
    EXPECT_EQ(Mark_First(w_->markers[kEditorPanel]), nullptr);
    const std::string fresh = save();
    EXPECT_EQ(fresh.find("MARKER_POINT"), std::string::npos) << fresh;
    EXPECT_EQ(fresh.find("*BEGIN_PANEL"), std::string::npos) << "a new panel has nothing to write";
}

TEST_F(DsnPanelDrawingTest, AMalformedPanelGraphicLeavesTheDesignAsItWas)
{
    const std::string good = save();
    ASSERT_EQ(reopen(good).result, 1);
    const std::string before = save();
    const size_t at = good.find("*END_GRAPHIC", good.find("*BEGIN_PANEL\n"));
    ASSERT_NE(at, std::string::npos);
    std::string bad = good;
    bad.replace(at, 12, "LINE 1 x");
    DsnReadResult r = read(bad);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.module, 980);
    EXPECT_GT(r.line, 0);
    EXPECT_EQ(Pnl_Of(w_)->items->count, 3);
    EXPECT_EQ(save(), before);
}

} // namespace

namespace {

// Where marker points stand in a file, and the blanks before their section lines: a run of
// vertical tabs and form feeds separates tokens like a blank. A section the panel's read took out
// left those blanks in the panel's kept text, which ran them into its end line; the save then no
// longer found that line and wrote the panel's markers after it, where the next open took them
// as the design's.
struct MarkerPlaceCase {
    const char* name;
    bool design;
    bool panel;
    const char* garble; // put before every "*MARKER_POINTS" line of the save
};

const MarkerPlaceCase kMarkerPlaces[] = {
    {"design", true, false, ""},
    {"panel", false, true, ""},
    {"both", true, true, ""},
    {"design_garbled", true, false, "\v\v\v\v"},
    {"panel_garbled", false, true, "\v\v\v\v"},
    {"both_garbled", true, true, "\f\v\t\v"},
    {"panel_garbled_end_line_too", false, true, "\v\v"},
};

class DsnMarkerPlaceTest : public DsnPanelTest, public testing::WithParamInterface<MarkerPlaceCase> {
protected:
    static std::string garbled(std::string text, const std::string& before, const char* word)
    {
        for (size_t at = text.find(word); !before.empty() && at != std::string::npos;
             at = text.find(word, at + before.size() + 1))
            if (at == 0 || text[at - 1] == '\n')
                text.insert(at, before);
        return text;
    }

    // The outside of the panel section and the inside, apart.
    std::pair<std::string, std::string> split(const std::string& text)
    {
        size_t a = text.find("*BEGIN_PANEL\n");
        size_t b = text.find("*END_PANEL\n", a);
        if (a == std::string::npos || b == std::string::npos)
            return {text, ""};
        return {text.substr(0, a) + text.substr(b + 11), text.substr(a, b + 11 - a)};
    }

    void expectMarkers(const MarkerPlaceCase& c)
    {
        const MarkerPoint* d = Mark_First(w_->markers[kEditorCam]);
        const MarkerPoint* p = Mark_First(w_->markers[kEditorPanel]);
        if (c.design) {
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->kind, 3);
            EXPECT_EQ(d->group, 1);
            EXPECT_EQ(d->sequence, 2);
            EXPECT_EQ(d->x, 700);
            EXPECT_EQ(d->y, -800);
            EXPECT_EQ(d->next, nullptr);
        } else {
            EXPECT_EQ(d, nullptr) << "a panel marker became the design's";
        }
        if (c.panel) {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->kind, 1);
            EXPECT_EQ(p->x, 500);
            EXPECT_EQ(p->y, 600);
            EXPECT_EQ(p->next, nullptr);
        } else {
            EXPECT_EQ(p, nullptr) << "a design marker became the panel's";
        }
    }
};

TEST_P(DsnMarkerPlaceTest, MarkersComeBackWhereTheyWereWritten)
{
    const MarkerPlaceCase& c = GetParam();
    if (c.design)
        Mark_Add(&w_->markers[kEditorCam], 3, 1, 2, 700, -800);
    if (c.panel)
        Mark_Add(&w_->markers[kEditorPanel], 1, 0, 1, 500, 600);
    std::string text = garbled(save(), c.garble, "*MARKER_POINTS\n");
    if (std::string(c.name).find("end_line") != std::string::npos)
        text = garbled(text, c.garble, "*END_PANEL\n");
    Mark_FreeList(&w_->markers[kEditorCam]);
    Mark_FreeList(&w_->markers[kEditorPanel]);
    ASSERT_EQ(read(text).result, 1) << text;
    expectMarkers(c);

    const std::string second = save();
    const auto [outside, panel] = split(second);
    EXPECT_EQ(outside.find("MARKER_POINT 3 1 2 700 -800\n") != std::string::npos, c.design) << panel;
    EXPECT_EQ(panel.find("MARKER_POINT 1 0 1 500 600\n") != std::string::npos, c.panel) << panel;
    EXPECT_EQ(outside.find("MARKER_POINT 1 "), std::string::npos) << panel;
    EXPECT_EQ(panel.find("MARKER_POINT 3 "), std::string::npos) << panel;
    EXPECT_NE(panel.find(kInsts), std::string::npos) << "the symbol instances stay in the panel\n" << panel;
    EXPECT_EQ(panel.find('\v'), std::string::npos) << "the taken lines leave nothing of themselves";

    Mark_FreeList(&w_->markers[kEditorCam]);
    Mark_FreeList(&w_->markers[kEditorPanel]);
    ASSERT_EQ(read(second).result, 1);
    expectMarkers(c);
    EXPECT_TRUE(save() == second) << "the second save differs from the first";
}

INSTANTIATE_TEST_SUITE_P(Places, DsnMarkerPlaceTest, testing::ValuesIn(kMarkerPlaces),
                         [](const testing::TestParamInfo<MarkerPlaceCase>& i) { return std::string(i.param.name); });

} // namespace
