#pragma once
// IPC-D-356 feature records (317, 327 and the blind and buried vias' 307) cut into their fields,
// for the tests that hold our export beside KiCad's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace ipc356_records {

// One IPC-D-356 test record, columns 1-71 cut into its fields; numbers are read whatever their
// fill (KiCad fills with zeros, IPC-D-356 with blanks).
struct Record {
    std::string code, net, refdes, pin, plated, access, mask, span;
    long hole = -1, x = 0, y = 0, width = -1, height = -1; // -1: the field is blank
    double rotation = 0;
    std::string text() const
    {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s %s-%s D%ld%s A%s %ld,%ld X%ld Y%ld R%.0f", code.c_str(), refdes.c_str(),
            pin.c_str(), hole, plated.c_str(), access.c_str(), x, y, width, height, rotation);
        return buf;
    }
};

inline std::string field(const std::string& line, size_t first, size_t last)
{
    if (line.size() < first)
        return "";
    std::string f = line.substr(first - 1, last - first + 1);
    while (!f.empty() && f.back() == ' ')
        f.pop_back();
    while (!f.empty() && f.front() == ' ')
        f.erase(f.begin());
    return f;
}

inline long number(const std::string& f)
{
    return f.find_first_of("0123456789") == std::string::npos ? -1 : std::atol(f.c_str());
}

// A position: the sign column, then six digit columns.
inline long position(const std::string& line, size_t sign)
{
    const long v = number(field(line, sign + 1, sign + 6));
    return line[sign - 1] == '-' ? -v : v;
}

inline std::vector<Record> records(const std::string& text)
{
    std::vector<Record> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 57 || (line.compare(0, 3, "317") != 0 && line.compare(0, 3, "327") != 0 && line.compare(0, 3, "307") != 0))
            continue;
        line.resize(std::max<size_t>(line.size(), 80), ' ');
        Record r;
        r.code = line.substr(0, 3);
        r.net = field(line, 4, 17);
        r.refdes = field(line, 21, 26);
        r.pin = field(line, 28, 31);
        if (line[32] == 'D')
            r.hole = number(field(line, 34, 37));
        r.plated = field(line, 38, 38);
        r.access = field(line, 39, 41);
        // The solder-mask digit: KiCad puts "S" in column 72, we in column 73.
        r.mask = line[71] == 'S' ? field(line, 73, 73) : line[72] == 'S' ? field(line, 74, 74) : "";
        r.x = position(line, 43);
        r.y = position(line, 51);
        r.span = field(line, 75, 80);
        if (line[57] == 'X')
            r.width = number(field(line, 59, 62));
        if (line[62] == 'Y')
            r.height = number(field(line, 64, 67));
        if (line[67] == 'R')
            r.rotation = double(number(field(line, 69, 71)));
        if (r.net == "N/C" || r.net.empty())
            continue;
        out.push_back(r);
    }
    return out;
}

} // namespace ipc356_records
