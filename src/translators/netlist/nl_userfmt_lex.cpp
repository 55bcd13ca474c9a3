// User-defined formats: the tokenizer, pattern elements and field templates, and the reader of
// the format file's descriptions.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "translators/netlist/internal/nl_userfmt.h"

namespace {

// The length does not change, so a position found in the lowered copy also holds in the original
// text.
std::string lower(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A field name found in a template: where it starts, which field it is and how many characters it
// takes.
struct Marker {
    size_t at;
    int field;
    size_t length;
};

std::vector<Marker> markersOf(const std::string& text)
{
    // The loop index is stored as the field number, so this order must agree with kUfNetName,
    // kUfRefdes and kUfPinNo.
    static const char* const names[] = {"@netname", "@refdes", "@pinno"};
    std::string low = lower(text);
    std::vector<Marker> markers;
    for (int f = 0; f < 3; ++f) {
        size_t at = low.find(names[f]);
        if (at != std::string::npos)
            markers.push_back(Marker{at, f, std::char_traits<char>::length(names[f])});
    }
    // The search above goes by field, but the template may put them in another order, such as
    // "@pinno/@refdes"; the text before, between and after is cut by position.
    std::sort(markers.begin(), markers.end(), [](const Marker& a, const Marker& b) { return a.at < b.at; });
    // An element has room for one middle text, hence two fields at most; a third name stays in the
    // text after the second.
    if (markers.size() > 2)
        markers.resize(2);
    return markers;
}

bool equalsNoCase(const std::string& a, const std::string& b) { return lower(a) == lower(b); }

// Indexed by Keyword, so the words must keep the order of the enum below.
const char* const kKeywords[] = {"@format", "@delim", "@skiplines", "@commentstart", "@commentbreak",
                                 "@netsection", "@netbreak", "@endsection", "@netname"};
// kPinStart has no word of its own: it stands for a line whose first token contains a refdes or
// pin field.
enum Keyword { kFormat, kDelim, kSkipLines, kCommentStart, kCommentBreak, kNetSection, kNetBreak, kEndSection,
               kNetName, kPinStart, kNoKeyword };

// A quoted token is not a keyword, so a pattern line can begin with such a word as plain text. The
// keyword must be the whole token: "@netname:" does not count, while "(@refdes" does start a pin
// pattern.
Keyword keywordOf(const UfToken& token)
{
    if (token.kind != kUfText || token.quoted)
        return kNoKeyword;
    for (int k = 0; k <= kNetName; ++k)
        if (equalsNoCase(token.text, kKeywords[k]))
            return static_cast<Keyword>(k);
    std::string low = lower(token.text);
    if (low.find("@refdes") != std::string::npos || low.find("@pinno") != std::string::npos)
        return kPinStart;
    return kNoKeyword;
}

// Null for the keywords that carry no pattern; readLine handles those first and so can use the
// result without a check.
UfPattern* patternOf(UfDescription* d, Keyword k)
{
    switch (k) {
    case kCommentStart:
        return &d->commentStart;
    case kCommentBreak:
        return &d->commentBreak;
    case kNetSection:
        return &d->netSection;
    case kNetBreak:
        return &d->netBreak;
    case kEndSection:
        return &d->endSection;
    case kNetName:
        return &d->netName;
    case kPinStart:
        return &d->pin;
    default:
        return nullptr;
    }
}

// The whole token must be a number from 0 to 1000000: "3x", "-1" and an overflowing value, which
// strtol clamps to the largest long, all fail. *value is unchanged on failure.
bool readNumber(const std::vector<UfToken>& tokens, int* value)
{
    if (tokens.size() < 2 || tokens[1].text.empty())
        return false;
    char* end = nullptr;
    long n = std::strtol(tokens[1].text.c_str(), &end, 10);
    if (*end || n < 0 || n > 1000000)
        return false;
    *value = static_cast<int>(n);
    return true;
}

// One line of the format file; the pattern that following lines continue goes to *target.
void readLine(const std::vector<UfToken>& tokens, std::vector<UfDescription>* out, UfPattern** target)
{
    // tokens must not be empty; Uf_ReadDescriptions skips blank lines before calling.
    Keyword k = keywordOf(tokens[0]);
    if (k == kNoKeyword) {
        // Without a target, as after a delimiter line or before the first keyword, the line is
        // ignored.
        for (size_t i = 0; *target && i < tokens.size(); ++i)
            (*target)->push_back(Uf_ElementOf(tokens[i]));
        return;
    }
    *target = nullptr;
    if (k == kFormat) {
        // Adding a description can move the earlier ones in memory, so a pattern pointer kept from
        // before would dangle; *target has been reset to null by this point.
        out->push_back(UfDescription{});
        out->back().name = tokens.size() > 1 ? tokens[1].text : std::string();
        return;
    }
    // Settings ahead of the first "@format" belong to no description and are ignored.
    if (out->empty())
        return;
    UfDescription& d = out->back();
    if (k == kDelim) {
        d.badDelimiter = tokens.size() < 2 || tokens[1].text.empty();
        if (!d.badDelimiter)
            d.delimiters = tokens[1].text;
    } else if (k == kSkipLines) {
        d.badSkipLines = !readNumber(tokens, &d.skipLines);
    } else {
        *target = patternOf(&d, k);
        (*target)->clear();
        // A pin line has no keyword in front, so its first token is already part of the pattern.
        // In "@netname NET: @netname" the first word is the keyword, and the pattern is a literal
        // and a field.
        for (size_t i = k == kPinStart ? 0 : 1; i < tokens.size(); ++i)
            (*target)->push_back(Uf_ElementOf(tokens[i]));
    }
}

// Such a pattern takes any text token that is not empty, so it could not tell a net name from
// other words.
bool isBareNetName(const UfPattern& p)
{
    return p.size() == 1 && p[0].kind == kUfField && p[0].fields.size() == 1 && p[0].before.empty() &&
           p[0].after.empty();
}

// The two fields may share an element, "@refdes-@pinno", or stand in separate ones, "@refdes
// @pinno".
bool hasPinFields(const UfPattern& p)
{
    bool refdes = false, pin = false;
    for (const UfElement& e : p)
        for (int f : e.fields) {
            refdes |= f == kUfRefdes;
            pin |= f == kUfPinNo;
        }
    return refdes && pin;
}

} // namespace

UfLexer::UfLexer(const std::vector<NlLine>& lines, const std::string& delimiters)
    : lines_(lines), delimiters_(delimiters)
{
}

// Past the end this gives the last line's number, so a finding at the end of the file still names
// a line; it is 0 when there are no lines.
int UfLexer::Line() const
{
    if (lines_.empty())
        return 0;
    return line_ < lines_.size() ? lines_[line_].number : lines_.back().number;
}

// replay_ is a stack that Next pops from the back, so the tokens go in reversed: for A, B it
// pushes B, then A, and A comes out first, ahead of tokens already waiting.
void UfLexer::Replay(std::vector<UfToken> tokens)
{
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it)
        replay_.push_back(std::move(*it));
}

UfToken UfLexer::Next()
{
    if (!replay_.empty()) {
        UfToken t = std::move(replay_.back());
        replay_.pop_back();
        return t;
    }
    return readFromLine();
}

UfToken UfLexer::readFromLine()
{
    // The position stays here, so asking again gives the end of the file again.
    if (line_ >= lines_.size())
        return UfToken{kUfEof, std::string(), Line(), false, false};
    const std::string& t = lines_[line_].text;
    int number = lines_[line_].number;
    while (column_ < t.size() && delimiters_.find(t[column_]) != std::string::npos)
        ++column_;
    // Every line, an empty one too, yields one end-of-line token, so the last line is closed
    // before the end of the file.
    if (column_ >= t.size()) {
        ++line_;
        column_ = 0;
        return UfToken{kUfEol, std::string(), number, false, false};
    }
    char c = t[column_];
    // A quote counts only at the start of a token; inside a word it is an ordinary character.
    // Delimiters between the quotes stay in the text, and the closing quote must be the same
    // character.
    if (c == '"' || c == '\'') {
        size_t close = t.find(c, column_ + 1);
        if (close == std::string::npos) {
            // An unclosed quote takes the rest of the line and is marked bad; the next token is
            // then the line's end.
            UfToken bad{kUfText, t.substr(column_ + 1), number, true, true};
            column_ = t.size();
            return bad;
        }
        UfToken quoted{kUfText, t.substr(column_ + 1, close - column_ - 1), number, true, false};
        quoted.bad = quoted.text.empty();
        column_ = close + 1;
        return quoted;
    }
    // With no delimiters the rest of the line is one word.
    size_t end = delimiters_.empty() ? std::string::npos : t.find_first_of(delimiters_, column_);
    if (end == std::string::npos)
        end = t.size();
    UfToken word{kUfText, t.substr(column_, end - column_), number, false, false};
    column_ = end;
    return word;
}

// "(@refdes-@pinno)" gives before "(", fields refdes and pin, middle "-" and after ")". Quoting
// turns the four special words into plain text, but field names inside quotes are still
// recognised.
UfElement Uf_ElementOf(const UfToken& token)
{
    UfElement e{kUfLiteral, token.text, {}, {}, {}, {}};
    if (!token.quoted) {
        static const struct {
            const char* word;
            int kind;
        } specials[] = {{"@eol", kUfMatchEol}, {"@eof", kUfMatchEof}, {"@skipeol", kUfSkipEol}, {"@skipeof", kUfSkipEof}};
        for (const auto& s : specials)
            if (equalsNoCase(token.text, s.word))
                e.kind = s.kind;
        if (e.kind != kUfLiteral)
            return e;
    }
    std::vector<Marker> markers = markersOf(token.text);
    if (markers.empty())
        return e;
    e.kind = kUfField;
    for (const Marker& m : markers)
        e.fields.push_back(m.field);
    e.before = token.text.substr(0, markers[0].at);
    const Marker& last = markers.back();
    if (markers.size() == 2)
        e.middle = token.text.substr(markers[0].at + markers[0].length, last.at - markers[0].at - markers[0].length);
    e.after = token.text.substr(last.at + last.length);
    return e;
}

bool Uf_MatchField(const UfElement& element, const std::string& token, std::string values[3])
{
    // A token no longer than the surrounding text has nothing left for a field. The test also
    // keeps the size subtractions below from wrapping around.
    const size_t outer = element.before.size() + element.after.size();
    if (element.kind != kUfField || token.size() <= outer)
        return false;
    // Lowered only to compare; the values keep the case of the netlist.
    std::string low = lower(token);
    if (low.compare(0, element.before.size(), lower(element.before)) != 0 ||
        low.compare(token.size() - element.after.size(), element.after.size(), lower(element.after)) != 0)
        return false;
    std::string core = token.substr(element.before.size(), token.size() - outer);
    if (element.fields.size() == 1) {
        values[element.fields[0]] = core;
        return true;
    }
    // Splits at the first middle text: "U1-A-3" with "-" gives "U1" and "A-3". Two fields with
    // nothing between them cannot be told apart, so they do not match, nor does a split that
    // leaves either side empty. Values are stored after all the tests.
    size_t split = element.middle.empty() ? std::string::npos : lower(core).find(lower(element.middle));
    if (split == std::string::npos || split == 0 || split + element.middle.size() >= core.size())
        return false;
    values[element.fields[0]] = core.substr(0, split);
    values[element.fields[1]] = core.substr(split + element.middle.size());
    return true;
}

int Uf_ReadDescriptions(const std::vector<NlLine>& lines, std::vector<UfDescription>* out)
{
    // The format file itself is split at blanks and tabs, whatever delimiters its descriptions set
    // for the netlists.
    UfLexer lexer(lines, " \t");
    // Lives across lines, so a pattern can go on over several lines until the next keyword.
    UfPattern* target = nullptr;
    std::vector<UfToken> tokens;
    for (UfToken t = lexer.Next(); t.kind != kUfEof; t = lexer.Next()) {
        // Reading stops at the first bad quote; the descriptions completed up to there stay in
        // *out.
        if (t.bad)
            return 12;
        if (t.kind == kUfText) {
            tokens.push_back(t);
            continue;
        }
        if (!tokens.empty())
            readLine(tokens, out, &target);
        tokens.clear();
    }
    return 0;
}

// Gives the number of the first fault in this fixed order, 0 for none. Patterns other than the net
// name and the pin may be empty without a fault.
int Uf_DescriptionFault(const UfDescription& d)
{
    if (d.badDelimiter)
        return 18;
    if (d.badSkipLines)
        return 19;
    if (d.netName.empty())
        return 14;
    if (isBareNetName(d.netName))
        return 15;
    return hasPinFields(d.pin) ? 0 : 16;
}
