// Starting programs from scripts: an argument vector split with quotes honoured, never a shell;
// the exit code returned; missing programs reported.
#include "script_fixture.h"

namespace {

class ProgramTest : public ScriptTest {};

TEST_F(ProgramTest, WinCallStoresTheExitCode)
{
    ScriptRun r = run("WINCALL \"/bin/sh -c \" + QUOTE! + \"exit 3\" + QUOTE!, HIDE, rc\nPRINT rc\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "3|");
}

// Quoted stretches keep their blanks, "" is an empty argument, and pieces next to each other join.
TEST_F(ProgramTest, CommandLinesSplitIntoArgumentsWithQuotesHonoured)
{
    const char* script = "[ $# -eq 3 ] || exit 1; case $1 in 'a b') ;; *) exit 2;; esac; "
                         "case $2 in '') ;; *) exit 3;; esac; case $3 in 'xy zw') exit 7;; esac; exit 4";
    std::string q = " + QUOTE! + ";
    std::string qq = " + QUOTE! + QUOTE! + ";
    ScriptRun r = run(std::string("WINCALL \"/bin/sh -c \"") + q + "\"" + script + "\"" + q + "\" name \"" + q +
                      "\"a b\"" + q + "\" \"" + qq + "\" x\"" + q + "\"y z\"" + q + "\"w\", 1, rc\nPRINT rc\n");
    EXPECT_EQ(r.error, -1);
    EXPECT_EQ(r.out, "7|");
}

TEST_F(ProgramTest, MissingProgramsRaiseFileNotFound)
{
    EXPECT_EQ(run("WINEXEC \"no_such_program_trazel_test\"\n").error, 45);
    EXPECT_EQ(run("WINCALL \"\"\n").error, 45);
    EXPECT_EQ(run("WINEXEC 5\n").error, 15);
    EXPECT_EQ(run("WINEXEC \"true\", NORMALNOFOCUS\nPRINT 1\n").out, "1|");
}

} // namespace
