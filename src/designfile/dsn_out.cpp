// The writers' output, the kept state of each workspace and the section hook table.
#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>
#include <system_error>

#include "designfile/dsn_drc.h"
#include "designfile/dsn_fixture.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_nc.h"
#include "designfile/dsn_services.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_state.h"

namespace {

// The values put in one piece, and the room for their text: a blank and at most 11 characters each.
constexpr int kIntsPiece = 16;
constexpr size_t kIntsText = kIntsPiece * 12;

// Writes each value (at most kIntsPiece) as a blank and its decimal digits; the end of the text.
char* putInts(char* p, const int32_t* values, int count)
{
    char* end = p + kIntsText;
    for (int i = 0; i < count && i < kIntsPiece; ++i) {
        *p++ = ' ';
        p = std::to_chars(p, end, values[i]).ptr;
    }
    return p;
}

const int kNcTables[] = {kSecNcToolTbls, -1};
const int kDrcRules[] = {kSecDrcRules1, kSecDrcRules, -1};
const int kCapLib[] = {kSecCapLibrary, -1};
const int kApertures[] = {kSecApertures2, kSecApertures1, kSecApertures, -1};
const int kPadstacks[] = {kSecPadstks, -1};
const int kMillTabs[] = {kSecMillTabs, -1};
const int kPartLib[] = {kSecFpLibrary, -1};
const int kComps[] = {kSecCmpList, -1};
const int kSymbols[] = {kSecSymbolLibrary, -1};
const int kChecks[] = {kSecDrcPart2partChecks, -1};
const int kNets[] = {kSecNets, -1};
const int kNcPaths[] = {kSecNcPaths, -1};
const int kPads[] = {kSecPads1, kSecPads, -1};
const int kVias[] = {kSecVias1, kSecVias, -1};
const int kMarkers[] = {kSecMarkerPoints, -1};
const int kPark[] = {kSecParkPositions, -1};
const int kFixtureRule[] = {kSecTestfixtureRule, -1};
const int kErrorLists[] = {kSecErrorLists, -1};
const int kDrcErrors[] = {kSecDrcErrors, -1};
const int kDevices[] = {kSecDevices, -1};
const int kAttrs[] = {kSecAttributes, -1};
const int kVars[] = {kSecVariabletext, -1};
const int kStepRepeat[] = {kSecStepRepeat, -1};
const int kPanel[] = {kSecBeginPanel, -1};
const int kNone[] = {-1};

// The pad teardrop sections share the pads slot but close with their own keyword; Dsn_SlotOfKeyword
// names them before it looks in this table. The probe-rule and fixture slots have no table
// keywords: their words are in kWordSlots.
const DsnSlotInfo kSlots[kDsnHookCount] = {
    {kNcTables, kSecEndNcToolTbls},   {kDrcRules, kSecEndDrcRules},       {kCapLib, kSecEndCapLibrary},
    {kApertures, kSecEndApertures},   {kPadstacks, kSecEndPadstks},       {kMillTabs, kSecEndMillTabs},
    {kPartLib, kSecEndFpLibrary},     {kComps, kSecEndCmpList},           {kSymbols, kSecEndSymbolLibrary},
    {kChecks, kSecEndPart2partChecks}, {kNets, kSecEndNets},              {kNcPaths, kSecEndNcPaths},
    {kPads, kSecEndPads},             {kVias, kSecEndVias},               {kMarkers, kSecEndMarkerPoints},
    {kPark, kSecEndParkPositions},    {kFixtureRule, kSecEndTestfixtureRule}, {kNone, -1},
    {kNone, -1},                      {kNone, -1},                        {kErrorLists, kSecErrorListsEnd},
    {kDrcErrors, kSecEndDrcErrors},   {kDevices, kSecEndDevices},         {kAttrs, kSecEndAttributes},
    {kVars, kSecEndVariabletext},     {kStepRepeat, kSecEndStepRepeat},   {kPanel, kSecEndPanel},
    {kNone, -1},
};

// Slots whose blocks open and close with words of their own subsystem instead of entries of the
// keyword table; compared without regard to case, as the fixture editors read them.
struct WordSlot {
    int slot;
    std::string_view word;
    std::string_view endWord;
};
constexpr WordSlot kWordSlots[] = {
    {kDsnHookProbeRules, "FPRULE", "END_FPRULE"},
    {kDsnHookFixtureTop, "Test_Fixture_Component_Side", "End_of_Test_Fixture"},
    {kDsnHookFixtureBottom, "Test_Fixture_Solder_Side", "End_of_Test_Fixture"},
};

bool sameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

struct SectionHooks {
    DsnWriteHook write;
    DsnReadHook read;
};

// The slots whose sections this module's own parts read and write (the design rules, their results
// and the devices, dsn_drc.h; the test fixtures, dsn_fixture.h); every other slot keeps its
// sections as text.
constexpr std::array<SectionHooks, kDsnHookCount> kSectionHooks = [] {
    std::array<SectionHooks, kDsnHookCount> hooks {};
    hooks[kDsnHookNcTables] = {Dsn_WriteNcTablesHook, Dsn_ReadNcTablesHook};
    hooks[kDsnHookMillTabs] = {Dsn_WriteMillTabsHook, Dsn_ReadMillTabsHook};
    hooks[kDsnHookParkPositions] = {Dsn_WriteParkPositionsHook, Dsn_ReadParkPositionsHook};
    hooks[kDsnHookDrcRules] = {Dsn_WriteDrcRules, Dsn_ReadDrcRulesHook};
    hooks[kDsnHookDrcErrors] = {Dsn_WriteDrcErrors, Dsn_ReadDrcErrorsHook};
    hooks[kDsnHookErrorLists] = {Dsn_WriteErrorLists, Dsn_ReadErrorListsHook};
    hooks[kDsnHookDevices] = {Dsn_WriteDesignDevices, Dsn_ReadDevicesHook};
    hooks[kDsnHookFixtureRule] = {Dsn_WriteFixtureRuleHook, Dsn_ReadFixtureRuleHook};
    hooks[kDsnHookProbeRules] = {Dsn_WriteProbeRuleHook, Dsn_ReadProbeRuleHook};
    hooks[kDsnHookFixtureTop] = {Dsn_WriteTopFixtureHook, Dsn_ReadFixtureHook};
    hooks[kDsnHookFixtureBottom] = {Dsn_WriteBottomFixtureHook, Dsn_ReadFixtureHook};
    return hooks;
}();

} // namespace

int Dsn_FlushOut(DsnOut* out)
{
    if (out->failed)
        return 1;
    if (!out->sink || out->text.empty())
        return 0;
    if (!out->sink(out->sinkContext, out->text.data(), out->text.size())) {
        out->failed = out->sinkFailed = true;
        return 1;
    }
    out->passed += out->text.size();
    out->text.clear();
    return 0;
}

namespace {

bool overLimit(const DsnOut* out, size_t more) { return out->passed + out->text.size() + more > out->limit; }

int passOnFull(DsnOut* out) { return out->sink && out->text.size() >= kDsnOutChunk ? Dsn_FlushOut(out) : 0; }

// The format's text into buf when it holds only plain text, %s, %d and %%, and fits; the length,
// or -1 when vsnprintf must do it (any other conversion, a null text, no room). The same bytes as
// vsnprintf, without its format machinery: a design's save is mostly such records.
int formatPlain(char* buf, size_t size, const char* format, va_list args)
{
    char* p = buf;
    char* const end = buf + size;
    for (const char* f = format;; ++f) {
        // The plain text up to the next conversion goes in one copy, not a byte at a time.
        const char* percent = std::strchr(f, '%');
        const size_t run = percent ? size_t(percent - f) : std::strlen(f);
        if (run > size_t(end - p))
            return -1;
        std::memcpy(p, f, run);
        p += run;
        if (!percent)
            return int(p - buf);
        f = percent + 1;
        if (*f == '%') {
            if (p == end)
                return -1;
            *p++ = '%';
        } else if (*f == 'd') {
            std::to_chars_result r = std::to_chars(p, end, va_arg(args, int));
            if (r.ec != std::errc())
                return -1;
            p = r.ptr;
        } else if (*f == 's') {
            const char* text = va_arg(args, const char*);
            size_t length = text ? std::strlen(text) : 0;
            if (!text || length > size_t(end - p))
                return -1;
            std::memcpy(p, text, length);
            p += length;
        } else {
            return -1;
        }
    }
}

} // namespace

int Dsn_Put(DsnOut* out, const char* format, ...)
{
    if (out->failed)
        return 1;
    char small[512];
    va_list args;
    va_start(args, format);
    int n = formatPlain(small, sizeof small - 1, format, args);
    va_end(args);
    if (n < 0) {
        va_start(args, format);
        n = std::vsnprintf(small, sizeof small, format, args);
        va_end(args);
    }
    if (n < 0) {
        out->failed = true;
        return 1;
    }
    size_t need = static_cast<size_t>(n);
    if (overLimit(out, need)) {
        out->failed = true;
        return 1;
    }
    if (need < sizeof small) {
        out->text.append(small, need);
        return passOnFull(out);
    }
    size_t at = out->text.size();
    out->text.resize(at + need + 1);
    va_start(args, format);
    std::vsnprintf(&out->text[at], need + 1, format, args);
    va_end(args);
    out->text.resize(at + need);
    return passOnFull(out);
}

int Dsn_PutText(DsnOut* out, const char* text, size_t length)
{
    if (out->failed)
        return 1;
    if (overLimit(out, length)) {
        out->failed = true;
        return 1;
    }
    out->text.append(text, length);
    return passOnFull(out);
}

int Dsn_PutInts(DsnOut* out, const int32_t* values, int count)
{
    char buffer[kIntsText];
    // In pieces, so that a longer run is written whole rather than cut at the buffer's room.
    for (int done = 0; done < count; done += kIntsPiece)
        if (Dsn_PutText(out, buffer, putInts(buffer, values + done, count - done) - buffer))
            return 1;
    return 0;
}

int Dsn_PutKeyInts(DsnOut* out, int keyword, const int32_t* values, int count, char end)
{
    std::string_view word = Dsn_KeywordView(keyword);
    if (Dsn_PutText(out, word.data(), word.size()))
        return 1;
    if (count > kIntsPiece) {
        if (Dsn_PutInts(out, values, count - 1))
            return 1;
        values += count - 1;
        count = 1;
    }
    char buffer[kIntsText + 1];
    char* p = putInts(buffer, values, count);
    if (end != '\0')
        *p++ = end;
    return Dsn_PutText(out, buffer, p - buffer);
}

void Dsn_ReserveOut(DsnOut* out, size_t more)
{
    // Only a hint: pages of the reserve that are never written are never touched, and a failed
    // reserve leaves the string growing as it would anyway.
    size_t have = out->text.size();
    if (out->sink || more > out->text.max_size() - have)
        return; // a sink's text never grows past a chunk
    size_t want = have + more;
    if (want <= out->text.capacity() || want > out->limit)
        return;
    try {
        out->text.reserve(want);
    } catch (const std::bad_alloc&) {
    }
}

const DsnSlotInfo& Dsn_SlotInfo(int slot) { return kSlots[slot]; }

std::string_view Dsn_SlotEndWord(int slot)
{
    for (const WordSlot& s : kWordSlots)
        if (s.slot == slot)
            return s.endWord;
    if (slot < 0 || slot >= kDsnHookUnknown)
        return {};
    return Dsn_KeywordView(kSlots[slot].endKeyword);
}

DsnWriteHook Dsn_WriteHookOf(int slot) { return kSectionHooks[static_cast<size_t>(slot)].write; }

DsnReadHook Dsn_ReadHookOf(int slot) { return kSectionHooks[static_cast<size_t>(slot)].read; }

int Dsn_SlotOfKeyword(std::string_view token)
{
    for (const WordSlot& s : kWordSlots)
        if (sameWord(token, s.word))
            return s.slot;
    if (token.empty() || token[0] != '*')
        return -1;
    if (Dsn_IsExact(token, kSecPadtdrops1) || Dsn_IsExact(token, kSecPadtdrops))
        return kDsnHookPads;
    for (int slot = 0; slot < kDsnHookUnknown; ++slot)
        for (const int* k = kSlots[slot].keywords; *k >= 0; ++k) {
            bool match = *k == kSecMarkerPoints ? Dsn_IsExact(token, *k) : Dsn_Is(token, *k);
            if (match)
                return slot;
        }
    return -1;
}

int Dsn_WriteSlot(Workspace* w, DsnOut* out, int slot)
{
    if (DsnWriteHook hook = Dsn_WriteHookOf(slot))
        return hook(w, out);
    std::string owned;
    if (slot == kDsnHookPartChecks && Dsn_Services().partChecksText(w, &owned) == 1)
        return owned.empty() ? 0 : Dsn_PutText(out, owned.data(), owned.size());
    for (const DsnKeptSection& kept : Dsn_Kept(w).sections)
        if (kept.slot == slot && Dsn_PutText(out, kept.text.data(), kept.text.size()))
            return 1;
    return 0;
}

DsnItemState* Dsn_ItemState(DsnOut* out) { return &out->items; }

void Dsn_ResetItemState(DsnOut* out) { out->items = DsnItemState{}; }

bool Dsn_NextIsNumber(DsnLexer* lex)
{
    std::string_view t = lex->peek();
    if (t.empty())
        return false;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    return i < t.size() && t[i] >= '0' && t[i] <= '9';
}

void Dsn_SetRecordForm(DsnOut* out, int form) { out->recordForm = form; }

int Dsn_RecordForm(const DsnOut* out) { return out->recordForm; }

void Dsn_NoteLeftOut(DsnOut* out, const char* what)
{
    std::string& list = out->leftOut;
    std::string_view w = what ? what : "";
    for (size_t at = 0; at < list.size();) {
        size_t end = list.find(", ", at);
        if (std::string_view(list).substr(at, end == std::string::npos ? end : end - at) == w)
            return;
        at = end == std::string::npos ? list.size() : end + 2;
    }
    if (!list.empty())
        list += ", ";
    list += w;
}

const std::string& Dsn_LeftOut(const DsnOut* out) { return out->leftOut; }
