#pragma once
// The test fixture over the fixture design: builds it, checks that every byte of design memory is
// given back when it is destroyed, and offers the apply-undo-redo check of an operation.
#include <gtest/gtest.h>

#include <string>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "model/layer.h"
#include "journal/undo_journal.h"
#include "model/model_services.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

class DesignTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        dataBefore_ = Mem_DataTotal();
        Fixture_Build(&f_);
        w_ = f_.w;
    }
    void TearDown() override
    {
        Fixture_Destroy(&f_);
        Model_Services().resetAll();
        Mem_FailAllocationAfter(0);
        Msg_CloseCatalog();
        EXPECT_EQ(Mem_DataTotal(), dataBefore_) << "design memory left allocated or freed twice";
    }

    std::string dump() { return Dump_Design(w_); }

    // Runs the operation as one journal step and checks that undo gives back the design as it was
    // and redo the design as the operation left it, twice over. Returns the dump after it.
    template <class Op>
    std::string roundTrip(Op op)
    {
        const std::string before = dump();
        Undo_EndStep(w_);
        op();
        const std::string after = dump();
        EXPECT_TRUE(before != after) << "the operation changed nothing";
        for (int round = 0; round < 2; ++round) {
            Undo_UndoStep(w_);
            std::string undone = dump();
            EXPECT_TRUE(undone == before) << "undo differs:\n" << Dump_Diff(before, undone);
            Undo_RedoStep(w_);
            std::string redone = dump();
            EXPECT_TRUE(redone == after) << "redo differs:\n" << Dump_Diff(after, redone);
        }
        return after;
    }

    FixtureDesign f_;
    Workspace* w_ = nullptr;
    int dataBefore_ = 0;
};
