// Every command a user can reach answers: after the program's own registration each command of
// the eight editor menus, of the routing tables and of the macro statements either runs (its
// handler is registered, or its case needs none) or is listed in tests/data/shell/unbuilt.txt
// with the subsystem that will build it. A listed command that became available, or an unlisted
// one that would answer "not available", fails here (TRAZEL_UPDATE_GOLDENS=1 writes the list
// anew; read the difference before committing it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_tokens.h"
#include "platform/os/os_path.h"
#include "platform/os/svc_table.h"
#include "shell/app_modules.h"
#include "shell/app_shell_ui.h"
#include "support/test_paths.h"

namespace menu_walk_test {

// "command 137" or "operation 10017": what a line of the list names.
using Key = std::string;

std::string commandKey(int32_t id) { return "command " + std::to_string(id); }
std::string opKey(int32_t op) { return "operation " + std::to_string(op); }

// A row of the list: the key, the owner's number and name, and what a user reads it as.
std::string commandRow(int32_t id, const CmdRoute& route)
{
    char label[128];
    Cmd_MenuLabelOfCommand(id, label, sizeof label);
    const int32_t token = Mac_TokenOfCommand(id);
    std::ostringstream row;
    row << commandKey(id) << " | " << int(route.owner) << " " << Msg_GetText(931, route.owner) << " | "
        << (token ? Mac_TokenName(token) : "-") << " | " << label;
    return row.str();
}

std::string opRow(const OpRoute& route)
{
    const int32_t token = Mac_TokenOfOp(route.op);
    std::ostringstream row;
    row << opKey(route.op) << " | " << int(route.owner) << " " << Msg_GetText(931, route.owner) << " | "
        << (token ? Mac_TokenName(token) : "-");
    return row.str();
}

// The list as checked in: key -> row.
std::map<Key, std::string> readList(const std::string& path)
{
    std::map<Key, std::string> rows;
    std::string text;
    if (!Os_ReadFile(path.c_str(), text))
        return rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        rows[line.substr(0, line.find(" |"))] = line;
    }
    return rows;
}

class MenuWalkTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Svc_ResetAllTables();
        Cmd_ResetHandlers();
        App_RegisterProgram();
        App_RegisterShellUi();
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        Svc_ResetAllTables();
        Msg_CloseCatalog();
    }

    // What answers "not available" today: every routed command and operation whose handler no
    // built subsystem registered, whether a menu, a key or a statement reaches it.
    std::map<Key, std::string> unbuilt()
    {
        std::map<Key, std::string> rows;
        for (int index = 0; index < Cmd_CommandRouteCount(); ++index) {
            const CmdRoute* route = Cmd_CommandRouteAt(index);
            if (!Cmd_CommandImplemented(route->id))
                rows[commandKey(route->id)] = commandRow(route->id, *route);
        }
        for (int index = 0; index < Cmd_OpRouteCount(); ++index) {
            const OpRoute* route = Cmd_OpRouteAt(index);
            if (!Cmd_OpImplemented(route->op))
                rows[opKey(route->op)] = opRow(*route);
        }
        return rows;
    }
};

const std::string kListPath = Test_DataPath("/shell/unbuilt.txt");

TEST_F(MenuWalkTest, EveryRoutedCommandRunsOrIsListedAsNotBuilt)
{
    const std::map<Key, std::string> now = unbuilt();
    if (std::getenv("TRAZEL_UPDATE_GOLDENS")) {
        std::string text = "# The commands and macro operations whose subsystems are not built yet: they answer\n"
                           "# \"not available in this version\". Key | owner subsystem | statement | menu item.\n";
        for (const auto& [key, row] : now)
            text += row + "\n";
        ASSERT_TRUE(Os_WriteFileAtomic(kListPath.c_str(), text.data(), text.size()));
        return;
    }
    const std::map<Key, std::string> listed = readList(kListPath);
    ASSERT_FALSE(listed.empty()) << kListPath;
    for (const auto& [key, row] : listed)
        EXPECT_TRUE(now.count(key)) << row << "\n  is available now: take it off " << kListPath;
    for (const auto& [key, row] : now)
        EXPECT_TRUE(listed.count(key)) << row << "\n  answers \"not available\" but is not listed in " << kListPath;
}

} // namespace menu_walk_test
