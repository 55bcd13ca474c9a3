#pragma once
// A workspace with a photoplot layer 0 beside the NC layer of the NC tools fixture, a D-code table
// of full size, and readers of what the conversions between photoplot and NC data made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/design_data.h"
#include "model/net_node.h"
#include "nc_tools_fixture.h"

constexpr int32_t kMil = 12700;

class G2NcTest : public NcToolsTest {
protected:
    void SetUp() override
    {
        NcToolsTest::SetUp();
        if (!Dcode_TableOf(w_)) {
            Core_SetRecord(w_, kWsSlotDcodeTable, Dcode_NewTable(), nullptr);
            ownTable_ = true;
        }
        ASSERT_TRUE(Dcode_SetCapacity(Dcode_TableOf(w_), kDcodeCapacity));
        source_ = Layer_GetOrCreate(w_->layers, 0);
        source_->type = 0;
    }
    void TearDown() override
    {
        if (ownTable_) {
            Dcode_FreeTable(Dcode_TableOf(w_));
            Core_TakeRecord(w_, kWsSlotDcodeTable);
        }
        NcToolsTest::TearDown();
    }
    // The D-code number's table index, defined as a round aperture of that size.
    int32_t round(int32_t number, int32_t size)
    {
        const int32_t index = ApBase_DcodeNumberToIndex(number);
        EXPECT_EQ(Dcode_DefineAt(Dcode_TableOf(w_), index, 1, size, size, 0.0, "", nullptr), index);
        return index;
    }
    void flash(Layer* layer, int32_t index, int32_t x, int32_t y)
    {
        ASSERT_NE(Node_Create(w_, Dsn_Of(w_)->freeNodes, x, y, layer, index, nullptr, 1), nullptr);
    }
    int flashesOn(const Layer* layer) const
    {
        int n = 0;
        for (const NetNode* node = Node_FirstOnLayer(Dsn_Of(w_)->freeNodes, layer); node;
             node = Node_NextOnLayer(node, layer))
            ++n;
        return n;
    }
    // "type tool-size: x,y x,y ..." per element of the layer, in list order.
    std::vector<std::string> hits(const Layer* layer) const
    {
        std::vector<std::string> out;
        for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
            std::string s = std::to_string(e->type) + " " + std::to_string(Nc_GetLayerToolSize(layer, e->tool)) + ":";
            for (const NcPoint* p = static_cast<const NcPoint*>(e->points->head); p; p = p->next)
                s += " " + std::to_string(p->x) + "," + std::to_string(p->y);
            out.push_back(s);
        }
        return out;
    }

    Layer* source_ = nullptr;
    bool ownTable_ = false;
};
