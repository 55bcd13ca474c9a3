#include "core/msg_catalog.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/mem_alloc.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "platform/os/os_file_map.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Help identifiers of the catalogue's own warnings.
constexpr int kHelpCannotOpen = 121;
constexpr int kHelpNotCatalogue = 122;
constexpr int kHelpMajorRevision = 123;
constexpr int kHelpOther = 124; // minor revision, memory denied, lookup failures

constexpr const char* kIdentification = "TRAZEL";
constexpr int kIdentificationSize = 12;
constexpr int kModuleRecordSize = 16;
constexpr int kMessageRecordSize = 8;
constexpr int kTextHeadSize = 8;
constexpr int kPromptModule = 2; // the status-line prompts

constexpr const char* kSeverityCaptions[] = {"DISASTER", "NOMEMORY", "ERROR", "WARNING", "COMMENT"};

// One message of a module. Until the text is read, offsetOrLength is the file offset of the text
// record; once cached it is the length of the text block (terminating zero included), which is
// the size the block is freed with.
struct MessageEntry {
    int32_t number;
    int32_t cached;
    int32_t offsetOrLength;
    int32_t helpId;
    char* text;
};

// One module; directory is the file offset of its count message records, checked at the open;
// messages is their table, made at the first look-up in the module (null until then and when
// count is 0): a run reads the texts of a few of the four hundred modules, and tables for every
// module's thousands of messages were a tenth of a megabyte written at every start. cached
// counts the messages whose text is held.
struct ModuleEntry {
    int32_t module;
    int32_t count;
    int32_t directory;
    MessageEntry* messages;
    int32_t cached;
};

// The file is mapped at the open (no seek and read for every module's directory and every text,
// no copy): the offsets inside it are checked against its size as before.
struct Catalogue {
    OsFileMap file;
    bool open = false;
    int64_t fileSize = 0;
    ModuleEntry* modules = nullptr; // moduleCount entries
    int32_t moduleCount = 0;
};

struct Header {
    int32_t major;
    int32_t minor;
    int32_t directoryOffset;
    int32_t directorySize;
    int32_t moduleCount;
};

// Why an open failed; each reason has its own warning.
enum class OpenFault { None, NotCatalogue, MajorRevision, MinorRevision, Memory };

// Process-wide: the catalogue is opened once per program and read by every module.
Catalogue g_catalogue;
// Process-wide: counts the closes of that one catalogue, so kept texts know their generation.
int g_closeCount = 0; // how often the catalogue was closed
// The workspace that owns the reports, kept for the services that report on its behalf; the box
// itself is task-modal with no owner window.
// Process-wide: the program's one report owner, set at start-up.
Workspace* g_reportOwner = nullptr;
// Process-wide: the echo of reports to standard error is chosen once for the run.
int g_echo = 0; // nonzero: every report is also written to standard error
// Process-wide: the error reports of the whole run.
int g_errorReports = 0;

template <class... Args>
void warn(int helpId, const char* format, Args... args)
{
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, format, args...);
    Msg_Report(text, kSevWarning, helpId);
}

int32_t getInt32(const unsigned char* bytes)
{
    uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                     static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

bool readAt(const Catalogue& c, int64_t offset, void* out, size_t size)
{
    if (offset < 0 || offset > c.fileSize || static_cast<int64_t>(size) > c.fileSize - offset)
        return false;
    if (size > 0)
        std::memcpy(out, c.file.bytes + offset, size);
    return true;
}

// True when the bytes [offset, offset + size) lie inside the open file. Offsets, sizes and counts
// come from the file itself, so each one is checked before it is used to seek or to allocate.
bool insideFile(const Catalogue& c, int64_t offset, int64_t size)
{
    return offset >= 0 && size >= 0 && offset <= c.fileSize && size <= c.fileSize - offset;
}

// The table sizes in bytes must fit Mem_AllocSystem's int length.
bool tableSizeFits(int64_t count, size_t entrySize)
{
    return count >= 0 && count <= INT_MAX / static_cast<int64_t>(entrySize);
}

void freeTables(Catalogue& c)
{
    for (int32_t i = 0; i < c.moduleCount; ++i) {
        ModuleEntry& m = c.modules[i];
        // A run reads the texts of a few modules only: the others' tables hold nothing to free.
        for (int32_t k = 0; m.cached > 0 && k < m.count; ++k) {
            if (m.messages[k].cached) {
                Mem_FreeSystem(m.messages[k].text, m.messages[k].offsetOrLength);
                --m.cached;
            }
        }
        if (m.messages)
            Mem_FreeSystem(m.messages, static_cast<int>(m.count * sizeof(MessageEntry)));
    }
    Mem_FreeSystem(c.modules, static_cast<int>(c.moduleCount * sizeof(ModuleEntry)));
    c.modules = nullptr;
    c.moduleCount = 0;
    Os_UnmapFile(&c.file);
}

OpenFault readHeader(const Catalogue& c, int major, int minor, Header& h)
{
    unsigned char bytes[kMsgHeaderSize];
    if (!readAt(c, 0, bytes, sizeof bytes))
        return OpenFault::NotCatalogue;
    // The identification is a zero-terminated text: "TRAZEL" and its zero, nothing after it read.
    if (std::memcmp(bytes, kIdentification, std::strlen(kIdentification) + 1) != 0)
        return OpenFault::NotCatalogue;
    h.major = getInt32(bytes + kIdentificationSize);
    h.minor = getInt32(bytes + 16);
    h.directoryOffset = getInt32(bytes + 20);
    h.directorySize = getInt32(bytes + 24);
    h.moduleCount = getInt32(bytes + 28);
    if (h.major != major)
        return OpenFault::MajorRevision;
    if (h.minor != minor)
        return OpenFault::MinorRevision;
    return OpenFault::None;
}

// Checks the message directory of module m (already holding its number) and notes where it lies.
// messageBudget is what is left of the file's room for message records: directories that
// overlap or repeat would otherwise let a small file ask for tables far larger than itself.
OpenFault readMessages(const Catalogue& c, ModuleEntry& m, int32_t offset, int32_t size, int32_t count,
                       int64_t& messageBudget)
{
    if (count < 0 || int64_t{size} != int64_t{count} * kMessageRecordSize || !insideFile(c, offset, size) ||
        count > messageBudget || !tableSizeFits(count, sizeof(MessageEntry)))
        return OpenFault::NotCatalogue;
    messageBudget -= count;
    m.count = count;
    m.directory = offset;
    // The directory is read where the mapping holds it (it lies inside the file, checked above).
    const unsigned char* records = c.file.bytes + offset;
    int32_t previous = 0;
    for (int32_t k = 0; k < count; ++k) {
        const unsigned char* record = records + static_cast<size_t>(k) * kMessageRecordSize;
        const int32_t number = getInt32(record);
        // Ascending numbers keep the binary search right; the text head must lie in the file.
        if ((k > 0 && number <= previous) || !insideFile(c, getInt32(record + 4), kTextHeadSize))
            return OpenFault::NotCatalogue;
        previous = number;
    }
    return OpenFault::None;
}

// The table of module m's messages from its directory, checked at the open. False when memory is
// denied.
bool loadMessages(const Catalogue& c, ModuleEntry& m)
{
    auto* table = static_cast<MessageEntry*>(Mem_AllocSystem(static_cast<int>(m.count * sizeof(MessageEntry))));
    if (!table)
        return false;
    std::memset(table, 0, m.count * sizeof(MessageEntry));
    const unsigned char* records = c.file.bytes + m.directory;
    for (int32_t k = 0; k < m.count; ++k) {
        const unsigned char* record = records + static_cast<size_t>(k) * kMessageRecordSize;
        table[k].number = getInt32(record);
        table[k].offsetOrLength = getInt32(record + 4);
    }
    m.messages = table;
    return true;
}

OpenFault readModules(Catalogue& c, const Header& h)
{
    int32_t count = h.moduleCount;
    if (count < 0 || int64_t{h.directorySize} != int64_t{count} * kModuleRecordSize ||
        !insideFile(c, h.directoryOffset, h.directorySize) || !tableSizeFits(count, sizeof(ModuleEntry)))
        return OpenFault::NotCatalogue;
    if (count == 0)
        return OpenFault::None;
    auto* table = static_cast<ModuleEntry*>(Mem_AllocSystem(static_cast<int>(count * sizeof(ModuleEntry))));
    if (!table)
        return OpenFault::Memory;
    std::memset(table, 0, count * sizeof(ModuleEntry));
    c.modules = table;
    c.moduleCount = count;
    int64_t messageBudget = c.fileSize / kMessageRecordSize;
    const unsigned char* records = c.file.bytes + h.directoryOffset; // inside the file, checked above
    for (int32_t i = 0; i < count; ++i) {
        const unsigned char* record = records + static_cast<size_t>(i) * kModuleRecordSize;
        table[i].module = getInt32(record);
        if (i > 0 && table[i].module <= table[i - 1].module)
            return OpenFault::NotCatalogue;
        OpenFault fault = readMessages(c, table[i], getInt32(record + 4), getInt32(record + 8),
                                       getInt32(record + 12), messageBudget);
        if (fault != OpenFault::None)
            return fault;
    }
    return OpenFault::None;
}

void reportOpenFault(OpenFault fault, const char* name, int32_t fileMajor)
{
    switch (fault) {
    case OpenFault::NotCatalogue:
        warn(kHelpNotCatalogue, "message file %s not a %s error message file\n", name, kIdentification);
        break;
    case OpenFault::MajorRevision:
        warn(kHelpMajorRevision, "message file %s incorrect major revision %d\n", name, fileMajor);
        break;
    case OpenFault::MinorRevision:
        warn(kHelpOther, "message file %s incorrect minor revision\n", name);
        break;
    case OpenFault::Memory:
        warn(kHelpOther, "memory denied for message cache\n");
        break;
    case OpenFault::None:
        break;
    }
}

// Opens path; name is how the warnings call the file once it could be opened.
int openCatalogue(const char* path, const char* name, int major, int minor)
{
    if (g_catalogue.open)
        return 0;
    Catalogue c;
    if (!Os_MapFileReadOnly(path, &c.file)) {
        warn(kHelpCannotOpen, "cannot open message file %s for read\n", path);
        return 1;
    }
    c.fileSize = static_cast<int64_t>(c.file.size);
    Header h {};
    OpenFault fault = readHeader(c, major, minor, h);
    if (fault == OpenFault::None)
        fault = readModules(c, h);
    if (fault != OpenFault::None) {
        // Everything taken so far goes back: a refused catalogue leaves no trace in the totals.
        freeTables(c);
        reportOpenFault(fault, name, h.major);
        return 1;
    }
    c.open = true;
    g_catalogue = c;
    return 0;
}

// Binary search over entries ascending by key; null when absent.
template <class Entry, class Key>
Entry* findEntry(Entry* entries, int32_t count, int32_t wanted, Key key)
{
    int32_t low = 0;
    int32_t high = count - 1;
    while (low <= high) {
        int32_t middle = low + (high - low) / 2;
        int32_t found = key(entries[middle]);
        if (found == wanted)
            return &entries[middle];
        if (found < wanted)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

// Reads the text of e into a new block and marks it cached. A record whose length or terminating
// zero does not fit the file is damaged: reported like a missing message, and nothing is kept.
bool cacheText(ModuleEntry& m, MessageEntry& e)
{
    const int module = m.module;
    const Catalogue& c = g_catalogue;
    int64_t offset = e.offsetOrLength;
    unsigned char head[kTextHeadSize];
    bool readable = readAt(c, offset, head, sizeof head);
    int32_t helpId = readable ? getInt32(head) : 0;
    int32_t length = readable ? getInt32(head + 4) : 0;
    if (!readable || length < 1 || !insideFile(c, offset + kTextHeadSize, length)) {
        warn(kHelpOther, "message id %d module id %d not found\n", e.number, module);
        return false;
    }
    auto* text = static_cast<char*>(Mem_AllocSystem(length));
    if (!text) {
        warn(kHelpOther, "memory denied for message cache\n");
        return false;
    }
    if (!readAt(c, offset + kTextHeadSize, text, static_cast<size_t>(length)) || text[length - 1] != '\0') {
        Mem_FreeSystem(text, length);
        warn(kHelpOther, "message id %d module id %d not found\n", e.number, module);
        return false;
    }
    e.cached = 1;
    ++m.cached;
    e.offsetOrLength = length;
    e.helpId = helpId;
    e.text = text;
    return true;
}

} // namespace

int Msg_OpenCatalog(const char* name, int major, int minor)
{
    if (g_catalogue.open)
        return 0;
    const char* folder = Pref_ProgramDir();
    char path[4096];
    int length = std::snprintf(path, sizeof path, "%s%s", folder ? folder : "", name ? name : "");
    if (length < 0 || static_cast<size_t>(length) >= sizeof path) {
        warn(kHelpCannotOpen, "cannot open message file %s for read\n", path);
        return 1;
    }
    return openCatalogue(path, name ? name : "", major, minor);
}

int Msg_OpenCatalogFile(const char* path, int major, int minor)
{
    if (!path)
        path = "";
    const char* slash = std::strrchr(path, '/');
    return openCatalogue(path, slash ? slash + 1 : path, major, minor);
}

const char* Msg_Lookup(int module, int number, int* helpId)
{
    if (helpId)
        *helpId = 0;
    if (!g_catalogue.open)
        return kMsgNotAvailable;
    ModuleEntry* m = findEntry(g_catalogue.modules, g_catalogue.moduleCount, module,
                               [](const ModuleEntry& entry) { return entry.module; });
    if (!m) {
        warn(kHelpOther, "module id %d not found\n", module);
        return kMsgNotAvailable;
    }
    if (!m->messages && m->count > 0 && !loadMessages(g_catalogue, *m)) {
        warn(kHelpOther, "memory denied for message cache\n");
        return kMsgNotAvailable;
    }
    MessageEntry* e = findEntry(m->messages, m->count, number, [](const MessageEntry& entry) { return entry.number; });
    if (!e) {
        warn(kHelpOther, "message id %d module id %d not found\n", number, module);
        return kMsgNotAvailable;
    }
    if (!e->cached && !cacheText(*m, *e))
        return kMsgNotAvailable;
    if (helpId)
        *helpId = e->helpId;
    return e->text;
}

const char* Msg_GetText(int module, int number)
{
    return Msg_Lookup(module, number, nullptr);
}

const char* Msg_GetPrompt(int number)
{
    return Msg_Lookup(kPromptModule, number, nullptr);
}

void Msg_CloseCatalog()
{
    if (!g_catalogue.open)
        return;
    freeTables(g_catalogue);
    g_catalogue = Catalogue{};
    ++g_closeCount;
}

int Msg_CatalogGeneration() { return g_closeCount; }

bool Msg_IsOpen()
{
    return g_catalogue.open;
}

const char* Msg_Prepare(int module, int number, int* helpId, const char** text)
{
    const char* found = Msg_Lookup(module, number, helpId);
    if (text)
        *text = found;
    return found;
}

void Msg_SetReportOwner(Workspace* w, int echo)
{
    g_reportOwner = w;
    g_echo = echo;
}

int Msg_ErrorReportCount() { return g_errorReports; }

const char* Msg_SeverityCaption(int severity)
{
    constexpr int count = static_cast<int>(sizeof kSeverityCaptions / sizeof kSeverityCaptions[0]);
    return severity >= 0 && severity < count ? kSeverityCaptions[severity] : kSeverityCaptions[kSevError];
}

int Msg_Report(const char* text, int severity, int helpId)
{
    const char* caption = Msg_SeverityCaption(severity);
    if (!text)
        text = "";
    if (severity <= kSevError || severity > kSevComment)
        ++g_errorReports; // an unknown severity reads as an error
    if (g_echo)
        std::fprintf(stderr, "%s - - %s helpid %d\n", caption, text, helpId);
    // No owner window, so a report works even while the workspace is being built or torn down.
    return Ui_SystemMessageBox(nullptr, text, caption, kMbOk | kMbIconExclamation | kMbTaskModal);
}
