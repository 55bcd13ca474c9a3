// The EDA data file: its records read from the text.
#include "odb/odb_eda.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <sstream>

#include "core/msg_catalog.h"
#include "odb/odb_string.h"
#include "odb/odb_text.h"

namespace {

constexpr int kOdbMsgEda = 811;

// What the last NET, PKG or FGR line opened. It decides where the FID, PIN, PRP and outline lines
// that follow are stored.
enum class Target : uint8_t { Header, Net, Package, Group };

// The state carried from line to line while the file is read. Records refer to what came before
// them, so the lines must be fed in file order, with the line number set before each one for the
// log.
struct Reader {
    OdbEdaFile& file;
    OdbErrorLog* log;
    long line = 0;
    double scale = 1; // file units to inches
    Target target = Target::Header;
    // An index rather than a pointer, because the vector of sub-nets may move its elements as it
    // grows. The same holds for the pin index below.
    long subnet = -1;  // of the last net; -1 none
    bool dropFids = false; // after a sub-net of an unknown type
    long pin = -1;     // of the last package; -1: outlines are the package's
    // The open contour between CT and CE, null otherwise. It points into a vector of outlines, so
    // it must be cleared before another outline is added to that vector; readLine does this when a
    // record line arrives.
    OdbOutline* contour = nullptr;

    void error(const std::string& text)
    {
        if (log)
            log->AddError(line, text);
    }
    void error(int module, int number) { error(Msg_GetText(module, number)); }
    void errorWord(int number, const std::string& word) { error(std::string(Msg_GetText(kOdbMsgEda, number)) + " " + word); }

    // A missing or bad field is logged and read as 0, so the record is still kept. The limit of
    // 1e9 applies to the number as written, before the scale turns it into inches.
    double number(const std::vector<std::string>& f, size_t i, bool length = true)
    {
        double v = 0;
        if (i >= f.size())
            return error(kOdbMsgRead, 11), 0;
        if (!Odb_ParseDouble(f[i], &v) || !std::isfinite(v) || std::fabs(v) > 1e9)
            return error(kOdbMsgRead, 1), 0;
        return length ? v * scale : v;
    }
    int32_t integer(const std::vector<std::string>& f, size_t i)
    {
        long v = 0;
        if (i >= f.size())
            return error(kOdbMsgRead, 12), 0;
        // A long may be wider than 32 bits, so the range is checked before the cast.
        if (!Odb_ParseLong(f[i], &v) || v < INT32_MIN || v > INT32_MAX)
            return error(kOdbMsgRead, 2), 0;
        return static_cast<int32_t>(v);
    }
    // The position of the field's first letter in the choices; 0 (reported) when none.
    int letter(const std::vector<std::string>& f, size_t i, const char* choices)
    {
        if (i >= f.size())
            return error(kOdbMsgRead, 14), 0;
        // The cast to unsigned char is needed because toupper is undefined for negative values.
        // Lower case letters are accepted this way.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(f[i][0])));
        const char* at = f[i].size() == 1 ? std::strchr(choices, c) : nullptr;
        // strchr also finds the terminating NUL of the choices, so a NUL character in the field
        // has to be turned away separately.
        if (!at || c == 0)
            return errorWord(2, f[i]), 0;
        return static_cast<int>(at - choices);
    }

    OdbEdaNetRecord* net() { return file.nets.empty() ? nullptr : &file.nets.back(); }
    OdbEdaPackage* package() { return file.packages.empty() ? nullptr : &file.packages.back(); }
    // The list that an outline record goes to: that of the last pin once the package has one,
    // before that the package's own. Null outside a package.
    std::vector<OdbOutline>* outlines()
    {
        OdbEdaPackage* p = target == Target::Package ? package() : nullptr;
        if (!p)
            return nullptr;
        return pin >= 0 ? &p->pins[static_cast<size_t>(pin)].outlines : &p->outlines;
    }

    void readLine(const std::string& text);
    bool readRecord(const std::string& key, const std::vector<std::string>& f, const std::string& text);
    void readNet(const std::vector<std::string>& f);
    void readSubnet(const std::vector<std::string>& f);
    void readFid(const std::vector<std::string>& f);
    void readPackage(const std::vector<std::string>& f);
    void readPin(const std::vector<std::string>& f);
    bool readOutline(const std::string& key, const std::vector<std::string>& f);
    void readContourLine(const std::string& key, const std::vector<std::string>& f);
    void readProperty(const std::string& text);
};

// The fields before the attribute part, without "ID=" fields.
std::vector<std::string> fieldsOf(const std::string& text)
{
    std::vector<std::string> out;
    // Without a semicolon, find returns npos and substr keeps the whole line. Splitting at white
    // space also removes a trailing carriage return, and no field comes out empty, so f[i][0] can
    // be read for an existing field.
    std::istringstream in(text.substr(0, text.find(';')));
    for (std::string w; in >> w;) {
        if (w.rfind("ID=", 0) != 0)
            out.push_back(w);
    }
    return out;
}

// The words that end an unclosed contour. The contour's own keys (OB, OS, OC, OE, CE) are left
// out, as are unknown words, which are reported as bad contour lines.
bool isRecordWord(const std::string& key)
{
    for (const char* k : {"NET", "SNT", "FID", "PKG", "PIN", "FGR", "PRP", "LYR", "HDR", "CT", "CR", "SQ", "RC"}) {
        if (key == k)
            return true;
    }
    return false;
}

void Reader::readNet(const std::vector<std::string>& f)
{
    OdbEdaNetRecord n;
    if (f.size() > 1)
        n.name = f[1];
    else
        error(kOdbMsgRead, 14);
    file.nets.push_back(std::move(n));
    // The new net has no sub-net yet. Keeping the old index would send its first features to a
    // position taken from the previous net.
    target = Target::Net, subnet = -1, dropFids = false;
}

void Reader::readSubnet(const std::vector<std::string>& f)
{
    OdbEdaNetRecord* n = target == Target::Net ? net() : nullptr;
    if (!n)
        return error(kOdbMsgFont, 14);
    const std::string type = f.size() > 1 ? f[1] : std::string();
    OdbSubnet s;
    if (type == "TOP") {
        s.kind = OdbSubnetKind::Toeprint;
        // The position in "BT" is 1 for T. A missing or unknown letter gives 0, so the toeprint is
        // put on the bottom after the report.
        s.top = letter(f, 2, "BT") == 1;
        s.component = integer(f, 3), s.toeprint = integer(f, 4);
    } else if (type == "VIA" || type == "TRC") {
        s.kind = type == "VIA" ? OdbSubnetKind::Via : OdbSubnetKind::Trace;
    } else if (type == "PLN") {
        s.kind = OdbSubnetKind::Plane;
        s.fill = letter(f, 2, "SHO"), s.cutout = letter(f, 3, "CROE"), s.fillSize = number(f, 4);
    } else {
        errorWord(2, type);
        // The sub-net is not stored, and its features must not end up in the one before it. They
        // are dropped until the next known SNT or the next NET.
        dropFids = true;
        return;
    }
    n->subnets.push_back(std::move(s));
    subnet = static_cast<long>(n->subnets.size()) - 1, dropFids = false;
}

void Reader::readFid(const std::vector<std::string>& f)
{
    OdbFid fid;
    fid.type = static_cast<OdbFidType>(letter(f, 1, "CLH"));
    fid.layer = integer(f, 2), fid.feature = integer(f, 3);
    // In a group the feature goes straight to the group; sub-nets play no part there.
    if (target == Target::Group && !file.groups.empty())
        return file.groups.back().fids.push_back(fid);
    OdbEdaNetRecord* n = target == Target::Net ? net() : nullptr;
    if (!n)
        return error(kOdbMsgFont, 14);
    if (dropFids)
        return;
    // Some writers give a net's features without a sub-net line: they are its traces.
    if (subnet < 0) {
        // A default sub-net is a trace. It becomes the current one, so the following FID lines
        // join it instead of making one each.
        n->subnets.push_back(OdbSubnet{});
        subnet = static_cast<long>(n->subnets.size()) - 1;
    }
    n->subnets[static_cast<size_t>(subnet)].fids.push_back(fid);
}

void Reader::readPackage(const std::vector<std::string>& f)
{
    OdbEdaPackage p;
    if (f.size() > 1)
        p.name = f[1];
    p.pitch = number(f, 2), p.xmin = number(f, 3), p.ymin = number(f, 4);
    p.xmax = number(f, 5), p.ymax = number(f, 6);
    file.packages.push_back(std::move(p));
    // Outlines that come before the first PIN line are the package's own.
    target = Target::Package, pin = -1;
}

void Reader::readPin(const std::vector<std::string>& f)
{
    OdbEdaPackage* p = target == Target::Package ? package() : nullptr;
    if (!p)
        return error(kOdbMsgFont, 14);
    OdbEdaPin n;
    if (f.size() > 1)
        n.name = f[1];
    n.type = static_cast<OdbPinType>(letter(f, 2, "TBS"));
    n.x = number(f, 3), n.y = number(f, 4), n.finishedHole = number(f, 5);
    // A field that begins with a NUL byte is none: the writer could not write its letter.
    if (f.size() > 6 && f[6][0] != '\0')
        n.electrical = f[6][0];
    if (f.size() > 7 && f[7][0] != '\0')
        n.mount = f[7][0];
    // Counted from 0 before the pin is added. Odb_SortPins may move the pin later, but this number
    // stays, and PinNumbered searches by it.
    n.number = static_cast<int32_t>(p->pins.size());
    p->pins.push_back(std::move(n));
    pin = static_cast<long>(p->pins.size()) - 1;
}

bool Reader::readOutline(const std::string& key, const std::vector<std::string>& f)
{
    OdbOutline o;
    if (key == "CR" || key == "SQ") {
        o.kind = key == "CR" ? OdbOutlineKind::Circle : OdbOutlineKind::Square;
        // Field 0 is the key, so the values start at field 1. The fourth value stays 0 for a
        // circle or a square.
        for (size_t i = 0; i < 3; ++i)
            o.values[i] = number(f, i + 1);
    } else if (key == "RC") {
        o.kind = OdbOutlineKind::Rect;
        for (size_t i = 0; i < 4; ++i)
            o.values[i] = number(f, i + 1);
    } else if (key == "CT") {
        o.kind = OdbOutlineKind::Contour;
    } else {
        return false;
    }
    // The owner is looked up after the numbers are read, so bad numbers are logged even for an
    // outline without a package. With no owner a CT opens nothing, and its contour lines are then
    // reported one by one as unknown records.
    std::vector<OdbOutline>* list = outlines();
    if (!list)
        return error(kOdbMsgFont, 14), true;
    list->push_back(std::move(o));
    if (key == "CT")
        contour = &list->back();
    return true;
}

void Reader::readContourLine(const std::string& key, const std::vector<std::string>& f)
{
    OdbContourLine l;
    l.key = key;
    // OB and OS carry one point, OC its end and its centre, OE nothing. Any other key is reported
    // and left out, and the contour stays open.
    const size_t count = key == "OB" || key == "OS" ? 2 : key == "OC" ? 4 : 0;
    if (count == 0 && key != "OE")
        return errorWord(3, key);
    for (size_t i = 0; i < count; ++i)
        l.numbers.push_back(number(f, i + 1));
    // The position found in the choices picks the stored letter, so a lower case h is kept as H.
    // An OB without a valid letter is logged and becomes I; an OC without the field becomes Y with
    // no report.
    if (key == "OB")
        l.letter = "IH"[letter(f, 3, "IH")];
    else if (key == "OC")
        l.letter = "YN"[f.size() > 5 ? letter(f, 5, "YN") : 0];
    contour->contour.push_back(std::move(l));
}

void Reader::readProperty(const std::string& text)
{
    std::string rest = text.substr(3);
    // With nothing but blanks left, the search returns npos and the whole text is erased, so an
    // empty property is stored.
    rest.erase(0, rest.find_first_not_of(" \t"));
    // Carriage returns too: one left before the line end would be the line end of the text written.
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.pop_back();
    switch (target) {
    case Target::Header: file.properties.push_back(rest); break;
    case Target::Net: if (OdbEdaNetRecord* n = net()) n->properties.push_back(rest); break;
    case Target::Package: if (OdbEdaPackage* p = package()) p->properties.push_back(rest); break;
    // The target becomes Group only after a group has been added, so back() has an element here.
    case Target::Group: file.groups.back().properties.push_back(rest); break;
    }
}

bool Reader::readRecord(const std::string& key, const std::vector<std::string>& f, const std::string& text)
{
    if (key == "HDR") {
        // The source is cut from the raw line, so blanks and semicolons inside it survive.
        const size_t at = text.find_first_not_of(" \t", 3);
        file.source = at == std::string::npos ? "" : text.substr(at);
    } else if (key == "LYR") {
        // Feature ids hold positions in this list, so the order is kept. A second LYR line
        // replaces the first.
        file.layers.assign(f.begin() + 1, f.end());
    } else if (key == "NET") {
        readNet(f);
    } else if (key == "SNT") {
        readSubnet(f);
    } else if (key == "FID") {
        readFid(f);
    } else if (key == "PKG") {
        readPackage(f);
    } else if (key == "PIN") {
        readPin(f);
    } else if (key == "FGR") {
        // An unexpected group type is reported, but the group is opened all the same. Its FID and
        // PRP lines then stay with it and do not fall to the net or package before it.
        if (f.size() < 2 || f[1] != "TEXT")
            errorWord(2, f.size() < 2 ? "" : f[1]);
        file.groups.emplace_back();
        target = Target::Group;
    } else if (key == "PRP") {
        readProperty(text);
    } else {
        return readOutline(key, f);
    }
    return true;
}

void Reader::readLine(const std::string& text)
{
    // Properties are handled before the line is split, because their text may contain semicolons
    // or "ID=". They also leave an open contour open.
    if (text.rfind("PRP", 0) == 0 && (text.size() == 3 || text[3] == ' ' || text[3] == '\t'))
        return readProperty(text);
    const std::vector<std::string> f = fieldsOf(text);
    if (f.empty())
        return;
    const std::string& key = f[0];
    if (contour) {
        if (key == "CE")
            return void(contour = nullptr);
        // A line inside a contour that is neither CE nor a record word goes to the contour, before
        // units and attributes are looked at.
        if (!isRecordWord(key))
            return readContourLine(key, f);
        // A record line: the contour was never closed.
        error(kOdbMsgEda, 1);
        contour = nullptr;
    }
    if (key.rfind("UNITS=", 0) == 0) {
        const std::string u = key.substr(6);
        if (!Odb_EqualsNoCase(u, "MM") && !Odb_EqualsNoCase(u, "INCH"))
            error(kOdbMsgFont, 17);
        // The scale applies to the lines after this one. In a file in MM, 25.4 is held as 1.0; an
        // unknown unit is logged and read as inches.
        scale = Odb_EqualsNoCase(u, "MM") ? 1 / 25.4 : 1;
        return;
    }
    // Attribute names and texts: the import does not use them.
    if (key[0] == '@' || key[0] == '&')
        return;
    if (!readRecord(key, f, text))
        error(kOdbMsgFont, 14);
}

bool allDigits(const std::string& s)
{
    // Nine digits at most, so the value fits even a 32-bit long and std::stol in Odb_SortPins
    // cannot throw. Signs and blanks rule a name out.
    return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool Odb_IsNoneNet(const std::string& name)
{
    return Odb_EqualsNoCase(name, "$NONE$");
}

const OdbEdaPin* OdbEdaPackage::PinNumbered(int32_t number) const
{
    for (const OdbEdaPin& p : pins) {
        if (p.number == number)
            return &p;
    }
    return nullptr;
}

const OdbEdaNetRecord* OdbEdaFile::NoneNet() const
{
    // Just the last net is looked at; a net of this name further up does not count.
    return !nets.empty() && Odb_IsNoneNet(nets.back().name) ? &nets.back() : nullptr;
}

void Odb_SortPins(OdbEdaPackage& package)
{
    // One pin with a name such as A1 is enough to leave the whole package in file order.
    if (package.pins.empty() || !std::all_of(package.pins.begin(), package.pins.end(),
                                             [](const OdbEdaPin& p) { return allDigits(p.name); }))
        return;
    // Names 10, 2, 1 become 1, 2, 10, with their numbers now 2, 1, 0. Equal values such as 01 and
    // 1 keep their file order.
    std::stable_sort(package.pins.begin(), package.pins.end(),
                     [](const OdbEdaPin& a, const OdbEdaPin& b) { return std::stol(a.name) < std::stol(b.name); });
}

OdbEdaFile Odb_ParseEdaData(const std::string& text, OdbErrorLog* log, const std::string& shown)
{
    OdbEdaFile file;
    Reader r{file, log};
    if (log)
        log->BeginFile(shown);
    Odb_ForEachRecordLine(text, [&r](long number, const std::string& line) {
        r.line = number;
        r.readLine(line);
    });
    // A contour still open at the end of the text is reported against the last line read; the
    // lines it has collected stay in the file.
    if (r.contour)
        r.error(kOdbMsgEda, 1);
    // Sorting has to wait for the end: while lines are read, the current pin is known by its
    // position in the vector.
    for (OdbEdaPackage& p : file.packages)
        Odb_SortPins(p);
    return file;
}
