#pragma once
// The design the query tests ask about: the fixture design in millimetres at three decimals,
// round pads of 0.5 mm at D-code indexes 8 (flashes) and 10 (the via's pads), and every
// selection list of the view made when missing (and freed again).
#include <gtest/gtest.h>

#include <vector>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "journal/undo_journal.h"
#include "model/drc_data.h"
#include "model/sel_item.h"
#include "model/units.h"
#include "model/workspace.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

class QryDesignTest : public testing::Test {
protected:
    void SetUp() override
    {
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Ap_RegisterModule();
        Fixture_Build(&f_);
        Dcode_RegisterUndoKinds();
        w_ = f_.w;
        w_->settings->unit = kUnitsMm;
        w_->settings->precision = 1000;
        for (int32_t index : {8, 10}) {
            Aperture* ap = Dcode_NewAperture(kApTypeRound, 250000, 0, 0.0, nullptr, nullptr);
            Dcode_PutAt(Dcode_TableOf(w_), index, &ap);
        }
        for (SelList*& list : w_->view->selections)
            if (!list) {
                list = SelList_NewList();
                made_.push_back(&list);
            }
    }
    // Frees what SetUp made; the derived fixture's own clean-up comes first.
    void TearDown() override
    {
        for (SelList** list : made_) {
            SelList_FreeList(*list);
            *list = nullptr;
        }
        DrcData_ClearViolations(w_);
        Undo_ResetJournals(w_);
        Fixture_Destroy(&f_);
        SelList_ReleasePool();
        Msg_CloseCatalog();
    }

    FixtureDesign f_;
    Workspace* w_ = nullptr;
    std::vector<SelList**> made_;
};
