// The agents' profiles and the session's shared helpers.
#include "agents/agt_session.h"

#include <algorithm>
#include <cctype>

namespace {

// The values are matched to the fields of AgtProfile by position, so a field added there needs its
// value at the same place in both profiles.
constexpr AgtProfile kRulora = {AgtKind::Rulora, "Rulora", "Rulora by Tolvane Technologies", "Configure Rulora",
                                "Rulora.ini", "[Rulora INI]", "[Rulora]", " is not an Rulora file.",
                                " is not a Rulora file.", "currentrulora.scr", "RuloraInitializationFile", true};
constexpr AgtProfile kPricora = {AgtKind::Pricora, "Pricora", "Pricora by Tolvane Technologies", "Configure Pricora",
                                 "Pricora.ini", "[Pricora INI]", "[Pricora]", " is not a Pricora file.",
                                 " is not a Pricora file.", "currentpricora.scr", "PricoraInitializationFile", false};

// Takes the characters as unsigned char, because tolower is undefined for negative values.
bool lessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}

} // namespace

// The profiles are constants that live for the whole program, so a session may keep the address.
const AgtProfile& Agt_Profile(AgtKind kind) { return kind == AgtKind::Rulora ? kRulora : kPricora; }

// Joined without a separator: the folder must already end in '/', which StartAgent sees to.
std::string Agt_SettingsPath(const AgtSession& s) { return s.folder + s.profile->iniFile; }
std::string Agt_FlagPath(const AgtSession& s) { return s.folder + "FlagFile.txt"; }

AgtAnswer Agt_Ask(AgtSession& s, const std::string& text, AgtButtons buttons)
{
    // Without a view a yes/no question counts as No, while OkCancel counts as Ok.
    if (!s.ui.messageBox)
        return buttons == AgtButtons::YesNo ? AgtAnswer::No : AgtAnswer::Ok;
    return s.ui.messageBox(s.ui.context, text, s.profile->name, buttons);
}

// Returns normally after ending the session, so the caller must stop by itself.
void Agt_Fail(AgtSession& s, const std::string& text)
{
    Agt_Ask(s, text, AgtButtons::Ok);
    s.ended = true;
    s.exitCode = 1;
}

void AddItemIfNew(AgtCombo& combo, const std::string& value)
{
    bool found = std::find(combo.entries.begin(), combo.entries.end(), value) != combo.entries.end();
    // The search above is exact but the order ignores case: "fr4" is added right after an existing
    // "FR4". The list must already be in this order for upper_bound to work.
    if (!found)
        combo.entries.insert(std::upper_bound(combo.entries.begin(), combo.entries.end(), value, lessNoCase), value);
    combo.text = value;
}
