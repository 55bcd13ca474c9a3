/*
 * Keeps the polygon fill settings in one workspace record, reached as a whole block, through
 * single setters and getters, or by macro operations that call those same setters. Access goes
 * through PolyCfg_State; without a record the setters change nothing and the getters return 0.
 * Setters for named choices look the word up in a table and store its index, so the table order is
 * part of the data. Per-row settings share one bounds check, and the operations return 1 whatever
 * the setter did.
 */
#include "polygons/poly_cfg.h"

#include "core/str_text.h"
#include "dispatch/cmd_registry.h"
#include "model/poly_params.h"
#include "model/workspace.h"

namespace {

// The word's index in the list, -1 for none (or a null text).
int wordIndex(const char* text, const char* const* words, int count)
{
    if (!text)
        return -1;
    for (int i = 0; i < count; ++i)
        if (Str_CompareNoCase(text, words[i]) == 0)
            return i;
    return -1;
}

// Stores the word's index, so "hatched" puts 1 in the pattern word. Null or unknown text keeps the
// old value and gives 0, as does a missing record.
int setWord(Workspace* w, int word, const char* text, const char* const* words, int count)
{
    const int i = wordIndex(text, words, count);
    PolyWsState* s = PolyCfg_State(w);
    if (i < 0 || !s)
        return 0;
    s->block.word[word] = i;
    return 1;
}

void setRowWord(Workspace* w, int first, int32_t row, int32_t value)
{
    PolyWsState* s = PolyCfg_State(w);
    // The row settings lie three words apart from word 6 on: row 2 of the D-codes is word 8, and a
    // row 3 would land on word 9, the first angle.
    if (s && row >= 0 && row <= 2)
        s->block.word[first + row] = value;
}

// Null and any text other than "Yes" give 0, so an unknown text switches a flag off, where the
// word setters keep the old value.
int32_t yesFlag(const char* text) { return text && Str_CompareNoCase(text, "Yes") == 0 ? 1 : 0; }

// The field is a template argument, so one body serves several settings. A 0 may also mean that
// there is no record.
template <int32_t PolyWsState::*Field> int32_t get(Workspace* w)
{
    const PolyWsState* s = PolyCfg_State(w);
    return s ? s->*Field : 0;
}

template <int32_t PolyWsState::*Field> void set(Workspace* w, int32_t value)
{
    if (PolyWsState* s = PolyCfg_State(w))
        s->*Field = value;
}

void setWordValue(Workspace* w, int word, int32_t value)
{
    if (PolyWsState* s = PolyCfg_State(w))
        s->block.word[word] = value;
}

// A word's position is the value stored, so reordering a table changes what the stored numbers
// mean. The add types have to match kPolyAddDrawBorder, kPolyAddSelBorder and kPolyAddAreaFill (0,
// 1, 2).
constexpr const char* kPatterns[] = {"SOLID", "HATCHED", "DCODE"};
constexpr const char* kMethods[] = {"OUTLINE", "RASTER", "VECTOR"};
constexpr const char* kAddTypes[] = {"DrawBorder", "SelBorder", "AreaFill"};

// A text that is none of the words changes nothing and is no failure.
uint8_t opPattern(Workspace* w, const CmdOpCall& c) { return PolyCfg_SetPattern(w, c.text), 1; }
uint8_t opMethod(Workspace* w, const CmdOpCall& c) { return PolyCfg_SetMethod(w, c.text), 1; }
uint8_t opAddType(Workspace* w, const CmdOpCall& c) { return PolyCfg_SetAddType(w, c.text), 1; }
uint8_t opLayer(Workspace* w, const CmdOpCall& c) { return PolyCfg_SetLayer(w, c.a[0]), 1; }
uint8_t opBorder(Workspace* w, const CmdOpCall& c) { return PolyCfg_SetBorderDcode(w, c.a[0]), 1; }
uint8_t opClearance(Workspace* w, const CmdOpCall& c) { return PolyCfg_SetClearance(w, c.a[0]), 1; }
// a[0] is the row and a[1] the value; a row outside 0 to 2 is dropped and the operation still
// returns 1.
uint8_t opRowDcode(Workspace* w, const CmdOpCall& c) { return PolyCfg_SetRowDcode(w, c.a[0], c.a[1]), 1; }
uint8_t opRowAngle(Workspace* w, const CmdOpCall& c) { return PolyCfg_SetRowAngle(w, c.a[0], c.a[1]), 1; }
uint8_t opRowOffset(Workspace* w, const CmdOpCall& c) { return PolyCfg_SetRowOffset(w, c.a[0], c.a[1]), 1; }
uint8_t opRowStep(Workspace* w, const CmdOpCall& c) { return PolyCfg_SetRowStep(w, c.a[0], c.a[1]), 1; }
uint8_t opFillToBorder(Workspace* w, const CmdOpCall& c) { return PolyCfg_SetFillToBorder(w, c.text), 1; }
uint8_t opDeleteIslands(Workspace* w, const CmdOpCall& c) { return PolyCfg_SetDeleteIslands(w, c.text), 1; }

} // namespace

PolyWsState* PolyCfg_State(Workspace* w) { return WsRecord<PolyWsState>(w, kWsSlotPolygons); }

void PolyCfg_Get(Workspace* w, PolyFillParams* out)
{
    // Without a record the target stays as it was, so the caller has to fill it beforehand.
    if (const PolyWsState* s = PolyCfg_State(w); s && out)
        *out = s->block;
}

void PolyCfg_Set(Workspace* w, const PolyFillParams* block)
{
    if (PolyWsState* s = PolyCfg_State(w); s && block)
        s->block = *block;
}

int PolyCfg_SetPattern(Workspace* w, const char* text) { return setWord(w, kPwPattern, text, kPatterns, 3); }
int PolyCfg_SetMethod(Workspace* w, const char* text) { return setWord(w, kPwMethod, text, kMethods, 3); }

int PolyCfg_SetAddType(Workspace* w, const char* text)
{
    // The result tells only whether the text was one of the words, not whether a record took it.
    const int i = wordIndex(text, kAddTypes, 3);
    if (i >= 0)
        set<&PolyWsState::addType>(w, i);
    return i >= 0;
}

int32_t PolyCfg_GetAddType(Workspace* w) { return get<&PolyWsState::addType>(w); }
void PolyCfg_SetLayer(Workspace* w, int32_t layer) { setWordValue(w, kPwLayer, layer); }
void PolyCfg_SetBorderDcode(Workspace* w, int32_t dcode) { setWordValue(w, kPwBorderDcode, dcode); }
void PolyCfg_SetClearance(Workspace* w, int32_t distance) { setWordValue(w, kPwClearance, distance); }
void PolyCfg_SetRowDcode(Workspace* w, int32_t row, int32_t value) { setRowWord(w, kPwRowDcode, row, value); }
void PolyCfg_SetRowAngle(Workspace* w, int32_t row, int32_t value) { setRowWord(w, kPwRowAngle, row, value); }
void PolyCfg_SetRowOffset(Workspace* w, int32_t row, int32_t value) { setRowWord(w, kPwRowOffset, row, value); }
void PolyCfg_SetRowStep(Workspace* w, int32_t row, int32_t value) { setRowWord(w, kPwRowStep, row, value); }
void PolyCfg_SetFillToBorder(Workspace* w, const char* text) { set<&PolyWsState::fillToBorder>(w, yesFlag(text)); }
int32_t PolyCfg_GetFillToBorder(Workspace* w) { return get<&PolyWsState::fillToBorder>(w); }
void PolyCfg_SetDeleteIslands(Workspace* w, const char* text) { set<&PolyWsState::deleteIslands>(w, yesFlag(text)); }
int32_t PolyCfg_GetDeleteIslands(Workspace* w) { return get<&PolyWsState::deleteIslands>(w); }
void PolyCfg_SetResolution(Workspace* w, int32_t value) { set<&PolyWsState::resolution>(w, value); }
int32_t PolyCfg_GetResolution(Workspace* w) { return get<&PolyWsState::resolution>(w); }

void PolyCfg_RegisterOps()
{
    Cmd_RegisterOp(10095, opPattern);
    Cmd_RegisterOp(10096, opLayer);
    Cmd_RegisterOp(10097, opBorder);
    Cmd_RegisterOp(10098, opClearance);
    Cmd_RegisterOp(10099, opRowDcode);
    Cmd_RegisterOp(10100, opRowAngle);
    Cmd_RegisterOp(10101, opRowOffset);
    Cmd_RegisterOp(10102, opRowStep);
    Cmd_RegisterOp(10103, opMethod);
    Cmd_RegisterOp(10199, opAddType);
    Cmd_RegisterOp(10622, opFillToBorder);
    Cmd_RegisterOp(10721, opDeleteIslands);
}
