// The outline and front copper plots (Edge_Cuts, F_Cu: lines, zones' fill lines and round pads)
// of KiCad's demo boards (tools/kicad-dxf.py), files no one here wrote, imported in mm through the
// import dialog and through the statements a macro plays: the design's extents are ezdxf's
// extents of the drawing (ezdxf.bbox.extents of the model space) times the unit, grown by half
// the default line width that KiCad's zero-width lines are drawn with, within 0.01 mm (ezdxf
// flattens curves for its box); in inch, where the boards lie beyond the design's range and are
// fitted, both paths give the same design for the same answers (the dialog's shown scale).
// Skipped without KiCad's pcbnew module or ezdxf.
#include "dxf_design_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "apertures/dcode_table.h"
#include "dispatch/cmd_command.h"
#include "dispatch/units_display.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item_extents.h"
#include "model/net_node.h"
#include "support/kicad_demos.h"
#include "support/temp_dir.h"
#include "translators/dxf/dxf_import.h"
#include "translators/dxf/dxf_import_dlg.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMmUnits = 500000.0;
constexpr double kToleranceMm = 0.01;
constexpr double kPenMm = 0.0254; // half the default line width the zero-width lines get

struct Extents {
    double xmin, ymin, xmax, ymax; // mm
};

class DxfExtentsKicad : public DxfImportOpsTest, public testing::WithParamInterface<fs::path> {
protected:
    // The design's box: items with their widths or apertures, flashes with their apertures.
    Box designBox()
    {
        // Items by their widths; a line drawn by an aperture by the aperture's half sizes, found
        // in the design's table here (the model's aperture service is the program's).
        Box b = kGeomEmptyBox;
        for (const Item* it = Item_First(Dsn_Items(f_.w)); it; it = it->next) {
            Box e;
            if (it->width >= 0) {
                Item_Extents(&e, f_.w, it);
            } else {
                Item_GetBox(&e, it);
                if (const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(f_.w), it->aperture))
                    Geom_InflateBox(&e, ap->GetSizeX() / 2, ap->GetSizeY() / 2);
            }
            Geom_BoxUnion(&b, &e);
        }
        const SList* nodes = Dsn_Of(f_.w)->freeNodes;
        for (const NetNode* n = nodes ? static_cast<const NetNode*>(nodes->head) : nullptr; n; n = n->next) {
            const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(f_.w), n->aperture);
            const int32_t hx = ap ? ap->GetSizeX() / 2 : 0, hy = ap ? ap->GetSizeY() / 2 : 0;
            Geom_BoxUnionCoords(&b, n->x - hx, n->y + hy, n->x + hx, n->y - hy);
        }
        return b;
    }
    Box byDialog(const std::string& path, int unit)
    {
        f_.w->interactive = 1;
        const int d = UiResponder_AnswerDialog("DXF_IMPORT_DLG");
        UiResponder_Press(d, unit == 1 ? 1214 : 1215);
        UiResponder_Press(d, 1998);
        EXPECT_EQ(DxfOp_Import(f_.w, path.c_str(), 1, 0), 1);
        return designBox();
    }
    // With shownScale, the scale statement of the dialog's answer: the fitted scale as it shows it.
    Box byMacro(const std::string& path, int unit, bool shownScale = false)
    {
        f_.w->interactive = 0;
        EXPECT_EQ(DxfOp_Import(f_.w, path.c_str(), 1, 0), 1);
        Cmd_RunOp(f_.w, kDxfOpImportUnit, unit, 0, 0, 0, 0, nullptr);
        if (DxfReader* r = Dxf_PendingReader(f_.w); r && shownScale) {
            int32_t n = 0, d = 0;
            DxfScale_ToFraction(std::stod(DxfImportDlg_ScaleText(r->userScale)), &n, &d);
            Cmd_RunOp(f_.w, kDxfOpImportScale1, n, d, 0, 0, 0, nullptr);
        }
        EXPECT_EQ(DxfOp_ConvertToCam(f_.w, path.c_str()), 1);
        return designBox();
    }
    TempDir dir_;
};

bool ezdxfExtents(const std::string& dxf, const std::string& out, Extents* e)
{
    const std::string script = "import sys, ezdxf, ezdxf.bbox\n"
                               "b = ezdxf.bbox.extents(ezdxf.readfile(sys.argv[1]).modelspace())\n"
                               "print(b.extmin.x, b.extmin.y, b.extmax.x, b.extmax.y)\n";
    const std::string command =
        "/usr/bin/python3 -c '" + script + "' '" + dxf + "' > '" + out + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return false;
    std::istringstream in(kicad::readText(out));
    return static_cast<bool>(in >> e->xmin >> e->ymin >> e->xmax >> e->ymax);
}

TEST_P(DxfExtentsKicad, ImportedInMmTheExtentsAreEzdxfsAndInInchBothPathsAgree)
{
    const std::string plots = dir_.file("plots");
    if (std::system(("/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-dxf.py") + "' '" + GetParam().string() +
                     "' '" + plots + "' > /dev/null 2>&1")
                        .c_str()) != 0)
        GTEST_SKIP() << "KiCad's pcbnew module could not plot the board";
    int compared = 0;
    for (const char* layer : {"Edge_Cuts", "F_Cu"}) {
        const std::string dxf = plots + "/" + GetParam().stem().string() + "-" + layer + ".dxf";
        SCOPED_TRACE(dxf);
        Extents e {};
        if (!fs::is_regular_file(dxf))
            continue;
        if (!ezdxfExtents(dxf, dir_.file("extents.txt"), &e))
            GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3";
        if (!(e.xmax > e.xmin))
            continue; // an empty plot
        Units_SetEditorUnit(f_.w, 1);
        const Box dialog = byDialog(dxf, 1), macro = byMacro(dxf, 1);
        EXPECT_EQ(macro.xmin, dialog.xmin);
        EXPECT_EQ(macro.xmax, dialog.xmax);
        EXPECT_EQ(macro.ymin, dialog.ymin);
        EXPECT_EQ(macro.ymax, dialog.ymax);
        EXPECT_NEAR(macro.xmin / kMmUnits, e.xmin - kPenMm, kToleranceMm);
        EXPECT_NEAR(macro.ymin / kMmUnits, e.ymin - kPenMm, kToleranceMm);
        EXPECT_NEAR(macro.xmax / kMmUnits, e.xmax + kPenMm, kToleranceMm);
        EXPECT_NEAR(macro.ymax / kMmUnits, e.ymax + kPenMm, kToleranceMm);
        Units_SetEditorUnit(f_.w, 2);
        const Box inchDialog = byDialog(dxf, 2), inchMacro = byMacro(dxf, 2, true);
        EXPECT_EQ(inchMacro.xmin, inchDialog.xmin);
        EXPECT_EQ(inchMacro.xmax, inchDialog.xmax);
        EXPECT_EQ(inchMacro.ymin, inchDialog.ymin);
        EXPECT_EQ(inchMacro.ymax, inchDialog.ymax);
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

std::string boardName(const testing::TestParamInfo<fs::path>& info) { return kicad::nameOf(info.param.stem().string()); }

INSTANTIATE_TEST_SUITE_P(DemoBoards, DxfExtentsKicad, testing::ValuesIn(kicad::demoBoards()), boardName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DxfExtentsKicad);

} // namespace
