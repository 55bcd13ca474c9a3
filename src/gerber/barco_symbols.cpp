// Barco symbol definitions (A n = kind, parameters, options), symbol scopes, and the bodies of
// contours and blocks.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/scan_token.h"
#include "gerber/internal/barco_types.h"
#include "gerber/plot_interp.h"
#include "model/geom_types.h"

// Parses what follows the A keyword: a bare number selects an existing symbol, and a number with
// "=" defines a new one from a kind word, parameters and options. Barco_ReadSymbol builds the
// symbol privately and adds it to its scope only once the parameters are accepted; after that come
// the outline conversion and, for a contour, the statements of its body. Complex and block bodies
// are read earlier, as part of the parameters, and block bodies can call back into
// Barco_ReadSymbol for nested definitions. The routines share the reader's current token: each
// takes what it understands and leaves the next token for its caller. Errors give a message, and
// some also set testFailed for the recognition test or stop, which ends the reading loops.
BarcoSymbol::BarcoSymbol() = default;
BarcoSymbol::~BarcoSymbol() = default;

namespace {

// In the units of the sizes, where one mil is 12700, so 0.01 mil. An arc whose ends differ by less
// than this on both axes is taken as a full circle.
constexpr int32_t kFullCircleTolerance = 127;

const char* kindName(int32_t kind)
{
    switch (kind) {
    case kBarcoCircle: return "circle";
    case kBarcoSquare: return "square";
    case kBarcoRect: return "rectangle";
    case kBarcoDonut: return "donut";
    case kBarcoOctagon: return "octagon";
    case kBarcoBox: return "box";
    case kBarcoThermal: return "therm";
    case kBarcoComplex: return "complex";
    case kBarcoBlock: return "block";
    default: return "text";
    }
}

// Looks only at the letters needed to tell the kinds apart: "CO" is a contour, "COM..." a complex
// area, and C with any other second letter a circle. The third letter is read only after an O in
// second place, so short words stay within their string. -1 means an unknown kind, on which
// Barco_ReadSymbol stops the read.
int32_t kindOf(const char* w)
{
    switch (w[0]) {
    case 'C': return w[1] != 'O' ? kBarcoCircle : (w[2] != 'M' ? kBarcoContour : kBarcoComplex);
    case 'S': return kBarcoSquare;
    case 'B': return w[1] == 'O' ? kBarcoBox : kBarcoBlock;
    case 'R': return kBarcoRect;
    case 'D': return kBarcoDonut;
    case 'T': return w[1] == 'H' ? kBarcoThermal : kBarcoText;
    case 'O': return kBarcoOctagon;
    default: return -1;
    }
}

// Tests the kind as it is now. Barco_ShapeToOutline and Barco_TryMakeAperture change kinds, so the
// answer for one symbol can differ before and after them.
bool isFlashable(int32_t kind)
{
    return kind == kBarcoCircle || kind == kBarcoSquare || kind == kBarcoRect || kind == kBarcoDonut ||
           kind == kBarcoOctagon || kind == kBarcoThermal;
}

bool isWord(const BarcoReader* r, const char* w) { return r->kind == kScanWord && std::strcmp(Barco_Token(r), w) == 0; }

// ", size": false when the comma or the value is missing (reported; the test fails only for the
// kinds whose size it needs).
bool readSize(BarcoReader* r, BarcoSymbol* s, int32_t* out, bool needed)
{
    // Without a comma no token is taken; without a value the comma is already gone. In both cases
    // *out keeps what it held.
    if (!Barco_IsChar(r, ',')) {
        Barco_Message(r, kSevError, 8, kindName(s->kind), s->number);
        r->testFailed = r->testFailed || needed;
        return false;
    }
    Barco_Next(r);
    if (!Barco_IsNumber(r)) {
        Barco_Message(r, kSevError, 7, kindName(s->kind), s->number);
        r->testFailed = r->testFailed || needed;
        return false;
    }
    *out = Barco_Value(r);
    Barco_Next(r);
    return true;
}

// For plain counts and degrees, which must not go through Barco_Value as lengths do. It fails
// silently and takes nothing, so the caller words the message.
bool readInteger(BarcoReader* r, int32_t* out)
{
    if (r->kind != kScanInteger)
        return false;
    *out = std::atoi(Barco_Token(r));
    Barco_Next(r);
    return true;
}

// ", <letter> = a [: b]": a one-letter word names the corner style. True when the comma was
// taken and the current token is the first option word instead.
bool readBoxStyle(BarcoReader* r, BarcoSymbol* s)
{
    if (!Barco_IsChar(r, ','))
        return false;
    Barco_Next(r);
    // R, S and A also begin option words, but a one-letter word directly after the box sizes is
    // taken as the corner style.
    if (r->kind != kScanWord || std::strlen(Barco_Token(r)) != 1 || !std::strchr("ACRS", Barco_Token(r)[0]))
        return true;
    static constexpr char kStyles[] = "RASC";
    // The position in this string plus one is the case number in boxOutline: R 1 rounded, A 2
    // inward arcs, S 3 chamfered, C 4 notched. The order of the letters must match that switch.
    s->cornerStyle = static_cast<int32_t>(std::strchr(kStyles, Barco_Token(r)[0]) - kStyles) + 1;
    Barco_Next(r);
    if (!Barco_IsChar(r, '=')) {
        Barco_Message(r, kSevError, 20, s->number);
        r->testFailed = true;
        return false;
    }
    Barco_Next(r);
    if (!Barco_IsNumber(r)) {
        Barco_Message(r, kSevError, 19, s->number);
        r->testFailed = true;
        return false;
    }
    // One value serves both directions of the corner; ": b" then replaces the second, so "R=10:5"
    // gives 10 across and 5 up.
    s->size[2] = s->size[3] = Barco_Value(r);
    Barco_Next(r);
    if (Barco_IsChar(r, ':')) {
        Barco_Next(r);
        if (Barco_IsNumber(r)) {
            s->size[3] = Barco_Value(r);
            Barco_Next(r);
        }
    }
    return false;
}

// The reference form ", A m" of complex and block symbols, or "(" and a body.
bool readBodyOrReference(BarcoReader* r, BarcoSymbol* s, BarcoScope* scope)
{
    const bool complex = s->kind == kBarcoComplex;
    // The results differ on purpose for the caller: true keeps the symbol, here without a body or
    // reference, while false makes Barco_ReadSymbol drop it.
    if (!Barco_IsChar(r, ',')) {
        Barco_Message(r, kSevError, complex ? 17 : 23, s->number);
        r->testFailed = true;
        return true;
    }
    Barco_Next(r);
    if (Barco_IsChar(r, '(')) {
        Barco_Next(r);
        // Both body readers work through s->scope, so it must be open before they are called.
        Barco_OpenScope(s, scope);
        if (complex) {
            Barco_ReadContourBody(r, s);
            // The contour reader stops in front of ")" and leaves it here to be taken; the block
            // reader takes its own.
            if (Barco_IsChar(r, ')'))
                Barco_Next(r);
        } else {
            Barco_ReadBlockBody(r, s);
        }
        return true;
    }
    if (!isWord(r, "A")) {
        Barco_Message(r, kSevError, complex ? 16 : 22, s->number);
        r->testFailed = true;
        return false;
    }
    Barco_Next(r);
    if (r->kind != kScanInteger) {
        Barco_Message(r, kSevError, 15, kindName(s->kind), s->number);
        r->testFailed = true;
        return false;
    }
    s->referenceNumber = std::atoi(Barco_Token(r));
    Barco_Next(r);
    // The symbol being defined is not in the scope yet, so it cannot find itself: "A 5 = COM, A 5"
    // refers to an earlier 5. References therefore lead only to finished symbols, which lets the
    // loop in Barco_SymbolDcode that follows them come to an end.
    s->reference = Barco_FindSymbol(s->referenceNumber, scope);
    if (!s->reference) {
        Barco_Message(r, kSevError, 14, s->referenceNumber, kindName(s->kind), s->number);
        return false;
    }
    return true;
}

// *atOption: the comma after the text was taken and an option word is current.
bool readText(BarcoReader* r, BarcoSymbol* s, bool* atOption)
{
    for (const char* c : {",", "("}) {
        if (!Barco_IsChar(r, c[0])) {
            Barco_Message(r, kSevError, 303, "text", s->number, c);
            r->testFailed = true;
            return false;
        }
        Barco_Next(r);
    }
    if (r->kind != kScanQuoted) {
        Barco_Message(r, kSevError, 25, s->number);
        r->testFailed = true;
        return false;
    }
    s->text = Barco_Token(r);
    Barco_Next(r);
    if (!Barco_IsChar(r, ')')) {
        Barco_Message(r, kSevError, 24, s->number);
        r->testFailed = true;
        return false;
    }
    Barco_Next(r);
    // Set before the optional size is looked for, so a text without one keeps the default.
    s->size[0] = 1270000; // 100 mil
    s->size[1] = 0;
    if (Barco_IsChar(r, ',')) {
        Barco_Next(r);
        if (Barco_IsNumber(r)) {
            s->size[0] = Barco_Value(r);
            Barco_Next(r);
            if (Barco_IsChar(r, ':')) {
                Barco_Next(r);
                if (Barco_IsNumber(r)) {
                    s->size[1] = Barco_Value(r);
                    Barco_Next(r);
                }
            }
        } else {
            *atOption = r->kind == kScanWord;
        }
    }
    // Applies when the second size is absent and also when it is given as 0. The default of
    // 1270000 gives 1069467.
    if (s->size[1] == 0)
        s->size[1] = static_cast<int32_t>(s->size[0] * 0.8421);
    return true;
}

// ", outer, inner, gap, spokes, angle, style": a value missing before the style ends the read.
bool readThermal(BarcoReader* r, BarcoSymbol* s)
{
    // The three lengths are read with readSize; spokes and angle below are plain integers and do
    // not depend on the unit.
    int32_t* values[] = {&s->size[0], &s->size[1], &s->size[2]};
    for (int32_t* v : values)
        if (!readSize(r, s, v, true)) {
            r->stop = 1;
            return false;
        }
    for (int32_t* v : {&s->spokes, &s->size[3]}) {
        if (!Barco_IsChar(r, ',')) {
            Barco_Message(r, kSevError, 8, "therm", s->number);
            r->stop = 1;
            r->testFailed = true;
            return false;
        }
        Barco_Next(r);
        if (!readInteger(r, v)) {
            Barco_Message(r, kSevError, 7, "therm", s->number);
            r->stop = 1;
            r->testFailed = true;
            return false;
        }
    }
    if (!Barco_IsChar(r, ',')) {
        Barco_Message(r, kSevError, 8, "therm", s->number);
        r->stop = 1;
        r->testFailed = true;
        return false;
    }
    Barco_Next(r);
    const std::string style = r->kind == kScanWord ? Barco_Token(r) : "";
    if (style == "R" || style == "RR" || style == "S" || style == "SR") {
        // The numbers are those thermalShape tests: 2 and above make the outer shape a square, and
        // exactly 2 makes the inner one a square too. R and RR both give two circles.
        s->style = style == "R" ? 0 : style == "RR" ? 1 : style == "S" ? 2 : 3;
        Barco_Next(r);
    } else {
        Barco_Message(r, kSevError, 118, s->number);
        r->testFailed = true;
        // A bad style does not drop the thermal. An unknown word starting with R or S is taken as
        // a misspelt style, so that the options after it can still be read; another token stays
        // for the next reader.
        if (r->kind == kScanWord && (style[0] == 'R' || style[0] == 'S'))
            Barco_Next(r);
    }
    return true;
}

// The parameters after the kind word; false drops the symbol. *atOption as for readText.
bool readParameters(BarcoReader* r, BarcoSymbol* s, BarcoScope* scope, bool* atOption)
{
    switch (s->kind) {
    case kBarcoCircle:
    case kBarcoSquare:
    case kBarcoOctagon:
        // The result is ignored: a symbol without its size is still defined, so later selections
        // of its number find it.
        readSize(r, s, &s->size[0], true);
        // Barco_ShapeToOutline halves both sizes for squares as well as rectangles, so the second
        // must be filled.
        if (s->kind == kBarcoSquare)
            s->size[1] = s->size[0];
        return true;
    case kBarcoRect:
    case kBarcoDonut:
    case kBarcoBox:
        // The second size is tried only after the first succeeded, which keeps one gap in the
        // input from giving two messages.
        if (readSize(r, s, &s->size[0], false))
            readSize(r, s, &s->size[1], false);
        if (s->kind == kBarcoBox)
            *atOption = readBoxStyle(r, s) && r->kind == kScanWord;
        return true;
    case kBarcoComplex:
    case kBarcoBlock: return readBodyOrReference(r, s, scope);
    case kBarcoText: return readText(r, s, atOption);
    case kBarcoThermal: return readThermal(r, s);
    default: return true; // a contour: its statements follow the definition
    }
}

// "= value" of an option; false after the message.
bool optionEquals(BarcoReader* r, BarcoSymbol* s, int missing)
{
    if (Barco_IsChar(r, '=')) {
        Barco_Next(r);
        return true;
    }
    Barco_Message(r, kSevError, missing, s->number, Barco_Token(r));
    r->testFailed = true;
    return false;
}

// Errors in a pattern are reported but, unlike those of the mirror, rotation and scale options, do
// not fail the recognition test.
void patternOption(BarcoReader* r, BarcoSymbol* s)
{
    if (!Barco_IsChar(r, '=')) {
        Barco_Message(r, kSevError, 32, s->number, Barco_Token(r));
        return;
    }
    Barco_Next(r);
    if (r->kind != kScanWord) {
        Barco_Message(r, kSevError, 31, s->number, Barco_Token(r));
        return;
    }
    const std::string p = Barco_Token(r);
    // Words for the same pattern in either order share a number. 0 is a real pattern here, so a
    // failed search is marked with -1.
    static const struct {
        const char* word;
        int32_t pattern;
    } kPatterns[] = {{"HV", 0}, {"VH", 0}, {"V", 1}, {"H", 2}, {"L", 3}, {"R", 4}, {"LR", 5}, {"RL", 5}, {"B", 6}, {"C", 7}};
    int32_t pattern = -1;
    for (const auto& k : kPatterns)
        if (p == k.word)
            pattern = k.pattern;
    if (pattern < 0) {
        Barco_Message(r, kSevError, 28, s->number, p.c_str());
        Barco_Next(r);
        return;
    }
    Barco_Next(r);
    // C may carry an angle: "C 45" becomes 8 and "C 90" becomes 9. Another integer is taken as
    // well but leaves plain 7.
    if (pattern == 7 && r->kind == kScanInteger) {
        const int n = std::atoi(Barco_Token(r));
        pattern = n == 45 ? 8 : n == 90 ? 9 : 7;
        Barco_Next(r);
    }
    s->pattern = pattern;
    // Spacing comes first, then width, each after its own colon; the first one absent ends the
    // option. "P=H:10:2" sets both, "P=H:10" leaves the width alone.
    for (int32_t* v : {&s->spacing, &s->patternWidth}) {
        if (!Barco_IsChar(r, ':'))
            return;
        Barco_Next(r);
        if (!Barco_IsNumber(r)) {
            Barco_Message(r, kSevError, v == &s->spacing ? 30 : 29, s->number, ":");
            return;
        }
        *v = Barco_Value(r);
        Barco_Next(r);
    }
}

void mirrorOption(BarcoReader* r, BarcoSymbol* s)
{
    if (!optionEquals(r, s, 35))
        return;
    if (r->kind != kScanWord) {
        Barco_Message(r, kSevError, 34, s->number, Barco_Token(r));
        r->testFailed = true;
        return;
    }
    // The values are bits, 1 for X and 2 for Y, and Barco_Orientation uses them as the column of
    // its table. An unknown word is skipped and leaves the mirror unchanged.
    const std::string m = Barco_Token(r);
    if (m == "X")
        s->mirror = 1;
    else if (m == "Y")
        s->mirror = 2;
    else if (m == "XY" || m == "YX")
        s->mirror = 3;
    else {
        Barco_Message(r, kSevError, 33, s->number, m.c_str());
        r->testFailed = true;
    }
    Barco_Next(r);
}

void rotationOption(BarcoReader* r, BarcoSymbol* s)
{
    if (!optionEquals(r, s, 39))
        return;
    if (r->kind != kScanInteger) {
        Barco_Message(r, kSevError, 38, s->number, Barco_Token(r));
        r->testFailed = true;
        return;
    }
    // The remainder of a negative number is negative in C++, hence the correction: -30 becomes
    // 330, stored as a rotation90 of 270 and a rest of 60. The rest stays within 0 to 89;
    // Barco_NewPlacement counts on this when it carries at most one quarter turn per nesting
    // level.
    long degrees = std::strtol(Barco_Token(r), nullptr, 10) % 360;
    if (degrees < 0)
        degrees += 360;
    s->rotation90 = static_cast<int32_t>(degrees / 90 * 90);
    s->rotationRest = static_cast<int32_t>(degrees % 90);
    Barco_Next(r);
}

// One option after its comma.
bool readOption(BarcoReader* r, BarcoSymbol* s)
{
    // The order of the tests matters because most look at a prefix: ST, SS and SR must come before
    // the general S (scale), and RE before the general R (rotation).
    const std::string o = Barco_Token(r);
    Barco_Next(r);
    if (o[0] == 'P') {
        patternOption(r, s);
    } else if (o[0] == 'M') {
        mirrorOption(r, s);
    } else if (o.rfind("ST", 0) == 0) {
        if (optionEquals(r, s, 27)) {
            if (Barco_IsNumber(r)) {
                s->stroke = Barco_Value(r);
                Barco_Next(r);
            } else {
                Barco_Message(r, kSevError, 26, s->number);
                r->testFailed = true;
            }
        }
    } else if (o == "SS" || o == "SR") {
        s->style = o == "SS" ? 2 : 3;
    } else if (o[0] == 'S') {
        if (optionEquals(r, s, 37)) {
            if (Barco_IsNumber(r)) {
                // A pure factor, so it is converted directly and not as a length in the current
                // unit.
                s->scale = std::strtod(Barco_Token(r), nullptr);
                Barco_Next(r);
            } else {
                Barco_Message(r, kSevError, 36, s->number, Barco_Token(r));
                r->testFailed = true;
            }
        }
    } else if (o.rfind("RE", 0) == 0) {
        s->reverse = 1;
    } else if (o[0] == 'R') {
        rotationOption(r, s);
    } else if (o[0] == 'N') {
        if (optionEquals(r, s, 239)) {
            if (r->kind == kScanQuoted) {
                // The quoted value is passed over and nothing of it is stored.
                Barco_Next(r);
            } else {
                Barco_Message(r, kSevError, 238, s->number, Barco_Token(r));
                r->testFailed = true;
            }
        }
    } else if (o[0] == 'A') {
        if (optionEquals(r, s, 241)) {
            if (!Barco_IsChar(r, '(')) {
                Barco_Message(r, kSevError, 240, s->number, Barco_Token(r));
                r->testFailed = true;
            }
            // The bracketed contents are skipped unread. The test for the end of the input keeps
            // an unclosed bracket from looping forever.
            while (r->kind != kScanEnd && !Barco_IsChar(r, ')'))
                Barco_Next(r);
            Barco_Next(r);
        }
    }
    return true;
}

// Options, each after a comma; atWord: the first comma was taken already. A word that is no
// option ends them and is the next keyword.
void readOptions(BarcoReader* r, BarcoSymbol* s, bool atWord)
{
    while (atWord || Barco_IsChar(r, ',')) {
        if (!atWord)
            Barco_Next(r);
        atWord = false;
        // The comma has been taken by now, but the word has not: it stays current for the caller
        // to read as a keyword.
        if (r->kind != kScanWord || !std::strchr("PMSRNA", Barco_Token(r)[0]))
            return;
        readOption(r, s);
    }
}

// An unknown number leaves the earlier selection in force and does not fail the recognition test.
void selectSymbol(BarcoReader* r, BarcoScope* scope, int32_t n)
{
    BarcoSymbol* s = Barco_FindSymbol(n, scope);
    if (!s) {
        Barco_Message(r, kSevError, 42, n);
        return;
    }
    scope->currentSymbol = s;
    // currentSymbol follows every successful selection, flashable only those of simple shapes.
    // Selecting a block or complex area thus leaves the previous pen in place for scopes opened
    // later, which inherit it.
    if (isFlashable(s->kind))
        scope->flashable = s;
}

// Contour outlines: an arc from the current point, chorded with the reader's segments per quarter.
void contourArc(BarcoReader* r, BarcoSymbol* s, GeomPoint start, GeomPoint end, GeomPoint c, bool ccw)
{
    // The caller must have started a path that ends at the start point; only the points after it
    // are added here.
    BarcoPath& path = s->area.back();
    const double radius = std::hypot(double(start.x) - c.x, double(start.y) - c.y);
    double a0 = std::atan2(double(start.y) - c.y, double(start.x) - c.x);
    double a1 = std::atan2(double(end.y) - c.y, double(end.x) - c.x);
    const bool full = std::abs(end.x - start.x) < kFullCircleTolerance && std::abs(end.y - start.y) < kFullCircleTolerance;
    // The sweep is measured in the direction of travel and made positive, then given its sign.
    // Counterclockwise from 90 to 0 degrees gives -90, which becomes 270; clockwise gives 90, used
    // as -90.
    double sweep = full ? 2 * M_PI : (ccw ? a1 - a0 : a0 - a1);
    if (!full) {
        while (sweep <= 0)
            sweep += 2 * M_PI;
    }
    if (!ccw)
        sweep = -sweep;
    // With 8 segments per quarter, a quarter from (r, 0) to (0, r) about the origin takes 8 steps:
    // 7 computed points and the end. At least two steps keep a short arc from collapsing into its
    // chord.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (M_PI / 2) * r->segmentsPerQuarter)));
    for (int i = 1; i < steps; i++) {
        const double a = a0 + sweep * i / steps;
        path.push_back({Geom_Round(c.x + radius * std::cos(a)), Geom_Round(c.y + radius * std::sin(a))});
    }
    // The given end is stored instead of a computed one, so rounding, or a centre not equally far
    // from both ends, opens no gap to the next segment. A full circle returns to its exact start.
    path.push_back(full ? start : end);
}

// C x,y , cx , cy [, CW]: the arguments after the keyword; the end point is modal.
bool readArcArguments(BarcoReader* r, GeomPoint* end, GeomPoint* centre, bool* ccw)
{
    Barco_ReadPair(r, end);
    *ccw = true;
    // The commas are optional, and an absent coordinate keeps the value the caller put there.
    for (int32_t* v : {&centre->x, &centre->y}) {
        if (Barco_IsChar(r, ','))
            Barco_Next(r);
        if (Barco_IsNumber(r)) {
            *v = Barco_Value(r);
            Barco_Next(r);
        }
    }
    if (Barco_IsChar(r, ',')) {
        Barco_Next(r);
        if (isWord(r, "CW")) {
            *ccw = false;
            Barco_Next(r);
        } else if (isWord(r, "CCW")) {
            Barco_Next(r);
        } else if (r->kind == kScanWord) {
            // The unknown word stays current. Both callers ignore the false result and keep the
            // arc, counterclockwise.
            Barco_Message(r, kSevError, 6, Barco_Token(r));
            r->testFailed = true;
            return false;
        }
    }
    return true;
}

} // namespace

BarcoScope* Barco_OpenScope(BarcoSymbol* s, BarcoScope* enclosing)
{
    // The symbol owns its scope, and a scope it had before is destroyed. The enclosing scope is
    // only pointed to and must outlive this one.
    s->scope = std::make_unique<BarcoScope>();
    s->scope->owner = s;
    s->scope->enclosing = enclosing;
    // The body begins at the enclosing point and with the enclosing pen. These are copies, so
    // changes inside do not reach the outer scope by themselves. currentSymbol is not copied.
    if (enclosing) {
        s->scope->current = enclosing->current;
        s->scope->flashable = enclosing->flashable;
    }
    return s->scope.get();
}

BarcoSymbol* Barco_FindSymbol(int32_t number, BarcoScope* scope)
{
    // Inner scopes are searched before outer ones and newer symbols before older, so a
    // redefinition hides the earlier symbol without removing it; nodes and references that point
    // to the old one stay valid. Contours are passed over and cannot be selected by number.
    for (BarcoScope* sc = scope; sc; sc = sc->enclosing)
        for (auto it = sc->symbols.rbegin(); it != sc->symbols.rend(); ++it)
            if ((*it)->number == number && (*it)->kind != kBarcoContour)
                return it->get();
    return nullptr;
}

// The result is 0 on every path; a caller learns of a fatal error from r->stop.
int Barco_ReadSymbol(BarcoReader* r, BarcoScope* scope)
{
    if (r->kind != kScanInteger) {
        Barco_Message(r, kSevError, 43, Barco_Token(r));
        r->testFailed = true;
        return 0;
    }
    const int32_t n = std::atoi(Barco_Token(r));
    Barco_Next(r);
    // An A with a number at file level counts as a sign of the format, even if the definition
    // after it turns out bad.
    if (scope == &r->top)
        r->testSymbol = true;
    if (!Barco_IsChar(r, '=')) {
        selectSymbol(r, scope, n);
        return 0;
    }
    Barco_Next(r);
    if (r->kind != kScanWord) {
        r->testFailed = true; // a definition without a kind word defines nothing
        return 0;
    }
    const int32_t kind = kindOf(Barco_Token(r));
    if (kind < 0) {
        Barco_Message(r, kSevError, 41, Barco_Token(r), n);
        r->stop = 1;
        r->testFailed = true;
        return 0;
    }
    // Owned locally until the parameters are accepted, so an early return frees it and the scope
    // never sees a half-read symbol.
    auto s = std::make_unique<BarcoSymbol>();
    s->number = n;
    s->kind = kind;
    Barco_Next(r);
    bool atOption = false;
    const bool keep = readParameters(r, s.get(), scope, &atOption);
    if (!keep || r->stop)
        return 0;
    readOptions(r, s.get(), atOption);
    BarcoSymbol* made = s.get();
    // The list holds pointers, so its growth does not move the symbols, and the raw pointers kept
    // in currentSymbol, flashable, nodes and references stay good.
    scope->symbols.push_back(std::move(s));
    scope->currentSymbol = made;
    // Tested before the outline conversion below changes the kind: a circle over half an inch
    // still becomes the flashable symbol when it is defined.
    if (isFlashable(made->kind))
        scope->flashable = made;
    // Must follow the options, since scale, rotation and pattern decide whether and how the
    // outline is made.
    Barco_ShapeToOutline(r, made);
    if (made->kind == kBarcoContour) {
        // Done before the body is read. If the layer cannot be had, the stop makes the body reader
        // return at once.
        if (!r->test && scope == &r->top && Barco_SelectPolarityLayer(r, scope, made) != 0)
            r->stop = 2;
        Barco_OpenScope(made, scope);
        Barco_ReadContourBody(r, made);
        // Unlike the point of a block, the last point of a contour carries on outside it, and the
        // plot's current point is kept in step. The recognition test leaves the plot untouched.
        scope->current = made->scope->current;
        if (!r->test)
            Plot_SetCurrentPoint(r->plot, scope->current.x, scope->current.y);
    }
    return 0;
}

// Needs an open scope. Reading ends at ")" or at the first keyword a contour has no use for, and
// neither is taken; a contour at file level is therefore closed simply by the next A or F.
void Barco_ReadContourBody(BarcoReader* r, BarcoSymbol* s)
{
    BarcoScope* scope = s->scope.get();
    while (r->kind != kScanEnd && !r->stop && !Barco_IsChar(r, ')')) {
        if (r->kind != kScanWord) {
            Barco_Next(r);
            continue;
        }
        // The class is looked up before the token is touched, so that a keyword ending the contour
        // reaches the caller whole.
        const int cls = Barco_KeywordClass(Barco_Token(r));
        if (cls != kKwUnits && cls != kKwMove && cls != kKwDraw && cls != kKwArc && cls != kKwN && cls != kKwGroup &&
            cls != kKwGroupEnd)
            return;
        Barco_SplitKeyword(r);
        Barco_Next(r);
        if (cls == kKwUnits) {
            Barco_UnitStatement(r);
        } else if (cls == kKwGroup) {
            Barco_SkipGroup(r);
        } else if (cls == kKwN || cls == kKwGroupEnd) {
            Barco_IgnoredStatement(r, cls);
        } else if (cls == kKwMove) {
            if (Barco_ReadPair(r, &scope->current))
                r->testPair = true;
            // Each move starts a new path. The paths are later combined by exclusive-or, so one
            // lying inside another cuts a hole.
            s->area.push_back({scope->current});
        } else if (cls == kKwDraw) {
            // Saved first because Barco_ReadPair overwrites the current point, and a draw or arc
            // without a move before it has to start its path here.
            const GeomPoint from = scope->current;
            if (Barco_ReadPair(r, &scope->current))
                r->testPair = true;
            if (s->area.empty())
                s->area.push_back({from});
            s->area.back().push_back(scope->current);
        } else {
            const GeomPoint from = scope->current;
            // The centre starts at 0, 0 for each arc; only the end point carries over from one
            // statement to the next.
            GeomPoint centre{0, 0};
            bool ccw = true;
            readArcArguments(r, &scope->current, &centre, &ccw);
            if (s->area.empty())
                s->area.push_back({from});
            contourArc(r, s, from, scope->current, centre, ccw);
        }
    }
}

namespace {
void readBlockNodes(BarcoReader* r, BarcoSymbol* s); // the statements of one body, up to its ")"
} // namespace

void Barco_ReadBlockBody(BarcoReader* r, BarcoSymbol* s)
{
    // Bodies nest by recursion through Barco_ReadSymbol, so the limit bounds the stack on damaged
    // input. The counter rises only after this test, which is why the early return does not lower
    // it. Contour bodies take no A and need no such count.
    if (r->bodyDepth >= kBarcoMaxDepth) {
        Barco_Message(r, kSevError, 57, kBarcoMaxDepth);
        r->stop = 1;
        r->testFailed = true;
        return;
    }
    r->bodyDepth++;
    readBlockNodes(r, s);
    r->bodyDepth--;
}

namespace {

void readBlockNodes(BarcoReader* r, BarcoSymbol* s)
{
    BarcoScope* scope = s->scope.get();
    while (r->kind != kScanEnd && !r->stop) {
        // The closing bracket is taken here, so a nested body cannot also end the one around it.
        if (Barco_IsChar(r, ')')) {
            Barco_Next(r);
            return;
        }
        if (r->kind != kScanWord) {
            Barco_Next(r);
            continue;
        }
        const int cls = Barco_KeywordClass(Barco_Token(r));
        BarcoNode node;
        bool made = true;
        // An unusable keyword is reported and skipped, and the body goes on; in a contour body it
        // would end the reading.
        if (cls == kKwBlockOpener || cls == kKwNone || cls == kKwX || cls == kKwY || cls == kKwI || cls == kKwP) {
            Barco_Message(r, kSevError, 9, Barco_Token(r));
            r->testFailed = true;
            Barco_Next(r);
            continue;
        }
        Barco_SplitKeyword(r);
        Barco_Next(r);
        switch (cls) {
        case kKwUnits: Barco_UnitStatement(r); made = false; break;
        case kKwGroup: Barco_SkipGroup(r); made = false; break;
        case kKwN:
        case kKwGroupEnd: Barco_IgnoredStatement(r, cls); made = false; break;
        case kKwFlash:
        case kKwMove:
        case kKwDraw:
            if (Barco_ReadPair(r, &scope->current))
                r->testPair = true;
            // The node stores the full point after omitted coordinates were filled in from the
            // previous one. Its start is not stored: blockItems takes it from the node before, so
            // the order of the nodes must be kept.
            node.type = cls == kKwFlash ? kNodeFlash : cls == kKwMove ? kNodeMove : kNodeDraw;
            node.point = scope->current;
            break;
        case kKwArc: {
            bool ccw = true;
            readArcArguments(r, &scope->current, &node.centre, &ccw);
            node.type = kNodeArc;
            node.point = scope->current;
            node.counterClockwise = ccw;
            break;
        }
        case kKwSymbol:
            Barco_ReadSymbol(r, scope);
            node.type = kNodeSelect;
            // After a failed selection this is still the earlier symbol of the body, and the node
            // just repeats it. With no symbol at all the node is dropped.
            node.symbol = scope->currentSymbol;
            made = node.symbol != nullptr;
            break;
        // The remaining keyword classes are treated as inline placements; a node is kept only if
        // the call gave it a block.
        default: Barco_InlineStatement(r, scope, &node); made = node.block != nullptr; break;
        }
        if (made)
            s->nodes.push_back(std::move(node));
    }
}

} // namespace
