// The NC editor's Tables menu lists the design's tool tables: the first six by number, then the
// entry that lists them all; each rebuild replaces the previous entries.
#include <string>
#include <vector>

#include "app_test_support.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_menu.h"
#include "shell/app_menus.h"
#include "shell/app_nc_table_menu.h"
#include "support/test_paths.h"

namespace {

// Drives the rebuild of one pop-up of the NC editor's menu and compares its items, read back as
// strings, with a snapshot. SetUp builds the menu and takes that snapshot before a test adds
// tables. The test then creates or deletes tables, rebuilds, and checks either the items past the
// snapshot or the whole menu.
class NcTableMenuTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        App_EnsureEditorMenu(w_, "NCEdMenu");
        tables_ = Ui_GetSubMenu(App_MenuOfEditor(w_, kEditorNc), 7);
        ASSERT_NE(tables_, nullptr);
        // Must precede the first rebuild: its size is where added() starts cutting.
        plain_ = items();
    }
    void TearDown() override
    {
        for (int mode = 0; mode < kEditorCount; ++mode)
            App_DestroyMenu(w_, mode);
        ShellWindowTest::TearDown();
    }
    // The pop-up's items: "-" for a separator, else "id text".
    std::vector<std::string> items() const
    {
        std::vector<std::string> out;
        for (int p = 0; p < Ui_GetMenuItemCount(tables_); ++p) {
            char text[300] = "";
            Ui_GetMenuString(tables_, static_cast<uint32_t>(p), text, sizeof text, kMfByPosition);
            const int32_t id = Ui_GetMenuItemId(tables_, p);
            out.push_back(id == 0 ? "-" : std::to_string(id) + " " + text);
        }
        return out;
    }
    // Skips as many leading items as plain_ holds, so it relies on new entries being appended and
    // on the menu never being shorter than plain_.
    std::vector<std::string> added() const
    {
        std::vector<std::string> all = items();
        return std::vector<std::string>(all.begin() + static_cast<long>(plain_.size()), all.end());
    }

    UiMenu* tables_ = nullptr;
    std::vector<std::string> plain_;
};

TEST_F(NcTableMenuTest, SixTablesByNumberThenTheListEntryAndEachRebuildReplacesTheLast)
{
    SList* list = NcTool_GetTableList(w_);
    // Seven tables, one past the six listed, so number 7 must not appear.
    for (int32_t n = 1; n <= 7; ++n)
        NcTool_CreateTable(w_, list, n, kNcTypeEither, ("T" + std::to_string(n)).c_str());
    NcTblMenu_Rebuild(w_);
    // Were the first call's entries kept, the separator and entries would show twice.
    NcTblMenu_Rebuild(w_);
    EXPECT_EQ(added(), (std::vector<std::string>{"-", "1242 1: T1", "1243 2: T2", "1244 3: T3", "1245 4: T4",
                                                 "1246 5: T5", "1247 6: T6", "1248 More Tables..."}));

    // Two tables remain, so the list entry 1248 must go too.
    for (int32_t n = 3; n <= 7; ++n) {
        NcToolTable* t = NcTool_FindTable(list, n);
        NcTool_DeleteTable(w_, list, &t);
    }
    NcTblMenu_Rebuild(w_);
    EXPECT_EQ(added(), (std::vector<std::string>{"-", "1242 1: T1", "1243 2: T2"}));

    // With no tables, the separator must vanish as well, so the whole menu is compared.
    NcTool_DeleteAllTables(w_);
    NcTblMenu_Rebuild(w_);
    EXPECT_EQ(items(), plain_) << "no separator is left behind";
}

} // namespace
