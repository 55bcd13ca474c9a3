// Apertures of template aperture lists (a one-character shape code with up to six values) and of
// the standard symbols of product models (a symbol code with six values in the user unit). Both
// build a parsed definition record and let the shape class take its parameters from it
// (Ap_FromDefinition), so every class reads shape codes and symbols the way it reads definition
// texts.
#include "apertures/dcode_ops.h"

#include <cmath>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_text.h"
#include "apertures/dcode_table.h"
#include "model/units.h"

namespace {

constexpr int kDefineModule = 821;
constexpr int kNone = -1;

// One label of a row and the value that fills it: 1 to 6 the value P1 to P6, 7 the spoke angle
// P3 / 100 (degrees), 8 the corner code P4 split into four flags, 9 the constant of the row.
struct LabelFill {
    int label;
    int source;
};

struct ShapeCodeRow {
    char code;
    int baseShape;
    int modifier;
    int constant; // the value of source 9 ("se" or "oc")
    LabelFill fills[6];
};

constexpr int kAngle = 7;
constexpr int kCorners = 8;
constexpr int kConstant = 9;

const ShapeCodeRow kShapeCodes[] = {
    {'/', 1, 0, 0, {{kApLabelD, 1}, {kNone, 0}}},
    {'0', 2, 0, 0, {{kApLabelS, 1}, {kNone, 0}}},
    {'1', 3, 2, 0, {{kApLabelW, 1}, {kApLabelH, 2}, {kNone, 0}}},
    {'2', 5, 16, 0, {{kApLabelOd, 1}, {kApLabelId, 2}, {kNone, 0}}},
    {'3', 4, 0, 0, {{kApLabelD, 1}, {kNone, 0}}},
    {'4', 7, 1, 0, {{kApLabelOd, 1}, {kApLabelId, 2}, {kNone, 0}}},
    {'5', 8, 3, 0, {{kApLabelW, 1}, {kNone, 0}}},
    {'6', 9, 0, 0, {{kApLabelW, 1}, {kApLabelH, 2}, {kNone, 0}}},
    {'?', 10, 0, 0, {{kApLabelW, 1}, {kApLabelH, 2}, {kNone, 0}}},
    {'@', 11, 1, 0, {{kApLabelD, 1}, {kNone, 0}}},
    {'A', 11, 2, 0, {{kApLabelS, 1}, {kNone, 0}}},
    {'B', 12, 0, 0, {{kApLabelW, 1}, {kApLabelH, 2}, {kNone, 0}}},
    {'C', 7, 2, 0, {{kApLabelOs, 1}, {kApLabelIs, 2}, {kNone, 0}}},
    {'D', 13, 0, 0, {{kApLabelW, 1}, {kApLabelH, 2}, {kNone, 0}}},
    {'E', 14, 3, 0, {{kApLabelW, 1}, {kNone, 0}}},
    {'F', 14, 5, 0, {{kApLabelW, 1}, {kApLabelH, 2}, {kApLabelC, 3}, {kNone, 0}}},
    {'G', 14, 6, 0, {{kApLabelW, 1}, {kApLabelH, 2}, {kApLabelC, 3}, {kNone, 0}}},
    {'H', 15, 0, 0, {{kApLabelRg, 5}, {kApLabelRw, 1}, {kApLabelN, 3}, {kApLabelLw, 4}, {kApLabelLe, 6}, {kNone, 0}}},
    {'I', 8, 4, 0, {{kApLabelW, 1}, {kApLabelH, 2}, {kApLabelC, 3}, {kNone, 0}}},
    {'J', 3, 1, 0, {{kApLabelW, 1}, {kApLabelH, 2}, {kApLabelR, 3}, {kApLabelUl, kCorners}, {kNone, 0}}},
    {'K', 3, 9, 0, {{kApLabelW, 1}, {kApLabelH, 2}, {kApLabelC, 3}, {kApLabelUl, kCorners}, {kNone, 0}}},
    {'M', 5, 1, 1, {{kApLabelOd, 1}, {kApLabelId, 2}, {kApLabelSa, kAngle}, {kApLabelSe, kConstant}, {kNone, 0}}},
    {'N', 5, 1, 0, {{kApLabelOd, 1}, {kApLabelId, 2}, {kApLabelSa, kAngle}, {kApLabelSe, kConstant}, {kNone, 0}}},
    {'P', 5, 2, 1, {{kApLabelOs, 1}, {kApLabelIs, 2}, {kApLabelSa, kAngle}, {kApLabelOc, kConstant}, {kNone, 0}}},
    {'Q', 5, 2, 0, {{kApLabelOs, 1}, {kApLabelIs, 2}, {kApLabelSa, kAngle}, {kApLabelOc, kConstant}, {kNone, 0}}},
    {'R', 5, 14, 0, {{kApLabelOs, 1}, {kApLabelId, 2}, {kApLabelSa, kAngle}, {kNone, 0}}},
    {'T', 5, 15, 1,
     {{kApLabelW, 1}, {kApLabelH, 2}, {kApLabelSa, kAngle}, {kApLabelAg, 6}, {kApLabelOc, kConstant}, {kNone, 0}}},
    {'U', 5, 15, 0,
     {{kApLabelW, 1}, {kApLabelH, 2}, {kApLabelSa, kAngle}, {kApLabelAg, 6}, {kApLabelOc, kConstant}, {kNone, 0}}},
    {'V', 16, 0, 0, {{kApLabelB, 1}, {kApLabelH, 2}, {kNone, 0}}},
};

const ShapeCodeRow* shapeCodeRow(char code)
{
    for (const ShapeCodeRow& row : kShapeCodes)
        if (row.code == code)
            return &row;
    return nullptr;
}

// Each setter gives the label the next position in the record.
void setWhole(ApParamSet* set, int label, int32_t value, int* order)
{
    ApParam& p = set->params[label];
    p.order = (*order)++;
    p.valid = 1;
    p.valueType = kApValueWhole;
    p.whole = value;
}

void setReal(ApParamSet* set, int label, double value, int* order)
{
    ApParam& p = set->params[label];
    p.order = (*order)++;
    p.valid = 1;
    p.valueType = kApValueReal;
    p.real = value;
}

void setCorners(ApParamSet* set, int32_t code, int* order)
{
    int ll = 0, lr = 0, ul = 0, ur = 0;
    Ap_CornerDigits(code, &ll, &lr, &ul, &ur);
    setWhole(set, kApLabelLl, ll, order);
    setWhole(set, kApLabelLr, lr, order);
    setWhole(set, kApLabelUl, ul, order);
    setWhole(set, kApLabelUr, ur, order);
}

// An empty record of the shape; answers the position of its first parameter (after the base
// shape word and, when there is one, the modifier word).
int startRecord(ApParamSet* set, int baseShape, int modifier)
{
    ApText_Reset(set);
    set->baseShape = baseShape;
    set->modifier = modifier;
    return modifier ? 3 : 2;
}

// The value of source 1 to 6 is taken only when its flag character is set (neither '\0' nor '0');
// the row's constant always.
bool flagSet(const char* flags, int source)
{
    if (source == kConstant)
        return true;
    int value = source == kAngle ? 3 : source == kCorners ? 4 : source;
    if (!flags)
        return false;
    for (int i = 0; i < value; ++i)
        if (flags[i] == '\0')
            return false;
    return flags[value - 1] != '0';
}

void fillShapeCode(ApParamSet* set, const ShapeCodeRow& row, const ApShapeValues* v, const char* flags)
{
    int order = startRecord(set, row.baseShape, row.modifier);
    for (const LabelFill& f : row.fills) {
        if (f.label == kNone)
            break;
        if (!flagSet(flags, f.source))
            continue;
        if (f.source == kAngle)
            setReal(set, f.label, v->p[2] / 100.0, &order);
        else if (f.source == kCorners)
            setCorners(set, v->p[3], &order);
        else if (f.source == kConstant)
            setWhole(set, f.label, row.constant, &order);
        else
            setWhole(set, f.label, v->p[f.source - 1], &order);
    }
}

// Puts a made aperture into the table: at the index while remapping or when the index is free,
// otherwise merged with an equal one (the made one destroyed).
int32_t placeMade(DcodeTable* t, int32_t index, Aperture* ap)
{
    if (t->IsRemapping() || t->IsUndefinedAt(index)) {
        if (t->PutAt(index, &ap))
            return index;
        Ap_Delete(ap);
        return -1;
    }
    int32_t found = t->FindOrAdd(ap, -1);
    Ap_Delete(ap);
    return found;
}

} // namespace

int32_t Dcode_DefineFromShapeCode(Workspace* w, DcodeTable* t, char code, const ApShapeValues* values,
                                  const char* flags, double rotation, int32_t index, char* error, int size)
{
    if (!t || !values || !t->IsValidIndex(index)) {
        Ap_SetError(error, size, kDefineModule, 1);
        return -1;
    }
    const ShapeCodeRow* row = shapeCodeRow(code);
    if (!row) {
        Ap_SetError(error, size, kDefineModule, 2);
        return -1;
    }
    ApParamSet set;
    fillShapeCode(&set, *row, values, flags);
    Aperture* ap = nullptr;
    if (!Ap_FromDefinition(w, &set, &ap, error, size))
        return -1;
    ap->SetRotation(rotation);
    if (!ap->Validate(error, size)) {
        Ap_Delete(ap);
        return -1;
    }
    return placeMade(t, index, ap);
}

namespace {

// A label of a symbol row: the value P1 to P6 (source 1 to 6) read as a length in the user unit,
// an angle in degrees or a whole number; source 9 the row's constant; kCorners the corner code.
enum SymbolKind : int { kLength, kDegrees, kWhole };

struct SymbolFill {
    int label;
    int source;
    int kind;
};

struct SymbolRow {
    int code;
    int baseShape;
    int modifier;
    int constant;
    SymbolFill fills[7];
};

const SymbolRow kSymbols[] = {
    {1, 11, 1, 0, {{kApLabelD, 1, kLength}, {kNone, 0, 0}}},
    {2, 11, 2, 0, {{kApLabelS, 1, kLength}, {kNone, 0, 0}}},
    {3, 12, 0, 0, {{kApLabelW, 1, kLength}, {kApLabelH, 2, kLength}, {kNone, 0, 0}}},
    {4, 7, 1, 0, {{kApLabelOd, 1, kLength}, {kApLabelId, 2, kLength}, {kNone, 0, 0}}},
    {5, 7, 2, 0, {{kApLabelOs, 1, kLength}, {kApLabelIs, 2, kLength}, {kNone, 0, 0}}},
    {6, 13, 0, 0, {{kApLabelW, 1, kLength}, {kApLabelH, 2, kLength}, {kNone, 0, 0}}},
    {7, 14, 5, 0, {{kApLabelW, 1, kLength}, {kApLabelH, 2, kLength}, {kApLabelC, 3, kLength}, {kNone, 0, 0}}},
    {8, 14, 6, 0, {{kApLabelW, 1, kLength}, {kApLabelH, 2, kLength}, {kApLabelC, 3, kLength}, {kNone, 0, 0}}},
    {10, 15, 0, 0,
     {{kApLabelRw, 1, kLength}, {kApLabelRg, 2, kLength}, {kApLabelN, 3, kWhole}, {kApLabelLw, 4, kLength},
      {kApLabelLe, 5, kLength}, {kNone, 0, 0}}},
    {12, 8, 4, 0, {{kApLabelW, 1, kLength}, {kApLabelH, 2, kLength}, {kApLabelC, 3, kLength}, {kNone, 0, 0}}},
    {13, 9, 0, 0, {{kApLabelW, 1, kLength}, {kApLabelH, 2, kLength}, {kNone, 0, 0}}},
    {14, 10, 0, 0, {{kApLabelW, 1, kLength}, {kApLabelH, 2, kLength}, {kNone, 0, 0}}},
    {15, 3, 2, 0, {{kApLabelW, 1, kLength}, {kApLabelH, 2, kLength}, {kNone, 0, 0}}},
    {16, 3, 9, 0,
     {{kApLabelW, 1, kLength}, {kApLabelH, 2, kLength}, {kApLabelC, 3, kLength}, {kApLabelUl, kCorners, kWhole},
      {kNone, 0, 0}}},
    {17, 3, 1, 0,
     {{kApLabelW, 1, kLength}, {kApLabelH, 2, kLength}, {kApLabelR, 3, kLength}, {kApLabelUl, kCorners, kWhole},
      {kNone, 0, 0}}},
    {18, 1, 0, 0, {{kApLabelD, 1, kLength}, {kNone, 0, 0}}},
    {19, 2, 0, 0, {{kApLabelS, 1, kLength}, {kNone, 0, 0}}},
    {20, 5, 14, 0,
     {{kApLabelOs, 1, kLength}, {kApLabelId, 2, kLength}, {kApLabelSa, 3, kDegrees}, {kApLabelN, 4, kWhole},
      {kApLabelG, 5, kLength}, {kNone, 0, 0}}},
    {21, 5, 2, 0,
     {{kApLabelOs, 1, kLength}, {kApLabelIs, 2, kLength}, {kApLabelSa, 3, kDegrees}, {kApLabelN, 4, kWhole},
      {kApLabelG, 5, kLength}, {kApLabelOc, kConstant, kWhole}, {kNone, 0, 0}}},
    {22, 5, 2, 1,
     {{kApLabelOs, 1, kLength}, {kApLabelIs, 2, kLength}, {kApLabelSa, 3, kDegrees}, {kApLabelN, 4, kWhole},
      {kApLabelG, 5, kLength}, {kApLabelOc, kConstant, kWhole}, {kNone, 0, 0}}},
    {23, 5, 15, 0,
     {{kApLabelW, 1, kLength}, {kApLabelH, 2, kLength}, {kApLabelSa, 3, kDegrees}, {kApLabelN, 4, kWhole},
      {kApLabelG, 5, kLength}, {kApLabelAg, 6, kLength}, {kApLabelOc, kConstant, kWhole}}},
    {24, 5, 15, 1,
     {{kApLabelW, 1, kLength}, {kApLabelH, 2, kLength}, {kApLabelSa, 3, kDegrees}, {kApLabelN, 4, kWhole},
      {kApLabelG, 5, kLength}, {kApLabelAg, 6, kLength}, {kApLabelOc, kConstant, kWhole}}},
    {25, 5, 1, 0,
     {{kApLabelOd, 1, kLength}, {kApLabelId, 2, kLength}, {kApLabelSa, 3, kDegrees}, {kApLabelN, 4, kWhole},
      {kApLabelG, 5, kLength}, {kApLabelSe, kConstant, kWhole}, {kNone, 0, 0}}},
    {26, 5, 1, 1,
     {{kApLabelOd, 1, kLength}, {kApLabelId, 2, kLength}, {kApLabelSa, 3, kDegrees}, {kApLabelN, 4, kWhole},
      {kApLabelG, 5, kLength}, {kApLabelSe, kConstant, kWhole}, {kNone, 0, 0}}},
    {27, 16, 0, 0, {{kApLabelB, 1, kLength}, {kApLabelH, 2, kLength}, {kNone, 0, 0}}},
};
constexpr int kMoireCode = 10;

// A count or corner code read from a file: truncated, 0 for a value no int32_t holds (NaN too).
int32_t wholeOf(double value)
{
    return std::fabs(value) < 2147483647.0 ? static_cast<int32_t>(value) : 0;
}

const SymbolRow* symbolRow(int code)
{
    for (const SymbolRow& row : kSymbols)
        if (row.code == code)
            return &row;
    return nullptr;
}

void fillSymbol(ApParamSet* set, const SymbolRow& row, const ApSymbolValues* v, const Workspace* w)
{
    int order = startRecord(set, row.baseShape, row.modifier);
    for (const SymbolFill& f : row.fills) {
        if (f.label == kNone)
            break;
        if (f.source == kConstant)
            setWhole(set, f.label, row.constant, &order);
        else if (f.source == kCorners)
            setCorners(set, wholeOf(v->p[3]), &order);
        else if (f.kind == kDegrees)
            setReal(set, f.label, v->p[f.source - 1], &order);
        else if (f.kind == kWhole)
            setWhole(set, f.label, wholeOf(v->p[f.source - 1]), &order);
        else
            setWhole(set, f.label, Units_FromUserCurrent(w, v->p[f.source - 1]), &order);
    }
}

} // namespace

int32_t Dcode_DefineFromSymbol(DcodeTable* t, Workspace* w, int code, const ApSymbolValues* values,
                               int32_t rotation, int mirror, int32_t number)
{
    const SymbolRow* row = symbolRow(code);
    if (!t || !values || !row)
        return -1;
    ApParamSet set;
    fillSymbol(&set, *row, values, w);
    Aperture* ap = nullptr;
    if (!Ap_FromDefinition(w, &set, &ap, nullptr, 0))
        return -1;
    ap->SetRotation(code == kMoireCode ? 360.0 - values->p[5] : static_cast<double>(rotation));
    if (mirror)
        ap->Mirror(w, 1);
    int32_t index = number ? ApBase_DcodeNumberToIndex(number) : -1;
    if (t->IsValidIndex(index) && t->IsUndefinedAt(index) && t->PutAt(index, &ap))
        return index;
    int32_t found = t->FindOrAdd(ap, -1);
    Ap_Delete(ap);
    return found;
}
