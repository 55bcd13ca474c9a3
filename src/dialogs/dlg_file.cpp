// The open and save file chooser.
#include "dialogs/dlg_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_support.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"

namespace {

namespace fs = std::filesystem;

// The catalogue module that text() reads from.
constexpr int kFileMsgModule = 578;
constexpr int kFilterOwn = 0; // the caller's file type; row 1 lists every file

// The last value of a row is the text limit. For the name field it is kPathMax - 1, which leaves
// room for the closing zero in accept's buffer.
constexpr UiDlgItem kFileItems[] = {
    {1090, UiCtlKind::Text, "File &Name:", 8, 8, 180, 16, 0, 0},
    {kFileName, UiCtlKind::Edit, "", 8, 26, 180, 22, kUiDlgTabStop, kPathMax - 1},
    {kFileList, UiCtlKind::List, "", 8, 52, 180, 150, kUiDlgTabStop | kUiDlgBorder, 0},
    {1089, UiCtlKind::Text, "List Files of &Type:", 8, 208, 180, 16, 0, 0},
    {kFileFilter, UiCtlKind::ComboList, "", 8, 226, 180, 22, kUiDlgTabStop, 0},
    {1091, UiCtlKind::Text, "&Directories:", 200, 8, 200, 16, 0, 0},
    {kFileFolder, UiCtlKind::Text, "", 200, 26, 200, 16, 0, 0},
    {kFileFolders, UiCtlKind::List, "", 200, 52, 200, 150, kUiDlgTabStop | kUiDlgBorder, 0},
    {kIdOk, UiCtlKind::Button, "OK", 412, 26, 70, 23, kUiDlgTabStop | kUiDlgGroup, 0},
    {kIdCancel, UiCtlKind::Button, "Cancel", 412, 54, 70, 23, kUiDlgTabStop, 0},
};
constexpr int kFileItemCount = static_cast<int>(sizeof kFileItems / sizeof kFileItems[0]);
// The caption here is a placeholder: initDialog replaces it with the caller's or the catalogue's.
const UiDlgTemplate kFileTemplate {"FILE_DLG", "Open", 490, 256, kIdOk, kFileItems, kFileItemCount};

// The same dialog whose file list holds several rows at once.
struct ManyItems {
    UiDlgItem items[kFileItemCount];
    // The array is emptied first because a constexpr constructor has to initialise its members
    // before C++20; the loop then copies the plain dialog's rows, so a change there reaches both
    // dialogs.
    constexpr ManyItems() : items {}
    {
        for (int i = 0; i < kFileItemCount; ++i) {
            items[i] = kFileItems[i];
            if (items[i].id == kFileList)
                items[i].flags |= kUiDlgMultiSel;
        }
    }
};
// Needs static storage, as kManyTemplate keeps a pointer to its items.
constexpr ManyItems kManyItems;
const UiDlgTemplate kManyTemplate {"FILE_DLG", "Open", 490, 256, kIdOk, kManyItems.items, kFileItemCount};

// Lives on Ui_ChooseFile's stack while either chooser runs. The request is borrowed from the
// caller, and `chosen` is the result that is read once the chooser has ended.
struct FileState {
    const UiFileRequest* request;
    std::string folder;
    std::vector<std::string> chosen; // full paths; several only when several files are asked for
};

bool several(const FileState& s) { return s.request->mode == kUiFileOpenSeveral; }
bool opening(int mode) { return mode == kUiFileOpen || mode == kUiFileOpenSeveral; }

// Returned by value, so a c_str() taken from it lasts just to the end of the calling expression; a
// text needed longer must be kept in a variable.
std::string text(int number) { return Msg_GetText(kFileMsgModule, number); }

// Shows the path with the reason on the next line. It leaves the dialog open; the callers return
// failure themselves.
void refuse(UiWindow* dialog, const std::string& path, int number)
{
    std::string message = path + "\n" + text(number);
    Ui_SystemMessageBox(dialog, message.c_str(), text(8).c_str(), kMbOk | kMbIconExclamation);
}

std::string rowText(UiWindow* dialog, int list, int row)
{
    auto length = Ui_SendDlgItem(dialog, list, kLbGetTextLen, static_cast<UiWParam>(row), 0);
    // A negative row means nothing is selected. The length check protects `name`, because the list
    // copies the whole row with its closing zero and is not told the buffer's size.
    if (row < 0 || length < 0 || length >= kPathMax)
        return "";
    char name[kPathMax] = {};
    Ui_SendDlgItem(dialog, list, kLbGetText, static_cast<UiWParam>(row), reinterpret_cast<UiLParam>(name));
    return name;
}

std::string selectedRow(UiWindow* dialog, int list)
{
    // With no selection the list answers with a negative index, which rowText turns into "".
    return rowText(dialog, list, static_cast<int>(Ui_SendDlgItem(dialog, list, kLbGetCurSel, 0, 0)));
}

bool ownFilter(UiWindow* dialog)
{
    return Ui_SendDlgItem(dialog, kFileFilter, kCbGetCurSel, 0, 0) == kFilterOwn;
}

void addRow(UiWindow* dialog, int list, const std::string& name)
{
    // The list keeps its own copy of the text, so `name` need not outlive the call.
    Ui_SendDlgItem(dialog, list, kLbAddString, 0, reinterpret_cast<UiLParam>(name.c_str()));
}

// The folder's sub-folders and the files that pass the filter, each in name order.
void fillLists(UiWindow* dialog, const FileState& s)
{
    Ui_SetDlgItemText(dialog, kFileFolder, s.folder.c_str());
    std::vector<std::string> folders;
    std::vector<std::string> files;
    // A null list lets all files through, which is how the second filter row works.
    const char* extensions = ownFilter(dialog) ? s.request->extensions : nullptr;
    std::error_code error;
    // The error-code forms are used so that an unreadable folder throws nothing: the loop ends and
    // the lists show what was read until then.
    for (fs::directory_iterator it(s.folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string name = it->path().filename().string();
        // A separate error code, so that one entry whose kind cannot be found does not end the
        // loop; such an entry is handled as a file.
        std::error_code kindError;
        if (it->is_directory(kindError))
            folders.push_back(name);
        else if (Ui_FileMatchesExtensions(name.c_str(), extensions))
            files.push_back(name);
    }
    // Sorted by byte value, so capitals come before small letters: "Zeta" stands ahead of "alpha".
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    Ui_SendDlgItem(dialog, kFileFolders, kLbResetContent, 0, 0);
    // Added after the sorting so that it stays on top. Directory iteration does not supply it, and
    // enterFolder resolves it as part of the path.
    addRow(dialog, kFileFolders, "..");
    for (const std::string& name : folders)
        addRow(dialog, kFileFolders, name);
    Ui_SendDlgItem(dialog, kFileList, kLbResetContent, 0, 0);
    for (const std::string& name : files)
        addRow(dialog, kFileList, name);
}

void enterFolder(UiWindow* dialog, FileState* s, const std::string& path)
{
    // Lexically, so the folder keeps the names the user sees (no links resolved).
    std::string normal = fs::path(path).lexically_normal().string();
    // Going up leaves a closing slash: "/a/b/.." becomes "/a/" and is stored as "/a". The root "/"
    // is one character long and is kept.
    if (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    if (normal.empty() || normal.size() >= static_cast<size_t>(kPathMax) || !Path_IsDirectory(normal.c_str())) {
        Ui_SetDlgItemText(dialog, kFileFolder, s->folder.c_str()); // the folder shown stays the real one
        return;
    }
    // The folder changes only after the checks, so a refused one leaves both the state and the
    // lists as they were.
    s->folder = normal;
    fillLists(dialog, *s);
}

// A name of the shown folder that equals `name` but for case; "" when none or several do.
std::string caseFallback(const std::string& folder, const std::string& name)
{
    std::string found;
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (Str_CompareNoCase(candidate.c_str(), name.c_str()) != 0)
            continue;
        // A second match makes the name ambiguous: with "Top.gbr" and "top.gbr" present, "TOP.GBR"
        // finds nothing rather than an arbitrary one of them.
        if (!found.empty())
            return "";
        found = candidate;
    }
    return found;
}

// "gbr;ger" gives "gbr". A null list and a leading "*" give "", which acceptSave takes as nothing
// to append.
std::string firstExtension(const char* extensions)
{
    std::string list = extensions ? extensions : "";
    std::string first = list.substr(0, list.find(';'));
    return first == "*" ? "" : first;
}

// The typed name as a full path: a name with a folder stands as typed, others go into the folder.
std::string fullPath(const FileState& s, const std::string& typed)
{
    // The typed name must not be empty, as its first character is read at once. Only a leading
    // slash makes it stand alone; "sub/a.gbr" is taken below the shown folder.
    if (typed.front() == '/')
        return typed;
    return (fs::path(s.folder) / typed).string();
}

// The existing file the path names, found without regard to case when only that differs; ""
// (after the refusal box) when there is none.
std::string existingFile(UiWindow* dialog, const std::string& path)
{
    if (Path_Exists(path.c_str()))
        return path;
    fs::path p(path);
    // Only the last part of the path is compared without case: "/w/TOP.GBR" can find "/w/top.gbr",
    // but the folder part must be right as typed.
    std::string other = caseFallback(p.parent_path().string(), p.filename().string());
    if (other.empty()) {
        refuse(dialog, path, 1);
        return "";
    }
    return (p.parent_path() / other).string();
}

// `chosen` is set on success alone; after a refusal the dialog stays open for another try.
bool acceptOpen(UiWindow* dialog, FileState* s, const std::string& path)
{
    std::string found = existingFile(dialog, path);
    if (found.empty())
        return false;
    s->chosen = {found};
    return true;
}

// The names of the field: each quoted one ("a.gbr" "b.gbr"), or the whole text as one name.
std::vector<std::string> typedNames(const std::string& typed)
{
    if (typed.find('"') == std::string::npos)
        return {typed};
    std::vector<std::string> names;
    // `at` is an opening quote and `end` its closing one; moving `at` to `end` makes the next
    // search start behind it. In "a" "b" the pairs are 0, 2 and 4, 6. Text between the pairs is
    // skipped.
    for (size_t at = typed.find('"'); at != std::string::npos; at = typed.find('"', at + 1)) {
        size_t end = typed.find('"', at + 1);
        // Without a closing quote the name runs to the end of the text.
        std::string name = typed.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        if (!name.empty())
            names.push_back(name);
        if (end == std::string::npos)
            break;
        at = end;
    }
    return names;
}

// OK with several names: every one must be an existing file, all of one folder.
bool acceptSeveral(UiWindow* dialog, FileState* s, const std::vector<std::string>& names)
{
    // Collected apart from s->chosen, so a refusal halfway leaves no partial choice behind.
    std::vector<std::string> found;
    for (const std::string& name : names) {
        std::string path = existingFile(dialog, fullPath(*s, name));
        if (path.empty())
            return false;
        // Folders cannot be part of a multiple choice, and the files must share the first one's
        // folder because packSelection writes the folder once for all names.
        if (Path_IsDirectory(path.c_str()) ||
            (!found.empty() && fs::path(path).parent_path() != fs::path(found.front()).parent_path())) {
            refuse(dialog, path, 9);
            return false;
        }
        found.push_back(path);
    }
    s->chosen = found;
    // Quotes with nothing inside give no names at all; the dialog then stays open.
    return !found.empty();
}

bool acceptSave(UiWindow* dialog, FileState* s, std::string path, bool ownType)
{
    std::string extension = firstExtension(s->request->extensions);
    // With the list "gbr;ger", "board" becomes "board.gbr", while "board.txt" stays as typed. In
    // the row for every file nothing is added.
    if (ownType && !extension.empty() && fs::path(path).extension().empty())
        path += "." + extension;
    if (!Path_IsDirectory(fs::path(path).parent_path().string().c_str())) {
        refuse(dialog, path, 3);
        return false;
    }
    // Asked after the extension is added, so the question is about the file that would really be
    // replaced. Save modes other than kUiFileSave skip the question.
    if (s->request->mode == kUiFileSave && Path_Exists(path.c_str())) {
        std::string question = path + "\n" + text(2);
        if (Ui_SystemMessageBox(dialog, question.c_str(), text(8).c_str(), kMbYesNo | kMbIconQuestion) != kIdYes)
            return false;
    }
    s->chosen = {path};
    return true;
}

// The selected rows of the file list, when several files are asked for.
std::vector<std::string> selectedNames(UiWindow* dialog)
{
    int count = static_cast<int>(Ui_SendDlgItem(dialog, kFileList, kLbGetCount, 0, 0));
    // Room for all rows, and for at least one so that data() points at real storage even with an
    // empty list.
    std::vector<int> rows(static_cast<size_t>(std::max(count, 1)));
    auto n = Ui_SendDlgItem(dialog, kFileList, kLbGetSelItems, static_cast<UiWParam>(count),
                            reinterpret_cast<UiLParam>(rows.data()));
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back(rowText(dialog, kFileList, rows[static_cast<size_t>(i)]));
    return names;
}

// The field shows the selected rows: one name as it is, several quoted.
void showSelected(UiWindow* dialog)
{
    std::vector<std::string> names = selectedNames(dialog);
    std::string shown = names.size() == 1 ? names.front() : "";
    // Rows a.gbr and b.gbr give "a.gbr" "b.gbr" with the quotes, the form typedNames splits again
    // when OK is pressed. With no row selected the field is emptied.
    for (size_t i = 0; names.size() > 1 && i < names.size(); ++i)
        shown += (i ? " \"" : "\"") + names[i] + "\"";
    Ui_SetDlgItemText(dialog, kFileName, shown.c_str());
}

// OK: true when the dialog may close with s->chosen.
bool accept(UiWindow* dialog, FileState* s)
{
    char typed[kPathMax] = {};
    Ui_GetDlgItemText(dialog, kFileName, typed, sizeof typed);
    Str_Trim(typed);
    if (several(*s)) {
        // Quoted names, or with an empty field the selected rows.
        std::vector<std::string> names = typed[0] ? typedNames(typed) : selectedNames(dialog);
        // A quote or more than one name means a multiple choice. A single plain name goes on below
        // like in the other modes, so that it can also name a folder to enter.
        if (typed[0] == '"' || names.size() > 1)
            return acceptSeveral(dialog, s, names);
        // One selected row with an empty field counts as if its name had been typed.
        if (!typed[0] && names.size() == 1)
            Str_CopyN(typed, names.front().c_str(), sizeof typed);
    }
    if (!typed[0])
        return false;
    std::string path = fullPath(*s, typed);
    // The longest path let through has kPathMax - 5 characters, so a dot and three letters added
    // by acceptSave still fit with the closing zero.
    if (path.size() >= static_cast<size_t>(kPathMax) - 4) {
        refuse(dialog, path.substr(0, 60) + "...", 4);
        return false;
    }
    // A folder is entered rather than chosen, and the emptied field is ready for a name inside it.
    // This is tested before the mode, so it holds for opening and saving alike.
    if (Path_IsDirectory(path.c_str())) {
        enterFolder(dialog, s, path);
        Ui_SetDlgItemText(dialog, kFileName, "");
        return false;
    }
    if (opening(s->request->mode))
        return acceptOpen(dialog, s, path);
    return acceptSave(dialog, s, path, ownFilter(dialog));
}

void initDialog(UiWindow* dialog, FileState* s)
{
    const UiFileRequest& r = *s->request;
    std::string caption = r.caption ? r.caption : text(opening(r.mode) ? 6 : 7);
    Ui_SetWindowText(dialog, caption.c_str());
    Ui_CenterWindow(dialog);
    // The first filter row is labelled with the description, or else the extension list, or else
    // "*".
    std::string own = r.description ? r.description : (r.extensions ? r.extensions : "*");
    Ui_SendDlgItem(dialog, kFileFilter, kCbAddString, 0, reinterpret_cast<UiLParam>(own.c_str()));
    Ui_SendDlgItem(dialog, kFileFilter, kCbAddString, 0, reinterpret_cast<UiLParam>(text(5).c_str()));
    // Has to follow the two rows and come before fillLists, which reads the filter's selection.
    // Setting it by message sends no notification, so the lists must be filled explicitly.
    Ui_SendDlgItem(dialog, kFileFilter, kCbSetCurSel, kFilterOwn, 0);
    fillLists(dialog, *s);
    if (r.name && r.name[0])
        Ui_SetDlgItemText(dialog, kFileName, r.name);
    Ui_SetFocus(Ui_GetDlgItem(dialog, kFileName));
}

UiResult onCommand(UiWindow* dialog, FileState* s, int id, uint32_t code)
{
    if (id == kFileFolders && code == kLbnDblClk) {
        // For the ".." row the joined path ends in "..", which enterFolder turns into the parent
        // folder.
        enterFolder(dialog, s, (fs::path(s->folder) / selectedRow(dialog, kFileFolders)).string());
    } else if (id == kFileFolder && code == kEnChange) {
        char folder[kPathMax] = {};
        Ui_GetDlgItemText(dialog, kFileFolder, folder, sizeof folder);
        enterFolder(dialog, s, folder);
    } else if (id == kFileList && code == kLbnSelChange && several(*s)) {
        // Must stand ahead of the next branch, which takes the same code and would put just one
        // name in the field. A double click passes on to that branch in this mode too.
        showSelected(dialog);
    } else if (id == kFileList && (code == kLbnSelChange || code == kLbnDblClk)) {
        // The name goes into the field first because accept reads its choice from there.
        Ui_SetDlgItemText(dialog, kFileName, selectedRow(dialog, kFileList).c_str());
        if (code == kLbnDblClk && accept(dialog, s))
            Ui_EndDialog(dialog, 1);
    } else if (id == kFileFilter && code == kCbnSelChange) {
        fillLists(dialog, *s);
    } else if (id == kIdOk && Ui_GetFocus() == Ui_GetDlgItem(dialog, kFileFilter)) {
        fillLists(dialog, *s); // Return in the filter applies it; the highlighted file is not chosen
    } else if (id == kIdOk) {
        if (accept(dialog, s))
            Ui_EndDialog(dialog, 1);
    } else if (id == kIdCancel) {
        Ui_EndDialog(dialog, 0);
    } else {
        // Zero tells the caller that the command was not handled; the branches above share the 1
        // at the end.
        return 0;
    }
    return 1;
}

UiResult fileProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    // The init message brings the state in lParam; later ones fetch it from the dialog. Messages
    // that come before it find no state and go unhandled.
    auto* s = reinterpret_cast<FileState*>(message == kWmInitDialog ? lParam : Ui_GetUserData(dialog));
    if (!s)
        return 0;
    if (message == kWmInitDialog) {
        // Stored before the set-up, since giving the name field the focus already sends a command
        // back through this procedure.
        Ui_SetUserData(dialog, lParam);
        initDialog(dialog, s);
        return 0; // the focus is set
    }
    if (message != kWmCommand)
        return 0;
    return onCommand(dialog, s, static_cast<int>(Ui_ParamLow(wParam)), Ui_ParamHigh(wParam));
}

// The desktop's own chooser: 1 OK, 0 Cancel, -1 when there is none. Its texts come from the
// catalogue.
int chooseOnDesktop(UiWindow* owner, FileState* s)
{
    // A copy, so that the caption and the every-file text can be filled in without touching the
    // caller's request. Both strings live outside the loop because the copy points into them on
    // each round.
    UiFileRequest shown = *s->request;
    std::string caption = shown.caption ? shown.caption : text(opening(shown.mode) ? 6 : 7);
    std::string everyFile = text(5);
    shown.caption = caption.c_str();
    shown.everyFile = everyFile.c_str();
    std::string folder = s->folder;
    for (;;) {
        int answer = Ui_ChooseDesktopFiles(owner, shown, folder, &s->chosen);
        // Anything but a successful kUiFileSave onto an existing file is final: a cancel, a
        // missing desktop chooser, the other modes and a new name return at once.
        if (answer != 1 || shown.mode != kUiFileSave || !Path_Exists(s->chosen.front().c_str()))
            return answer;
        // The replace question is the program's own, as in its own chooser; No asks again.
        std::string question = s->chosen.front() + "\n" + text(2);
        if (Ui_SystemMessageBox(owner, question.c_str(), text(8).c_str(), kMbYesNo | kMbIconQuestion) == kIdYes)
            return 1;
        // After No the chooser opens again in the folder of the refused file, not the one it first
        // started in.
        folder = fs::path(s->chosen.front()).parent_path().string();
    }
}

// A selection as its callers take it apart: zero-ended texts ended by an empty one, the one path
// or the folder and then the names; 0 when it does not fit or the paths are not of one folder.
int packSelection(const std::vector<std::string>& paths, char* out, int size)
{
    // `paths` must hold at least one path, as front() is read at once. A single path is written
    // whole, without being split into folder and name.
    std::vector<std::string> texts {paths.front()};
    if (paths.size() > 1) {
        texts = {fs::path(paths.front()).parent_path().string()};
        for (const std::string& path : paths) {
            if (fs::path(path).parent_path().string() != texts.front())
                return 0;
            texts.push_back(fs::path(path).filename().string());
        }
    }
    // Starts at 1 for the empty text at the end. For /w/a.gbr and /w/b.gbr the texts are "/w",
    // "a.gbr" and "b.gbr": 1 + 3 + 6 + 6 = 16 bytes. The size is checked before anything is
    // written, so a failure leaves `out` as it was.
    size_t length = 1;
    for (const std::string& text : texts)
        length += text.size() + 1;
    if (length > static_cast<size_t>(size))
        return 0;
    char* at = out;
    for (const std::string& text : texts) {
        std::memcpy(at, text.c_str(), text.size() + 1);
        at += text.size() + 1;
    }
    *at = '\0';
    return 1;
}

} // namespace

int Ui_FileMatchesExtensions(const char* name, const char* extensions)
{
    std::string list = extensions ? extensions : "";
    // A null or empty list sets no condition, the same as "*".
    if (list.empty() || list == "*")
        return 1;
    // Only the last extension counts: "a.tar.gz" is compared as "gz". A name such as ".profile"
    // has none.
    std::string extension = fs::path(name ? name : "").extension().string();
    if (extension.empty())
        return 0;
    extension.erase(0, 1);
    size_t start = 0;
    while (start <= list.size()) {
        // A missing semicolon makes the list's end the end of the part. "gbr;ger" gives 0 to 3 and
        // 4 to 7; then start is 8, past the length of 7, and the loop ends.
        size_t end = std::min(list.find(';', start), list.size());
        std::string one = list.substr(start, end - start);
        if (one == "*" || Str_CompareNoCase(one.c_str(), extension.c_str()) == 0)
            return 1;
        start = end + 1;
    }
    return 0;
}

// Returns 1 with `out` filled, or 0 when nothing was chosen or a multiple selection does not fit.
int Ui_ChooseFile(UiWindow* owner, const UiFileRequest& request, char* out, int size)
{
    if (!out || size <= 0)
        return 0;
    FileState s {&request, "", {}};
    char folder[kPathMax] = {};
    // A missing or invalid starting folder is replaced by the current directory, so both choosers
    // begin with a folder.
    if (request.folder && request.folder[0] && Path_IsDirectory(request.folder))
        Str_CopyN(folder, request.folder, sizeof folder);
    else
        Path_GetCurrentDir(folder);
    s.folder = folder;
    // -1 stands both for "not wanted" and for "no desktop chooser"; in either case the program's
    // own dialog takes over.
    int desktop = Ui_WantsDesktopChooser(request) ? chooseOnDesktop(owner, &s) : -1;
    if (desktop < 0) {
        const UiDlgTemplate* shown = several(s) ? &kManyTemplate : &kFileTemplate;
        if (Ui_DialogBoxParam(shown, owner, fileProc, reinterpret_cast<UiLParam>(&s)) != 1)
            return 0;
    }
    if (s.chosen.empty() || s.chosen.front().empty())
        return 0;
    // In this mode the packed form is used even for one file, so the caller finds a second zero
    // after the path.
    if (several(s))
        return packSelection(s.chosen, out, size);
    Str_CopyN(out, s.chosen.front().c_str(), size);
    return 1;
}

// The single-choice template. It is static, so the pointer stays valid for the life of the
// program.
const UiDlgTemplate* Ui_FileChooserTemplate() { return &kFileTemplate; }
