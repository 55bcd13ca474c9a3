// File statements: slots, modes, input fields and the file-system statements.
#include "script_fixture.h"

namespace {

// path gives the full name of a file in the test's folder_, for use inside a script's quoted text.
// The fixture's write and read take the bare name of the same file, so the script and the test
// meet on one file.
class FileTest : public ScriptTest {
protected:
    std::string path(const char* name) { return folder_ + "/" + name; }
};

TEST_F(FileTest, WriteThenReadBackFieldsAndLines)
{
    // WRITE puts quotes around the text, so the comma in "a, b" comes back as part of one field.
    // INPUT takes its three fields and the line end after them, or LINE INPUT would give an empty
    // l$ instead of "line two".
    ScriptRun r = run("OPEN \"" + path("data.txt") + "\" FOR OUTPUT AS #1\n"
                      "WRITE #1, 12, 2.5, \"a, b\"\nPRINT #1, \"line two\"\nCLOSE #1\n"
                      "OPEN \"" + path("data.txt") + "\" FOR INPUT AS 2\n"
                      "INPUT #2, n, d#, s$\nLINE INPUT #2, l$\nCLOSE\n"
                      "PRINT n; \"/\"; d#; \"/\"; s$; \"/\"; l$\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(read("data.txt"), "12,2.500000,\"a, b\"\nline two\n");
    EXPECT_EQ(r.out, "12/2.500000/a, b/line two|");
}

// Numeric fields end at blanks and commas; unquoted text fields keep their inner blanks and end
// at a comma; fields go on across line ends.
TEST_F(FileTest, InputFieldsSplitAtCommasAndBlanks)
{
    write("in.txt", "12 , 34\n  some text , 5\n\"x\"\r\n");
    // The blanks around "some text" are dropped, and the quoted x ends at its quote, without the
    // \r. The file holds five fields, so the INPUT of z fails, after PRINT has already shown the
    // others.
    ScriptRun r = run("OPEN \"" + path("in.txt") + "\" FOR INPUT AS 1\nINPUT #1, a, b, t$, c\nINPUT #1, q$\n"
                      "PRINT a; \"/\"; b; \"/\"; t$; \"/\"; c; \"/\"; q$\nINPUT #1, z\n");
    EXPECT_EQ(r.out, "12/34/some text/5/x|");
    EXPECT_EQ(r.error, 21) << "reading past the end";
}

TEST_F(FileTest, AppendAddsToTheEnd)
{
    write("log.txt", "first\n");
    ScriptRun r = run("OPEN \"" + path("log.txt") + "\" FOR APPEND AS 3\nPRINT #3, \"second\"\nRESET\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(read("log.txt"), "first\nsecond\n");
}

TEST_F(FileTest, SlotAndModeFaultsHaveTheirErrors)
{
    struct Row {
        std::string source;
        int error;
    };
    std::string out = "\"" + path("o.txt") + "\"";
    // The rows share slot 1 and one file, and many end with the slot open. It has to be free again
    // in the next row, or the second would stop with 55 at its OPEN instead of 57 at its INPUT.
    // Slot 4 is a valid number that is not open (33), while 256 is no slot number at all (32).
    const Row rows[] = {
        {"OPEN " + out + " FOR OUTPUT AS 1\nOPEN " + out + " FOR OUTPUT AS 1\n", 55},
        {"OPEN " + out + " FOR OUTPUT AS 1\nINPUT #1, a\n", 57},
        {"OPEN " + out + " FOR OUTPUT AS 1\nCLOSE 1\nOPEN " + out + " FOR INPUT AS 1\nPRINT #1, 2\n", 56},
        {"PRINT #4, 1\n", 33},
        {"CLOSE 4\n", 33},
        {"PRINT #256, 1\n", 32},
        {"PRINT #1.5, 1\n", 15},
        {"PRINT #1 2\n", 25},
        {"OPEN \"" + path("none/x.txt") + "\" FOR INPUT AS 1\n", 45},
        {"OPEN \"" + path("none/x.txt") + "\" FOR OUTPUT AS 1\n", 45},
        {"OPEN " + out + " FOR READ AS 1\n", 44},
        {"OPEN " + out + " AS 1\n", 28},
        {"OPEN " + out + " FOR OUTPUT 1\n", 27},
        {"OPEN 5 FOR OUTPUT AS 1\n", 15},
        {"LINE 1\n", 23},
        {"OPEN " + out + " FOR OUTPUT AS 1\nCLOSE\nOPEN " + out + " FOR INPUT AS 1\nLINE INPUT #1, n\n", 15},
    };
    for (const Row& row : rows)
        EXPECT_EQ(run(row.source).error, row.error) << row.source;
}

TEST_F(FileTest, FileSystemStatementsChangeFilesAndFolders)
{
    write("old.txt", "x");
    ScriptRun r = run("MKDIR \"" + path("sub") + "\"\nNAME \"" + path("old.txt") + "\" AS \"" + path("sub/new.txt") +
                      "\"\nPRINT FILEEXISTS(\"" + path("sub/new.txt") + "\")\nKILL \"" + path("sub/new.txt") +
                      "\"\nRMDIR \"" + path("sub") + "\"\nPRINT FILEEXISTS(\"" + path("sub") + "\")\n"
                      "KILL \"" + path("never.txt") + "\"\n");
    EXPECT_EQ(r.error, -1) << "a failed KILL is not reported";
    EXPECT_EQ(r.out, "1|0|");
    EXPECT_EQ(run("NAME \"a\" \"b\"\n").error, 27);
}

// The files a run opened are closed when it ends, also when an error ends it.
TEST_F(FileTest, RunEndClosesOpenFiles)
{
    // The script has no CLOSE, and ERROR ends it while slot 1 is open, so the file is left to the
    // closing at the run's end.
    run("OPEN \"" + path("w.txt") + "\" FOR OUTPUT AS 1\nPRINT #1, \"kept\"\nERROR\n");
    EXPECT_EQ(read("w.txt"), "kept\n");
}

// In the sandbox nothing on disk changes and no program or macro starts.
TEST_F(FileTest, SandboxRefusesEveryChange)
{
    options_.sandbox = 1;
    const std::string rows[] = {
        "OPEN \"" + path("s.txt") + "\" FOR OUTPUT AS 1\n", "KILL \"" + path("s.txt") + "\"\n",
        "MKDIR \"" + path("d") + "\"\n", "CHDIR \"/\"\n", "WINEXEC \"true\"\n", "MACRO_PLAY \"x.mac\"\n",
        "MACRO_LINK \"x.mac\"\n",
    };
    // No x.mac is written for this test, yet the macro statements give 58 and not a file error:
    // the sandbox's refusal comes first.
    for (const std::string& row : rows)
        EXPECT_EQ(run(row).error, 58) << row;
    // Error 58 alone would not show that the refused OPEN left no empty file behind.
    EXPECT_FALSE(Path_Exists(path("s.txt").c_str()));
}

} // namespace
