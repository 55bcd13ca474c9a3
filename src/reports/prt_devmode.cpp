// The portable device-mode block: field access, defaults, the seal and its check.
#include "reports/prt_devmode.h"

#include <algorithm>
#include <cstring>

namespace {

// Each byte is xored in before the multiply, in 32-bit arithmetic that wraps. Bytes 152 to 155
// hash as zero, so the result is the same before and after the checksum is stored, and sealing and
// checking can share this function.
uint32_t fnv1a(const std::vector<uint8_t>& dm)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < dm.size(); ++i) {
        // The checksum field counts as zero.
        const bool inCheck = i >= size_t(kDmCheck) && i < size_t(kDmCheck + 4);
        h = (h ^ (inCheck ? 0u : dm[i])) * 16777619u;
    }
    return h;
}

} // namespace

int32_t Prt_DmGet16(const std::vector<uint8_t>& dm, int offset)
{
    if (offset < 0 || size_t(offset) + 2 > dm.size())
        return 0;
    // The cast through int16_t extends the sign: bytes FC FF read as 0xFFFC and return as -4, the
    // form in which Prt_DevModeDpi tests the named qualities.
    return int16_t(uint16_t(dm[offset] | (dm[offset + 1] << 8)));
}

uint32_t Prt_DmGet32(const std::vector<uint8_t>& dm, int offset)
{
    if (offset < 0 || size_t(offset) + 4 > dm.size())
        return 0;
    return uint32_t(dm[offset]) | uint32_t(dm[offset + 1]) << 8 | uint32_t(dm[offset + 2]) << 16 |
           uint32_t(dm[offset + 3]) << 24;
}

void Prt_DmSet16(std::vector<uint8_t>& dm, int offset, int32_t value)
{
    if (offset < 0 || size_t(offset) + 2 > dm.size())
        return;
    dm[offset] = uint8_t(value & 0xff);
    dm[offset + 1] = uint8_t((value >> 8) & 0xff);
}

void Prt_DmSet32(std::vector<uint8_t>& dm, int offset, uint32_t value)
{
    if (offset < 0 || size_t(offset) + 4 > dm.size())
        return;
    for (int i = 0; i < 4; ++i)
        dm[offset + i] = uint8_t(value >> (8 * i));
}

std::vector<uint8_t> Prt_DefaultDevMode(const char* deviceName)
{
    std::vector<uint8_t> dm(kDmBlockSize, 0);
    // At most 31 bytes go into the zero-filled 32-byte name field, so a longer name is cut and
    // still ends in a zero. A null name leaves the field empty.
    if (deviceName)
        std::memcpy(dm.data(), deviceName, std::min<size_t>(std::strlen(deviceName), 31));
    Prt_DmSet16(dm, kDmSize, kDmPublicSize);
    Prt_DmSet16(dm, kDmDriverExtra, kDmPrivateSize);
    Prt_DmSet32(dm, kDmFields, kDmFieldOrientation | kDmFieldPaperSize | kDmFieldDefaultSource | kDmFieldPrintQuality);
    Prt_DmSet16(dm, kDmOrientation, 1);
    Prt_DmSet16(dm, kDmPaperSize, 1);
    Prt_DmSet16(dm, kDmCopies, 1);
    Prt_DmSet16(dm, kDmDefaultSource, 0);
    Prt_DmSet16(dm, kDmPrintQuality, 300);
    Prt_DmSet16(dm, kDmColor, 2);
    Prt_DmSet16(dm, kDmYResolution, 300);
    std::memcpy(dm.data() + kDmMagic, "TRZ1", 4);
    Prt_DmSet32(dm, kDmTechnology, uint32_t(kDmTechRaster));
    // Sealing comes last because the checksum covers the fields set above; a later change needs a
    // new seal before Prt_DevModeIsOurs accepts the block.
    Prt_SealDevMode(dm);
    return dm;
}

void Prt_SealDevMode(std::vector<uint8_t>& dm)
{
    if (dm.size() >= size_t(kDmBlockSize))
        Prt_DmSet32(dm, kDmCheck, fnv1a(dm));
}

int Prt_DevModeIsOurs(const std::vector<uint8_t>& dm)
{
    // The exact length is tested first, which keeps the memcmp below inside the block.
    if (dm.size() != size_t(kDmBlockSize))
        return 0;
    if (uint16_t(Prt_DmGet16(dm, kDmSize)) != kDmPublicSize || uint16_t(Prt_DmGet16(dm, kDmDriverExtra)) != kDmPrivateSize)
        return 0;
    if (std::memcmp(dm.data() + kDmMagic, "TRZ1", 4) != 0)
        return 0;
    return Prt_DmGet32(dm, kDmCheck) == fnv1a(dm) ? 1 : 0;
}

int32_t Prt_DevModeDpi(const std::vector<uint8_t>& dm)
{
    const int32_t q = Prt_DmGet16(dm, kDmPrintQuality);
    // 2400 is returned as it stands, while 0, 2401 and -3 all reach the default and give 300.
    if (q > 0 && q <= 2400)
        return q;
    switch (q) {
    case -1:
    case -2:
        return 150;
    case -4:
        return 600;
    default:
        return 300;
    }
}
