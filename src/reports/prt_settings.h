#pragma once
// Printer settings: the record of a printer (device, driver and port names and its device-mode
// block), its settings file ("plotter.dm", "printer.dm"), the plot device with its pending
// orientation, paper size and bin, the header and all-black flags and the [Plotter] section of
// the settings file, and the report printer.
//
// Devices on Linux: the device list is the [devices] section of the settings file ("name =
// driver,port[,port...]"), with the built-in device "PDF" (driver "trazel-pdf", ports "plot.pdf"
// and "FILE:") when the section does not name it. Driver "trazel-pdf" writes a PDF file: the port
// names it (a name without '/' lies in the settings file's folder); "FILE:" writes "plot.pdf"
// there too, but as printing to a file does, one file per job. Driver "cups"
// writes the PDF to a temporary file and hands it to `lp -d <port>` as one argument, never
// through a shell. The system default printer is [windows] device ("name,driver,port"), else PDF.
//
// Settings file (binary, little-endian): device, driver, port names (256 bytes each), checksum
// (8-bit sum of the block) at 768, 3 reserved, block length (int32) at 772, 4 reserved (written
// 0) at 776, the block from 780.
#include <cstdint>
#include <string>
#include <vector>

struct UiWindow;
struct Workspace;

constexpr int32_t kPrtUnset = -32768;
constexpr int kPrtNameSize = 256;
constexpr int kPrtHeaderSize = 780;

struct PrinterSettings {
    char device[kPrtNameSize] = "";
    char driver[kPrtNameSize] = "";
    char port[kPrtNameSize] = "";
    uint8_t checksum = 0;
    int32_t length = kPrtUnset; // block length; kPrtUnset without a block
    std::vector<uint8_t> block; // empty: none
};

// The plot device and its state, the report printer, and the copy the Print dialog keeps.
struct PrtDevice {
    PrinterSettings record;
    int32_t pendingOrientation = kPrtUnset;
    int32_t pendingPaperSize = kPrtUnset;
    int32_t pendingPaperBin = kPrtUnset;
    int header = 1;
    int deviceClass = 1;
    int neverSetUp = 0;
    int allBlack = 0;
};

PrtDevice* Prt_PlotDevice(Workspace* w);
PrinterSettings* Prt_ReportPrinter(Workspace* w);

uint8_t Prt_Checksum(const std::vector<uint8_t>& block);
// The file's path in the settings file's folder (a name with a '/' is kept as it is).
std::string Prt_SettingsFilePath(const char* fileName);
// Clears the record, then reads the file: 1 when a whole header was read (a block only when its
// bytes are all there and it is not too long), 0 when the file is missing or shorter than a header.
int Prt_ReadSettingsFile(PrinterSettings* r, const char* path);
// With a block, replaces the file whole with header and block (1 written); without one deletes it.
int Prt_WriteSettingsFile(const PrinterSettings& r, const char* path);
// 1 when the record's block is there, matches its checksum and is ours.
int Prt_BlockIsSound(const PrinterSettings& r);

// The [devices] value of the device; "" when it is not listed.
std::string Prt_DeviceProfile(const char* device);
// 1 when the record's device is listed: its driver and port (the record's own port when not
// empty); the second form for the plot device.
int Prt_RecordDriverPort(const PrinterSettings& r, std::string* driver, std::string* port);
int Prt_DeviceDriverPort(Workspace* w, std::string* driver, std::string* port);
// The record's driver and port as the device list has them now; the system default printer when
// the list lacks the device's driver or port.
void Prt_CheckDevice(PrinterSettings* r);
int Prt_PortIsFile(Workspace* w);
// Fills the record with the system default printer and its driver's default block; 1 done.
int Prt_DefaultPrinterInto(PrinterSettings* r);

// Values of the settings file: a first digit (after an optional '-') reads as a decimal
// integer, anything else as kPrtUnset; kPrtUnset is never written.
int32_t Prt_ReadIntKey(const char* section, const char* key);
void Prt_WriteIntKey(const char* section, const char* key, int32_t value);

void Prt_Startup(Workspace* w);
int Prt_LoadSettings(Workspace* w);
void Prt_SaveSettings(Workspace* w);
void Prt_LoadPrinterFile(Workspace* w);
// "printer.dm" written with the report printer's record (checksum first); 1 done.
int Prt_SavePrinterFile(Workspace* w);
// At shut-down: the report printer's block is freed.
void Prt_FreePrinterFile(Workspace* w);
// The pending values written into the plot device's block (resealed).
void Prt_ApplyPending(PrtDevice* d);
int Prt_ReadBlackOutput(Workspace* w);
void Prt_WriteBlackOutput(Workspace* w);
int Prt_SetupDialog(Workspace* w, UiWindow* owner);
// The same dialog for another printer's record (changed only when confirmed).
int Prt_SetupRecordDialog(PrinterSettings* r, UiWindow* owner);
int Prt_EnsureSetUp(Workspace* w, UiWindow* owner);
int Prt_CheckPrinter(Workspace* w, UiWindow* owner);
// Runs print_SetPlotter@ and its kin with the plot device's values, into the macro journal.
void Prt_RecordSettings(Workspace* w);
void Prt_SaveForCancel(Workspace* w);
void Prt_CancelChanges(Workspace* w);
void Prt_DiscardSaved(Workspace* w);
