#pragma once
// The device-mode block of a plot device or report printer: our own portable layout, which keeps
// the fields the printing code uses at the offsets a printer's public device mode has them
// (little-endian), followed by a private part of our driver that marks the block as ours and
// carries a checksum over the whole block. A block another system's driver wrote (its private
// part is not ours, or the checksum fails) is refused, so its printer's defaults apply instead.
//
// Public part (148 bytes): device name 0 (32 bytes), size 36 (u16), driver extra 38 (u16), fields
// 40 (u32), orientation 44, paper size 46, paper length 48, paper width 50 (0.1 mm), copies 54,
// default source 56, print quality 58 (dots per inch when positive), colour 60 (1 monochrome,
// 2 colour), y resolution 64 (all i16). Private part (16 bytes): "TRZ1", FNV-1a checksum of the
// block with this field zero (u32), technology (i32: 2 raster printer, 0 plotter), reserved.
#include <cstdint>
#include <vector>

constexpr int kDmPublicSize = 148;
constexpr int kDmPrivateSize = 16;
constexpr int kDmBlockSize = kDmPublicSize + kDmPrivateSize;

enum DmOffset : int {
    kDmDeviceName = 0,
    kDmSize = 36,
    kDmDriverExtra = 38,
    kDmFields = 40,
    kDmOrientation = 44,
    kDmPaperSize = 46,
    kDmPaperLength = 48,
    kDmPaperWidth = 50,
    kDmCopies = 54,
    kDmDefaultSource = 56,
    kDmPrintQuality = 58,
    kDmColor = 60,
    kDmYResolution = 64,
    kDmMagic = kDmPublicSize,
    kDmCheck = kDmPublicSize + 4,
    kDmTechnology = kDmPublicSize + 8,
};

// dmFields bits.
constexpr uint32_t kDmFieldOrientation = 0x1;
constexpr uint32_t kDmFieldPaperSize = 0x2;
constexpr uint32_t kDmFieldDefaultSource = 0x200;
constexpr uint32_t kDmFieldPrintQuality = 0x400;

constexpr int32_t kDmTechRaster = 2;
constexpr int32_t kDmTechPlotter = 0;

int32_t Prt_DmGet16(const std::vector<uint8_t>& dm, int offset); // signed; 0 outside the block
uint32_t Prt_DmGet32(const std::vector<uint8_t>& dm, int offset);
void Prt_DmSet16(std::vector<uint8_t>& dm, int offset, int32_t value);
void Prt_DmSet32(std::vector<uint8_t>& dm, int offset, uint32_t value);

// A block of our driver's defaults for the device: Letter, portrait, 300 dots per inch, colour,
// raster printer; sealed.
std::vector<uint8_t> Prt_DefaultDevMode(const char* deviceName);
// Puts the checksum in after a change.
void Prt_SealDevMode(std::vector<uint8_t>& dm);
// 1 when the block is ours: the sizes agree with its length, the mark is there, the checksum holds.
int Prt_DevModeIsOurs(const std::vector<uint8_t>& dm);
// The device's resolution from the print quality (a negative quality: draft 150, low 150,
// medium 300, high 600 dots per inch); 300 for anything else.
int32_t Prt_DevModeDpi(const std::vector<uint8_t>& dm);
