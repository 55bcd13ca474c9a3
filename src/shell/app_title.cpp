// The main window's title: "<editor title> V <version> -<library part> <file part>", with a note
// while the composite display is on in the CAM or Panel editor, and the same with a percentage
// while a progress meter runs.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "shell/app_menus.h"
#include "shell/app_version.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "shell/internal/app_shell_state.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgUiUtilities = 356;

constexpr int kCaptionSize = 3 * app_shell::kTitlePartSize + 64;

// The editor titles by editor mode, each with the blank that separates it from the version.
constexpr const char* kEditorTitles[kEditorCount] = {
    "Trazel ",    "Part Editor ",  "Custom Aperture Editor ", "Flying Probe Editor ", "Bed Of Nails Editor ",
    "NC Editor ", "Panel Editor ", "Symbol Editor ",
};

const char* partLibraryName(Workspace* w)
{
    if (!w->design || w->partLibraryIndex < 0 || w->partLibraryIndex >= kDsnLibraries)
        return "";
    const PartLib* lib = w->design->partLibs[w->partLibraryIndex];
    return lib ? lib->name : "";
}

void compositeNote(Workspace* w, char* caption, int size)
{
    bool camOrPanel = w->editorMode == kEditorCam || w->editorMode == kEditorPanel;
    if (!camOrPanel || !w->settings || !w->settings->compositeView)
        return;
    int used = Str_Length(caption);
    Str_CopyN(caption + used, Msg_GetText(kMsgUiUtilities, 2), size - used);
}

// A caption written piece by piece, cut where the buffer ends as the formatter cuts it.
struct Caption {
    char text[kCaptionSize];
    size_t length = 0;

    Caption() { text[0] = '\0'; }

    void add(std::string_view piece)
    {
        size_t room = sizeof text - 1 - length;
        size_t n = piece.size() < room ? piece.size() : room;
        std::memcpy(text + length, piece.data(), n);
        length += n;
        text[length] = '\0';
    }
};

void setCaption(Workspace* w, const char* caption)
{
    if (w->window)
        Ui_SetWindowText(w->window->mainWindow, caption);
}

} // namespace

const char* App_EditorTitle(const Workspace* w)
{
    int mode = w && w->editorMode >= 0 && w->editorMode < kEditorCount ? w->editorMode : kEditorCam;
    return kEditorTitles[mode];
}

void App_GetEditorTitle(Workspace* w, char* out, int size)
{
    if (out && size > 0)
        Str_CopyN(out, App_EditorTitle(w), size);
}

// The custom-aperture libraries are the apertures module's; until it names them, the Custom
// Aperture editor's title shows the text for a library without a name.
void App_TitleLibraryPart(Workspace* w, char* out, int size)
{
    if (!out || size <= 0)
        return;
    out[0] = '\0';
    if (!w || (w->editorMode != kEditorPart && w->editorMode != kEditorCustomAperture))
        return;
    const char* name = w->editorMode == kEditorPart ? partLibraryName(w) : "";
    if (!name[0])
        name = Msg_GetText(kMsgUiUtilities, 1);
    Str_Format(out, static_cast<size_t>(size), "%s-", name);
}

void App_TitleFilePart(Workspace* w, char* out, int size)
{
    if (!out || size <= 0)
        return;
    int mode = w && w->editorMode >= 0 && w->editorMode < kEditorCount ? w->editorMode : -1;
    const char* file = mode >= 0 ? w->fileNames[mode] : "";
    Str_CopyN(out, file[0] ? file : "(Untitled)", size);
}

void App_UpdateTitle(Workspace* w)
{
    if (!w)
        return;
    app_shell::TitleParts& parts = app_shell::Of(w).title;
    App_GetEditorTitle(w, parts.editor, sizeof parts.editor);
    App_TitleLibraryPart(w, parts.library, sizeof parts.library);
    App_TitleFilePart(w, parts.file, sizeof parts.file);
    char caption[kCaptionSize];
    Str_Format(caption, sizeof caption, "%s V %s -%s %s", parts.editor, App_VersionText(), parts.library,
               parts.file);
    compositeNote(w, caption, sizeof caption);
    setCaption(w, caption);
}

void App_UpdateTitlePercent(Workspace* w, int percent)
{
    if (!w)
        return;
    const app_shell::TitleParts& parts = app_shell::Of(w).title;
    // A progress meter sets the title at each of its steps, a hundred in every import of a file:
    // the caption is put together from its parts, as "%s (%3d%%) V %s -%s %s" writes it, without
    // the formatter (a third of a batch import's meter cost).
    char number[16];
    char* end = std::to_chars(number, number + sizeof number, percent).ptr;
    const std::string_view digits(number, static_cast<size_t>(end - number));
    const std::string_view pad = "  ";
    Caption caption;
    caption.add(parts.editor);
    caption.add(" (");
    caption.add(pad.substr(0, digits.size() < 3 ? 3 - digits.size() : 0));
    caption.add(digits);
    caption.add("%) V ");
    caption.add(App_VersionText());
    caption.add(" -");
    caption.add(parts.library);
    caption.add(" ");
    caption.add(parts.file);
    compositeNote(w, caption.text, sizeof caption.text);
    setCaption(w, caption.text);
}
