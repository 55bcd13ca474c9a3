// Two workspaces in one process: each reads its own photoplot, edits it and undoes on its own
// journal; recording switched off in one leaves the other recording.
#include <string>

#include "gbr_test_env.h"
#include "journal/undo_journal.h"

namespace {

// Reads one photoplot into the base fixture's workspace and a different one into a second
// workspace, then deletes and undoes in the second only. The two texts leave different objects,
// two flashes against one line, so anything landing in the wrong design shows up in the layer
// counts. Every check is made on both workspaces' layers, undo state or tag stacks, which the
// model calls reach through the workspace pointer they are given.
constexpr const char* kTwoFlashes = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0500*%\nD10*\nX0Y0D03*\nX10000Y0D03*\nM02*\n";
constexpr const char* kOneLine = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX0Y0D02*\nX20000Y0D01*\nM02*\n";

class TwoWorkspacesTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        // The base goes first, since it opens the message catalogue and registers the aperture and
        // undo kinds before any fixture is used.
        GbrDesignTest::SetUp();
        Fixture_Build(&other);
        otherLayer = Layer_AppendNew(other.w->layers);
        ASSERT_NE(otherLayer, nullptr);
        other.w->drawAttr->layer = otherLayer;
    }
    void TearDown() override
    {
        // The second design goes before the base teardown, which ends by shutting GDI down for the
        // whole process.
        Fixture_Destroy(&other);
        GbrDesignTest::TearDown();
    }
    // Takes the target workspace as a parameter because the inherited readText reads only into w.
    static int read(Workspace* into, const char* text)
    {
        const std::string source = text;
        GbrFile* file = GbrFile_FromMemory(source.data(), source.size());
        int r = Gbr_ReadSource(into, file, "memory", -1, 0, 0, 0, nullptr);
        GbrFile_Close(file);
        return r;
    }
    static int flashesOn(Workspace* in, const Layer* on)
    {
        int n = 0;
        for (NetNode* node = Node_First(Node_DesignList(in)); node; node = Node_Next(node))
            n += node->layer == on;
        return n;
    }
    static Item* firstItemOn(Workspace* in, const Layer* on)
    {
        for (Item* item = Item_First(Dsn_Of(in)->items); item; item = item->next)
            if (item->layer == on)
                return item;
        return nullptr;
    }

    FixtureDesign other;
    Layer* otherLayer = nullptr;
};

TEST_F(TwoWorkspacesTest, EachReadsEditsAndUndoesOnItsOwnJournal)
{
    ASSERT_EQ(read(w, kTwoFlashes), kGbrReadOk);
    ASSERT_EQ(read(other.w, kOneLine), kGbrReadOk);
    EXPECT_EQ(flashesOn(w, layer), 2);
    EXPECT_EQ(flashesOn(other.w, otherLayer), 0) << "the first read stays in its own design";
    Item* line = firstItemOn(other.w, otherLayer);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(firstItemOn(w, layer), nullptr);

    Undo_SetTag(w, 1);
    Undo_SetTag(other.w, 1);
    Undo_EndStep(other.w);
    // Only the second workspace gets an edit after its step is ended.
    Item_Delete(other.w, Dsn_Of(other.w)->items, line, 1);
    EXPECT_EQ(firstItemOn(other.w, otherLayer), nullptr);
    EXPECT_EQ(Undo_CanUndo(other.w), 1);
    EXPECT_EQ(Undo_CanUndo(w), 0) << "an edit in one workspace gives the other nothing to undo";
    EXPECT_EQ(Undo_JournalInfo(w, kEditorCam).undoEntries, 0);

    // Recording off in the first workspace leaves the second recording.
    Undo_PushTag(w, 0);
    EXPECT_EQ(Undo_CurrentTag(w), 0);
    EXPECT_EQ(Undo_CurrentTag(other.w), 1);
    Undo_UndoStep(other.w);
    // Compares the pointer itself: undo must bring back the very item that was deleted, not an
    // equal copy.
    EXPECT_EQ(firstItemOn(other.w, otherLayer), line) << "the line is back in its own design";
    EXPECT_EQ(Undo_CanRedo(other.w), 1);
    // One tag was pushed here, so the pop succeeds; nothing was pushed in the other workspace, so
    // its pop returns 0.
    EXPECT_EQ(Undo_PopTag(w), 1);
    EXPECT_EQ(Undo_PopTag(other.w), 0) << "each workspace has its own tag stack";
    EXPECT_EQ(flashesOn(w, layer), 2);
}

} // namespace
