// The import frame: a failed read puts the design back as it was and refreshes nothing; a good
// one keeps what it made, marks it modified and refreshes once; a frame that keeps what a failed
// read made keeps and refreshes it but still reports the failure; the read runs under an unnamed
// undo tag that is gone afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/ui_window.h"
#include "support/design_dump.h"
#include "translators/cad_test_setup.h"
#include "translators/cadcore/cadx_import_frame.h"
#include "translators/trx_services.h"

namespace cadx_import_frame {

constexpr int32_t kReadLayer = 57;

class CadxImportFrame : public testing::Test {
protected:
    void SetUp() override
    {
        CadTest_SetUp(&f_);
        refreshes_ = 0;
        Trx_Services().refreshAfterImport = [](Workspace*) { ++refreshes_; };
        App_ClearAllModified(f_.w);
    }
    void TearDown() override
    {
        Trx_Services().resetAll();
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
    }
    // A read that makes a layer and answers `result`; it notes the undo tag it ran under.
    bool run(const CadxImportOptions& o, bool result)
    {
        return Cadx_RunImport(
            f_.w, o,
            [&] {
                tagInRead_ = Undo_CurrentTag(f_.w);
                Layer_GetOrCreate(Layer_CurrentList(f_.w), kReadLayer);
                return result;
            },
            [&] { ++kept_; });
    }
    bool hasReadLayer() { return Layer_Find(Layer_CurrentList(f_.w), kReadLayer) != nullptr; }

    FixtureDesign f_;
    static inline int refreshes_ = 0; // the service takes no state: counted here
    int kept_ = 0;
    UndoTag tagInRead_ = 1;
};

TEST_F(CadxImportFrame, AFailedReadPutsTheDesignBackAndRefreshesNothing)
{
    const std::string before = Dump_Design(f_.w);
    const UndoTag tag = Undo_CurrentTag(f_.w);
    EXPECT_FALSE(run({}, false));
    EXPECT_EQ(Dump_Design(f_.w), before);
    EXPECT_FALSE(hasReadLayer());
    EXPECT_EQ(refreshes_, 0);
    EXPECT_EQ(kept_, 0);
    EXPECT_FALSE(App_IsModified(f_.w, f_.w->editorMode));
    EXPECT_EQ(Undo_CurrentTag(f_.w), tag);
}

TEST_F(CadxImportFrame, AGoodReadKeepsItsDesignMarksItModifiedAndRefreshesOnce)
{
    const std::string before = Dump_Design(f_.w);
    const UndoTag tag = Undo_CurrentTag(f_.w);
    CadxImportOptions o;
    o.notice = "Reading the file...";
    o.waitCursor = true;
    EXPECT_TRUE(run(o, true));
    EXPECT_TRUE(hasReadLayer());
    EXPECT_NE(Dump_Design(f_.w), before);
    EXPECT_EQ(refreshes_, 1);
    EXPECT_EQ(kept_, 1);
    EXPECT_TRUE(App_IsModified(f_.w, f_.w->editorMode));
    EXPECT_EQ(tagInRead_, 0);
    EXPECT_EQ(Undo_CurrentTag(f_.w), tag);
}

// The read fills a fresh design, not the open one.
TEST_F(CadxImportFrame, TheReadStartsFromAFreshDesign)
{
    const std::string before = Dump_Design(f_.w);
    std::string inRead;
    Cadx_RunImport(f_.w, {}, [&] {
        inRead = Dump_Design(f_.w);
        return false;
    });
    EXPECT_NE(inRead, before);
    EXPECT_EQ(Dump_Design(f_.w), before);
}

TEST_F(CadxImportFrame, KeepingWhatAFailedReadMadeStillReportsTheFailure)
{
    CadxImportOptions o;
    o.keepOnFailure = true;
    EXPECT_FALSE(run(o, false));
    EXPECT_TRUE(hasReadLayer());
    EXPECT_EQ(refreshes_, 1);
    EXPECT_EQ(kept_, 1);
    EXPECT_TRUE(App_IsModified(f_.w, f_.w->editorMode));
}

TEST_F(CadxImportFrame, NoWorkspaceOrNoReadDoesNothing)
{
    const std::string before = Dump_Design(f_.w);
    EXPECT_FALSE(Cadx_RunImport(nullptr, {}, [] { return true; }));
    EXPECT_FALSE(Cadx_RunImport(f_.w, {}, {}));
    EXPECT_EQ(Dump_Design(f_.w), before);
    EXPECT_EQ(refreshes_, 0);
}

// The scope of an import that keeps the open design: its prompt while it runs, the wait cursor,
// and for work that cannot be undone the journal cleared under a null tag, which goes again at the
// end, whichever way the work ends.
TEST_F(CadxImportFrame, ANonUndoableScopeClearsTheJournalAndRestoresTheTag)
{
    static std::vector<std::string> prompts;
    prompts.clear();
    Trx_Services().showPrompt = [](Workspace*, const char* text) { prompts.emplace_back(text); };
    Layer_GetOrCreate(Layer_CurrentList(f_.w), kReadLayer); // something to undo
    const UndoTag tag = Undo_CurrentTag(f_.w);
    CadxImportOptions o;
    o.prompt = "Converting the drawing...";
    o.waitCursor = true;
    o.nonUndoable = true;
    {
        CadxReadScope scope(f_.w, o);
        EXPECT_EQ(Undo_CanUndo(f_.w), 0);
        EXPECT_EQ(prompts, std::vector<std::string>{"Converting the drawing..."});
    }
    EXPECT_EQ(Undo_CurrentTag(f_.w), tag);
    EXPECT_EQ(refreshes_, 0) << "the scope alone refreshes nothing";
}

// The notice shows on the main window while the file is read and goes with the read.
TEST_F(CadxImportFrame, TheNoticeShowsWhileTheFileIsReadAndGoesWithTheRead)
{
    UiClass mainClass {"CadxFrameMain", Ui_DefWindowProc, 0, 0, 0x000000u};
    Ui_RegisterClass(&mainClass);
    WsWindowBlock window {};
    WsWindowBlock* kept = f_.w->window;
    window.mainWindow = Ui_CreateWindow("CadxFrameMain", "Main", kWsOverlappedWindow, 0, 0, 800, 600, nullptr, 0, nullptr);
    ASSERT_NE(window.mainWindow, nullptr);
    f_.w->window = &window;
    CadxImportOptions o;
    o.notice = "Reading board.cad";
    std::string inRead;
    EXPECT_TRUE(Cadx_RunImport(f_.w, o, [&] {
        inRead = Meter_NoticeText(f_.w);
        return true;
    }));
    EXPECT_EQ(inRead, "Reading board.cad");
    EXPECT_EQ(Meter_NoticeText(f_.w), "");
    f_.w->window = kept;
    Ui_DestroyWindow(window.mainWindow);
    Gdi_Shutdown(); // the fonts the notice's text loaded
}

} // namespace cadx_import_frame
