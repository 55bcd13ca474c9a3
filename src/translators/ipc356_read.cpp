// The IPC-D-356 netlist reader. Records are read as the IPC-D-350 import reads them: 80 characters
// or a line, whichever ends first, so that an unbroken stream of 80-column records (what our own
// export writes without line breaks) reads like a text file of lines. A test record that names no
// point is passed over and said, naming the file and the line.
#include "translators/ipc356_read.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/units.h"
#include "translators/cadcore/cadx_lines.h"
#include "translators/cadcore/cadx_names.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kModule = 756;
constexpr int kRecordSize = 80;
constexpr int kNetNameSize = 16;   // 15 characters and the terminator
constexpr int kAliasNameSize = 72; // 71 characters and the terminator
constexpr int kFieldLimit = 35;
constexpr int kPointsPerLine = 4;
// Records passed over are said one by one up to this many; the rest in one count at the end.
constexpr int kSaidRecords = 10;
constexpr const char* kNoDataLine = "Netlist may not be in IPC-D356 format or contains no data.\n";

struct Ipc356Net {
    char name[kNetNameSize];
    Ipc356Triple* points;
    Ipc356Net* next;
};

struct Ipc356Alias {
    char name[kAliasNameSize];
    int32_t number;
    Ipc356Alias* next;
};

struct ReadState {
    Ipc356Net* nets = nullptr;
    Ipc356Alias* aliases = nullptr;
    std::unordered_map<std::string, Ipc356Net*> byName; // lower-case name
    CadxNameMaps names;
    int metric = 0;
    int result = kIpc356Written;
    int passedOver = 0;

    ~ReadState()
    {
        while (nets) {
            Ipc356Net* n = nets->next;
            Ipc356_FreeTriples(&nets->points);
            delete nets;
            nets = n;
        }
        while (aliases) {
            Ipc356Alias* a = aliases->next;
            delete aliases;
            aliases = a;
        }
        Cadx_NameMapsFree(&names);
    }
};

std::string lowered(const char* text)
{
    std::string s(text);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One record of 80 columns (plus terminator); false at the end of the file.
// The next record from the lines, blank-filled to 80 columns; blank lines are passed over.
bool readRecord(CadxLines& lines, char* record)
{
    do {
        if (!lines.next())
            return false;
    } while (lines.text().empty());
    const std::string& text = lines.text();
    for (size_t i = 0; i < static_cast<size_t>(kRecordSize); ++i)
        record[i] = i < text.size() && std::isgraph(static_cast<unsigned char>(text[i])) ? text[i] : ' ';
    record[kRecordSize] = '\0';
    return true;
}

// Columns are counted from 1.
const char* column(const char* record, int n) { return record + n - 1; }

bool columnsRead(const char* record, int first, const char* text)
{
    return std::strncmp(column(record, first), text, std::strlen(text)) == 0;
}

// The digits of columns first..last as a number; false when the field holds none.
bool fieldNumber(const char* record, int first, int last, int32_t* value)
{
    int32_t n = 0;
    bool any = false;
    for (int i = first; i <= last; ++i) {
        char c = *column(record, i);
        if (c >= '0' && c <= '9') {
            n = n * 10 + (c - '0');
            any = true;
        } else if (any || c != ' ') {
            break;
        }
    }
    *value = n;
    return any;
}

void aliasRecord(ReadState& s, const char* record)
{
    int32_t number = 0;
    if (!fieldNumber(record, 9, 13, &number))
        return;
    // The full name is the first word after the alias number. Files laid out by the columns start
    // it in column 15; our own earlier exports started it in column 13 or 14, and reading from
    // column 15 cut one or two characters off every long net name.
    char name[kAliasNameSize] = "";
    const char* p = column(record, 9);
    while (*p >= '0' && *p <= '9')
        ++p;
    while (*p == ' ')
        ++p;
    int length = 0;
    while (p[length] && p[length] != ' ' && length < kAliasNameSize - 1)
        ++length;
    if (length == 0)
        return;
    std::memcpy(name, p, static_cast<size_t>(length));
    name[length] = '\0';
    auto* alias = new (std::nothrow) Ipc356Alias{};
    if (!alias) {
        Msg_ReportMessage(kSevNoMemory, kModule, 101);
        s.result = kIpc356NoMemory;
        return;
    }
    Str_CopyN(alias->name, name, kAliasNameSize);
    Cadx_LegalNetName(&s.names, alias->name);
    alias->number = number;
    alias->next = s.aliases;
    s.aliases = alias;
}

void parameterRecord(ReadState& s, const char* record)
{
    if (columnsRead(record, 4, "NNAME"))
        aliasRecord(s, record);
    else if (columnsRead(record, 4, "UNITS") && (columnsRead(record, 10, "SI") || columnsRead(record, 10, "CUST 1")))
        s.metric = 1;
}

int sideOf(const char* record)
{
    if (*column(record, 39) != 'A')
        return 0;
    if (columnsRead(record, 39, "A01"))
        return 1;
    return columnsRead(record, 39, "A00") ? 0 : 2;
}

bool coordinate(const ReadState& s, const char* record, int signColumn, int32_t* out)
{
    int32_t digits = 0;
    if (!fieldNumber(record, signColumn + 1, signColumn + 6, &digits))
        return false;
    double value = *column(record, signColumn) == '-' ? -digits : digits;
    *out = s.metric ? Units_FromUser(value * 0.001, kUnitsMm) : Units_FromUser(value * 0.1, kUnitsMil);
    return true;
}

Ipc356Net* netNamed(ReadState& s, const char* name)
{
    std::string key = lowered(name);
    auto found = s.byName.find(key);
    if (found != s.byName.end())
        return found->second;
    auto* net = new (std::nothrow) Ipc356Net{};
    if (!net)
        return nullptr;
    Str_CopyN(net->name, name, kNetNameSize);
    try {
        s.byName.emplace(std::move(key), net);
    } catch (const std::bad_alloc&) {
        delete net;
        return nullptr;
    }
    net->next = s.nets;
    s.nets = net;
    return net;
}

// A test record that names no net or no whole position: said (the first few by their line), and
// counted.
void passOver(ReadState& s, const CadxLines& lines)
{
    if (++s.passedOver <= kSaidRecords)
        lines.report(kSevError, kModule, 107);
}

void featureRecord(ReadState& s, const CadxLines& lines, const char* record)
{
    if (columnsRead(record, 4, "N/C"))
        return;
    char name[kNetNameSize] = "";
    const char* p = column(record, 4);
    const char* end = column(record, 18);
    while (p < end && *p == ' ')
        ++p;
    int length = 0;
    while (p + length < end && p[length] != ' ')
        ++length;
    if (length == 0) {
        passOver(s, lines);
        return;
    }
    std::memcpy(name, p, static_cast<size_t>(length));
    name[length] = '\0';
    int32_t x = 0;
    int32_t y = 0;
    // A record cut short before its position names no point.
    if (!coordinate(s, record, 43, &x) || !coordinate(s, record, 51, &y)) {
        passOver(s, lines);
        return;
    }
    Ipc356Net* net = netNamed(s, name);
    if (!net || !Ipc356_PushTriple(x, y, sideOf(record), &net->points)) {
        Msg_ReportMessage(kSevNoMemory, kModule, 103);
        s.result = kIpc356NoMemory;
    }
}

void parseFile(ReadState& s, FILE* in, const char* path)
{
    CadxLines lines(kRecordSize, CadxLongLine::kSplit);
    lines.attach(in, path ? path : "");
    char record[kRecordSize + 1];
    while (s.result == kIpc356Written && readRecord(lines, record)) {
        if (record[0] == 'P')
            parameterRecord(s, record);
        else if (columnsRead(record, 1, "317") || columnsRead(record, 1, "327"))
            featureRecord(s, lines, record);
    }
    if (s.passedOver > kSaidRecords)
        Msg_ReportMessage(kSevError, kModule, 108, path ? path : "", s.passedOver - kSaidRecords);
}

void applyAliases(ReadState& s)
{
    for (const Ipc356Alias* a = s.aliases; a; a = a->next) {
        std::string key = "nname" + std::to_string(a->number);
        auto found = s.byName.find(key);
        if (found != s.byName.end())
            Str_CopyN(found->second->name, a->name, kNetNameSize);
    }
}

void writeValue(const Workspace* w, int32_t v, FILE* out)
{
    UnitsText t = Units_FormatCurrent(w, v);
    t.text[kFieldLimit] = '\0';
    std::fputs(t.text, out);
}

void writeCoordNetlist(const Workspace* w, const ReadState& s, FILE* out)
{
    std::fputs("% COORDINATES\n", out);
    for (const Ipc356Net* net = s.nets; net; net = net->next) {
        std::fprintf(out, " %s ", net->name);
        int count = 0;
        for (const Ipc356Triple* p = net->points; p; p = p->next) {
            std::fputs(p->third == 1 ? "T(" : p->third == 2 ? "B(" : "(", out);
            writeValue(w, p->first, out);
            std::fputc(':', out);
            writeValue(w, p->second, out);
            std::fputc(')', out);
            ++count;
            if (!p->next)
                std::fputc('\n', out);
            else if (count % kPointsPerLine == 0)
                std::fputs(", \n           ", out);
            else
                std::fputs(", ", out);
        }
    }
    std::fputs("% END\n", out);
}

} // namespace

Ipc356Triple* Ipc356_PushTriple(int32_t first, int32_t second, int32_t third, Ipc356Triple** head)
{
    if (!head)
        return nullptr;
    auto* t = new (std::nothrow) Ipc356Triple{first, second, third, *head};
    if (t)
        *head = t;
    return t;
}

void Ipc356_FreeTriples(Ipc356Triple** head)
{
    if (!head)
        return;
    while (*head) {
        Ipc356Triple* next = (*head)->next;
        delete *head;
        *head = next;
    }
}

int Ipc356_ReadNetlist(Workspace* w, FILE* in, FILE* report, FILE* out, const char* path)
{
    if (!in || !out)
        return kIpc356NoData;
    ReadState s;
    parseFile(s, in, path);
    if (s.result != kIpc356Written)
        return s.result;
    applyAliases(s);
    if (!s.nets) {
        if (report)
            std::fputs(kNoDataLine, report);
        return kIpc356NoData;
    }
    writeCoordNetlist(w, s, out);
    return kIpc356Written;
}

int Ipc356_ReadNetlistFile(Workspace* w, const char* path, int, const char* coordinatePath)
{
    FILE* in = path ? Os_OpenRegularFile(path) : nullptr;
    if (!in)
        return 0;
    FILE* out = coordinatePath ? std::fopen(coordinatePath, "wb") : nullptr;
    if (!out) {
        std::fclose(in);
        return 0;
    }
    int result = Ipc356_ReadNetlist(w, in, nullptr, out, path);
    std::fclose(in);
    bool written = std::fclose(out) == 0 && result == kIpc356Written;
    if (result == kIpc356NoData)
        Msg_ReportMessage(kSevWarning, kModule, 104, path);
    return written ? 1 : 0;
}
