// Recognition of NC files for the automatic import: SM1000/SM3000 first, then Excellon.
#include <cstdio>
#include <cstring>

#include "nc/files/exc_read.h"
#include "nc/files/sm_read.h"
#include "platform/os/os_path.h"

namespace {

// SM: a version line, then milling codes until M20 or M30.
bool smTest(NcTextSource& source, int* kind, int* units, int* milling)
{
    // A version of 0 ends the test before an output is written, so the caller's units are still
    // intact for the Excellon test that follows.
    const int32_t version = Sm_ReadVersion(source);
    if (version == 0)
        return false;
    *units = 1;
    *milling = 0;
    char line[kNcLineSize];
    // The version read has moved through the source; the scan for milling codes starts again at
    // the top.
    source.Rewind();
    while (NcFile_ReadLine(source, line)) {
        int pos = 0;
        NcWord w;
        bool end = false;
        while (NcFile_ParseWord(line, &pos, "XYIJAF", 5, &w)) {
            if (w.letter == ',')
                break;
            // One such code anywhere before the end is enough to set the flag, and nothing clears
            // it again.
            if (w.letter == 'G' && w.kind == kNcInteger &&
                ((w.value >= 1 && w.value <= 3) || w.value == 11 || (w.value >= 40 && w.value <= 42) ||
                 (w.value >= 45 && w.value <= 50)))
                *milling = 1;
            if (w.letter == 'M' && w.kind == kNcInteger && (w.value == 20 || w.value == 30))
                end = true;
        }
        // Tested after the whole line is parsed, so a milling code behind M30 on the same line
        // still counts.
        if (end)
            break;
    }
    *kind = version == 1000 ? 6 : 7;
    return true;
}

bool excellonTest(NcTextSource& source, int* units, int* zeros, int* milling)
{
    ExcHeader h;
    // The incoming units choose the starting format: 3 and 3 digits for units 1, otherwise 2 and
    // 4. The units handed back come from the format as it stands after the header.
    h.format = NcFile_MakeFormat(*units == 1 ? 1 : 0, 1, *units == 1 ? 3 : 2, *units == 1 ? 3 : 4);
    const int ended = Exc_ReadHeader(nullptr, nullptr, 1, &h, source);
    *milling = 0;
    *zeros = h.zeroGiven ? h.format.zeros : 1;
    *units = h.format.unit == kNcFileMm ? 1 : 0;
    bool bad = false, tool = false, x = false, y = false;
    char line[kNcLineSize];
    while (!bad && NcFile_ReadLine(source, line)) {
        int pos = 0;
        NcWord w;
        bool stop = false;
        while (!stop && NcFile_ParseWord(line, &pos, "XYIJAF", h.format.padDigits, &w)) {
            switch (w.letter) {
            case '%':
            case 'H':
            case 'I':
            case 'J':
            case 'Z':
                break;
            case ',':
            case '/':
                stop = true;
                break;
            case 'A': case 'B': case 'C': case 'F': case 'N': case 'P': case 'R': case 'S':
                // Plain assignment cannot lose an earlier failure, because both loops stop as soon
                // as bad is set.
                bad = w.kind == kNcNoValue;
                break;
            case 'G':
                bad = w.kind == kNcNoValue;
                if (w.kind == kNcInteger && w.value == 0)
                    *milling = 1;
                break;
            case 'M':
                bad = w.kind == kNcNoValue;
                // M00 and M30 decide the result at once and later lines are not looked at. Another
                // M code only skips the rest of its line.
                if (w.kind == kNcInteger && (w.value == 0 || w.value == 30))
                    return !bad && (ended || (tool && x && y));
                stop = true;
                break;
            case 'T':
                tool = tool || w.kind != kNcNoValue;
                break;
            case 'X':
            case 'Y':
                (w.letter == 'X' ? x : y) = true;
                // Without a zero setting in the header the coordinates decide: the last one whose
                // form is not 2 wins.
                if (!h.zeroGiven && w.zeroForm != 2)
                    *zeros = w.zeroForm;
                break;
            default:
                // A letter outside the cases above, such as D, rejects the whole file.
                bad = true;
                break;
            }
            stop = stop || bad;
        }
    }
    // A file without a completed header needs a tool word with a value, an X and a Y: T01 followed
    // by X and Y words passes, T01 with X words alone does not. The end of the file is judged like
    // M30.
    return !bad && (ended || (tool && x && y));
}

} // namespace

int NcFile_RecogniseSource(NcTextSource& source, int* kind, int* units, int* zeros, int* milling)
{
    // Work on local copies, so that a file neither test accepts leaves the caller's values
    // untouched.
    int k = 0, u = units ? *units : 0, z = 1, m = 0;
    int found = 0;
    if (smTest(source, &k, &u, &m)) {
        found = 1;
    } else {
        source.Rewind();
        if (excellonTest(source, &u, &z, &m)) {
            k = 5;
            found = 1;
        }
    }
    // Rewound whatever the result, so the caller can read the source from its start.
    source.Rewind();
    if (found) {
        if (kind)
            *kind = k;
        if (units)
            *units = u;
        if (zeros)
            *zeros = z;
        if (milling)
            *milling = m;
    }
    return found;
}

int NcFile_Recognise(const char* path, int* kind, int* units, int* zeros, int* milling)
{
    FILE* f = Os_OpenRegularFile(path);
    if (!f)
        return 0;
    NcTextSource source(f);
    const int r = NcFile_RecogniseSource(source, kind, units, zeros, milling);
    std::fclose(f);
    return r;
}
