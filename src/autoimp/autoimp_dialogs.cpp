// The AutoImport wizard's pages: the job folder with the scan choices, the files with their
// types, formats and import marks, the Gerber format of one file, and the pairing of aperture
// files with Gerber files. The pages edit the job in place (the pairing page a copy of it).
#include "autoimp/autoimp_dialogs.h"

#include <cstring>
#include <strings.h>

#include "autoimp/internal/autoimp_internal.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_folder.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_scroll.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"

namespace {

// Runs the pages as four modal dialogs, each with its own template and message procedure. An entry
// function passes a pointer to its record, file entry or run state as the dialog's start
// parameter; the procedure stores it as the window's user data on kWmInitDialog and fetches it
// again for later messages. The number given to Ui_EndDialog travels back through the entry
// function, which maps anything unexpected to cancel. The files page shows a window of ten rows
// over the job's list and opens the format page for a single row. The pairing page turns list
// positions back into files through index tables rebuilt with the lists.
constexpr int kMsgAutoImportAssign = 750;

// kDirEnglish and kDirMetric must stay neighbours, because Ui_CheckRadioButton is given the pair
// as a first-to-last id range.
enum DirectoryIds : int {
    kDirEdit = 1152, kDirScanEach = 1200, kDirEnglish = 1201, kDirMetric = 1202, kDirNext = 1203, kDirFinish = 1204,
    kDirCancel = 2, kDirBrowse = 1037, kDirText1 = 1100, kDirText2 = 1101, kDirLabel = 1102,
};

const UiDlgItem kDirectoryItems[] = {
    {kDirText1, UiCtlKind::Text, "Select the directory where the data files of your job are located.", 8, 8, 420, 18},
    {kDirText2, UiCtlKind::Text, "All of the data files in your job must be contained in the same directory.", 8, 28,
     420, 18},
    {kDirLabel, UiCtlKind::Text, "&Directory:", 8, 56, 80, 18},
    {kDirEdit, UiCtlKind::Edit, "", 92, 52, 260, 22, kUiDlgTabStop, 261},
    {kDirBrowse, UiCtlKind::Button, "&Browse...", 360, 52, 72, 24, kUiDlgTabStop},
    {kDirScanEach, UiCtlKind::Check, "Scan each Gerber", 8, 86, 200, 20, kUiDlgTabStop},
    {kDirEnglish, UiCtlKind::Radio, "English", 220, 86, 90, 20, kUiDlgGroup | kUiDlgTabStop},
    {kDirMetric, UiCtlKind::Radio, "Metric", 320, 86, 90, 20},
    {kDirNext, UiCtlKind::Button, "Next  >>", 200, 120, 72, 24, kUiDlgTabStop},
    {kDirFinish, UiCtlKind::Button, "Finish", 280, 120, 72, 24, kUiDlgTabStop},
    {kDirCancel, UiCtlKind::Button, "Cancel", 360, 120, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kDirectoryTemplate{"AIGetDirectory", "AutoImport Directory", 440, 152, kDirFinish, kDirectoryItems,
                                       static_cast<int>(sizeof kDirectoryItems / sizeof kDirectoryItems[0])};

// The four row blocks start at multiples of ten and hold kRows ids each, so mainProc gets the row
// as id % 10: 1023 is the format button of row 3. More than ten rows would make the blocks overlap
// and break that sum; kImport + kRows already ends right at kScroll.
enum MainIds : int {
    kRows = 10, kName = 1000, kType = 1010, kFormat = 1020, kImport = 1030, kScroll = 1040, kPrevious = 1052,
    kNext = 1053, kFinish = 1998, kCancel = 1999, kHeadName = 1060, kHeadType = 1061, kHeadFormat = 1062,
    kHeadImport = 1063,
};

// Builds the heading line, ten rows of four controls and the buttons. Rows are 26 units apart from
// y = 28, so the last ends near 288, just above the buttons at 300; a change to kRows or the row
// height must move the buttons and the template's height too.
std::vector<UiDlgItem> mainItems()
{
    std::vector<UiDlgItem> items = {
        {kHeadName, UiCtlKind::Text, "Filename", 8, 6, 150, 18},
        {kHeadType, UiCtlKind::Text, "Type", 166, 6, 150, 18},
        {kHeadFormat, UiCtlKind::Text, "Format", 324, 6, 150, 18},
        {kHeadImport, UiCtlKind::Text, "Import", 482, 6, 60, 18},
    };
    for (int i = 0; i < kRows; i++) {
        const int y = 28 + i * 26;
        items.push_back({kName + i, UiCtlKind::Text, "", 8, y + 2, 150, 20});
        items.push_back({kType + i, UiCtlKind::ComboList, "", 166, y, 150, 200, kUiDlgTabStop});
        items.push_back({kFormat + i, UiCtlKind::Button, "", 324, y, 150, 22, kUiDlgTabStop});
        items.push_back({kImport + i, UiCtlKind::Check, "", 500, y, 24, 22, kUiDlgTabStop});
    }
    // The bar spans exactly the rows' height, 26 * 10 = 260 units.
    items.push_back({kScroll, UiCtlKind::ScrollBar, "", 532, 28, 16, 26 * kRows, kUiDlgVertical});
    items.push_back({kPrevious, UiCtlKind::Button, "<< Previous", 160, 300, 90, 24, kUiDlgTabStop});
    items.push_back({kNext, UiCtlKind::Button, "Next  >>", 258, 300, 90, 24, kUiDlgTabStop});
    items.push_back({kFinish, UiCtlKind::Button, "Finish", 356, 300, 90, 24, kUiDlgTabStop});
    items.push_back({kCancel, UiCtlKind::Button, "Cancel", 454, 300, 90, 24, kUiDlgTabStop});
    return items;
}

// The vector has to outlive the dialogs and stay unchanged, since mainTemplate keeps a bare
// pointer to its elements.
const std::vector<UiDlgItem>& mainItemList()
{
    static const std::vector<UiDlgItem> items = mainItems(); // built once; the template is constant
    return items;
}

// Each radio pair uses consecutive ids, as formatProc passes it to Ui_CheckRadioButton as a range.
// In each pair the first button stands for 0 in the entry's format and the second for 1.
enum FormatIds : int {
    kAbsolute = 2618, kIncremental = 2619, kEnglish = 2620, kMetric = 2621, kLeading = 2622, kTrailing = 2623,
    kIntDigits = 2720, kDecDigits = 2721, kApplyAll = 3000, kOk = 1, kFmtCancel = 2,
};

const UiDlgItem kFormatItems[] = {
    {2690, UiCtlKind::Group, "Coordinates", 8, 4, 140, 68},
    {kAbsolute, UiCtlKind::Radio, "Absolute", 16, 22, 120, 20, kUiDlgGroup | kUiDlgTabStop},
    {kIncremental, UiCtlKind::Radio, "Incremental", 16, 44, 120, 20},
    {2691, UiCtlKind::Group, "Digits", 156, 4, 140, 68},
    {2692, UiCtlKind::Text, "Integer", 164, 22, 60, 18},
    {kIntDigits, UiCtlKind::ComboList, "", 230, 20, 56, 140, kUiDlgTabStop},
    {2693, UiCtlKind::Text, "Decimal", 164, 46, 60, 18},
    {kDecDigits, UiCtlKind::ComboList, "", 230, 44, 56, 140, kUiDlgTabStop},
    {2694, UiCtlKind::Group, "Zero suppression", 8, 78, 140, 68},
    {kLeading, UiCtlKind::Radio, "Leading", 16, 96, 120, 20, kUiDlgGroup | kUiDlgTabStop},
    {kTrailing, UiCtlKind::Radio, "Trailing", 16, 118, 120, 20},
    {2695, UiCtlKind::Group, "Units", 156, 78, 140, 68},
    {kEnglish, UiCtlKind::Radio, "English", 164, 96, 120, 20, kUiDlgGroup | kUiDlgTabStop},
    {kMetric, UiCtlKind::Radio, "Metric", 164, 118, 120, 20},
    {kApplyAll, UiCtlKind::Check, "Apply to All", 8, 156, 140, 20, kUiDlgTabStop},
    {kOk, UiCtlKind::Button, "OK", 144, 184, 72, 24, kUiDlgTabStop},
    {kFmtCancel, UiCtlKind::Button, "Cancel", 224, 184, 72, 24, kUiDlgTabStop},
};
const UiDlgTemplate kFormatTemplate{"AIGerberFmtDlg", "AutoImport : Gerber Format", 304, 216, kOk, kFormatItems,
                                    static_cast<int>(sizeof kFormatItems / sizeof kFormatItems[0])};

// The page's buttons reuse kPrevious, kFinish and kCancel of the files page, so a change of those
// ids reaches both templates and both procedures.
enum AssignIds : int { kApList = 2200, kGerberList = 2201, kAsgText1 = 2210, kAsgText2 = 2211, kAsgHead1 = 2212, kAsgHead2 = 2213 };

const UiDlgItem kAssignItems[] = {
    {kAsgText1, UiCtlKind::Text, "Assigning Aperture files", 8, 6, 400, 18},
    {kAsgText2, UiCtlKind::Text, "Select each aperture file.  Then select each Gerber file it maps to.", 8, 26, 440, 18},
    {kAsgHead1, UiCtlKind::Text, "Aperture files", 8, 50, 160, 18},
    {kAsgHead2, UiCtlKind::Text, "Gerber files\tMapped Aperture file", 180, 50, 280, 18},
    {kApList, UiCtlKind::List, "", 8, 70, 160, 200, kUiDlgTabStop},
    {kGerberList, UiCtlKind::List, "", 180, 70, 280, 200, kUiDlgTabStop},
    {kPrevious, UiCtlKind::Button, "<< Previous", 190, 280, 84, 24, kUiDlgTabStop},
    {kFinish, UiCtlKind::Button, "Finish", 282, 280, 84, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 374, 280, 84, 24, kUiDlgTabStop},
};
const UiDlgTemplate kAssignTemplate{"AutoImportAsgnDlg", "AutoImport: Assigning Aperture Files", 468, 312, kFinish,
                                    kAssignItems, static_cast<int>(sizeof kAssignItems / sizeof kAssignItems[0])};

// A range test that relies on the order of the type constants: the Gerber types must stay
// contiguous from kAiRs274d to kAiFire. The import selects its first pass by the same range.
bool isGerber(int32_t type) { return type >= kAiRs274d && type <= kAiFire; }
bool isApertureFile(int32_t type) { return type == kAiGap || type == kAiAperture; }

// Reads the caller's record into the controls at the start and writes it back only on Next, Finish
// or OK, so Cancel leaves the record as it was.
UiResult directoryProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        auto* rec = reinterpret_cast<AutoImpDirRecord*>(lParam);
        Ui_CenterWindow(d);
        Ui_SetDlgItemText(d, kDirEdit, rec->directory);
        Ui_CheckDlgButton(d, kDirScanEach, rec->scanEachGerber ? 1 : 0);
        Ui_CheckRadioButton(d, kDirEnglish, kDirMetric, rec->english ? kDirEnglish : kDirMetric);
        return 1;
    }
    // A message that arrives before the record is stored finds no user data and is left unhandled.
    auto* rec = reinterpret_cast<AutoImpDirRecord*>(Ui_GetUserData(d));
    if (message != kWmCommand || !rec)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kDirBrowse) {
        char folder[kAiDirectorySize] = "";
        // The chooser gets the edit's present text in the buffer, and the edit is replaced only if
        // a folder was chosen and its name is not empty.
        Ui_GetDlgItemText(d, kDirEdit, folder, sizeof folder);
        if (Ui_ChooseFolderSimple(d, folder) && folder[0])
            Ui_SetDlgItemText(d, kDirEdit, folder);
    } else if (id == kDirNext || id == kDirFinish || id == kIdOk) {
        Ui_GetDlgItemText(d, kDirEdit, rec->directory, sizeof rec->directory);
        rec->scanEachGerber = Ui_IsDlgButtonChecked(d, kDirScanEach) ? 1 : 0;
        rec->english = Ui_IsDlgButtonChecked(d, kDirEnglish) ? 1 : 0;
        // kIdOk is not Next, so it counts as Finish and stores 2.
        rec->button = id == kDirNext ? 1 : 2;
        Ui_EndDialog(d, 1);
    } else if (id == kDirCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// State of the files page while it is open. The job is borrowed, not copied, and top is the index
// of the file in the first row, so row i shows file top + i.
struct MainRun {
    AutoImpJob* job;
    UiScrollList scroll{};
    int top = 0;
};

// Redraws the visible rows from the job. With 12 files and top = 5, rows 0 to 6 show files 5 to
// 11, and rows 7 to 9 are disabled, blanked and set to type 0. It must run after each change to
// top, a type or a format, as the rows hold no data of their own.
void fillRows(UiWindow* d, MainRun* run)
{
    const AutoImpJob& job = *run->job;
    for (int i = 0; i < kRows; i++) {
        const size_t index = static_cast<size_t>(run->top + i);
        const bool has = index < job.files.size();
        for (int base : {kName, kType, kFormat, kImport})
            Ui_EnableDlgItem(d, base + i, has);
        const AutoImpFile* f = has ? &job.files[index] : nullptr;
        Ui_SetDlgItemText(d, kName + i, f ? AutoImp_FileName(f->path).c_str() : "");
        // The type number serves directly as the combo index, which holds because mainProc adds
        // the names in type order.
        Ui_SendDlgItem(d, kType + i, kCbSetCurSel, static_cast<UiWParam>(f ? f->type : 0), 0);
        Ui_SetDlgItemText(d, kFormat + i, f ? AutoImp_FormatText(job, *f).c_str() : "");
        Ui_CheckDlgButton(d, kImport + i, f && f->import ? 1 : 0);
    }
    // The count covers the whole job, not just the visible rows, and ignores the import marks.
    // Next needs two aperture files or more; with none or one there is no choice to pair.
    int apertures = 0;
    for (const AutoImpFile& f : job.files)
        apertures += isApertureFile(f.type) ? 1 : 0;
    Ui_EnableDlgItem(d, kNext, apertures > 1);
}

// Callback of the scroll helper. It finds the run through the window's user data, so that must be
// set before the scroll bar is created.
void scrolled(UiWindow* d, void*, int, int position, int)
{
    auto* run = reinterpret_cast<MainRun*>(Ui_GetUserData(d));
    if (run) {
        run->top = position;
        fillRows(d, run);
    }
}

// A type chosen in a row's combo; NC data not first detected as such becomes an Excellon drill
// file in the job's default units.
void typeChosen(MainRun* run, AutoImpFile* f, int type)
{
    f->type = type;
    if (type == kAiNcData && f->firstType != kAiNcData) {
        // The unit test gives 0 or 1, which is stored as the unit and also picks the digits: 3.3
        // for metric, 2.4 for English.
        const int metric = run->job->defaultFormat.units == 1;
        f->ncKind = kAiNcExcellon;
        f->ncMill = 0;
        f->format.units = metric;
        f->format.mode = 0;
        f->format.zeroSuppression = 1;
        f->format.integerDigits = metric ? 3 : 2;
        f->format.decimalDigits = metric ? 3 : 4;
    } else if (type == f->firstType) {
        f->format = f->formatAsDetected;
    }
}

// A row whose combo shows another type than its entry takes it (a selection whose change
// notification did not arrive, as when a macro sets the selection).
void syncTypes(UiWindow* d, MainRun* run)
{
    for (int i = 0; i < kRows; i++) {
        const size_t index = static_cast<size_t>(run->top + i);
        if (index >= run->job->files.size())
            break;
        const int shown = static_cast<int>(Ui_SendDlgItem(d, kType + i, kCbGetCurSel, 0, 0));
        // Rows that already agree must be skipped: typeChosen on an unchanged detected type would
        // put the detected format back over one set on the format page. A combo without a
        // selection gives a negative index and is skipped as well.
        if (shown >= 0 && shown < kAiTypeCount && shown != run->job->files[index].type)
            typeChosen(run, &run->job->files[index], shown);
    }
}

// Opens the format page for a row's file if its type has an editable format: the Gerber family and
// Excellon NC data. For other files the button does nothing. With "Apply to All" set, the accepted
// format goes to the other files of the same type, whether marked for import or not.
void formatCell(UiWindow* d, MainRun* run, AutoImpFile* f)
{
    if (!isGerber(f->type) && !(f->type == kAiNcData && f->ncKind == kAiNcExcellon))
        return;
    if (AutoImp_GerberFormatDialog(d, f) != 1 || !f->applyToAll)
        return;
    for (AutoImpFile& other : run->job->files) {
        if (&other == f || other.type != f->type)
            continue;
        // The format is copied whole, including the valid mark that formatProc has just set, so
        // aperturesDefined is saved and put back: it belongs to each file, not to the chosen
        // format.
        const int32_t apertures = other.format.aperturesDefined;
        other.format = f->format;
        other.format.aperturesDefined = apertures;
    }
}

UiResult mainProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        auto* run = reinterpret_cast<MainRun*>(lParam);
        Ui_CenterWindow(d);
        Ui_SetWindowText(d, (std::string("AutoImport - ") + run->job->directory).c_str());
        // Each of the ten combos gets the full type list in numeric order, making list index and
        // type number the same; fillRows, typeChosen and syncTypes depend on that.
        for (int i = 0; i < kRows; i++)
            for (int t = 0; t < kAiTypeCount; t++)
                Ui_SendDlgItem(d, kType + i, kCbAddString, 0, reinterpret_cast<UiLParam>(AutoImp_TypeName(t)));
        // The range is the number of files and the page is kRows; later moves come back through
        // scrolled.
        Ui_ScrollCreate(&run->scroll, d, kScroll, kSbCtl, 0, kRows, static_cast<int>(run->job->files.size()), nullptr,
                        scrolled);
        fillRows(d, run);
        return 1;
    }
    auto* run = reinterpret_cast<MainRun*>(Ui_GetUserData(d));
    if (!run)
        return 0;
    if (message == kWmVScroll)
        return Ui_ScrollOnMessage(&run->scroll, d, message, wParam, reinterpret_cast<UiWindow*>(lParam));
    if (message == kWmMouseWheel) {
        // The wheel over the rows scrolls them as over the scroll bar: three files a notch.
        Ui_SendMessage(Ui_GetDlgItem(d, kScroll), message, wParam, lParam);
        return 1;
    }
    if (message != kWmCommand)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    // Computed for any command id, so the value means something only if the id lies in a row
    // block; the next line checks that. For id 1034 with top = 5, the row is 4 and the file is 9.
    const size_t row = static_cast<size_t>(run->top + (id % 10));
    // f stays null for ids outside 1000 to 1039 and for rows past the end of the list, which is
    // why the row branches below test it first.
    AutoImpFile* f = id >= kName && id < kImport + kRows && row < run->job->files.size() ? &run->job->files[row] : nullptr;
    if (f && id >= kType && id < kType + kRows && Ui_ParamHigh(wParam) == kCbnSelChange) {
        typeChosen(run, f, static_cast<int>(Ui_SendDlgItem(d, id, kCbGetCurSel, 0, 0)));
        // A new type can change the format text and the number of aperture files, so the rows and
        // the Next button are refreshed.
        fillRows(d, run);
    } else if (f && id >= kFormat && id < kFormat + kRows) {
        formatCell(d, run, f);
        fillRows(d, run);
    } else if (f && id >= kImport && id < kImport + kRows) {
        f->import = Ui_IsDlgButtonChecked(d, id) ? 1 : 0;
    } else if (id == kPrevious || id == kNext || id == kFinish || id == kCancel || id == kIdCancel) {
        // Done before closing, while the combos can still be read, and for Cancel too. Earlier
        // edits are in the job already, whichever button ends the page.
        syncTypes(d, run);
        Ui_EndDialog(d, id == kPrevious ? 2 : id == kNext ? 1 : id == kFinish ? 4 : 3);
    }
    return 1;
}

// Fills a combo with count consecutive numbers from first and selects by index, not by value. A
// selection outside the list is ignored and leaves the combo without one.
void fillDigits(UiWindow* d, int id, int first, int count, int selection)
{
    for (int i = 0; i < count; i++) {
        const std::string text = std::to_string(first + i);
        Ui_SendDlgItem(d, id, kCbAddString, 0, reinterpret_cast<UiLParam>(text.c_str()));
    }
    if (selection >= 0 && selection < count)
        Ui_SendDlgItem(d, id, kCbSetCurSel, static_cast<UiWParam>(selection), 0);
}

// Works on the file entry itself. Until OK only applyToAll is touched; it is cleared at the start
// so that an earlier "Apply to All" cannot carry over when the page is cancelled.
UiResult formatProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        auto* f = reinterpret_cast<AutoImpFile*>(lParam);
        f->applyToAll = 0;
        Ui_CenterWindow(d);
        // The integer list runs from 1 to 6, so 3 digits are index 2 and OK adds the 1 again; the
        // decimal list runs from 0 to 6, where index and number agree.
        fillDigits(d, kIntDigits, 1, 6, f->format.integerDigits - 1);
        fillDigits(d, kDecDigits, 0, 7, f->format.decimalDigits);
        Ui_CheckRadioButton(d, kEnglish, kMetric, f->format.units != 0 ? kMetric : kEnglish);
        Ui_CheckRadioButton(d, kLeading, kTrailing, f->format.zeroSuppression != 0 ? kTrailing : kLeading);
        Ui_CheckRadioButton(d, kAbsolute, kIncremental, f->format.mode != 0 ? kIncremental : kAbsolute);
        return 1;
    }
    auto* f = reinterpret_cast<AutoImpFile*>(Ui_GetUserData(d));
    if (message != kWmCommand || !f)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kOk || id == kIdOk) {
        f->applyToAll = Ui_IsDlgButtonChecked(d, kApplyAll) ? 1 : 0;
        f->format.units = Ui_IsDlgButtonChecked(d, kEnglish) ? 0 : 1;
        f->format.zeroSuppression = Ui_IsDlgButtonChecked(d, kLeading) ? 0 : 1;
        f->format.mode = Ui_IsDlgButtonChecked(d, kAbsolute) ? 0 : 1;
        f->format.integerDigits = static_cast<int32_t>(Ui_SendDlgItem(d, kIntDigits, kCbGetCurSel, 0, 0)) + 1;
        f->format.decimalDigits = static_cast<int32_t>(Ui_SendDlgItem(d, kDecDigits, kCbGetCurSel, 0, 0));
        // Marks the format as usable: the Gerber import takes a file's digits, mode, zeros and
        // units only if valid is set, and otherwise keeps those of the settings.
        f->format.valid = 1;
        Ui_EndDialog(d, 1);
    } else if (id == kFmtCancel || id == kIdCancel) {
        Ui_EndDialog(d, 0);
    }
    return 1;
}

// State of the pairing page. Changes go to the copy, and the chosen aperture file is kept as a
// path, which stays good when the lists are refilled.
struct AssignRun {
    std::vector<AutoImpFile> copy;
    std::vector<size_t> apertureRows; // copy index of each list row after "None"
    std::vector<size_t> gerberRows;
    std::string current; // the aperture file chosen; empty for None
};

// The tab parts the Gerber name from its aperture file, matching the tab in the column heading; an
// unpaired file ends after the tab.
std::string gerberRowText(const AutoImpFile& f)
{
    return AutoImp_FileName(f.path) + "\t" + (f.mappedAperture.empty() ? "" : AutoImp_FileName(f.mappedAperture));
}

// Rebuilds both lists together with their index tables, which must be filled in step with the
// rows. For files Gerber, aperture, aperture, Gerber, all marked for import, apertureRows is {1,
// 2} and gerberRows is {0, 3}. Gerber files not marked for import are not listed.
void fillAssign(UiWindow* d, AssignRun* run)
{
    Ui_SendDlgItem(d, kApList, kLbResetContent, 0, 0);
    Ui_SendDlgItem(d, kGerberList, kLbResetContent, 0, 0);
    Ui_SendDlgItem(d, kApList, kLbAddString, 0, reinterpret_cast<UiLParam>("None"));
    run->apertureRows.clear();
    run->gerberRows.clear();
    for (size_t i = 0; i < run->copy.size(); i++) {
        const AutoImpFile& f = run->copy[i];
        if (isApertureFile(f.type)) {
            run->apertureRows.push_back(i);
            Ui_SendDlgItem(d, kApList, kLbAddString, 0, reinterpret_cast<UiLParam>(AutoImp_FileName(f.path).c_str()));
        } else if (isGerber(f.type) && f.import) {
            run->gerberRows.push_back(i);
            const std::string text = gerberRowText(f);
            Ui_SendDlgItem(d, kGerberList, kLbAddString, 0, reinterpret_cast<UiLParam>(text.c_str()));
        }
    }
}

UiResult assignProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(d, lParam);
        Ui_CenterWindow(d);
        fillAssign(d, reinterpret_cast<AssignRun*>(lParam));
        return 1;
    }
    auto* run = reinterpret_cast<AssignRun*>(Ui_GetUserData(d));
    if (message != kWmCommand || !run)
        return 0;
    const int id = static_cast<int>(Ui_ParamLow(wParam));
    if (id == kApList && Ui_ParamHigh(wParam) == kLbnSelChange) {
        const int sel = static_cast<int>(Ui_SendDlgItem(d, kApList, kLbGetCurSel, 0, 0));
        // Row 0 is "None", so list row n belongs to apertureRows[n - 1]. "None" and a missing
        // selection both give an empty path.
        run->current = sel > 0 && static_cast<size_t>(sel) <= run->apertureRows.size()
                           ? run->copy[run->apertureRows[static_cast<size_t>(sel - 1)]].path
                           : "";
    } else if (id == kGerberList && Ui_ParamHigh(wParam) == kLbnSelChange) {
        const int sel = static_cast<int>(Ui_SendDlgItem(d, kGerberList, kLbGetCurSel, 0, 0));
        if (sel >= 0 && static_cast<size_t>(sel) < run->gerberRows.size()) {
            // A click on a Gerber file pairs it at once with the aperture file chosen before, or
            // removes its pairing when that is "None". The refill shows the result, and current
            // survives it, so several Gerber files can be clicked in turn for one aperture file.
            run->copy[run->gerberRows[static_cast<size_t>(sel)]].mappedAperture = run->current;
            fillAssign(d, run);
        }
    } else if (id == kFinish) {
        bool unmapped = false;
        for (const AutoImpFile& f : run->copy)
            unmapped = unmapped || (isGerber(f.type) && f.mappedAperture.empty());
        // The question appears only if a Gerber file has no aperture file; any answer but Yes
        // keeps the page open with the pairings made so far.
        if (unmapped && Ui_SystemMessageBox(d, Msg_GetText(kMsgAutoImportAssign, 2), Msg_GetText(kMsgAutoImportAssign, 1), kMbYesNo) != kIdYes)
            return 1;
        Ui_EndDialog(d, 1);
    } else if (id == kPrevious) {
        Ui_EndDialog(d, 2);
    } else if (id == kCancel || id == kIdCancel) {
        Ui_EndDialog(d, 3);
    }
    return 1;
}

} // namespace

int AutoImp_DirectoryDialog(UiWindow* parent, AutoImpDirRecord* record)
{
    return record && Ui_DialogBoxParam(&kDirectoryTemplate, parent, directoryProc, reinterpret_cast<UiLParam>(record)) == 1
               ? 1
               : 0;
}

namespace {

// Built on first use, since its items come from a vector computed at run time; the other three
// templates are plain constants.
const UiDlgTemplate& mainTemplate()
{
    static const UiDlgTemplate kMainTemplate{"AIMainDlg", "AutoImport", 556, 332, kFinish, mainItemList().data(),
                                             static_cast<int>(mainItemList().size())};
    return kMainTemplate;
}

} // namespace

const UiDlgTemplate* AutoImp_DialogTemplate(int index)
{
    switch (index) {
    case 0: return &kDirectoryTemplate;
    case 1: return &mainTemplate();
    case 2: return &kFormatTemplate;
    case 3: return &kAssignTemplate;
    default: return nullptr;
    }
}

// Needs a job, as the page reads it without a test. The run lives on this stack frame, which is
// enough because the call returns only after the dialog has ended.
int AutoImp_MainDialog(UiWindow* parent, AutoImpJob* job)
{
    MainRun run;
    run.job = job;
    const UiResult r = Ui_DialogBoxParam(&mainTemplate(), parent, mainProc, reinterpret_cast<UiLParam>(&run));
    // Comes after the dialog has closed, as its messages use the scroll state until then, and runs
    // for every result.
    Ui_ScrollFreeAll(&run.scroll);
    // A result outside 1 to 4 is reported as 3, cancel.
    return r >= 1 && r <= 4 ? static_cast<int>(r) : 3;
}

// A null entry gives 0 without opening the page; formatCell acts on "Apply to All" only after a 1.
int AutoImp_GerberFormatDialog(UiWindow* parent, AutoImpFile* file)
{
    return file && Ui_DialogBoxParam(&kFormatTemplate, parent, formatProc, reinterpret_cast<UiLParam>(file)) == 1 ? 1 : 0;
}

// Lets the page work on a copy of the job's files, so Previous and Cancel drop the pairings made
// there.
int AutoImp_AssignDialog(UiWindow* parent, AutoImpJob* job)
{
    AssignRun run;
    run.copy = job->files;
    const UiResult r = Ui_DialogBoxParam(&kAssignTemplate, parent, assignProc, reinterpret_cast<UiLParam>(&run));
    if (r == 1)
        for (size_t i = 0; i < job->files.size() && i < run.copy.size(); i++)
            if (isGerber(job->files[i].type))
                job->files[i].mappedAperture = run.copy[i].mappedAperture;
    return r == 1 || r == 2 ? static_cast<int>(r) : 3;
}
