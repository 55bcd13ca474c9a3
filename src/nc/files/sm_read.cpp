// The SM1000 and SM3000 reader.
#include "nc/files/sm_read.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "journal/undo_journal.h"
#include "model/units.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_element_order.h"
#include "ncdata/nc_tool_map.h"
#include "nc/files/nc_build.h"
#include "platform/os/svc_table.h"
#include "platform/os/os_path.h"

namespace {

// Catalogue section for this reader's texts; the number passed beside it picks the text within the
// section.
constexpr int kMsgNcImport = 740;

// The range is symmetric: the lowest result is -0x7fffffff, so a clamped value can be negated
// without overflow.
int32_t clampInt(int64_t v) { return static_cast<int32_t>(v > 0x7fffffff ? 0x7fffffff : v < -0x7fffffff ? -0x7fffffff : v); }

// A tool line's integer times its unit factor, saturated: a number of any length never overflows.
int32_t scaledInt(int64_t value, int64_t factor, int64_t divisor = 1)
{
    // Bounding comes before the multiplication. With the largest factor used here, 5000000, the
    // product stays near 1.1e16 and fits 64 bits; multiplying first could overflow on a long
    // number.
    const int64_t bounded = value > 0x7fffffff ? 0x7fffffff : value < -0x7fffffff ? -0x7fffffff : value;
    return clampInt(bounded * factor / divisor);
}

// A tool size in internal units; a negative one, or one beyond the range, is no size (the tool
// gets the default size) and the line is counted for the notice.
int32_t toolSize(double units, NcImportReport* report, const char* line)
{
    // The test is written as a negated range so that a NaN, which fails both comparisons, also
    // counts as a bad size.
    if (!(units >= 0 && units <= kUnitsLimit)) {
        NcReport_NoteLine(report, &NcImportReport::badSizes, line);
        return 0;
    }
    return static_cast<int32_t>(std::llround(units));
}

// The file's tool number does not address the table directly: the map answers the table number for
// it and the size, and the feeds, speed and hit limit go to that tool. Size 0 stands for a line
// that gave no usable size.
void defineTool(NcToolMap* map, int kind, int32_t number, int32_t size, int32_t in, int32_t out, int32_t rpm,
                int32_t hits)
{
    const int32_t n = NcToolMap_MapBySize(map, number, size < 0 ? 0 : size, kind);
    if (NcTool* t = NcTool_FindTool(map->table, n)) {
        NcTool_SetInfeed(t, in);
        NcTool_SetOutfeed(t, out);
        NcTool_SetRpm(t, rpm);
        NcTool_SetMaxHits(t, hits);
    }
}

// "1,2" style text of a point in millimetres with at most two decimals.
std::string pointText(NcBuildPoint p)
{
    // Internal units are 500000 to the millimetre, so 1500000 prints as "3.00".
    char text[64];
    std::snprintf(text, sizeof text, "%.2f:%.2f", p.x / 500000.0, p.y / 500000.0);
    return text;
}

// Decides whether a word makes its line count as unknown. It filters nothing: processBlock carries
// out the block either way, so a code added to the reader must be added here too or its lines show
// up in the notice.
bool acceptedWord(const NcWord& w)
{
    const bool hasValue = w.kind != kNcNoValue;
    const bool integer = w.kind == kNcInteger || (w.kind == kNcConverted && false);
    const int64_t v = w.value;
    switch (w.letter) {
    case 'D':
    case 'F':
    case 'X':
    case 'Y':
    case 'R':
        return hasValue;
    case 'H':
    case 'I':
    case 'J':
    case 'P':
    case 'Z':
        return true;
    case 'G':
        return integer && ((v >= 1 && v <= 3) || v == 6 || v == 11 || (v >= 40 && v <= 43) || (v >= 45 && v <= 50) ||
                           (v >= 80 && v <= 85) || v == 90 || v == 91);
    case 'M':
        return integer && ((v >= 20 && v <= 31) || v == 47 || v == 49 || v == 50 || v == 60 || v == 70 || v == 80 ||
                           v == 90 || (v >= 97 && v <= 99));
    case 'T':
    case 'W':
        return w.kind == kNcInteger;
    case 'V':
        return integer && (v == 1 || v == 2);
    case ',':
        return true;
    default:
        return false;
    }
}

// State of one reading, handed by reference through all block functions. The build context holds
// position, mode and pattern from block to block, while the word list is refilled for every block.
struct SmReader {
    Workspace* w;
    int kind;
    NcBuildContext c;
    NcImportFormat f;
    NcWordList words;
    NcImportReport* report;
    // Set by askOrStop and tested by readBody before the next line, so the current block is still
    // finished.
    bool stop = false;
    // The class of format from Sm_ReadVersion; it decides in readBody what a "$" line means.
    int32_t version = 0;
};

// What applyMotionWords found in a block. With repeat set, p belongs to the repeat codes and the
// build position has not been moved; otherwise X and Y went straight into the build context and p
// stays at its initial value.
struct BlockPoint {
    NcBuildPoint p;
    bool repeat = false;
    int gCode = -1;
};

// Works in two passes because X and Y may stand before the code that gives them their meaning, as
// in "X100Y200M50". The first pass looks for a repeat code, the second assigns the words.
BlockPoint applyMotionWords(SmReader& r)
{
    BlockPoint b;
    NcBuildContext* c = &r.c;
    for (const NcWord& wd : r.words.words) {
        const bool code = wd.kind == kNcInteger &&
                          ((wd.letter == 'M' && (wd.value == 50 || wd.value == 60 || wd.value == 70 || wd.value == 80 || wd.value == 90)) ||
                           (wd.letter == 'V' && (wd.value == 1 || wd.value == 2)) || wd.letter == 'W');
        if (code) {
            b.repeat = true;
            // The first repeat code fixes what a missing axis means: V continues from the current
            // position, W from the saved point, the M codes from zero. "X100M60" thus gives the
            // converted X with Y at 0.
            b.p = wd.letter == 'V' ? c->pos : wd.letter == 'W' ? c->saved : NcBuildPoint {};
            break;
        }
    }
    for (const NcWord& wd : r.words.words) {
        // Words already taken by an earlier step must not act a second time.
        if (wd.consumed)
            continue;
        switch (wd.letter) {
        case 'D':
            if (wd.kind == kNcConverted)
                NcBuild_SetPendingFillet(c, static_cast<int32_t>(wd.value));
            break;
        case 'F':
            if (wd.kind == kNcConverted) {
                c->feedRate = static_cast<int32_t>(wd.value);
                NcBuild_SetToolFeed(c, c->feedRate);
            }
            break;
        case 'G':
            if (wd.kind == kNcInteger) {
                // With several G codes in a block the last one wins.
                b.gCode = static_cast<int>(wd.value);
                // The slot start is marked in word order: in "X1Y1G85X2Y2" the first pair is
                // already set and the second is not. Moving this out of the loop would lose the
                // start point.
                if (wd.value == 85)
                    NcBuild_MarkSlotStart(c);
            }
            break;
        case 'X':
            if (wd.kind == kNcConverted) {
                if (b.repeat)
                    b.p.x = static_cast<int32_t>(wd.value);
                else
                    NcBuild_SetX(c, static_cast<int32_t>(wd.value));
            }
            break;
        case 'Y':
            if (wd.kind == kNcConverted) {
                if (b.repeat)
                    b.p.y = static_cast<int32_t>(wd.value);
                else
                    NcBuild_SetY(c, static_cast<int32_t>(wd.value));
            }
            break;
        default:
            break;
        }
    }
    return b;
}

// Turns a motion code into a build mode. Codes outside the table, and -1 for a block without a G
// code, leave mode and machine mode alone.
void applyGCode(SmReader& r, int gCode)
{
    static const int kModes[][2] = {{1, kNcModeLinear},      {2, kNcModeArcCw},       {3, kNcModeArcCcw},
                                    {45, kNcModeCircleInCcw}, {46, kNcModeCircleInCw}, {47, kNcModeCircleOutCcw},
                                    {48, kNcModeCircleOutCw}, {49, kNcModeRectRight},  {50, kNcModeRectLeft}};
    for (const auto& m : kModes)
        if (m[0] == gCode) {
            r.c.machineMode = kNcMachineMill;
            NcBuild_SetMode(&r.c, m[1]);
            return;
        }
}

// An OK/Cancel question; Cancel stops the reading after this block.
void askOrStop(SmReader& r, const char* text)
{
    // Under a running macro the question becomes a notice and the reading goes on, as if OK had
    // been pressed.
    if (NcReport_MacroRunning(r.w)) {
        NcReport_Add(r.report, "%s", text);
        return;
    }
    if (Ui_AskOkCancel(r.w, text, Msg_GetText(kMsgNcImport, 4)) != kUiOk)
        r.stop = true;
}

// Carries out the repeat codes after the block's own element is flushed. In order of precedence:
// an M50 to M90 code copies the pattern, a held dip mode places pins, and W alone repeats a hit in
// a row.
void applyRepeat(SmReader& r, const BlockPoint& b)
{
    NcBuildContext* c = &r.c;
    // A turn or mirror from an earlier block must not carry over into this one.
    NcBuild_SetOrientation(c, 0, 0, 0);
    bool del = false, ask = false, v1 = false, v2 = false, hasW = false;
    bool m60 = false, m70 = false, m80 = false, m90 = false;
    int64_t n = 0;
    for (NcWord& wd : r.words.words) {
        if (wd.consumed || wd.kind != kNcInteger)
            continue;
        if (wd.letter == 'M') {
            switch (wd.value) {
            case 30:
                // Deleting is only noted here and done at the very end, so a last copy line such
                // as "X100Y100M50M30" still has its pattern to copy.
                del = true;
                break;
            case 31:
                // Acts during the scan, hence before any copy or deletion asked for in the same
                // block.
                NcBuild_PushPattern(c);
                break;
            case 50:
                // Despite its name, ask means that a copy of the pattern is wanted; no question is
                // put to the user.
                ask = true;
                break;
            case 60:
                ask = m60 = true;
                break;
            case 70:
                ask = m70 = true;
                break;
            case 80:
                ask = m80 = true;
                break;
            case 90:
                ask = m90 = true;
                break;
            default:
                break;
            }
        } else if (wd.letter == 'V' && wd.value == 1) {
            v1 = true;
            NcBuild_SetMode(c, kNcModeDip);
            // V1 holds this point as the first corner; a later block with W gives the opposite one
            // and the pin count.
            c->firstPoint = b.p;
            c->firstPointSet = 1;
        } else if (wd.letter == 'V' && wd.value == 2) {
            // V2 saves the start point for a later W. It also suppresses a copy in this block and
            // cancels an M30 that stood before it.
            v2 = true;
            del = false;
            c->saved = b.p;
        } else if (wd.letter == 'W') {
            hasW = true;
            n = wd.value;
        }
    }
    const int32_t rows = clampInt(n > 10000 ? 10000 : n); // a damaged count must not fill the memory
    if (ask && !v2) {
        NcBuild_SetPatternRange(c);
        // M60 swaps the axes, and its combinations are tested before M60 alone, which would
        // otherwise hide them. With mirroring before swapping, M60 takes (2,1) to (2,-1) and then
        // (-1,2), a quarter turn counter-clockwise, matching the writer's smTurn.
        int swap = 0, mx = 0, my = 0;
        if (m60 && m70)
            swap = 1;
        else if (m60 && m80)
            swap = mx = my = 1;
        else if (m60 && m90)
            swap = mx = 1;
        else if (m60)
            swap = my = 1;
        else if (m70)
            mx = 1;
        else if (m80)
            my = 1;
        else if (m90)
            mx = my = 1;
        NcBuild_SetOrientation(c, swap, mx, my);
        if (hasW && rows >= 2) {
            // W counts the copies including both ends, so the distance is divided by one less:
            // from 0 to 3000 with W4 the step is 1000 and the copies land at 0, 1000, 2000 and
            // 3000. The division truncates, so the last copy can fall short by up to rows - 2
            // units. The 64-bit difference cannot overflow.
            const int64_t sx = (int64_t {b.p.x} - c->saved.x) / (rows - 1), sy = (int64_t {b.p.y} - c->saved.y) / (rows - 1);
            for (int32_t k = 0; k < rows && !c->repeatsCut; ++k)
                NcBuild_RepeatPattern(c, NcFile_Add(c->saved.x, k * sx), NcFile_Add(c->saved.y, k * sy));
        } else if (hasW) {
            // With a count below two there is no spacing to work out: one copy goes to the saved
            // point, and the block's own point is not used.
            NcBuild_RepeatPattern(c, c->saved.x, c->saved.y);
        } else {
            NcBuild_RepeatPattern(c, b.p.x, b.p.y);
        }
    } else if (c->mode == kNcModeDip) {
        if (v1) {
            // the first point is held
        } else if (hasW && rows > 1) {
            const NcBuildPoint f = c->firstPoint;
            const int64_t dx = int64_t {b.p.x} - f.x, dy = int64_t {b.p.y} - f.y;
            // ex and ey are the pin pitch if the pins run along X or along Y. The count is at
            // least 2 here, so the divisor is not zero.
            const int64_t ex = dx / (rows - 1), ey = dy / (rows - 1);
            // A fitting package has a row spacing of three pitches. For 7 pins with dx 3810000 and
            // dy 7620000, ey is 1270000 and equals dx/3, so g is 0 and the pins run along Y; h is
            // 1905000.
            const int64_t g = std::llabs(dx / 3 - ey), h = std::llabs(dy / 3 - ex);
            // The tolerance of 635 units is 0.00127 mm, enough for rounding in the coordinates.
            if (g < 635 || h < 635) {
                if (g < h) {
                    c->rowSpacing = clampInt(dx);
                    // The pitch is the mean of the two estimates, which differ by less than the
                    // tolerance in this branch.
                    c->pitch = clampInt((dx / 3 + ey) / 2);
                } else {
                    c->rowSpacing = clampInt(dy);
                    c->pitch = clampInt((ex + dy / 3) / 2);
                }
                c->pinCount = rows;
                c->pos = b.p;
                c->posSet = 1;
                NcBuild_Flush(c);
            } else {
                char text[kMsgBufferSize];
                Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcImport, 8), pointText(f).c_str(), pointText(b.p).c_str(),
                                  rows);
                askOrStop(r, text);
                // The points fit no package, so the held mode is dropped whatever the answer;
                // otherwise the next block would be read as its continuation.
                c->mode = kNcModeNone;
            }
            c->pos = b.p;
        } else if (hasW) {
            // A count of one or less gives no pitch to divide by, so this is reported instead of
            // placed.
            char text[kMsgBufferSize];
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcImport, 9), rows, pointText(c->firstPoint).c_str(),
                              pointText(b.p).c_str());
            askOrStop(r, text);
            c->mode = kNcModeNone;
            c->pos = b.p;
        } else {
            c->pinCount = 7;
            c->pos = b.p;
        }
    } else if (hasW) {
        const NcBuildPoint s = c->saved;
        c->pos = s;
        // processBlock cleared this flag and skipped its flush for a repeat block, so the position
        // has to be marked as set for the first hit to be written.
        c->posSet = 1;
        // This flush makes the hit at the saved point; the repeat adds the others. W5 from 0 to
        // 4000 gives one hit here and four more at steps of 1000.
        NcBuild_Flush(c);
        if (rows >= 2)
            NcBuild_RepeatHits(c, rows - 1, clampInt((int64_t {b.p.x} - s.x) / (rows - 1)),
                               clampInt((int64_t {b.p.y} - s.y) / (rows - 1)));
    }
    // Last on purpose: the copies above still need the pattern.
    if (del)
        NcBuild_DeletePattern(c);
}

// Carries out one block in a fixed order: mode codes, coordinates, tool, motion mode, arc data,
// the element itself, repeats, fillet. The words may stand in any order in the file, so this
// sequence gives them their effect.
void processBlock(SmReader& r, const char* line)
{
    NcBuildContext* c = &r.c;
    c->posSet = 0;
    for (const NcWord& wd : r.words.words)
        if (!acceptedWord(wd)) {
            // The break counts a line once however many strange words it holds; the block is still
            // carried out with the words that are understood.
            NcBuild_NoteUnknownLine(c, line);
            break;
        }
    NcBuild_TakeModeCodes(c, &r.words);
    const BlockPoint b = applyMotionWords(r);
    // A bare T or T0 has two meanings: beside a real tool number, as in "T2T0", it starts a mill
    // path with that tool; alone it closes the element and leaves no machine mode.
    bool zero = false;
    for (const NcWord& wd : r.words.words)
        if (wd.letter == 'T' && (wd.kind == kNcNoValue || (wd.kind == kNcInteger && wd.value == 0)))
            zero = true;
    if (const int64_t t = r.words.TakeTool()) {
        NcBuild_SelectTool(c, r.kind, clampInt(t));
        c->machineMode = zero ? kNcMachineMill : kNcMachineDrill;
        if (zero) {
            NcBuild_SetMode(c, kNcModeLinear);
            NcBuild_StartMillPath(c);
        }
    } else if (zero) {
        NcBuild_CloseElement(c);
        c->mode = kNcModeNone;
        c->machineMode = kNcMachineNone;
    }
    // Must follow the tool selection, which sets the machine mode and, for milling, linear mode; a
    // G2 in the same block would otherwise be overwritten.
    applyGCode(r, b.gCode);
    for (const NcWord& wd : r.words.words) {
        if (wd.kind != kNcConverted)
            continue;
        if (wd.letter == 'R')
            NcBuild_SetRadius(c, static_cast<int32_t>(wd.value));
        else if (wd.letter == 'I')
            NcBuild_SetCentreI(c, static_cast<int32_t>(wd.value));
        else if (wd.letter == 'J')
            NcBuild_SetCentreJ(c, static_cast<int32_t>(wd.value));
    }
    // A slot is complete with its marked start and the current position, so it replaces the
    // ordinary flush.
    if (b.gCode == 85) {
        NcBuild_AddDrillSlot(c);
    } else {
        // The tests run in a fixed order and a later one overwrites an earlier one: with both M47
        // and M98 the marker is the one for M98.
        if (r.words.Has('M', 47))
            c->marker = kNcMarkerMessage;
        if (r.words.Has('M', 20))
            c->marker = kNcMarkerStop;
        if (r.words.Has('M', 97))
            c->marker = kNcMarkerText0;
        if (r.words.Has('M', 98))
            c->marker = kNcMarkerText1;
        // A marker needs no coordinates of its own; it is placed at the current position.
        if (c->marker != kNcMarkerNone)
            c->posSet = 1;
        // In a repeat block the coordinates belong to the copy, not to a hit, and flushing here
        // would act on the old position.
        if (!b.repeat || c->marker != kNcMarkerNone)
            NcBuild_Flush(c);
    }
    applyRepeat(r, b);
    // The D word set earlier in the block takes effect after the block's own element has been
    // flushed.
    NcBuild_ActivateFillet(c);
}

// Strips "(...)" comments (they nest and may span lines) from the line in place.
void stripComments(char* line, int* depth)
{
    // The output pointer cannot pass the reading pointer while copying, so one buffer serves both:
    // "X1(a(b)c)Y2*" becomes "X1Y2*". The depth belongs to the caller and carries over to the next
    // line.
    char* out = line;
    for (char* p = line; *p; ++p) {
        if (*p == '(') {
            ++*depth;
            continue;
        }
        // A closing parenthesis with no comment open is kept as ordinary text, and the depth
        // cannot go below zero.
        if (*p == ')' && *depth > 0) {
            --*depth;
            continue;
        }
        if (*depth == 0)
            *out++ = *p;
    }
    // A comment may have swallowed the end mark, so it is put back; a line that is all comment
    // becomes "*".
    if (out == line || out[-1] != '*')
        *out++ = '*';
    *out = '\0';
}

void readBody(SmReader& r, NcTextSource& source)
{
    char line[kNcLineSize];
    int depth = 0;
    bool skipping = false;
    int32_t skipped = 0; // lines of the open "$" block
    while (!r.stop && NcFile_ReadLine(source, line)) {
        // The raw line is tested before comments are stripped, so parentheses inside a skipped
        // block do not change the comment depth.
        if (skipping) {
            if (line[0] == '$')
                skipping = false;
            else
                ++skipped;
            continue;
        }
        stripComments(line, &depth);
        if (source.LastLineCut()) {
            // A rest passed over inside a comment lost only comment; one where the comment
            // closes may have lost words. Its parentheses still open and close comments.
            if (depth + source.CutParenLowest() <= 0)
                NcReport_NoteLine(r.report, &NcImportReport::cutLines, line);
            // The second operand covers closers beyond the open depth, which count for nothing. At
            // depth 1 a rest of "))(" has sum -1 and lowest -2: the plain sum would give 0, but
            // the last parenthesis opens a comment, and the maximum gives 1.
            depth = static_cast<int>(std::max<int64_t>(depth + source.CutParenSum(),
                                                       source.CutParenSum() - source.CutParenLowest()));
        }
        if (line[0] == '$') {
            // The SM1000 tool line holds the tools itself ("$1200$100..."): only a bare "$" opens
            // a block of lines up to the next "$" line.
            skipping = r.version != 1000 || line[1] == '*';
            skipped = 0;
            continue;
        }
        r.words.Clear();
        int pos = 0;
        NcWord word;
        while (NcFile_ParseWord(line, &pos, "XYIJR", r.f.padDigits, &word)) {
            if (word.letter == ',') {
                // Everything behind the comma is text, so parsing ends here; its letters must not
                // be read as words. The comma itself is added so that the block does not count as
                // empty.
                NcBuild_SetText(&r.c, line + pos);
                r.words.Add(word);
                break;
            }
            // Feeds: whole numbers per minute, decimals metres (or inches) per minute.
            if (!NcFile_ConvertCoordinate(&word, "XYIJRD", r.f) && word.letter == 'F') {
                if (word.kind == kNcInteger) {
                    // Per minute becomes per second before the unit conversion: 600 turns into 10.
                    word.value /= 60;
                    NcFile_ConvertNumber(&word, r.f.unit, r.f.scale);
                } else if (word.kind == kNcDecimal) {
                    // In a metric file 3.0 metres per minute becomes 50 millimetres per second.
                    word.decimal = word.decimal * 1000.0 / 60.0;
                    NcFile_ConvertNumber(&word, r.f.unit == kNcFileMm ? kNcFileMm : kNcFileInch, r.f.scale);
                }
            }
            r.words.Add(word);
        }
        // One number out of range drops the whole block, so its tool, mode and position words have
        // no effect, rather than being carried out with a false coordinate.
        if (NcFile_HoldsFarNumber(r.words)) {
            NcReport_NoteLine(r.report, &NcImportReport::farBlocks, line);
            continue;
        }
        if (!r.words.Empty())
            processBlock(r, line);
    }
    // Reached when the file ends inside an open block: whatever followed the opening line was
    // passed over, and the user is told how many lines.
    if (skipping && skipped > 0 && r.report) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcImport, 16), skipped);
        r.report->notices.emplace_back(text);
    }
}

} // namespace

// Answers the version class from the first "%%" followed by a digit, or 0 when there is none. The
// source is left just behind that line, which Sm_ImportSource uses to find the start of the body.
int32_t Sm_ReadVersion(NcTextSource& source)
{
    char line[kNcLineSize];
    while (NcFile_ReadLine(source, line)) {
        const char* at = std::strstr(line, "%%");
        if (!at || at[2] < '0' || at[2] > '9')
            continue;
        int64_t v = 0;
        // The bound ends the loop after at most nine significant digits, so a long number cannot
        // overflow.
        for (const char* p = at + 2; *p >= '0' && *p <= '9' && v < 100000000; ++p)
            v = v * 10 + (*p - '0');
        // "%%3500" gives 3000, while "%%1500" and "%%4000" both give 1000. Smaller numbers are
        // returned as they are, and the import then handles them like 3000.
        if (v >= 3000 && v <= 3999)
            return 3000;
        if (v >= 1000)
            return 1000;
        return static_cast<int32_t>(v);
    }
    return 0;
}

// Reads the T lines between the first "$" line and the second, one tool per line. The caller must
// rewind first, because the version search has already moved the source.
void Sm3000_ReadTools(NcToolMap* map, int kind, NcTextSource& source, NcImportReport* report)
{
    char line[kNcLineSize];
    bool inBlock = false;
    while (NcFile_ReadLine(source, line)) {
        if (line[0] == '$') {
            if (inBlock)
                return;
            inBlock = true;
            continue;
        }
        if (!inBlock || line[0] != 'T')
            continue;
        int32_t number = 0, size = 0;
        // Words missing from the line keep these defaults.
        int32_t in = NcTool_DefaultInfeed(), out = NcTool_DefaultOutfeed();
        int32_t rpm = NcTool_DefaultRpm(), hits = NcTool_DefaultMaxHits();
        bool unknown = false, numbered = false;
        int pos = 0;
        NcWord wd;
        while (NcFile_ParseWord(line, &pos, nullptr, 0, &wd)) {
            if (wd.letter == '$')
                break;
            const bool integer = wd.kind == kNcInteger, decimal = wd.kind == kNcDecimal;
            switch (wd.letter) {
            case 'T':
                if (integer) {
                    number = clampInt(wd.value);
                    numbered = true;
                } else {
                    unknown = true;
                }
                break;
            case 'D':
                // A whole number is hundredths of a millimetre, a decimal one millimetres: "D80"
                // and "D0.8" both give 400000 units.
                if (integer)
                    size = toolSize(double(wd.value) * 5000.0, report, line);
                else if (decimal)
                    size = toolSize(wd.decimal * 500000.0, report, line);
                else
                    unknown = true;
                break;
            case 'F':
            case 'R': {
                int32_t v = 0;
                // Whole and decimal feeds share one unit, a tenth of a metre per minute, stored as
                // internal units per second: 12 gives 10000000, which is 20 mm per second.
                // Multiplying before dividing by 6 keeps the fraction.
                if (integer)
                    v = scaledInt(wd.value, 5000000, 6);
                else if (decimal)
                    v = clampInt(std::llround(std::fmin(wd.decimal, 1e6) * 100.0 / 60.0 * 500000.0));
                else
                    unknown = true;
                (wd.letter == 'F' ? in : out) = v;
                break;
            }
            case 'S':
                // Given in thousands: 80 means 80000 revolutions per minute.
                if (integer)
                    rpm = scaledInt(wd.value, 1000);
                else
                    unknown = true;
                break;
            case 'N':
                if (integer)
                    hits = scaledInt(wd.value, 100);
                else
                    unknown = true;
                break;
            default:
                unknown = true;
                break;
            }
        }
        // Counts the line once and keeps the text of the first one for the notice.
        if (unknown && report && report->unknownLines++ == 0)
            report->firstUnknownLine = line;
        if (numbered)
            defineTool(map, kind, number, size, in, out, rpm, hits);
    }
}

void Sm1000_ReadTools(NcToolMap* map, int kind, NcTextSource& source, NcImportReport* report)
{
    // The tool line: six numbers per tool (size, spindle speed, infeed, outfeed, maximum hits,
    // one unused), tools 1 to 15 in turn. Tools the line gives no numbers for are not defined.
    char line[kNcLineSize];
    while (NcFile_ReadLine(source, line)) {
        if (line[0] != '$')
            continue;
        std::vector<int64_t> values;
        // Ninety numbers are fifteen tools of six; anything after them is ignored. Any character
        // that is no digit separates two numbers.
        for (const char* p = line; *p && values.size() < 90;) {
            if (*p >= '0' && *p <= '9') {
                int64_t v = 0;
                while (*p >= '0' && *p <= '9') {
                    // Further digits are dropped once the value reaches 100000000, which keeps the
                    // products below within 64 bits.
                    v = v < 100000000 ? v * 10 + (*p - '0') : v;
                    ++p;
                }
                values.push_back(v);
            } else {
                ++p;
            }
        }
        // A last group with fewer than six numbers defines no tool: 20 numbers give three tools.
        for (size_t tool = 0; tool < 15 && (tool + 1) * 6 <= values.size(); ++tool) {
            const int64_t* v = &values[tool * 6];
            // A size of 0 leaves the place empty, but the count goes on, so the tools behind it
            // keep their numbers.
            if (v[0] == 0)
                continue;
            defineTool(map, kind, static_cast<int32_t>(tool + 1), toolSize(double(v[0]) * 5000.0, report, line),
                       clampInt(v[2] * 5000000 / 6),
                       clampInt(v[3] * 5000000 / 6), clampInt(v[1] * 1000), clampInt(v[4] * 100));
        }
        // The first "$" line is the tool line; later ones are not looked at.
        return;
    }
}

// Reads the source three times: for the version, for the tools, and for the body with the finished
// tool map. Returns 1 when no version is found and 0 otherwise, also when the user cancelled a
// question and the elements read so far remain.
int Sm_ImportSource(Workspace* w, Layer* layer, int kind, NcToolTable* table, SList* elements, int plated,
                    NcTextSource& source, NcImportReport* report)
{
    NcImportReport local;
    // A local report stands in for a missing one, so the code below needs no null tests.
    NcImportReport& rep = report ? *report : local;
    const int32_t version = Sm_ReadVersion(source);
    // Tested before the undo tag is opened and the tool map set up, so this early return has
    // nothing to release.
    if (version == 0) {
        NcReport_Error(w, &rep, 302, "");
        return 1;
    }
    if (w)
        Undo_BeginNonUndoable(w);
    NcToolMap map;
    NcToolMap_Init(&map, table, 1);
    source.Rewind();
    if (version == 1000)
        Sm1000_ReadTools(&map, kind, source, &rep);
    else
        Sm3000_ReadTools(&map, kind, source, &rep);
    source.Rewind();
    // Called for its effect on the source alone: it moves past the version line to where the body
    // starts.
    Sm_ReadVersion(source);

    const int slot = kind == kNcTypeMill ? 2 : 1;
    SmReader r {w, kind, {}, NcFile_GetImportFormat(w, slot), {}, &rep};
    r.version = version;
    const int32_t coordMode = w && w->settings && w->settings->machineMode[slot] ? 2 : 1;
    NcBuild_Init(&r.c, w, 0, coordMode, layer, &map, table, elements, plated, 1);
    // Zero or less keeps the limit that NcBuild_Init set, so this must come after it.
    if (rep.repeatLimit > 0)
        r.c.repeatLimit = rep.repeatLimit;
    rep.format = r.f;
    readBody(r, source);
    // Completes an element still open at the end of the file; it has to happen before the sorting
    // and the hit count.
    NcBuild_CloseElement(&r.c);

    NcEd_SortElementsByTool(w, table, elements);
    rep.hits = r.c.hits;
    // Added, not assigned, because reading the tools may already have counted lines; for the same
    // reason the first line's text is replaced only when empty.
    rep.unknownLines += r.c.unknownLines;
    if (rep.firstUnknownLine.empty())
        rep.firstUnknownLine = r.c.firstUnknownLine;
    rep.filletFailed = r.c.filletFailed;
    if (rep.unknownLines > 0) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcImport, rep.unknownLines == 1 ? 10 : 11), rep.unknownLines,
                          rep.firstUnknownLine.c_str());
        rep.notices.emplace_back(text);
    } else if (rep.filletFailed) {
        NcReport_Add(&rep, Msg_GetText(kMsgNcImport, 12), "");
    }
    if (r.c.repeatsCut)
        NcReport_Add(&rep, Msg_GetText(kMsgNcImport, 13), "");
    NcReport_AddLineNotices(&rep);
    // Needs the map, so it comes before the map is freed.
    NcReport_ToolMap(&rep, &map, elements, table, kind == kNcTypeDrill);
    rep.bytes = source.Consumed();
    NcToolMap_Free(&map);
    if (w)
        Undo_PopTag(w);
    return 0;
}

int Sm_ImportFile(Workspace* w, Layer* layer, int kind, NcToolTable* table, SList* elements, int plated,
                  const char* path, NcImportReport* report)
{
    FILE* file = Os_OpenRegularFile(path);
    if (!file) {
        NcReport_Error(w, report, 303, path);
        return 1;
    }
    NcTextSource source(file);
    // The file is closed below whatever the result, as the source object is given the handle but
    // this function opened it.
    const int r = Sm_ImportSource(w, layer, kind, table, elements, plated, source, report);
    std::fclose(file);
    return r;
}
