// The file types with their extensions and folders, the path kinds, and the common file dialog.
#include "shell/app_filetypes.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_file.h"
#include "dialogs/dlg_msgbox.h"
#include "platform/os/os_path.h"
#include "model/workspace.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int kMsgFileMenu = 389;

// 1045 - 1000 + 1 gives 46, the size of both kTypes and State::types. A new type needs its row at
// the index type - 1000, because nothing in a row names the type it belongs to.
constexpr int kTypeCount = kFileTypeLast - kFileTypeFirst + 1;
constexpr int kKindCount = kPathKindLast - kPathKindFirst + 1;
// Falls outside 1001 to 1009, so it can't be mistaken for a path kind. The types that carry it
// share the one last folder of the workspace.
constexpr int kLastFolder = 0; // a type without a path kind
// Its row in kTypes has no description and an empty extension. Fext_ApplyAll passes it over, so an
// extension set for it by Fext_SetInEffect is not emptied again.
constexpr int kTypeWithoutCopy = 1038;

struct FileType {
    int description; // catalogue 389/n; 0 none
    const char* extension;
    // The path kind whose folder the open dialogs start in and update; saveKind does the same for
    // the save modes. Type 1001 opens from 1003 and saves to 1004, so the two folders are
    // remembered apart.
    int openKind;
    int saveKind;
};

// Indexed by type - 1000.
constexpr FileType kTypes[kTypeCount] = {
    {16, "cam", 0, 0},       {17, "gbr", 1003, 1004}, {18, "drl", 1003, 1004}, {19, "rou", 1003, 1004},
    {20, "drc", 0, 0},       {21, "net", 0, 0},       {22, "rpt", 0, 0},       {23, "err", 0, 0},
    {24, "scr", 1005, 1005}, {25, "hpg", 1003, 1004}, {26, "clb", 1006, 1006}, {27, "plb", 1007, 1007},
    {29, "ipc", 1003, 1004}, {28, "gap", 1001, 1001}, {30, "dsn", 0, 0},       {31, "pat", 0, 0},
    {32, "lib", 0, 0},       {33, "mtb", 0, 0},       {34, "dtb", 0, 0},       {35, "hdr", 0, 0},
    {36, "pdf", 1009, 1009}, {37, "asc", 1009, 1009}, {56, "asc", 1009, 1009}, {58, "asc", 1009, 1009},
    {68, "asc", 1009, 1009}, {38, "paf", 1009, 1009}, {39, "*", 1009, 1009},   {40, "*", 1009, 1009},
    {41, "*", 1009, 1009},   {42, "pcb", 1009, 1009}, {51, "pcb", 1009, 1009}, {66, "cad", 1009, 1009},
    {67, "tgz", 1003, 1004}, {43, "arl", 1001, 1001}, {44, "dxf", 1003, 1004}, {46, "orb", 1003, 1004},
    {48, "dpf", 1003, 1004}, {52, "txt", 1003, 1004}, {0, "", 0, 0},           {54, "job", 0, 0},
    {53, "job", 0, 0},       {55, "ttu", 0, 0},       {57, "tab", 0, 0},       {62, "nct", 0, 0},
    {69, "p2p", 0, 0},       {70, "smb", 1008, 1008},
};

// The types whose open dialog lists further patterns.
struct PatternList {
    int type;
    // Upper case, with "*." missing from the first pattern only: inList and Fext_Filter put ";*."
    // in front of the list themselves. inList raises just the extension it looks for, so a
    // lower-case entry here would not match.
    const char* list;
};
constexpr PatternList kPatternLists[] = {
    {1000, "CAM;*.PCB"},
    {1001, "GBR;*.PHO;*.LGX;*.LGR;*.X;*.274;*.ART"},
    {1009, "HPG;*.HP;*.HP2;*.PLT;*.HGL"},
    {1025, "PAF;*.VLX"},
    {1032, "ZIP;*.TAZ;*.TGZ;*.GZ;*.Z;*.TAR"},
};

// Indexed by kind - 1001, so the order must follow the kind numbers; kind 1008 is the eighth
// entry.
constexpr const char* kFolderKeys[kKindCount] = {"Aperture_Path", "ARL_Path",  "Import_Path",
                                                 "Export_Path",   "Script_Path", "CAP_Path",
                                                 "Parts_Path",    "Panel_Settings_Lib_Path", "CAD_Path"};
constexpr char kSection[] = "Preferences";

// Changing the design extension leaves the one in effect alone until Fext_ApplyAll runs. The
// dotted text is derived from inEffect, so the two are written together, in setInEffect.
struct TypeState {
    char design[kFextSize];
    char inEffect[kFextSize];
    char dotted[kFextSize + 1]; // the extension in effect with its point (".gbr"); "" for none
};

struct State {
    TypeState types[kTypeCount];
    // Indexed by kind - 1001. The row of kind 1008 stays empty, because that folder lives in the
    // settings.
    char defaults[kKindCount][kPathFolderSize];
    bool initialised = false;
};
// Process-wide: the design file's services set the design extensions and default folders without
// a workspace (their signatures carry none); the folders in use are the workspace's own.
State g_state;

bool validType(int type) { return type >= kFileTypeFirst && type <= kFileTypeLast; }
bool validKind(int kind) { return kind >= kPathKindFirst && kind <= kPathKindLast; }

// Fills the table on first use, so callers need no set-up call. The functions it calls work on
// g_state directly; going through state() is for everyone else.
State& state()
{
    if (!g_state.initialised) {
        // Set before the calls below, so that a way back into state() from one of them would not
        // start the filling again.
        g_state.initialised = true;
        // Must come before Fext_ApplyAll, which copies the design extensions filled in here.
        Fext_InitTypes();
        Fext_ApplyAll();
        AppPath_InitDefaultDirectories();
    }
    return g_state;
}

// Overwrites every current folder, so it belongs only where the user's earlier choices may be
// lost: at the record's first use and when the defaults are applied.
void seedFolders(FextWsState& f)
{
    for (int i = 0; i < kKindCount; ++i)
        Str_CopyN(f.current[i], state().defaults[i], kPathFolderSize);
    f.last[0] = '\0';
}

// The workspace's folders, result and symbol folder: made on first use from the default folders
// and kept for the whole run (a new design keeps the folders last chosen).
FextWsState* folders(Workspace* w)
{
    if (!w)
        return nullptr;
    // Looks for an existing record first, because WsRecord alone would not tell whether the
    // folders still need seeding; seeding at each call would throw away the folders chosen since.
    if (FextWsState* f = WsRecordIfMade<FextWsState>(w, kWsSlotFileDialogs))
        return f;
    FextWsState* f = WsRecord<FextWsState>(w, kWsSlotFileDialogs);
    seedFolders(*f);
    return f;
}

void copyExtension(char* out, const char* text) { Str_CopyN(out, text ? text : "", kFextSize); }

void setInEffect(TypeState& type, const char* text)
{
    copyExtension(type.inEffect, text);
    // An empty extension gives "" and not a lone point. The buffer is one longer than kFextSize to
    // hold the point: ".gbrx" and its end take 6 characters.
    std::snprintf(type.dotted, sizeof type.dotted, "%s%s", type.inEffect[0] ? "." : "", type.inEffect);
}

void copyFolder(char* out, const char* folder)
{
    Str_CopyN(out, folder ? folder : "", kPathFolderSize);
    // A folder of one character, such as the root "/", keeps its slash; stripped, it would become
    // empty and mean no folder at all.
    if (std::strlen(out) > 1)
        Path_StripSlash(out);
}

bool isOpen(int mode) { return mode == kFileDlgOpen || mode == kFileDlgOpenMany; }

// Indexes kTypes without a check, so the caller must have passed the type through validType.
int kindFor(int type, int mode)
{
    const FileType& t = kTypes[type - kFileTypeFirst];
    return isOpen(mode) ? t.openKind : t.saveKind;
}

std::string upper(const char* text)
{
    std::string out(text ? text : "");
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string lower(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const char* patternList(int type)
{
    for (const PatternList& p : kPatternLists)
        if (p.type == type)
            return p.list;
    return nullptr;
}

// 1 when the extension is one entry of a list "A;*.B;*.C", compared without regard to case.
bool inList(const std::string& ext, const char* list)
{
    // With separators on both sides only whole entries match: "gz" is sought as ";*.GZ;*." and so
    // does not hit the end of "TGZ". The added ends let the first and last entries match as well.
    std::string entries = std::string(";*.") + list + ";*.";
    return entries.find(";*." + upper(ext.c_str()) + ";*.") != std::string::npos;
}

// "*.a;*.b" (or "a;*.b") as "a;b" for the chooser.
std::string chooserExtensions(const std::string& patterns)
{
    std::string out;
    size_t at = 0;
    while (at <= patterns.size()) {
        size_t end = patterns.find(';', at);
        std::string entry = patterns.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (entry.rfind("*.", 0) == 0)
            entry.erase(0, 2);
        // Empty entries, from a doubled or trailing ';' or from a type without an extension, are
        // dropped. When nothing remains the result is "*", which shows all files.
        if (!entry.empty())
            out += (out.empty() ? "" : ";") + entry;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return out.empty() ? "*" : out;
}

// The catalogue's filter text split at its last character, which separates its entries.
void splitFilter(const std::string& filter, std::string* label, std::string* patterns)
{
    if (filter.empty())
        return;
    // For "Gerber|*.gbr|" the separator is '|', the label "Gerber" and the patterns "*.gbr". As
    // the separator is taken from the text itself, the first search always finds it.
    char separator = filter.back();
    size_t first = filter.find(separator);
    *label = filter.substr(0, first);
    // When the only separator is the final one there is no second entry, and the patterns stay as
    // the caller had them.
    size_t second = filter.find(separator, first + 1);
    if (first != std::string::npos && second != std::string::npos)
        *patterns = filter.substr(first + 1, second - first - 1);
}

// The files the File menu opens and saves as designs: the desktop shows its own chooser for them.
bool designFileType(int type)
{
    return type == kFileTypeDesign || type == kFileTypePartLibrary || type == kFileTypeCapLibrary ||
           type == kFileTypeSymbolLibrary;
}

// Records the chosen file: its extension (for most types) and its folder.
void recordChoice(Workspace* w, int type, int mode, const char* path)
{
    FextWsState* f = folders(w);
    if (!validType(type) || !f)
        return;
    // A design keeps its extension whatever file is chosen, and so does type 1025 when opening.
    // For other types, opening "top.art" as type 1001 makes "art" the extension the next dialog
    // works with.
    bool keepsExtension = type == kFileTypeDesign || (type == kFileTypePaf && isOpen(mode));
    char ext[kPathMax] = "";
    Path_GetExtension(path, ext, sizeof ext);
    if (!keepsExtension && ext[0])
        Fext_SetInEffect(type, ext);
    char folder[kPathMax] = "";
    Path_GetDirectory(path, folder, sizeof folder);
    int kind = kindFor(type, mode);
    if (kind == kLastFolder)
        copyFolder(f->last, folder);
    else
        AppPath_SetTypeDirectory(w, kind, folder);
}

} // namespace

void Fext_InitTypes()
{
    for (int i = 0; i < kTypeCount; ++i)
        copyExtension(g_state.types[i].design, kTypes[i].extension);
}

void Fext_ApplyAll()
{
    for (int i = 0; i < kTypeCount; ++i)
        if (i + kFileTypeFirst != kTypeWithoutCopy)
            setInEffect(g_state.types[i], g_state.types[i].design);
}

const char* AppPath_TypeExtension(int fileType)
{
    return validType(fileType) ? state().types[fileType - kFileTypeFirst].inEffect : "";
}

void Fext_SetInEffect(int fileType, const char* extension)
{
    if (validType(fileType))
        setInEffect(state().types[fileType - kFileTypeFirst], extension);
}

const char* Fext_DottedExtension(int fileType)
{
    return validType(fileType) ? state().types[fileType - kFileTypeFirst].dotted : "";
}

const char* Fext_DesignExtension(int fileType)
{
    return validType(fileType) ? state().types[fileType - kFileTypeFirst].design : "";
}

void Fext_SetDesignExtension(int fileType, const char* extension)
{
    if (validType(fileType))
        copyExtension(state().types[fileType - kFileTypeFirst].design, extension);
}

const char* Fext_Description(int fileType)
{
    if (!validType(fileType) || !kTypes[fileType - kFileTypeFirst].description)
        return "";
    return Msg_GetText(kMsgFileMenu, kTypes[fileType - kFileTypeFirst].description);
}

const char* PathDlg_FolderKey(int kind) { return validKind(kind) ? kFolderKeys[kind - kPathKindFirst] : nullptr; }

const char* AppPath_TypeDirectory(Workspace* w, int kind)
{
    FextWsState* f = folders(w);
    if (!validKind(kind) || !f)
        return "";
    if (kind == kPathKindSymbols) {
        // Read afresh at each call into the workspace's own buffer, so the returned pointer stays
        // valid but its text may change with the next call for this kind.
        Pref_ReadString(kSection, PathDlg_FolderKey(kind), "", f->symbols, sizeof f->symbols);
        return f->symbols;
    }
    return f->current[kind - kPathKindFirst];
}

void AppPath_SetTypeDirectory(Workspace* w, int kind, const char* folder)
{
    FextWsState* f = folders(w);
    if (!validKind(kind) || !f)
        return;
    if (kind == kPathKindSymbols) {
        char copy[kPathFolderSize];
        copyFolder(copy, folder);
        // An empty folder leaves the stored setting as it was.
        if (copy[0])
            Pref_WriteString(kSection, PathDlg_FolderKey(kind), copy);
        return;
    }
    copyFolder(f->current[kind - kPathKindFirst], folder);
}

// Returns a string by value because the text for kind 1008 is read into a local buffer.
std::string AppPath_DefaultDirectory(int kind)
{
    if (kind == kPathKindSymbols) {
        char symbols[kPathFolderSize] = "";
        Pref_ReadString(kSection, PathDlg_FolderKey(kind), "", symbols, sizeof symbols);
        return symbols;
    }
    return validKind(kind) ? state().defaults[kind - kPathKindFirst] : "";
}

void AppPath_SetDefaultDirectory(int kind, const char* folder)
{
    if (kind == kPathKindSymbols) {
        char copy[kPathFolderSize];
        copyFolder(copy, folder);
        if (copy[0])
            Pref_WriteString(kSection, PathDlg_FolderKey(kind), copy);
    } else if (validKind(kind)) {
        copyFolder(state().defaults[kind - kPathKindFirst], folder);
    }
}

// Writes g_state directly, as state() calls it while filling the table. Kind 1008 is left out
// since its folder is read from the settings.
void AppPath_InitDefaultDirectories()
{
    char working[kPathMax] = "";
    Path_GetCurrentDir(working, sizeof working);
    char program[kPathMax] = "";
    Str_CopyN(program, Pref_ProgramDir(), sizeof program);
    for (int kind = kPathKindFirst; kind <= kPathKindLast; ++kind)
        if (kind != kPathKindSymbols)
            copyFolder(g_state.defaults[kind - kPathKindFirst], kind == 1002 ? program : working);
}

void AppPath_ApplyDefaultDirectories(Workspace* w)
{
    if (FextWsState* f = folders(w))
        seedFolders(*f);
}

const char* PathDlg_LastDirectory(Workspace* w)
{
    FextWsState* f = folders(w);
    return f ? f->last : "";
}

int Fext_Filter(int fileType, int mode, char* label, size_t labelSize, char* extensions, size_t extensionsSize)
{
    if (!label || !extensions || labelSize == 0 || extensionsSize == 0)
        return 0;
    std::string first;
    std::string patterns;
    // The outputs are filled here too, so a caller may show the dialog without looking at the
    // result; Ui_FileDialog does so.
    if (!validType(fileType)) {
        splitFilter(Msg_GetText(kMsgFileMenu, 47), &first, &patterns);
        Str_CopyN(label, first.c_str(), static_cast<int>(labelSize));
        Str_CopyN(extensions, "*", static_cast<int>(extensionsSize));
        return 0;
    }
    std::string ext = AppPath_TypeExtension(fileType);
    std::string pattern = upper(ext.c_str());
    std::string second = ext;
    const char* list = patternList(fileType);
    if (isOpen(mode) && list) {
        // For type 1001 with "gbr" in effect the list is used as it stands. With "xyz" in effect
        // it becomes "XYZ;*.GBR;*.PHO;..." so the user's own extension comes first and none is
        // listed twice.
        pattern = inList(ext, list) ? std::string(list) : pattern + ";*." + list;
        // The filter text receives the patterns in upper and in lower case. When saving, or for a
        // type without a list, the second form is the extension in its own case.
        second = lower(pattern);
    }
    char filter[1024];
    // The catalogue text is the format, so its placeholders must take three strings in this order:
    // description, patterns, second form.
    Str_FormatChecked(filter, sizeof filter, Msg_GetText(kMsgFileMenu, 15), Fext_Description(fileType), pattern.c_str(),
                      second.c_str());
    splitFilter(filter, &first, &patterns);
    Str_CopyN(label, first.c_str(), static_cast<int>(labelSize));
    Str_CopyN(extensions, chooserExtensions(patterns).c_str(), static_cast<int>(extensionsSize));
    return 1;
}

const char* Fext_DialogFolder(Workspace* w, int fileType, int mode)
{
    if (!validType(fileType))
        return PathDlg_LastDirectory(w);
    int kind = kindFor(fileType, mode);
    return kind == kLastFolder ? PathDlg_LastDirectory(w) : AppPath_TypeDirectory(w, kind);
}

std::string Ui_FileDialog(Workspace* w, int fileType, int mode)
{
    // Without a workspace folders() is null, so this also guards the use of w->window below. The
    // range test relies on the modes being numbered 0 to 3 without a gap.
    if (!folders(w) || mode < kFileDlgOpen || mode > kFileDlgOpenMany)
        return "";
    char label[256];
    char extensions[256];
    Fext_Filter(fileType, mode, label, sizeof label, extensions, sizeof extensions);
    UiFileRequest request;
    // A copy of its own, because request.folder must keep pointing at unchanged text while the
    // chooser runs, and the source is a buffer in the workspace.
    std::string folder = Fext_DialogFolder(w, fileType, mode);
    request.folder = folder.c_str();
    request.description = label;
    request.extensions = extensions;
    request.mode = isOpen(mode) ? kUiFileOpen : (mode == kFileDlgSaveAsk ? kUiFileSave : kUiFileSaveNoAsk);
    request.desktopChooser = designFileType(fileType);
    UiWindow* owner = w->window ? w->window->mainWindow : nullptr;
    char chosen[kFextResultSize] = "";
    int ok = Ui_ChooseFile(owner, request, chosen, sizeof chosen);
    // Longer paths are refused before recordChoice, so they change neither the extension nor the
    // folder.
    if (!ok || !chosen[0] || std::strlen(chosen) >= kPathFolderSize)
        return "";
    recordChoice(w, fileType, mode, chosen);
    if (!isOpen(mode) && !Path_DirExists(chosen)) {
        Ui_Warn(w, Msg_GetText(kMsgFileMenu, 1), Msg_GetText(kMsgFileMenu, 2));
        return "";
    }
    return chosen;
}

std::string Ui_FileDialogDisabling(Workspace* w, UiWindow* window, int fileType, int mode)
{
    if (window)
        Ui_SetWindowEnabled(window, false);
    // The result is held until the window is enabled again, so a cancelled dialog does not leave
    // it disabled.
    std::string result = Ui_FileDialog(w, fileType, mode);
    if (window)
        Ui_SetWindowEnabled(window, true);
    return result;
}

// Clears initialised too, so the next state() call fills the table again. Folders already held by
// a workspace are not touched.
void Fext_ResetForTests() { g_state = State {}; }
