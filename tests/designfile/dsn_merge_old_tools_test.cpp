// Merging a file from before tool tables (DBVERSION 5.3, tests/data/designfile/old_tools_merge.cam):
// its drill holes name the tools of the old *DRILLTOOLS sections, whose numbers the design's NC
// layer gives other sizes. Mapped onto that layer by the map commands, or merged onto the layer of
// their number without a map, every hit keeps the size the file gave it; the test-fixture layer,
// mapped to a new layer, takes a copy of the *DRILLTOOLS1 table of the *TESTFIXTURE_RULE block,
// and the old mill layer, mapped to a new layer too, a copy of the *MILLTOOLS table.
// The merged design saves, opens and saves the same.
#include <string>
#include <vector>

#include "designfile/dsn_maps.h"
#include "designfile/dsn_merge.h"
#include "designfile/dsn_test_fixture.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "platform/os/os_path.h"

namespace dsn_merge_old_tools {

const std::string kFixture = Test_DataPath("/designfile/old_tools_merge.cam");

class DsnOldToolMergeTest : public DsnTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        DsnTest::SetUp();
        NcData_AddModelServices();
        // The design's tool 1 is 30 mil (id 7) and tool 2 is 10 mil (id 1): the file's 1 is 10 mil
        // and its 2 is 20 mil.
        DsnTest_GiveNcLayerTools(&f_, {762000, 7}, {254000, 1});
    }
    // "x tool n size s" of each hit of the part's NC data on the layer.
    std::vector<std::string> hits(const PartDef* part, const Layer* layer)
    {
        std::vector<std::string> out;
        const PartNcEntry* entry = NcEd_FindLayerEntry(part->ncFirst, layer);
        for (const NcElement* e = entry ? Nc_FirstElement(entry->elements) : nullptr; e; e = e->next)
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                out.push_back(std::to_string(p->x) + " tool " + std::to_string(e->tool) + " size " +
                              std::to_string(Nc_GetLayerToolSize(layer, e->tool)));
        return out;
    }
};

TEST_P(DsnOldToolMergeTest, MergedHitsKeepTheOldSectionsToolSizes)
{
    const bool mapped = GetParam();
    std::string text;
    ASSERT_TRUE(Os_ReadFile(kFixture.c_str(), text));
    Layer* probe = nullptr;
    Layer* mill = nullptr;
    if (mapped) {
        ASSERT_EQ(Dsn_OpenFileLayers(w_, kFixture.c_str()), 0);
        ASSERT_EQ(Dsn_MapFileLayerTo(w_, 5, f_.nc->number), 1);
        ASSERT_EQ(Dsn_MapFileLayerNew(w_, 6, kLayerTypeNc), 1);
        ASSERT_EQ(Dsn_MapFileLayerNew(w_, 7, kLayerTypeNc), 1);
        probe = Dsn_MappedLayer(w_, 6);
        mill = Dsn_MappedLayer(w_, 7);
        ASSERT_NE(probe, nullptr);
        ASSERT_NE(mill, nullptr);
    }
    PartDef* part = Part_Add(Dsn_Of(w_)->partLibs[0], "old.cam");
    Part_SetType(part, kPartShared);
    ASSERT_EQ(Dsn_ReadAsBlock(w_, part, text.data(), text.size(), "old.cam"), 0);
    EXPECT_EQ(hits(part, f_.nc), (std::vector<std::string>{"10 tool 2 size 254000", "20 tool 3 size 508000"}));
    const NcTool* added = Nc_FindTool(f_.nc->ncTable, 3);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->id, 2) << "the file's id, free in the design";
    EXPECT_EQ(Nc_FindTool(f_.nc->ncTable, 1)->size, 762000) << "the design's own tools stay";
    EXPECT_EQ(Layer_GetType(f_.nc), kLayerTypeNc) << "the old drill layer's type went back to NC";
    if (mapped) {
        ASSERT_NE(probe->ncTable, nullptr);
        EXPECT_STREQ(probe->ncTable->name, "Test Fixture Drill Tools");
        EXPECT_EQ(Layer_GetType(probe), kLayerTypeNc);
        EXPECT_EQ(hits(part, probe), (std::vector<std::string>{"30 tool 1 size 1016000"}));
        ASSERT_NE(mill->ncTable, nullptr);
        EXPECT_STREQ(mill->ncTable->name, "Mill Tools");
        EXPECT_EQ(hits(part, mill), (std::vector<std::string>{"0 tool 3 size 1270000", "1000 tool 3 size 1270000"}))
            << "the mill path's points";
    }

    // Placed, the part is saved with the design; the reopened design keeps the hits' tools.
    ASSERT_NE(Comp_Create(w_, &Dsn_Of(w_)->comps, part, 0, 0, 0.0, 0, nullptr, nullptr), nullptr);
    ASSERT_EQ(read(save()).result, 1);
    const std::string second = save();
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(save(), second);
    const PartDef* reread = Part_Find(Dsn_Of(w_)->partLibs[0], "old.cam");
    ASSERT_NE(reread, nullptr);
    const Layer* nc = Layer_Find(w_->layers, 5);
    EXPECT_EQ(hits(reread, nc), (std::vector<std::string>{"10 tool 2 size 254000", "20 tool 3 size 508000"}));
}

INSTANTIATE_TEST_SUITE_P(Merge, DsnOldToolMergeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Mapped" : "OwnLayer"; });

} // namespace dsn_merge_old_tools
