// The test point selection filter's records and its two blocks.
#include "model/tp_filter.h"

#include <charconv>
#include <cstring>
#include <new>

namespace {

// Keeps the selection filter's entries in a singly linked list with a tail pointer, and reads and
// writes the filter's two text blocks. The list owns its entries: removing one or freeing the list
// deletes them. TpTextTokens cuts a text into words, numbers and quoted strings and tracks the
// line. Both block readers gather values in locals and store them at the end keyword, so a failed
// read changes nothing. Reading entries updates the kinds already in the list and adds none, so
// the list must be filled beforehand.
bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Into a text field: at most 79 characters of the text without quotes and control characters,
// then, when asked, one trailing comma dropped.
void storeText(char (&to)[kTpfTextSize], std::string_view text, bool dropComma)
{
    size_t n = 0;
    for (char c : text) {
        // One place is kept for the terminator. Characters that are skipped below do not use up
        // any of the 79.
        if (n + 1 >= kTpfTextSize)
            break;
        // A quote or a line end inside a stored text would cut short the quoted form
        // Tpf_WriteEntries puts out, since readQuoted stops at the first of either.
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            continue;
        to[n++] = c;
    }
    if (dropComma && n > 0 && to[n - 1] == ',')
        --n;
    to[n] = '\0';
}

char* textField(TpFilter* entry, int which)
{
    switch (which) {
    case kTpfTextBoth:
        return entry->both;
    case kTpfTextTop:
        return entry->topOnly;
    case kTpfTextBottom:
        return entry->bottomOnly;
    default:
        return nullptr;
    }
}

} // namespace

TpFilter* Tpf_EntryNew(int32_t kind, int32_t top, int32_t bottom, int32_t minSize, const char* both,
                       const char* topOnly, const char* bottomOnly)
{
    auto* entry = new (std::nothrow) TpFilter {};
    if (!entry)
        return nullptr;
    entry->kind = kind;
    entry->top = top;
    entry->bottom = bottom;
    entry->minSize = minSize;
    Tpf_SetText(entry, kTpfTextBoth, both);
    Tpf_SetText(entry, kTpfTextTop, topOnly);
    Tpf_SetText(entry, kTpfTextBottom, bottomOnly);
    return entry;
}

void Tpf_EntryFree(TpFilter* entry) { delete entry; }

void Tpf_Append(TpFilterList* list, TpFilter* entry)
{
    if (!list || !entry)
        return;
    // The entry's old link is overwritten, so it must not be in another list. From here on this
    // list owns it and Tpf_FreeList deletes it.
    entry->next = nullptr;
    if (list->last)
        list->last->next = entry;
    else
        list->first = entry;
    list->last = entry;
}

TpFilter* Tpf_Remove(TpFilterList* list, TpFilter* entry)
{
    if (!list || !entry)
        return nullptr;
    TpFilter* before = nullptr;
    TpFilter* p = list->first;
    while (p && p != entry) {
        before = p;
        p = p->next;
    }
    // An entry that is not in this list is left alone and not freed. Null is also the answer when
    // the last entry was removed, so it does not tell the two cases apart.
    if (!p)
        return nullptr;
    // Read before the entry is deleted. It is returned so that a caller can go on walking the list
    // after a removal.
    TpFilter* after = entry->next;
    (before ? before->next : list->first) = after;
    // The tail moves back to the entry before, or to null when the only entry goes; otherwise the
    // next Tpf_Append would write through a deleted entry.
    if (list->last == entry)
        list->last = before;
    Tpf_EntryFree(entry);
    return after;
}

void Tpf_FreeList(TpFilterList* list)
{
    if (!list)
        return;
    for (TpFilter* p = list->first; p;) {
        TpFilter* next = p->next;
        Tpf_EntryFree(p);
        p = next;
    }
    list->first = list->last = nullptr;
}

TpFilter* Tpf_FindEntry(const TpFilterList* list, int32_t kind)
{
    for (TpFilter* p = list ? list->first : nullptr; p; p = p->next)
        if (p->kind == kind)
            return p;
    return nullptr;
}

int32_t Tpf_Kind(const TpFilter* entry) { return entry ? entry->kind : kTpfKindNone; }

int Tpf_Count(const TpFilterList* list)
{
    int n = 0;
    for (TpFilter* p = list ? list->first : nullptr; p; p = p->next)
        ++n;
    return n;
}

void Tpf_SetText(TpFilter* entry, int which, const char* text)
{
    char* field = entry ? textField(entry, which) : nullptr;
    if (!field)
        return;
    // storeText takes an array of exactly kTpfTextSize characters, so every field textField can
    // answer must have that size.
    auto& to = *reinterpret_cast<char(*)[kTpfTextSize]>(field);
    storeText(to, text ? std::string_view(text) : std::string_view(), true);
}

const char* Tpf_Text(const TpFilter* entry, int which)
{
    const char* field = entry ? textField(const_cast<TpFilter*>(entry), which) : nullptr;
    return field ? field : "";
}

int Tpf_SetDefaultEntries(TpFilterList* list)
{
    if (!list)
        return 0;
    // Pointers to earlier entries are invalid from here on. If memory runs out below, the list
    // ends up empty, not half filled.
    Tpf_FreeList(list);
    for (int32_t kind : {kTpfKindFlash, kTpfKindVia, kTpfKindThroughPin, kTpfKindSmtPin}) {
        TpFilter* entry = Tpf_EntryNew(kind, 1, 1, 0, nullptr, nullptr, nullptr);
        if (!entry) {
            Tpf_FreeList(list);
            return 0;
        }
        Tpf_Append(list, entry);
    }
    return 1;
}

void Tpf_GenDefaults(TpGenFilter* filter)
{
    if (filter)
        *filter = TpGenFilter {};
}

void TpTextTokens::skipBlanks(bool lineEnds)
{
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (c == '\n') {
            // Quoted texts are looked for on the current line only, so the line end is left for
            // next() to pass and count.
            if (!lineEnds)
                return;
            ++pending_;
        } else if (c != ' ' && c != '\t' && c != '\r') {
            return;
        }
        ++pos_;
    }
}

std::string_view TpTextTokens::next()
{
    skipBlanks(true);
    // Line ends are counted only when the word behind them is fetched, so line() keeps naming the
    // line of the last word. For "A", an empty line and "B", it still answers A's line after A and
    // two more after B. The NETNAME reader depends on this.
    line_ += pending_;
    pending_ = 0;
    size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\t' && text_[pos_] != '\r' &&
           text_[pos_] != '\n')
        ++pos_;
    return text_.substr(start, pos_ - start);
}

int TpTextTokens::readInt(int32_t* value)
{
    std::string_view word = next();
    if (word.empty())
        return kTpfReadTruncated;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, *value);
    return ec == std::errc() && ptr == end ? kTpfReadOk : kTpfReadMalformed;
}

int TpTextTokens::readQuoted(std::string* text)
{
    skipBlanks(false);
    if (pos_ >= text_.size())
        return kTpfReadTruncated;
    if (text_[pos_] != '"')
        return kTpfReadMalformed;
    // Whichever comes first decides: a quote closes the text, a line end makes it malformed, and
    // neither means the input ran out. Blanks inside the quotes belong to the text. On a failure
    // pos_ stays at the opening quote.
    size_t close = text_.find_first_of("\"\n", pos_ + 1);
    if (close == std::string_view::npos)
        return kTpfReadTruncated;
    if (text_[close] != '"')
        return kTpfReadMalformed;
    text->assign(text_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    return kTpfReadOk;
}

namespace {

// The values of one general filter line, in the order its form lists them; a TpfReadResult.
int readGeneralLine(TpTokens& tokens, int form, TpGenFilter* f)
{
    // Older forms lack these values, so they are set first; otherwise values from the filter's
    // earlier state would survive.
    f->includeSinglePointNets = 0;
    f->offsetSize = 0;
    f->testAllIfFew = 1;
    int32_t* values[7] = {&f->applyTopMask, &f->applyBottomMask, &f->endPointsOnly, &f->offsetThroughHoles};
    // Forms 0 to 3 carry 4, 5, 6 and 7 values. "TESTPT_GENFILTER2 1 1 0 0 1 250" sets
    // includeSinglePointNets to 1 and offsetSize to 250, and testAllIfFew stays 1. Form 3 puts
    // testAllIfFew before offsetSize, so the order of these tests matters.
    int count = 4;
    if (form >= 1)
        values[count++] = &f->includeSinglePointNets;
    if (form == 3)
        values[count++] = &f->testAllIfFew;
    if (form >= 2)
        values[count++] = &f->offsetSize;
    for (int i = 0; i < count; ++i)
        if (int r = tokens.readInt(values[i]))
            return r;
    return kTpfReadOk;
}

} // namespace

int Tpf_ReadGeneral(TpTokens& tokens, TpGenFilter* filter)
{
    static constexpr std::string_view kForms[] = {"TESTPT_GENFILTER", "TESTPT_GENFILTER1", "TESTPT_GENFILTER2",
                                                  "TESTPT_GENFILTER3"};
    // Starts as a copy, so a block without a value line leaves the filter as it was. With several
    // lines the last one counts.
    TpGenFilter read = filter ? *filter : TpGenFilter {};
    for (std::string_view word = tokens.next(); !word.empty(); word = tokens.next()) {
        if (sameNoCase(word, "*END_TESTPT_GENFILTER")) {
            if (filter)
                *filter = read;
            return kTpfReadOk;
        }
        for (int form = 0; form < 4; ++form)
            if (sameNoCase(word, kForms[form]))
                if (int r = readGeneralLine(tokens, form, &read))
                    return r;
    }
    return kTpfReadTruncated;
}

namespace {

struct EntryLine {
    int32_t values[4]; // kind, top, bottom, minimum size
    std::string texts[3];
};

int readEntryLine(TpTokens& tokens, EntryLine* e)
{
    for (int32_t& v : e->values)
        if (int r = tokens.readInt(&v))
            return r;
    for (std::string& t : e->texts)
        if (int r = tokens.readQuoted(&t))
            return r;
    return kTpfReadOk;
}

void storeEntryLine(const EntryLine& e, TpFilterList* list)
{
    // A kind the list has no entry for is dropped, and so is everything when the list is null.
    TpFilter* entry = Tpf_FindEntry(list, e.values[0]);
    if (!entry)
        return;
    entry->top = e.values[1];
    entry->bottom = e.values[2];
    entry->minSize = e.values[3];
    // As read: cut to size, but a trailing comma kept, so that a saved text reads back the same.
    for (int which = 0; which < 3; ++which)
        storeText(*reinterpret_cast<char(*)[kTpfTextSize]>(textField(entry, which)), e.texts[which], false);
}

} // namespace

int Tpf_ReadEntries(TpTokens& tokens, TpFilterList* list)
{
    // The lines are kept per kind (a later line of a kind replaces an earlier one), so a block
    // of any length holds at most four, and are stored once the whole block has been read.
    EntryLine lines[4];
    bool seen[4] = {};
    for (std::string_view word = tokens.next(); !word.empty(); word = tokens.next()) {
        if (sameNoCase(word, "*END_TESTPT_FILTERS")) {
            for (int k = 0; k < 4; ++k)
                if (seen[k])
                    storeEntryLine(lines[k], list);
            return kTpfReadOk;
        }
        if (!sameNoCase(word, "TESTPT_FILTER1"))
            continue;
        EntryLine e;
        if (int r = readEntryLine(tokens, &e))
            return r;
        int32_t kind = e.values[0];
        // The range check guards the index kind - 1, which must stay within 0 to 3. A line of
        // another kind must still be well formed, but is then ignored.
        if (kind >= kTpfKindThroughPin && kind <= kTpfKindFlash) {
            lines[kind - 1] = std::move(e);
            seen[kind - 1] = true;
        }
    }
    return kTpfReadTruncated;
}

int Tpf_WriteGeneral(const TpGenFilter* filter, std::string* out)
{
    if (!filter || !out)
        return 1;
    // The order must match form 3 in readGeneralLine, with testAllIfFew ahead of offsetSize;
    // swapped, the two would be read back into each other's field.
    const int32_t values[] = {filter->applyTopMask,           filter->applyBottomMask, filter->endPointsOnly,
                              filter->offsetThroughHoles,     filter->includeSinglePointNets,
                              filter->testAllIfFew,           filter->offsetSize};
    out->append("*TESTPT_GENFILTER\nTESTPT_GENFILTER3");
    for (int32_t v : values)
        out->append(" ").append(std::to_string(v));
    out->append("\n*END_TESTPT_GENFILTER\n");
    return 0;
}

int Tpf_WriteEntries(const TpFilterList* list, std::string* out)
{
    if (!list || !out)
        return 1;
    out->append("*TESTPT_FILTERS\n");
    for (const TpFilter* p = list->first; p; p = p->next) {
        out->append("TESTPT_FILTER1");
        for (int32_t v : {p->kind, p->top, p->bottom, p->minSize})
            out->append(" ").append(std::to_string(v));
        for (const char* text : {p->both, p->topOnly, p->bottomOnly})
            out->append(" \"").append(text, strnlen(text, kTpfTextSize - 1)).append("\"");
        out->append("\n");
    }
    out->append("*END_TESTPT_FILTERS\n");
    return 0;
}
