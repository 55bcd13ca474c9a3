// The font accessors over the FONT, FONTDESC, FONTSYMBOL and CHARACTER forms of the TEXTINFO.
#include "tessel/rd_font.h"

#include <string>

#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/rd_read.h"

namespace {

constexpr int32_t kSlotFontSymbol = 197;
constexpr int32_t kCharacterSet = 1016, kFigureSet = 1041, kFontDescSet = 1119;
constexpr int kCharBuffer = 28;

FdsValue checked(PiReader& r, const ObjectRef* ref, const char* type, int32_t* status) {
    return RdForm_NotOfType(r, ref, type, status) ? 0 : ref->object;
}

int32_t distance(PiReader& r, const ObjectRef* ref, const char* type, const char* member, int32_t* status) {
    const FdsValue f = checked(r, ref, type, status);
    return f ? RdForm_Int(RdRead_Inner(r, f, member, "DISTVAL", status)) : 0;
}

double metric(PiReader& r, const ObjectRef* desc, const char* member, int32_t* status) {
    const FdsValue f = checked(r, desc, "FONTDESC", status);
    return f ? RdRead_Number(r, RdRead_Inner(r, f, member, "E", status), 0.0) : 0.0;
}

// A checked character's definition: an integer code or an MBC form.
FdsValue definition(PiReader& r, const ObjectRef* ch, int32_t* status) {
    const FdsValue c = checked(r, ch, "CHARACTER", status);
    return c ? RdRead_Required(r, c, 1, status) : 0;
}

bool isCode(FdsValue v) {
    const uint32_t k = v ? FdsKindOf(v) : 0;
    return k == FDS_BIGINT || k == FDS_NEGINT || k == FDS_POSINT;
}

} // namespace

uint16_t RdFont_HasDesc(PiReader& r, const ObjectRef* font, int32_t* status) {
    const FdsValue f = checked(r, font, "FONT", status);
    return f && RdRead_Attr(r, f, "FONTDESC", status) ? 1 : 0;
}

uint16_t RdFont_CountDescs(PiReader& r, const ObjectRef* font, int32_t* status) {
    return RdRead_Count(r, checked(r, font, "FONT", status), "FONTDESC", status);
}

IterNode* RdFont_GetDescs(PiReader& r, const ObjectRef* font, int32_t* status) {
    const FdsValue f = checked(r, font, "FONT", status);
    return f ? Addr_NewIterator(r.query, kFontDescSet, f, f) : nullptr;
}

ObjectRef* RdSubFont_GetFontSymbol(PiReader& r, const ObjectRef* desc, int32_t* status) {
    ObjectRef* slot = Iter_ResetRefSlot(r.query, kSlotFontSymbol);
    const FdsValue f = checked(r, desc, "FONTDESC", status);
    const FdsValue name = f ? RdRead_Inner(r, f, "FONTSYMBOLREF", "FSMNMRF", status) : 0;
    if (name) *slot = Addr_FindFontSymbol(r.query, name);
    return slot;
}

int32_t RdSubFont_GetRefHeight(PiReader& r, const ObjectRef* d, int32_t* s) { return distance(r, d, "FONTDESC", "REFHEIGHT", s); }
int32_t RdSubFont_GetRefWidth(PiReader& r, const ObjectRef* d, int32_t* s) { return distance(r, d, "FONTDESC", "REFWIDTH", s); }

RdPoint RdSubFont_GetPosition(PiReader& r, const ObjectRef* desc, int32_t* status) {
    const FdsValue f = checked(r, desc, "FONTDESC", status);
    return f ? RdForm_Point(RdRead_Inner(r, f, "POSITION", "POSNVAL", status)) : RdPoint{};
}

double RdSubFont_GetCharGap(PiReader& r, const ObjectRef* d, int32_t* s) { return metric(r, d, "CHARGAP", s); }
double RdSubFont_GetLineSpace(PiReader& r, const ObjectRef* d, int32_t* s) { return metric(r, d, "LINESPACE", s); }
double RdSubFont_GetBarOffset(PiReader& r, const ObjectRef* d, int32_t* s) { return metric(r, d, "BAROFFSET", s); }
double RdSubFont_GetStrokeWidth(PiReader& r, const ObjectRef* d, int32_t* s) { return metric(r, d, "STROKEWIDTH", s); }

uint16_t RdFontSym_CountChars(PiReader& r, const ObjectRef* sym, int32_t* status) {
    return RdRead_Count(r, checked(r, sym, "FONTSYMBOL", status), "CHARACTER", status);
}

IterNode* RdFontSym_GetChars(PiReader& r, const ObjectRef* sym, int32_t* status) {
    const FdsValue f = checked(r, sym, "FONTSYMBOL", status);
    return f ? Addr_NewIterator(r.query, kCharacterSet, f, f) : nullptr;
}

int32_t RdFontSym_GetRefHeight(PiReader& r, const ObjectRef* s, int32_t* st) { return distance(r, s, "FONTSYMBOL", "REFHEIGHT", st); }
int32_t RdFontSym_GetRefWidth(PiReader& r, const ObjectRef* s, int32_t* st) { return distance(r, s, "FONTSYMBOL", "REFWIDTH", st); }

uint16_t RdChar_CountFigures(PiReader& r, const ObjectRef* ch, int32_t* status) {
    const FdsValue c = checked(r, ch, "CHARACTER", status);
    if (!c) return 0;
    return static_cast<uint16_t>(RdRead_Count(r, c, "FILLEDFIGURE", status) + RdRead_Count(r, c, "PATHFIGURE", status));
}

IterNode* RdChar_GetFigures(PiReader& r, const ObjectRef* ch, int32_t* status) {
    const FdsValue c = checked(r, ch, "CHARACTER", status);
    return c ? Addr_NewIterator(r.query, kFigureSet, c, ch->qualifier) : nullptr;
}

uint16_t RdChar_IsMultiByte(PiReader& r, const ObjectRef* ch, int32_t* status) {
    return RdRead_Is(r, "MBC", definition(r, ch, status)) ? 1 : 0;
}

int32_t RdChar_GetCode(PiReader& r, const ObjectRef* ch, int32_t* status) {
    const FdsValue def = definition(r, ch, status);
    if (RdRead_Is(r, "MBC", def)) return *status = PI_NOT_IN_DATASET, 0;
    return RdForm_Int(def);
}

uint16_t RdChar_GetLength(PiReader& r, const ObjectRef* ch, int32_t* status) {
    const FdsValue def = definition(r, ch, status);
    if (RdRead_Is(r, "MBC", def)) return RdRead_Count(r, def, nullptr, status);
    return isCode(def) ? 1 : 0;
}

const char* RdChar_GetString(PiReader& r, const ObjectRef* ch, int32_t* status) {
    std::string& out = r.texts[kCharBuffer];
    out.clear();
    const FdsValue def = definition(r, ch, status);
    if (isCode(def)) out.push_back(static_cast<char>(RdForm_Int(def) & 0xFF));
    if (!RdRead_Is(r, "MBC", def)) return out.c_str();
    const int32_t count = FDSformGetCount(def);
    for (int32_t i = 0; i < count && out.size() < RD_CHAR_BYTES; ++i)
        out.push_back(static_cast<char>(RdForm_Int(FDSformGetEntity(def, static_cast<uint16_t>(i))) & 0xFF));
    return out.c_str();
}
