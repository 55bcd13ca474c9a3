// Reports met on a real job: a report without its data says so and its statement fails, sizes
// follow the report's precision (and tell 1.397 from 1.4 mm), an unsaved design has a name, a
// component without extents is centred on its placement point, a part keeps its whole name, and
// PlotLayer@ refuses a layer it would print as a blank page.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "dispatch/cmd_registry.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/units.h"
#include "reports/internal/prt_state.h"
#include "reports/rpt_bom.h"
#include "reports/rpt_centroid.h"
#include "rpt_design_fixture.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

class RptFaults : public RptDesignTest {};

// Each report statement on an empty design: nothing written, the report's warning, answer 0 (a
// failed statement, so a batch run ends with exit code 1).
TEST_F(RptFaults, ReportWithoutItsDataWarnsAndFails)
{
    struct Row {
        int32_t op;
        int32_t a0;
        const char* warning;
    } rows[] = {
        {10590, 0, "no placed components"}, // report_bom_save@
        {10589, 0, "no placed components"}, // report_bom_print@
        {11083, 0, "no placed components"}, // report_centroid_save@
        {10594, 1, "no placed components"}, // report_place_save@, per image
        {10592, 1, "no nets"},              // report_net_save@
        {10586, -1, "no D-code"},           // report_dcode_save@
        {10588, -1, "no NC tool table"},    // report_nctool_save@
    };
    TempDir dir;
    for (const Row& r : rows) {
        UiResponder_Clear();
        const std::string path = dir.file("empty.rpt");
        EXPECT_EQ(Cmd_DispatchOp(w_, r.op, r.a0, 0, 0, 0, 0, path.c_str()), 0) << r.op;
        EXPECT_FALSE(std::ifstream(path).good()) << r.op;
        ASSERT_EQ(UiResponder_Boxes().size(), 1u) << r.op;
        EXPECT_NE(UiResponder_Boxes()[0].find(r.warning), std::string::npos) << r.op << ": " << UiResponder_Boxes()[0];
    }
}

TEST_F(RptFaults, SizesFollowThePrecision)
{
    struct Row {
        int unit;
        int precision;
        int32_t len;
        const char *size, *exact;
    } rows[] = {
        {kUnitsMm, 10, 299999, "0.6", "0.6"},       // 0.599998 mm: rounded to the decimal, not printed raw
        {kUnitsMm, 10000, 317500, "0.635", "0.6350"}, // trailing zero trimmed; the exact form is fixed
        {kUnitsMm, 10, 698500, "1.4", "1.397"},      // 1.397 mm: the exact form keeps its digits
        {kUnitsMm, 10, 700000, "1.4", "1.4"},
        {kUnitsMm, 10000, 700000, "1.4", "1.4000"},  // the exact form keeps the precision's decimals
        {kUnitsMm, 10, 698499, "1.4", "1.397"},      // 1.396998: a tenth of a micrometre
        {kUnitsMil, 10, 12700 * 55, "55", "55.0"},
        {kUnitsMil, 10, 12700 * 55 + 127, "55", "55.01"},
        {kUnitsInch, 1000, 12700000, "1", "1.000"},
    };
    for (const Row& r : rows) {
        w_->settings->unit = r.unit;
        w_->settings->precision = r.precision;
        EXPECT_EQ(Rpt_SizeText(w_, r.len), r.size) << r.len;
        EXPECT_EQ(Rpt_ExactSizeText(w_, r.len), r.exact) << r.len;
    }
}

TEST_F(RptFaults, UnsavedDesignIsNamedAsTheTitleNamesIt)
{
    w_->fileNames[w_->editorMode][0] = '\0';
    EXPECT_EQ(Rpt_ProjectName(w_), "(Untitled)");
    PartDef* part = Part_Add(library(), "R0805");
    Comp_SetRefdes(Comp_Create(w_, Comp_DesignList(w_), part, 0, 0, 0.0, 0, nullptr, nullptr), "R1");
    TempDir dir;
    const std::string path = dir.file("bom.rpt");
    ASSERT_EQ(Rpt_SaveBom(w_, path.c_str()), 1);
    EXPECT_EQ(Test_ReadFile(path).substr(0, 33), "Bill of Materials for (Untitled)\n");
}

TEST_F(RptFaults, ComponentWithoutExtentsIsCentredOnItsPlacement)
{
    PartDef* empty = Part_Add(library(), "EMPTY");
    PlacedComp* c = Comp_Create(w_, Comp_DesignList(w_), empty, 1270000, -2540000, 0.0, 0, nullptr, nullptr);
    Comp_SetRefdes(c, "U1");
    CentroidReport r;
    ASSERT_EQ(Rpt_BuildCentroids(w_, 0, &r), 1);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].location, r.rows[0].centroid) << "not 0:0";
    EXPECT_NE(r.rows[0].centroid.find("0.1000:-0.2000"), std::string::npos) << r.rows[0].centroid;
}

TEST_F(RptFaults, PartKeepsItsWholeNameForTheBom)
{
    const char* shape = "Capacitor_THT:C_Disc_D5.0mm_W2.5mm_P5.00mm";
    PartDef* part = Part_Add(library(), "Capacitor_THT:0");
    ASSERT_EQ(Part_KeepFullName(part, shape), 1);
    EXPECT_STREQ(Part_FullName(part), shape);
    EXPECT_EQ(Part_KeepFullName(part, shape), 1) << "kept once";
    EXPECT_EQ(Attr_Count(Part_Attributes(part)), 1);
    PartDef* fits = Part_Add(library(), "R0805");
    ASSERT_EQ(Part_KeepFullName(fits, "R0805"), 1);
    EXPECT_EQ(Attr_Count(Part_Attributes(fits)), 0) << "a name that fits keeps no copy";
    Comp_SetRefdes(Comp_Create(w_, Comp_DesignList(w_), part, 0, 0, 0.0, 0, nullptr, nullptr), "C1");
    TempDir dir;
    const std::string path = dir.file("bom.rpt");
    ASSERT_EQ(Rpt_SaveBom(w_, path.c_str()), 1);
    EXPECT_NE(Test_ReadFile(path).find(shape), std::string::npos) << Test_ReadFile(path);
}

TEST_F(RptFaults, PlotLayerRefusesWhatWouldPrintABlankPage)
{
    Prt_RegisterModule();
    struct Row {
        const char* text;
        const char* said;
    } rows[] = {
        {"x", "neither"},
        {"3x", "neither"},
        {"-1", "neither"},
        {"", "neither"},
        {"0", "holds nothing"},   // there, but unused
        {"77", "holds nothing"},  // not there: not made by the statement either
    };
    Layer_GetOrCreate(Layer_CurrentList(w_), 0);
    for (const Row& r : rows) {
        UiResponder_Clear();
        EXPECT_EQ(Cmd_DispatchOp(w_, 10342, 0, 0, 0, 0, 0, r.text), 0) << r.text;
        ASSERT_EQ(UiResponder_Boxes().size(), 1u) << r.text;
        EXPECT_NE(UiResponder_Boxes()[0].find(r.said), std::string::npos) << UiResponder_Boxes()[0];
    }
    EXPECT_EQ(Layer_Find(Layer_CurrentList(w_), 77), nullptr);
    EXPECT_EQ(Prt_State(w_)->macroList.first, nullptr);
    UiResponder_Clear();
    EXPECT_EQ(Cmd_DispatchOp(w_, 10346, 0, 0, 0, 0, 0, "fill"), 0) << "nothing chosen: nothing printed";
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("nothing is printed"), std::string::npos);
}

} // namespace
