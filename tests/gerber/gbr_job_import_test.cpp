// Whole jobs read into one design: every board of the public fixture package @tracespace/fixtures,
// its Gerber files through "importgbrfile@" and its drill files through "nc_import_drill_pl@", in
// the order of its manifest and in reverse. After each file, every layer read before it must hold
// exactly what it held right after its own import: its objects with their apertures (by shape and
// size, not by table index), its drill hits with their tools' sizes. Skipped without the package.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "apertures/aplist_read.h"
#include "apertures/dcode_plain.h"
#include "dispatch/cmd_command.h"
#include "gbr_test_env.h"
#include "gerber/gbr_import.h"
#include "gerber/imp_cam.h"
#include "model/model_services.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "nc/files/nc_import_ops.h"
#include "support/gerber_suite_files.h"

namespace {

constexpr int32_t kOpImportGerberFile = 10017;
constexpr int32_t kOpImportDrillPlated = 10775;
constexpr int32_t kFirstJobLayer = 70; // above the fixture design's layers

std::string apertureText(const Aperture* ap)
{
    if (!ap)
        return "none";
    return std::to_string(ApBase_GetType(ap)) + ":" + std::to_string(ApBase_GetSizeX(ap)) + "x" +
           std::to_string(ApBase_GetSizeY(ap)) + "@" + std::to_string(ap->GetRotation());
}

struct JobOrder {
    size_t board;
    bool reverse;
};

void PrintTo(const JobOrder& o, std::ostream* os) { *os << "board " << o.board << (o.reverse ? " reversed" : ""); }

class GbrJobImportTest : public GbrDesignTest, public ::testing::WithParamInterface<JobOrder> {
protected:
    void SetUp() override
    {
        // The drill layers' elements and tool tables go with the design.
        saved = Model_Services().save();
        NcData_RegisterServices();
        NcData_AddModelServices();
        GbrDesignTest::SetUp();
        Gbr_RegisterImportOps();
        ApList_RegisterOperations();
        NcImport_RegisterOps();
        ASSERT_LT(Layer_MaxNumber(w->layers), kFirstJobLayer);
    }
    void TearDown() override
    {
        GbrDesignTest::TearDown();
        Model_Services().restore(saved);
    }
    SvcTable::Saved saved;

    // What the layer images: its objects with their apertures by value, its drill hits and tools.
    std::vector<std::string> layerSnapshot(int32_t number) const
    {
        const Layer* on = Layer_Find(w->layers, number);
        std::vector<std::string> out;
        if (!on)
            return out;
        for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
            if (it->layer == on)
                out.push_back(itemText(it) + " " + apertureText(Dcode_GetAperture(Dcode_TableOf(w), it->aperture)));
        for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
            if (n->layer == on)
                out.push_back("FLASH " + std::to_string(n->x) + "," + std::to_string(n->y) + " img" +
                              std::to_string(n->image) + " " +
                              apertureText(Dcode_GetAperture(Dcode_TableOf(w), n->aperture)));
        for (NcElement* e = Nc_FirstElement(on->ncElements); e; e = e->next) {
            const NcTool* tool = on->ncTable ? NcTool_FindTool(on->ncTable, e->tool) : nullptr;
            std::string line = "NC type" + std::to_string(e->type) + " tool" + std::to_string(e->tool) + " size" +
                               std::to_string(tool ? tool->size : -1);
            for (const auto* p = static_cast<const NcPoint*>(e->points ? e->points->head : nullptr); p; p = p->next)
                line += " " + std::to_string(p->x) + "," + std::to_string(p->y);
            out.push_back(line);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_P(GbrJobImportTest, ALayerReadBeforeKeepsWhatItImagedWhenTheNextFileIsRead)
{
    const std::vector<GerberSuiteBoard> boards = GerberSuite_Boards(GerberSuite_Root());
    if (GetParam().board >= boards.size())
        GTEST_SKIP() << "the fixture package @tracespace/fixtures is not installed (tools/install-deps.sh)";
    std::vector<GerberSuiteBoard::File> files = boards[GetParam().board].files;
    if (GetParam().reverse)
        std::reverse(files.begin(), files.end());
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    std::map<int32_t, std::vector<std::string>> after;
    for (size_t k = 0; k < files.size(); ++k) {
        const int32_t number = kFirstJobLayer + static_cast<int32_t>(k);
        // Named first, as Import CAM Data prepares its rows: a polarity run takes a layer of its own.
        Layer_SetName(Layer_GetOrCreate(w->layers, number), ("job_" + std::to_string(k)).c_str());
    }
    for (size_t k = 0; k < files.size(); ++k) {
        const int32_t number = kFirstJobLayer + static_cast<int32_t>(k);
        if (files[k].drill)
            Cmd_RunOp(w, kOpImportDrillPlated, number, 0, 0, 0, 0, files[k].path.c_str());
        else
            Cmd_RunOp(w, kOpImportGerberFile, number, 0, 0, 0, 0, files[k].path.c_str());
        for (const auto& [before, snapshot] : after)
            ASSERT_EQ(layerSnapshot(before), snapshot)
                << boards[GetParam().board].name << ": layer of " << files[before - kFirstJobLayer].path
                << " changed when " << files[k].path << " was read";
        after[number] = layerSnapshot(number);
        EXPECT_FALSE(after[number].empty()) << files[k].path << " read nothing";
    }
}

std::vector<JobOrder> jobOrders()
{
    // The package holds eight boards; a missing package skips each row.
    std::vector<JobOrder> out;
    for (size_t b = 0; b < 8; ++b)
        for (bool reverse : {false, true})
            out.push_back({b, reverse});
    return out;
}

std::string jobOrderName(const ::testing::TestParamInfo<JobOrder>& info)
{
    return "board" + std::to_string(info.param.board) + (info.param.reverse ? "_reverse" : "_forward");
}

INSTANTIATE_TEST_SUITE_P(Boards, GbrJobImportTest, ::testing::ValuesIn(jobOrders()), jobOrderName);

} // namespace
