// Printer settings records, their files, the device list and the plot device's [Plotter] section.
#include "reports/prt_settings.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <strings.h>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "model/workspace.h"
#include "platform/os/os_replace.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_devmode.h"
#include "reports/prt_paper.h"

namespace {

// Moves printer records between memory, the binary settings files and the text keys of the
// settings file. At start-up the report printer is read first and the plot device second; each
// takes the system default printer when its stored block fails Prt_BlockIsSound. Before a record
// is saved, its length and checksum are computed again from the block, so the next load accepts
// it. Orientation, paper size and bin can wait as pending values beside the block until
// Prt_ApplyPending writes them in. Prt_SaveForCancel and Prt_CancelChanges keep and restore one
// whole copy of the plot device.
constexpr const char* kPlotter = "Plotter";
constexpr const char* kPlotterFile = "plotter.dm";
constexpr const char* kPrinterFile = "printer.dm";
constexpr int32_t kMaxBlock = 1 << 20; // far above any device's block; longer lengths are damage
constexpr const char* kBuiltInDevice = "PDF";
constexpr const char* kBuiltInProfile = "trazel-pdf,plot.pdf,FILE:";

// Cuts the text to 255 characters and terminates it, so out must have room for kPrtNameSize bytes.
void copyName(char* out, const std::string& s) { std::snprintf(out, kPrtNameSize, "%s", s.c_str()); }

// Spaces around each token are dropped and empty tokens are kept, so positions stay meaningful:
// "a, b," gives "a", "b" and "". An empty string gives one empty token, which is why callers may
// read element 0 without a size check.
std::vector<std::string> splitCommas(const std::string& s)
{
    std::vector<std::string> out;
    size_t start = 0;
    // Equality is allowed so that a comma at the very end still yields its last, empty token.
    while (start <= s.size()) {
        const size_t comma = s.find(',', start);
        const size_t end = comma == std::string::npos ? s.size() : comma;
        std::string token = s.substr(start, end - start);
        while (!token.empty() && token.front() == ' ')
            token.erase(token.begin());
        while (!token.empty() && token.back() == ' ')
            token.pop_back();
        out.push_back(token);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return out;
}

// The three names stay as they are; Prt_LoadSettings relies on this when it fills them in before
// clearing.
void clearRecord(PrinterSettings* r)
{
    r->block.clear();
    r->checksum = 0;
    r->length = kPrtUnset;
}

// Pending values reset; the orientation taken from a block that names one.
void takePending(PrtDevice* d)
{
    d->pendingOrientation = d->pendingPaperSize = d->pendingPaperBin = kPrtUnset;
    if (Prt_DmGet32(d->record.block, kDmFields) & kDmFieldOrientation)
        d->pendingOrientation = Prt_DmGet16(d->record.block, kDmOrientation);
}

// Writes the low byte first whatever the machine's byte order: 780 (0x30C) becomes 0C 03 00 00. p
// needs four writable bytes.
void putLE32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char(v >> (8 * i));
}

// Acts only on a record without a device name. A caller that wants to force the default must blank
// the name first, as Prt_LoadSettings does after a damaged block.
void useDefaultPrinter(PrtDevice* d)
{
    if (d->record.device[0] != '\0')
        return;
    if (Prt_DefaultPrinterInto(&d->record))
        takePending(d);
}

// The files are read through stdio: a stream of the C++ library would build the program's first
// locale (a tenth of a millisecond) at every start only to read them.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHold = std::unique_ptr<std::FILE, FileCloser>;

// The length is checked before memory is taken, so a damaged value cannot ask for a huge buffer.
// On that early failure, or when the file is missing, *out is left as it was, so the caller has to
// pass it in empty.
bool readBlockFile(const std::string& path, int32_t length, std::vector<uint8_t>* out)
{
    FileHold in(std::fopen(path.c_str(), "rb"));
    if (!in || length <= 0 || length > kMaxBlock)
        return false;
    out->assign(size_t(length), 0);
    if (std::fread(out->data(), 1, size_t(length), in.get()) != size_t(length)) {
        // A partial block is dropped, so a later soundness check sees no block instead of one
        // padded with zeros.
        out->clear();
        return false;
    }
    return true;
}

} // namespace

// A null workspace gives a null state, and the accessors below hand that null on to their callers.
PrtState* Prt_State(Workspace* w)
{
    PrtState* s = w ? WsRecord<PrtState>(w, kWsSlotPrint) : nullptr;
    return s;
}

PrtDevice* Prt_PlotDevice(Workspace* w)
{
    PrtState* s = Prt_State(w);
    return s ? &s->plot : nullptr;
}

PrinterSettings* Prt_ReportPrinter(Workspace* w)
{
    PrtState* s = Prt_State(w);
    return s ? &s->report : nullptr;
}

// The sum wraps at 256: bytes 200 and 100 give 44. An empty block gives 0.
uint8_t Prt_Checksum(const std::vector<uint8_t>& block)
{
    uint8_t sum = 0;
    for (uint8_t b : block)
        sum = uint8_t(sum + b);
    return sum;
}

// Keeps the folder of the settings file with its slash: with "/home/u/app.ini", "plotter.dm"
// becomes "/home/u/plotter.dm". Without a folder in that path the bare name is returned, which is
// relative to the current directory.
std::string Prt_SettingsFilePath(const char* fileName)
{
    std::string name = fileName ? fileName : "";
    if (name.find('/') != std::string::npos)
        return name;
    std::string dir = Pref_GetPath() ? Pref_GetPath() : "";
    const size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
    return dir + name;
}

// A result of 1 promises the header only. When the block is cut short or its length is out of
// range, the block stays empty while length keeps the stored number, so callers must still ask
// Prt_BlockIsSound.
int Prt_ReadSettingsFile(PrinterSettings* r, const char* path)
{
    if (!r)
        return 0;
    clearRecord(r);
    FileHold in(std::fopen(path ? path : "", "rb"));
    if (!in)
        return 0;
    char header[kPrtHeaderSize];
    if (std::fread(header, 1, kPrtHeaderSize, in.get()) != size_t(kPrtHeaderSize)) {
        // A file too short for a header also blanks the names, whereas a missing file leaves them
        // as they were.
        r->device[0] = r->driver[0] = r->port[0] = '\0';
        return 0;
    }
    for (int i = 0; i < 3; ++i) {
        char* name = i == 0 ? r->device : i == 1 ? r->driver : r->port;
        std::memcpy(name, header + i * kPrtNameSize, kPrtNameSize);
        // The file's 256 bytes may hold no terminator, and the names are used as C strings
        // afterwards.
        name[kPrtNameSize - 1] = '\0';
    }
    r->checksum = uint8_t(header[768]);
    const auto* p = reinterpret_cast<const uint8_t*>(header + 772);
    // The bytes are joined as unsigned values, so shifting the top byte by 24 cannot overflow a
    // signed int. Bytes 0C 03 00 00 read as 780.
    r->length = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    if (r->length > 0 && r->length <= kMaxBlock) {
        std::vector<uint8_t> block(size_t(r->length), 0);
        if (std::fread(block.data(), 1, size_t(r->length), in.get()) == size_t(r->length))
            r->block = std::move(block);
    }
    return 1;
}

// Uses the record's checksum as it stands but takes the length from the block itself, so callers
// refresh the checksum first. Without a block the result is 1 whether or not there was a file to
// delete.
int Prt_WriteSettingsFile(const PrinterSettings& r, const char* path)
{
    if (!path)
        return 0;
    if (r.block.empty()) {
        std::remove(path);
        return 1;
    }
    // Starting from zeros pads the names and fills the reserved bytes, since only the characters
    // of each name are copied over.
    std::string bytes(kPrtHeaderSize, '\0');
    std::memcpy(&bytes[0], r.device, std::strlen(r.device));
    std::memcpy(&bytes[256], r.driver, std::strlen(r.driver));
    std::memcpy(&bytes[512], r.port, std::strlen(r.port));
    bytes[768] = char(r.checksum);
    putLE32(&bytes[772], uint32_t(int32_t(r.block.size())));
    // Where the block's address once stood: 0, so no address leaks into the file.
    putLE32(&bytes[776], 0);
    bytes.append(reinterpret_cast<const char*>(r.block.data()), r.block.size());
    return Os_ReplaceFile(path, bytes.data(), bytes.size(), nullptr, nullptr) ? 1 : 0;
}

// The empty and length tests come first, so a block that was only partly read is turned down
// before its bytes are looked at.
int Prt_BlockIsSound(const PrinterSettings& r)
{
    return !r.block.empty() && r.length == int32_t(r.block.size()) && Prt_Checksum(r.block) == r.checksum &&
                   Prt_DevModeIsOurs(r.block)
               ? 1
               : 0;
}

std::string Prt_DeviceProfile(const char* device)
{
    if (!device || !*device)
        return "";
    char value[768] = "";
    Pref_ReadString("devices", device, "", value, sizeof value);
    // An entry in the device list wins over the built-in profile, which serves only when the list
    // has nothing for that name.
    if (!value[0] && std::strcmp(device, kBuiltInDevice) == 0)
        return kBuiltInProfile;
    return value;
}

// The outputs are written only on success. The list must name a driver and a first port even when
// the record's own port is the one returned.
int Prt_RecordDriverPort(const PrinterSettings& r, std::string* driver, std::string* port)
{
    const std::vector<std::string> tokens = splitCommas(Prt_DeviceProfile(r.device));
    if (tokens.size() < 2 || tokens[0].empty() || tokens[1].empty())
        return 0;
    *driver = tokens[0].substr(0, 255);
    *port = (r.port[0] ? std::string(r.port) : tokens[1]).substr(0, 255);
    return 1;
}

int Prt_DeviceDriverPort(Workspace* w, std::string* driver, std::string* port)
{
    PrtDevice* d = Prt_PlotDevice(w);
    return d ? Prt_RecordDriverPort(d->record, driver, port) : 0;
}

// The record is rewritten only when driver or port differs by more than letter case. Falling back
// to the default printer replaces the block as well as the names.
void Prt_CheckDevice(PrinterSettings* r)
{
    if (!r)
        return;
    std::string profile = Prt_DeviceProfile(r->device);
    // Two commas split into three empty tokens, so an unlisted device takes the same fallback as
    // an incomplete entry.
    if (profile.empty())
        profile = ",,";
    const std::vector<std::string> tokens = splitCommas(profile);
    if (tokens.size() < 2 || tokens[0].empty() || tokens[1].empty()) {
        Prt_DefaultPrinterInto(r);
        return;
    }
    if (strcasecmp(tokens[0].c_str(), r->driver) != 0 || strcasecmp(tokens[1].c_str(), r->port) != 0) {
        copyName(r->driver, tokens[0]);
        copyName(r->port, tokens[1]);
    }
}

// The record's own port decides when it is set, otherwise the first listed one. A device missing
// from the list gives 0.
int Prt_PortIsFile(Workspace* w)
{
    PrtDevice* d = Prt_PlotDevice(w);
    std::string driver, port;
    if (!d || !d->record.device[0] || !Prt_DeviceDriverPort(w, &driver, &port))
        return 0;
    return strcasecmp(port.c_str(), "file:") == 0 ? 1 : 0;
}

int Prt_DefaultPrinterInto(PrinterSettings* r)
{
    char value[768] = "";
    Pref_ReadString("windows", "device", "", value, sizeof value);
    std::vector<std::string> tokens = splitCommas(value);
    // All three parts are needed: "Laser,cups" has two tokens, so the built-in device is used
    // instead.
    if (tokens.size() < 3 || tokens[0].empty())
        tokens = {kBuiltInDevice, "trazel-pdf", "plot.pdf"};
    copyName(r->device, tokens[0]);
    copyName(r->driver, tokens[1]);
    copyName(r->port, tokens[2]);
    r->block = Prt_DefaultDevMode(r->device);
    // Length and checksum are taken from the fresh block at once, so the three always agree.
    r->length = int32_t(r->block.size());
    r->checksum = Prt_Checksum(r->block);
    return 1;
}

// "-12" gives -12 and "12abc" gives 12, while "+5", "abc" and an empty value give kPrtUnset. A
// stored -32768 cannot be told from a missing key.
int32_t Prt_ReadIntKey(const char* section, const char* key)
{
    char value[64] = "";
    Pref_ReadString(section, key, "", value, sizeof value);
    const char* digits = value[0] == '-' ? value + 1 : value;
    if (*digits < '0' || *digits > '9')
        return kPrtUnset;
    return int32_t(std::strtol(value, nullptr, 10));
}

void Prt_WriteIntKey(const char* section, const char* key, int32_t value)
{
    if (value == kPrtUnset)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    Pref_WriteString(section, key, text);
}

// Only values that are set overwrite the block, and each one also sets its bit in the fields mask;
// the other bits stay. The pending values are not reset here. d must not be null.
void Prt_ApplyPending(PrtDevice* d)
{
    std::vector<uint8_t>& dm = d->record.block;
    if (dm.empty())
        return;
    uint32_t fields = Prt_DmGet32(dm, kDmFields);
    if (d->pendingOrientation != kPrtUnset) {
        Prt_DmSet16(dm, kDmOrientation, d->pendingOrientation);
        fields |= kDmFieldOrientation;
    }
    if (d->pendingPaperSize != kPrtUnset) {
        Prt_DmSet16(dm, kDmPaperSize, d->pendingPaperSize);
        fields |= kDmFieldPaperSize;
    }
    if (d->pendingPaperBin != kPrtUnset) {
        Prt_DmSet16(dm, kDmDefaultSource, d->pendingPaperBin);
        fields |= kDmFieldDefaultSource;
    }
    Prt_DmSet32(dm, kDmFields, fields);
    // Sealing comes before the checksum, so that the sum covers whatever sealing writes into the
    // block.
    Prt_SealDevMode(dm);
    d->record.checksum = Prt_Checksum(dm);
}

namespace {

// Walks the ports the device lists after its driver: the configured one when listed, else the first.
std::string choosePort(const std::vector<std::string>& tokens, const char* configured)
{
    // Token 0 is the driver, so the ports start at 1. For "trazel-pdf,plot.pdf,FILE:" a configured
    // "file:" returns "FILE:", in the list's own spelling.
    for (size_t i = 1; i < tokens.size(); ++i)
        if (strcasecmp(tokens[i].c_str(), configured) == 0)
            return tokens[i];
    return tokens.size() > 1 ? tokens[1] : std::string();
}

// Steps 5 to 7 of the start-up: the block from "devmode.dat" or "plotter.dm"; false when it is
// damaged or foreign (the caller then takes the default printer).
bool loadBlock(PrtDevice* d)
{
    const int32_t dmSize = Prt_ReadIntKey(kPlotter, "DmSize");
    if (dmSize != kPrtUnset && dmSize > 0) {
        d->record.length = dmSize;
        // A missing key reads as -32768, whose low byte is 0, so only a block whose sum is 0 could
        // then match.
        d->record.checksum = uint8_t(Prt_ReadIntKey(kPlotter, "DmCheckSum") & 0xff);
        // The result needs no check: after a failed read the block is empty, because the caller
        // cleared it, and the test below rejects it.
        readBlockFile(Prt_SettingsFilePath("devmode.dat"), dmSize, &d->record.block);
        if (!Prt_BlockIsSound(d->record))
            return false;
        takePending(d);
        return true;
    }
    // Neither key present means no set-up was ever saved. That is not damage, so the result is
    // true, and the flag makes Prt_EnsureSetUp open the dialog before printing.
    if (Prt_ReadIntKey(kPlotter, "DmSet") == kPrtUnset) {
        d->neverSetUp = 1;
        return true;
    }
    // Reading into a separate record keeps the names from the settings keys when the file is
    // missing. When it is read, its names replace them too.
    PrinterSettings file;
    if (Prt_ReadSettingsFile(&file, Prt_SettingsFilePath(kPlotterFile).c_str())) {
        d->record = file;
        if (d->record.length > 0 && !Prt_BlockIsSound(d->record))
            return false;
    }
    return true;
}

} // namespace

int Prt_LoadSettings(Workspace* w)
{
    PrtState* s = Prt_State(w);
    if (!s)
        return 1;
    PrtDevice* d = &s->plot;
    Prt_DefaultPenColors(w);
    char device[kPrtNameSize] = "";
    Pref_ReadString(kPlotter, "Device", "None", device, sizeof device);
    // The key may hold more than the name; "PDF,trazel-pdf" is cut to "PDF".
    if (char* comma = std::strchr(device, ','))
        *comma = '\0';
    const std::string profile = std::strcmp(device, "None") == 0 ? "None" : Prt_DeviceProfile(device);
    if (profile.empty() || profile == "None") {
        useDefaultPrinter(d);
        return d->header;
    }
    copyName(d->record.device, device);
    char port[kPrtNameSize] = "";
    Pref_ReadString(kPlotter, "Port", "", port, sizeof port);
    copyName(d->record.port, choosePort(splitCommas(profile), port));
    copyName(d->record.driver, splitCommas(profile)[0]);
    // Must come after the names, which it keeps, and before loadBlock, which expects an empty
    // block.
    clearRecord(&d->record);
    if (!loadBlock(d)) {
        // Without blanking the name, useDefaultPrinter would return at once and leave the rejected
        // device in place.
        d->record.device[0] = '\0';
        clearRecord(&d->record);
        useDefaultPrinter(d);
    }
    char header[16] = "";
    Pref_ReadString(kPlotter, "Header", "On", header, sizeof header);
    // Anything but "Off", in any letter case, counts as on.
    d->header = strcasecmp(header, "Off") == 0 ? 0 : 1;
    return d->header;
}

void Prt_SaveSettings(Workspace* w)
{
    PrtDevice* d = Prt_PlotDevice(w);
    if (!d)
        return;
    PrefHold hold;
    d->neverSetUp = 0;
    Pref_WriteString(kPlotter, nullptr, nullptr);
    Pref_WriteString(kPlotter, "Device", d->record.device);
    Pref_WriteString(kPlotter, "Port", d->record.port);
    // Sends the next loadBlock to the settings file instead of marking the device as never set up.
    Pref_WriteString(kPlotter, "DmSet", "1");
    if (!d->record.block.empty()) {
        d->record.length = int32_t(d->record.block.size());
        d->record.checksum = Prt_Checksum(d->record.block);
    }
    // Without a block this deletes the file; the next load then keeps the names from the keys
    // written above.
    Prt_WriteSettingsFile(d->record, Prt_SettingsFilePath(kPlotterFile).c_str());
    for (const char* key : {"Orientation", "PaperSize", "PaperBin", "PaperLength", "PaperWidth", "Scale", "Copies",
                            "PrintQuality", "Color", "Duplex", "YResolution", "TTOption"})
        Pref_WriteString(kPlotter, key, nullptr);
    Pref_WriteString(kPlotter, "Header", d->header ? "On" : "Off");
}

// A missing, short or damaged file and one without a block all end the same way, with the default
// printer and its default block.
void Prt_LoadPrinterFile(Workspace* w)
{
    PrinterSettings* r = Prt_ReportPrinter(w);
    if (!r)
        return;
    Prt_ReadSettingsFile(r, Prt_SettingsFilePath(kPrinterFile).c_str());
    if (r->length <= 0 || !Prt_BlockIsSound(*r)) {
        r->device[0] = '\0';
        clearRecord(r);
        Prt_DefaultPrinterInto(r);
    }
}

int Prt_SavePrinterFile(Workspace* w)
{
    PrinterSettings* r = Prt_ReportPrinter(w);
    if (!r)
        return 0;
    // Length and checksum follow the block here, as it may have changed since it was loaded.
    r->length = r->block.empty() ? kPrtUnset : int32_t(r->block.size());
    r->checksum = Prt_Checksum(r->block);
    return Prt_WriteSettingsFile(*r, Prt_SettingsFilePath(kPrinterFile).c_str());
}

void Prt_FreePrinterFile(Workspace* w)
{
    if (PrinterSettings* r = Prt_ReportPrinter(w))
        clearRecord(r);
}

// The device class is detected last, once the plot device's record is filled.
void Prt_Startup(Workspace* w)
{
    Prt_LoadPrinterFile(w);
    Prt_LoadSettings(w);
    Prt_DetectDeviceClass(w);
}

int Prt_ReadBlackOutput(Workspace* w)
{
    PrtDevice* d = Prt_PlotDevice(w);
    if (!d)
        return 0;
    char value[16] = "";
    Pref_ReadString(kPlotter, "OutputAllDataInBlack", "No", value, sizeof value);
    // Only "Yes", in any letter case, switches it on; a missing key reads as "No".
    d->allBlack = strcasecmp(value, "Yes") == 0 ? 1 : 0;
    return d->allBlack;
}

void Prt_WriteBlackOutput(Workspace* w)
{
    PrtDevice* d = Prt_PlotDevice(w);
    if (d)
        Pref_WriteString(kPlotter, "OutputAllDataInBlack", d->allBlack ? "Yes" : "No");
}

void Prt_SaveForCancel(Workspace* w)
{
    PrtState* s = Prt_State(w);
    if (!s)
        return;
    // Copies the whole device with its block, so later edits do not reach the kept copy. A second
    // call overwrites the first.
    s->kept = s->plot;
    s->keptValid = true;
}

void Prt_CancelChanges(Workspace* w)
{
    PrtState* s = Prt_State(w);
    if (!s || !s->keptValid)
        return;
    // The kept copy's values go back, its device class and flags aside (they are not kept).
    const int deviceClass = s->plot.deviceClass, allBlack = s->plot.allBlack, neverSetUp = s->plot.neverSetUp;
    s->plot = s->kept;
    s->plot.deviceClass = deviceClass;
    s->plot.allBlack = allBlack;
    s->plot.neverSetUp = neverSetUp;
    // The copy serves once; a second cancel without a new Prt_SaveForCancel does nothing.
    s->keptValid = false;
}

void Prt_DiscardSaved(Workspace* w)
{
    PrtState* s = Prt_State(w);
    if (s) {
        // Assigning an empty device also lets go of the kept block.
        s->kept = PrtDevice{};
        s->keptValid = false;
    }
}
