// User-defined formats: the conversion of a netlist by a description (the pattern matcher and the
// state machine Skip, Wait, Comment, Section, Net).
#include <cctype>

#include "translators/netlist/internal/nl_report.h"
#include "translators/netlist/internal/nl_userfmt.h"

namespace {

// Selection bits of the pattern lists, in the order a tie is decided.
enum Bit : unsigned {
    // Converter::step walks from this bit to kPin by shifting, so the values must stay single bits
    // without a gap, with this one first and kPin last.
    kEndOfFile = 1,
    kSkipLine = 2,
    kCommentStart = 4,
    kCommentBreak = 8,
    kNetSection = 16,
    kEndSection = 32,
    kNetBreak = 64,
    kNetName = 128,
    kPin = 256,
};

// A net of seven pins is written as five on its first line and two on a continuation line.
constexpr int kPinsPerLine = 5;

// The cast to unsigned char is needed: tolower is undefined for the negative values that a plain
// char can hold.
std::string lower(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The size test comes first, since the subtraction would wrap around for a text shorter than the
// tail.
bool endsWithNoCase(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && lower(text.substr(text.size() - tail.size())) == lower(tail);
}

// One pattern list being tried in a step: index is the next element to match, and each list
// collects field values of its own, so a list that drops out leaves nothing behind in the others.
struct Active {
    unsigned bit;
    const UfPattern* pattern;
    size_t index;
    std::string values[3];
};

// The result of a step. With bit 0 no list completed and tokens holds just the one token consumed;
// otherwise it holds every token of the completed list.
struct Match {
    unsigned bit = 0;
    int texts = 0; // text tokens consumed
    std::vector<UfToken> tokens;
    std::string values[3];
};

// Run passes from waitForSection to section and net, which alternate until one sets *ended. They
// all read through step and build the text in out_. The description is held by reference and the
// counters are not reset, so an object serves one run while its description lives.
class Converter {
public:
    Converter(const UfDescription& d, const std::vector<NlLine>& lines, NlReport* report)
        : d_(d), report_(report), lexer_(lines, d.delimiters)
    {
    }
    int Run(std::string* out);

private:
    Match step(unsigned bits);
    bool advance(Active* a, const UfToken& t);
    const UfPattern* patternOf(unsigned bit) const;
    void finding(int line, int number);
    bool comment(const Match& start);
    bool section(bool* ended);
    bool net(bool* ended);
    void netName(const std::string& name);
    void pin(const Match& m);
    bool waitForSection();

    const UfDescription& d_;
    NlReport* report_;
    UfLexer lexer_;
    // End of file and skipping a line are one-element patterns, so step can try them beside the
    // lists of the description.
    UfPattern eof_{UfElement{kUfMatchEof, "", {}, "", "", ""}};
    UfPattern skipLine_{UfElement{kUfSkipEol, "", {}, "", "", ""}};
    std::string out_;
    std::string current_;
    // True from a net's first pin until its newline is written; netName and Run use it to close
    // the line.
    bool lineOpen_ = false;
    int nets_ = 0;
    // 0 also means that the name of the current net is not yet in the output.
    int pinsInNet_ = 0;
    int pinsOnLine_ = 0;
    int findings_ = 0;
    int lastFindingLine_ = -1;
};

const UfPattern* Converter::patternOf(unsigned bit) const
{
    switch (bit) {
    case kEndOfFile:
        return &eof_;
    case kSkipLine:
        return &skipLine_;
    case kCommentStart:
        return &d_.commentStart;
    case kCommentBreak:
        return &d_.commentBreak;
    case kNetSection:
        return &d_.netSection;
    case kEndSection:
        return &d_.endSection;
    case kNetBreak:
        return &d_.netBreak;
    case kNetName:
        return &d_.netName;
    default:
        return &d_.pin;
    }
}

// Returns whether the list stays in the race. index moves on only when the element is matched; a
// skipping element stays where it is and returns true for each token it passes over.
bool Converter::advance(Active* a, const UfToken& t)
{
    const UfElement& e = (*a->pattern)[a->index];
    bool text = t.kind == kUfText;
    bool matched = false;
    switch (e.kind) {
    case kUfLiteral:
        if (a->index == 0 && a->bit == kCommentStart)
            matched = text && lower(t.text).compare(0, e.text.size(), lower(e.text)) == 0;
        else if (a->index == 0 && a->bit == kCommentBreak)
            matched = text && endsWithNoCase(t.text, e.text);
        else
            matched = text && lower(t.text) == lower(e.text);
        break;
    case kUfMatchEol:
        matched = t.kind == kUfEol;
        break;
    case kUfMatchEof:
        matched = t.kind == kUfEof;
        break;
    case kUfSkipEol:
        // The end of the file completes this element as well, for no line end can follow it.
        if (t.kind != kUfEol && t.kind != kUfEof)
            return true;
        matched = true;
        break;
    case kUfSkipEof:
        if (t.kind != kUfEof)
            return true;
        matched = true;
        break;
    default:
        matched = text && Uf_MatchField(e, t.text, a->values);
        break;
    }
    if (matched)
        ++a->index;
    return matched;
}

// Tries the lists of the selection bits together on the coming tokens. A list that completes ends
// the step with its bit (the lowest bit wins a tie); when all drop out, only the first token read
// is consumed and the others are read again.
Match Converter::step(unsigned bits)
{
    // Filled in bit order, and later rounds keep that order; this is what lets the lowest bit win
    // when two lists complete on the same token. Empty lists are left out because they have no
    // element to test.
    std::vector<Active> active;
    for (unsigned bit = kEndOfFile; bit <= kPin; bit <<= 1)
        if ((bits & bit) && !patternOf(bit)->empty())
            active.push_back(Active{bit, patternOf(bit), 0, {}});
    Match m;
    while (!active.empty()) {
        UfToken t = lexer_.Next();
        if (t.bad)
            finding(t.line, 12);
        m.tokens.push_back(t);
        std::vector<Active> next;
        for (Active& a : active) {
            if (!advance(&a, t))
                continue;
            // The first list to complete ends the step even if longer ones are still matching: a
            // one-token net name wins over a two-token pin that starts with the same token.
            if (a.index == a.pattern->size()) {
                m.bit = a.bit;
                for (const UfToken& k : m.tokens)
                    m.texts += k.kind == kUfText ? 1 : 0;
                for (int f = 0; f < 3; ++f)
                    m.values[f] = a.values[f];
                return m;
            }
            next.push_back(a);
        }
        active.swap(next);
    }
    // With no list to try, one token is still consumed, so the callers' loops move forward.
    if (m.tokens.empty())
        m.tokens.push_back(lexer_.Next());
    m.texts = m.tokens[0].kind == kUfText ? 1 : 0;
    // If A, B and C were read before the last list dropped out, A is consumed while B and C are
    // read again, so a pattern can begin at B.
    lexer_.Replay(std::vector<UfToken>(m.tokens.begin() + 1, m.tokens.end()));
    m.tokens.resize(1);
    return m;
}

// Repeated findings on the same line count once, so a line of unknown words does not flood the
// report. The count is what Run returns.
void Converter::finding(int line, int number)
{
    if (line == lastFindingLine_)
        return;
    lastFindingLine_ = line;
    ++findings_;
    NlReport_Message(report_, kNlMsgFormat, 20, line, Msg_GetText(kNlMsgFormat, number));
}

// True when the comment ended; false at the end of the file.
bool Converter::comment(const Match& start)
{
    const UfPattern& brk = d_.commentBreak;
    const UfToken& last = start.tokens.back();
    if (!brk.empty() && brk[0].kind == kUfLiteral && last.kind == kUfText && endsWithNoCase(last.text, brk[0].text))
        return true;
    for (;;) {
        Match m = step(kEndOfFile | kCommentBreak);
        if (m.bit == kEndOfFile) {
            finding(m.tokens.back().line, 22);
            return false;
        }
        if (m.bit == kCommentBreak)
            return true;
        if (m.tokens[0].kind == kUfEof)
            return false;
    }
}

// A name equal to the current one, ignoring case, continues that net, so a file that repeats the
// name for each pin yields one record. The name itself is written by pin, so a net without pins
// leaves no line although nets_ counts it.
void Converter::netName(const std::string& name)
{
    if (lower(name) == lower(current_) && nets_ > 0)
        return;
    if (lineOpen_)
        out_ += "\n";
    lineOpen_ = false;
    current_ = name;
    ++nets_;
    pinsInNet_ = 0;
    pinsOnLine_ = 0;
}

// Reached only after section has taken a name, so current_ is set. The sixth pin follows a comma
// and a line break; that trailing comma is what the native reader takes as a continuation.
void Converter::pin(const Match& m)
{
    if (pinsInNet_ == 0) {
        out_ += current_;
        lineOpen_ = true;
    } else if (pinsOnLine_ == kPinsPerLine) {
        out_ += ",\n    ";
        pinsOnLine_ = 0;
    } else {
        out_ += ",";
    }
    out_ += " " + m.values[kUfRefdes] + "-" + m.values[kUfPinNo];
    ++pinsInNet_;
    ++pinsOnLine_;
}

// Section state; false when the conversion ended (*ended), true when a net name was taken.
bool Converter::section(bool* ended)
{
    for (;;) {
        Match m = step(kEndOfFile | kCommentStart | kEndSection | kNetName);
        if (m.bit == kEndOfFile || m.bit == kEndSection) {
            // A file may end normally here, but ending before any net name was taken is a finding.
            if (nets_ == 0)
                finding(m.tokens.back().line, 21);
            *ended = true;
            return false;
        }
        if (m.bit == kCommentStart && !comment(m)) {
            *ended = true;
            return false;
        }
        if (m.bit == kNetName) {
            netName(m.values[kUfNetName]);
            return true;
        }
        // Bare line ends match nothing either, but have no text and pass silently.
        if (m.bit == 0 && m.texts > 0)
            finding(m.tokens[0].line, 23);
    }
}

// Net state; true to go back to Section, false when the conversion ended (*ended).
bool Converter::net(bool* ended)
{
    for (;;) {
        Match m = step(kEndOfFile | kCommentStart | kEndSection | kNetBreak | kNetName | kPin);
        switch (m.bit) {
        case kEndOfFile:
        case kEndSection:
            if (nets_ == 0)
                finding(m.tokens.back().line, 21);
            *ended = true;
            return false;
        case kCommentStart:
            if (!comment(m)) {
                *ended = true;
                return false;
            }
            break;
        case kNetName:
            // The name's tokens are put back so that section reads them again and takes the name;
            // here they serve only to end the net.
            lexer_.Replay(m.tokens);
            return true;
        case kNetBreak:
            return true;
        case kPin:
            pin(m);
            break;
        default:
            if (m.texts > 0)
                finding(m.tokens[0].line, 24);
            break;
        }
    }
}

// Skip and Wait; false when the file ended before the net section.
bool Converter::waitForSection()
{
    // Each pass reads through one line end, blank lines included. At the end of the file
    // kEndOfFile wins the tie with the skip pattern, so too short a file is noticed.
    for (int i = 0; i < d_.skipLines; ++i) {
        Match m = step(kEndOfFile | kSkipLine);
        if (m.bit == kEndOfFile) {
            finding(m.tokens.back().line, 21);
            return false;
        }
    }
    // A description without a net section pattern has its nets begin right after the skipped
    // lines.
    if (d_.netSection.empty())
        return true;
    // Text ahead of the section is passed over without a finding, unlike unknown text in section
    // and net.
    for (;;) {
        Match m = step(kEndOfFile | kCommentStart | kNetSection);
        if (m.bit == kEndOfFile) {
            finding(m.tokens.back().line, 21);
            return false;
        }
        if (m.bit == kCommentStart && !comment(m))
            return false;
        if (m.bit == kNetSection)
            return true;
    }
}

int Converter::Run(std::string* out)
{
    // The components header is written though nothing follows it, because NlRec_ParsePins looks
    // for the signals only after finding it.
    out_ = "% COMPONENTS\n% SIGNALS\n";
    bool ended = !waitForSection();
    // The result of net is not needed: ended alone decides whether section runs again.
    while (!ended && section(&ended))
        net(&ended);
    if (lineOpen_)
        out_ += "\n";
    out_ += "% END\n";
    *out = out_;
    // The number of findings, not of nets; 0 means the conversion met nothing to report.
    return findings_;
}

} // namespace

int Uf_Convert(const UfDescription& d, const std::vector<NlLine>& netlist, std::string* out, NlReport* report)
{
    Converter converter(d, netlist, report);
    return converter.Run(out);
}
