// Records of a Gerber file from its blocks: data blocks as ordered words, parameter sections as
// statements, and the faults that skip a block.
#include "gerber/gbr_records.h"

#include <cctype>
#include <cstring>

#include "gerber/gbr_block.h"
#include "gerber/gbr_file.h"
#include "gerber/internal/gbr_param_scan.h"

namespace {

// Where the reader is: outside sections; at the first block of a section, or right after a
// statement the builder has applied (the section may close there); after a macro (the section is
// closed, or closes next); after an over-long block that ended in the '%' marker (a section opens
// next).
enum State : int { kOutside, kSectionStart, kAfterStatement, kAfterMacro, kSectionClosing, kSectionPending };

// The text left in the block is longer than one character and ends in the '%' marker.
bool endsSection(const char* text)
{
    size_t n = std::strlen(text);
    return n > 1 && (text[n - 1] == '%' || text[n - 2] == '%');
}

// A block that holds no statement: empty, a lone character, or the closing '%'.
bool holdsNoStatement(const GbrReader* lexer, const char* p)
{
    return !p[0] || !p[1] || Gbr_IsBlockEnd(lexer, p[0]) || Gbr_IsBlockEnd(lexer, p[1]) || p[0] == '%';
}

// A text without the end character of its block or the '%' marker that closed it.
std::string bareText(const char* t)
{
    std::string out = t;
    while (!out.empty() && (out.back() == '*' || out.back() == '%'))
        out.pop_back();
    return out;
}

GbrRecordKind finish(GbrRecord* rec, GbrRecordKind kind, int64_t line)
{
    rec->kind = kind;
    rec->line = line;
    return kind;
}

// The rest of an over-long block is its further pieces, up to the one that ends normally.
// Answers that piece's block kind (the end of the file, a data block or a '%' marker).
int skipLongBlock(GbrRecordReader* rr)
{
    int kind = kGbrBlockData;
    while (rr->lexer->cut && kind != kGbrBlockEndOfFile)
        kind = Gbr_ReadBlock(rr->lexer, rr->file, rr->formatType);
    return kind;
}

} // namespace

GbrRecordKind Gbr_CompleteDataRecord(GbrReader* lexer, const GbrNumberFormat& format, const GbrScannedWord* words,
                                     int count, GbrRecord* rec)
{
    const int digits = format.intDigits + format.decDigits;
    rec->text = Gbr_Block(lexer);
    Gbr_PutScannedWords(lexer->block, format, words, count, &rec->words);
    GbrRecordKind kind = kGbrRecordData;
    char letter = 0;
    int32_t value = 0;
    // Up to and including a G04 word, which makes the block a comment.
    while (count < 0 && Gbr_ReadWordIn(lexer, format.trailingOmitted, digits, &letter, &value)) {
        rec->words.push_back(GbrWordRecord{letter, value, Gbr_ReadPosition(lexer)});
        if (letter == 'G' && value == 4) {
            kind = kGbrRecordComment;
            break;
        }
    }
    if (lexer->longWord)
        kind = kGbrRecordLongWord;
    return finish(rec, kind, lexer->blockLine);
}

namespace {

// The raw text of an AM statement after its first block, up to the '%' that closes its section.
void readMacroBody(GbrRecordReader* rr, GbrRecord* rec)
{
    rec->body.clear();
    rec->hasBody = !endsSection(rec->text);
    if (!rec->hasBody)
        return;
    for (int ch = GbrFile_Get(rr->file); ch != kGbrEof && ch != '%'; ch = GbrFile_Get(rr->file)) {
        rr->lexer->line += ch == '\n';
        rec->body += static_cast<char>(ch);
    }
}

// The next block of the open section: a statement, a macro or the section's end.
GbrRecordKind sectionBlock(GbrRecordReader* rr, GbrRecord* rec)
{
    GbrReader* lexer = rr->lexer;
    rr->state = kOutside;
    const int kind = Gbr_ReadBlock(lexer, rr->file, rr->formatType);
    if (lexer->cut) {
        // An over-long block in a section: the section goes on after it unless the marker ended it.
        const int64_t line = lexer->blockLine;
        rr->state = skipLongBlock(rr) == kGbrBlockData ? kSectionStart : kSectionClosing;
        return finish(rec, kGbrRecordLongBlock, line);
    }
    if (kind == kGbrBlockEndOfFile || holdsNoStatement(lexer, Gbr_Block(lexer))) {
        rec->resultStands = false;
        return finish(rec, kGbrRecordSectionEnd, lexer->line);
    }
    const char* block = Gbr_Block(lexer);
    rec->keyword[0] = block[0];
    rec->keyword[1] = block[1];
    rec->keyword[2] = '\0';
    rec->text = block + 2;
    if (block[0] == 'A' && block[1] == 'M') {
        readMacroBody(rr, rec);
        rr->state = kAfterMacro;
        return finish(rec, kGbrRecordMacro, lexer->blockLine);
    }
    GbrFormatStatement fs;
    if (block[0] == 'F' && block[1] == 'S' && Gbr_DecodeFormatStatement(rec->text, lexer, &fs)) {
        rr->format.trailingOmitted = fs.zeros == 'T';
        if (fs.hasX) {
            rr->format.intDigits = fs.xInt;
            rr->format.decDigits = fs.xDec;
        }
    }
    rr->state = kAfterStatement;
    return finish(rec, kGbrRecordStatement, lexer->blockLine);
}

// After a statement: the section closes at a '%' right after its block, at a block that itself
// ended in the marker, or at the end of the file; otherwise its next block follows.
GbrRecordKind afterStatement(GbrRecordReader* rr, GbrRecord* rec)
{
    GbrFile* f = rr->file;
    rr->state = kOutside;
    rec->resultStands = true;
    if (GbrFile_AtEnd(f)) {
        rec->resultStands = false;
        return finish(rec, kGbrRecordSectionEnd, rr->lexer->line);
    }
    if (GbrFile_Peek(f) == '%') {
        GbrFile_Get(f);
        return finish(rec, kGbrRecordSectionEnd, rr->lexer->line);
    }
    if (endsSection(Gbr_Block(rr->lexer)))
        return finish(rec, kGbrRecordSectionEnd, rr->lexer->line);
    return sectionBlock(rr, rec);
}

} // namespace

void Gbr_StartRecords(GbrRecordReader* rr, GbrReader* lexer, GbrFile* file, int32_t formatType,
                      const GbrNumberFormat& format)
{
    rr->lexer = lexer;
    rr->file = file;
    rr->formatType = formatType;
    rr->format = format;
    rr->state = kOutside;
    rr->simpleBlocks = 0;
}

bool Gbr_RecordsOutsideSections(const GbrRecordReader* rr) { return rr->state == kOutside; }

namespace {

// The next record when it is a simple data block outside sections (most blocks of a file), read
// from the file's buffer as the block reader and the word scan would read it: the reader and the
// record end as the general path leaves them. False, having read nothing, for any other block.
bool simpleRecord(GbrRecordReader* rr, GbrRecord* rec)
{
    if (!rr->file)
        return false;
    GbrWordRecord words[kGbrOrderedWordsMax];
    const int count = Gbr_ReadSimpleOrderedWords(rr->lexer, rr->file, rr->format.trailingOmitted,
                                                 rr->format.intDigits + rr->format.decDigits, words);
    if (count < 0)
        return false;
    ++rr->simpleBlocks;
    rec->words.assign(words, words + count);
    rec->text = rr->lexer->block;
    finish(rec, kGbrRecordData, rr->lexer->blockLine);
    return true;
}

} // namespace

GbrRecordKind Gbr_NextRecord(GbrRecordReader* rr, GbrRecord* rec)
{
    if (rr->state == kOutside && simpleRecord(rr, rec))
        return kGbrRecordData;
    GbrScannedBlock scanned;
    const GbrRecordKind kind = Gbr_NextRecordScanned(rr, rec, &scanned);
    return kind == kGbrRecordData ? Gbr_CompleteDataRecord(rr->lexer, rr->format, scanned.words, scanned.count, rec) : kind;
}

GbrRecordKind Gbr_NextRecordScanned(GbrRecordReader* rr, GbrRecord* rec, GbrScannedBlock* scanned)
{
    rec->words.clear();
    rec->text = "";
    switch (rr->state) {
    case kSectionStart: return sectionBlock(rr, rec);
    case kAfterStatement: return afterStatement(rr, rec);
    case kAfterMacro:
    case kSectionClosing:
        rec->resultStands = rr->state == kAfterMacro;
        rr->state = kOutside;
        return finish(rec, kGbrRecordSectionEnd, rr->lexer->line);
    case kSectionPending: rr->state = kSectionStart; return finish(rec, kGbrRecordSection, rr->lexer->line);
    default: break;
    }
    int kind = Gbr_ReadBlock(rr->lexer, rr->file, rr->formatType);
    if (rr->lexer->cut) {
        const int64_t line = rr->lexer->blockLine;
        if (skipLongBlock(rr) == kGbrBlockParameter)
            rr->state = kSectionPending;
        return finish(rec, kGbrRecordLongBlock, line);
    }
    if (kind == kGbrBlockEndOfFile)
        return finish(rec, kGbrRecordEnd, rr->lexer->line);
    if (kind == kGbrBlockParameter) {
        rr->state = kSectionStart;
        return finish(rec, kGbrRecordSection, rr->lexer->line);
    }
    scanned->count = Gbr_ScanOrderedWords(rr->lexer, scanned->words);
    rec->text = Gbr_Block(rr->lexer);
    return finish(rec, kGbrRecordData, rr->lexer->blockLine);
}

bool Gbr_DecodeFormatStatement(const char* text, const GbrReader* lexer, GbrFormatStatement* out)
{
    *out = GbrFormatStatement{};
    GbrCursor c{text, lexer};
    if (Gbr_CursorAtEnd(c))
        return false;
    auto takeLetterOf = [&c](const char* choices, char* letter) {
        const char l = static_cast<char>(std::toupper(static_cast<unsigned char>(*c.p)));
        if (l != '\0' && std::strchr(choices, l)) {
            *letter = l;
            ++c.p;
        }
    };
    takeLetterOf("LTD", &out->zeros);
    takeLetterOf("AI", &out->mode);
    char l;
    while (Gbr_ParamLetter(c, &l)) {
        l = static_cast<char>(std::toupper(static_cast<unsigned char>(l)));
        int32_t a = 0, b = 0;
        if (std::strchr("DGMNZ", l)) {
            Gbr_ParamInt(c, &a);
        } else if (l == 'X' && Gbr_ParamDigit(c, &a) && Gbr_ParamDigit(c, &b)) {
            out->hasX = true;
            out->xInt = a;
            out->xDec = b;
        } else if (l == 'Y' && Gbr_ParamDigit(c, &a) && Gbr_ParamDigit(c, &b)) {
            out->hasY = true;
            out->yInt = a;
            out->yDec = b;
        }
    }
    return true;
}

std::string Gbr_RecordText(const GbrRecord& rec)
{
    static const char* const kNames[] = {"END",     "DATA",        "COMMENT",    "SECTION",  "STATEMENT",
                                         "MACRO",   "SECTION-END", "LONG-BLOCK", "LONG-WORD"};
    std::string s = "L" + std::to_string(rec.line) + " " + kNames[rec.kind];
    switch (rec.kind) {
    case kGbrRecordData:
    case kGbrRecordComment:
        for (const GbrWordRecord& word : rec.words)
            s += std::string(" ") + word.letter + std::to_string(word.value);
        break;
    case kGbrRecordStatement: s += std::string(" ") + rec.keyword + " " + bareText(rec.text); break;
    case kGbrRecordMacro: s += " " + bareText(rec.text) + (rec.hasBody ? " | " + rec.body : std::string()); break;
    case kGbrRecordSectionEnd: s += rec.resultStands ? "" : " 0"; break;
    default: break;
    }
    return s;
}

namespace {

// A word's value as the reader completes it back: with trailing zeros omitted, a coordinate of
// fewer digits than the format has is written with its leading zeros and without its trailing ones
// (the reader pads it back to the format's digits); one of more digits is written whole.
std::string wordText(const GbrWordRecord& word, const GbrNumberFormat& format)
{
    const bool coordinate = word.letter == 'X' || word.letter == 'Y' || word.letter == 'I' || word.letter == 'J';
    char digits[kGbrCoordTextMax];
    Gbr_CoordDigits(word.value, coordinate && format.trailingOmitted ? kGbrDigitsTrailingOmitted : kGbrDigitsPlain,
                    format.intDigits + format.decDigits, digits);
    return std::string(1, word.letter) + digits;
}

// A block the reader cuts: longer than its buffer holds.
std::string longBlockText() { return std::string(kGbrBlockMax + 7, '0') + "*"; }

} // namespace

int Gbr_CoordDigits(int64_t value, GbrDigitsForm form, int32_t width, char* out)
{
    // Two digits a step from a table, written from the end: the export writes every coordinate here.
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    uint64_t m = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char digits[24];
    char* first = digits + sizeof digits;
    while (m >= 100) {
        const size_t pair = static_cast<size_t>(m % 100) * 2;
        m /= 100;
        first -= 2;
        std::memcpy(first, kPairs + pair, 2);
    }
    if (m >= 10) {
        first -= 2;
        std::memcpy(first, kPairs + static_cast<size_t>(m) * 2, 2);
    } else {
        *--first = static_cast<char>('0' + m);
    }
    int n = static_cast<int>(digits + sizeof digits - first);
    const bool fits = n <= width && width <= kGbrCoordTextMax - 2;
    if (form != kGbrDigitsPlain && fits)
        while (n < width) {
            *--first = '0';
            ++n;
        }
    int len = 0;
    if (value < 0)
        out[len++] = '-';
    std::memcpy(out + len, first, static_cast<size_t>(n));
    len += n;
    if (form == kGbrDigitsTrailingOmitted && fits)
        while (len > (value < 0 ? 2 : 1) && out[len - 1] == '0')
            --len;
    out[len] = '\0';
    return len;
}

void Gbr_WriteRecord(GbrRecordWriter* wr, const GbrRecord& rec, std::string* out)
{
    const bool closed = wr->sectionClosed;
    wr->sectionClosed = false;
    switch (rec.kind) {
    case kGbrRecordData:
        for (const GbrWordRecord& word : rec.words)
            *out += wordText(word, wr->format);
        *out += "*\n";
        break;
    case kGbrRecordComment:
        for (const GbrWordRecord& word : rec.words)
            *out += wordText(word, wr->format);
        if (!rec.words.empty()) {
            // The comment's text without the character that ended its block.
            std::string text = rec.text + rec.words.back().end;
            while (!text.empty() && (text.back() == '*' || text.back() == '$'))
                text.pop_back();
            *out += text;
        }
        *out += "*\n";
        break;
    case kGbrRecordSection: *out += '%'; break;
    case kGbrRecordStatement: {
        *out += std::string(rec.keyword) + bareText(rec.text) + "*";
        GbrFormatStatement fs;
        if (rec.keyword[0] == 'F' && rec.keyword[1] == 'S' && Gbr_DecodeFormatStatement(rec.text, nullptr, &fs)) {
            wr->format.trailingOmitted = fs.zeros == 'T';
            if (fs.hasX) {
                wr->format.intDigits = fs.xInt;
                wr->format.decDigits = fs.xDec;
            }
        }
        break;
    }
    case kGbrRecordMacro:
        *out += "AM" + bareText(rec.text);
        if (rec.hasBody) {
            *out += "*" + rec.body;
        } else {
            *out += '%';
            wr->sectionClosed = true;
        }
        break;
    case kGbrRecordSectionEnd:
        if (!closed)
            *out += rec.resultStands ? "%\n" : "\n%\n";
        else
            *out += '\n';
        break;
    case kGbrRecordLongBlock: *out += longBlockText() + "\n"; break;
    case kGbrRecordLongWord: *out += "X" + std::string(kGbrDigitTextSize, '1') + "*\n"; break;
    default: break;
    }
}
