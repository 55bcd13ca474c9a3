// The design save as a whole: the status line between its sections, where the fixture editors'
// kept blocks go, the journal after a save, which editor's view is saved, and writes that fail in
// the settings blocks.
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "designfile/dsn_services.h"
#include "designfile/dsn_test_fixture.h"
#include "designfile/dsn_write.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "support/temp_dir.h"

namespace {

struct Shown {
    std::string text;
    size_t at; // bytes written when the text was shown
};

std::vector<Shown> g_shown;
const DsnOut* g_out = nullptr;

void recordPrompt(Workspace*, const char* text) { g_shown.push_back({text ? text : "", g_out ? g_out->text.size() : 0}); }

class DsnSaveFlow : public DsnTest {
protected:
    void SetUp() override
    {
        DsnTest::SetUp();
        g_shown.clear();
        saved_ = Dsn_Services().save();
        Dsn_Services().showPrompt = recordPrompt;
    }
    void TearDown() override
    {
        Dsn_Services().restore(saved_);
        g_out = nullptr;
        DsnTest::TearDown();
    }
    SvcTable::Saved saved_;

    // Writes the design into `out` with the prompts recorded against it; the writer's answer.
    int write(DsnOut* out)
    {
        g_out = out;
        int result = Dsn_Write(w_, out, "fixture.cam");
        g_out = nullptr;
        return result;
    }

    static std::vector<std::string> texts()
    {
        std::vector<std::string> all;
        for (const Shown& s : g_shown)
            all.push_back(s.text);
        return all;
    }
    static std::vector<std::string> prompts(std::initializer_list<int> numbers, bool ready = true)
    {
        std::vector<std::string> all;
        for (int n : numbers)
            all.push_back(Msg_GetText(532, n));
        if (ready)
            all.push_back(Msg_GetPrompt(2));
        return all;
    }
};

// Every stretch of the save shows its text in the file's order, and the ready prompt closes it.
TEST_F(DsnSaveFlow, PromptsFollowTheSectionsInOrder)
{
    ASSERT_EQ(read(DsnTest_ReadData("fixture_blocks_out_of_order.cam")).result, 1);
    DsnOut out;
    ASSERT_EQ(write(&out), 0);
    EXPECT_EQ(texts(), prompts({9, 10, 11, 22, 12, 27, 13, 23, 14, 15, 16, 17, 17}));
    struct Row {
        size_t prompt; // position in the recorded list
        const char* next;
    } rows[] = {
        {0, "*STATUSB\n"},          {1, "*CAP_LIBRARY"}, {2, "*GRAPHIC\n"}, {4, "*FP_LIBRARY"},
        {10, "*TESTFIXTURE_RULE\n"}, {11, "Test_Fixture_Component_Side\n"}, {12, "Test_Fixture_Solder_Side\n"},
    };
    ASSERT_EQ(g_shown.size(), 14u);
    for (const Row& r : rows)
        EXPECT_EQ(out.text.compare(g_shown[r.prompt].at, std::string(r.next).size(), r.next), 0)
            << "prompt " << r.prompt << " stands before " << r.next;
    EXPECT_EQ(g_shown.back().at, out.text.size()) << "the ready prompt comes after the last byte";
}

// A save that fails shows the prompts up to the failing stretch and still ends with the ready
// prompt.
TEST_F(DsnSaveFlow, FailedSaveStillEndsWithTheReadyPrompt)
{
    std::string whole = save();
    size_t nets = whole.find("*NETS\n");
    ASSERT_NE(nets, std::string::npos);
    g_shown.clear();
    DsnOut out;
    out.limit = nets + 10;
    EXPECT_EQ(write(&out), 1);
    EXPECT_EQ(texts(), prompts({9, 10, 11, 22, 12, 27, 13}));
}

TEST_F(DsnSaveFlow, WithoutAHookNothingIsShownAndTheSaveIsTheSame)
{
    std::string shown = save();
    Dsn_Services().showPrompt = nullptr;
    g_shown.clear();
    EXPECT_EQ(save(), shown);
    EXPECT_TRUE(g_shown.empty());
}

// The flying-probe rules and the two fixtures sit between the fixture rule and the analysis
// results, component side first (each as its own writer writes it); text no reader claims stays
// last.
TEST_F(DsnSaveFlow, FixtureBlocksTakeTheirPlaceInTheSave)
{
    std::string source = DsnTest_ReadData("fixture_blocks_out_of_order.cam");
    ASSERT_EQ(read(source).result, 1);
    std::string saved = save();
    const char* order[] = {
        // Park positions are records: the stray third number is passed over, the four written.
        "*PARK_POSITIONS\nPARK_POSITION 0 1\nPARK_POSITION 0 0\nPARK_POSITION 0 0\nPARK_POSITION 0 0\n"
        "*END_PARK_POSITIONS\n",
        "*TESTFIXTURE_RULE\n*TESTPT_GENFILTER\n",
        "USEDEFLANGLE 2\n*END_TESTFIXTURE_RULE\n",
        "FPRULE\nFPRULEDEFADJDIST 317500\nFPRULEALIGNMENT 0\nFPRULESWAPY 1\nFPRULERAIDOUT 0\nFPRULE_ADJDISTS\n"
        "FPRULE_ADJDIST\nFPRULE_ADJDISTVAL 254000\nFPRULE_ADJDISTLYR Top\nEND_FPRULE_ADJDIST\nEND_FPRULE_ADJDISTS\n"
        "END_FPRULE\n",
        "Test_Fixture_Component_Side\nTest_Fixture_Drilled 1\n",
        "Test_Fixture_Solder_Side\nTest_Fixture_Drilled 0\n",
        "ERRORTYPE 2\nPINID1 0\nPINID2 0\nBBOX 0 0 0 0\nEND_TFERROR\nEND_TFERRORS\nEnd_of_Test_Fixture\n",
        "*DEVICES\n",
        "*MYSTERY\nhello 1 2\n*END_MYSTERY\n",
        "stray words 3\n",
    };
    size_t at = 0;
    for (const char* piece : order) {
        size_t found = saved.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << "\nin\n" << saved;
        at = found + 1;
    }
    ASSERT_EQ(read(saved).result, 1);
    EXPECT_EQ(save(), saved) << "a second round keeps the order and the text";
}

// A fixture block without its end is a truncated file: refused, the design left as it was.
TEST_F(DsnSaveFlow, FixtureBlockWithoutItsEndIsRefused)
{
    std::string before = save();
    for (const char* cut : {"End_of_Test_Fixture\n*TESTFIXTURE_RULE", "END_FPRULE\n"}) {
        std::string text = DsnTest_ReadData("fixture_blocks_out_of_order.cam");
        size_t at = text.rfind(cut);
        ASSERT_NE(at, std::string::npos);
        text.erase(at, std::string(cut).find('\n') + 1);
        DsnReadResult r = read(text);
        EXPECT_EQ(r.result, 0) << cut;
        EXPECT_EQ(r.module, 980) << cut;
        EXPECT_EQ(save(), before) << cut;
    }
}

// A save empties the current editor's journal: neither undo nor redo is offered afterwards.
TEST_F(DsnSaveFlow, SaveLeavesNothingToUndoOrRedo)
{
    DrawAttr attr{Layer_GetOrCreate(w_->layers, 0), 3, 0, 250};
    for (int i = 0; i < 2; ++i) {
        Undo_EndStep(w_);
        SList* v = Node_NewList();
        Vtx_Append(v, 0, i * 100, 0);
        Vtx_Append(v, 1000, i * 100, 0);
        ASSERT_NE(Item_CreateLine(w_, Dsn_Items(w_), v, &attr, nullptr, 1), nullptr);
    }
    Undo_UndoStep(w_);
    ASSERT_TRUE(Undo_CanUndo(w_));
    ASSERT_TRUE(Undo_CanRedo(w_));
    UndoTag tag = Undo_CurrentTag(w_);
    save();
    EXPECT_FALSE(Undo_CanUndo(w_));
    EXPECT_FALSE(Undo_CanRedo(w_));
    EXPECT_EQ(Undo_CurrentTag(w_), tag) << "recording is back as it was";
}

// The CAM, Flying Probe, Bed of Nails, NC and Panel editors share the CAM editor's view; the
// library editors save their own.
TEST_F(DsnSaveFlow, SavedViewIsTheCamEditorsExceptInTheLibraryEditors)
{
    for (int e = 0; e < kEditorCount; ++e) {
        w_->view->centre[e] = {1000 + e, 2000 + e};
        w_->view->worldSize[e] = {3000 + e, 4000 + e};
    }
    struct Row {
        int mode;
        int saved;
    } rows[] = {
        {kEditorCam, kEditorCam},   {kEditorNc, kEditorCam},         {kEditorPanel, kEditorCam},
        {kEditorSymbol, kEditorSymbol}, {kEditorPart, kEditorPart}, {kEditorCustomAperture, kEditorCustomAperture},
    };
    for (const Row& r : rows) {
        w_->editorMode = r.mode;
        DsnOut out;
        ASSERT_EQ(Dsn_WriteSettings(w_, &out), 0);
        std::string view = "WND_CENTER " + std::to_string(1000 + r.saved) + " " + std::to_string(2000 + r.saved) +
                           "\nWND_EXT " + std::to_string(3000 + r.saved) + " " + std::to_string(4000 + r.saved) + "\n";
        EXPECT_NE(out.text.find(view), std::string::npos) << "editor " << r.mode << "\n" << out.text.substr(0, 80);
    }
    w_->editorMode = kEditorCam;
}

// A full disk at the DRC lines that close the settings or at the anchor line of the design
// settings: the save answers 1 and writes nothing after the failing line.
TEST_F(DsnSaveFlow, WriteFailingInTheLastSettingsLinesFailsTheSave)
{
    std::string whole = save();
    struct Row {
        const char* line;
        const char* never; // what a stopped save cannot have written
    } rows[] = {
        {"\nDRC_DELALL ", "*END_SETTINGS"},
        {"\nDRC_DELFILE ", "*END_SETTINGS"},
        {"\nANCHOR ", "*END_DB_SETTINGS"},
    };
    for (const Row& r : rows) {
        size_t at = whole.find(r.line);
        ASSERT_NE(at, std::string::npos) << r.line;
        DsnOut out;
        out.limit = at + 4; // inside the line
        EXPECT_EQ(write(&out), 1) << r.line;
        EXPECT_LE(out.text.size(), out.limit);
        EXPECT_EQ(out.text.find(r.never), std::string::npos) << r.line;
    }
}

// The same through the file: the previous file stays as it was and no temporary is left.
TEST_F(DsnSaveFlow, FailedSaveLeavesThePreviousFileUntouched)
{
    TempDir dir;
    std::string path = dir.file("board.cam");
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), "previous", 8));
    std::string whole = save();
    for (const char* line : {"\nDRC_DELALL ", "\nANCHOR "}) {
        EXPECT_EQ(Dsn_SaveFile(w_, path.c_str(), whole.find(line) + 4), 0) << line;
        std::string text;
        ASSERT_TRUE(Os_ReadFile(path.c_str(), text));
        EXPECT_EQ(text, "previous") << line;
    }
    auto files = std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator());
    EXPECT_EQ(files, 1) << "no temporary is left";
}

// A save passes its text to the file a megabyte at a time instead of holding it whole: the file
// must hold exactly the bytes of the design written in memory, across every piece's edge, and a
// limit met after some pieces were passed on must still fail the save and keep the old file.
TEST_F(DsnSaveFlow, SaveOfMoreThanOnePieceWritesTheSameBytesAsInMemory)
{
    DrawAttr attr {Layer_GetOrCreate(w_->layers, 0), 10, 0, 2540};
    for (int i = 0; i < 80000; ++i) {
        SList* v = Node_NewList();
        Vtx_Append(v, i * 10, 0, 0);
        Vtx_Append(v, i * 10 + 5000, 2000, 0);
        Item_AddLine(Dsn_Items(w_), v, &attr);
    }
    DsnOut out;
    ASSERT_EQ(Dsn_Write(w_, &out, "big.cam"), 0);
    const std::string& whole = out.text;
    ASSERT_GT(whole.size(), 2 * kDsnOutChunk);
    TempDir dir;
    std::string path = dir.file("big.cam");
    ASSERT_EQ(Dsn_SaveFile(w_, path.c_str()), 1);
    std::string text;
    ASSERT_TRUE(Os_ReadFile(path.c_str(), text));
    EXPECT_TRUE(text == whole) << "sizes " << text.size() << " and " << whole.size();

    EXPECT_EQ(Dsn_SaveFile(w_, path.c_str(), whole.size() - 1), 0);
    ASSERT_TRUE(Os_ReadFile(path.c_str(), text));
    EXPECT_TRUE(text == whole) << "the previous file stays";
}

// The pieces of a large save go to the file on a thread of their own, a few megabytes apart with a
// sync asked for between them (a null piece of no bytes): the sink gets them in order, one after
// another, and a piece or a sync it refuses ends the save with the sink's errno and no design
// failure, whichever it was (the first piece, one in the middle, the last passed after the
// writing, a sync).
struct PieceSink {
    std::string taken;
    std::vector<size_t> syncedAt; // bytes taken when each sync was asked for
    int pieces = 0;
    int refuse = -1;     // the piece refused (from 0); -1 none
    int refuseSync = -1; // the sync refused (from 0); -1 none
    bool concurrent = false;
    bool inside = false;
};

bool takePiece(void* context, const char* data, size_t size)
{
    auto* s = static_cast<PieceSink*>(context);
    s->concurrent = s->concurrent || s->inside;
    s->inside = true;
    bool refused = false;
    if (!data && size == 0) {
        refused = static_cast<int>(s->syncedAt.size()) == s->refuseSync;
        s->syncedAt.push_back(s->taken.size());
    } else {
        refused = s->pieces++ == s->refuse;
        if (!refused)
            s->taken.append(data, size);
    }
    s->inside = false;
    errno = refused ? (data ? ENOSPC : EIO) : 0;
    return !refused;
}

TEST_F(DsnSaveFlow, PiecesOfALargeSaveReachTheSinkInOrderAndARefusalEndsIt)
{
    DrawAttr attr {Layer_GetOrCreate(w_->layers, 0), 10, 0, 2540};
    for (int i = 0; i < 250000; ++i) {
        SList* v = Node_NewList();
        Vtx_Append(v, i * 10, -i, 0);
        Vtx_Append(v, i * 10 + 5000, 2000, 0);
        Item_AddLine(Dsn_Items(w_), v, &attr);
    }
    DsnOut out;
    ASSERT_EQ(Dsn_Write(w_, &out, "big.cam"), 0);
    const std::string& whole = out.text;
    PieceSink all;
    DsnSaveJob first {w_, "big.cam"};
    ASSERT_TRUE(Dsn_ProduceFile(takePiece, &all, &first));
    EXPECT_FALSE(all.concurrent);
    EXPECT_TRUE(all.taken == whole) << "sizes " << all.taken.size() << " and " << whole.size();
    const int count = all.pieces;
    ASSERT_GE(count, 6);
    ASSERT_GE(all.syncedAt.size(), 2u) << "a sync every few megabytes";
    for (size_t k = 0; k < all.syncedAt.size(); ++k) {
        const size_t before = k ? all.syncedAt[k - 1] : 0;
        EXPECT_GE(all.syncedAt[k] - before, 2 * kDsnOutChunk) << k;
        EXPECT_LT(all.syncedAt[k], whole.size()) << "the last piece is synced by the file's own sync";
    }
    struct Refusal {
        int piece;
        int sync;
        int error;
    };
    for (Refusal r : {Refusal {0, -1, ENOSPC}, Refusal {1, -1, ENOSPC}, Refusal {count - 1, -1, ENOSPC},
                      Refusal {-1, 0, EIO}, Refusal {-1, 1, EIO}}) {
        PieceSink sink;
        sink.refuse = r.piece;
        sink.refuseSync = r.sync;
        DsnSaveJob job {w_, "big.cam"};
        errno = 0;
        EXPECT_FALSE(Dsn_ProduceFile(takePiece, &sink, &job)) << r.piece << " " << r.sync;
        const int error = errno;
        EXPECT_FALSE(sink.concurrent);
        EXPECT_FALSE(job.designFailed);
        EXPECT_EQ(error, r.error) << r.piece << " " << r.sync;
        EXPECT_TRUE(sink.taken == whole.substr(0, sink.taken.size()));
        if (r.piece >= 0) {
            EXPECT_EQ(sink.pieces, r.piece + 1) << "the save stops at the refused piece";
            EXPECT_GE(sink.taken.size(), static_cast<size_t>(r.piece) * kDsnOutChunk);
        } else {
            EXPECT_EQ(static_cast<int>(sink.syncedAt.size()), r.sync + 1) << "the save stops at the refused sync";
            EXPECT_EQ(sink.taken.size(), sink.syncedAt.back());
        }
    }
    // A design that fails to write still names no file error.
    PieceSink sink;
    DsnSaveJob job {w_, "big.cam", whole.size() - 10};
    EXPECT_FALSE(Dsn_ProduceFile(takePiece, &sink, &job));
    EXPECT_TRUE(job.designFailed);
    EXPECT_EQ(errno, 0);
}

} // namespace
