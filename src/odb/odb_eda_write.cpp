// The EDA data file: its text from the records.
#include <cstdio>

#include "odb/odb_eda.h"
#include "odb/odb_text.h"

namespace {

// The leading space is part of the result, and an empty name is written as a pair of quotes so
// that the numbers after it keep their field positions.
std::string name(const std::string& n)
{
    return n.empty() ? " \"\"" : " " + n;
}

void writeFids(std::string& out, const std::vector<OdbFid>& fids)
{
    for (const OdbFid& f : fids) {
        out += "FID ";
        // The letter is picked by the enum's value, so the order of OdbFidType has to match this
        // string: value 1 writes L.
        out += "CLH"[static_cast<int>(f.type)];
        out += " " + std::to_string(f.layer) + " " + std::to_string(f.feature) + "\n";
    }
}

void writeProperties(std::string& out, const std::vector<std::string>& properties)
{
    for (const std::string& p : properties)
        out += "PRP " + p + "\n";
}

void writeSubnet(std::string& out, const OdbSubnet& s)
{
    switch (s.kind) {
    case OdbSubnetKind::Toeprint:
        out += std::string("SNT TOP ") + (s.top ? "T " : "B ") + std::to_string(s.component) + " " +
               std::to_string(s.toeprint) + "\n";
        break;
    case OdbSubnetKind::Via: out += "SNT VIA\n"; break;
    case OdbSubnetKind::Trace: out += "SNT TRC\n"; break;
    case OdbSubnetKind::Plane:
        // The remainders keep the indexes inside the letter strings: fill 4 writes H, cutout 5
        // writes R. No space is added before the size, so Odb_FieldFixed4 has to supply it, as
        // everywhere in these writers.
        out += std::string("SNT PLN ") + "SHO"[s.fill % 3] + " " + "CROE"[s.cutout % 4] +
               Odb_FieldFixed4(s.fillSize) + "\n";
        break;
    }
    // FID lines carry no sub-net number; they belong to the SNT line above them, so they must
    // follow it directly.
    writeFids(out, s.fids);
}

void writeOutlines(std::string& out, const std::vector<OdbOutline>& outlines)
{
    // Indexed by OdbOutlineKind, so both orders have to change together.
    static const char* const kKeys[] = {"CR", "SQ", "RC", "CT"};
    for (const OdbOutline& o : outlines) {
        out += kKeys[static_cast<int>(o.kind)];
        if (o.kind != OdbOutlineKind::Contour) {
            // A rectangle has four numbers, a circle or square three.
            for (int i = 0; i < (o.kind == OdbOutlineKind::Rect ? 4 : 3); ++i)
                out += Odb_FieldFixed4(o.values[i]);
            out += "\n";
            continue;
        }
        // A contour's key stands alone on its line; its own lines follow, each with its numbers
        // and an optional letter, until CE closes it.
        out += "\n";
        for (const OdbContourLine& l : o.contour) {
            out += l.key;
            for (double v : l.numbers)
                out += Odb_FieldFixed4(v);
            if (l.letter)
                out += std::string(" ") + l.letter;
            out += "\n";
        }
        out += "CE\n";
    }
}

// Outline lines do not name their owner, position alone tells it. The package's outlines therefore
// come before the first PIN line, and each pin's directly after its own; written later, the
// package's would read as the last pin's.
void writePackage(std::string& out, const OdbEdaPackage& p)
{
    out += "PKG" + name(p.name) + Odb_FieldFixed4(p.pitch) + Odb_FieldFixed4(p.xmin) + Odb_FieldFixed4(p.ymin) +
           Odb_FieldFixed4(p.xmax) + Odb_FieldFixed4(p.ymax) + "\n";
    writeOutlines(out, p.outlines);
    writeProperties(out, p.properties);
    for (const OdbEdaPin& pin : p.pins) {
        out += "PIN" + name(pin.name) + " " + "TBS"[static_cast<int>(pin.type) % 3] + Odb_FieldFixed4(pin.x) +
               Odb_FieldFixed4(pin.y) + Odb_FieldFixed4(pin.finishedHole);
        // A blank or zero character is left out together with its space.
        for (char c : {pin.electrical, pin.mount}) {
            if (c != ' ' && c != 0)
                out += std::string(" ") + c;
        }
        out += "\n";
        writeOutlines(out, pin.outlines);
    }
}

} // namespace

std::string Odb_EdaDataText(const OdbEdaFile& file, std::time_t now)
{
    char date[32] = "";
    std::tm local{};
    // If the time cannot be converted, the date stays empty and the first line is just the comment
    // mark.
    if (localtime_r(&now, &local))
        std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", &local);
    std::string out = std::string("# ") + date + "\n#\nHDR " + (file.source.empty() ? "Trazel" : file.source) + "\n";
    if (!file.layers.empty()) {
        out += "LYR";
        for (const std::string& l : file.layers)
            out += " " + l;
        out += "\n#\n";
    }
    if (!file.properties.empty()) {
        writeProperties(out, file.properties);
        out += "#\n";
    }
    for (size_t i = 0; i < file.nets.size(); ++i) {
        const OdbEdaNetRecord& n = file.nets[i];
        // The number is the record's position in the list. It is only a comment in the file, but
        // references by number count the same positions, so the records must be written in list
        // order.
        out += "# NET " + std::to_string(i) + "\nNET" + name(n.name) + "\n";
        writeProperties(out, n.properties);
        for (const OdbSubnet& s : n.subnets)
            writeSubnet(out, s);
        out += "#\n";
    }
    for (size_t i = 0; i < file.packages.size(); ++i) {
        out += "# PKG " + std::to_string(i) + "\n";
        writePackage(out, file.packages[i]);
        out += "#\n";
    }
    for (size_t i = 0; i < file.groups.size(); ++i) {
        out += "# FGR " + std::to_string(i) + "\nFGR TEXT\n";
        writeProperties(out, file.groups[i].properties);
        writeFids(out, file.groups[i].fids);
        out += "#\n";
    }
    return out;
}
