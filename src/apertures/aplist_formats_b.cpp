// Aperture-list layouts 6, 8, 9 and 11 to 15.
#include <cmath>
#include <string>

#include "core/msg_catalog.h"
#include "apertures/ap_services.h"
#include "apertures/internal/aplist_read.h"
#include "apertures/internal/aplist_scan.h"
#include "model/aperture_base.h"

namespace {

// Reads the parenthesised and line-based layouts and defines an aperture for each entry that can
// be used. Format 6 is recursive: readGroups cuts out a group, applyKeyword stores its value or,
// for "App", starts a new record and calls readGroups on the content, and defineGroup turns the
// finished record into an aperture. The other readers scan line by line and skip lines that do not
// fit. Formats 12 and 13 first ask the user which block to read, then find its first line, and
// return 1 when the text ends too soon; the rest return 0.
constexpr size_t kLine = 130;
constexpr size_t kShortLine = 80;
constexpr int kWord = 128;
constexpr int kQuestionModule = 433;


// What one "App" group of format 6 gathers; values are cut to whole numbers when read.
struct Group6 {
    // 0 means that no usable D-code has been read; while it is 0, the other keywords of the group
    // are ignored.
    int32_t dcode = 0;
    // 0 means no shape, or a shape word that is not known; defineGroup then drops the record.
    int type = 0;
    double width = 0, height = 0, hollow = 0;
    // These tell a size that was given from one that was not, so that a Hollow of 0 is kept as 0
    // and not replaced.
    bool hasHeight = false, hasHollow = false;
};

constexpr int kGroupDepth = 16; // nesting beyond this is read as plain content

// The position after the ')' that closes the '(' at open; the end of the text when none does.
size_t groupEnd(std::string_view text, size_t open)
{
    // The count rises to 1 at open itself and is back at 0 at its partner. In "(a (b) c)" the
    // inner pair takes it to 2 and back to 1, so the scan goes on to the last parenthesis.
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0)
            return i + 1;
    }
    return text.size();
}

// Rectangles and ovals take width by height, rings and thermals width and hollow, the rest width.
void defineGroup(ApListCtx& c, const Group6& g)
{
    // A record without a D keyword still has dcode 0 and fails this range test, as does one whose
    // D-code was cleared by a nested "App".
    if (g.dcode < 10 || g.dcode > 1009 || g.type == 0)
        return;
    const int32_t x = ApList_Length(c, g.width);
    int32_t y = x;
    // A rectangle or oval without a Height is as high as it is wide. A ring or thermal without a
    // Hollow falls back on height, which the Width keyword has set as well.
    if (g.type == kRect || g.type == kOblong)
        y = g.hasHeight ? ApList_Length(c, g.height) : x;
    else if (g.type == kDonut || g.type == kThermal)
        y = ApList_Length(c, g.hasHollow ? g.hollow : g.height);
    ApList_DefineDcode(c, g.dcode, g.type, x, y);
}

// Declared ahead because readGroups and applyKeyword call each other.
void applyKeyword(ApListCtx& c, std::string_view keyword, std::string_view content, Group6& g, int depth);

// Walks the groups that lie side by side in text, passing each to applyKeyword with the record g
// they belong to. Characters outside parentheses are ignored.
void readGroups(ApListCtx& c, std::string_view text, Group6& g, int depth)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '(')
            continue;
        const size_t end = groupEnd(text, i);
        std::string_view inner = text.substr(i + 1, end - i - 1);
        // end lies one past the closing parenthesis, so inner still carries it: "(D 10)" gives "D
        // 10)" and then "D 10". The test is needed because a group that is not closed runs to the
        // end of the text and may have no parenthesis to remove.
        if (!inner.empty() && inner.back() == ')')
            inner.remove_suffix(1);
        size_t k = 0;
        while (k < inner.size() && ApList_IsBlank(inner[k]))
            ++k;
        size_t w = k;
        // A parenthesis ends the keyword as well as a blank, so "App(D 10)" splits into "App" and
        // "(D 10)".
        while (w < inner.size() && !ApList_IsBlank(inner[w]) && inner[w] != '(' && inner[w] != ')')
            ++w;
        applyKeyword(c, inner.substr(k, w - k), inner.substr(w), g, depth);
        // The loop's own step then lands just behind the group. What lies inside is not walked
        // again here; "App" descends into it by itself.
        i = end - 1;
    }
}

void applyKeyword(ApListCtx& c, std::string_view keyword, std::string_view content, Group6& g, int depth)
{
    // names and codes are parallel and 8 long. "draw" counts as round, and "oval" and "oblong" are
    // the same shape.
    static const char* const names[] = {"round", "draw", "square", "rectangle", "thermal", "oval", "oblong",
                                        "annular"};
    static const int codes[] = {kRound, kRound, kSquare, kRect, kThermal, kOblong, kOblong, kDonut};
    if (ApList_EqualNoCase(keyword, "App")) {
        // The limit bounds the recursion for a deeply nested text: an "App" at depth 16 is passed
        // over without a look at its content.
        if (depth < kGroupDepth) {
            // Each "App" fills a record of its own, so no shape or size carries over from the
            // group before or around it.
            Group6 app;
            readGroups(c, content, app, depth + 1);
            defineGroup(c, app);
        }
        // The enclosing record loses its D-code after a nested "App". Its later keywords are
        // ignored, and it defines nothing, unless another D follows.
        g.dcode = 0;
        return;
    }
    ApScan scan(content);
    if (ApList_EqualNoCase(keyword, "D")) {
        int32_t n = 0;
        // A missing number or one outside 10 to 1009 gives 0, which also cancels a D-code read
        // earlier in the same group.
        g.dcode = scan.Integer(&n) && n >= 10 && n <= 1009 ? n : 0;
        return;
    }
    // D has to come before Shape and the sizes in its group, since what is read without a D-code
    // is dropped here.
    if (g.dcode == 0)
        return;
    double value = 0;
    char word[kWord];
    if (ApList_EqualNoCase(keyword, "Shape") && scan.Word(word, kWord)) {
        std::string shape(word);
        if (!shape.empty() && shape.back() == ')')
            shape.pop_back();
        g.type = ApList_WordCode(shape.c_str(), names, codes, 8, 0);
    } else if (ApList_EqualNoCase(keyword, "Width") && scan.Real(&value)) {
        g.width = std::trunc(value);
        // The height follows the width until a later Height replaces it. hasHeight stays unset, as
        // no height was given.
        g.height = g.width;
    } else if (ApList_EqualNoCase(keyword, "Height") && scan.Real(&value)) {
        g.height = std::trunc(value);
        g.hasHeight = true;
    } else if (ApList_EqualNoCase(keyword, "Hollow") && scan.Real(&value)) {
        g.hollow = std::trunc(value);
        g.hasHollow = true;
    }
}

bool askLongList(ApListCtx& c)
{
    // The answer 10 selects the long list; any other answer selects the short one.
    return Ap_Services().askYesNo(c.w, Msg_GetText(kQuestionModule, 1), Msg_GetText(kQuestionModule, 2)) == 10;
}

// Reads lines until one satisfies the test; false at the end of the text.
template <class Test>
bool findLine(ApLineReader& lines, std::string* line, size_t max, Test test)
{
    // The line that passes the test stays in *line and has already been taken from the reader, so
    // the caller must use it before it asks for the next one.
    while (lines.Next(line, max))
        if (test(*line))
            return true;
    return false;
}

bool skipLines(ApLineReader& lines, int count, size_t max)
{
    // The skipped lines go into a local string, so the caller's current line is kept.
    std::string line;
    for (int i = 0; i < count; ++i)
        if (!lines.Next(&line, max))
            return false;
    return true;
}

// The shape codes are parameters because the two blocks of format 12 use different numbers for
// round and square. The fourth number must be present but is not used.
void define12(ApListCtx& c, const std::string& line, int line_number, int roundCode, int squareCode)
{
    ApScan scan(line);
    int32_t v[4];
    const bool ok = ApList_ScanCommaList(&scan, v, 4);
    int32_t index = 0;
    if (!ok || !ApList_PositionIndex(c, v[0], line_number, &index))
        return;
    const int32_t size = ApList_Length(c, v[1]);
    // Any code but the two given makes the entry a kNull, still with the size that was read.
    const int type = v[2] == roundCode ? kRound : v[2] == squareCode ? kSquare : kNull;
    ApList_DefineIndex(c, index, type, size, size);
}

// Position, size and a ROUND or SQUARE word; other words give type 29 when allowed, else nothing.
void define13(ApListCtx& c, const std::string& line, int lineNumber, bool otherIsNull, int32_t maxPosition)
{
    ApScan scan(line);
    int32_t n = 0, size = 0;
    char word[kWord];
    if (!scan.Integer(&n) || !scan.Integer(&size) || !scan.Word(word, kWord))
        return;
    // 0 stands for a word that is neither of the two until the next tests drop the line or turn it
    // into kNull.
    int type = ApList_EqualNoCase(word, "ROUND") ? kRound : ApList_EqualNoCase(word, "SQUARE") ? kSquare : 0;
    if (type == 0 && !otherIsNull)
        return;
    if (type == 0)
        type = kNull;
    int32_t index = 0;
    // The limit is tested first, so a position above it is dropped before ApList_PositionIndex is
    // called: with a limit of 1000, position 1001 goes no further.
    if (n > maxPosition || !ApList_PositionIndex(c, n, lineNumber, &index))
        return;
    const int32_t s = ApList_Length(c, size);
    ApList_DefineIndex(c, index, type, s, s);
}

} // namespace

int ApList_ReadFormat6(ApListCtx& c, std::string_view text)
{
    // top catches keywords that stand outside any "App" and is not defined itself, so such stray
    // values have no effect.
    Group6 top;
    readGroups(c, text, top, 0);
    return 0;
}

// "<n> <D-code> <shape word> <word> [<word>] <a> <b>": R rectangle b by a, other letters round a.
int ApList_ReadFormat8(ApListCtx& c, std::string_view text)
{
    ApLineReader lines(text);
    std::string line;
    while (lines.Next(&line, kLine)) {
        if (line.empty() || !ApList_IsDigit(line[0]))
            continue;
        ApScan scan(line);
        char word[kWord], dword[kWord], shape[kWord];
        int32_t dcode = 0;
        if (!scan.Word(word, kWord) || !scan.Word(dword, kWord) || !scan.Word(shape, kWord))
            continue;
        // The second word must be a number to its last character: "12" passes, "12A" does not.
        // This keeps text lines that happen to begin with a digit out of the list.
        ApScan number(dword);
        if (!number.Integer(&dcode) || !number.AtEnd())
            continue;
        if (!scan.Word(word, kWord))
            continue;
        const std::string_view rest = scan.Rest();
        // The second word is optional and is read when the rest does not begin with a digit;
        // otherwise the rest is taken to be the sizes.
        if (!rest.empty() && !ApList_IsDigit(rest[0]) && !scan.Word(word, kWord))
            continue;
        double a = 0, b = 0;
        if (!scan.Real(&a) || !scan.Real(&b))
            continue;
        // The sizes come Y first: 30 and 60 give a rectangle 60 wide and 30 high. A round uses the
        // first size, yet a line without the second has already been skipped.
        if (ApList_Upper(shape[0]) == 'R')
            ApList_DefineDcode(c, dcode, a == b ? kSquare : kRect, ApList_Length(c, b), ApList_Length(c, a));
        else
            ApList_DefineDcode(c, dcode, kRound, ApList_Length(c, a), ApList_Length(c, a));
    }
    return 0;
}

// "<x>, <y> <shape word> D<n>": R rectangle, other letters round.
int ApList_ReadFormat9(ApListCtx& c, std::string_view text)
{
    ApLineReader lines(text);
    std::string line;
    while (lines.Next(&line, kLine)) {
        // A leading point is accepted too, so that a size such as ".05" can open the line.
        if (line.empty() || (!ApList_IsDigit(line[0]) && line[0] != '.'))
            continue;
        ApScan scan(line);
        double x = 0, y = 0;
        char shape[kWord], word[kWord];
        int32_t dcode = 0;
        if (!scan.Real(&x) || !scan.Literal(',') || !scan.Real(&y) || !scan.Word(shape, kWord) ||
            !scan.Word(word, kWord) || ApList_Upper(word[0]) != 'D')
            continue;
        // Both "D12" and "D 12" are read: when nothing follows the letter in its word, the number
        // is taken from the rest of the line.
        if (!(word[1] ? ApScan(word + 1).Integer(&dcode) : scan.Integer(&dcode)))
            continue;
        const int32_t lx = ApList_Length(c, x), ly = ApList_Length(c, y);
        if (ApList_Upper(shape[0]) == 'R')
            ApList_DefineDcode(c, dcode, x == y ? kSquare : kRect, lx, ly);
        else
            ApList_DefineDcode(c, dcode, kRound, lx, lx);
    }
    return 0;
}

// "<D-code> <x> <y> <word>"; sizes below 1.0 are inches and become mils.
int ApList_ReadFormat11(ApListCtx& c, std::string_view text)
{
    static const char* const names[] = {"LINE", "RND", "SQR", "SQRL", "OVAL", "RECT", "ANNL", "THER", "ODD"};
    static const int codes[] = {kRound, kRound, kSquare, kSquare, kOblong, kRect, kDonut, kThermal, kRound};
    ApLineReader lines(text);
    std::string line;
    while (lines.Next(&line, kLine)) {
        ApScan scan(line);
        int32_t dcode = 0;
        double x = 0, y = 0;
        char word[kWord];
        if (line.empty() || !ApList_IsDigit(line[0]) || !scan.Integer(&dcode) || !scan.Real(&x) ||
            !scan.Real(&y) || !scan.Word(word, kWord))
            continue;
        const int type = ApList_WordCode(word, names, codes, 9, 0);
        // A line with an unknown word is skipped, so its D-code stays as it was. Formats 2 and 14
        // define a kNull there instead.
        if (type == 0)
            continue;
        // Each size is judged by itself: 0.06 becomes 60, while 1.0 and 60 stay as they are.
        x = x < 1.0 ? x * 1000.0 : x;
        y = y < 1.0 ? y * 1000.0 : y;
        // Round and square have one size, so the Y column is overruled by X here even when the two
        // differ.
        if (type == kRound || type == kSquare)
            y = x;
        ApList_DefineDcode(c, dcode, type, ApList_Length(c, x), ApList_Length(c, y));
    }
    return 0;
}

// "n,size,code,skip": 24 entries (codes 6 round, 7 square), or after a Yes the 246 entries of the
// second block (codes 66 and 67).
int ApList_ReadFormat12(ApListCtx& c, std::string_view text)
{
    // A block starts at a line that begins with "1" or has a comma as its second character, such
    // as "1,50,6,0". Heading lines before it are passed over.
    const auto start = [](const std::string& l) { return (!l.empty() && l[0] == '1') || (l.size() > 1 && l[1] == ','); };
    const bool longList = askLongList(c);
    ApLineReader lines(text);
    std::string line;
    if (!findLine(lines, &line, kShortLine, start))
        return 1;
    int count = 24, roundCode = 6, squareCode = 7;
    if (longList) {
        // The line just found is entry 1 of the first block, so 23 more complete its 24. The next
        // start line then opens the second block.
        if (!skipLines(lines, 23, kShortLine) || !findLine(lines, &line, kShortLine, start))
            return 1;
        count = 246, roundCode = 66, squareCode = 67;
    }
    // findLine has already read the first entry, so the first turn takes line as it is; calling
    // Next there would lose that entry.
    for (int i = 0; i < count; ++i) {
        // A text that ends before the full count returns 1, but the entries defined up to then
        // stay.
        if (i > 0 && !lines.Next(&line, kShortLine))
            return 1;
        define12(c, line, lines.LineNumber(), roundCode, squareCode);
    }
    return 0;
}

// "n size ROUND|SQUARE": 24 entries, or after a Yes every line of the second block (positions 1
// to 1,000).
int ApList_ReadFormat13(ApListCtx& c, std::string_view text)
{
    // Leading blanks are allowed here, unlike in format 12, so right-aligned position numbers
    // still mark the start.
    const auto start = [](const std::string& l) { return ApList_FirstNonBlank(l) == '1'; };
    const bool longList = askLongList(c);
    ApLineReader lines(text);
    std::string line;
    if (!findLine(lines, &line, kShortLine, start))
        return 1;
    if (!longList) {
        // The first entry alone passes true, so another shape word there defines a kNull; on the
        // 23 lines that follow, such a line is skipped.
        define13(c, line, lines.LineNumber(), true, kDcodeCapacity);
        for (int i = 0; i < 23; ++i) {
            if (!lines.Next(&line, kShortLine))
                return 1;
            define13(c, line, lines.LineNumber(), false, kDcodeCapacity);
        }
        return 0;
    }
    if (!skipLines(lines, 23, kShortLine) || !findLine(lines, &line, kShortLine, start))
        return 1;
    // The first entry is already in line, hence the test at the end. There is no count: the loop
    // runs to the end of the text, and define13 ignores lines that do not fit or lie above
    // position 1,000.
    do
        define13(c, line, lines.LineNumber(), false, 1000);
    while (lines.Next(&line, kShortLine));
    return 0;
}

// "D<n> <word> <x> <y> <skip>": ROUNDED, RECTANGULAR, OCTAGONAL, RELIEF.
int ApList_ReadFormat14(ApListCtx& c, std::string_view text)
{
    ApLineReader lines(text);
    std::string line;
    while (lines.Next(&line, kLine)) {
        ApScan scan(line);
        int32_t dcode = 0;
        double x = 0, y = 0, skip = 0;
        char word[kWord];
        // The third number is not used, but a line without it is skipped.
        if (!scan.Literal('D') || !scan.Integer(&dcode) || !scan.Word(word, kWord) || !scan.Real(&x) ||
            !scan.Real(&y) || !scan.Real(&skip))
            continue;
        // An unknown word leaves kNull, and the D-code is defined with it all the same.
        int type = kNull;
        // The sizes refine the word: ROUNDED with 60 and 60 is a round, with 60 and 30 an oblong.
        // RECTANGULAR splits into square and rectangle in the same way.
        if (ApList_EqualNoCase(word, "ROUNDED"))
            type = x == y ? kRound : kOblong;
        else if (ApList_EqualNoCase(word, "RECTANGULAR"))
            type = x == y ? kSquare : kRect;
        else if (ApList_EqualNoCase(word, "OCTAGONAL"))
            type = kOctagon;
        else if (ApList_EqualNoCase(word, "RELIEF"))
            type = kThermal;
        ApList_DefineDcode(c, dcode, type, ApList_Length(c, x), ApList_Length(c, y));
    }
    return 0;
}

// 'D<n> "<shape field>", <x>, <y>': quotes and commas count as blanks.
int ApList_ReadFormat15(ApListCtx& c, std::string_view text)
{
    ApLineReader lines(text);
    std::string line;
    while (lines.Next(&line, kLine)) {
        // After this step 'D12 "RECT", 60, 30' holds nothing but words and numbers parted by
        // blanks, which the scanning below depends on.
        for (char& ch : line)
            if (ch == '"' || ch == ',')
                ch = ' ';
        // The line may be indented, but the D must have a digit right behind it. The length is
        // tested before that character is looked at.
        const size_t at = line.find_first_not_of(" \t\v\f");
        if (at == std::string::npos || ApList_Upper(line[at]) != 'D' || at + 1 >= line.size() ||
            !ApList_IsDigit(line[at + 1]))
            continue;
        ApScan scan(std::string_view(line).substr(at + 1));
        int32_t dcode = 0;
        if (!scan.Integer(&dcode))
            continue;
        // The loop below stops at the first blank, so without this step the field would come out
        // empty.
        scan.SkipBlanks();
        std::string field;
        char ch = 0;
        // The field's nine characters end early at a blank (padding), so a short word does not
        // swallow the sizes after it.
        while (field.size() < 9 && scan.Char(&ch) && !ApList_IsBlank(ch))
            field.push_back(ApList_Upper(ch));
        // A letter here means the shape text goes on, and tail adds it up to 19 characters in all.
        // "RECTANGULAR" stops at nine letters and gets its "AR" here; "THERMAL RELIEF" stops at
        // the blank and becomes "THERMALRELIEF". Otherwise tail already stands at the sizes.
        std::string_view rest = scan.Rest();
        ApScan tail(rest);
        if (!rest.empty() && ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z')))
            while (field.size() < 19 && tail.Char(&ch) && !ApList_IsBlank(ch))
                field.push_back(ApList_Upper(ch));
        double x = 0, y = 0;
        // The sizes must be read from tail, as scan still stands before any continued shape text.
        if (field.empty() || !tail.Real(&x) || !tail.Real(&y))
            continue;
        const int32_t lx = ApList_Length(c, x), ly = ApList_Length(c, y);
        switch (field[0]) {
        case 'E': ApList_DefineDcode(c, dcode, x == y ? kRound : kOblong, lx, ly); break;
        case 'R': case 'S':
            // Whole parts decide between square and rectangle, as in format 5, while E above
            // compares the full values.
            ApList_DefineDcode(c, dcode, std::trunc(x) == std::trunc(y) ? kSquare : kRect, lx, ly);
            break;
        case 'T':
            // This tests for a beginning, so "THERMALRELIEF" counts as well. Any other word with T
            // is a target, which has one size and ignores Y.
            if (field.rfind("THERMAL", 0) == 0)
                ApList_DefineDcode(c, dcode, kThermal, lx, ly);
            else
                ApList_DefineDcode(c, dcode, kTarget, lx, lx);
            break;
        default: ApList_DefineDcode(c, dcode, kRound, lx, lx); break;
        }
    }
    return 0;
}
