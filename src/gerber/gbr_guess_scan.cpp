// The guesser's block scanner and its passes over a Gerber or Excellon file.
//
// Glossary: a block is the kept characters up to '*' or '$' (printable, non-blank, letters upper
// case); a '%' where a block would begin toggles parameter mode. A word is a letter with an
// optional sign and digits; whatever follows that is not a letter (a decimal point and its
// digits) ends the block's words.
#include "gerber/gbr_guess.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Works out the number format of a Gerber or Excellon file from what the file states and, failing
// that, from its coordinates. GbrGuess_File makes up to three passes: the first looks for stated
// settings and checks the words, the second measures coordinate lengths, and the third gathers
// point statistics for GbrGuess_Decide. Each pass opens the file again through its own
// GuessScanner, while the FormatGuess carries the findings from one pass to the next, with -1
// marking an unknown value. A later pass runs when the guess is still incomplete. GbrGuess_NcFile
// does its work in one pass over lines and feeds the same statistics.
constexpr int kBlockMax = 8191;
// NextWord stores at most one character fewer than this, sign included, so a number has up to 14
// characters and its value fits an int64_t.
constexpr int kNumberMax = 15;

// ParamBlock acts on FS, MO, AD and AM; the other codes listed here are passed over without
// failing the block.
constexpr const char* kParamCodes[] = {"AA", "AD", "AF", "AM", "AP", "AR", "AS", "AV", "BD", "DL", "FS",
                                       "IC", "ID", "IF", "IJ", "IN", "IO", "IP", "IR", "KO", "LN", "LP",
                                       "LS", "MI", "MO", "NF", "NS", "OF", "OP", "PD", "PE", "PF", "PK",
                                       "PO", "RO", "SC", "SF", "SM", "SR", "SS", "TR", "VL", "WI"};
// FireKeyword compares the whole run of letters after the '%' with these entries, so a longer word
// that merely starts with one does not match.
constexpr const char* kFireKeywords[] = {
    "PAR", "EOP", "APR", "EOA", "MODE", "UNIT", "ZERO", "FORM", "IMTP", "CROS", "XSCL", "YSCL", "MIRR", "XOFS",
    "YOFS", "FSZE", "NEXT", "INTY", "PNCH", "EMUL", "ADRS", "SXOF", "MRGE", "NFLG", "CORR", "FONT", "POEX",
    "POIN", "DELF", "SUBF", "CIR", "SQR", "REC", "LNE", "REL", "ARC", "REA", "DIA", "POL", "STR", "CUR", "A"};

// An empty block between two terminators still reads as words or parameters; kBlockEnd means the
// data has run out. The passes answer kGuessNot on kBlockTooLong.
enum BlockRead : int { kBlockEnd = 0, kBlockWords = 1, kBlockParam = 2, kBlockTooLong = 3 };

// The number stays text because its length and its zeros are the evidence: "0100" and "100" have
// the same value but different lengths.
struct Word {
    char letter = 0;
    std::string number; // sign and digits
    // A letter alone or with a bare sign has no number, so "X+" does not count as a coordinate.
    bool hasNumber() const { return number.find_first_of("0123456789") != std::string::npos; }
    // The sign is left out of the count: "-125" has three digits.
    int digits() const { return static_cast<int>(number.size()) - (number.size() && !isDigit(number[0]) ? 1 : 0); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
};

// Holds the whole file in memory and keeps two positions: at_ in the file and pos_ in the current
// block. ReadBlock or ReadLine must fill the block before NextWord, Peek or the handlers look at
// it. Settings that are found go straight into the caller's guess, which must outlive the scanner.
class GuessScanner {
public:
    GuessScanner(GbrGuessSession* s, FormatGuess* g) : session_(s), guess_(g) {}

    // Fails on a null path or a file that cannot be opened. An empty file opens, and its first
    // read then answers kBlockEnd.
    bool Open(const char* path)
    {
        FILE* f = path ? std::fopen(path, "rb") : nullptr;
        if (!f)
            return false;
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            data_.append(buf, n);
        std::fclose(f);
        return true;
    }
    // Without a session or a callback the scan runs to its end.
    bool Cancelled() const { return session_ && session_->cancelled && session_->cancelled(); }

    // Parameter mode lasts across blocks, so in "%FSLAX24Y24*MOIN*%" both statements come back as
    // kBlockParam. Text left at the end of the data without a terminator is returned as a last
    // block, and the next call answers kBlockEnd.
    int ReadBlock()
    {
        block_.clear();
        pos_ = 0;
        while (at_ < data_.size()) {
            char c = data_[at_++];
            if (c == '*' || c == '$')
                return param_ ? kBlockParam : kBlockWords;
            // Line breaks fall out here too, so a block may span lines. Bytes above 127 are
            // dropped whether char is signed or not: they compare either below the blank or above
            // '~'.
            if (c <= ' ' || c > '~')
                continue;
            // A '%' later in the block is kept as text; GWord relies on that to recognise a
            // keyword behind a G04.
            if (c == '%' && block_.empty()) {
                param_ = !param_;
                continue;
            }
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            // An overlong block is refused, not cut short; exactly 8191 kept characters still
            // pass.
            if (block_.size() >= kBlockMax)
                return kBlockTooLong;
            block_ += c;
        }
        if (block_.empty())
            return kBlockEnd;
        return param_ ? kBlockParam : kBlockWords;
    }
    // One NC line: a line feed ends it.
    int ReadLine()
    {
        // A blank line leaves the block empty but returns kBlockWords, so it does not end the
        // caller's loop. Parameter mode plays no part here, and '%', '*' and '$' are ordinary
        // characters.
        block_.clear();
        pos_ = 0;
        if (at_ >= data_.size())
            return kBlockEnd;
        while (at_ < data_.size()) {
            char c = data_[at_++];
            if (c == '\n')
                break;
            if (c <= ' ' || c > '~')
                continue;
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            if (block_.size() >= kBlockMax)
                return kBlockTooLong;
            block_ += c;
        }
        return kBlockWords;
    }
    // Stops without moving at anything but a letter. In "X12.5Y3" the first call gives X12, the
    // next one meets the '.' and returns false, and Y3 is not read.
    bool NextWord(Word* w)
    {
        if (pos_ >= block_.size() || !(block_[pos_] >= 'A' && block_[pos_] <= 'Z'))
            return false;
        w->letter = block_[pos_++];
        w->number.clear();
        if (pos_ < block_.size() && (block_[pos_] == '+' || block_[pos_] == '-'))
            w->number += block_[pos_++];
        // Digits past the limit stay in the block, and as they are not letters the next call ends
        // the block's words.
        while (pos_ < block_.size() && Word::isDigit(block_[pos_]) && w->number.size() < kNumberMax - 1)
            w->number += block_[pos_++];
        return true;
    }
    // Gives '\0' past the end of the block, so callers can look ahead without checking the length.
    char Peek(size_t ahead = 0) const { return pos_ + ahead < block_.size() ? block_[pos_ + ahead] : '\0'; }
    void SkipBlock() { pos_ = block_.size(); }
    bool param_ = false;

    // Parameter block: the code's handler. False fails the block.
    bool ParamBlock()
    {
        if (block_.size() < 2)
            return true;
        const std::string code = block_.substr(0, 2);
        pos_ = 2;
        bool known = false;
        for (const char* c : kParamCodes)
            known = known || code == c;
        if (!known) {
            // Attributes (TF, TA, TO, TD) and the statements of later editions are passed over as
            // the reader passes them over; the '%' that closes them ends parameter mode.
            SkipBlock();
            return true;
        }
        if (code == "FS")
            return FormatStatement();
        // MOMM gives 1; any other text, such as MOIN, gives 0.
        if (code == "MO")
            guess_->units = Peek() == 'M' ? 1 : 0;
        else if (code == "AD")
            guess_->apertures = guess_->formatParameter = 1;
        else if (code == "AM")
            macro_ = true;
        SkipBlock();
        return true;
    }
    // A G word's comment and unit handling; true when the rest of the block is to be skipped.
    bool GWord(const Word& w, bool fire)
    {
        const std::string digits = w.number;
        // A prefix is compared because blanks are already gone: the comment "G04 12 HOLES" arrives
        // as G0412HOLES, with the number "0412".
        const bool four = digits.rfind("4", 0) == 0 || digits.rfind("04", 0) == 0;
        // The third pass calls with fire false, so a keyword there ends the block like any comment
        // and changes no setting.
        if (four && fire && Peek() == '%') {
            pos_++;
            FireKeyword();
            return true;
        }
        if (four)
            return true;
        if (digits == "57")
            return true;
        if (digits == "70")
            guess_->units = 0;
        else if (digits == "71")
            guess_->units = 1;
        return false;
    }
    // Whether an AM's primitive continuation still holds this block (empty, or starting with a
    // digit in parameter mode).
    bool MacroContinues(int kind)
    {
        if (!macro_)
            return false;
        // Empty blocks belong to the macro because '$' ends a block as well: "$1=$2X0.5*" is read
        // as an empty block, then "1=", then "2X0.5".
        if (kind == kBlockParam && (block_.empty() || Word::isDigit(block_[0])))
            return true;
        // The block that ends the macro is not consumed; the caller goes on to handle it as usual.
        macro_ = false;
        return false;
    }

private:
    // "FSLAX24Y24" is read as L, A, X24 and Y24: trailing 0, mode 0, 2 integer and 4 decimal
    // digits, longest 6. A letter outside the cases fails the statement, and with it the first
    // pass.
    bool FormatStatement()
    {
        Word w;
        while (NextWord(&w)) {
            switch (w.letter) {
            case 'L': guess_->trailing = 0; guess_->formatParameter = 1; break;
            case 'T': guess_->trailing = 1; guess_->formatParameter = 1; break;
            case 'A': guess_->mode = 0; guess_->formatParameter = 1; break;
            case 'I': guess_->mode = 1; guess_->formatParameter = 1; break;
            case 'X':
            case 'Y':
                // The first digit pair that is accepted sets longest, so later ones are ignored
                // and a Y that differs from X has no effect.
                if (w.number.size() == 2 && Word::isDigit(w.number[0]) && Word::isDigit(w.number[1]) &&
                    guess_->longest == -1) {
                    guess_->integerDigits = w.number[0] - '0';
                    guess_->decimalDigits = w.number[1] - '0';
                    guess_->longest = guess_->integerDigits + guess_->decimalDigits;
                    guess_->formatParameter = 1;
                }
                break;
            case 'N': case 'G': case 'Z': case 'D': case 'M': break;
            default: return false;
            }
        }
        return true;
    }
    // Expects the position just behind the '%'. The value is read one character past the keyword,
    // so a single separator is skipped whatever it is.
    void FireKeyword()
    {
        std::string key;
        while (Peek() >= 'A' && Peek() <= 'Z')
            key += block_[pos_++];
        bool known = false;
        for (const char* k : kFireKeywords)
            known = known || key == k;
        const char next = Peek(1);
        if (!known) {
        } else if (key == "MODE") {
            guess_->mode = next == 'I' ? 1 : 0;
            guess_->fireParameter = 1;
        } else if (key == "UNIT") {
            guess_->units = next == 'M' ? 1 : 0;
            guess_->fireParameter = 1;
        } else if (key == "ZERO") {
            guess_->trailing = next == 'T' ? 1 : 0;
            guess_->fireParameter = 1;
        } else if (key == "FORM") {
            // The digits stand two places apart: after FORM, the text ":2.4" gives 2 and 4, and a
            // longest of 6.
            const char i = Peek(1), d = Peek(3);
            if (Word::isDigit(i) && Word::isDigit(d)) {
                guess_->integerDigits = i - '0';
                guess_->decimalDigits = d - '0';
                guess_->longest = guess_->integerDigits + guess_->decimalDigits;
                guess_->fireParameter = 1;
            } else {
                // A format that cannot be read makes the guess incomplete again, which lets the
                // later passes run.
                guess_->integerDigits = guess_->decimalDigits = -1;
            }
        } else if (key == "A") {
            guess_->apertures = guess_->fireParameter = 1;
        } else if ((key == "NEXT" || key == "SUBF") && session_) {
            RecordSubfile();
        }
        SkipBlock();
    }
    // Pairs the file being scanned with the quoted name. The closing quote must be the same
    // character as the opening one; without a complete pair nothing is recorded.
    void RecordSubfile()
    {
        const size_t open = block_.find_first_of("\"'", pos_);
        if (open == std::string::npos)
            return;
        const size_t close = block_.find(block_[open], open + 1);
        if (close == std::string::npos)
            return;
        session_->subfiles.emplace_back(session_->scanningPath, block_.substr(open + 1, close - open - 1));
    }

    GbrGuessSession* session_;
    FormatGuess* guess_;
    std::string data_;
    size_t at_ = 0;
    std::string block_;
    size_t pos_ = 0;
    bool macro_ = false;
};

// Zero counts as one digit and the sign is not counted.
int digitCount(int64_t v)
{
    if (v < 0)
        v = -v;
    int n = 1;
    while (v >= 10) {
        v /= 10;
        n++;
    }
    return n;
}

// The value of a coordinate text under the guess's zero suppression.
int64_t coordinateValue(FormatGuess* g, const Word& w)
{
    std::string text = w.number;
    const int digits = w.digits();
    if (g->trailing == 1) {
        // A sign needs one more place. With longest 6, "-12" is padded to seven characters,
        // "-120000", and its longestValue is 6.
        const size_t want = static_cast<size_t>(g->longest) + (digits < static_cast<int>(text.size()) ? 1 : 0);
        // The test on longest matters when it is still -1, which becomes a huge size_t in want.
        // The limit of 18 characters keeps padded text within an int64_t.
        while (g->longest > 0 && text.size() < want && text.size() < 18)
            text += '0';
    } else if (digits > g->longest) {
        g->longest = digits;
    }
    const int64_t v = std::strtoll(text.c_str(), nullptr, 10);
    const int printed = digitCount(v);
    if (printed > g->longestValue)
        g->longestValue = printed;
    return v;
}

// Takes each point in two ways at once: x and y as absolute positions, and the steps added to a
// running position as if the file were incremental. An axis the block did not name has step 0 and
// leaves its running position alone.
void addPoint(FormatGuess* g, const GbrGuessBlock& b)
{
    g->xMin = std::min(g->xMin, b.x);
    g->xMax = std::max(g->xMax, b.x);
    g->yMin = std::min(g->yMin, b.y);
    g->yMax = std::max(g->yMax, b.y);
    g->xRun += b.xStep;
    g->yRun += b.yStep;
    g->xRunMin = std::min(g->xRunMin, g->xRun);
    g->xRunMax = std::max(g->xRunMax, g->xRun);
    g->yRunMin = std::min(g->yRunMin, g->yRun);
    g->yRunMax = std::max(g->yRunMax, g->yRun);
    // Elements 0 and 1 sum the absolute X and Y, 2 and 3 the running ones.
    g->sums[0] += static_cast<double>(b.x);
    g->sums[1] += static_cast<double>(b.y);
    g->sums[2] += static_cast<double>(g->xRun);
    g->sums[3] += static_cast<double>(g->yRun);
}

void countSample(FormatGuess* g)
{
    g->samples[0] += 1;
    g->samples[1] += 1;
}

// Pass 1's words: false fails the block; *skip ends it.
bool identifyWord(GuessScanner& sc, FormatGuess* g, const Word& w, int* seen, bool* skip)
{
    (void)g;
    switch (w.letter) {
    case 'G':
        if (!w.hasNumber())
            return false;
        *seen |= 4;
        *skip = sc.GWord(w, true);
        return true;
    case 'X': if (w.hasNumber()) *seen |= 1; return true;
    case 'Y': if (w.hasNumber()) *seen |= 2; return true;
    case 'D':
        if (!w.hasNumber())
            return false;
        *seen |= 8;
        return true;
    case 'M': return w.hasNumber();
    case 'I': case 'J': case 'N': case 'Z': case 'K': case 'W': return true;
    default: return false;
    }
}

// Pass 2's X and Y texts: lengths and the zero-suppression evidence.
void lengthWord(FormatGuess* g, const Word& w)
{
    const int n = w.digits();
    if (n <= 0)
        return;
    g->longest = std::max(g->longest, n);
    g->longest2 = std::max(g->longest2, n);
    // Zero means that no length has been recorded yet.
    if (g->shortest == 0 || g->shortest > n)
        g->shortest = n;
    if (g->trailing != 1)
        return;
    const std::string digits = w.number.substr(w.number.size() - static_cast<size_t>(n));
    // A file that omits trailing zeros would not write "1500", so this text settles the question.
    // A text of zeros alone proves nothing and is left out.
    if (digits.back() == '0' && digits.find_first_not_of('0') != std::string::npos)
        g->trailing = 0;
    if (g->leadingZeroSeen == 0 && digits[0] == '0')
        g->leadingZeroSeen = 1;
}

// The word blocks of pass 3: one block's words into the statistics.
void statisticsBlock(GuessScanner& sc, FormatGuess* g)
{
    // Coordinates and operation carry over from the block before: after X100Y200D02, the block
    // X300D01 is a draw to (300, 200). Steps do not carry over.
    GbrGuessBlock b = g->previous;
    b.xStep = b.yStep = 0;
    Word w;
    while (sc.NextWord(&w)) {
        if (w.letter == 'G' && w.hasNumber()) {
            if (sc.GWord(w, false))
                break;
        } else if (w.letter == 'X' && w.hasNumber()) {
            b.x = b.xStep = coordinateValue(g, w);
        } else if (w.letter == 'Y' && w.hasNumber()) {
            b.y = b.yStep = coordinateValue(g, w);
        } else if (w.letter == 'D' && w.hasNumber()) {
            g->longest = std::max(g->longest, w.digits());
            const int64_t n = std::strtoll(w.number.c_str(), nullptr, 10);
            g->longestValue = std::max(g->longestValue, digitCount(n));
            // D01 to D03 are operations. Any other number, such as D10, gives -1, so its block
            // adds no point.
            b.d = (n >= 1 && n <= 3) ? static_cast<int32_t>(n) : -1;
        } else if (!std::strchr("GXYDNZKWIJM", w.letter)) {
            break;
        }
    }
    // A move adds no point until a draw follows it. For X100Y100D02 and then X200D01, the second
    // block adds first the start (100, 100), counted as a sample, and then the end (200, 100).
    // This must come before previous is overwritten.
    if (b.d == 1 && g->previous.d == 2) {
        GbrGuessBlock p = g->previous;
        p.xStep = p.yStep = 0;
        addPoint(g, p);
        countSample(g);
    }
    g->previous = b;
    if (b.d == 1 || b.d == 3) {
        addPoint(g, b);
        // A flash counts as a sample, but a draw's end does not: a chain of draws is counted once,
        // at its start.
        if (b.d == 3)
            countSample(g);
    }
    g->previous.xStep = g->previous.yStep = 0;
}

// Ends at the first block by which X, Y and D have all been seen, so settings stated after that
// point are not picked up here.
int passOne(GbrGuessSession* s, const char* path, FormatGuess* g)
{
    GuessScanner sc(s, g);
    if (!sc.Open(path))
        return kGuessNot;
    int seen = 0;
    // 11 is 1 + 2 + 8, for X, Y and D; the bit for G is not required.
    while ((seen & 11) != 11) {
        if (sc.Cancelled())
            return kGuessCancelled;
        const int kind = sc.ReadBlock();
        if (kind == kBlockTooLong)
            return kGuessNot;
        // A layer with nothing drawn on it (an empty paste or glue layer of a job) still states
        // its format: RS-274-X without X, Y or D.
        if (kind == kBlockEnd)
            return g->formatParameter ? kGuessDone : kGuessNot;
        if (sc.MacroContinues(kind))
            continue;
        if (kind == kBlockParam) {
            if (!sc.ParamBlock())
                return kGuessNot;
            continue;
        }
        Word w;
        bool skip = false;
        while (!skip && sc.NextWord(&w))
            if (!identifyWord(sc, g, w, &seen, &skip))
                return kGuessNot;
    }
    return kGuessDone;
}

// Has work to do only while trailing zeros are taken as omitted. The first text that disproves
// this ends the loop after its block, so the lengths may cover just part of the file.
int passTwo(GbrGuessSession* s, const char* path, FormatGuess* g)
{
    if (g->trailing != 1)
        return kGuessNot;
    GuessScanner sc(s, g);
    if (!sc.Open(path))
        return kGuessNot;
    while (g->trailing == 1) {
        if (sc.Cancelled())
            return kGuessCancelled;
        const int kind = sc.ReadBlock();
        if (kind == kBlockEnd)
            break;
        if (kind == kBlockTooLong)
            return kGuessNot;
        if (sc.MacroContinues(kind))
            continue;
        if (kind == kBlockParam) {
            // The result is ignored: a statement that fails does not end this pass.
            sc.ParamBlock();
            continue;
        }
        Word w;
        while (sc.NextWord(&w)) {
            if (w.letter == 'G' && w.hasNumber() && sc.GWord(w, true))
                break;
            if ((w.letter == 'X' || w.letter == 'Y') && w.hasNumber())
                lengthWord(g, w);
            else if (!std::strchr("GXYDIJMNZKW", w.letter))
                break;
        }
    }
    return kGuessDone;
}

// Passes over parameter blocks, so what they stated earlier stays as it is. Cancelling is checked
// once, after the reading and before the decision.
int passThree(GbrGuessSession* s, const char* path, FormatGuess* g)
{
    GuessScanner sc(s, g);
    if (!sc.Open(path))
        return kGuessNot;
    for (;;) {
        const int kind = sc.ReadBlock();
        if (kind == kBlockEnd)
            break;
        if (kind == kBlockTooLong)
            return kGuessNot;
        if (kind == kBlockParam)
            continue;
        statisticsBlock(sc, g);
    }
    if (sc.Cancelled())
        return kGuessCancelled;
    GbrGuess_Decide(s, g);
    return kGuessDone;
}

} // namespace

// The ranges start inside out, with the minimum above the maximum, so the first ordinary
// coordinate replaces both ends.
FormatGuess::FormatGuess()
{
    xMin = yMin = xRunMin = yRunMin = INT32_MAX;
    xMax = yMax = xRunMax = yRunMax = -2147483647;
}

void GbrGuess_Reset(FormatGuess* g, int32_t units)
{
    *g = FormatGuess();
    g->units = units;
}

// Units and zero suppression are not part of the test. A null guess counts as incomplete.
int GbrGuess_IsComplete(const FormatGuess* g)
{
    return g && g->longest != -1 && g->integerDigits != -1 && g->decimalDigits != -1 && g->mode != -1;
}

// Clears the guess but keeps its units, which are passed by value and so are read before the
// clearing. The session may be null; otherwise its path must be set before the pass, since
// recorded sub-files are paired with it.
int GbrGuess_FirstPass(GbrGuessSession* s, const char* path, FormatGuess* g)
{
    GbrGuess_Reset(g, g->units);
    if (s)
        s->scanningPath = path ? path : "";
    return passOne(s, path, g);
}

// Only cancelling stops the sequence early. A kGuessNot from a pass is not final, since the second
// pass also returns it when it has nothing to measure; whether the guess is complete decides the
// answer.
int GbrGuess_File(GbrGuessSession* s, const char* path, FormatGuess* g)
{
    int r = GbrGuess_FirstPass(s, path, g);
    if (r == kGuessCancelled)
        return r;
    if (!GbrGuess_IsComplete(g)) {
        if (s && s->cancelled && s->cancelled())
            return kGuessCancelled;
        if (passTwo(s, path, g) == kGuessCancelled)
            return kGuessCancelled;
    }
    if (!GbrGuess_IsComplete(g)) {
        if (s && s->cancelled && s->cancelled())
            return kGuessCancelled;
        if (passThree(s, path, g) == kGuessCancelled)
            return kGuessCancelled;
    }
    return GbrGuess_IsComplete(g) ? kGuessDone : kGuessNot;
}

int GbrGuess_NcFile(GbrGuessSession* s, const char* path, FormatGuess* g)
{
    // Both values are the caller's to set and must survive the reset, because coordinateValue pads
    // the texts by trailing.
    const int32_t trailing = g->trailing, units = g->units;
    GbrGuess_Reset(g, units);
    g->trailing = trailing;
    GuessScanner sc(s, g);
    if (!sc.Open(path))
        return kGuessNot;
    for (;;) {
        const int kind = sc.ReadLine();
        if (kind == kBlockEnd)
            break;
        if (kind == kBlockTooLong)
            return kGuessNot;
        // A reference, so X and Y last from line to line: "X100Y200" followed by "Y300" gives the
        // points (100, 200) and (100, 300), the second with an X step of 0.
        GbrGuessBlock& b = g->current;
        Word w;
        // Reading stops at the first other letter, so a line that starts with a tool or a command
        // adds no point.
        while (sc.NextWord(&w) && (w.letter == 'X' || w.letter == 'Y')) {
            const int64_t v = coordinateValue(g, w);
            if (w.letter == 'X')
                b.x = b.xStep = v;
            else
                b.y = b.yStep = v;
            b.d = 3;
        }
        if (b.d == 3) {
            addPoint(g, b);
            countSample(g);
        }
        // Here d just marks that the line had a coordinate, so it is cleared before the next line.
        b.d = -1;
        b.xStep = b.yStep = 0;
    }
    if (sc.Cancelled())
        return kGuessCancelled;
    GbrGuess_Decide(s, g);
    return GbrGuess_IsComplete(g) ? kGuessDone : kGuessNot;
}

void GbrGuess_ResetBest(GbrGuessSession* s)
{
    s->best = FormatGuess();
    s->bestCount = 0;
    s->haveBest = false;
}

// Returns 0 when a complete best guess exists and 1 when not. The outputs are filled in either
// case, so the result must be checked before they are used.
int GbrGuess_Best(const GbrGuessSession* s, FormatGuess* out, double* count)
{
    if (out)
        *out = s->best;
    if (count)
        *count = s->bestCount;
    return s->haveBest && GbrGuess_IsComplete(&s->best) ? 0 : 1;
}

// Gives other code the passes' own reading of a coordinate text, including its changes to longest
// and longestValue. A null text has the value 0.
int64_t GbrGuess_CoordinateValue(FormatGuess* g, const char* text)
{
    Word w;
    w.letter = 'X';
    w.number = text ? text : "";
    return coordinateValue(g, w);
}
