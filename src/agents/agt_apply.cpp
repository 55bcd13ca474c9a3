// ApplySettingLine: one setting line into the forms and jobValues.
#include <cstdlib>

#include "agents/agt_files.h"
#include "agents/agt_keys.h"
#include "agents/agt_layout.h"
#include "agents/agt_main_form.h"

namespace {

// A word's position is the option index clicked in the Units group, so the order here must stay
// that of the options: MM clicks option 2.
constexpr const char* kUnitWords[] = {"MIL", "INCH", "MM"};

std::string trimmed(std::string_view text)
{
    size_t first = text.find_first_not_of(" \t");
    // Blank text has to leave here, because substr throws when it is given npos as its start.
    if (first == std::string_view::npos)
        return std::string();
    // Both ends are inclusive, hence the + 1: for a space, a tab, "5 mm" and a space, first is 2
    // and the last kept index is 5, giving 4 characters.
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// A check box state read from a value: 0 or 1; false for anything else (no change).
bool checkState(const std::string& value, int32_t* state)
{
    double number = 0;
    if (!Agt_ParseNumber(value, &number) || (number != 0.0 && number != 1.0))
        return false;
    *state = number == 1.0 ? 1 : 0;
    return true;
}

// The option a choice value names; -1 for none (not a number, or no option has that number).
int choiceIndex(const AgtKeyRow& row, const std::string& value)
{
    double number = 0;
    if (!Agt_ParseNumber(value, &number))
        return -1;
    // With firstOption 1 and optionCount 3, the value 3 gives index 2, while 0, 4 and 1.5 give -1.
    for (int i = 0; i < row.optionCount; ++i) {
        if (number == static_cast<double>(row.firstOption + i))
            return i;
    }
    return -1;
}

void applyUnits(AgtSession& s, const std::string& value)
{
    // The match is exact, case included; any other word leaves the units as they are.
    for (int i = 0; i < 3; ++i) {
        if (value == kUnitWords[i])
            Agt_ClickMainOption(s, "Units", i);
    }
}

void applyPrecision(AgtSession& s, const std::string& value)
{
    double number = 0;
    const AgtOptionGroup* group = Agt_OptionGroup("Precision");
    if (!group || !Agt_ParseNumber(value, &number))
        return;
    // Captions are compared as numbers, not as text, so a caption 0.010 matches a value parsed as
    // 0.01.
    for (int i = 0; i < group->count; ++i) {
        if (number == std::strtod(group->captions[i], nullptr))
            Agt_ClickMainOption(s, "Precision", i);
    }
}

void applyMain(AgtSession& s, const AgtKeyRow& row, const std::string& value)
{
    int32_t state = 0;
    switch (row.kind) {
    case AgtKeyKind::MainText:
    case AgtKeyKind::PanelText:
    case AgtKeyKind::ReadText:
        Agt_SetMainText(s, row.control, value);
        break;
    case AgtKeyKind::MainCheck:
        if (checkState(value, &state))
            Agt_SetMainCheck(s, row.control, state);
        break;
    case AgtKeyKind::MainChoice:
        if (int index = choiceIndex(row, value); index >= 0)
            Agt_ClickMainOption(s, row.control, index);
        break;
    case AgtKeyKind::Units:
        applyUnits(s, value);
        break;
    case AgtKeyKind::Precision:
        applyPrecision(s, value);
        break;
    case AgtKeyKind::MainList:
        Agt_AddMainComboItem(s, row.control, value);
        break;
    case AgtKeyKind::MainListDefault:
        Agt_SetMainComboText(s, row.control, value);
        break;
    default:
        break;
    }
}

// The option forms' controls of a held key.
void applyHeld(AgtSession& s, const AgtKeyRow& row, const std::string& value)
{
    // A list's default is held under the row's other key, not under the key that the line was
    // found by.
    const char* heldKey = row.kind == AgtKeyKind::HeldListDefault ? row.other : row.key;
    // The value is stored before any check of it, so a check box line with the value 2 still
    // reaches jobValues while the form's state stays unchanged.
    s.jobValues[heldKey] = value;
    if (!row.control)
        return;
    int32_t state = 0;
    switch (row.kind) {
    case AgtKeyKind::HeldText:
        s.checks.texts[row.control] = value;
        break;
    case AgtKeyKind::HeldCheck:
        if (checkState(value, &state))
            s.checks.checks[row.control] = state;
        break;
    case AgtKeyKind::HeldChoice:
        if (int index = choiceIndex(row, value); index >= 0)
            s.checks.options[row.control] = index;
        break;
    case AgtKeyKind::HeldList:
        AddItemIfNew(s.checks.combos[row.control], value);
        break;
    case AgtKeyKind::HeldListDefault:
        s.checks.combos[row.control].text = value;
        break;
    case AgtKeyKind::BoardThickness: {
        // The option form shows the board thickness of the main form once it has one.
        const std::string& board = s.main.texts["BoardThickness"];
        // With 1.6 on the main form, a line giving 0.8 puts 1.6 here, though jobValues holds 0.8.
        // The choice is made when this line is applied, so the order of the lines matters.
        s.checks.texts[row.control] = Agt_LeadingNumber(board) > 0 ? board : value;
        break;
    }
    default:
        break;
    }
}

// Decides which of the two apply functions gets a row. A held kind left out here would fall to the
// default of applyMain and be dropped. ReadHeld has no case in applyHeld, so its value goes to
// jobValues alone.
bool isHeld(AgtKeyKind kind)
{
    switch (kind) {
    case AgtKeyKind::HeldText:
    case AgtKeyKind::HeldCheck:
    case AgtKeyKind::HeldChoice:
    case AgtKeyKind::HeldList:
    case AgtKeyKind::HeldListDefault:
    case AgtKeyKind::BoardThickness:
    case AgtKeyKind::ReadHeld:
        return true;
    default:
        return false;
    }
}

} // namespace

void ApplySettingLine(AgtSession& s, std::string_view line)
{
    // The first "=" splits the line, so "A=B=C" gives the key A and the value "B=C".
    size_t equals = line.find('=');
    // A line without "=" names nothing; it is passed over like an unknown key.
    if (equals == std::string_view::npos)
        return;
    const std::string key = trimmed(line.substr(0, equals));
    // An empty value is still applied: "KEY=" clears a held text.
    const std::string value = trimmed(line.substr(equals + 1));
    const AgtKeyRow* row = Agt_FindKey(key.c_str(), s.profile->hasChecks);
    if (!row)
        return;
    if (isHeld(row->kind))
        applyHeld(s, *row, value);
    else
        applyMain(s, *row, value);
}
