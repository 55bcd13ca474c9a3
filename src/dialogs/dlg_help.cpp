// Help topics of help ids, and the log of ids without a topic.
#include <cstdio>
#include <string>

#include "core/pref_settings.h"
#include "dialogs/dlg_modeless.h"
#include "platform/os/os_path.h"

namespace {

struct HelpRow {
    int32_t id;
    const char* path;
};

// The rows whose topics this program names. The help commands show the program's own pages
// (App_HelpPageOf); this table serves only the ids that ask for a topic of a compiled help file,
// which the program does not ship. An id without a row is logged as missing, as the log is meant
// to show which topics such a file would need.
const HelpRow kHelpTable[] = {
    {900, "Help_Menu\\Help__Contents.htm"},
    {902, "Help_Menu\\Help__Topic_Search.htm"},
    {905, "Trazel_Family_Hotkeys.htm"},
    {505, "Info_Menu\\Info__Query__All.htm"},
    {1100, "Add_Menu\\Add__Top__Test_Probes.htm"},
    {0, nullptr},
};

void logMissing(int32_t id)
{
    const char* helpFile = Pref_HelpFile();
    if (!helpFile || !*helpFile)
        return;
    char folder[kPathMax] = {};
    Path_GetDirectory(helpFile, folder);
    std::string log = std::string(folder);
    if (!log.empty() && log.back() != '/')
        log += '/';
    log += "trazelhlpid.log";
    std::FILE* f = std::fopen(log.c_str(), "a");
    if (!f)
        return;
    std::fprintf(f, "Missing Help Id %d\n", id);
    std::fclose(f);
}

} // namespace

const char* Help_TopicOfId(int32_t id)
{
    if (id <= 0)
        return nullptr;
    for (const HelpRow* row = kHelpTable; row->path; ++row) {
        if (row->id == id)
            return row->path;
    }
    logMissing(id);
    return nullptr;
}
