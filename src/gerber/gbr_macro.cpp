// Instantiating an aperture macro: its body is split into statements at '*', each statement a
// comment, an assignment or a primitive whose parameters are split at ','. Whatever a statement
// holds, the loop goes on with the next one, so evaluation always advances through the body.
#include <algorithm>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "gerber/internal/gbr_macro_run.h"
#include "model/item.h"
#include "model/machine_format.h"

namespace {

// Turns a macro body into a list of items, one statement at a time in body order. A single
// GbrMacroRun carries the variables, options, warnings and item list through the run, so an
// assignment affects the statements after it. Primitives evaluate their code and hand the
// parameters to the matching drawing function. A lone expression is evaluated with a run set up in
// the same way.
constexpr double kNoCode = -1.0;

std::string_view trimLeft(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n'))
        ++i;
    return s.substr(i);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "0 text": the comment primitive, whose text is no expression.
bool isComment(std::string_view code)
{
    // "0" and "0 Box" are comments, while "01" and "0.5" go on to be evaluated as codes.
    return !code.empty() && code[0] == '0' && (code.size() == 1 || (!isDigit(code[1]) && code[1] != '.'));
}

// $n=expression. A number outside 1 to 40 is evaluated and dropped (warned as undefined).
void assign(GbrMacroRun& run, std::string_view statement)
{
    size_t i = 1;
    int n = 0;
    // Once n passes 99999 further digits are skipped but not added, so n cannot overflow: $1234567
    // reads as 123456.
    for (; i < statement.size() && isDigit(statement[i]); ++i)
        n = n > 99999 ? n : n * 10 + (statement[i] - '0');
    std::string_view rest = trimLeft(statement.substr(i));
    // i is still 1 when no digit follows the '$', as in "$=5".
    if (i == 1 || rest.empty() || rest[0] != '=') {
        Gbr_MacroWarn(run, 3, 0);
        return;
    }
    double value = 0.0;
    // Evaluated before the range check, so the expression's own warnings appear even when the
    // number is refused.
    Gbr_MacroExpression(run, rest.substr(1), &value);
    if (n < 1 || n > kGbrModifierSlots) {
        Gbr_MacroWarn(run, 2, n);
        return;
    }
    // $1 is stored in slot 0 and $40 in slot 39.
    run.vars.slot[n - 1] = GbrModifier{kGbrModValue, value};
}

void primitive(GbrMacroRun& run, std::string_view statement)
{
    const size_t comma = statement.find(',');
    std::string_view code = statement.substr(0, comma);
    if (isComment(code))
        return;
    double value = kNoCode;
    if (!Gbr_MacroExpression(run, code, &value))
        return;
    GbrMacroParams params(run, comma == std::string_view::npos ? std::string_view{} : statement.substr(comma + 1));
    // The range check comes before the cast because converting a double too large for int is
    // undefined. A fraction is cut off, so 20.7 runs as 20; 1000, negative values and NaN become
    // -1.
    const int kind = value >= 0.0 && value < 1000.0 ? static_cast<int>(value) : -1;
    switch (kind) {
    case 0: return;
    case 1: return Gbr_PrimCircle(run, params);
    case 2: // the old name of the vector line
    case 20: return Gbr_PrimVectorLine(run, params);
    case 4: return Gbr_PrimOutline(run, params);
    case 5: return Gbr_PrimPolygon(run, params);
    case 6: return Gbr_PrimMoire(run, params);
    case 7: return Gbr_PrimThermal(run, params);
    case 21: return Gbr_PrimCenterLine(run, params);
    case 22: return Gbr_PrimLowerLeftLine(run, params);
    default: return Gbr_MacroWarn(run, 6, kind);
    }
}

void runBody(GbrMacroRun& run, std::string_view body)
{
    size_t pos = 0;
    while (pos < body.size() && !run.full) {
        const size_t star = body.find('*', pos);
        std::string_view statement = trimLeft(body.substr(pos, star == std::string_view::npos ? star : star - pos));
        // Must move on before the empty-statement test, or "**" would loop forever. A last
        // statement without '*' ends the body.
        pos = star == std::string_view::npos ? body.size() : star + 1;
        if (statement.empty())
            continue;
        if (statement[0] == '$')
            assign(run, statement);
        else
            primitive(run, statement);
    }
}

void initRun(GbrMacroRun& run, const char* name, const GbrModifiers* mods, const GbrMacroOptions* options)
{
    run.name = name ? name : "";
    if (mods)
        run.vars = *mods;
    else
        run.vars = GbrModifiers{};
    run.options = options ? *options : GbrMacroOptions{};
}

} // namespace

void Gbr_MacroWarn(GbrMacroRun& run, int number, int argument)
{
    // The argument counts only for warnings 2 and 6: $41 and $42 are each reported once, other
    // warnings once per run.
    const std::pair<int, int> key{number, number == 2 || number == 6 ? argument : 0};
    if (std::find(run.warned.begin(), run.warned.end(), key) != run.warned.end())
        return;
    run.warned.push_back(key);
    int helpId = 0;
    const char* format = nullptr;
    Msg_Prepare(kGbrMacroModule, number, &helpId, &format);
    char text[kMsgBufferSize];
    // The argument order follows each message's placeholders: the number comes first for 2, the
    // macro name for the others.
    if (number == 2)
        Str_FormatChecked(text, sizeof text, format, argument, run.name.c_str());
    else if (number == 6)
        Str_FormatChecked(text, sizeof text, format, run.name.c_str(), argument);
    else if (number == 8)
        Str_FormatChecked(text, sizeof text, format, run.name.c_str(), argument, argument);
    else
        Str_FormatChecked(text, sizeof text, format, run.name.c_str());
    // A caller's warn function replaces the message box.
    if (run.options.warn) {
        run.options.warn(run.options.warnContext, number, text);
        return;
    }
    char caption[128];
    Str_CopyN(caption, Msg_GetText(kGbrMacroModule, 1), static_cast<int>(sizeof caption));
    Ui_Warn(run.options.w, text, caption);
}

GbrMacroOptions Gbr_MacroOptionsFor(Workspace* w)
{
    GbrMacroOptions o{};
    o.w = w;
    o.metric = w && w->settings && w->settings->machineUnit[kMachinePhotoplotter] == 1 ? 1 : 0;
    return o;
}

// Null comes back only for a null macro; a body that draws nothing gives an empty list.
SList* Gbr_InstantiateMacro(const GbrMacro* macro, const GbrModifiers* mods, const GbrMacroOptions* options)
{
    if (!macro)
        return nullptr;
    GbrMacroRun run;
    initRun(run, macro->name.c_str(), mods, options);
    run.items = Node_NewList();
    runBody(run, macro->body);
    return run.items;
}

int Gbr_EvalMacroExpression(const char* text, size_t length, const GbrModifiers* mods, const char* name,
                            const GbrMacroOptions* options, double* value)
{
    double ignored = 0.0;
    GbrMacroRun run;
    initRun(run, name, mods, options);
    // A null text is read as empty whatever the length, and a null value drops the result.
    return Gbr_MacroExpression(run, std::string_view(text ? text : "", text ? length : 0), value ? value : &ignored);
}
