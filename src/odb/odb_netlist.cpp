/*
 * Turns netlist text into names and points, and back into text. The first record line is taken as
 * the header; each later one is a name line if it starts with "$" and otherwise a point. Names are
 * collected by serial and placed in the table only after the last line, when their count is known.
 * Errors go to the optional log under the current line number and do not stop the parse. Writer
 * and reader share the radius limit that decides whether a point carries width and height.
 */
#include "odb/odb_netlist.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "odb/odb_string.h"
#include "odb/odb_text.h"

namespace {

constexpr double kRoundLimit = 0.000001; // a smaller radius is a rectangular point

struct Reader {
    OdbErrorLog* log;
    long line = 0;
    void Error(int number, const std::string& word = {}) const
    {
        if (log)
            log->AddError(line, Msg_GetText(kOdbMsgFont, number) + (word.empty() ? "" : " " + word.substr(0, 40)));
    }
};

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The index of the word's first letter (case ignored) in `letters`; -1 when none.
int letterIndex(const std::string& word, const char* letters)
{
    // Only one-letter words match, so "top" is no side. The letters have to be given in lower
    // case, and their order fixes the meaning of the index: "tdb" follows OdbNetSide, "ecps" the
    // exposure codes.
    if (word.size() != 1)
        return -1;
    for (int i = 0; letters[i]; ++i) {
        if (std::tolower(static_cast<unsigned char>(word[0])) == letters[i])
            return i;
    }
    return -1;
}

// Moves *at and sets *value only on success, so after a failure *at still points at the word that
// did not fit. Infinities and NaN are refused.
bool readNumber(const std::vector<std::string>& w, size_t* at, double* value)
{
    double v = 0;
    if (*at >= w.size() || !Odb_ParseDouble(w[*at], &v) || !std::isfinite(v))
        return false;
    *value = v, ++*at;
    return true;
}

void readHeader(const Reader& r, const std::vector<std::string>& w, OdbNetlistFile& n)
{
    if (w.empty() || w[0] != "H")
        return r.Error(11);
    for (size_t i = 1; i < w.size(); ++i) {
        bool* flag = Odb_EqualsNoCase(w[i], "optimize") ? &n.optimize : Odb_EqualsNoCase(w[i], "staggered") ? &n.staggered : nullptr;
        // "ny" gives 0 for n and 1 for y; a missing or different word gives -1. The pairs may come
        // in either order, and the first bad one ends the header while flags already set stay.
        const int yn = i + 1 < w.size() ? letterIndex(w[i + 1], "ny") : -1;
        if (!flag || yn < 0)
            return r.Error(11, w[i]);
        *flag = yn == 1, ++i;
    }
}

// The flag words and "staggered x y r" and "BY=letter" after the fixed fields.
void readTail(const Reader& r, const std::vector<std::string>& w, size_t at, OdbNetlistPoint& p)
{
    // These words are matched in upper case only, unlike "staggered" and "BY". "X" sets x1 because
    // x is the coordinate.
    const std::pair<const char*, bool*> flags[] = {{"C", &p.c}, {"V", &p.v}, {"F", &p.f}, {"T", &p.t},
                                                   {"M", &p.m}, {"X", &p.x1}, {"E", &p.e}};
    while (at < w.size()) {
        const std::string& word = w[at++];
        bool known = false;
        for (const auto& [name, flag] : flags) {
            if (word == name)
                *flag = known = true;
        }
        if (known)
            continue;
        if (Odb_EqualsNoCase(word, "staggered")) {
            if (!readNumber(w, &at, &p.staggeredX) || !readNumber(w, &at, &p.staggeredY) || !readNumber(w, &at, &p.staggeredRadius))
                return r.Error(1, word);
        } else if (Odb_EqualsNoCase(word.substr(0, 2), "BY") && (word.size() == 2 || word[2] == '=')) {
            // Accepts "BY=s" as one word and "BY = s" as three; both take the letter s, index 1 in
            // "csba". "BY=" or a bare "BY" leaves the letter empty and is logged as an error,
            // which ends the tail.
            std::string letter = word.size() > 3 ? word.substr(3) : "";
            if (word.size() == 2 && at < w.size() && w[at] == "=")
                letter = ++at < w.size() ? w[at++] : "";
            const int by = letterIndex(letter, "csba");
            if (by < 0)
                return r.Error(18, word);
            p.by = by;
        } else {
            return r.Error(1, word);
        }
    }
}

OdbNetlistPoint readPoint(const Reader& r, const std::vector<std::string>& w)
{
    OdbNetlistPoint p;
    long net = 0;
    if (!Odb_ParseLong(w[0], &net))
        r.Error(4, w[0]);
    p.net = static_cast<int32_t>(net);
    size_t at = 1;
    if (!readNumber(w, &at, &p.radius) || !readNumber(w, &at, &p.x) || !readNumber(w, &at, &p.y))
        return r.Error(1), p;
    const int side = at < w.size() ? letterIndex(w[at], "tdb") : -1;
    if (side < 0)
        return r.Error(18, at < w.size() ? w[at] : ""), p;
    p.side = static_cast<OdbNetSide>(side), ++at;
    if (std::fabs(p.radius) <= kRoundLimit && (!readNumber(w, &at, &p.width) || !readNumber(w, &at, &p.height)))
        return r.Error(1), p;
    const int end = at < w.size() ? letterIndex(w[at], "me") : -1;
    const int exposure = at + 1 < w.size() ? letterIndex(w[at + 1], "ecps") : -1;
    if (end < 0 || exposure < 0)
        return r.Error(18, at < w.size() ? w[at] : ""), p;
    p.end = end == 1, p.exposure = exposure;
    readTail(r, w, at + 2, p);
    return p;
}

// "$<serial> <name>"; false when the line is no name line.
bool readName(const Reader& r, const std::string& line, std::map<long, std::pair<std::string, long>>& names)
{
    if (line.empty() || line[0] != '$')
        return false;
    const size_t blank = line.find_first_of(" \t");
    long serial = -1;
    // In "$12 GND" the blank is at 3, so the serial is the 2 characters from index 1. A bad or
    // repeated serial still returns true, otherwise the line would be parsed as a point; the first
    // name read for a serial stays.
    if (!Odb_ParseLong(line.substr(1, blank == std::string::npos ? std::string::npos : blank - 1), &serial) || serial < 0 ||
        names.count(serial))
        return r.Error(19, line), true;
    const size_t from = blank == std::string::npos ? line.size() : line.find_first_not_of(" \t", blank);
    names[serial] = {from == std::string::npos ? "" : line.substr(from), r.line};
    return true;
}

// The radius as " %.4f", unless that text would read back on the other side of the round limit
// (a radius of 0.00003 shows as 0.0000, which reads as a rectangular point): then the shortest
// text that reads back as the radius itself.
std::string radiusText(double r)
{
    std::string text = Odb_FieldFixed4(r);
    if ((std::fabs(r) <= kRoundLimit) == (std::fabs(std::strtod(text.c_str(), nullptr)) <= kRoundLimit))
        return text;
    // Index 0 holds the leading blank that Odb_FieldFixed4 would give. The rest has room for the
    // shortest form of any double, so the conversion cannot run out of space; 0.00003 becomes "
    // 3e-05".
    char shortest[40] = " ";
    const auto result = std::to_chars(shortest + 1, shortest + sizeof shortest, r);
    return std::string(shortest, static_cast<size_t>(result.ptr - shortest));
}

} // namespace

const std::string* OdbNetlistFile::NameOf(int32_t net) const
{
    return net >= 0 && static_cast<size_t>(net) < names.size() ? &names[static_cast<size_t>(net)] : nullptr;
}

OdbNetlistFile Odb_ParseNetlist(const std::string& text, OdbErrorLog* log, const std::string& shown)
{
    OdbNetlistFile n;
    if (log)
        log->BeginFile(shown);
    Reader r{log};
    std::map<long, std::pair<std::string, long>> names;
    bool first = true;
    Odb_ForEachRecordLine(text, [&](long number, const std::string& line) {
        r.line = number;
        const std::vector<std::string> w = words(line);
        if (first) {
            first = false;
            return readHeader(r, w, n);
        }
        if (!w.empty() && !readName(r, line, names))
            n.points.push_back(readPoint(r, w));
    });
    // Serials index the table; a serial past the count of names leaves a gap no point may use.
    for (const auto& [serial, entry] : names) {
        // Serials 0, 2 and 5 make a count of 3: 2 fits and leaves slot 1 empty, while 5 is logged
        // under its own line and dropped. Without this bound a single huge serial would decide the
        // size of the table.
        if (static_cast<size_t>(serial) >= names.size()) {
            r.line = entry.second, r.Error(19, "$" + std::to_string(serial));
            continue;
        }
        n.names.resize(std::max(n.names.size(), static_cast<size_t>(serial) + 1));
        n.names[static_cast<size_t>(serial)] = entry.first;
    }
    return n;
}

std::string Odb_NetlistText(const OdbNetlistFile& n)
{
    std::string out = std::string("H optimize ") + (n.optimize ? "y" : "n") + " staggered " + (n.staggered ? "y" : "n") + "\n";
    for (size_t i = 0; i < n.names.size(); ++i)
        out += "$" + std::to_string(i) + " " + n.names[i] + "\n";
    out += "#\n#Netlist points\n#\n";
    for (const OdbNetlistPoint& p : n.points) {
        out += std::to_string(p.net) + radiusText(p.radius) + Odb_FieldFixed4(p.x) + Odb_FieldFixed4(p.y) + " " +
               "TDB"[static_cast<int>(p.side)];
        // The same test as in readPoint; radiusText keeps the written radius on the matching side,
        // so the reader expects these two fields exactly when they are present.
        if (std::fabs(p.radius) <= kRoundLimit)
            out += Odb_FieldFixed4(p.width) + Odb_FieldFixed4(p.height);
        // The mask keeps the index within the four letters; p.side above has no such guard and
        // must be a valid OdbNetSide.
        out += std::string(p.end ? " e" : " m") + " " + "ecps"[p.exposure & 3];
        if (p.c)
            out += " C";
        out += " staggered" + Odb_FieldFixed4(p.staggeredX) + Odb_FieldFixed4(p.staggeredY) +
               Odb_FieldFixed4(p.staggeredRadius);
        if (p.v)
            out += " V";
        if (p.m || p.t)
            out += p.m ? " M" : " T";
        out += "\n";
    }
    return out;
}
