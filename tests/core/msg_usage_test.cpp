// Every catalogue message the code asks for by number exists in the compiled catalogue. A missing
// one shows as a box "message id N module id M not found" whenever the code path runs (the status
// line's redraw prompt did on every redraw), so the sources are searched for the catalogue calls
// and each pair they name is looked up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "support/test_paths.h"

namespace {

// The calls that name a catalogue message: the name the search looks for, then the pattern of the
// call from that name on; module 2 (the status-line prompts) is implied by the prompt calls.
struct CallShape {
    const char* name;
    const char* pattern;
    bool prompt; // one argument captured: the prompt number
};

// An argument: a decimal number or a named constant of the same file.
#define MSG_ARG "\\s*([0-9]+|k[A-Za-z0-9_]+)\\s*"
const CallShape kCalls[] = {
    {"Msg_GetText(", "Msg_GetText\\(" MSG_ARG "," MSG_ARG "[,)]", false},
    {"Msg_Lookup(", "Msg_Lookup\\(" MSG_ARG "," MSG_ARG "[,)]", false},
    {"Msg_Prepare(", "Msg_Prepare\\(" MSG_ARG "," MSG_ARG "[,)]", false},
    {"Msg_ReportMessage(", "Msg_ReportMessage\\([^,()]+," MSG_ARG "," MSG_ARG "[,)]", false},
    {"Msg_GetPrompt(", "Msg_GetPrompt\\(" MSG_ARG "\\)", true},
    {"App_ShowPrompt(", "App_ShowPrompt\\([^,()]+," MSG_ARG "\\)", true},
};
#undef MSG_ARG

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The value a file gives a named constant (`kName = 12` in a constexpr or an enum); -1 when it
// gives none (the constant comes from elsewhere: not checked here).
int constantOf(const std::string& text, const std::string& name)
{
    static const std::regex definition("^\\s*=\\s*([0-9]{1,9})\\b");
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const size_t after = at + name.size();
        if (after < text.size() && (std::isalnum(static_cast<unsigned char>(text[after])) || text[after] == '_'))
            continue;
        std::smatch value;
        const std::string rest = text.substr(after, 24);
        if (std::regex_search(rest, value, definition))
            return std::stoi(value[1].str());
    }
    return -1;
}

// -1 for a constant the file does not define and for a number beyond any module's.
int valueOf(const std::string& argument, const std::string& text)
{
    if (argument[0] == 'k')
        return constantOf(text, argument);
    return argument.size() <= 9 ? std::stoi(argument) : -1;
}

using Uses = std::map<std::pair<int, int>, std::string>; // (module, number) -> first place used

void collect(const std::filesystem::path& file, const std::vector<std::regex>& calls, Uses* uses)
{
    const std::string text = readAll(file);
    for (size_t k = 0; k < std::size(kCalls); ++k) {
        const CallShape& shape = kCalls[k];
        const std::regex& call = calls[k];
        for (size_t at = text.find(shape.name); at != std::string::npos; at = text.find(shape.name, at + 1)) {
            if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
                continue;
            const std::string window = text.substr(at, 160);
            std::smatch m;
            if (!std::regex_search(window, m, call, std::regex_constants::match_continuous))
                continue;
            const int module = shape.prompt ? 2 : valueOf(m[1].str(), text);
            const int number = valueOf(m[shape.prompt ? 1 : 2].str(), text);
            if (module < 0 || number < 0)
                continue;
            const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
            uses->emplace(std::make_pair(module, number), file.string() + ":" + std::to_string(line));
        }
    }
}

TEST(MsgUsage, EveryMessageTheCodeAsksForIsInTheCatalogue)
{
    std::vector<std::regex> calls;
    for (const CallShape& shape : kCalls)
        calls.emplace_back(shape.pattern);
    Uses uses;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Test_SourcePath("/src"))) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
            collect(entry.path(), calls, &uses);
    }
    ASSERT_TRUE(uses.count({2, 1})) << "the search no longer finds the redraw prompt's call";

    ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
    for (const auto& [pair, where] : uses)
        EXPECT_STRNE(Msg_Lookup(pair.first, pair.second, nullptr), kMsgNotAvailable)
            << "message " << pair.first << "/" << pair.second << " used at " << where;
    Msg_CloseCatalog();
}

} // namespace
