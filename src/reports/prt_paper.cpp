// The plot device's page, paper text and paper check, its device class and the pen tables.
#include "reports/prt_paper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/pref_settings.h"
#include "display/disp_palette.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_devmode.h"

namespace {

constexpr GdiColor rgb(uint32_t r, uint32_t g, uint32_t b) { return Gdi_Rgb(r, g, b); }

// clang-format off
const GdiColor kDefaultPens[3][16] = {
    {rgb(0,0,0), rgb(255,255,0), rgb(255,0,0), rgb(0,255,0), rgb(127,127,127), rgb(127,0,127), rgb(0,127,127),
     rgb(0,0,127), rgb(255,255,255), rgb(255,0,255), rgb(0,255,255), rgb(0,0,255), rgb(127,127,0), rgb(127,0,0),
     rgb(0,127,0), rgb(192,192,192)},
    {rgb(0,0,0), rgb(255,255,255), rgb(0,0,0), rgb(255,255,255), rgb(0,0,0), rgb(255,255,255), rgb(0,0,0),
     rgb(255,255,255), rgb(0,0,0), rgb(255,255,255), rgb(0,0,0), rgb(255,255,255), rgb(0,0,0), rgb(255,255,255),
     rgb(0,0,0), rgb(255,255,255)},
    {rgb(0,0,0), rgb(255,0,0), rgb(0,255,0), rgb(255,255,0), rgb(0,0,255), rgb(255,0,192), rgb(0,255,255),
     rgb(127,64,0), rgb(127,0,127), rgb(127,127,0), rgb(0,0,0), rgb(255,0,0), rgb(0,255,0), rgb(255,255,0),
     rgb(0,0,255), rgb(255,0,192)},
};
// clang-format on

constexpr int32_t kMarginTenthsMm = 127; // the printable area is half an inch smaller than the sheet

// The driver names are compared without regard to case; a device with any other driver gets no
// page.
bool driverKnown(const std::string& driver)
{
    return strcasecmp(driver.c_str(), "trazel-pdf") == 0 || strcasecmp(driver.c_str(), "cups") == 0;
}

// The block the device draws with: its own, or the driver's defaults.
std::vector<uint8_t> deviceBlock(PrtDevice* d)
{
    // Has a side effect: pending values are merged into the device's own block before it is copied
    // out. With no block the driver's defaults are returned, and the pending values stay pending.
    if (!d->record.block.empty()) {
        Prt_ApplyPending(d);
        return d->record.block;
    }
    return Prt_DefaultDevMode(d->record.device);
}

// The sheet's width and length in 0.1 mm for the block, portrait.
void sheetSize(const std::vector<uint8_t>& dm, int32_t* width, int32_t* length)
{
    // A table row wins over explicit dimensions in the block. Codes outside the table and the
    // reserved rows, whose width is 0, fall through to those dimensions, and without them to
    // Letter, 2159 x 2794.
    const PaperRow* row = Prt_PaperFromTable(Prt_DmGet16(dm, kDmPaperSize));
    if (row && row->width > 0) {
        *width = row->width;
        *length = row->length;
    } else if (Prt_DmGet16(dm, kDmPaperWidth) > 0 && Prt_DmGet16(dm, kDmPaperLength) > 0) {
        *width = Prt_DmGet16(dm, kDmPaperWidth);
        *length = Prt_DmGet16(dm, kDmPaperLength);
    } else {
        *width = 2159;
        *length = 2794;
    }
}

int32_t printablePixels(int32_t tenthsMm, int32_t dpi)
{
    // There are 254 tenths of a millimetre to the inch. Letter at 600 dpi gives (2159 - 127) * 600
    // / 254 = 4800 pixels across. The 64-bit product avoids overflow, and the floor of 1 keeps
    // later divisions by the page size valid.
    const int64_t px = (int64_t(tenthsMm) - kMarginTenthsMm) * dpi / 254;
    return int32_t(px > 1 ? px : 1);
}

// Whole millimetres, as a device reports its size.
int32_t millimetres(int32_t pixels, int32_t dpi) { return int32_t(int64_t(pixels) * 254 / dpi / 10); }

} // namespace

namespace {

void blockPage(const std::vector<uint8_t>& dm, GdiPageFormat* format)
{
    int32_t width = 0, length = 0;
    sheetSize(dm, &width, &length);
    // Orientation 2 is landscape. Swapping before the conversion is enough, since the margin and
    // resolution are the same on both axes.
    if (Prt_DmGet16(dm, kDmOrientation) == 2)
        std::swap(width, length);
    const int32_t dpi = Prt_DevModeDpi(dm);
    format->width = printablePixels(width, dpi);
    format->height = printablePixels(length, dpi);
    format->dotsPerInchX = format->dotsPerInchY = dpi;
    format->bitsPerPixel = 32;
    format->technology = int32_t(Prt_DmGet32(dm, kDmTechnology)) == kDmTechPlotter ? kGdiTechPlotter : kGdiTechRasterPrinter;
}

} // namespace

int Prt_DevicePage(Workspace* w, GdiPageFormat* format)
{
    PrtDevice* d = Prt_PlotDevice(w);
    std::string driver, port;
    if (!d || !d->record.device[0] || !Prt_DeviceDriverPort(w, &driver, &port) || !driverKnown(driver))
        return 0;
    // format is written here and nowhere earlier, so a caller that gets 0 finds its structure
    // unchanged.
    blockPage(deviceBlock(d), format);
    return 1;
}

int Prt_RecordPage(const PrinterSettings& r, GdiPageFormat* format)
{
    std::string driver, port;
    if (!r.device[0] || !Prt_RecordDriverPort(r, &driver, &port) || !driverKnown(driver))
        return 0;
    // A block that Prt_DevModeIsOurs rejects is replaced by the defaults for the device name; the
    // record itself is not modified.
    blockPage(Prt_DevModeIsOurs(r.block) ? r.block : Prt_DefaultDevMode(r.device), format);
    return 1;
}

// Sets the class that picks the pen table: 3 for a plotter, 2 when the block's colour field is 1,
// and 1 for the rest. If the page cannot be worked out, the previous class stays.
void Prt_DetectDeviceClass(Workspace* w)
{
    PrtDevice* d = Prt_PlotDevice(w);
    GdiPageFormat f{};
    if (!d || !Prt_DevicePage(w, &f))
        return;
    const std::vector<uint8_t> dm = deviceBlock(d);
    if (f.technology == kGdiTechPlotter)
        d->deviceClass = 3;
    else
        d->deviceClass = Prt_DmGet16(dm, kDmColor) == 1 ? 2 : 1;
}

int Prt_GetDeviceClass(Workspace* w)
{
    PrtDevice* d = Prt_PlotDevice(w);
    return d ? d->deviceClass : 1;
}

// Exactly 4 colours still counts as not colour, and so does a null dc.
int Prt_IsColorDevice(GdiDC* dc) { return dc && Gdi_GetDeviceCaps(dc, kGdiCapNumColors) > 4 ? 1 : 0; }

GdiColor Prt_GetPenColor(Workspace* w, int pen)
{
    PrtState* s = Prt_State(w);
    if (!s || pen < 0 || pen > 15)
        return kGdiBlack;
    // Classes 1 to 3 select tables 0 to 2. The clamp keeps a class outside that range, such as 0,
    // from indexing outside the tables.
    const int c = std::clamp(s->plot.deviceClass, 1, 3);
    return s->pens[c - 1][pen];
}

// Changes the pen for the current device class alone; the other two tables keep their colours. A
// pen outside 0 to 15 is ignored.
void Prt_SetPenColor(Workspace* w, int pen, GdiColor colour)
{
    PrtState* s = Prt_State(w);
    if (!s || pen < 0 || pen > 15)
        return;
    s->pens[std::clamp(s->plot.deviceClass, 1, 3) - 1][pen] = colour;
}

void Prt_DefaultPenColors(Workspace* w)
{
    // Resets all three tables in one copy, so s->pens must keep the 3 x 16 shape of the defaults.
    if (PrtState* s = Prt_State(w))
        std::memcpy(s->pens, kDefaultPens, sizeof kDefaultPens);
}

void Prt_LoadDisplayColors(Workspace* w)
{
    PrtState* s = Prt_State(w);
    // Only the first table, the one for class 1, takes the screen palette. The null test sits in
    // the loop condition, so without a state nothing runs.
    for (int i = 0; s && i < 16; ++i)
        s->pens[0][i] = Disp_PaletteColor(w, i);
}

void Prt_ValidatePaperSize(Workspace* w, PrtDevice* d)
{
    char value[16] = "";
    // The check is on unless the preference says otherwise; any value but "On" skips it, and so
    // does a device without a block.
    Pref_ReadString("Plotter", "ValidatePaperSize", "On", value, sizeof value);
    if (!d || strcasecmp(value, "On") != 0 || d->record.block.empty())
        return;
    std::vector<uint8_t>& dm = d->record.block;
    // Our drivers have no paper bins and offer every paper of the table but the reserved rows.
    Prt_DmSet16(dm, kDmDefaultSource, 0);
    const int32_t code = Prt_DmGet16(dm, kDmPaperSize);
    const PaperRow* row = Prt_PaperFromTable(code);
    // Code 0 is left alone, as its sheet may come from explicit dimensions. Reserved code 48 or an
    // unlisted 70 becomes 1, Letter.
    if (code != 0 && (!row || row->width == 0))
        Prt_DmSet16(dm, kDmPaperSize, 1);
    // Sealing comes after the last change to the block, and the checksum after sealing, so that it
    // covers the final bytes.
    Prt_SealDevMode(dm);
    d->record.checksum = Prt_Checksum(dm);
    (void)w;
}

int32_t Prt_LineHeight(GdiDC* dc)
{
    GdiTextMetrics m{};
    if (!dc || !Gdi_GetTextMetrics(dc, &m))
        return 0;
    const int32_t vertRes = Gdi_GetDeviceCaps(dc, kGdiCapVertRes);
    if (vertRes <= 0)
        return 0;
    // Converts pixels to millimetres by the page's own ratio and rounds: 50 pixels on a page of
    // 3000 pixels and 254 mm are 4.23, returned as 4.
    return int32_t(double(m.height + m.externalLeading) * Gdi_GetDeviceCaps(dc, kGdiCapVertSize) / vertRes + 0.5);
}

void Prt_GetPaperInfo(Workspace* w, PaperInfo* info)
{
    PrtDevice* d = Prt_PlotDevice(w);
    std::string driver, port;
    if (!d || !info || !d->record.device[0] || !Prt_DeviceDriverPort(w, &driver, &port))
        return;
    info->units = 1;
    info->name[0] = '\0';
    // From here on the caller's structure is filled. The returns above leave it as it was, so it
    // has to be initialised beforehand.
    info->paperLength = info->paperWidth = info->printableHeight = info->printableWidth = 1;
    // Pending values go in first so that a pending paper size is checked as well.
    Prt_ApplyPending(d);
    Prt_ValidatePaperSize(w, d);
    if (!d->record.block.empty()) {
        if (const PaperRow* row = Prt_PaperFromTable(Prt_DmGet16(d->record.block, kDmPaperSize))) {
            std::snprintf(info->name, sizeof info->name, "%s", row->name);
            info->paperWidth = row->width;
            info->paperLength = row->length;
            info->units = row->unit;
        }
    }
    // An estimate from the sheet, kept if the device's page is not available; otherwise the
    // measured values below replace it.
    info->printableWidth = info->paperWidth - 127;
    info->printableHeight = info->paperLength - 127;
    GdiPageFormat f{};
    if (!Prt_DevicePage(w, &f))
        return;
    // Passing through whole millimetres loses the last digit: 4800 pixels at 600 dpi are 203 mm,
    // stored as 2030 and not 2032.
    info->printableWidth = millimetres(f.width, f.dotsPerInchX) * 10;
    info->printableHeight = millimetres(f.height, f.dotsPerInchY) * 10;
    // The banner's font: 10 points, its line as the device measures it.
    const int32_t linePixels = 10 * f.dotsPerInchY / 72;
    // Letter at 600 dpi: 10 points are 83 pixels, 83 * 266 / 6300 is 3.5 mm and rounds to 4,
    // stored as 40 tenths.
    info->headerLineHeight = int32_t(double(linePixels) * millimetres(f.height, f.dotsPerInchY) / f.height + 0.5) * 10;
    // Turns the sheet to match a landscape page: 2660 x 2030 printable makes Letter's 2159 x 2794
    // into 2794 x 2159.
    if (info->printableHeight < info->printableWidth)
        std::swap(info->paperWidth, info->paperLength);
    // A sheet no wider than its printable area means the table had no fitting row. The name is
    // dropped and the width rebuilt from the printable width plus the margin, 2030 + 127 = 2157.
    if (info->printableWidth >= info->paperWidth) {
        info->units = 1;
        info->name[0] = '\0';
        info->paperWidth = info->printableWidth + 127;
    }
    if (info->printableHeight >= info->paperLength) {
        info->units = 1;
        info->name[0] = '\0';
        info->paperLength = info->printableHeight + 127;
    }
}

std::string Prt_PaperSizeText(int32_t size, int32_t units)
{
    char text[32];
    if (units == 2) {
        std::snprintf(text, sizeof text, "%0.1lf", size * 0.1);
        return text;
    }
    // Rounds to the nearest quarter inch; the limits below lie midway between quarters. 2660 is
    // 10.47 inches and shows as "10 1/2", while 2030 is 7.99 and reaches the last branch as "8".
    const double x = size / 254.0;
    const int n = int(x);
    const double f = x - n;
    if (f < 0.125)
        std::snprintf(text, sizeof text, "%d", n);
    else if (f < 0.375)
        std::snprintf(text, sizeof text, "%d 1/4", n);
    else if (f < 0.625)
        std::snprintf(text, sizeof text, "%d 1/2", n);
    else if (f < 0.875)
        std::snprintf(text, sizeof text, "%d 3/4", n);
    else
        std::snprintf(text, sizeof text, "%d", n + 1);
    return text;
}

// The brackets hold the printable size, not the sheet: Letter at 600 dpi reads "Letter, 8 1/2 x 11
// in. [8 x 10 1/2]". An unnamed paper leaves just the bracketed part after a blank.
std::string Prt_PaperLabel(const PaperInfo& info)
{
    return std::string(info.name) + " [" + Prt_PaperSizeText(info.printableWidth, info.units) + " x " +
           Prt_PaperSizeText(info.printableHeight, info.units) + "]";
}
