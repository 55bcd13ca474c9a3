// Reading the D-code table: the current record form of *APERTURES2 ("%d  %s": D-code number and
// definition text in database units) and the two older line forms of *APERTURES and *APERTURES1
// (shape name and "x:y" sizes).
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "apertures/ap_donut.h"
#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_read_tools.h"
#include "model/capdef.h"
#include "model/design_data.h"

namespace {

constexpr int kErrorTextSize = 256;

std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

bool parseInt(std::string_view text, int32_t* value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    if (last - first > 1 && *first == '+' && first[1] != '-')
        ++first;
    auto [end, ec] = std::from_chars(first, last, *value);
    return ec == std::errc() && end == last;
}

// "x:y", both whole numbers of database units.
bool parseSizes(std::string_view text, int32_t* x, int32_t* y)
{
    size_t colon = text.find(':');
    return colon != std::string_view::npos && parseInt(text.substr(0, colon), x) &&
           parseInt(text.substr(colon + 1), y);
}

bool parseReal(std::string_view text, double* value)
{
    std::string s(text);
    char* end = nullptr;
    *value = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && *value == *value;
}

// One sized description of the older forms.
struct OldShape {
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    double rotation = 0.0;
};

Aperture* newOfTypeSized(int type, const OldShape& s)
{
    Aperture* ap = Ap_NewOfType(type);
    if (!ap)
        return nullptr;
    ap->SetSizeX(s.x);
    ap->SetSizeY(s.y);
    ap->SetRotation(s.rotation);
    return ap;
}

// Defines the aperture of an older line at the D-code's index. Shapes 1 to 9 go through the
// size-and-rotation form of the table; the later shapes that a bare shape word names are made by
// the factory with the two sizes. A custom shape needs its definition in library 0.
int32_t defineOld(DsnLoad* L, int32_t number, const OldShape& s)
{
    DcodeTable* t = Dcode_TableOf(L->w);
    int32_t index = ApBase_DcodeNumberToIndex(number);
    if (index < 0)
        return L->lex->fail(kDsnLexRange), -1;
    int type = Ap_TypeOfShape(Ap_BaseShapeByName(s.name.c_str()), 0);
    const CapDefList* defs = Obj_DesignCapDefs(L->w, 0);
    if (type == kApTypeCustom && !Obj_FindCapDef(defs, s.name.c_str()))
        return L->lex->fail(kDsnLexMalformed), -1;
    int32_t placed = Dcode_DefineAt(t, index, type, s.x, s.y, s.rotation, s.name.c_str(), defs);
    if (placed < 0 && type >= 10 && type != kApTypeNull) {
        Aperture* ap = newOfTypeSized(type, s);
        // Sizes the shape refuses (a thermal's hole larger than its outside) are refused here as
        // in the later forms, or the design would not open from its own save.
        if (ap && !Ap_Validate(ap)) {
            Ap_Delete(ap);
            return L->lex->fail(kDsnLexMalformed), -1;
        }
        if (ap && t->PutAt(index, &ap))
            placed = index;
        else
            Ap_Delete(ap);
    }
    if (placed >= 0 && !Ap_Validate(Dcode_GetAperture(t, placed))) {
        Dcode_Remove(t, placed);
        placed = -1;
    }
    return placed >= 0 ? placed : (L->lex->fail(kDsnLexMalformed), -1);
}

// The D-code number token and the rest of its line split into fields; false with the lexer failed.
bool readOldLine(DsnLoad* L, int32_t* number, std::vector<std::string_view>* fields, size_t least)
{
    if (!L->lex->readInt(number))
        return false;
    *fields = splitFields(L->lex->restOfLine());
    return fields->size() >= least || L->lex->fail(kDsnLexMalformed);
}

// *APERTURES: "%d %s %ld:%ld %d %d"; the two integers after the sizes are not used.
int32_t readOldestLine(DsnLoad* L)
{
    int32_t number = 0;
    std::vector<std::string_view> f;
    if (!readOldLine(L, &number, &f, 2))
        return -1;
    OldShape s;
    s.name = std::string(f[0]);
    if (!parseSizes(f[1], &s.x, &s.y))
        return L->lex->fail(kDsnLexMalformed), -1;
    return defineOld(L, number, s);
}

// The records up to *END_APERTURES, each by the line reader; false with the lexer failed.
bool readRecords(DsnLoad* L, int32_t (*readLine)(DsnLoad*))
{
    for (;;) {
        if (!Dsn_ReadProgressStep(L))
            return false;
        std::string_view t = L->lex->peek();
        if (t.empty())
            return L->lex->fail(kDsnLexTruncated);
        if (Dsn_Is(t, kSecEndApertures)) {
            L->lex->next();
            return true;
        }
        if (readLine(L) < 0)
            return false;
    }
}

// The older forms give a count of lines; the end keyword after them is optional.
bool readCountedLines(DsnLoad* L, int32_t count, int32_t (*readLine)(DsnLoad*))
{
    for (int32_t i = 0; i < count; ++i)
        if (!Dsn_ReadProgressStep(L) || readLine(L) < 0)
            return false;
    if (Dsn_Is(L->lex->peek(), kSecEndApertures))
        L->lex->next();
    return true;
}

// The shapes a Gerber import makes (or made) that the shapes' own checks refuse, made as the import
// made them, so a design that holds one opens again with it: a rectangle given its width alone has
// height 0, and older imports made round donuts whose hole is as large as their outside or larger.
// Null for every other definition.
Aperture* importedShape(const ApParamSet& set)
{
    const int type = Ap_TypeOfShape(set.baseShape, set.modifier);
    const bool rectangle = type == kApTypeRectangle && ApText_Has(&set, kApLabelW) && ApText_Has(&set, kApLabelH);
    const bool donut = type == kApTypeDonut && ApText_Has(&set, kApLabelOd) && ApText_Has(&set, kApLabelId);
    const int32_t size = ApText_GetInt(&set, rectangle ? kApLabelW : kApLabelOd);
    const int32_t other = ApText_GetInt(&set, rectangle ? kApLabelH : kApLabelId);
    if (!(rectangle && other == 0) && !(donut && other >= size))
        return nullptr;
    if (size <= 0 || size >= kGeomLimit || other >= kGeomLimit)
        return nullptr;
    Aperture* ap = Ap_NewOfType(type);
    if (!ap)
        return nullptr;
    ap->SetSizeX(size);
    if (auto* ring = dynamic_cast<ApDonut*>(ap))
        ring->SetInner(other);
    else
        ap->SetSizeY(0);
    ap->SetRotation(ApText_GetReal(&set, kApLabelA));
    return ap;
}

} // namespace

int32_t Dsn_ReadAperture1Line(DsnLoad* L)
{
    // "%d %s %ld:%ld %d %d %s %ld:%ld %lf": with the switch set the second description (with its
    // rotation) defines the aperture, otherwise the first one unturned.
    int32_t number = 0, unused = 0, second = 0;
    std::vector<std::string_view> f;
    if (!readOldLine(L, &number, &f, 4))
        return -1;
    OldShape s;
    s.name = std::string(f[0]);
    if (!parseSizes(f[1], &s.x, &s.y) || !parseInt(f[2], &unused) || !parseInt(f[3], &second))
        return L->lex->fail(kDsnLexMalformed), -1;
    if (second != 0) {
        if (f.size() < 7 || !parseSizes(f[5], &s.x, &s.y) || !parseReal(f[6], &s.rotation))
            return L->lex->fail(kDsnLexMalformed), -1;
        s.name = std::string(f[4]);
    }
    return defineOld(L, number, s);
}

int32_t Dsn_ReadGapDcode(DsnLoad* L)
{
    int32_t number = 0;
    if (!L->lex->readInt(&number))
        return -1;
    std::string text(L->lex->restOfLine());
    int32_t index = ApBase_DcodeNumberToIndex(number);
    if (index < 0)
        return L->lex->fail(kDsnLexRange), -1;
    ApParamSet set;
    Aperture* ap = nullptr;
    char error[kErrorTextSize] = "";
    if (!ApText_ParseInUnit(&set, text.c_str(), 3))
        return L->lex->fail(kDsnLexMalformed), -1;
    if (!Ap_FromDefinition(L->w, &set, &ap, error, sizeof error) && !(ap = importedShape(set)))
        return L->lex->fail(kDsnLexMalformed), -1;
    if (!Dcode_TableOf(L->w)->PutAt(index, &ap)) {
        Ap_Delete(ap);
        return L->lex->fail(kDsnLexMalformed), -1;
    }
    return index;
}

bool Dsn_ReadApertures(DsnLoad* L, int form)
{
    Dcode_Clear(Dcode_TableOf(L->w));
    return Dsn_ReadApertureLines(L, form);
}

bool Dsn_ReadApertureLines(DsnLoad* L, int form)
{
    int32_t count = 0;
    if (!L->lex->readInt(&count))
        return false;
    if (form == 2)
        return readRecords(L, Dsn_ReadGapDcode); // the count is not needed
    if (count < 0)
        return L->lex->fail(kDsnLexRange);
    L->lex->skipLine();
    return readCountedLines(L, count, form == 0 ? readOldestLine : Dsn_ReadAperture1Line);
}
