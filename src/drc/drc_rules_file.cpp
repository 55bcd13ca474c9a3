// The DRC rules file reader (version 2 and the older two-word form) and writer.
#include "drc/drc_rules_file.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/str_text.h"
#include "model/drc_pass.h"
#include "model/layer.h"
#include "model/units.h"
#include "platform/os/os_path.h"

namespace {

// Turns a DRC pass into keyword text and back. A text that starts with this tag is read word by
// word by readV2; any other text goes to readOld, which takes pairs of words from each line. The
// keyword tables serve both directions, and the writer addresses parts of them by index, so their
// order matters. Layer references travel as bracketed type names, and concrete layer numbers are
// not written.
constexpr const char* kTag = "DRC_Rules_File_V2";
constexpr size_t kFieldSize = 80; // 79 characters

// Compares without regard to case but over the full length, so "Min_Pad" does not match
// "Min_Pad_Size". The copy supplies the terminator a view lacks.
bool same(std::string_view a, const char* b)
{
    return a.size() == std::strlen(b) && Str_CompareNNoCase(std::string(a).c_str(), b, static_cast<int>(a.size())) == 0;
}

// Words and rests of lines over the file's text, with the line of each word.
class Words {
public:
    // Only a view is kept, so the text must outlive this object and each word taken from it.
    explicit Words(std::string_view text) : t_(text) {}
    // The next word; empty at the end.
    std::string_view next()
    {
        // Newlines are counted while blanks are skipped, so line() gives the line where the
        // returned word starts: for "a\nb" it is 2 after "b".
        while (pos_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[pos_])))
            line_ += t_[pos_++] == '\n';
        const size_t start = pos_;
        while (pos_ < t_.size() && !std::isspace(static_cast<unsigned char>(t_[pos_])))
            ++pos_;
        return t_.substr(start, pos_ - start);
    }
    // The next word without taking it.
    std::string_view peek()
    {
        // Position and line are both put back; otherwise a peek across a line end would count that
        // newline twice.
        const size_t p = pos_;
        const int l = line_;
        std::string_view w = next();
        pos_ = p;
        line_ = l;
        return w;
    }
    // The rest of the current line (false at the end of the text).
    bool rest(std::string* out)
    {
        // A keyword directly followed by a newline yields an empty rest and true; false is
        // reserved for the end of the text.
        if (pos_ >= t_.size())
            return false;
        size_t end = t_.find('\n', pos_);
        end = end == std::string_view::npos ? t_.size() : end;
        *out = std::string(t_.substr(pos_, end - pos_));
        // The newline itself is left in place, so the following next() counts it.
        pos_ = end;
        return true;
    }
    int line() const { return line_; }
    // Trailing blanks count as the end, since this asks for another word and not another
    // character.
    bool atEnd() { return peek().empty(); }

private:
    std::string_view t_;
    size_t pos_ = 0;
    int line_ = 1;
};

struct CheckEntry {
    const char* keyword;
    int bit;
    bool value; // flag and value, else flag only
};

// The writer takes entries 0 to 5 and 7 to 10 by index, so inserting or moving a row changes the
// files it writes.
const CheckEntry kChecks[] = {
    {"Track_To_Track", kDrcTrackToTrack, true},
    {"Track_To_Pad", kDrcTrackToPad, true},
    {"Pad_To_Pad", kDrcPadToPad, true},
    {"Outline", kDrcOutline, true},
    {"Min_Track", kDrcMinTrack, true},
    {"Min_Pad", kDrcMinPad, true},
    {"Redundant_Pad", kDrcRedundantPad, false},
    {"Pad_Mask_Top", kDrcPadMaskTop, true},
    {"Pad_Mask_Bot", kDrcPadMaskBottom, true},
    {"Drill_Mask", kDrcDrillMask, true},
    {"Drill_Pad", kDrcDrillPad, true},
    {"Drills_WO_Pads", kDrcDrillsWithoutPads, false},
    {"Pads_WO_Drills", kDrcPadsWithoutDrills, false},
    {"Drills_To_Copper", kDrcDrillsToCopper, true},
    {"UnplatedDrills_To_Copper", kDrcUnplatedToCopper, true},
};

struct FilterEntry {
    const char* keyword;
    int filter;
};

// The first five rows are written by index and the two annular-ring filters by name; new rows
// belong at the end.
const FilterEntry kFilters[] = {
    {"Track_to_Track_DcodeFilter", kDrcFilterT2T}, {"Track_to_Pad_DcodeFilter", kDrcFilterT2P},
    {"Pad_to_Pad_DcodeFilter", kDrcFilterP2P},     {"Min_Trk_DcodeFilter", kDrcFilterMinTrk},
    {"Min_Pad_DcodeFilter", kDrcFilterMinPad},     {"Annular_Ring_DcodeFilter", kDrcFilterArDcode},
    {"Annular_Ring_ToolRefFilter", kDrcFilterArDrill},
};

struct SlotEntry {
    const char* keyword;
    int slot;
};

// The writer takes the first four rows by index and names the last two itself.
const SlotEntry kSlots[] = {
    {"Drill_Mask_Drill_Lyr", kDrcDrill2MaskDrill}, {"Drill_Mask_Mask_Lyr", kDrcDrill2MaskMask},
    {"Drill_Pad_Drill_Lyr", kDrcDrill2PadDrill},   {"Drill_Pad_Pad_Lyr", kDrcDrill2PadPad},
    {"Special_Chk_Drill_Lyr", kDrcSpacingDrill},   {"Special_Chk_Copper_Lyr", kDrcSpacingCopper},
};

// The whole word has to be a decimal number within 32 bits: "12x" and an empty word are refused,
// and *v then keeps its value.
bool isInt(std::string_view w, int32_t* v)
{
    if (w.empty())
        return false;
    std::string s(w);
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 10);
    if (*end || n < INT32_MIN || n > INT32_MAX)
        return false;
    *v = static_cast<int32_t>(n);
    return true;
}

// The cut to 79 characters comes before the blanks are removed, so blanks use up part of the
// limit. " 10, 12" becomes "10,12".
std::string filterText(const std::string& rest)
{
    std::string out;
    for (char c : rest.substr(0, kFieldSize - 1))
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

// Fills the pass in place, so entries ahead of a faulty one have already been applied when an
// error is returned.
int readV2(Words* in, DrcPass* pass, int* errorLine)
{
    // The unit applies from the Data_Format entry onwards; values that come before it are read as
    // mil.
    int unit = kUnitsMil;
    int entryLine = 0;
    // Reports the line of the entry's keyword, even if the text ended some lines later while its
    // value was sought.
    auto fail = [&]() {
        if (errorLine)
            *errorLine = entryLine;
        return kDrcRulesFormat;
    };
    for (std::string_view k = in->next(); !k.empty(); k = in->next()) {
        entryLine = in->line();
        if (same(k, "Pass_Name")) {
            std::string_view name = in->next();
            if (name.empty())
                return fail();
            pass->name = std::string(name.substr(0, kFieldSize - 1));
            continue;
        }
        if (same(k, "Data_Format")) {
            std::string_view u = in->next();
            if (same(u, "English"))
                unit = kUnitsMil;
            else if (same(u, "Metric"))
                unit = kUnitsMm;
            else
                return fail();
            continue;
        }
        const CheckEntry* check = nullptr;
        for (const CheckEntry& c : kChecks)
            if (same(k, c.keyword))
                check = &c;
        if (check) {
            if (in->atEnd())
                return fail();
            // In "Redundant_Pad Min_Pad 1 5" the first check is switched off and Min_Pad is still
            // read as a keyword. In "Track_To_Pad 0.5" the flag becomes 0 and 0.5 is taken as the
            // value.
            int32_t flag = 0;
            // A word that is no integer counts as 0 and is left for what follows.
            if (isInt(in->peek(), &flag))
                in->next();
            else
                flag = 0;
            DrcData_SwitchCheck(pass, check->bit, flag);
            if (check->value) {
                // The value is required even when the flag is 0, so a check that is off still
                // carries its value.
                std::string_view v = in->next();
                if (v.empty())
                    return fail();
                pass->values[check->bit] = Units_ParseValue(std::string(v).c_str(), unit);
            }
            continue;
        }
        const FilterEntry* filter = nullptr;
        for (const FilterEntry& f : kFilters)
            if (same(k, f.keyword))
                filter = &f;
        // Filters and layer references may contain blanks, so they take the rest of the line and
        // not a single word.
        std::string rest;
        if (filter) {
            if (!in->rest(&rest))
                return fail();
            pass->filters[filter->filter] = filterText(rest);
            continue;
        }
        const SlotEntry* slot = nullptr;
        for (const SlotEntry& s : kSlots)
            if (same(k, s.keyword))
                slot = &s;
        // This keyword may be repeated: each occurrence adds a layer to the list, while a repeated
        // slot keyword overwrites its slot.
        const bool listEntry = same(k, "Lyr_List_Generic_Lyr");
        if (slot || listEntry) {
            if (!in->rest(&rest))
                return fail();
            DrcLayerEntry ref;
            // An unknown name still adds a default entry to the layer list, which keeps the later
            // ones at their positions. A slot with an unknown name keeps what it had.
            const bool known = DrcRules_ParseTypeRef(rest, &ref);
            if (listEntry)
                DrcPass_AddLayerRef(pass, known ? ref : DrcLayerEntry{});
            else if (known)
                pass->entries[slot->slot] = ref;
            continue;
        }
        // Any other word is passed over by itself.
    }
    return kDrcRulesOk;
}

// How many entries of the old form were read: none means the text is no rules file.
int readOld(std::string_view text, size_t from, DrcPass* pass)
{
    int entries = 0;
    static const struct {
        const char* keyword;
        int bit;
    } kOld[] = {
        {"Track_To_Track", kDrcTrackToTrack}, {"Track_To_Pad", kDrcTrackToPad},      {"Pad_To_Pad", kDrcPadToPad},
        {"Outline_Clearance", kDrcOutline},   {"Min_Track_Size", kDrcMinTrack},      {"Min_Pad_Size", kDrcMinPad},
    };
    // Entries of this form can only switch checks on, so the flags are cleared first; otherwise
    // checks of the earlier pass would stay active.
    pass->checks[0] = 0;
    size_t pos = from;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        end = end == std::string_view::npos ? text.size() : end;
        // Lines are taken in pieces of at most 79 characters.
        for (size_t at = pos; at < end; at += kFieldSize - 1) {
            // A line of 100 characters gives pieces of 79 and 21, and each piece is read as its
            // own pair of keyword and value.
            Words w(text.substr(at, std::min(end - at, kFieldSize - 1)));
            std::string_view key = w.next(), value = w.next();
            if (key.empty() || value.empty())
                continue;
            const std::string v(value);
            // Filters numbered above kDrcFilterP2P are not part of this form, so their keywords
            // are ignored and not counted.
            for (const FilterEntry& f : kFilters)
                if (f.filter <= kDrcFilterP2P && same(key, f.keyword)) {
                    pass->filters[f.filter] = v.substr(0, kFieldSize - 1);
                    ++entries;
                }
            // The prefix chooses the unit line by line: "English_Min_Pad_Size 8" switches the
            // minimum pad check on with 8 mil, while the same word with "Metric_" is read as
            // millimetres.
            for (const auto& o : kOld) {
                const std::string english = std::string("English_") + o.keyword;
                const std::string metric = std::string("Metric_") + o.keyword;
                const bool isEnglish = same(key, english.c_str());
                if (isEnglish || same(key, metric.c_str())) {
                    ++entries;
                    DrcData_SwitchCheck(pass, o.bit, 1);
                    pass->values[o.bit] = Units_ParseValue(v.c_str(), isEnglish ? kUnitsMil : kUnitsMm);
                }
            }
        }
        // Steps over the newline. On a last line without one, the position passes the end and the
        // loop stops.
        pos = end + 1;
    }
    return entries;
}

// A value in the unit with the design's precision, trailing zeros (and a bare point) removed.
std::string valueText(int32_t value, int unit, int precision)
{
    std::string t = Units_FormatValueTrimmed(value, unit, precision).text;
    // Without this test "100" would lose its zeros and become "1". With a point, "2.500" becomes
    // "2.5" and "3.000" becomes "3".
    if (t.find('.') != std::string::npos) {
        t.erase(t.find_last_not_of('0') + 1);
        if (!t.empty() && t.back() == '.')
            t.pop_back();
    }
    return t;
}

std::string bracketed(const char* name) { return std::string("[") + name + "]"; }

} // namespace

std::string DrcRules_TypeRefText(const DrcLayerEntry& ref)
{
    // A concrete layer has no text in this format; the writer takes the empty result as a sign to
    // leave the line out.
    if (!DrcRef_IsType(ref))
        return {};
    // Group codes and plain layer types have separate name tables, and the code's range decides
    // which one applies.
    const bool group = ref.type >= kDrcGroupFirst && ref.type <= kDrcGroupLast;
    const char* name = group ? Layer_GroupName(ref.type) : Layer_TypeName(ref.type, ref.kind);
    // A reference without a name has no text that would read back as it.
    return *name ? bracketed(name) : std::string();
}

bool DrcRules_ParseTypeRef(std::string_view text, DrcLayerEntry* ref)
{
    const size_t open = text.find('[');
    // Without an opening bracket the search position is already npos, so one test covers both
    // missing brackets.
    const size_t close = open == std::string_view::npos ? open : text.find(']', open);
    if (close == std::string_view::npos)
        return false;
    // The brackets stay part of the name, as it is compared with bracketed names. Text before and
    // after them is ignored.
    const std::string_view name = text.substr(open, close - open + 1);
    // Groups are tried before types, so a group wins if both have the same name. Codes without a
    // name are skipped, so "[]" matches nothing.
    for (int32_t code = kDrcGroupFirst; code <= kDrcGroupLast; ++code)
        if (*Layer_GroupName(code) && same(name, bracketed(Layer_GroupName(code)).c_str())) {
            *ref = DrcRef_Type(code, 0);
            return true;
        }
    for (int32_t type = 0; type < kLayerTypeCount; ++type)
        for (int32_t kind = 0; kind < (type == 21 ? 2 : 1); ++kind) {
            const char* n = Layer_TypeName(type, kind);
            if (*n && same(name, bracketed(n).c_str())) {
                *ref = DrcRef_Type(type, kind);
                return true;
            }
        }
    return false;
}

int DrcRules_ReadText(Workspace*, std::string_view text, DrcPass* pass, int* errorLine)
{
    if (!pass)
        return kDrcRulesFormat;
    Words in(text);
    const std::string_view first = in.next();
    // The tag must match exactly, including case, unlike the keywords after it.
    if (first == kTag)
        return readV2(&in, pass, errorLine);
    // The word is a view into the same text, so the pointer difference gives its offset. Reading
    // in the old form starts right behind it, on the same line.
    const size_t after = first.empty() ? text.size() : static_cast<size_t>(first.data() - text.data()) + first.size();
    // Text with no entry of either form is no rules file: reading it would load an empty pass.
    DrcPass read = *pass;
    // The entries go into a copy, so a refused text leaves the caller's pass as it was.
    if (readOld(text, after, &read) == 0) {
        if (errorLine)
            *errorLine = 1;
        return kDrcRulesFormat;
    }
    *pass = read;
    return kDrcRulesOk;
}

int DrcRules_Read(Workspace* w, const char* path, DrcPass* pass, int* errorLine)
{
    std::string text;
    // A file that cannot be read leaves both the pass and the error line untouched.
    if (!path || !Os_ReadFile(path, text))
        return kDrcRulesNoFile;
    return DrcRules_ReadText(w, text, pass, errorLine);
}

std::string DrcRules_Text(Workspace* w, const DrcPass& p)
{
    // A millimetre design writes millimetres; every other unit writes mil, which reads back as
    // written (an inch file tagged "Metric" would read as millimetres).
    const bool metric = Units_CurrentUnit(w) == kUnitsMm;
    const int unit = metric ? kUnitsMm : kUnitsMil;
    const int precision = Units_CurrentPrecision(w);
    std::string out = std::string(kTag) + "\n";
    // A blank name is left out: written, the reader would take the next keyword for the name.
    if (!Str_IsBlank(p.name.c_str()))
        out += "Pass_Name " + p.name + "\n";
    // The unit has to precede every value, because the reader applies it from this point on.
    out += std::string("Data_Format ") + (metric ? "Metric" : "English") + "\n";
    // The value is written for a check that is off as well, so switching it on after reading finds
    // its old limit.
    auto check = [&](const char* keyword, int bit, bool value) {
        out += std::string(keyword) + (DrcData_CheckOn(&p, bit) ? " 1" : " 0");
        if (value)
            out += " " + valueText(p.values[bit], unit, precision);
        out += "\n";
    };
    auto filter = [&](const char* keyword, int f) {
        if (!Str_IsBlank(p.filters[f].c_str()))
            out += std::string(keyword) + " " + p.filters[f] + "\n";
    };
    auto slot = [&](const char* keyword, int s) {
        if (!DrcRules_TypeRefText(p.entries[s]).empty())
            out += std::string(keyword) + " " + DrcRules_TypeRefText(p.entries[s]) + "\n";
    };
    // Index 6, Redundant_Pad, is left out of both index loops and written by itself, as it has no
    // value.
    for (int i = 0; i < 6; ++i)
        check(kChecks[i].keyword, kChecks[i].bit, true);
    check("Redundant_Pad", kDrcRedundantPad, false);
    for (int i = 0; i < 5; ++i)
        filter(kFilters[i].keyword, kFilters[i].filter);
    // References without a text, such as concrete layers, get no line, so a list read back can be
    // shorter than the one written.
    for (const DrcLayerEntry& r : p.layers)
        if (!DrcRules_TypeRefText(r).empty())
            out += "Lyr_List_Generic_Lyr " + DrcRules_TypeRefText(r) + "\n";
    for (int i = 7; i <= 10; ++i)
        check(kChecks[i].keyword, kChecks[i].bit, true);
    for (int i = 0; i < 4; ++i)
        slot(kSlots[i].keyword, kSlots[i].slot);
    filter("Annular_Ring_DcodeFilter", kDrcFilterArDcode);
    filter("Annular_Ring_ToolRefFilter", kDrcFilterArDrill);
    check("Drills_WO_Pads", kDrcDrillsWithoutPads, false);
    check("Pads_WO_Drills", kDrcPadsWithoutDrills, false);
    check("Drills_To_Copper", kDrcDrillsToCopper, true);
    check("UnplatedDrills_To_Copper", kDrcUnplatedToCopper, true);
    slot("Special_Chk_Drill_Lyr", kDrcSpacingDrill);
    slot("Special_Chk_Copper_Lyr", kDrcSpacingCopper);
    return out;
}

// Returns 0 on success and 1 on failure, including a null argument.
int DrcRules_Write(Workspace* w, const char* path, const DrcPass* pass)
{
    if (!pass || !path)
        return 1;
    const std::string text = DrcRules_Text(w, *pass);
    // The text is complete before the file is touched, and the atomic write is meant to replace
    // the file as a whole.
    return Os_WriteFileAtomic(path, text.data(), text.size()) ? 0 : 1;
}
