// The version 6.0 export: the fixture design against its golden text, the older aperture names
// (unique for every custom drawing), and the export file itself.
#include <set>
#include <string>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "designfile/dsn_export60.h"
#include "designfile/dsn_test_fixture.h"
#include "designfile/internal/dsn_state.h"
#include "model/capdef.h"
#include "model/drc_data.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "ncdata/nc_data.h"
#include "paneldata/pnl_data.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"

namespace {

// Apertures that show the older names: a round one at an odd angle, a rectangle turned a quarter,
// a square turned 45 degrees, a target turned a quarter (a custom drawing with the angle in its
// name), and an oblong as it stands.
void addApertures(Workspace* w)
{
    Undo_SetTag(w, 0);
    DcodeTable* t = Dcode_TableOf(w);
    const CapDefList* defs = Obj_DesignCapDefs(w, 0);
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(10), 1, 254000, 0, 33.0, nullptr, defs);
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(11), 3, 508000, 254000, 90.0, nullptr, defs);
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(12), 2, 381000, 0, 45.0, nullptr, defs);
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(13), 9, 600000, 200000, 0.0, nullptr, defs);
    Undo_SetTag(w, 1);
}

std::string export60(Workspace* w, DsnOut* keep = nullptr)
{
    DsnOut out;
    EXPECT_EQ(Dsn_Write60(w, &out, "fixture.cam"), 0);
    if (keep)
        *keep = out;
    return out.text;
}

std::string section(const std::string& text, const std::string& from, const std::string& to)
{
    size_t a = text.find(from);
    size_t b = a == std::string::npos ? a : text.find(to, a);
    return b == std::string::npos ? "missing" : text.substr(a, b + to.size() - a);
}

TEST_F(DsnTest, Export60OfTheFixtureMatchesItsGolden)
{
    addApertures(w_);
    const std::string saved = save();
    DsnOut out;
    std::string text = export60(w_, &out);
    std::string golden = DsnTest_ReadData("export60_golden.cam");
    EXPECT_EQ(text, golden);
    EXPECT_EQ(Dsn_RecordForm(&out), kDsnFormCurrent) << "the export puts the current forms back";
    EXPECT_EQ(save(), saved) << "a save after the export writes the current forms";
    EXPECT_EQ(export60(w_), text) << "the export changes nothing it writes";
}

TEST_F(DsnTest, Export60HeaderReadsTheOlderVersionWhateverTheEditor)
{
    w_->editorMode = 1;
    std::string text = export60(w_);
    w_->editorMode = 0;
    EXPECT_EQ(text.rfind("*STATUSB\nMODE Cam\nDATABASE fixture.cam\nVERSION 6.0\nDBVERSION 5.499900\n", 0), 0u);
    for (const char* newer : {"*DB_SETTINGS", "MACHINE_MODE", "MACHINE_OFFSETS", "EXP_EXC_OFFSET",
                              "EXP_FIRENEXTEQUALEQUAL", "*LAYERSWID4", "*APERTURES2", "*PADS1", "*VIAS1", "*PINS3",
                              "SYMBOL_LAYER_DES", "SYM_LAYER", "VARIABLE_TEXT", "*VARIABLETEXT", "*SYMBOL_LIBRARY",
                              "*STEP&REPEAT"})
        EXPECT_EQ(text.find(newer), std::string::npos) << newer;
    EXPECT_NE(text.find("TEXT2 2 0 25000 0 25000 \"1234\" 0\n"), std::string::npos) << "a variable goes as shown";
}

TEST_F(DsnTest, Export60NamesAperturesAsTheOlderRevisionDoes)
{
    addApertures(w_);
    std::vector<Dsn60Aperture> names = Dsn60_ApertureNames(w_);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0].name, "Round") << "a round aperture keeps its name at any angle";
    EXPECT_EQ(names[0].custom, 0);
    EXPECT_EQ(names[1].name, "Rectangle");
    EXPECT_EQ(names[1].size[0], 254000) << "a quarter-turned rectangle has its sizes exchanged";
    EXPECT_EQ(names[1].size[1], 508000);
    EXPECT_EQ(names[2].custom, 1) << "a square at 45 degrees becomes a drawing";
    EXPECT_EQ(names[2].name, "s0.8_45") << "its short name, with no angle added off the quarter turns";
    EXPECT_EQ(names[3].name, "Oblong");
    std::string text = export60(w_);
    EXPECT_NE(section(text, "*CAP_LIBRARY", "*END_CAP_LIBRARY").find("*CAP " + names[2].name + "\nANCHOR 0 0\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n11   Rectangle 254000:508000 1 0 NA        0:0 0.000000\n"), std::string::npos);
}

// A donut goes as its outside and its hole, the pair the older reader takes it by; its outside
// twice is refused as a donut without a ring.
TEST_F(DsnTest, Export60WritesADonutWithItsHole)
{
    Undo_SetTag(w_, 0);
    Dcode_DefineAt(Dcode_TableOf(w_), ApBase_DcodeNumberToIndex(10), 7, 508000, 254000, 0.0, nullptr,
                   Obj_DesignCapDefs(w_, 0));
    Undo_SetTag(w_, 1);
    const std::vector<Dsn60Aperture> names = Dsn60_ApertureNames(w_);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].name, "Donut");
    EXPECT_EQ(names[0].size[0], 508000);
    EXPECT_EQ(names[0].size[1], 254000);
    EXPECT_NE(export60(w_).find("\n10   Donut     508000:254000 0 0 NA        0:0 0.000000\n"), std::string::npos);
}

// Squares at 45 degrees whose sizes differ below the shown resolution get the same short name; the
// older reader would take every such D-code for the first drawing. Each gets a name and a drawing
// of its own.
TEST_F(DsnTest, Export60GivesEveryCustomDrawingItsOwnName)
{
    Undo_SetTag(w_, 0);
    DcodeTable* t = Dcode_TableOf(w_);
    CapDefList* defs = Obj_DesignCapDefs(w_, 0);
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(10), 2, 381000, 0, 45.0, nullptr, defs);
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(11), 2, 381100, 0, 45.0, nullptr, defs);
    Dcode_DefineAt(t, ApBase_DcodeNumberToIndex(12), 2, 381200, 0, 45.0, nullptr, defs);
    Undo_SetTag(w_, 1);
    std::vector<Dsn60Aperture> names = Dsn60_ApertureNames(w_);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].name, "s0.8_45");
    EXPECT_EQ(names[1].name, "Custom7Aper" + std::to_string(ApBase_DcodeNumberToIndex(11)));
    EXPECT_EQ(names[2].name, "Custom7Aper" + std::to_string(ApBase_DcodeNumberToIndex(12)));
    // A library custom aperture of the first one's short name is taken too.
    Obj_AddCapDef(defs, names[0].name.c_str());
    names = Dsn60_ApertureNames(w_);
    std::set<std::string> distinct;
    for (const Dsn60Aperture& a : names) {
        EXPECT_EQ(a.custom, 1);
        distinct.insert(a.name);
    }
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_EQ(distinct.count(defs->first->name), 0u);
    std::string caps = section(export60(w_), "*CAP_LIBRARY", "*END_CAP_LIBRARY");
    for (const Dsn60Aperture& a : names) {
        std::string cap = "*CAP " + a.name + "\n";
        size_t at = caps.find(cap);
        EXPECT_NE(at, std::string::npos) << a.name;
        EXPECT_EQ(caps.find(cap, at + 1), std::string::npos) << a.name << " is drawn once";
    }
}

TEST_F(DsnTest, Export60LeavesOutWhatItHasNoOlderFormFor)
{
    // Drill errors have no section in the older revision.
    Err_SetPanelKind(w_, 5);
    Err_AddResult(w_, ErrPlace{0, 0}, 0, 1, 0, 0, 10, 10, 0, 0, 0, -1);
    DsnOut out;
    std::string text = export60(w_, &out);
    EXPECT_EQ(text.find("DRILL_ERROR"), std::string::npos);
    EXPECT_NE(Dsn_LeftOut(&out).find("analysis results"), std::string::npos);
}

TEST_F(DsnTest, Export60FileIsWrittenWholeOrNotAtAll)
{
    TempDir dir;
    std::string path = dir.file("old.cam");
    EXPECT_EQ(Dsn_Export60(w_, path.c_str()), 1);
    std::string written;
    ASSERT_TRUE(Os_ReadFile(path.c_str(), written));
    DsnOut out;
    ASSERT_EQ(Dsn_Write60(w_, &out, "old.cam"), 0);
    EXPECT_EQ(written, out.text);

    std::string missing = dir.file("no/such/old.cam");
    EXPECT_EQ(Dsn_Export60(w_, missing.c_str()), 0);
    EXPECT_FALSE(Os_ReadFile(missing.c_str(), written));

    DsnOut small;
    small.limit = 1000;
    EXPECT_EQ(Dsn_Write60(w_, &small, "old.cam"), 1);
    EXPECT_EQ(Dsn_RecordForm(&small), kDsnFormCurrent) << "a failed export puts the current forms back";
}

} // namespace

namespace {

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(DsnTest, Export60OfAPanelRepeatsTheBoardInEveryImage)
{
    PnlData_RegisterServices();
    PnlData_AddModelServices();
    NcData_AddModelServices();
    PanelContext* panel = Pnl_Create(w_);
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 3; ++i)
        Pnl_AddImage(panel, i * 1000000, 0, 0.0);
    DsnOut out;
    ASSERT_EQ(Dsn_Write60Panel(w_, &out, "panel.cam"), 0);
    std::string graphic = section(out.text, "*GRAPHIC", "*END_GRAPHIC");
    // The board's circle at 40000 moves by the board origin (500) into each image.
    for (const char* placed : {"CIRC 39500 0 3000 0\n", "CIRC 1039500 0 3000 0\n", "CIRC 2039500 0 3000 0\n"})
        EXPECT_EQ(count(graphic, placed), 1) << placed;
    EXPECT_EQ(count(graphic, " 3000 0\n"), 3) << "the board is written once for each image";
    EXPECT_NE(out.text.find("*CMP_LIST\n*END_CMP_LIST\n\n"), std::string::npos);
    EXPECT_NE(out.text.find("*PADSTKS\nPSTK_TOOLTBL 0\n*END_PADSTKS\n\n"), std::string::npos);
    EXPECT_EQ(out.text.find("*NETS"), std::string::npos);
}

// The panel form's NC paths: a board hit once in every image, placed by it; a panel element once,
// as it is; both without the panel flag of the current form.
TEST_F(DsnTest, Export60OfAPanelPlacesTheBoardsNcPathsInEveryImage)
{
    PnlData_RegisterServices();
    PnlData_AddModelServices();
    NcData_AddModelServices();
    PanelContext* panel = Pnl_Create(w_);
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 2; ++i)
        Pnl_AddImage(panel, i * 1000000, 0, 0.0);
    Layer* nc = Layer_GetOrCreate(w_->layers, 6);
    nc->type = kLayerTypeNc;
    NcElement* board = Nc_AppendElement(nc, Nc_NewElement(kNcPlatedDrill, 2, 0));
    Nc_AddPoint(board, kNcHit, 40000, 0);
    NcElement* fiducial = Nc_AppendElement(nc, Nc_NewElement(kNcUnplatedDrill, 3, 1));
    Nc_AddPoint(fiducial, kNcHit, 7, 7);
    DsnOut out;
    ASSERT_EQ(Dsn_Write60Panel(w_, &out, "panel.cam"), 0);
    std::string paths = section(out.text, "*NC_PATHS", "*END_NC_PATHS");
    EXPECT_EQ(count(paths, "PLATED_DRILL_PATH 6 2 0 0 0 0 0 0 \n"), 2) << paths;
    EXPECT_EQ(count(paths, "NC_LOC HIT 39500 0 \n"), 1) << paths;
    EXPECT_EQ(count(paths, "NC_LOC HIT 1039500 0 \n"), 1) << paths;
    EXPECT_EQ(count(paths, "UNPLATED_DRILL_PATH 6 3 0 0 0 0 0 0 \n"), 1) << paths;
    EXPECT_EQ(count(paths, "NC_LOC HIT 7 7 \n"), 1) << paths;
}

} // namespace
