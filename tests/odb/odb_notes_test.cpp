// The notes file of a layer: its lines read and written, and the design's notes through it.
#include <gtest/gtest.h>

#include "model/note.h"
#include "model/workspace.h"
#include "odb/odb_notes.h"
#include "odb/odb_text.h"
#include "odb_test_support.h"

namespace {

TEST(OdbNotes, LinesReadIntoRecordsAndWriteBack)
{
    odb_test::openCatalogue();
    const std::string text = "1700000000,alice,1.5,-2,,,,,,first\\nsecond\\nthird\\nfourth\\nfifth\n"
                             "# a comment\n"
                             "bad line\n"
                             "12,bob,0,0,,,,,,\n"
                             "x,carol,0,0,,,,,,a bad time\n"
                             "13,dave,0,y,,,,,,a bad place\n";
    OdbErrorLog log;
    const auto notes = Odb_ParseNotes(text, &log, "notes");
    EXPECT_EQ(log.ErrorCount(), 3);
    for (const char* line : {"3", "5", "6"})
        EXPECT_NE(log.FormatText().find(line), std::string::npos) << line << "\n" << log.FormatText();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].time, 1700000000);
    EXPECT_EQ(notes[0].user, "alice");
    EXPECT_DOUBLE_EQ(notes[0].x, 1.5);
    EXPECT_DOUBLE_EQ(notes[0].y, -2);
    EXPECT_EQ(notes[0].lines, (std::vector<std::string>{"first", "second", "third", "fourth\\nfifth"}))
        << "the rest after the third cut stays in the fourth line";
    EXPECT_TRUE(notes[1].lines.empty());
    // Joining the four lines again gives back the first input line exactly, because the uncut
    // separator is still inside the fourth.
    const std::string written = Odb_NotesText(notes);
    EXPECT_EQ(written.substr(0, written.find('\n')), "1700000000,alice,1.5,-2,,,,,,first\\nsecond\\nthird\\nfourth\\nfifth");
    EXPECT_EQ(Odb_ParseNotes(written, nullptr, "notes"), notes);
}

class OdbDesignNotes : public ::testing::Test {
protected:
    void SetUp() override
    {
        odb_test::openCatalogue();
        Note_RegisterService();
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
        Ws_CreateDesignData(w);
    }
    void TearDown() override { Ws_Destroy(w); }
    Workspace* w = nullptr;
};

// Each record is a design note of its own, headed by its time, user, layer and place.
TEST_F(OdbDesignNotes, RecordsBecomeNotes)
{
    // The same record goes in twice: both must become notes, and their names must differ although
    // their content is equal.
    OdbNoteRecord r{0, "alice", 1.5, 2, {"first", "", "third"}};
    ASSERT_EQ(Odb_ImportNotes(w, {r, r}, "TOP"), 2);
    const Note* n = Note_First(w);
    ASSERT_NE(n, nullptr);
    ASSERT_NE(n->next, nullptr);
    EXPECT_STRNE(n->name, n->next->name);
    std::vector<std::string> lines;
    for (const NoteLine* l = n->first; l; l = l->next)
        lines.push_back(l->text);
    // Four heading lines, one blank line and the two texts that aren't empty make seven.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].rfind("Time=", 0), 0u);
    EXPECT_EQ(lines[1], "User=alice");
    EXPECT_EQ(lines[2], "Layer=TOP");
    EXPECT_EQ(lines[3], "Location=(1.5, 2)");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], "first");
    EXPECT_EQ(lines[6], "third") << "empty text lines are left out";
}

// Up to four lines stay lines; more are packed two blanks apart into lines of at most 500
// characters, and what passes the fourth is left out.
TEST_F(OdbDesignNotes, LongNotesArePacked)
{
    // The lengths of the lines put into a note, and of the lines expected in its record. Packing
    // counts the two blanks: 300 + 2 + 198 is 500 and fits, 300 + 2 + 199 is 501 and doesn't.
    // Three lines stay apart even where two would fit together. Of six lines of 300 no two fit, so
    // the last two are lost.
    struct Row {
        std::vector<size_t> lengths;
        std::vector<size_t> packed;
    } rows[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
        {{10, 20, 30, 40, 50}, {10 + 2 + 20 + 2 + 30 + 2 + 40 + 2 + 50}},
        {{300, 198, 1}, {300, 198, 1}},
        {{300, 198, 1, 1, 1}, {300 + 2 + 198, 1 + 2 + 1 + 2 + 1}}, // exactly 500
        {{300, 199, 1, 1, 1}, {300, 199 + 2 + 1 + 2 + 1 + 2 + 1}},   // 501 starts a new line
        {{300, 300, 300, 300, 300, 300}, {300, 300, 300, 300}},
    };
    for (const Row& r : rows) {
        // The workspace is shared by all rows, so the note of the row before must go first or the
        // count of one fails.
        Note_FreeAll(w);
        Note* note = Note_Begin(w, "N");
        for (size_t n : r.lengths)
            Note_AddLine(note, std::string(n, 'x').c_str());
        // The second argument is the time that the records get; the note's name ends up in the
        // user field.
        const auto notes = Odb_DesignNotes(w, 5);
        ASSERT_EQ(notes.size(), 1u);
        std::vector<size_t> got;
        for (const std::string& l : notes[0].lines)
            got.push_back(l.size());
        EXPECT_EQ(got, r.packed) << r.lengths.size() << " lines";
        EXPECT_EQ(notes[0].user, "Trazel N");
        EXPECT_EQ(notes[0].time, 5);
    }
    // The last row's note is still there, so this one is second. It has no lines and still gives a
    // record; 12 mils are 0.012 inch.
    Note_Begin(w, "M");
    const auto two = Odb_DesignNotes(w, 5);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_DOUBLE_EQ(two[1].x, 0.012) << "each note 12 mils along from the one before";
}

} // namespace
