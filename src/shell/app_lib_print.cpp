// Library printouts: a whole library as a catalogue, one cell of one inch a item with its name
// under it, cells filling each page row by row, written as a PDF document (ui_pdf.h).
#include "shell/app_lib_print.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "designfile/dsn_library.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_preview.h"
#include "display/disp_sel.h"
#include "display/disp_symbol.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/vertex.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_page.h"
#include "platform/gdi/gdi_text.h"
#include "platform/ui/ui_pdf.h"
#include "walk/ext_design.h"

namespace {

constexpr int kMsgLibraryPrintouts = 699;

// A US letter page at 100 dots per inch: the cell S is one inch.
constexpr int32_t kDpi = 100;
constexpr int32_t kPageWidth = 850;
constexpr int32_t kPageHeight = 1100;

struct Entry {
    std::string name;
    Box box;
    const SList* items;
    const SList* pads;
    const PartDef* part = nullptr;
    const SymbolDef* symbol = nullptr;
};

struct Layout {
    int32_t cell = kDpi;
    int32_t gap = kDpi / 10;
    int32_t nameOffset = kDpi / 50;
    int32_t lineHeight = 0;
    int32_t columnAdvance = 0;
    int32_t rowAdvance = 0;
};

std::vector<Entry> entriesOf(Workspace* w, int kind, int index)
{
    std::vector<Entry> out;
    const DesignData* d = Dsn_Of(w);
    Box box{};
    if (kind == kDsnLibParts)
        for (const PartDef* p = d->partLibs[index]->first; p; p = p->next)
            out.push_back({p->name, Ext_OfPart(w, p, -1, &box) ? box : Box{}, p->graphics, p->pads, p});
    else if (kind == kDsnLibSymbols)
        for (const SymbolDef* s = d->symbolLibs[0]->first; s; s = s->next)
            out.push_back({s->name ? s->name : "", Ext_OfSymbol(w, s, &box) ? box : Box{}, s->graphics, s->pads, nullptr, s});
    else
        for (const CapDef* c = d->capLibs[index]->first; c; c = c->next)
            out.push_back({c->name, Ext_OfCustomAperture(w, c, &box) ? box : Box{}, c->items, nullptr});
    return out;
}

// The item's outlines mapped into the cell at (x, y): the extents grown by an eighth fill it.
struct CellMap {
    double scale;
    double cx, cy;   // world centre
    int32_t px, py;  // cell centre
    int32_t map(int32_t v, bool isX) const
    {
        return isX ? px + int32_t((v - cx) * scale) : py - int32_t((v - cy) * scale);
    }
};

void drawItems(GdiDC* dc, const Entry& e, const CellMap& m)
{
    for (const Item* i = Item_First(e.items); i; i = i->next) {
        if ((Item_GetKind(i) & kItemKindMask) != kItemLine)
            continue;
        const int count = Vtx_ListCount(i->line.vertices);
        const Vertex* v = Vtx_First(i->line.vertices);
        for (int k = 0; k < count && v; ++k, v = v->next) {
            const int32_t x = m.map(v->x, true);
            const int32_t y = m.map(v->y, false);
            k == 0 ? Gdi_MoveTo(dc, x, y, nullptr) : Gdi_LineTo(dc, x, y);
        }
    }
    for (const NetNode* n = Node_First(e.pads); n; n = Node_Next(n)) {
        const int32_t x = m.map(n->x, true);
        const int32_t y = m.map(n->y, false);
        Gdi_Ellipse(dc, x - 2, y - 2, x + 3, y + 3);
    }
}

// The item drawn by the editor's drawing engine into the cell: parts as the library preview
// draws them, symbols with their data, custom aperture items with the current drawing attribute.
bool drawWithEngine(Workspace* w, GdiDC* dc, const Entry& e, int32_t x, int32_t y, const Layout& l)
{
    const GdiRect cell{x + 1, y + 1, x + l.cell - 1, y + l.cell - 1};
    return Disp_DrawInFrame(w, dc, cell, &e.box, [&] {
        if (e.part)
            Disp_DrawPartDef(w, e.part, kModePreview);
        else if (e.symbol)
            Disp_DrawSymbolDef(w, e.symbol, kModeDraw, 1);
        else
            Disp_DrawObjectList(w, e.items, kModeDraw);
    }) != 0;
}

void drawCell(Workspace* w, GdiDC* dc, const Entry& e, int32_t x, int32_t y, const Layout& l)
{
    Gdi_Rectangle(dc, x, y, x + l.cell, y + l.cell);
    // A workspace without a window (a bare test workspace) gets the items' outlines instead.
    if (drawWithEngine(w, dc, e, x, y, l)) {
        Gdi_TextOut(dc, x, y + l.cell + l.nameOffset, e.name.c_str(), e.name.size());
        return;
    }
    const double width = (double(e.box.xmax) - e.box.xmin) * 9 / 8;
    const double height = (double(e.box.ymax) - e.box.ymin) * 9 / 8;
    const double world = width > height ? width : height;
    CellMap m{world > 0 ? l.cell / world : 0.0, (double(e.box.xmin) + e.box.xmax) / 2,
              (double(e.box.ymin) + e.box.ymax) / 2, x + l.cell / 2, y + l.cell / 2};
    if (m.scale > 0)
        drawItems(dc, e, m);
    Gdi_TextOut(dc, x, y + l.cell + l.nameOffset, e.name.c_str(), e.name.size());
}

const char* documentName(int kind)
{
    return kind == kDsnLibParts ? "Part library printout" : kind == kDsnLibSymbols ? "Symbol library printout" : "Cap library printout";
}

// Header: the library, the date, the kind; returns the y below it.
int32_t header(GdiDC* dc, Workspace* w, int kind, int index, const Layout& l)
{
    char label[300];
    const char* file = w->fileNames[kEditorCam];
    std::snprintf(label, sizeof label, "%s %s", index == 0 ? file : "", Msg_GetText(kMsgLibraryPrintouts, index == 0 ? 7 : 8));
    char line[400];
    std::snprintf(line, sizeof line, "%s\t%s", Msg_GetText(kMsgLibraryPrintouts, 2), label);
    Gdi_TabbedTextOut(dc, 0, 0, line, std::strlen(line));
    std::time_t now = std::time(nullptr);
    char date[32] = "";
    std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", std::localtime(&now));
    std::snprintf(line, sizeof line, "%s\t\t%s", Msg_GetText(kMsgLibraryPrintouts, 3), date);
    Gdi_TabbedTextOut(dc, 0, l.lineHeight, line, std::strlen(line));
    const int which = kind == kDsnLibParts ? 5 : kind == kDsnLibSymbols ? 6 : 4;
    std::snprintf(line, sizeof line, "%s", Msg_GetText(kMsgLibraryPrintouts, which));
    Gdi_TextOut(dc, 0, 2 * l.lineHeight, line, std::strlen(line));
    return 3 * l.lineHeight + l.gap;
}

bool emitPage(void* doc, GdiDC* dc)
{
    GdiSurfaceInfo s{};
    if (!Gdi_GetSurface(dc, &s) || s.bitsPerPixel != 32)
        return false;
    return Ui_PdfPage(doc, static_cast<const uint32_t*>(s.bits), s.width, s.height, s.stride) != 0;
}

GdiDC* newPage(GdiFont* font)
{
    const GdiPageFormat format{kPageWidth, kPageHeight, kDpi, kDpi, 32, 0};
    GdiDC* dc = Gdi_CreatePageDC(&format);
    if (dc && font)
        Gdi_SelectFont(dc, font);
    return dc;
}

} // namespace

int Lib_PrintLibrary(Workspace* w, int kind, int index, const char* path)
{
    DesignData* d = w ? Dsn_Of(w) : nullptr;
    if (!d || !path)
        return 0;
    if (index < 0 || index > 1)
        index = 0;
    const std::vector<Entry> entries = entriesOf(w, kind, index);
    void* doc = Ui_PdfBegin(path, kDpi);
    if (!doc)
        return 0;
    GdiLogFont logFont{-12 * kDpi / 72, 0, false, {}};
    std::snprintf(logFont.faceName, sizeof logFont.faceName, "%s", Msg_GetText(kMsgLibraryPrintouts, 1));
    GdiFont* font = Gdi_CreateFont(&logFont);
    GdiDC* dc = newPage(font);
    Layout l;
    GdiTextMetrics metrics{};
    Gdi_GetTextMetrics(dc, &metrics);
    l.lineHeight = metrics.height + metrics.externalLeading;
    l.rowAdvance = l.lineHeight + l.cell + l.gap;
    const int32_t perRow = kPageWidth / (l.cell + l.gap);
    l.columnAdvance = kPageWidth / (perRow > 0 ? perRow : 1);
    int32_t x = 0;
    int32_t y = header(dc, w, kind, index, l);
    int pages = 1;
    bool ok = dc != nullptr;
    for (const Entry& e : entries) {
        if (!ok)
            break;
        if (x + l.cell > kPageWidth) {
            x = 0;
            y += l.rowAdvance;
        }
        if (y + l.cell > kPageHeight) {
            ok = emitPage(doc, dc);
            Gdi_DeleteDC(dc);
            dc = newPage(font);
            ++pages;
            y = l.lineHeight + l.gap;
            const char* third = Msg_GetText(kMsgLibraryPrintouts, kind == kDsnLibParts ? 5 : kind == kDsnLibSymbols ? 6 : 4);
            Gdi_TextOut(dc, 0, 0, third, std::strlen(third));
        }
        drawCell(w, dc, e, x, y, l);
        x += l.columnAdvance;
    }
    ok = ok && dc && emitPage(doc, dc);
    if (dc)
        Gdi_DeleteDC(dc);
    if (font)
        Gdi_DeleteFont(font);
    ok = Ui_PdfEnd(doc) && ok;
    return ok ? pages : 0;
}

const char* Lib_PrintDocumentName(int kind) { return documentName(kind); }
