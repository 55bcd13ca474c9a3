// The short netlist export statements write what the general export writes with the same
// options, the undo setting statement is saved with the design and read back, and the padstack
// purge empties the records nothing uses, all by the headless workstation on a design file.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_program_session.h"
#include "support/test_paths.h"

namespace {

class NetlistStatements : public ProgramSessionTest {
protected:
    const std::string design_ = Test_DataPath("/designfile/export60_golden.cam");

    int playOn(const std::string& design, const std::string& macro)
    {
        const std::string path = dir_.file("session.mac");
        EXPECT_TRUE(Os_WriteFileAtomic(path.c_str(), macro.data(), macro.size()));
        const std::string program = Test_BinPath("/trazel32");
        const char* argv[] = {program.c_str(), "-headless", design.c_str(), "-M", path.c_str(), nullptr};
        return Os_RunProgram(argv, dir_.path().c_str(), dir_.file("output.txt").c_str());
    }
    std::string out(const std::string& name) { return dir_.file(name); }
    std::string quoted(const std::string& name) { return "\"" + out(name) + "\""; }
    // The lines of the design file's section, its start and end lines included.
    std::string section(const std::string& file, const std::string& name)
    {
        const std::string text = readFile(file);
        const size_t from = text.find("*" + name + "\n");
        const size_t to = text.find("*END_" + name + "\n", from);
        return from == std::string::npos || to == std::string::npos ? "<none>" : text.substr(from, to - from);
    }
};

struct ShortStatement {
    const char* statement; // with its number, before the path
    const char* options;   // the export_nl_setparms@ options that mean the same
    bool companion;        // a separator file (.NCF) is written beside the netlist
};

// Each short statement against the general export with its options: the same netlist, and the
// same companion file where one is written.
TEST_F(NetlistStatements, ShortStatementWritesWhatItsOptionsWrite)
{
    const ShortStatement rows[] = {
        {"export_netlist@ 0,", "1,0,0,0", false},    {"export_netlist@ 1,", "5,0,0,0", false},
        {"export_netlist@ -3,", "5,0,0,0", false},   {"export_netlistb@ 0,", "3,0,0,0", true},
        {"export_netlistb@ 1,", "3,1,0,0", true},    {"export_netlist_pcad@ ", "3,0,0,0", true},
    };
    for (const ShortStatement& r : rows) {
        const std::string macro = std::string("export_nl_setparms@ ") + r.options + ",\"\"\nexport_nl_writout@ " +
                                  quoted("general.net") + "\n" + r.statement + quoted("short.net") + "\n";
        ASSERT_EQ(playOn(design_, macro), 0) << r.statement << readFile(out("output.txt"));
        const std::string general = readFile(out("general.net"));
        EXPECT_NE(general.find("% SIGNALS"), std::string::npos) << general;
        EXPECT_EQ(readFile(out("short.net")), general) << r.statement;
        if (r.companion) {
            EXPECT_EQ(readFile(out("short.NCF")), readFile(out("general.NCF"))) << r.statement;
        }
    }
}

// The coordinates form and the ends-only form differ from the plain ones on this design, so the
// rows above tell the numbers apart.
TEST_F(NetlistStatements, NumberChoosesTheForm)
{
    const std::string macro = "export_netlist@ 0," + quoted("plain.net") + "\nexport_netlist@ 1," + quoted("xy.net") + "\n";
    ASSERT_EQ(playOn(design_, macro), 0) << readFile(out("output.txt"));
    EXPECT_NE(readFile(out("plain.net")), readFile(out("xy.net")));
}

TEST_F(NetlistStatements, ExportToAFolderThatDoesNotExistFails)
{
    EXPECT_EQ(playOn(design_, "export_netlist@ 0," + quoted("missing/short.net") + "\n"), 1);
    EXPECT_EQ(readFile(out("missing/short.net")), "<missing>");
}

// Undo switched off is saved with the design, read back, and saved again the same.
TEST_F(NetlistStatements, UndoSettingIsSavedAndReadBack)
{
    ASSERT_EQ(playOn(design_, "set_undostat@ 0\nsetsaveasfile@ " + quoted("off.cam") + "\n"), 0) << readFile(out("output.txt"));
    EXPECT_NE(readFile(out("off.cam")).find("\nUNDO 0\n"), std::string::npos);
    ASSERT_EQ(playOn(out("off.cam"), "setsaveasfile@ " + quoted("again.cam") + "\n"), 0);
    EXPECT_EQ(section(out("again.cam"), "SETTINGS"), section(out("off.cam"), "SETTINGS"));
    ASSERT_EQ(playOn(out("off.cam"), "set_undostat@ 1\nsetsaveasfile@ " + quoted("on.cam") + "\n"), 0);
    EXPECT_NE(readFile(out("on.cam")).find("\nUNDO 1\n"), std::string::npos);
}

// A padstack no via or pin uses is emptied (not written); the used ones stay.
TEST_F(NetlistStatements, PurgeDropsOnlyTheUnusedPadstack)
{
    const std::string macro = "edit_padstack@ 5,0,0\nsetsaveasfile@ " + quoted("kept.cam") +
                              "\npadstack_remunused@\nsetsaveasfile@ " + quoted("purged.cam") + "\n";
    ASSERT_EQ(playOn(design_, macro), 0) << readFile(out("output.txt"));
    const std::string kept = section(out("kept.cam"), "PADSTKS");
    const std::string purged = section(out("purged.cam"), "PADSTKS");
    EXPECT_NE(kept.find("*PADSTACK2 5 "), std::string::npos) << kept;
    EXPECT_EQ(purged.find("*PADSTACK2 5 "), std::string::npos) << purged;
    EXPECT_NE(purged.find("*PADSTACK2 1 "), std::string::npos) << purged;
    EXPECT_NE(purged.find("*PADSTACK2 2 "), std::string::npos) << purged;
}

} // namespace
