// Aperture records: "<D-code>  <definition text>", the one-line form of GAP files and of the
// design file's "*APERTURES2" section.
#include <cstdio>
#include <string>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/aplist_gap.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "apertures/internal/aplist_read.h"
#include "apertures/internal/aplist_scan.h"
#include "model/aperture_base.h"

namespace {

// The limit counts a closing zero as a C buffer would, so 1023 characters of a line are kept and
// the rest of that line is dropped.
constexpr size_t kRecordLine = 1024;

// A record whose aperture cannot be made: the shape's text with the D-code in a warning box.
void warnCreate(Workspace* w, int32_t dcode, const char* error)
{
    char text[512];
    std::snprintf(text, sizeof text, "D%d: %s", static_cast<int>(dcode), error);
    Ap_Services().warningBox(w, text, "Error Creating Dcode");
}

// The aperture of the set at a valid index; the entry keeps its content when it cannot be made.
bool defineAt(Workspace* w, DcodeTable* t, int32_t index, const ApParamSet* set, char* error, int size)
{
    Aperture* ap = nullptr;
    if (!Ap_FromDefinition(w, set, &ap, error, size))
        return false;
    // Any answer but 1 means the table did not take the aperture, so it is deleted below.
    if (Dcode_PutAt(t, index, &ap) == 1)
        return true;
    Ap_Delete(ap);
    return false;
}

} // namespace

// Splits one line at the first blanks after the number: "12  abc" gives D-code 12 and the text
// "abc" for the parser. A blank line, a keyword, a number alone or one beyond 32 bits is no
// record. The D-code is stored even when the text fails to parse, so that the caller can name it.
int Ap_ReadRecordText(ApLineReader* lines, ApParamSet* set, int32_t* dcode, int unit, char* error, int size)
{
    std::string line;
    const size_t mark = lines->Position();
    if (!lines->Next(&line, kRecordLine))
        return -1;
    ApScan scan(line);
    int32_t number = 0;
    if (!scan.Integer(&number) || scan.Rest().empty()) {
        lines->Seek(mark); // not a record: the caller reads the end keyword itself
        return -1;
    }
    *dcode = number;
    const std::string rest(scan.Rest());
    if (ApText_ParseInUnit(set, rest.c_str(), unit))
        return 1;
    Str_CopyN(error, "Parse of data line failed.", size);
    return 0;
}

void GapBadDcodes::Note(int line, int32_t dcode)
{
    if (count++ == 0) {
        firstLine = line;
        firstDcode = dcode;
    }
}

int Ap_ReadRecords(Workspace* w, ApLineReader* lines, int unit, GapBadDcodes* bad)
{
    DcodeTable* t = Dcode_TableOf(w);
    bool failed = false;
    GapBadDcodes own;
    if (!bad)
        bad = &own;
    // A caller may pass the same `bad` to several reads, so the result compares against the count
    // on entry and speaks for this call alone.
    const int badBefore = bad->count;
    for (;;) {
        // Each record starts from a freshly reset set, so nothing of the previous aperture carries
        // over.
        ApParamSet set;
        ApText_Reset(&set);
        int32_t dcode = 0;
        char error[256] = "";
        const int got = Ap_ReadRecordText(lines, &set, &dcode, unit, error, sizeof error);
        if (got < 0)
            break;
        const int32_t index = ApBase_DcodeNumberToIndex(dcode);
        // The D-code is checked before the parse result: a bad D-code is noted as such even when
        // its text did not parse, and does not count as a failure.
        if (!Dcode_IsValidIndex(t, index)) {
            bad->Note(lines->LineNumber(), dcode);
            continue;
        }
        // A failed parse does not skip the record. The definition is still tried with what the set
        // holds, and the result is at least 1 either way.
        if (got == 0)
            failed = true;
        if (!defineAt(w, t, index, &set, error, sizeof error)) {
            warnCreate(w, dcode, error);
            failed = true;
        }
    }
    // Result 18 takes precedence over 1 when a read had both bad D-codes and failed records.
    if (bad->count > badBefore)
        return kGapBadDcode;
    return failed ? 1 : 0;
}

int Ap_ReadRecord(Workspace* w, ApLineReader* lines, int32_t* dcode)
{
    DcodeTable* t = Dcode_TableOf(w);
    ApParamSet set;
    ApText_Reset(&set);
    char error[256] = "";
    int32_t number = 0;
    // Unit 3 makes the lengths internal units. A missing record and a failed parse both give 1,
    // but only the missing record leaves the reader in front of its line. `dcode` is written on
    // success alone, and no box is shown here.
    if (Ap_ReadRecordText(lines, &set, &number, 3, error, sizeof error) != 1)
        return 1;
    const int32_t index = ApBase_DcodeNumberToIndex(number);
    if (!Dcode_IsValidIndex(t, index))
        return kGapBadDcode;
    if (!defineAt(w, t, index, &set, error, sizeof error))
        return 1;
    *dcode = number;
    return 0;
}

bool Ap_WriteRecords(std::string* out, const DcodeTable* table, int unit, int precision)
{
    // Records are appended, so text already in `out` stays in front of them.
    if (!out || !table)
        return false;
    for (int32_t i = 0; i <= table->highestDefined; ++i) {
        if (!Dcode_IsDefined(table, i))
            continue;
        char text[1024];
        Ap_DefinitionText(Dcode_GetAperture(table, i), text, sizeof text, unit, precision);
        // Large enough for the longest text: 1023 characters, a number of up to 11, two blanks,
        // the newline and the closing zero make 1038 bytes.
        char line[1100];
        std::snprintf(line, sizeof line, "%d  %s\n", static_cast<int>(ApBase_DcodeIndexToNumber(i)), text);
        out->append(line);
    }
    return true;
}
