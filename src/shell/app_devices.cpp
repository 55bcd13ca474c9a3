// The device-list watch: the desktop tells a program of a changed device list with the
// settings-change message; on Linux the list is the [devices] section of the settings file, so
// the main window's one-second tick looks at that section and, when its text changed since the
// last look, posts the message naming "devices" to the main window and every open dialog (the
// Print dialog shows its devices again on it).
#include <strings.h>
#include <sys/stat.h>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "platform/os/os_ini.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_setting_change.h"
#include "shell/app_window.h"
#include "shell/internal/app_shell_state.h"

namespace {

constexpr const char* kDevicesSection = "devices";

// The section's lines as the file has them, blank lines and comments left out; "" without it.
std::string devicesSection(const std::string& text)
{
    IniDoc doc;
    Ini_Parse(text, &doc);
    std::string out;
    bool inside = false;
    for (const IniLine& line : doc.lines) {
        const size_t first = line.text.find_first_not_of(" \t");
        if (first == std::string::npos || line.text[first] == ';' || line.text[first] == '#')
            continue;
        if (line.text[first] == '[') {
            const size_t close = line.text.find(']', first);
            const std::string name = line.text.substr(first + 1, close == std::string::npos ? 0 : close - first - 1);
            inside = strcasecmp(name.c_str(), kDevicesSection) == 0;
            continue;
        }
        if (inside)
            out += line.text.substr(first) + "\n";
    }
    return out;
}

// 1 when the file's time stamp or size differs from what the watch saw (a missing file counts as
// one of its own).
bool stampChanged(app_shell::DevicesWatch* d, const char* path)
{
    struct stat st {};
    const bool there = path && *path && stat(path, &st) == 0;
    const int64_t modified = there ? int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
    const int64_t size = there ? int64_t(st.st_size) : -1;
    if (d->stamped && modified == d->modified && size == d->size)
        return false;
    d->stamped = true;
    d->modified = modified;
    d->size = size;
    return true;
}

} // namespace

int App_DevicesTick(UiWindow* window, Workspace* w)
{
    if (!w)
        return 0;
    app_shell::DevicesWatch& d = app_shell::Of(w).devices;
    if (!stampChanged(&d, Pref_GetPath()))
        return 0;
    std::string text;
    const std::string section = Pref_ReadText(text) ? devicesSection(text) : std::string();
    const bool changed = d.known && section != d.section;
    d.known = true;
    d.section = section;
    if (!changed)
        return 0;
    const auto name = reinterpret_cast<UiLParam>(kDevicesSection);
    if (window)
        Ui_PostMessage(window, kWmWinIniChange, 0, name);
    for (UiWindow* dialog = Ui_NextDialogWindow(nullptr); dialog; dialog = Ui_NextDialogWindow(dialog))
        Ui_PostMessage(dialog, kWmWinIniChange, 0, name);
    return 1;
}
