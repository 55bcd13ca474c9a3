// Making a value and putting it into a form in one step, and windows over a text.
#include <algorithm>
#include <cstring>
#include <string>

#include "tessel/fds_internal.h"

namespace {

// The callers pass a create call as rc, so the value is made before this body runs. A nonzero rc
// goes back unchanged and the form is not touched. On success out is read as an array of one
// entity, the value just created.
int insert(FdsValue form, uint16_t position, int rc, FdsValue* out) {
    return rc ? rc : FDSformAddEntities(form, position, 1, out);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Unit 0 does not get here: FDSstringChunkUpdate deals with bytes before it looks for separators.
bool isSeparator(char c, int unit) { return unit == 1 ? isSpace(c) : unit == 2 ? c == '\n' : c == ','; }

} // namespace

int FDSintAdd(FdsValue form, uint16_t position, int32_t value, FdsValue* out) {
    return insert(form, position, FDSintCreate(value, out), out);
}

int FDSrealAdd(FdsValue form, uint16_t position, double value, FdsValue* out) {
    return insert(form, position, FDSrealCreate(value, out), out);
}

int FDSstringAdd(FdsValue form, uint16_t position, const char* text, FdsValue* out) {
    return insert(form, position, FDSstringCreate(text, out), out);
}

int FDSidentAdd(FdsValue form, uint16_t position, const char* text, FdsValue* out) {
    return insert(form, position, FDSidentCreate(text, out), out);
}

int FDSpointAdd(FdsValue form, uint16_t position, int32_t x, int32_t y, FdsValue* out) {
    return insert(form, position, FDSpointCreate(x, y, out), out);
}

// The buffer is emptied before any check, so each later return leaves a terminated string. With
// "abcdef", length 10, offset 4 and size 8, n is min(10, 7, 2) = 2 and the buffer gets "ef".
void FDSstringGetChunk(FdsValue v, int32_t length, int32_t offset, char* buffer, int size) {
    if (size <= 0) return;
    buffer[0] = 0;
    const char* text = FDSstringGetPtrValue(v);
    if (!text) return;
    int32_t total = static_cast<int32_t>(strlen(text));
    if (offset < 0 || offset > total || length < 0) return;
    int32_t n = std::min({length, size - 1, total - offset});
    memcpy(buffer, text + offset, static_cast<size_t>(n));
    buffer[n] = 0;
}

// A new value whose text has length bytes from the offset replaced; a string stays a string,
// anything else becomes an identifier.
int FDSstringChunkCreate(FdsValue v, int32_t length, int32_t offset, const char* replacement, FdsValue* out) {
    *out = 0;
    const char* text = FDSstringGetPtrValue(v);
    if (!text) return FDSerror("FDSstringChunkCreate", FDS_EBADSTRING);
    std::string s = text;
    // The sum is taken in size_t because two large int32_t values could overflow their own type.
    // An offset at the end with length 0 passes and appends the replacement.
    if (offset < 0 || length < 0 || static_cast<size_t>(offset) + static_cast<size_t>(length) > s.size())
        return FDSerror("FDSstringChunkCreate", FDS_EBADPOS);
    s.replace(static_cast<size_t>(offset), static_cast<size_t>(length), replacement);
    return FdsKindOf(v) == FDS_STRING ? FDSstringCreate(s.c_str(), out) : FDSidentCreate(s.c_str(), out);
}

// Moves the window (offset, length) to its n-th item (1 the first) and count items on: bytes for
// unit 0, words for 1, lines for 2, comma fields otherwise.
int FDSstringChunkUpdate(FdsValue v, int32_t* length, int32_t* offset, int unit, int32_t count, int32_t n) {
    if (!FdsIsValue(v)) return 0;
    const char* text = FDSstringGetPtrValue(v);
    if (!text) return FDSerror("FDSstringChunkUpdate", FDS_EBADSTRING);
    int32_t total = static_cast<int32_t>(strlen(text));
    // The window is first cut to the text, so the scans below can index up to end without testing
    // the text's length.
    int32_t start = std::clamp(*offset, 0, total);
    int32_t end = std::clamp(start + std::max(*length, 0), start, total);
    // For bytes n is the number of bytes to skip: in a window of 6 from 0, n 2 and count 3 give
    // offset 2 and length 3.
    if (unit == 0) {
        int32_t from = std::min(start + std::max(n, 0), end);
        *offset = from;
        *length = std::min(std::max(count, 0), end - from);
        return 0;
    }
    // Only words skip a run of separators. Two commas or newlines in a row therefore enclose an
    // empty item.
    auto itemStart = [&](int32_t at) {
        if (unit == 1)
            while (at < end && isSpace(text[at])) ++at;
        return at;
    };
    int32_t at = itemStart(start);
    for (int32_t i = 1; i < n && at < end; ++i) {
        while (at < end && !isSeparator(text[at], unit)) ++at;
        if (at < end) at = itemStart(at + 1);
    }
    // Too few items, or n below 1, leaves an empty window at the end of the old one.
    if (at >= end || n < 1) {
        *offset = end;
        *length = 0;
        return 0;
    }
    // The window keeps the separators between its items but not the one that ends the last. In
    // "a,b,c", n 2 and count 2 start at 2 and stop at 5, giving "b,c".
    int32_t stop = at;
    for (int32_t i = 0; i < count && stop < end; ++i) {
        if (i > 0) stop = itemStart(stop + 1);
        while (stop < end && !isSeparator(text[stop], unit)) ++stop;
    }
    *offset = at;
    *length = stop - at;
    return 0;
}
