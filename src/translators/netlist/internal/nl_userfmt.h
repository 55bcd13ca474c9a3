#pragma once
// User-defined netlist formats: the tokenizer shared by the format file and the netlist, the
// descriptions of the format file, and the conversion of a netlist into the native refdes/pin
// text.
//
// Tokens: the input in lines (line ends removed); delimiter characters separate text tokens and
// are skipped; a token that starts with ' or " runs to the next same quote on the line, both
// quotes excluded (a missing closing quote or an empty quoted token is error 12); every line ends
// with an end-of-line token and the input with end-of-file tokens (repeated on every further read).
// Tokens read while a pattern is tried can be replayed, so a failed match consumes only its first
// token.
//
// Format file grammar. A keyword is the first token of a line: @format (followed by the
// description's name), @delim (one token: the netlist's delimiter characters), @skiplines (a
// number), @commentstart, @commentbreak, @netsection, @netbreak, @endsection, @netname (each
// followed by a pattern), or a pin template: a token holding "@refdes" or "@pinno", which starts a
// pin pattern of which it is the first element. A pattern runs over the rest of its line and the
// following lines up to the next line that begins with a keyword. Pattern elements: literal texts
// (matched ignoring case), @eol, @eof, @skipeol, @skipeof, and field templates (a token holding
// "@netname", "@refdes" or "@pinno" with optional text before and after; a combined pin template
// holds both pin fields with the text that separates them). Keywords are recognised ignoring case.
// The first literal of a comment start matches as the prefix of a token, the first literal of a
// comment break as its suffix.
#include <string>
#include <vector>

#include "translators/netlist/internal/nl_records.h"

struct NlReport;

enum UfTokenKind : int {
    kUfEof = 1,
    kUfEol = 2,
    kUfText = 4,
};

struct UfToken {
    int kind;
    std::string text;
    int line;
    bool quoted;
    bool bad; // error 12: an unclosed or empty quoted token
};

class UfLexer {
public:
    UfLexer(const std::vector<NlLine>& lines, const std::string& delimiters);
    UfToken Next();
    void Replay(std::vector<UfToken> tokens); // read again, in order, before anything new
    int Line() const;

private:
    UfToken readFromLine();
    const std::vector<NlLine>& lines_;
    std::string delimiters_;
    size_t line_ = 0;
    size_t column_ = 0;
    std::vector<UfToken> replay_; // back to front
};

enum UfElementKind : int {
    kUfLiteral,
    kUfMatchEol,
    kUfMatchEof,
    kUfSkipEol,
    kUfSkipEof,
    kUfField,
};

enum UfField : int {
    kUfNetName,
    kUfRefdes,
    kUfPinNo,
};

struct UfElement {
    int kind;
    std::string text;         // the literal, or the template as written
    std::vector<int> fields;  // field templates: the fields in the order written (one or two)
    std::string before;       // text before the first field
    std::string middle;       // text between two fields
    std::string after;        // text after the last field
};

using UfPattern = std::vector<UfElement>;

struct UfDescription {
    std::string name;
    std::string delimiters = " ";
    int skipLines = 0;
    bool badDelimiter = false;
    bool badSkipLines = false;
    UfPattern commentStart;
    UfPattern commentBreak;
    UfPattern netSection;
    UfPattern netBreak;
    UfPattern endSection;
    UfPattern netName;
    UfPattern pin;
};

// The values a field template takes from a token; false when it does not match.
bool Uf_MatchField(const UfElement& element, const std::string& token, std::string values[3]);
UfElement Uf_ElementOf(const UfToken& token);

// Reads every description of a format file; the message number (module 617) of a token error,
// else 0.
int Uf_ReadDescriptions(const std::vector<NlLine>& lines, std::vector<UfDescription>* out);
// The fault of a description (617/18, 19, 14, 15, 16), 0 when it is valid.
int Uf_DescriptionFault(const UfDescription& d);

// Converts a netlist with the description; findings (617/20 with the line and the finding text)
// go to the import's report (none: counted only), at most one per line. Returns the count of
// findings.
int Uf_Convert(const UfDescription& d, const std::vector<NlLine>& netlist, std::string* out,
               NlReport* report = nullptr);
