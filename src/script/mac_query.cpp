// The query table's lookup and calls, the query context, and the handlers of the state this
// module can read itself.
#include "script/mac_query.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <vector>

#include "core/app_workspace.h"
#include "model/workspace.h"
#include "script/internal/mac_run_state.h"
#include "core/mem_alloc.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dispatch/cmd_registry.h"
#include "model/font_rec.h"
#include "model/units.h"
#include "platform/os/os_clock.h"
#include "script/internal/mac_query_rows.h"
#include "script/internal/mac_time.h"

namespace {

// Turns a query name into a row number and a row number into a value for the script. Mac_FindQuery
// searches the names in small letters; Mac_CallQuery takes the row's handler from the table that
// handlers() fills on first use, runs it and converts the answer to the row's type. The handlers
// here read the clock, memory totals, settings and text style, and fall back to a fixed value
// where the workspace or its settings are missing. The query context (table, tool, hit) lives in
// the workspace's MacRunState and is written by the setters or by three registered operations. The
// handler table is process-wide, so a handler installed once serves every workspace.
constexpr int32_t kEmptyMin = 715000000;
// Lies below the minimum, so the pair forms an inverted box; filmEdge cannot produce one from real
// settings, because it sorts the two corners.
constexpr int32_t kEmptyMax = -715000000;
constexpr int32_t kClocksPerSecond = 1000;

// The member pointer picks the field, so one function serves table, tool and hit. Without a run
// state the answer is 0.
int32_t contextValue(Workspace* w, int32_t MacRunState::*field)
{
    const MacRunState* s = Mac_RunState(w);
    return s ? s->*field : 0;
}

void setContextValue(Workspace* w, int32_t MacRunState::*field, int32_t value)
{
    if (MacRunState* s = Mac_RunState(w))
        s->*field = value;
}

constexpr int32_t kOpSetQueryTable = 10822;
constexpr int32_t kOpSetQueryTool = 10958;
constexpr int32_t kOpSetQueryHit = 11189;

// One handler serves all three operations and tells them apart by call.op. Whatever is not the
// table or the tool operation writes queryHit, so a fourth operation registered with this handler
// would need its own case here.
uint8_t setQueryContextOp(Workspace* w, const CmdOpCall& call)
{
    MacRunState* s = Mac_RunState(w);
    if (!s)
        return 0;
    int32_t MacRunState::*field = call.op == kOpSetQueryTable ? &MacRunState::queryTable
                                  : call.op == kOpSetQueryTool ? &MacRunState::queryTool
                                                               : &MacRunState::queryHit;
    s->*field = call.a[0];
    return 1;
}

const WsSettings* settingsOf(const Workspace* w) { return w ? w->settings : nullptr; }

void qTime(Workspace*, BasValue* r)
{
    char text[64];
    Mac_LocalTimeText(text, sizeof text);
    Bas_SetString(r, text);
}

void qCtime(Workspace*, BasValue* r) { Bas_SetLong(r, static_cast<int32_t>(Clock_Now())); }

void qClocks(Workspace*, BasValue* r)
{
    // Widened to 64 bits before the multiplication, which could overflow 32 bits, and multiplied
    // before dividing so that the milliseconds survive. With CLOCKS_PER_SEC at 1,000,000,
    // 2,500,000 ticks give 2500.
    Bas_SetLong(r, static_cast<int32_t>(static_cast<int64_t>(std::clock()) * kClocksPerSecond / CLOCKS_PER_SEC));
}

// Has to be the same constant that qClocks scales by, so that a script dividing clocks! by
// clocks_per_sec! gets seconds.
void qClocksPerSec(Workspace*, BasValue* r) { Bas_SetLong(r, kClocksPerSecond); }
void qDbName(Workspace* w, BasValue* r) { Bas_SetString(r, w ? w->fileNames[kEditorCam] : ""); }
void qExePath(Workspace*, BasValue* r) { Bas_SetString(r, Pref_ProgramDir()); }
void qCr(Workspace*, BasValue* r) { Bas_SetString(r, "\n"); }
void qQuote(Workspace*, BasValue* r) { Bas_SetString(r, "\""); }
void qUnits(Workspace* w, BasValue* r) { Bas_SetLong(r, Units_CurrentUnit(w)); }
void qPrecision(Workspace* w, BasValue* r) { Bas_SetLong(r, settingsOf(w) ? settingsOf(w)->precision : 0); }
// The script's numbers are 32 bits: a total past them reads as the largest.
void setTotal(BasValue* r, int64_t total) { Bas_SetLong(r, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX))); }
void qSystemMemory(Workspace*, BasValue* r) { setTotal(r, Mem_SystemTotal()); }
void qDataMemory(Workspace*, BasValue* r) { setTotal(r, Mem_DataTotal()); }
void qFontMemory(Workspace*, BasValue* r) { setTotal(r, Mem_FontTotal()); }
void qQueryTable(Workspace* w, BasValue* r) { Bas_SetLong(r, Mac_QueryTable(w)); }
void qQueryTool(Workspace* w, BasValue* r) { Bas_SetLong(r, Mac_QueryTool(w)); }

// The film box corner: axis 0 x, 1 y; the empty box when there are no settings.
void filmEdge(Workspace* w, BasValue* r, int axis, bool max)
{
    const WsSettings* s = settingsOf(w);
    int32_t value = max ? kEmptyMax : kEmptyMin;
    if (s) {
        // The box is stored as x, y, x, y, so axis + 2 is the same coordinate of the opposite
        // corner.
        int32_t a = s->filmBox[axis];
        int32_t b = s->filmBox[axis + 2];
        // The corners may be stored in either order: with x values 300 and 100, the minimum is 100
        // and the maximum 300.
        value = max ? std::max(a, b) : std::min(a, b);
    }
    Bas_SetDouble(r, Units_ToUserCurrent(w, value));
}
void qFilmMinX(Workspace* w, BasValue* r) { filmEdge(w, r, 0, false); }
void qFilmMaxX(Workspace* w, BasValue* r) { filmEdge(w, r, 0, true); }
void qFilmMinY(Workspace* w, BasValue* r) { filmEdge(w, r, 1, false); }
void qFilmMaxY(Workspace* w, BasValue* r) { filmEdge(w, r, 1, true); }

// The current text style of the settings; null without settings (the queries then answer 0).
const TextStyle* styleOf(Workspace* w) { return settingsOf(w) ? &settingsOf(w)->textStyle : nullptr; }

// For fields kept in internal units, which are converted to the user's unit; angles, slant and
// width scale go through styleReal, which passes them on unconverted.
void styleLength(Workspace* w, BasValue* r, int32_t TextStyle::*field)
{
    const TextStyle* t = styleOf(w);
    Bas_SetDouble(r, t ? Units_ToUserCurrent(w, t->*field) : 0.0);
}
void styleReal(Workspace* w, BasValue* r, double TextStyle::*field)
{
    const TextStyle* t = styleOf(w);
    Bas_SetDouble(r, t ? t->*field : 0.0);
}
void qTextHeight(Workspace* w, BasValue* r) { styleLength(w, r, &TextStyle::height); }
void qTextCharSpacing(Workspace* w, BasValue* r) { styleLength(w, r, &TextStyle::charSpacing); }
void qTextLineSpacing(Workspace* w, BasValue* r) { styleLength(w, r, &TextStyle::lineSpacing); }
void qTextAngle(Workspace* w, BasValue* r) { styleReal(w, r, &TextStyle::rotation); }
void qTextSlant(Workspace* w, BasValue* r) { styleReal(w, r, &TextStyle::slant); }
void qTextWidthScale(Workspace* w, BasValue* r) { styleReal(w, r, &TextStyle::xScale); }
void qTextSpacesPerTab(Workspace* w, BasValue* r) { Bas_SetLong(r, styleOf(w) ? styleOf(w)->tabWidth : 0); }

void qTextHorizontal(Workspace* w, BasValue* r)
{
    int j = styleOf(w) ? styleOf(w)->justification : 0;
    // The first bit that matches wins, in the order 1, 4, 2: a value of 6 gives 2, not 3. With
    // none of them set, or no style, the answer is 0.
    Bas_SetLong(r, (j & 1) ? 1 : (j & 4) ? 2 : (j & 2) ? 3 : 0);
}

void qTextVertical(Workspace* w, BasValue* r)
{
    int j = styleOf(w) ? styleOf(w)->justification : 0;
    // Tested in the order 32, 16, 4, 8, so 12 gives 3. Bit 4 is read by qTextHorizontal too: a
    // justification of 4 alone answers 2 there and 3 here.
    Bas_SetLong(r, (j & 32) ? 1 : (j & 16) ? 2 : (j & 4) ? 3 : (j & 8) ? 4 : 0);
}

// The name of the style's font; empty without a style or a font.
void qTextFontName(Workspace* w, BasValue* r)
{
    const FontRec* font = styleOf(w) ? styleOf(w)->font : nullptr;
    Bas_SetString(r, font ? font->name : "");
}

void qTextMirror(Workspace* w, BasValue* r) { Bas_SetLong(r, styleOf(w) && (styleOf(w)->flags & kTextMirrored) ? 1 : 0); }
void qTextVerticalFlag(Workspace* w, BasValue* r)
{
    Bas_SetLong(r, styleOf(w) && (styleOf(w)->flags & kTextVertical) ? 1 : 0);
}
void qTextFitted(Workspace* w, BasValue* r)
{
    // The fitted bit is kept in justification, unlike the mirrored and vertical bits, which are in
    // flags.
    Bas_SetLong(r, styleOf(w) && (styleOf(w)->justification & kTextJustFit) ? 1 : 0);
}

// The order of these rows does not matter, since handlers() places each by its name. A name that
// the query table lacks is passed over without a message, so its handler would never be called.
constexpr MacQueryBuiltIn kBuiltIns[] = {
    {"time!", qTime},
    {"ctime!", qCtime},
    {"clocks!", qClocks},
    {"clocks_per_sec!", qClocksPerSec},
    {"dbname!", qDbName},
    {"exepath!", qExePath},
    {"cr!", qCr},
    {"quote!", qQuote},
    {"units!", qUnits},
    {"precision!", qPrecision},
    {"system_memory!", qSystemMemory},
    {"data_memory!", qDataMemory},
    {"font_memory!", qFontMemory},
    {"dbq_tooltable!", qQueryTable},
    {"dbq_toolreference!", qQueryTool},
    {"filmminx!", qFilmMinX},
    {"filmmaxx!", qFilmMaxX},
    {"filmminy!", qFilmMinY},
    {"filmmaxy!", qFilmMaxY},
    {"text_fontname!", qTextFontName},
    {"text_height!", qTextHeight},
    {"text_character_spacing!", qTextCharSpacing},
    {"text_line_spacing!", qTextLineSpacing},
    {"text_spaces_per_tab!", qTextSpacesPerTab},
    {"text_angle!", qTextAngle},
    {"text_slant!", qTextSlant},
    {"text_width_scale!", qTextWidthScale},
    {"text_horizontal_justification!", qTextHorizontal},
    {"text_vertical_justification!", qTextVertical},
    {"text_mirror!", qTextMirror},
    {"text_vertical!", qTextVerticalFlag},
    {"text_fitted!", qTextFitted},
};

// Mac_SetQueryHandler and Mac_CallQuery both reach the table through here, so the built-in
// handlers are entered before the first registration is written. A registered handler therefore
// replaces a built-in one and is not overwritten by a later fill.
MacQueryFn* handlers()
{
    // Process-wide: the query handlers, the built-in ones and those the shell registers at start-up.
    static MacQueryFn table[kMacQueryCount] = {};
    // Process-wide: whether the built-in handlers were entered.
    static bool filled = false;
    if (!filled) {
        filled = true;
        for (const MacQueryBuiltIn& b : kBuiltIns) {
            int row = Mac_FindQuery(b.name);
            // Rows count from 1 and the array from 0, so row 1 is table[0]; a result of 0 means
            // the name was not found and must not be used as an index.
            if (row > 0)
                table[row - 1] = b.fn;
        }
        const struct {
            const MacQueryBuiltIn* rows;
            int count;
        } groups[] = {{kMacModelQueries, kMacModelQueryCount},
                      {kMacDesignQueries, kMacDesignQueryCount},
                      {kMacNcQueries, kMacNcQueryCount},
                      {kMacHitQueries, kMacHitQueryCount},
                      {kMacToolQueries, kMacToolQueryCount},
                      {kMacResultQueries, kMacResultQueryCount}};
        // Entered after kBuiltIns, so if a name stood in both, the group's handler would be the
        // one kept.
        for (const auto& group : groups) {
            for (int i = 0; i < group.count; ++i) {
                int row = Mac_FindQuery(group.rows[i].name);
                if (row > 0)
                    table[row - 1] = group.rows[i].fn;
            }
        }
    }
    return table;
}

} // namespace

void Mac_LocalTimeText(char* out, size_t size)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t = Clock_LocalTime();
    // The double remainder keeps the index inside the array for negative values too: -1 % 7 is -1
    // in C++, and adding 7 gives 6. The text comes to 24 characters with a four-digit year, as the
    // day is padded to two places, and snprintf cuts it if the buffer is smaller.
    std::snprintf(out, size, "%s %s %2d %02d:%02d:%02d %d", kDays[(t.tm_wday % 7 + 7) % 7],
                  kMonths[(t.tm_mon % 12 + 12) % 12], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
}

int Mac_FindQuery(const char* name)
{
    if (!name)
        return 0;
    // Every statement and the start-up's handler registration (some three hundred names) look
    // names up: the name is put in small letters once, and the rows of its first letter are
    // searched by halves, their names in small letters compared plainly (the order the compiler
    // sorted them in).
    char lowered[kMacQueryNameMax + 1];
    size_t length = 0;
    for (; name[length]; ++length) {
        // Tested before the byte is stored, so at most kMacQueryNameMax letters go in and the last
        // place is left for the terminator. If the limit were 3, "abc" would pass and "abcd" would
        // return 0 at its fourth letter.
        if (length == kMacQueryNameMax)
            return 0; // longer than every name of the table
        lowered[length] = static_cast<char>(Mac_LoweredByte(name[length]));
    }
    lowered[length] = '\0';
    const auto& rows = kMacQueryRowsByName;
    const size_t first = static_cast<size_t>(Mac_LoweredByte(name[0]));
    // Two neighbouring entries bound the rows of one first letter, the second being one past the
    // end. A letter without names has equal bounds, and the search below then finds nothing.
    const auto begin = rows.begin() + kMacQueryFirstByName[first];
    const auto end = rows.begin() + kMacQueryFirstByName[first + 1];
    // Relies on the rows of a letter standing in strcmp order of their lowered names; a table
    // sorted otherwise would make existing names unfindable.
    auto it = std::lower_bound(begin, end, lowered,
                               [](int row, const char* n) { return std::strcmp(kMacQueryLoweredNames[row].data(), n) < 0; });
    // lower_bound stops at the first name that is not smaller, which for an unknown name is merely
    // its next neighbour, so equality has to be checked. The stored row counts from 0, hence the +
    // 1.
    return it != end && std::strcmp(kMacQueryLoweredNames[*it].data(), lowered) == 0 ? *it + 1 : 0;
}

int Mac_CallQuery(Workspace* w, int row, BasValue* result)
{
    if (row < 1 || row > kMacQueryCount || !result)
        return 0;
    MacQueryFn fn = handlers()[row - 1];
    if (!fn)
        return kMacQueryUnavailable;
    // The handler writes to a local value, and *result is assigned only after the conversion, so
    // the caller never sees a half-made answer.
    BasValue value {};
    fn(w, &value);
    int type = kMacQueryRows[row - 1].type;
    // A handler may set another kind of number than its row declares; converting here makes the
    // value agree with the type returned.
    Bas_ConvertValue(type, &value);
    *result = value;
    return type;
}

const char* Mac_QueryName(int row) { return row >= 1 && row <= kMacQueryCount ? kMacQueryRows[row - 1].name : ""; }

int Mac_QueryType(int row) { return row >= 1 && row <= kMacQueryCount ? kMacQueryRows[row - 1].type : -1; }

int Mac_SetQueryHandler(const char* name, MacQueryFn handler)
{
    int row = Mac_FindQuery(name);
    if (row == 0)
        return 0;
    // Null takes out a built-in handler as well. The table is filled only once, so the query then
    // answers kMacQueryUnavailable until another handler is set.
    handlers()[row - 1] = handler;
    return 1;
}

// May give null, for which the context functions above test before they touch a field.
MacRunState* Mac_RunState(Workspace* w)
{
    return WsRecord<MacRunState>(w, kWsSlotMacroRun);
}

void Mac_SetQueryTable(Workspace* w, int32_t table) { setContextValue(w, &MacRunState::queryTable, table); }
void Mac_SetQueryTool(Workspace* w, int32_t tool) { setContextValue(w, &MacRunState::queryTool, tool); }
void Mac_SetQueryHit(Workspace* w, int32_t hit) { setContextValue(w, &MacRunState::queryHit, hit); }
int32_t Mac_QueryTable(Workspace* w) { return contextValue(w, &MacRunState::queryTable); }
int32_t Mac_QueryTool(Workspace* w) { return contextValue(w, &MacRunState::queryTool); }
int32_t Mac_QueryHit(Workspace* w) { return contextValue(w, &MacRunState::queryHit); }

void Mac_RegisterQueryContextOps()
{
    // These are the operations setQueryContextOp tells apart; the list and its choice of field
    // have to be changed together.
    for (const int32_t op : {kOpSetQueryTable, kOpSetQueryTool, kOpSetQueryHit})
        Cmd_RegisterOp(op, setQueryContextOp);
}
