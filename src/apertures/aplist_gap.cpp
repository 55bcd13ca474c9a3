// GAP aperture files: version 3 written; versions 1, 2 and 3 read.
#include "apertures/aplist_gap.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "apertures/internal/ap_service_defaults.h"
#include "apertures/internal/aplist_read.h"
#include "apertures/internal/aplist_scan.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "platform/os/os_path.h"

namespace {

// Reads and writes aperture tables as GAP text. Reading a file loads it together with a macro
// library of the same name, and the version in the title then picks the path. Version 1 is read
// line by line into the existing table. Versions 2 and 3 pass the library section first, then
// clear the table and read its records. Writing builds the whole text in memory, in the order in
// which the reader expects it, before the file on disk is touched.
constexpr int kGapModule = 409;
constexpr size_t kCommentLine = 512;
constexpr size_t kVersion1Line = 200;
constexpr int kWordSize = 128;

// The place in this list is the unit number, both when writing and when reading. The last one, 3,
// is also the fallback for a unit that is unknown or not given.
const char* const kUnitWords[4] = {"Mills", "Millimeters", "Inches", "DataBase"};

// A line without a word gives an empty string, which matches none of the keywords it is compared
// with.
std::string firstWord(std::string_view line)
{
    ApScan scan(line);
    char word[kWordSize];
    return scan.Word(word, sizeof word) ? std::string(word) : std::string();
}

// Shape code of a version 1 word: 1 to 9, 0 for "----------", -1 for any other word.
int v1ShapeCode(const char* word)
{
    // The order matters: place plus one is the code, so SQUARE is 2 and OBLONG 9. The codes are
    // compared with kApTypeCustom and handed to Dcode_NewAperture as types, so they must keep
    // agreeing with the model's numbers.
    static const char* const names[9] = {"ROUND", "SQUARE", "RECTANGLE", "TARGET", "THERMAL",
                                         "CUSTOM", "DONUT", "OCTAGON", "OBLONG"};
    for (int i = 0; i < 9; ++i)
        if (ApList_EqualNoCase(word, names[i]))
            return i + 1;
    return std::string_view(word) == "----------" ? 0 : -1;
}

void warnOnce(Workspace* w, bool* warned, int number, const char* argument, int line)
{
    // The flag belongs to the caller and lasts for one reading, so a file with hundreds of unknown
    // shapes opens one box, which names the first of them.
    if (*warned)
        return;
    *warned = true;
    char text[512];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kGapModule, number), argument, line);
    Ap_Services().warningBox(w, text, Msg_GetText(kGapModule, 2));
}

// file value x factor + 0.5, cut toward zero, held inside the coordinate limit.
int32_t v1Length(double value, double factor)
{
    // 10 mils at a factor of 12700 give 127000.5 and then 127000. The limits are applied before
    // the cast, because converting a double outside the int32_t range is undefined.
    double v = value * factor + 0.5;
    if (v > 715000000.0)
        v = 715000000.0;
    if (v < -715000000.0)
        v = -715000000.0;
    return static_cast<int32_t>(v);
}

// Declared ahead because readV1Line calls it for the standard shapes.
void defineV1Sizes(Workspace* w, DcodeTable* t, int32_t index, int code, ApScan& scan);

// Lives for one reading of a version 1 file and carries what must be remembered from line to line.
struct V1State {
    bool macroWarned = false;
    bool shapeWarned = false;
    // Not owned. readVersion1 sets it before the first line, and readV1Line uses it without a null
    // test.
    GapBadDcodes* bad = nullptr;
};

// One "D<n> SHAPE ..." line; a D-code out of range is noted and the line skipped.
int readV1Line(Workspace* w, const std::string& line, int lineNumber, std::string_view library, V1State* state)
{
    DcodeTable* t = Dcode_TableOf(w);
    ApScan scan(line);
    char letter = 0;
    int32_t dcode = 0;
    char shape[kWordSize];
    if (!scan.Char(&letter) || !scan.Integer(&dcode))
        return kGapRead;
    const int32_t index = ApBase_DcodeNumberToIndex(dcode);
    // The number is tested before the shape, so a bad D-code is noted even when the rest of the
    // line could not be read.
    if (!Dcode_IsValidIndex(t, index)) {
        state->bad->Note(lineNumber, dcode);
        return kGapBadDcode;
    }
    if (!scan.Word(shape, sizeof shape))
        return kGapRead;
    const int code = v1ShapeCode(shape);
    // An unknown word brings a warning, while the dashes of an empty entry, code 0, are passed
    // over in silence below.
    if (code < 0) {
        warnOnce(w, &state->shapeWarned, 3, shape, lineNumber);
        return kGapRead;
    }
    if (code == 0)
        return kGapRead;
    if (code == kApTypeCustom) {
        char name[kWordSize] = "";
        scan.Word(name, sizeof name);
        // A custom shape has a name where the others have sizes, and the service defines it from
        // the library text. A result other than 1 leads to the warning, and reading goes on with
        // the next line.
        const bool defined = Ap_Services().defineFromMacroLibrary(w, library, name, index) == 1;
        if (!defined)
            warnOnce(w, &state->macroWarned, 1, name, lineNumber);
        return kGapRead;
    }
    defineV1Sizes(w, t, index, code, scan);
    return kGapRead;
}

// The four size columns of a standard shape; the aperture is kept only when it validates.
void defineV1Sizes(Workspace* w, DcodeTable* t, int32_t index, int code, ApScan& scan)
{
    double v[4] = {0, 0, 0, 0}; // X mils, X mm, Y mils, Y mm; missing fields stay 0
    for (double& value : v)
        if (!scan.Real(&value))
            break;
    int type = code;
    // A donut without an inner size is a round. This has to come before the next step, which goes
    // by type and not by code, so that the new type is the one it tests.
    if (type == 7 && v[2] == 0.0)
        type = kApTypeRound;
    // Round, square, target and octagon have one size, so X is copied over Y in both units.
    if (type == 1 || type == 2 || type == 4 || type == 8) {
        v[2] = v[0];
        v[3] = v[1];
    }
    // Each size stands in the file twice, and the machine unit picks the column. The factors
    // agree: 1 mil is 0.0254 mm, and 0.0254 x 500000 is 12700. Without settings the mils are used.
    const bool metric = w->settings && w->settings->machineUnit[0] == 1;
    const int32_t x = metric ? v1Length(v[1], 500000.0) : v1Length(v[0], 12700.0);
    const int32_t y = metric ? v1Length(v[3], 500000.0) : v1Length(v[2], 12700.0);
    Aperture* ap = Dcode_NewAperture(type, x, y, 0.0, nullptr, nullptr);
    // The aperture belongs to this function until Dcode_PutAt returns 1. If it does not validate
    // or is not accepted, it has to be deleted here or it would leak.
    if (ap && (!Ap_Validate(ap) || Dcode_PutAt(t, index, &ap) != 1))
        Ap_Delete(ap);
}

// Goes through the text twice: once to make sure that some line begins with "GAPFile", before
// anything is defined, and once from the top to read the D lines.
int readVersion1(Workspace* w, std::string_view text, std::string_view library, GapBadDcodes* bad)
{
    ApLineReader lines(text);
    std::string line;
    bool marked = false;
    while (!marked && lines.Next(&line, kVersion1Line))
        marked = ApList_EqualNoCase(firstWord(line), "GAPFile");
    if (!marked)
        return kGapBadFile;
    lines.Rewind();
    V1State state;
    state.bad = bad;
    // The caller's list may already hold entries, so the result depends on whether this reading
    // added one. Valid lines stay defined even when kGapBadDcode is returned.
    const int badBefore = bad->count;
    while (lines.Next(&line, kVersion1Line)) {
        if (line.empty() || line[0] == '!' || line[0] == 'G' || ApList_Upper(line[0]) != 'D')
            continue;
        readV1Line(w, line, lines.LineNumber(), library, &state);
    }
    return bad->count > badBefore ? kGapBadDcode : kGapRead;
}

// Without a reader of the section its lines are passed over up to "*END_CAP_LIBRARY".
void skipCapLibrary(ApLineReader* lines)
{
    // The end of the text ends the section too, so a missing end line is not reported.
    std::string line;
    while (lines->Next(&line, 1024))
        if (firstWord(line) == "*END_CAP_LIBRARY")
            return;
}

int readVersion2Or3(Workspace* w, ApLineReader* lines, int unit, GapBadDcodes* bad)
{
    std::string line;
    for (;;) {
        // The position is kept before each line, so that the service below is given the section
        // with its "*CAP_LIBRARY" line included.
        const size_t mark = lines->Position();
        if (!lines->Next(&line, 1024))
            return kGapBadFile;
        const std::string word = firstWord(line);
        if (word == "*CAP_LIBRARY") {
            // The table stays as it was when the library section is malformed: its records would
            // name definitions that were not read.
            size_t used = 0;
            lines->Seek(mark);
            if (Ap_Services().readCapLibrary(w, lines->Rest(), &used) != 1)
                return kGapBadFile;
            // used counts from the start of the section, which is why mark is added. Reading goes
            // on right behind the section.
            lines->Seek(mark + used);
        } else if (word == "*APERTURES2") {
            break;
        }
    }
    // The old table is cleared once "*APERTURES2" has been found; a file without that line returns
    // kGapBadFile and leaves the apertures as they were.
    Dcode_Clear(Dcode_TableOf(w));
    return Ap_ReadRecords(w, lines, unit, bad);
}

} // namespace

// Can write a library without definitions and nothing else: if the design has any, it returns 1
// and appends nothing. A design without a list gets a section with no name.
int Gap_WriteEmptyCapLibrary(Workspace* w, std::string* out)
{
    const CapDefList* defs = Obj_DesignCapDefs(w, 0);
    if (defs && defs->first)
        return 1;
    out->append("*CAP_LIBRARY ");
    out->append(defs ? defs->name : "");
    out->append("\n*END_CAP_LIBRARY\n\n");
    return 0;
}

int Gap_SkipCapLibrary(Workspace*, std::string_view section, size_t* used)
{
    ApLineReader lines(section);
    std::string header;
    // The header line is taken first, so the search for the end line starts with the content.
    lines.Next(&header, 1024);
    skipCapLibrary(&lines);
    *used = lines.Position();
    return 1;
}

void Gap_SkipComments(ApLineReader* lines)
{
    std::string line;
    for (;;) {
        // The position is kept so that the first line that is not a comment can be given back; the
        // caller still has to find the title in it.
        const size_t mark = lines->Position();
        if (!lines->Next(&line, kCommentLine))
            return;
        if (line.empty() || line[0] != '!') {
            lines->Seek(mark);
            return;
        }
    }
}

int Gap_ReadVersion(std::string_view text)
{
    ApScan scan(text);
    char word[kWordSize];
    int version = -1;
    bool marked = false;
    // The mark and the version may come in either order, and the scan ends once it has both.
    // "GAPFile Version 3.0" gives 3. If one of them is missing, the scan runs to the end of the
    // text and the result is -1.
    while ((version < 0 || !marked) && scan.Word(word, sizeof word)) {
        if (ApList_EqualNoCase(word, "GAPFile") || ApList_EqualNoCase(word, "GAPConv")) {
            marked = true;
        } else if (ApList_EqualNoCase(word, "Version")) {
            double value = 0;
            // The range test keeps the cast to int defined; a number outside it is treated as if
            // it had not been there.
            if (scan.Real(&value) && value > -1.0e9 && value < 1.0e9)
                version = static_cast<int>(value);
        }
    }
    return marked ? version : -1;
}

int Gap_ReadUnits(ApLineReader* lines)
{
    // The words are scanned on a view of the rest, so the reader itself does not move until
    // "Units:" is found. Without that word the result is 3 and the sections that follow can still
    // be read from here.
    const size_t mark = lines->Position();
    ApScan scan(lines->Rest());
    char word[kWordSize];
    while (scan.Word(word, sizeof word)) {
        if (std::string_view(word) != "Units:")
            continue;
        int unit = 3;
        // The comparison is exact, including case: "Inches" gives 2, while "inches" stays 3.
        if (scan.Word(word, sizeof word))
            for (int i = 0; i < 3; ++i)
                if (std::string_view(word) == kUnitWords[i])
                    unit = i;
        // The scan counts from mark, so the two are added to put the reader behind the unit word.
        lines->Seek(mark + scan.Position());
        std::string rest;
        lines->Next(&rest, 1024); // the rest of the "Units:" line
        return unit;
    }
    return 3;
}

int Gap_ReadText(Workspace* w, std::string_view text, std::string_view macroLibrary, GapBadDcodes* bad)
{
    if (!w || !Dcode_TableOf(w))
        return kGapBadFile;
    // A caller that does not want the list may pass null; the notes then go here, and the readers
    // need no null test.
    GapBadDcodes own;
    if (!bad)
        bad = &own;
    ApLineReader lines(text);
    Gap_SkipComments(&lines);
    const int version = Gap_ReadVersion(lines.Rest());
    // Version 1 gets the whole text and not the rest, so the line numbers in its warnings count
    // from the top of the file.
    if (version == 1)
        return readVersion1(w, text, macroLibrary, bad);
    if (version != 2 && version != 3)
        return kGapBadFile;
    std::string line;
    lines.Next(&line, 1024); // the rest of the title line
    // Version 2 is read without looking for a "Units:" line and takes the fallback 3.
    const int unit = version == 3 ? Gap_ReadUnits(&lines) : 3;
    return readVersion2Or3(w, &lines, unit, bad);
}

int Gap_ReadFile(Workspace* w, const char* path, GapBadDcodes* bad)
{
    std::string text;
    if (!ApList_LoadFile(path, &text))
        return kGapNoFile;
    std::string library;
    std::string libraryPath(path);
    const size_t slash = libraryPath.find_last_of('/');
    // The dot must lie in the file name itself: "dir/list.gap" becomes "dir/list.lib", but
    // "a.b/list" has no extension to cut and becomes "a.b/list.lib".
    const size_t dot = libraryPath.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        libraryPath.erase(dot);
    libraryPath += ".lib";
    ApList_LoadFile(libraryPath.c_str(), &library); // a missing library is an empty one
    return Gap_ReadText(w, text, library, bad);
}

bool Gap_WriteText(Workspace* w, std::string* out)
{
    const DcodeTable* t = Dcode_TableOf(w);
    if (!w || !t || !out)
        return false;
    // Without settings the text is written in unit 0 with a precision of 1000.
    const int unit = w->settings ? w->settings->unit : 0;
    const int precision = w->settings ? w->settings->precision : 1000;
    // Reading skips this line as a comment and takes the version from the title line after it.
    out->append("! GAPFile Version 3.0\n");
    out->append("GAPFile Version 3.0 aperture table of a Trazel design\n");
    out->append("' Trazel\n");
    out->append("Units: ");
    out->append(kUnitWords[unit >= 0 && unit <= 3 ? unit : 3]);
    out->append("\n");
    // The library must come before the apertures, because the reader stops looking for sections at
    // "*APERTURES2". On failure out already holds the title lines, so the caller must not use it.
    const int written = Ap_Services().writeCapLibrary(w, out);
    if (written != 0) {
        Ap_Services().warningBox(w, Msg_GetText(kGapModule, 5), "");
        return false;
    }
    // The count stands in the header before the records, hence this separate pass. highestDefined
    // is included and gaps are not counted: with entries 0, 2 and 5 defined the count is 3.
    int count = 0;
    for (int32_t i = 0; i <= t->highestDefined; ++i)
        count += Dcode_IsDefined(t, i) ? 1 : 0;
    char header[64];
    std::snprintf(header, sizeof header, "%s %d\n", "*APERTURES2", count);
    out->append(header);
    Ap_WriteRecords(out, t, unit, precision);
    out->append("*END_APERTURES\n\n");
    return true;
}

bool Gap_WriteFile(Workspace* w, const char* path)
{
    std::string text;
    // Gap_WriteText has shown its own warning when the library could not be written, so none is
    // added here.
    if (!Gap_WriteText(w, &text))
        return false;
    if (!path || !*path) {
        Ap_Services().warningBox(w, Msg_GetText(kGapModule, 4), "");
        return false;
    }
    // The list is replaced whole: a failed write leaves the previous file as it was.
    if (!Os_WriteFileAtomic(path, text.data(), text.size())) {
        // A device error or a full disk gets message 6; any other cause gets message 4, the same
        // as a missing path.
        Ap_Services().warningBox(w, Msg_GetText(kGapModule, errno == EIO || errno == ENOSPC ? 6 : 4), "");
        return false;
    }
    return true;
}
