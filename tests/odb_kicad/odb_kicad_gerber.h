/*
 * Reduces Gerber or Excellon text to plain lists and totals that a test can compare with other
 * data. Gerber text is cut into percent-delimited blocks, which set apertures, polarity and scale,
 * and star-terminated words, which move the point, select an aperture, flash, draw or trace
 * regions. Position, aperture, interpolation and polarity stay in force from one word to the next,
 * so words must be handled in file order. Excellon goes line by line, with tools defined before
 * the lone percent line and hits after it.
 */
#pragma once
// What the re-import check needs of KiCad's own Gerber and Excellon files, read here on their own
// terms: every flash with its aperture, the count of draws, the area of the regions, every drill
// hit with its tool's diameter. Coordinates in our units (500,000 per mm).
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/text_file.h"

namespace odbkicad {

constexpr double kUnitsPerMm = 500'000.0;

struct Aperture {
    char shape = 0; // C, R, O, P or M (a macro)
    double a = 0, b = 0; // mm
};

struct Flash {
    int64_t x = 0, y = 0;
    Aperture ap;
};

struct GerberLayer {
    std::vector<Flash> flashes;
    int draws = 0; // a full circle counts twice
    double regionArea = 0; // units squared, dark minus clear
    double regionPerimeter = 0; // units
};

// The absolute value makes the direction of travel irrelevant. The closing edge is added here, and
// a repeated first point adds nothing: (0,0), (2,0), (2,2), (0,2) gives 8 / 2 = 4 either way.
inline double shoelace(const std::vector<std::pair<double, double>>& pts)
{
    double twice = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        twice += pts[i].first * pts[i + 1].second - pts[i + 1].first * pts[i].second;
    if (pts.size() > 2)
        twice += pts.back().first * pts.front().second - pts.front().first * pts.back().second;
    return std::fabs(twice) / 2;
}

struct GerberReader {
    GerberLayer out;
    std::map<int, Aperture> apertures;
    Aperture current;
    // Six decimals are implied, so X1500000 is 1.5 mm, or 750,000 units.
    double scale = 1e-6 * kUnitsPerMm; // X46 in mm
    double x = 0, y = 0;
    bool region = false, clear = false, circular = false;
    std::vector<std::pair<double, double>> contour;
    double regionSum = 0;

    // Adds the traced contour to the region's sum and empties it for the next. The perimeter
    // covers only edges between listed points, so the closing edge counts when the contour ends on
    // its starting point. An empty contour adds nothing.
    void closeContour()
    {
        regionSum += shoelace(contour);
        for (size_t i = 1; i < contour.size(); ++i)
            out.regionPerimeter += std::hypot(contour[i].first - contour[i - 1].first,
                                              contour[i].second - contour[i - 1].second);
        contour.clear();
    }

    void extended(const std::string& block)
    {
        if (block.rfind("ADD", 0) == 0) {
            size_t end = 3;
            while (end < block.size() && std::isdigit(static_cast<unsigned char>(block[end])))
                ++end;
            Aperture ap;
            std::string rest = block.substr(end);
            size_t comma = rest.find(',');
            std::string name = rest.substr(0, comma);
            // One-letter names are the standard shapes; a longer name is a macro, whose parameters
            // are not read as sizes. "ADD11R,1.2X0.8" gives R with a = 1.2 and b = 0.8, while
            // "ADD10C,0.5" has no X and gets 0.5 for both.
            ap.shape = name.size() == 1 ? name[0] : 'M';
            if (comma != std::string::npos && ap.shape != 'M') {
                ap.a = std::atof(rest.c_str() + comma + 1);
                size_t xpos = rest.find('X', comma);
                ap.b = xpos == std::string::npos ? ap.a : std::atof(rest.c_str() + xpos + 1);
            }
            apertures[std::atoi(block.c_str() + 3)] = ap;
        } else if (block.rfind("LPC", 0) == 0) {
            clear = true;
        } else if (block.rfind("LPD", 0) == 0) {
            clear = false;
        } else if (block.rfind("MOIN", 0) == 0) {
            scale = 1e-6 * 25.4 * kUnitsPerMm;
        }
    }

    // Leaves the value alone when the letter is absent, so the caller keeps the old coordinate:
    // after X100Y200, a bare X300 still has the earlier Y.
    static bool field(const std::string& word, char letter, double* value)
    {
        size_t at = word.find(letter);
        if (at == std::string::npos)
            return false;
        *value = std::atof(word.c_str() + at + 1);
        return true;
    }

    void word(const std::string& w)
    {
        // Must come first: a comment's free text may contain letters and codes that the searches
        // below would take for commands.
        if (w.rfind("G04", 0) == 0)
            return;
        if (w.find("G36") != std::string::npos) {
            region = true, regionSum = 0;
            return;
        }
        if (w.find("G37") != std::string::npos) {
            closeContour();
            // Polarity is applied once, to the whole region, as it stands when the region ends.
            out.regionArea += clear ? -regionSum : regionSum;
            region = false;
            return;
        }
        if (w.find("G01") != std::string::npos)
            circular = false;
        if (w.find("G02") != std::string::npos || w.find("G03") != std::string::npos)
            circular = true;
        // The starting point is kept because an arc that ends where it began is a full circle.
        double v, fromX = x, fromY = y;
        if (field(w, 'X', &v))
            x = v * scale;
        if (field(w, 'Y', &v))
            y = v * scale;
        size_t d = w.rfind('D');
        if (d == std::string::npos)
            return;
        int code = std::atoi(w.c_str() + d + 1);
        // Codes from 10 up select an aperture; lower ones are operations. A code with no
        // definition yields an aperture with shape 0.
        if (code >= 10) {
            current = apertures[code];
        } else if (code == 3) {
            out.flashes.push_back({std::llround(x), std::llround(y), current});
        } else if (code == 1) {
            // A full circle is written as its two halves.
            if (region)
                contour.push_back({x, y});
            else
                out.draws += circular && x == fromX && y == fromY ? 2 : 1;
        } else if (code == 2 && region) {
            // A move inside a region ends one contour and starts another; before the first contour
            // there is nothing to close.
            closeContour();
            contour.push_back({x, y});
        }
    }

    void read(const std::string& text)
    {
        // Line breaks carry no meaning in Gerber, so removing them rejoins commands that were
        // wrapped.
        std::string clean;
        for (char c : text)
            if (c != '\n' && c != '\r')
                clean += c;
        size_t at = 0;
        while (at < clean.size()) {
            if (clean[at] == '%') {
                size_t end = clean.find('%', at + 1);
                // Without a closing percent sign the length is larger than what remains, so substr
                // takes the rest of the text and the loop then ends.
                std::string block = clean.substr(at + 1, end - at - 1);
                if (!block.empty() && block.back() == '*')
                    block.pop_back();
                extended(block);
                at = end == std::string::npos ? clean.size() : end + 1;
            } else {
                size_t end = clean.find('*', at);
                word(clean.substr(at, end - at));
                at = end == std::string::npos ? clean.size() : end + 1;
            }
        }
    }
};

inline GerberLayer readGerber(const std::string& path)
{
    GerberReader r;
    r.read(Test_ReadFile(path));
    return r.out;
}

struct Hit {
    int64_t x = 0, y = 0;
    double diameter = 0; // mm
};

// KiCad's decimal Excellon (METRIC, FMAT,2): tools "T<n>C<d>", hits "X<x>Y<y>" after a "T<n>".
inline std::vector<Hit> readExcellon(const std::string& path)
{
    std::vector<Hit> hits;
    std::map<int, double> tools;
    double diameter = 0;
    bool body = false;
    std::string text = Test_ReadFile(path);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (line == "%")
            body = true;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == 'T') {
            int number = std::atoi(line.c_str() + 1);
            size_t c = line.find('C');
            // Before the percent line "T1C0.8" defines a tool; in the body "T1" selects it for the
            // hits that follow.
            if (!body && c != std::string::npos)
                tools[number] = std::atof(line.c_str() + c + 1);
            else
                diameter = tools[number];
        } else if (body && line[0] == 'X') {
            double x = std::atof(line.c_str() + 1);
            size_t y = line.find('Y');
            // Decimal millimetres become whole units: X12.5Y-3.25 is stored as 6,250,000 and
            // -1,625,000.
            hits.push_back({std::llround(x * kUnitsPerMm), std::llround(std::atof(line.c_str() + y + 1) * kUnitsPerMm),
                            diameter});
        }
    }
    return hits;
}

} // namespace odbkicad
