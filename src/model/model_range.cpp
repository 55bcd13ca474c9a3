// The range texts of number switches.
#include "model/model_range.h"

#include <cctype>
#include <cstring>

#include "model/aperture_base.h"

namespace {

constexpr int32_t kNumberCap = 1000000000; // digits beyond this saturate: any such number is out of range
constexpr int32_t kDcodeRangeEnd = 9989;   // the open range end of a D-code text ("10:,")

// The switches a text sets: D-code texts map numbers through the D-code numbering, the others use
// the number as the index.
struct Switches {
    uint8_t* on;
    int32_t count;
    bool dcodes;

    int32_t indexOf(int32_t n) const { return dcodes ? ApBase_DcodeNumberToIndex(n) : n; }
    int32_t lastNumber() const { return dcodes ? ApBase_DcodeIndexToNumber(count - 1) : count - 1; }
    void all(int value) const { std::memset(on, value, size_t(count)); }

    void single(int32_t n, bool include) const
    {
        int32_t index = indexOf(n);
        if (index >= count) {
            all(1);
            return;
        }
        if (n == 0) {
            all(include ? 1 : 0);
            return;
        }
        if (index >= 0)
            on[index] = include ? 1 : 0;
    }

    void range(int32_t a, int32_t b, bool include) const
    {
        if (indexOf(a) >= count || (dcodes && a > lastNumber()))
            return;
        if (indexOf(b) >= count || (dcodes && b > lastNumber()))
            b = lastNumber();
        if (b < a) {
            single(a, include);
            single(b, include);
            return;
        }
        for (int32_t n = a; n <= b; ++n) {
            int32_t index = indexOf(n);
            if (index >= 0 && index < count)
                on[index] = include ? 1 : 0;
        }
    }
};

enum class State { Start, Between, Number, AfterColon, RangeEnd };

bool blank(const char* text)
{
    if (!text)
        return true;
    for (const char* p = text; *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

int32_t appendDigit(int32_t n, char c)
{
    int64_t v = int64_t(n) * 10 + (c - '0');
    return v > kNumberCap ? kNumberCap : int32_t(v);
}

// The state machine of the range syntax, fed one character at a time ('\0' ends the text). An
// item is an exclude when a '-' stands directly before it.
class RangeParser {
public:
    explicit RangeParser(const Switches& s) : s_(s) {}

    void feed(char c)
    {
        bool digit = c >= '0' && c <= '9';
        switch (state_) {
        case State::Start: start(c, digit); break;
        case State::Between: between(c, digit); break;
        case State::Number: inNumber(c, digit); break;
        case State::AfterColon: afterColon(c, digit); break;
        case State::RangeEnd: inRangeEnd(c, digit); break;
        }
    }

private:
    void begin(char c, bool digit, bool include)
    {
        include_ = include;
        number_ = digit ? c - '0' : 0;
        digits_ = digit;
        state_ = State::Number;
    }
    void commit()
    {
        if (digits_)
            s_.single(number_, include_);
    }
    void start(char c, bool digit)
    {
        // The first item decides the default: a number starts from all off, a '-' from all on.
        if (digit || c == '-') {
            s_.all(digit ? 0 : 1);
            begin(c, digit, digit);
        } else if (!c) {
            s_.all(1);
        }
    }
    void between(char c, bool digit)
    {
        if (digit || c == '-')
            begin(c, digit, digit);
    }
    void inNumber(char c, bool digit)
    {
        if (digit) {
            number_ = appendDigit(number_, c);
            digits_ = true;
        } else if (c == '-') {
            commit();
            begin(c, false, false);
        } else if (c == ':' && digits_) {
            start_ = number_;
            state_ = State::AfterColon;
        } else if (c != ':') {
            commit();
            state_ = State::Between;
        }
    }
    void afterColon(char c, bool digit)
    {
        if (digit) {
            number_ = c - '0';
            state_ = State::RangeEnd;
        } else if (c == ',') {
            s_.range(start_, s_.dcodes ? kDcodeRangeEnd : s_.count - 1, include_);
            state_ = State::Between;
        } else if (!c) {
            s_.single(start_, include_);
        }
    }
    void inRangeEnd(char c, bool digit)
    {
        if (digit) {
            number_ = appendDigit(number_, c);
            return;
        }
        s_.range(start_, number_, include_);
        if (c == '-')
            begin(c, false, false);
        else
            state_ = State::Between;
    }

    const Switches& s_;
    State state_ = State::Start;
    bool include_ = true;
    bool digits_ = false;
    int32_t number_ = 0;
    int32_t start_ = 0;
};

// 0 for an accepted text, 1 for a bad one (every switch then on).
int parseRange(const Switches& s, const char* text)
{
    if (blank(text)) {
        s.all(1);
        return 0;
    }
    RangeParser parser(s);
    for (const char* p = text;; ++p) {
        char c = *p;
        if (c && !(c >= '0' && c <= '9') && c != '-' && c != ',' && c != ' ' && c != ':') {
            s.all(1);
            return 1;
        }
        parser.feed(c);
        if (!c)
            return 0;
    }
}

} // namespace

int Model_ParseRangeText(uint8_t* switches, int32_t count, bool dcodeNumbering, const char* text)
{
    if (!switches || count <= 0)
        return 0;
    return parseRange(Switches{switches, count, dcodeNumbering}, text);
}
