// The generated script and the run.
#include "agents/agt_run.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "agents/agt_start.h"
#include "platform/os/os_path.h"

namespace {

// Where a line's value comes from.
enum class Src : uint8_t { Text, Combo, Check, Choice, UnitWord };

// One row ties a script variable to a main-form control. The source and the type are independent:
// src tells lineValue where to read, the last character of name tells assign how to write, so a
// Text row may feed a number, as NoAgTopFingers does for GoldFingTop%.
struct Line {
    const char* name; // the variable, its last character its type
    Src src;
    const char* from; // the control
};

// The order of the rows is the order of the assignments in the script. Units feeds two rows: with
// its option index 1, Unit% is written as 2 and Unit$ as "INCH".
constexpr Line kJobLines[] = {
    {"CompName$", Src::Text, "CoName"},          {"CompStr$", Src::Text, "CoStreetAddress"},
    {"CompStr2$", Src::Text, "CoAddress2ndline"}, {"CompCity$", Src::Text, "CoCity"},
    {"CompState$", Src::Text, "CoState"},        {"CompZip$", Src::Text, "CoZip"},
    {"CompCount$", Src::Text, "CoCountry"},      {"CompPhone$", Src::Text, "CoPhone"},
    {"Unit%", Src::Choice, "Units"},             {"Unit$", Src::UnitWord, "Units"},
    {"Pres%", Src::Choice, "Precision"},         {"IntChk%", Src::Check, "Layers0"},
    {"TopChk%", Src::Check, "Layers1"},          {"BotChk%", Src::Check, "Layers2"},
    {"PlaneChk%", Src::Check, "Layers3"},        {"CustName$", Src::Text, "CustName"},
    {"CustContact$", Src::Text, "CustContact"},  {"CustStr$", Src::Text, "CustAddress"},
    {"Cust2ndLine$", Src::Text, "Cust2ndLineAddress"}, {"CustCity$", Src::Text, "CustCity"},
    {"CustState$", Src::Text, "CustState"},      {"CustZip$", Src::Text, "CustZip"},
    {"CustCount$", Src::Text, "CustCountry"},    {"CustPhone$", Src::Text, "CustPhone"},
    {"CustFax$", Src::Text, "CustFax"},          {"CustMail$", Src::Text, "CustEmail"},
    {"CamOp$", Src::Text, "OperName"},           {"JobNum$", Src::Text, "JobNumber"},
    {"JobRev$", Src::Text, "JobRevision"},       {"PanelX#", Src::Combo, "PanelSizeX1"},
    {"PanelY#", Src::Combo, "PanelSizeY1"},      {"SilkColor$", Src::Combo, "ssColor1"},
    {"Tent%", Src::Check, "TentedVias"},         {"PrintOK%", Src::Check, "PrintReport"},
    {"SaveOK%", Src::Choice, "SaveReport"},      {"BrdThick#", Src::Text, "BoardThickness"},
    {"CoreSize#", Src::Text, "CoreSize"},        {"CopWght#", Src::Text, "CopperWeight"},
    {"LamType$", Src::Combo, "LaminateType1"},   {"GoldFingTop%", Src::Text, "NoAgTopFingers"},
    {"GoldFingBot%", Src::Text, "NoAgBotFingers"}, {"GoldFingLng#", Src::Text, "FingerLength"},
    {"GoldFingWid#", Src::Text, "FingerWidth"},  {"GoldThick#", Src::Text, "AgThickness"},
};

// One check: its flag and its main-form check box, then its held option keys with their types.
struct Group {
    // Carries its type character at the end, like the names in Line, because assign reads it
    // there.
    const char* flag;
    const char* box;
    // The keys have their type character here but not in jobValues. An empty list, as for
    // NegTherm%, writes the flag alone. An initializer_list does not own its elements: the arrays
    // behind these live as long as kGroups because the table is brace-initialized at namespace
    // scope.
    std::initializer_list<const char*> keys;
};

// The keys need not be unique in meaning to a group, but each is looked up by its own name, so a
// renamed key must be renamed where jobValues is filled too.
const Group kGroups[] = {
    {"AcidTrap%", "AcidTraps2", {"AcidTraps#", "AcidAngs#", "AcidProsCop%", "AcidFixTrap%", "AcidRemOld%", "AcidSrch%"}},
    {"CopSliv%", "CopSliv2", {"CopFind#", "CopRemOld%", "CopSrch%"}},
    {"MskSliv%", "MaskSliv2", {"MaskFind#", "MaskFixSliv%", "MaskRemOld%", "MaskSrch%"}},
    {"SoldBrid%", "SoldBridges2", {"SoldTop%", "SoldBot%", "SoldDist#", "SoldDelOld%", "SoldRepair%"}},
    {"StarTherm%", "StarvTherm2", {"ThermClr%", "ThermMinClr%", "ThermDelOld%", "ThermLayChk%"}},
    {"SilktoMask%", "Silk2Mask2", {"SilkLay%", "SilkAp$", "SilkClear#", "SilkDelOld%"}},
    {"SoldtoTrace%", "Sold2Trace2", {"SMaskLay%", "SMaskAp$", "SmaskClear#", "SMaskDelOld%"}},
    {"DRC%", "DRC2", {"DRCT2T%",     "DRCTrk2Trk#", "DRCTrk2TrkAp$", "DRCT2P%",     "DRCTrk2Pad#", "DRCTrk2PadAp$",
                      "DRCP2P%",     "DRCPad2Pad#", "DRCPad2PadAp$", "DRCOutC%",    "DRCOut#",     "DRCTrkWidC%",
                      "DRCTrkWid#",  "DRCPadC%",    "DRCPad#",       "DRCRedunP%",  "DRCClearLay%", "DRCClearInt%",
                      "DRCClearNeg%", "DRCPad2Mk%", "DRCP2M#",       "DRCP2MAp$",   "DRCDrl2Mk%",  "DRCD2M#",
                      "DRCD2MAp$",   "DRCDrl2Pad%", "DRCD2P#",       "DRCD2PAp$",   "DRCPadLay%",  "DRCDwoP%",
                      "DRCPwoD%",    "DRCDP2Tk%",   "DRCDP2Track#"}},
    {"NetChk%", "NetCheck2", {"NetMethod%", "NetChkShrt%", "NetChkAnt%"}},
    {"NegTherm%", "NegTherm", {}},
    {"CopArea%", "CopperArea2", {"CopARes#", "CopAScan#", "CopADrill%", "CopAThick#"}},
    {"MillAnl%", "MillCheck2", {"MillArcChk%", "MillPathChk%", "MillTabChk%", "MillDelOld%"}},
    {"DrillAnl%", "DrillCheck2", {"DrillOverChk%", "DrillCoinChk%", "DrillCoinDel%", "DrillRedChk%", "DrillRedDel%",
                                  "DrillHol2Hol%", "DrillHol2HolClr#", "DrillDelOld%"}},
};

// Indexed by the chosen option of Units, so the order must match the form's. lineValue checks the
// index against 3, and a further word needs that bound raised as well.
constexpr const char* kUnitWords[] = {"MIL", "INCH", "MM"};

struct ScanBox {
    const char* area;
    const char* side;
};
constexpr ScanBox kScanBoxes[] = {{"1", "1000"}, {".25", "500"}, {"4", "2000"},
                                  {"645", "25.4"}, {"161", "12.7"}, {"2581", "50.8"}};

// A plain decimal number: an optional sign, digits, an optional point with digits.
bool isPlainNumber(const std::string& text)
{
    // The whole || expression is the condition of the ?:, so i starts at 1 only for a text that
    // opens with a sign; the test for empty comes first and keeps text[0] from being read then.
    size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const size_t digits = i;
    // The cast matters because isdigit is undefined for negative values, which a plain char above
    // 0x7F can be.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    // At least one digit must stand before the point, so an empty text, "-" and ".5" are refused
    // while "0.5" passes.
    if (i == digits)
        return false;
    if (i < text.size() && text[i] == '.') {
        const size_t point = ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        // A point without a digit after it, as in "5.", is refused.
        if (i == point)
            return false;
    }
    // Whatever is left over spoils the number: "62 mil", "1e3" and "5 " all give false.
    return i == text.size();
}

// A text as it may stand in a literal: no double quote to end it early and no line break or
// other control character, which would end it at the line's end and start a statement.
std::string literal(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // Compared as unsigned so that bytes from 0x80 up, such as those of UTF-8 letters, are
        // kept; as negative chars they would fall below 0x20 and be lost. Characters are dropped,
        // not replaced: 5" wide becomes 5 wide.
        if (c != '"' && static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return "\"" + out + "\"";
}

// The assignment of a value by the variable's type. A number that is empty or not plain is
// written as 0: the workstation's script refuses an assignment without a value, which would stop
// the whole run, and 0 is what the variable holds when it is never assigned.
std::string assign(const std::string& name, const std::string& value)
{
    // Needs a name that is not empty. Only $ makes a text; % and # share the number branch, so a %
    // variable takes 2.5 as it stands.
    if (name.back() == '$')
        return name + " = " + literal(value);
    return name + " = " + (isPlainNumber(value) ? value : std::string("0"));
}

// A missing key gives an empty string, 0 or an empty combo, and the map stays unchanged, which
// operator[] would not allow on a const map. The result is a copy.
template <typename Map>
auto valueOf(const Map& map, const std::string& key) -> typename Map::mapped_type
{
    auto at = map.find(key);
    return at == map.end() ? typename Map::mapped_type{} : at->second;
}

// The key is given without its type character.
std::string heldValue(const AgtSession& s, const std::string& key) { return valueOf(s.jobValues, key); }

std::string checkText(const AgtForm& form, const char* box) { return valueOf(form.checks, box) == 1 ? "1" : "0"; }

std::string lineValue(const AgtSession& s, const Line& line)
{
    // Searched directly, not through valueOf, whose 0 for a missing key would pass for the first
    // option. For rows that are no option group the index is simply not used.
    const auto option = s.main.options.find(line.from);
    const int index = option == s.main.options.end() ? -1 : option->second;
    switch (line.src) {
    case Src::Text: return valueOf(s.main.texts, line.from);
    case Src::Combo: return valueOf(s.main.combos, line.from).text;
    case Src::Check: return checkText(s.main, line.from);
    // The script counts options from 1, so index 0 is written as 1. With nothing chosen the empty
    // text becomes 0 in assign, which keeps "none" apart from the first option.
    case Src::Choice: return index >= 0 ? std::to_string(index + 1) : std::string();
    case Src::UnitWord: return index >= 0 && index < 3 ? kUnitWords[index] : "";
    }
    return std::string();
}

// The file name of the agent's job: the text after the last folder separator, without outer blanks.
std::string agentName(const std::string& path)
{
    // Either kind of slash ends the folder part. A path that ends in one leaves an empty name.
    const size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t first = name.find_first_not_of(' ');
    // The length is last - first + 1: for " a.agt " that is 5 - 1 + 1 = 5, giving "a.agt". A name
    // of blanks only must be caught first, since both searches would then return npos.
    return first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
}

// Writes the keys of a group whether or not its check is on, so the options of a check that is off
// are still assigned.
void addCheckBlock(const AgtSession& s, std::string& text)
{
    for (const Group& group : kGroups) {
        text += assign(group.flag, checkText(s.main, group.box)) + "\r\n";
        for (const char* key : group.keys) {
            const std::string name(key);
            // Cuts off the type character for the lookup: CopFind# is held as CopFind.
            const std::string bare = name.substr(0, name.size() - 1);
            // The starved thermal form's list, as it stands, gives the least number of clear ties.
            const std::string value = bare == "ThermMinClr" ? valueOf(s.checks.combos, "StarvTies").text
                                                            : heldValue(s, bare);
            text += assign(name, value) + "\r\n";
        }
    }
}

} // namespace

std::string Agt_ScanBoxSide(const std::string& area)
{
    // The area is compared as text, not as a number: ".25" gives "500", but "0.25" matches no
    // entry.
    for (const ScanBox& box : kScanBoxes) {
        if (area == box.area)
            return box.side;
    }
    return std::string();
}

// Builds the text from the session without changing it, so a derived value such as CopAScan must
// be in jobValues before the call. The profile must be set.
std::string Agt_ScriptText(const AgtSession& s)
{
    const bool checks = s.profile->hasChecks;
    std::string text = std::string("'Generated Script file for ") + s.profile->name + "\r\n";
    text += assign("Agent$", agentName(heldValue(s, "Agent"))) + "\r\n";
    text += assign("CheckAgent$", checks ? "rulora" : "quote") + "\r\n";
    text += assign("Report$", heldValue(s, "Report")) + "\r\n\r\n";
    for (const Line& line : kJobLines)
        text += assign(line.name, lineValue(s, line)) + "\r\n";
    // For a profile without checks none of the group variables appears, not even as 0.
    if (checks)
        addCheckBlock(s, text);
    // The include stands after all assignments, so the variables are set by the time the exec
    // script is reached.
    text += "!include " + literal(valueOf(s.config.texts, "ExecScriptFile")) + "\r\nEnd\r\n";
    return text;
}

// Writes the script first and the flag second, so the flag says RUN only once the script is in
// place. A failed write ends the session with exit code 1 through Agt_Fail.
void Agt_CmdRun(AgtSession& s)
{
    // This return leaves the session open, so the user can still name an agent file and run again.
    if (valueOf(s.main.texts, "AgentName").empty()) {
        Agt_Ask(s, "No Agent File Selected.", AgtButtons::Ok);
        return;
    }
    if (s.profile->hasChecks) {
        // Must come before Agt_ScriptText, which reads CopAScan from jobValues: with "4" chosen,
        // CopAScan# is written as 2000. A text that is no known area leaves the value already
        // held.
        const std::string side = Agt_ScanBoxSide(valueOf(s.checks.combos, "ScanBoxSize").text);
        if (!side.empty())
            s.jobValues["CopAScan"] = side;
    }
    const std::string path = valueOf(s.config.texts, "GeneratedScriptFile");
    const std::string text = Agt_ScriptText(s);
    // Cleared so that an older error is not reported as the cause; if the write fails without
    // setting errno, the message falls back to "write failed".
    errno = 0;
    if (!Os_WriteFileAtomic(path.c_str(), text.data(), text.size()))
        return Agt_Fail(s, "Cannot write the generated script " + path + ": " +
                               (errno ? std::strerror(errno) : "write failed"));
    // Agt_WriteFlag has by then reported the error and set exit code 1, so going on would
    // overwrite it with 0.
    if (!Agt_WriteFlag(s, kAgtFlagRun))
        return;
    s.ended = true;
    s.exitCode = 0;
}
