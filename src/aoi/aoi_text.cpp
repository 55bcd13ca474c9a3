// AOI number texts and buffer helpers.
#include "aoi/aoi_text.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

size_t AoiStr_Copy(char* field, size_t size, const char* text)
{
    if (!field || !text || size == 0)
        return 0;
    // One byte stays reserved for the terminator: "abcdef" into a field of 4 stores "abc" and
    // returns 4.
    size_t n = strnlen(text, size - 1);
    memcpy(field, text, n);
    field[n] = '\0';
    return n + 1;
}

void AoiStr_CutAtDot(char* text)
{
    if (char* dot = text ? strchr(text, '.') : nullptr)
        *dot = '\0';
}

int32_t AoiText_ToInt(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t')
        text++;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        text++;
    int64_t value = 0;
    // Once the value passes INT32_MAX it stops growing while the remaining digits are still
    // skipped, so the 64-bit sum cannot overflow however long the text is. "-2147483648" passes
    // the limit at its last digit and still comes out exact after the sign and the clamp.
    for (; isdigit(static_cast<unsigned char>(*text)); text++)
        value = value > INT32_MAX ? value : value * 10 + (*text - '0');
    value = negative ? -value : value;
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : value);
}

double AoiText_ToReal(const char* text)
{
    return text ? strtod(text, nullptr) : 0.0;
}

GeomPoint AoiText_ToPoint(const char* text)
{
    if (!text)
        return {0, 0};
    const int32_t x = AoiText_ToInt(text);
    const char* comma = strchr(text, ',');
    if (!comma)
        return {x, x};
    // "5," gives {5, 5} because nothing follows the comma, while "5,x" gives {5, 0}.
    return {x, comma[1] ? AoiText_ToInt(comma + 1) : x};
}

Box AoiText_ToBox(const char* text)
{
    int32_t v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && text; i++) {
        v[i] = AoiText_ToInt(text);
        // A missing comma makes text null, which ends the loop and leaves the remaining numbers at
        // 0: "1,2" gives 1, 2, 0, 0.
        text = strchr(text, ',');
        if (text)
            text++;
    }
    return {v[0], v[1], v[2], v[3]};
}

namespace {

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Splits at commas into exactly n strict integers.
bool parseInts(const std::string& text, int32_t* out, int n)
{
    size_t at = 0;
    for (int i = 0; i < n; i++) {
        const size_t comma = text.find(',', at);
        // A comma must follow each part but the last. With n = 2, "1" fails at the first part and
        // "1,2,3" at the second.
        if ((comma == std::string::npos) != (i == n - 1))
            return false;
        if (!AoiText_ParseInt(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at), &out[i]))
            return false;
        // After the last part comma is npos and the sum wraps to 0, but the loop ends before it is
        // used.
        at = comma + 1;
    }
    return true;
}

} // namespace

bool AoiText_ParseInt(const std::string& text, int32_t* out)
{
    const std::string t = trimmed(text);
    // The longest plain 32-bit value, a sign and ten digits, takes 11 characters.
    if (t.empty() || t.size() > 12)
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = strtoll(t.c_str(), &end, 10);
    // strtoll stops at the first character it cannot use, so "12x" and a lone "-" leave *end
    // non-zero. The result is stored only after these tests, so a refused text leaves *out as it
    // was.
    if (errno || *end || !(isdigit(static_cast<unsigned char>(t.back()))) || v < INT32_MIN || v > INT32_MAX)
        return false;
    *out = static_cast<int32_t>(v);
    return true;
}

bool AoiText_ParseReal(const std::string& text, double* out)
{
    const std::string t = trimmed(text);
    // strtod alone would also take "inf", "nan", hexadecimal and exponent forms. The character set
    // shuts them out, so "1e5" is refused.
    if (t.empty() || t.size() > 40 || t.find_first_not_of("+-.0123456789") != std::string::npos)
        return false;
    char* end = nullptr;
    const double v = strtod(t.c_str(), &end);
    // "1.2.3" passes the character set but stops at the second dot and fails here.
    if (*end || v > 1e30 || v < -1e30)
        return false;
    *out = v;
    return true;
}

bool AoiText_ParsePoint(const std::string& text, GeomPoint* out)
{
    // Parsed into a local array because parseInts may fill some parts before it fails; *out
    // changes only on success.
    int32_t v[2];
    if (!parseInts(text, v, 2))
        return false;
    *out = {v[0], v[1]};
    return true;
}

bool AoiText_ParseBox(const std::string& text, Box* out)
{
    int32_t v[4];
    if (!parseInts(text, v, 4))
        return false;
    *out = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string AoiText_FromInt(int64_t value) { return std::to_string(value); }

std::string AoiText_FromFloat(float value) { return AoiText_FromDouble(static_cast<double>(value)); }

std::string AoiText_FromDouble(double value)
{
    char buffer[64];
    // Six decimals are written, so 1.5 becomes "1.500000" and anything smaller than half a
    // millionth reads back as zero.
    snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

std::string AoiText_FromPoint(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

std::string AoiText_FromBox(const Box& b)
{
    // Same order as AoiText_ToBox and AoiText_ParseBox read, so the text gives the same box again.
    return std::to_string(b.xmin) + "," + std::to_string(b.ymax) + "," + std::to_string(b.xmax) + "," +
           std::to_string(b.ymin);
}

// Tests characters, not form: "1.2.3", "1 2" and a lone "-" pass too.
int AoiText_IsNumber(const char* text)
{
    if (!text)
        return 0;
    if (*text == '+' || *text == '-')
        text++;
    for (; *text; text++)
        if (!isdigit(static_cast<unsigned char>(*text)) && *text != '.' && *text != ' ')
            return 0;
    return 1;
}

int AoiText_IsReal(const char* text) { return AoiText_IsNumber(text); }

int AoiText_IsNonNegReal(const char* text) { return AoiText_IsNumber(text) && AoiText_ToReal(text) >= 0.0; }

int AoiText_IsNonNegInt(const char* text) { return AoiText_IsNumber(text) && AoiText_ToInt(text) >= 0; }

Box AoiBox_FromCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // Corners (10,5) and (2,9) give xmin 2, ymax 9, xmax 10, ymin 5.
    Box b{x1 < x2 ? x1 : x2, y1 > y2 ? y1 : y2, x1 < x2 ? x2 : x1, y1 > y2 ? y2 : y1};
    // A box without width loses its position as well: corners (7,1) and (7,4) give x 0 to 0, with
    // y still 1 to 4.
    if (x1 == x2)
        b.xmin = b.xmax = 0;
    if (y1 == y2)
        b.ymin = b.ymax = 0;
    return b;
}
