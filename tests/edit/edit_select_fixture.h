/*
 * Gives each test a freshly built design and a pick filter that starts with just four layers on. A
 * test narrows the kinds with only(), sets the command id the picks depend on with command(), runs
 * a pick, then compares names(current()) with the strings it expects. The design, workspace and
 * filter are shared through the members, so the helpers work only after SetUp() has run.
 */
#pragma once
// The fixture design with the edit selection layer ready: the per-editor selections and the edit
// commands' operations registered, a pick filter over the copper and silk layers, and names for
// the fixture's records in the tests' tables.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "picking/filt_filter.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

using Names = std::vector<std::string>;

class EditSelectTest : public testing::Test {
protected:
    void SetUp() override
    {
        Mem_Init();
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Sel_RegisterSelectionsService();
        Edit_RegisterSelectionModes();
        Edit_RegisterOptionOps();
        Fixture_Build(&d_);
        w_ = d_.w;
        f_ = Filt_New(w_);
        ASSERT_NE(f_, nullptr);
        // Clearing every layer first keeps the NC layer out of the picks.
        Filt_SetAllLayers(w_, f_, 0);
        for (Layer* l : {d_.top, d_.inner, d_.bottom, d_.silk}) {
            Filt_SetDrawLayer(f_, l, 1);
            Filt_SetFlashLayer(f_, l, 1);
        }
    }
    void TearDown() override
    {
        // The filter goes first because freeing it still takes the workspace, which belongs to the
        // design destroyed next.
        Filt_Free(w_, f_);
        Fixture_Destroy(&d_);
        SelList_ReleasePool();
        Cmd_ResetHandlers();
        Msg_CloseCatalog();
    }
    // Replaces the kinds of an earlier call rather than adding to them.
    void only(const std::vector<int>& kinds)
    {
        Filt_SetAllKinds(w_, f_, 0);
        for (int k : kinds)
            Filt_SetKind(w_, f_, k, 1);
    }
    // Sets the id alone; no command is started or dispatched.
    void command(int32_t id) { w_->command->commandId = id; }
    SelList* current() { return Sel_CurrentList(w_); }
    // "kind:record", the record named after the fixture (or the names a test adds).
    std::string name(const SelItem* i) const
    {
        if (!i)
            return "none";
        // These kinds carry their record in data[0]; the others have its owner there and the
        // record in data[1], so a via made from (gnd->vias, gndVia) reads "7:gndVia".
        const bool first = i->kind == kSelNode || i->kind == kSelNet || i->kind == kSelComponent;
        const void* o = first ? i->data[0] : i->data[1];
        // Built anew on each call and compared by address only, so a field the test has reset to
        // null drops out.
        const std::pair<const void*, const char*> names[] = {
            {d_.line, "line"},         {d_.rect, "rect"},         {d_.circle, "circle"},   {d_.arc, "arc"},
            {d_.text, "text"},         {d_.varText, "varText"},   {d_.polygon, "polygon"}, {d_.filled, "filled"},
            {d_.gndLine, "gndLine"},   {d_.gndNode, "gndNode"},   {d_.gnd, "gnd"},         {d_.freeVia, "freeVia"},
            {d_.freeNode, "freeNode"}, {d_.gndVia, "gndVia"},     {d_.r1, "r1"},           {d_.r2, "r2"},
            {d_.u1, "u1"},             {d_.u2, "u2"},             {d_.silkLine, "silkLine"}};
        std::string s = std::to_string(i->kind) + ":";
        for (auto& [p, n] : names)
            if (p == o)
                return s + n;
        for (auto& [p, n] : extra_)
            if (p == o)
                return s + n;
        return s + "?";
    }
    Names names(const SelList* list) const
    {
        Names out;
        // A null list gives the same empty result as an empty one; a marked item gains a star, as
        // in "1:line*".
        for (const SelItem* i = list ? list->first : nullptr; i; i = i->next)
            out.push_back(name(i) + (i->mark ? "*" : ""));
        return out;
    }

    FixtureDesign d_;
    Workspace* w_ = nullptr;
    PickFilter* f_ = nullptr;
    std::vector<std::pair<const void*, const char*>> extra_;
};
