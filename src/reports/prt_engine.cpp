// The printer of the plot device, the page description, entries drawn through the display
// engine, tiles and cut marks, and the banner line.
#include "reports/prt_engine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <unistd.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_file.h"
#include "display/disp_print.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "platform/gdi/gdi_blit.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/gdi_vector.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"
#include "platform/os/os_temp.h"
#include "platform/ui/ui_pdf.h"
#include "reports/internal/prt_progress.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_devmode.h"
#include "reports/prt_paper.h"
#include "reports/prt_plot_list.h"
#include "reports/prt_services.h"
#include "reports/prt_settings.h"
#include "reports/rpt_frame.h"

namespace {

// The job's file: the first job of a printing operation writes the file itself, later ones
// "-2", "-3", ... before the extension.
std::string numbered(const std::string& path, int job)
{
    if (job <= 1)
        return path;
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts only after the last slash: job 2 of "out/plot.pdf" becomes "out/plot-2.pdf",
    // and job 3 of "out.d/plot" becomes "out.d/plot-3".
    const size_t cut = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? dot : path.size();
    return path.substr(0, cut) + "-" + std::to_string(job) + path.substr(cut);
}

std::string outputPath(PrtPrinter* p)
{
    if (strcasecmp(p->driver.c_str(), "cups") == 0) {
        char tmp[kPathMax] = "";
        const int fd = Os_MakeTempFile(nullptr, "trazel-print-", tmp, sizeof tmp);
        if (fd < 0)
            return "";
        // Only the name is needed from here on, since the document is opened by its path;
        // Prt_EndDoc removes the file after the job.
        close(fd);
        return tmp;
    }
    return strcasecmp(p->port.c_str(), "FILE:") == 0 ? Prt_SettingsFilePath("plot.pdf") : Prt_SettingsFilePath(p->port.c_str());
}

bool writesFile(const PrtPrinter* p) { return strcasecmp(p->driver.c_str(), "cups") != 0; }

// On the desktop a print to "FILE:" asks where the document goes, once for the printing
// operation (its later jobs are numbered after the answer), proposing plot.pdf in the settings
// file's folder. "" when the question was cancelled.
std::string askedPath(Workspace* w, PrtPrinter* p, const std::string& proposed)
{
    PrtState* s = Prt_State(w);
    if (!w->interactive || !writesFile(p) || strcasecmp(p->port.c_str(), "FILE:") != 0)
        return proposed;
    // Covers a cancelled question too: the stored answer is then empty, and Prt_StartDoc refuses
    // the later jobs without asking again.
    if (s->job.jobs > 1)
        return s->job.chosenPath;
    char folder[kPathMax] = "";
    Path_GetDirectory(proposed.c_str(), folder, sizeof folder);
    UiFileRequest request;
    request.caption = Msg_GetText(kMsgPlot, 13);
    request.folder = folder;
    request.description = Msg_GetText(kMsgPlot, 14);
    request.extensions = "pdf";
    request.mode = kUiFileSave;
    char chosen[kPathMax] = "";
    s->job.chosenPath = Ui_ChooseFile(Rpt_MainWindow(w), request, chosen, sizeof chosen) ? chosen : "";
    return s->job.chosenPath;
}

// The page as an image at the device's resolution, for a writer without vector pages.
bool emitImage(PrtPrinter* p, const UiPdfPage& page)
{
    GdiDC* raster = Gdi_CreatePageDC(&p->format);
    GdiSurfaceInfo s{};
    // The page was drawn in grid units, so it is played back reduced to dots: 600 dots on a grid
    // of 9600 give a factor of 0.0625. The pixels are handed on as 32-bit values, hence the check
    // of the surface.
    bool ok = raster && Gdi_PlayVectorPage(page, raster, double(p->format.dotsPerInchX) / p->grid.dotsPerInchX) &&
              Gdi_GetSurface(raster, &s) && s.bitsPerPixel == 32;
    for (int copy = 0; copy < p->copies && ok; ++copy)
        ok = Ui_PdfPage(p->document, static_cast<const uint32_t*>(s.bits), s.width, s.height, s.stride) != 0;
    if (raster)
        Gdi_DeleteDC(raster);
    return ok;
}

bool emitPage(PrtPrinter* p)
{
    const UiPdfPage* page = p->dc ? Gdi_GetVectorPage(p->dc) : nullptr;
    if (!page)
        return false;
    bool ok = true;
    if (Ui_PdfTakesVectors())
        for (int copy = 0; copy < p->copies && ok; ++copy)
            ok = Ui_PdfVectorPage(p->document, *page) != 0;
    else
        ok = emitImage(p, *page);
    // The page is freed and counted even when writing failed. The cleared pointer lets startPage
    // set a new one and keeps Prt_DeletePrinter from freeing the page twice.
    Gdi_DeleteDC(p->dc);
    p->dc = nullptr;
    ++p->pages;
    return ok;
}

bool startPage(PrtPrinter* p)
{
    p->dc = Gdi_CreateVectorPageDC(&p->grid);
    return p->dc != nullptr;
}

// The box of the layers of all selected entries (composites add nothing).
Box selectedExtents(Workspace* w, PlotList* list)
{
    Box b = Prt_EmptyBox();
    for (PlotEntry* e = list ? list->first : nullptr; e; e = e->next)
        if (e->selected == 1 && !Prt_KeyIsComposite(e->key))
            Prt_AddLayerExtents(w, &b, e->key);
    return b;
}

Box layerExtents(Workspace* w, int32_t layer)
{
    Box b = Prt_EmptyBox();
    Prt_AddLayerExtents(w, &b, layer);
    return b;
}

void fitToPage(PlotEntry* e, const PageInfo& page)
{
    int32_t hx = 0, vy = 0;
    Prt_EntryBaseSize(e, &hx, &vy);
    if (hx <= 0 || vy <= 0)
        return;
    // Page and picture are both in database units, so their ratio is the plot scale: a picture of
    // 1 by 2 inches on a page of 8 by 10 gets min(8, 5) = 5. An empty picture has already returned
    // with its scale unchanged.
    const double W = Prt_DeviceToDb(page.pageWidth, page.unitsPerInch);
    const double H = Prt_DeviceToDb(page.pageHeight, page.unitsPerInch);
    e->scale = std::min(W / hx, H / vy);
}

void centreOnPage(PlotEntry* e, const PageInfo& page)
{
    int32_t sw = 0, sh = 0;
    // The scaled size depends on the entry's scale, so fitting comes first. A picture 48000 units
    // wide on a page of 96000 at 9600 an inch starts at 24000, stored as 31,750,000 database
    // units; one wider than the page gets a negative offset.
    Prt_EntryScaledSize(e, &sw, &sh);
    const int32_t rw = Prt_DbToDevice(sw, page.unitsPerInch), rh = Prt_DbToDevice(sh, page.unitsPerInch);
    e->offsetX = Prt_DeviceToDb((page.pageWidth - rw) / 2, page.unitsPerInch);
    e->offsetY = Prt_DeviceToDb((page.pageHeight - rh) / 2, page.unitsPerInch);
}

GdiFont* bannerFont(int32_t dpi)
{
    // Ten points in page units, which is 1333 at 9600 an inch.
    GdiLogFont f{-10 * dpi / 72, 0, false, {}};
    return Gdi_CreateFont(&f);
}

void drawBanner(Workspace* w, const PageInfo& page, const std::string& text)
{
    PrtDevice* d = Prt_PlotDevice(w);
    if (!d || !d->header || !page.dc || !page.dc->dc)
        return;
    GdiDC* dc = page.dc->dc;
    GdiFont* font = bannerFont(page.unitsPerInch);
    GdiFont* old = font ? Gdi_SelectFont(dc, font) : nullptr;
    GdiTextMetrics m{};
    Gdi_GetTextMetrics(dc, &m);
    // One line of text high and as wide as the page. Whatever is already drawn there is covered,
    // so the banner belongs after the picture.
    const GdiRect top{0, 0, Gdi_GetDeviceCaps(dc, kGdiCapHorzRes), m.height + m.externalLeading};
    GdiBrush* white = Gdi_CreateSolidBrush(kGdiWhite);
    Gdi_FillRect(dc, &top, white);
    Gdi_DeleteBrush(white);
    Gdi_SetTextColor(dc, kGdiBlack);
    Gdi_TextOut(dc, m.aveCharWidth, 0, text.c_str(), text.size());
    if (font) {
        // The old font goes back before the delete, since a font must not be deleted while a
        // context has it selected.
        Gdi_SelectFont(dc, old);
        Gdi_DeleteFont(font);
    }
}

std::string dateText()
{
    const std::time_t now = std::time_t(Clock_Now());
    char text[32] = "";
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    return text;
}

std::string nameOfKey(Workspace* w, int32_t key)
{
    if (Prt_KeyIsComposite(key)) {
        Composite* c = w->design ? Cmpst_Find(w->design->composites, Prt_CompositeNumber(key)) : nullptr;
        return c ? c->name : "";
    }
    Layer* l = Layer_GetOrCreate(Layer_CurrentList(w), key);
    return l ? Layer_GetName(l) : "";
}

PrtPrinter* newPrinter(const GdiPageFormat& format, const std::string& driver, const std::string& port,
                       const PrinterSettings& r)
{
    auto* p = new PrtPrinter;
    p->format = format;
    // The grid: a whole number of units a dot, so that the dots' page is the grid's page.
    const int32_t perDot = std::max<int32_t>(1, (kPrtGridDpi + format.dotsPerInchX - 1) / std::max(format.dotsPerInchX, 1));
    p->grid = format;
    // The division above rounds up: 600 dots an inch give 16 units a dot and a grid of exactly
    // 9600, while 720 give 14 and a grid of 10080. Both axes use the factor taken from the X
    // resolution.
    p->grid.width = format.width * perDot;
    p->grid.height = format.height * perDot;
    p->grid.dotsPerInchX = format.dotsPerInchX * perDot;
    p->grid.dotsPerInchY = format.dotsPerInchY * perDot;
    p->driver = driver;
    p->port = port;
    p->copies = Prt_RecordCopies(r);
    return p;
}

} // namespace

PrtPrinter* Prt_CreatePrinterDC(Workspace* w)
{
    PrtDevice* d = Prt_PlotDevice(w);
    std::string driver, port;
    GdiPageFormat format{};
    if (!d || !d->record.device[0] || !Prt_DeviceDriverPort(w, &driver, &port) || !Prt_DevicePage(w, &format))
        return nullptr;
    return newPrinter(format, driver, port, d->record);
}

PrtPrinter* Prt_CreateRecordDC(const PrinterSettings& r)
{
    std::string driver, port;
    GdiPageFormat format{};
    if (!Prt_RecordDriverPort(r, &driver, &port) || !Prt_RecordPage(r, &format))
        return nullptr;
    return newPrinter(format, driver, port, r);
}

// Accepts a printer at any stage: after Prt_EndDoc has finished a job the page and the document
// are already null, while after a start that failed half way they are closed here.
void Prt_DeletePrinter(PrtPrinter* p)
{
    if (!p)
        return;
    if (p->dc)
        Gdi_DeleteDC(p->dc);
    if (p->document)
        Ui_PdfEnd(p->document);
    delete p;
}

int Prt_RecordCopies(const PrinterSettings& r)
{
    // The Print dialog keeps 1-9999; a block that is not sound says nothing.
    const int32_t copies = Prt_BlockIsSound(r) ? Prt_DmGet16(r.block, kDmCopies) : 1;
    return copies >= 1 && copies <= kPrtMaxCopies ? int(copies) : 1;
}

int32_t Prt_DeviceToDb(int32_t d, int32_t unitsPerInch)
{
    // The product needs 64 bits: 76800 units times 12,700,000 is about 9.8e11. At 9600 an inch the
    // result is 101,600,000, which is eight inches.
    return unitsPerInch > 0 ? int32_t(int64_t(d) * kDbPerInch / unitsPerInch) : 0;
}

int32_t Prt_DbToDevice(int32_t v, int32_t unitsPerInch) { return int32_t(int64_t(v) * unitsPerInch / kDbPerInch); }

// On success the caller owns info->dc and must give it to Prt_DeletePrinter; on 0 info is
// unchanged. The sizes are those of the grid, not of the device's dots.
int Prt_GetPageInfo(Workspace* w, PageInfo* info)
{
    PrtPrinter* p = Prt_CreatePrinterDC(w);
    if (!p)
        return 0;
    // Our page devices have square pixels: one resolution serves both axes.
    info->dc = p;
    info->unitsPerInch = p->grid.dotsPerInchX;
    info->reserved = 0;
    info->pageWidth = p->grid.width;
    info->pageHeight = p->grid.height;
    return 1;
}

// Opens the document and its first page. After a result of 0 the printer still belongs to the
// caller, perhaps with the document open, so Prt_DeletePrinter is needed on that path as well.
int Prt_StartDoc(Workspace* w, PrtPrinter* p, const char* documentName)
{
    PrtState* s = Prt_State(w);
    if (!s || !p)
        return 0;
    s->job.abort = 0;
    s->job.documentName = std::string(documentName ? documentName : "").substr(0, 179);
    p->title = s->job.documentName;
    // Counted before the path is worked out, because askedPath puts its question for job 1 and
    // numbered adds its suffix from job 2 on.
    ++s->job.jobs;
    const std::string base = writesFile(p) ? askedPath(w, p, outputPath(p)) : outputPath(p);
    if (base.empty())
        return 0;
    // Each cups job has a temporary file of its own, so only the other drivers number theirs.
    p->path = writesFile(p) ? numbered(base, s->job.jobs) : base;
    p->document = Ui_PdfBegin(p->path.c_str(), p->format.dotsPerInchX);
    if (!p->document) {
        Msg_ReportMessage(kSevError, kMsgPlot, 4, p->path.c_str());
        return 0;
    }
    p->owner = w;
    Prt_OpenProgress(w);
    return startPage(p) ? 1 : 0;
}

int Prt_NewPage(PrtPrinter* p)
{
    if (!p || !p->document)
        return 0;
    // A page that fails does not stop the job; the mark makes Prt_EndDoc report the failure.
    if (!emitPage(p))
        p->failed = 1;
    // After a cancel no new page is started, so p->dc stays null until Prt_EndDoc drops the job.
    if (!Prt_AbortProc(p->owner))
        return 0;
    return startPage(p) ? 1 : 0;
}

int Prt_EndDoc(Workspace* w, PrtPrinter* p)
{
    PrtState* s = Prt_State(w);
    if (!p || !p->document)
        return 0;
    const bool cancelled = !Prt_AbortProc(w);
    Prt_CloseProgress(w);
    if (s)
        s->job.progressText.clear();
    // emitPage stands first so that the last page is put in and freed even after an earlier
    // failure; likewise Ui_PdfEnd below runs whatever ok holds.
    bool ok = emitPage(p) && !p->failed;
    ok = Ui_PdfEnd(p->document) != 0 && ok;
    p->document = nullptr;
    if (cancelled) {
        // A cancelled job is dropped: nothing of it is kept or handed on.
        std::remove(p->path.c_str());
        return 0;
    }
    if (strcasecmp(p->driver.c_str(), "cups") == 0) {
        // The queue name and the title are single arguments of lp: no shell sees them.
        const char* argv[] = {"lp", "-d", p->port.c_str(), "-t", p->title.c_str(), "--", p->path.c_str(), nullptr};
        // A document that failed is not sent. The lp of CUPS has passed the file to the scheduler
        // when it returns, so the temporary file can be removed next.
        ok = ok && Os_RunProgram(argv, nullptr, nullptr) == 0;
        std::remove(p->path.c_str());
    }
    if (!ok) {
        Msg_ReportMessage(kSevError, kMsgPlot, 4, strcasecmp(p->driver.c_str(), "cups") == 0 ? p->port.c_str() : p->path.c_str());
        return 0;
    }
    // Where the document went (or which queue has it), on the status line.
    char said[kPathMax + 64];
    std::snprintf(said, sizeof said, Msg_GetText(kMsgPlot, writesFile(p) ? 15 : 16), writesFile(p) ? p->path.c_str() : p->port.c_str());
    Prt_Services().showPrompt(w, said);
    return 1;
}

int32_t Prt_FillMode(const char* text)
{
    if (text && strcasecmp(text, "centerline") == 0)
        return 0;
    if (text && strcasecmp(text, "outline") == 0)
        return 2;
    // Null and every other word give 1, the mode drawDisplayPage uses too.
    return 1;
}

// Works out the entry's place on the page and copies it to ctx. The results are also written into
// the entry itself, so a later call starts from the changed scale and offsets. Without an entry or
// a device ctx keeps what it held.
void Prt_PrepareContext(Workspace* w, PlotList* list, int32_t key, const PageInfo& page, PrintContext* ctx,
                        int32_t fillMode)
{
    PlotEntry* e = Prt_FindEntry(list, key);
    PrtDevice* d = Prt_PlotDevice(w);
    if (!e || !d)
        return;
    // Must come before fitting and centring: an aligned entry is measured by the box of all
    // selected layers, so that aligned layers share one size instead of each being placed by its
    // own extents.
    if (e->align == 1) {
        int32_t width = 0, height = 0;
        Prt_BoxSize(selectedExtents(w, list), &width, &height);
        e->commonWidth = width;
        e->commonHeight = height;
    }
    if (e->fit == 1) {
        fitToPage(e, page);
        centreOnPage(e, page);
    } else if (e->centre == 1) {
        centreOnPage(e, page);
    }
    *ctx = PrintContext{};
    ctx->dc = page.dc;
    // The constant is 1 / kDbPerInch; 9600 units an inch give about 0.000756 page units for one
    // database unit.
    ctx->devicePerDb = page.unitsPerInch * 7.874015748031496e-8;
    ctx->scale = e->scale;
    ctx->offsetX = e->offsetX;
    ctx->offsetY = e->offsetY;
    ctx->pageWidth = page.pageWidth;
    ctx->pageHeight = page.pageHeight;
    ctx->drawsColour = Prt_GetPenColor(w, e->drawsPen);
    ctx->flashesColour = Prt_GetPenColor(w, e->flashesPen);
    ctx->fillMode = fillMode;
    ctx->reserved1 = page.reserved;
    ctx->mirror = e->mirror == 1 ? 1 : 0;
    ctx->rotate = e->rotate == 1 ? 1 : 0;
    ctx->allBlack = d->allBlack;
}

int Prt_DrawEntry(Workspace* w, PlotList* list, int32_t key, PrintContext* ctx)
{
    PlotEntry* e = Prt_FindEntry(list, key);
    if (!e || !ctx->dc || !ctx->dc->dc || ctx->scale <= 0.0)
        return 0;
    const bool composite = Prt_KeyIsComposite(key) != 0;
    ctx->layer = composite ? Prt_CompositeNumber(key) : key;
    if (composite)
        Prt_DesignExtents(w, &ctx->extents);
    else
        ctx->extents = e->align == 1 ? selectedExtents(w, list) : layerExtents(w, key);
    PrintJob job{};
    job.dc = ctx->dc->dc;
    job.number = ctx->layer;
    job.scale = ctx->devicePerDb * ctx->scale;
    job.zoom = 1.0;
    job.pageWidth = ctx->pageWidth;
    job.pageHeight = ctx->pageHeight;
    // The display engine counts the offsets in world units at the job's scale.
    job.pageOffsetX = int32_t(ctx->offsetX / ctx->scale);
    // An offset of one inch, 12,700,000, becomes 6,350,000 at scale 2; times job.scale that is
    // 9600 page units again on a grid of 9600.
    job.pageOffsetY = int32_t(ctx->offsetY / ctx->scale);
    job.worldBox = ctx->extents;
    job.drawColor = ctx->allBlack ? kGdiBlack : ctx->drawsColour;
    job.flashColor = ctx->allBlack ? kGdiBlack : ctx->flashesColour;
    job.fillMode = ctx->fillMode;
    job.rotate = ctx->rotate;
    job.mirror = ctx->mirror;
    job.singleColor = 1;
    return composite ? Disp_PrintComposite(w, &job) : Disp_PrintLayer(w, &job);
}

void Prt_PrintEntry(Workspace* w, PlotList* list, int32_t key, const PageInfo& page, int32_t fillMode)
{
    char text[180];
    std::snprintf(text, sizeof text, Msg_GetText(kMsgPlot, 1), Prt_KeyIsComposite(key) ? "" : nameOfKey(w, key).c_str());
    Prt_SetProgressText(w, text);
    // A fresh context has no dc, so Prt_DrawEntry draws nothing when the preparation finds no
    // entry or device.
    PrintContext ctx;
    Prt_PrepareContext(w, list, key, page, &ctx, fillMode);
    Prt_DrawEntry(w, list, key, &ctx);
}

int Prt_TileCount(const PageInfo& page, int32_t width, int32_t height, int32_t* columns, int32_t* rows)
{
    if (page.pageWidth <= 0 || page.pageHeight <= 0)
        return 0;
    // Neighbouring sheets overlap by half an inch, so a sheet eight inches wide advances by 7.5,
    // or 95,250,000. A drawing 127,000,000 wide then takes 127,000,000 / 95,250,000 + 1 = 2
    // columns.
    const int32_t stepX = Prt_DeviceToDb(page.pageWidth - page.unitsPerInch / 2, page.unitsPerInch);
    const int32_t stepY = Prt_DeviceToDb(page.pageHeight - page.unitsPerInch / 2, page.unitsPerInch);
    if (stepX <= 0 || stepY <= 0)
        return 0;
    *columns = width / stepX + 1;
    *rows = height / stepY + 1;
    return *columns * *rows;
}

std::vector<TileCell> Prt_MakeTileTable(const PageInfo& page, int32_t width, int32_t height)
{
    int32_t columns = 0, rows = 0;
    std::vector<TileCell> cells;
    if (!Prt_TileCount(page, width, height, &columns, &rows))
        return cells;
    const int64_t stepX = Prt_DeviceToDb(page.pageWidth - page.unitsPerInch / 2, page.unitsPerInch);
    const int64_t stepY = Prt_DeviceToDb(page.pageHeight - page.unitsPerInch / 2, page.unitsPerInch);
    const int64_t half = Prt_DeviceToDb(page.unitsPerInch / 2, page.unitsPerInch);
    // The sheets together cover columns * stepX + half, and the spare is split evenly. For a width
    // of 127,000,000 on two columns of 95,250,000 that is (190,500,000 + 6,350,000 - 127,000,000)
    // / 2 = 34,925,000, so the picture starts there on the first sheet and at -60,325,000 on the
    // second.
    const int64_t x0 = (columns * stepX + half - width) / 2;
    const int64_t y0 = (rows * stepY + half - height) / 2;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            // In a grid of two by two the first sheet gets 4 | 8 = 12 and the last 1 | 2 = 3; a
            // single sheet gets 0 and so no marks.
            const int32_t flags = (c > 0 ? 1 : 0) | (r > 0 ? 2 : 0) | (c < columns - 1 ? 4 : 0) | (r < rows - 1 ? 8 : 0);
            cells.push_back({c, r, int32_t(x0 - c * stepX), int32_t(y0 - r * stepY), flags});
        }
    return cells;
}

// The sheets are counted from the picture as the tiles draw it: unrotated and aligned.
std::vector<TileCell> Prt_BuildTiles(Workspace* w, PlotList* list, const PageInfo& page)
{
    int32_t width = 0, height = 0;
    Prt_BoxSize(selectedExtents(w, list), &width, &height);
    int32_t W = 0, H = 0;
    for (PlotEntry* e = list ? list->first : nullptr; e; e = e->next) {
        if (e->selected != 1)
            continue;
        // A copy, so that the entry in the list keeps its own rotation and alignment. The 2 set
        // below is a value other than 1 and so counts as off.
        PlotEntry drawn = *e;
        drawn.rotate = 2;
        drawn.align = 1;
        if (Prt_KeyIsComposite(e->key)) {
            Box b{};
            Prt_DesignExtents(w, &b);
            Prt_BoxSize(b, &drawn.commonWidth, &drawn.commonHeight);
        } else {
            drawn.commonWidth = width;
            drawn.commonHeight = height;
        }
        int32_t h = 0, v = 0;
        Prt_EntryScaledSize(&drawn, &h, &v);
        // Width and height are the largest found separately, so that one table of sheets serves
        // every selected entry. Nothing selected leaves 0 by 0, which makes one sheet.
        W = std::max(W, h);
        H = std::max(H, v);
    }
    return Prt_MakeTileTable(page, W, H);
}

void Prt_DrawCutMarks(const PageInfo& page, int32_t flags)
{
    GdiDC* dc = page.dc ? page.dc->dc : nullptr;
    if (!dc)
        return;
    GdiPen* pen = Gdi_CreatePen(kGdiPsDot, 1, kGdiBlack);
    GdiPen* oldPen = Gdi_SelectPen(dc, pen);
    // In GDI this operation combines the pen with the inverse of the page, so a black pen draws
    // black on white paper and white across black figures.
    const int oldRop = Gdi_SetRop2(dc, kGdiR2MergePenNot);
    // A quarter inch is the middle of the half-inch overlap, so the right mark of one sheet and
    // the left mark of the next lie at the same place in the picture.
    const int32_t q = page.unitsPerInch / 4;
    auto line = [dc](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        Gdi_MoveTo(dc, x0, y0, nullptr);
        Gdi_LineTo(dc, x1, y1);
    };
    if (flags & 1)
        line(q, 0, q, page.pageHeight);
    if (flags & 2)
        line(0, q, page.pageWidth, q);
    if (flags & 4)
        line(page.pageWidth - q, 0, page.pageWidth - q, page.pageHeight);
    if (flags & 8)
        line(0, page.pageHeight - q, page.pageWidth, page.pageHeight - q);
    Gdi_SetRop2(dc, oldRop);
    Gdi_SelectPen(dc, oldPen);
    Gdi_DeletePen(pen);
}

std::string Prt_BannerText(Workspace* w, const char* middle)
{
    std::string file;
    // The mode is checked before it indexes fileNames; outside the range, as with an empty name,
    // the banner takes message text 3 instead.
    const char* path = w && w->editorMode >= 0 && w->editorMode < kEditorCount ? w->fileNames[w->editorMode] : "";
    if (path && path[0]) {
        char name[kPathMax] = "";
        Path_GetFileName(path, name, sizeof name);
        file = name;
    } else {
        file = Msg_GetText(kMsgPlot, 3);
    }
    return Prt_Services().editorTitle(w) + " V " + Prt_Services().versionText() + " : " + (middle ? middle : "") +
           " - " + file;
}

void Prt_PrintBanner(Workspace* w, const PageInfo& page, PlotList* list, int32_t key, int withName)
{
    std::string text = Prt_BannerText(w, dateText().c_str());
    if (withName && Prt_FindEntry(list, key))
        text += " : " + nameOfKey(w, key);
    drawBanner(w, page, text);
}

void Prt_PrintScaleBanner(Workspace* w, const PageInfo& page, double scale)
{
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, "(%0.2lf:1) ", scale);
    // A scale of 2.5 puts "(2.50:1) " before the usual text.
    drawBanner(w, page, prefix + Prt_BannerText(w, dateText().c_str()));
}
