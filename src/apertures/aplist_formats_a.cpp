// Aperture-list layouts 1 to 7 (4 and 3 with their unit from the file, 6 in parenthesised groups).
#include <cmath>
#include <string>

#include "apertures/internal/aplist_read.h"
#include "apertures/internal/aplist_scan.h"
#include "model/aperture_base.h"
#include "model/units.h"

namespace {

// Each reader turns a text in one list layout into aperture definitions made through the context
// c. The line readers scan the fields of a line in their fixed order, skip a line that does not
// fit, and convert sizes with ApList_Length before defining anything. Format 3 scans the text as
// one stream of numbers instead, since its tables may break across lines anywhere. Formats 3 and 4
// also set c.unit from their header, and share one shape table. A reader returns 1 when a header
// or table it cannot do without is missing, and 0 once the text has been gone through.
constexpr size_t kLine = 130;
constexpr int kWord = 128;


// The shape codes that formats 3 and 4 share: 0 round (a donut with an inner size), 1 square,
// 2 rectangle, 3 and 4 oblong, 6 target, 7 thermal of outer x and inner x - y, 10 removal.
void defineCode34(ApListCtx& c, int32_t index, int code, double x, double y, bool donutIfY)
{
    const int32_t lx = ApList_Length(c, x);
    const int32_t ly = ApList_Length(c, y);
    switch (code) {
    case 0:
        // The caller decides what counts as an inner size, because format 3 has whole numbers and
        // format 4 has reals. Code 0 with x 60 and y 30 gives a donut of 60 and 30; with y 0 it is
        // a round of 60.
        if (donutIfY)
            ApList_DefineIndex(c, index, kDonut, lx, ly);
        else
            ApList_DefineIndex(c, index, kRound, lx, lx);
        break;
    case 1: case 8: ApList_DefineIndex(c, index, kSquare, lx, lx); break;
    case 2: ApList_DefineIndex(c, index, kRect, lx, ly); break;
    case 3: case 4: ApList_DefineIndex(c, index, kOblong, lx, ly); break;
    case 6: case 13: ApList_DefineIndex(c, index, kTarget, lx, lx); break;
    // The inner size is subtracted in file units and then converted: x 80 and y 10 give a thermal
    // of 80 outside and 70 inside.
    case 7: ApList_DefineIndex(c, index, kThermal, lx, ApList_Length(c, x - y)); break;
    case 10: ApList_DefineIndex(c, index, kNull, 0, 0); break;
    // An unknown code makes no define call, so the index keeps whatever it had.
    default: break;
    }
}

} // namespace

// "n, x, y, s, s, s, code"; a line beginning with "*" ends the list.
int ApList_ReadFormat1(ApListCtx& c, std::string_view text)
{
    ApLineReader lines(text);
    std::string line;
    while (lines.Next(&line, kLine)) {
        if (!line.empty() && line[0] == '*')
            break;
        // An entry must have its digit in the first column; an indented line is passed over like a
        // heading.
        if (line.empty() || !ApList_IsDigit(line[0]))
            continue;
        ApScan scan(line);
        // All seven numbers must be there, but v[3] to v[5] are not used: v[0] is the position,
        // v[1] and v[2] the sizes, v[6] the shape code.
        int32_t v[7];
        const bool ok = ApList_ScanCommaList(&scan, v, 7);
        int32_t index = 0;
        if (!ok || !ApList_PositionIndex(c, v[0], lines.LineNumber(), &index))
            continue;
        const int32_t x = ApList_Length(c, v[1]);
        const int32_t y = ApList_Length(c, v[2]);
        switch (v[6]) {
        case 1: case 3: ApList_DefineIndex(c, index, kRound, x, x); break;
        // The sizes are compared as the file's integers, before conversion: 50 and 50 make a
        // square, 50 and 80 a rectangle.
        case 2: ApList_DefineIndex(c, index, v[1] == v[2] ? kSquare : kRect, x, y); break;
        case 4: ApList_DefineIndex(c, index, kOblong, x, y); break;
        case 5: ApList_DefineIndex(c, index, kDonut, x, y); break;
        // Unlike formats 3 and 4, an unknown code still defines the position, as kNull with no
        // size.
        default: ApList_DefineIndex(c, index, kNull, 0, 0); break;
        }
    }
    return 0;
}

// Formats 2 and 10: the layout version comes from the last line beginning with "%".
int ApList_ReadFormat2(ApListCtx& c, std::string_view text)
{
    // names and codes run in parallel, so an entry added to one needs its partner at the same
    // place in the other, and the count of 11 passed to ApList_WordCode must follow.
    static const char* const names[] = {"Round", "Rectangle", "Square", "Oblong", "Donut", "Diamond",
                                        "Octagon", "Thermal", "Thermal2", "Target", "Rect"};
    static const int codes[] = {kRound, kRect, kSquare, kOblong, kDonut, kSquare, kOctagon, kThermal, kThermal,
                                kTarget, kRect};
    ApLineReader lines(text);
    std::string line;
    int32_t version = 0;
    // The first pass looks for the version alone. It has to finish before any D line is read,
    // because the version decides how those lines end and the last "%" line counts wherever it
    // stands.
    while (lines.Next(&line, kLine)) {
        if (line.empty() || line[0] != '%')
            continue;
        const size_t digit = line.find_first_of("0123456789");
        ApScan scan(digit == std::string::npos ? std::string_view() : std::string_view(line).substr(digit));
        // A "%" line without a readable number sets the version back to 0, even after an earlier
        // line gave one.
        if (digit == std::string::npos || !scan.Integer(&version))
            version = 0;
    }
    lines.Rewind();
    while (lines.Next(&line, kLine)) {
        ApScan scan(line);
        int32_t dcode = 0, skipInt = 0, dcode2 = 0;
        double x = 0, y = 0, skipReal = 0;
        char shape[kWord], skip[kWord];
        bool ok = scan.Literal('D') && scan.Integer(&dcode) && scan.Word(shape, kWord) && scan.Real(&x) &&
                  scan.Real(&y) && scan.Word(skip, kWord) && scan.Integer(&skipInt);
        // Both layouts share the fields up to here. Version 0 or less ends with one more integer;
        // a higher version ends with a real, a repeated D-code and an integer. These values are
        // thrown away, but reading them rejects a line of the other layout.
        if (version <= 0)
            ok = ok && scan.Integer(&skipInt);
        else
            ok = ok && scan.Real(&skipReal) && (scan.SkipBlanks(), scan.Literal('D')) && scan.Integer(&dcode2) &&
                 scan.Integer(&skipInt);
        if (!ok)
            continue;
        // A word not in the table becomes kNull, and the D-code is still defined with the sizes
        // read.
        const int type = ApList_WordCode(shape, names, codes, 11, kNull);
        ApList_DefineDcode(c, dcode, type, ApList_Length(c, x), ApList_Length(c, y));
    }
    return 0;
}

// A fixed table of D10 to D99: header line, three integers (the third a flag word), 90 X sizes,
// a separating line, 90 Y sizes, 90 shape codes; numbers may spread over any number of lines.
int ApList_ReadFormat3(ApListCtx& c, std::string_view text)
{
    constexpr int kCount = 90;
    ApScan scan(text);
    scan.SkipLine();
    int32_t head[3];
    for (int32_t& h : head)
        if (!scan.Integer(&h))
            return 1;
    // Bit 4 of the flag word picks the unit: flags 5 give 1, flags 3 give 0. Format 4 tests the
    // same bit but takes 2 when it is clear.
    c.unit = (head[2] & 4) ? 1 : 0;
    int32_t x[kCount], y[kCount], code[kCount];
    // Nothing is defined until both size tables are complete, so a text that ends within them
    // returns 1 without having changed an aperture, though c.unit is already set.
    for (int32_t& v : x)
        if (!scan.Integer(&v))
            return 1;
    // Scanning stops right behind the 90th X size, so one call finishes that line and the other
    // passes the separator. With one call fewer, the separator's text would be read as the first Y
    // size.
    scan.SkipLine(); // the end of the last X line
    scan.SkipLine(); // the line between the X and the Y sizes
    for (int32_t& v : y)
        if (!scan.Integer(&v))
            return 1;
    // The code table may be short. With 60 codes the loop below defines D10 to D69 and leaves the
    // other entries of code, which hold no value, alone.
    int codes = 0;
    while (codes < kCount && scan.Integer(&code[codes]))
        ++codes;
    for (int i = 0; i < codes; ++i)
        defineCode34(c, ApBase_DcodeNumberToIndex(i + 10), code[i], x[i], y[i], y[i] != 0);
    return 0;
}

// Three header lines (the third "a b flags"), a record count, then "dcode code x y" lines.
int ApList_ReadFormat4(ApListCtx& c, std::string_view text)
{
    ApLineReader lines(text);
    std::string line;
    // These two results need no check: a text that ends here also fails at the third line below.
    lines.Next(&line, kLine);
    lines.Next(&line, kLine);
    int32_t head[3];
    if (!lines.Next(&line, kLine))
        return 1;
    ApScan third(line);
    for (int32_t& h : head)
        if (!third.Integer(&h))
            return 1;
    c.unit = (head[2] & 4) ? 1 : 2;
    int32_t count = 0;
    if (!lines.Next(&line, kLine) || !ApScan(line).Integer(&count))
        return 1;
    // count limits lines, not apertures: a malformed line uses up a turn, so a count of 3 with one
    // bad line defines at most two. A count of 0 or less defines nothing, and a text that ends
    // early is no error.
    for (int32_t n = 0; n < count && lines.Next(&line, kLine); ++n) {
        ApScan scan(line);
        int32_t dcode = 0, code = 0;
        double x = 0, y = 0;
        if (!scan.Integer(&dcode) || !scan.Integer(&code) || !scan.Real(&x) || !scan.Real(&y))
            continue;
        const int32_t index = ApBase_DcodeNumberToIndex(dcode);
        // defineCode34 passes the index on unchecked, so a D-code without an index has to be
        // dropped here.
        if (index >= 0)
            defineCode34(c, index, code, x, y, std::fabs(y) >= 1.0); // a whole inner size, of any magnitude
    }
    return 0;
}

// "<letter>... sizes D<n>": L and C round, S square, R rectangle, O oblong (Y first), F removal.
int ApList_ReadFormat5(ApListCtx& c, std::string_view text)
{
    ApLineReader lines(text);
    std::string line;
    while (lines.Next(&line, kLine)) {
        const char letter = ApList_Upper(ApList_FirstNonBlank(line));
        if (letter == '\0' || std::string_view("LCSROF").find(letter) == std::string_view::npos)
            continue;
        ApScan scan(line);
        char word[kWord];
        // The first word is read whole and dropped, as its first letter has already chosen the
        // layout of the line.
        scan.Word(word, kWord);
        double x = 0, y = 0;
        bool ok = true;
        if (letter == 'O')
            ok = scan.Real(&y) && scan.Real(&x);
        else if (letter == 'F')
            ok = scan.Word(word, kWord);
        else
            ok = scan.Real(&x);
        // R and S have a second size, and R has one more word before the D-code. L and C go
        // straight from their one size to the D-code, and F has a word in place of sizes.
        if (ok && (letter == 'R' || letter == 'S'))
            ok = scan.Real(&y);
        if (ok && letter == 'R')
            ok = scan.Word(word, kWord);
        int32_t dcode = 0;
        // The number must be attached to its D: "D12" is read from its second character, while "D
        // 12" leaves nothing to scan and the line is skipped.
        if (!ok || !scan.Word(word, kWord) || ApList_Upper(word[0]) != 'D' || !ApScan(word + 1).Integer(&dcode))
            continue;
        const int32_t lx = ApList_Length(c, x), ly = ApList_Length(c, y);
        switch (letter) {
        case 'L': case 'C': ApList_DefineDcode(c, dcode, kRound, lx, lx); break;
        case 'S': ApList_DefineDcode(c, dcode, kSquare, lx, ly); break;
        case 'R':
            // The fractions are ignored when telling square from rectangle: 60.2 by 60.9 is a
            // square, though both lengths are passed on as read.
            ApList_DefineDcode(c, dcode, std::trunc(x) == std::trunc(y) ? kSquare : kRect, lx, ly);
            break;
        case 'O': ApList_DefineDcode(c, dcode, kOblong, lx, ly); break;
        // F alone gets here, since the letter test at the top of the loop let through no other
        // letter without a case of its own.
        default: ApList_RemoveDcode(c, dcode); break;
        }
    }
    return 0;
}

// "<D-code> <shape> <word> <size> [<rotation> [<extra>]]" after a "PHOTOPLOTTER" title line.
int ApList_ReadFormat7(ApListCtx& c, std::string_view text)
{
    static const char* const names[] = {"Finger", "Circle", "Square", "Annulus", "Diamond", "Octagon",
                                        "Rectangle", "Bullet"};
    // The codes equal the numbers the file may use itself, so "Circle" and 1 reach the same case
    // below.
    static const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7};
    ApLineReader lines(text);
    std::string line;
    if (!lines.Next(&line, kLine) || line.find("PHOTOPLOTTER") == std::string::npos)
        return 1;
    while (lines.Next(&line, kLine)) {
        ApScan scan(line);
        int32_t dcode = 0, code = 0, s = 0, r = 0, e = 0;
        char word[kWord];
        if (!scan.Integer(&dcode))
            continue;
        // The shape is a number or a word. The second attempt relies on a failed Integer leaving
        // the word in place to be read.
        if (!scan.Integer(&code)) {
            if (!scan.Word(word, kWord))
                continue;
            code = ApList_WordCode(word, names, codes, 8, -1);
        }
        if (!scan.Word(word, kWord) || !scan.Integer(&s))
            continue;
        // An odd rotation counts as turned, and so do 90 and 270; 0, 2 and 180 do not. Without a
        // rotation r stays 0 and the shape is not turned.
        const bool turned = scan.Integer(&r) && (r % 2 != 0 || r == 90 || r == 270);
        // The extra lengthens one side, and the sum is taken in 64 bits because two large int32_t
        // values could overflow. Size 50 with extra 30 gives 80 by 50, or 50 by 80 when turned;
        // without an extra both sides are 50.
        const int64_t along = scan.Integer(&e) ? int64_t{s} + e : s;
        const double longSide = static_cast<double>(along);
        const int32_t ls = ApList_Length(c, s), ll = ApList_Length(c, longSide);
        const int32_t x = turned ? ls : ll, y = turned ? ll : ls;
        switch (code) {
        case 0: case 7: ApList_DefineDcode(c, dcode, kOblong, x, y); break;
        case 6: ApList_DefineDcode(c, dcode, kRect, x, y); break;
        case 1: ApList_DefineDcode(c, dcode, kRound, ls, ls); break;
        case 2: case 4: ApList_DefineDcode(c, dcode, kSquare, ls, ls); break;
        // The inner size is half the outer in whole file units, so 75 gives 37.
        case 3: ApList_DefineDcode(c, dcode, kDonut, ls, ApList_Length(c, s / 2)); break;
        case 5: ApList_DefineDcode(c, dcode, kOctagon, ls, ls); break;
        default: break;
        }
    }
    return 0;
}
