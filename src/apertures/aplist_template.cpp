// Template-driven aperture lists: the template's keywords and formats, and matching list lines.
#include "apertures/aplist_template.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_remap.h"
#include "apertures/dcode_table.h"
#include "apertures/internal/aplist_scan.h"
#include "apertures/internal/aplist_template.h"
#include "model/aperture_base.h"
#include "model/units.h"

namespace {

constexpr int kTmplModule = 556;
constexpr int kBoxModule = 997;

// Shape indexes 0 to 29 in the order of their S_ and FMT_ keywords (8 is custom, FMT_ only).
const char* const kShapeKeys[kTmplShapes] = {
    "ROUND", "SQUARE", "RECTANGLE", "OBLONG", "DONUT", "TARGET", "THERMAL", "OCTAGON", "CUSTOM", "BULLET",
    "BUTTERFLY", "BUTTERFLY_SQUARE", "DIAMOND", "DONUT_SQUARE", "ELLIPSE", "HEXAGON", "HEXAGON_HORIZ",
    "HEXAGON_VERT", "MOIRE", "OCTAGON_IRR", "RECTANGLE_ROUNDED", "RECTANGLE_CHAMFERED", "THERMAL_ROUND_SQEND",
    "THERMAL_ROUND_RNDEND", "THERMAL_SQUARE_OPENC", "THERMAL_SQUARE_CLOSC", "THERMAL_SQ_RND", "THERMAL_RECT_OPENC",
    "THERMAL_RECT_CLOSC", "TRIANGLE"};
// Both tables share one index: 0 mil, 1 mm, 2 inch, 3 cm. ApTmpl_Length switches on the same
// numbers, so 3 is centimetres here and not the internal units of the other list formats.
const char* const kUnitKeys[4] = {"U_MIL", "U_MM", "U_INCH", "U_CM"};
const char* const kUnitNames[4] = {"MILS", "MM", "INCH", "CM"};

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = ApList_Upper(c);
    return out;
}


// Adds to the set, so a repeated keyword extends it. Without `codes` each character that is not a
// blank is taken as it stands; a space or tab can be given only by its code: "9 32" adds both.
void addCharacters(std::string* set, std::string_view value, bool codes)
{
    ApScan scan(value);
    if (!codes) {
        for (char c : value)
            if (!ApList_IsBlank(c))
                set->push_back(c);
        return;
    }
    int32_t code = 0;
    // Codes outside 1 to 255 are passed over, and the first item that is no whole number ends the
    // list.
    while (scan.Integer(&code))
        if (code > 0 && code < 256)
            set->push_back(static_cast<char>(code));
}

// "IF UNIT=U_MM": the format list the following formats go to.
void applyIf(ApTemplate* t, std::string_view value)
{
    const std::string v = upper(value);
    // The key may stand anywhere in the value: "UNIT=U_MM" gives 1. If none is found the formats
    // keep going to the list chosen before.
    for (int u = 0; u < 4; ++u)
        if (v.find(kUnitKeys[u]) != std::string::npos)
            t->addTo = u;
}

// `key` comes in upper case and `rest` is what follows it on the line. The keywords with a meaning
// of their own are tried first; whatever remains is offered to ApTmpl_AddFormat as a format, and
// its false makes ApTmpl_Parse log the line.
bool applyKeyword(ApTemplate* t, const std::string& key, std::string_view line, std::string_view rest, int number,
                  std::vector<std::string>* log)
{
    ApScan scan(rest);
    char word[kTmplWord] = "";
    scan.Word(word, sizeof word);
    if (key == "NAME") Str_CopyN(t->name, word, sizeof t->name);
    else if (key == "FILE_EXTENSION") Str_CopyN(t->extension, word, sizeof t->extension);
    else if (key == "VERSION") {
        // The keyword itself still counts as handled, but the log entry makes ApTmpl_Parse give up
        // the template at the end.
        if (std::atoi(word) != 1)
            ApTmpl_Log(log, number, Msg_GetText(kTmplModule, 5), line);
    } else if (key == "HEADER") t->header = std::atoi(word);
    else if (key == "UNIT") {
        for (int u = 0; u < 4; ++u)
            if (ApList_EqualNoCase(word, kUnitNames[u]))
                t->unit = u;
    } else if (key == "SCALE") {
        double v = 1.0;
        // A second scan is needed because the first has already moved past the value. Text that is
        // no number leaves the scale unchanged.
        ApScan number_(rest);
        if (number_.Real(&v))
            t->scale = v;
    } else if (key == "DELIMITER" || key == "IGNORE_CHAR") addCharacters(&t->blanks, rest, false);
    else if (key == "NPDELIMITER" || key == "NPIGNORE_CHAR") addCharacters(&t->blanks, rest, true);
    else if (key == "ENDOFLINE") addCharacters(&t->lineEnds, rest, false);
    else if (key == "CONCAT") addCharacters(&t->concat, rest, false);
    else if (key == "MULT_DEFS_PER_LINE") t->multiple = true;
    else if (key == "IF") applyIf(t, rest);
    else if (key.rfind("S_", 0) == 0 && ApTmpl_ShapeIndex(key.substr(2)) >= 0) t->shapeWords.push_back({word, ApTmpl_ShapeIndex(key.substr(2))});
    else if (ApTmpl_ShapeIndex(key) < 0 && (key == "U_MIL" || key == "U_MM" || key == "U_INCH" || key == "U_CM")) {
        // Pairs the word used in the lists with a unit index, so the word given after U_INCH is
        // stored with 2.
        for (int u = 0; u < 4; ++u)
            if (key == kUnitKeys[u])
                t->unitWords.push_back({word, u});
    } else
        return ApTmpl_AddFormat(t, key, rest, number, line, log);
    return true;
}

} // namespace

// Compares exactly, so the key must already be in upper case and without its prefix: "SQUARE"
// gives 1, "S_SQUARE" gives -1.
int ApTmpl_ShapeIndex(std::string_view key)
{
    for (int i = 0; i < kTmplShapes; ++i)
        if (key == kShapeKeys[i])
            return i;
    return -1;
}

void ApTmpl_Log(std::vector<std::string>* log, int line, const char* message, std::string_view text)
{
    char head[600];
    // Only the message goes through the fixed buffer. The template line is appended as a string,
    // so its length does not matter.
    std::snprintf(head, sizeof head, "%s %d: %s \n", Msg_GetText(kTmplModule, 2), line, message);
    log->push_back(std::string(head) + std::string(text) + "\n");
}

// Reads the template to its end even after a problem, so that one pass logs all of them, and then
// returns null if there was any. A returned template belongs to the caller and is released with
// ApTmpl_Free.
ApTemplate* ApTmpl_Parse(std::string_view text, int plotUnit, std::vector<std::string>* log)
{
    auto* t = new ApTemplate;
    // The plot unit is only the default, mm for 1 and mil for anything else; a UNIT line in the
    // template replaces it.
    t->unit = plotUnit == 1 ? 1 : 0;
    ApLineReader lines(text);
    std::string line;
    // The log may already hold entries from elsewhere, so success is judged by whether it grew,
    // not by whether it is empty.
    const size_t before = log->size();
    while (lines.Next(&line, kTmplLine)) {
        const char first = ApList_FirstNonBlank(line);
        if (first == '\0' || first == '#')
            continue;
        ApScan scan(line);
        char key[kTmplWord];
        // Blank lines were passed over above, so there is always a word here and `key` gets
        // filled.
        scan.Word(key, sizeof key);
        const std::string k = upper(key);
        const std::string rest(scan.Rest());
        if (!applyKeyword(t, k, line, rest, lines.LineNumber(), log))
            ApTmpl_Log(log, lines.LineNumber(), Msg_GetText(kTmplModule, 11), line);
    }
    if (log->size() != before) {
        delete t;
        return nullptr;
    }
    ApTmpl_MoveCustomLast(t);
    return t;
}

// Their own captions: the script's boxes use catalogue 557/1 and 557/2 for theirs.
void ApTmpl_Note(Workspace* w, const char* text)
{
    Ap_Services().warningBox(w, text ? text : "", Msg_GetText(kBoxModule, 1));
}
bool ApTmpl_Ask(Workspace* w, const char* text)
{
    // Only the answer 10 counts as yes; any other way of closing the box is a no.
    return Ap_Services().askYesNo(w, text ? text : "", Msg_GetText(kBoxModule, 2)) == 10;
}

void ApTmpl_Free(ApTemplate* t) { delete t; }
const char* ApTmpl_Name(const ApTemplate* t) { return t ? t->name : ""; }

// The template's scale is applied first, and the unit is that of the template and not of the
// import.
int32_t ApTmpl_Length(const ApTemplate* t, int unit, double value)
{
    const double v = value * t->scale;
    switch (unit) {
    case 1: return Units_FromUser(v, 1);
    // In inch lists a value below 2 is taken as inches and a larger one as mils already: 0.05
    // becomes 50 mil, and 50 stays 50 mil. The test sees the scaled value.
    case 2: return Units_FromUser(v < 2.0 ? v * 1000.0 : v, 0);
    // Centimetres go through millimetres: 0.5 becomes 5 mm.
    case 3: return Units_FromUser(v * 10.0, 1);
    default: return Units_FromUser(v, 0);
    }
}
