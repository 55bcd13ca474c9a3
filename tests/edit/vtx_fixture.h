#pragma once
// The fixture design of the vertex and void editor tests, with the transform and vertex journal
// replays registered, the catalogue open, the fixture polygon's void at hand and a selection list
// of the test's own.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/msg_catalog.h"
#include "edit/shape/vtx_move.h"
#include "edit/xform/xf_edit.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/sel_item.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

// The dump with the highlight bit of vertex flags left out (selection state, not design).
inline std::string VertexDumpWithoutHighlights(Workspace* w)
{
    return std::regex_replace(Dump_Design(w), std::regex(",f128\\b"), "");
}

class VertexEditFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Fixture_Build(&f);
        Edit_RegisterUndoKinds();
        Edit_RegisterVertexUndo();
        items = Dsn_Of(f.w)->items;
        voidItem = Item_First(f.polygon->poly.voids);
        sel = SelList_NewList();
        UiResponder_Clear();
    }
    void TearDown() override
    {
        SelList_FreeList(sel);
        Fixture_Destroy(&f);
        SelList_ReleasePool();
        Msg_CloseCatalog();
    }

    FixtureDesign f;
    SList* items = nullptr;
    Item* voidItem = nullptr;
    SelList* sel = nullptr;
};
