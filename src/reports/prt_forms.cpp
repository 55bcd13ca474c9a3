// The five printing forms of the plot operations over the macro plot list.
#include <algorithm>
#include <cstring>

#include "core/msg_catalog.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_engine.h"
#include "reports/prt_paper.h"

namespace {

using Keys = std::vector<int32_t>;

// A cancel in the progress box ends the plot after the job it was given in.
bool cancelled(Workspace* w) { return Prt_State(w)->job.abort != 0; }

// Takes a snapshot of keys in list order, counting an entry as chosen when selected is exactly 1.
// The forms hold keys rather than entry pointers and look each entry up again when they draw it.
Keys selectedKeys(const PlotList* l)
{
    Keys keys;
    for (const PlotEntry* e = l->first; e; e = e->next)
        if (e->selected == 1)
            keys.push_back(e->key);
    return keys;
}

// One job over the page; draw(page, sheet) draws sheet n, a new page before every one but the
// first. false when the device or the job failed.
template <class Draw> bool oneJob(Workspace* w, const char* name, int sheets, Draw draw)
{
    PageInfo page;
    // On failure there is no printer to delete yet. Once this succeeds, every path below reaches
    // Prt_DeletePrinter, whether or not the job worked.
    if (!Prt_GetPageInfo(w, &page))
        return false;
    bool ok = Prt_StartDoc(w, page.dc, name) != 0;
    for (int n = 0; ok && n < sheets; ++n) {
        if (n > 0 && !Prt_NewPage(page.dc)) {
            ok = false;
            break;
        }
        draw(page, n);
    }
    // Short-circuit: Prt_EndDoc is skipped when the job did not start or a new page failed, while
    // the delete below still runs.
    ok = ok && Prt_EndDoc(w, page.dc);
    Prt_DeletePrinter(page.dc);
    return ok;
}

// Overwrites the entry's own settings, so the tile's offsets apply in place of those the macro
// chose. The 2 in centre is what op 10341 stores for explicit offsets, and the 2 in fit means a
// given scale instead of "fit". Scale, mirror and pens keep the entry's values.
void printTile(Workspace* w, PlotList* l, int32_t key, const PageInfo& page, const TileCell& t, int32_t fill)
{
    PlotEntry* e = Prt_FindEntry(l, key);
    if (!e)
        return;
    e->centre = 2;
    e->rotate = 2;
    e->fit = 2;
    e->align = 1;
    e->offsetX = t.offsetX;
    e->offsetY = t.offsetY;
    Prt_PrintEntry(w, l, key, page, fill);
}

bool tiled(Workspace* w, PlotList* l, const char* name, int32_t fill)
{
    return oneJob(w, name, 1, [&](const PageInfo& page, int) {
        Prt_LayoutGrid(l, Prt_DeviceToDb(page.pageWidth, page.unitsPerInch), Prt_DeviceToDb(page.pageHeight, page.unitsPerInch));
        for (int32_t key : selectedKeys(l)) {
            Prt_SetFit(l, key, 2);
            Prt_SetCentre(l, key, 2);
            Prt_PrintEntry(w, l, key, page, fill);
        }
        Prt_PrintBanner(w, page, l, -1, 0);
    });
}

bool sameSheet(Workspace* w, PlotList* l, const char* name, int32_t fill)
{
    return oneJob(w, name, 1, [&](const PageInfo& page, int) {
        for (int32_t key : selectedKeys(l))
            Prt_PrintEntry(w, l, key, page, fill);
        Prt_PrintBanner(w, page, l, -1, 0);
    });
}

bool separateSheets(Workspace* w, PlotList* l, const char* name, int32_t fill)
{
    // The index n of a sheet refers to this list, so it is taken once, before any job starts.
    const Keys keys = selectedKeys(l);
    auto sheet = [&](const PageInfo& page, int n) {
        Prt_PrintEntry(w, l, keys[n], page, fill);
        Prt_PrintBanner(w, page, l, keys[n], 1);
    };
    if (!Prt_PortIsFile(w))
        return oneJob(w, name, int(keys.size()), sheet);
    bool ok = true;
    // With a file port each entry becomes a job of its own: three keys give three one-sheet jobs,
    // against one job of three sheets otherwise. oneJob stands left of "&& ok" so that a failed
    // job does not stop the later ones from running; a cancel does.
    for (size_t n = 0; n < keys.size() && !cancelled(w); ++n)
        ok = oneJob(w, name, 1, [&](const PageInfo& page, int) { sheet(page, int(n)); }) && ok;
    return ok;
}

bool multiple(Workspace* w, PlotList* l, const char* name, int32_t fill, bool separate)
{
    PageInfo probe;
    if (!Prt_GetPageInfo(w, &probe))
        return false;
    // The tiles depend on the page size, so a page is opened just to measure it and is deleted
    // before the jobs open their own.
    const std::vector<TileCell> tiles = Prt_BuildTiles(w, l, probe);
    Prt_DeletePrinter(probe.dc);
    // Besides having nothing to print, an empty list would make the modulo and division by
    // tiles.size() below divide by zero.
    if (tiles.empty())
        return false;
    const Keys keys = selectedKeys(l);
    // A sheet is (entry, tile) when each entry has sheets of its own, else a tile of all entries.
    const int count = int(separate ? keys.size() * tiles.size() : tiles.size());
    auto sheet = [&](const PageInfo& page, int n) {
        // With 2 entries and 3 tiles on separate sheets, count is 6 and sheet 4 is tile 4 % 3 = 1
        // of entry 4 / 3 = 1.
        const TileCell& t = tiles[size_t(n) % tiles.size()];
        if (separate)
            printTile(w, l, keys[size_t(n) / tiles.size()], page, t, fill);
        else
            for (int32_t key : keys)
                printTile(w, l, key, page, t, fill);
        // The banner goes on the first tile of each run: sheets 0 and 3 in that example, sheet 0
        // alone when the entries share sheets.
        if (n % int(tiles.size()) == 0)
            Prt_PrintBanner(w, page, l, -1, 0);
        Prt_DrawCutMarks(page, t.flags);
    };
    if (!Prt_PortIsFile(w))
        return oneJob(w, name, count, sheet);
    bool ok = true;
    for (int n = 0; n < count && !cancelled(w); ++n)
        ok = oneJob(w, name, 1, [&](const PageInfo& page, int) { sheet(page, n); }) && ok;
    return ok;
}

} // namespace

int Prt_RunPlot(Workspace* w, PrtForm form, const char* fillText)
{
    PrtState* s = Prt_State(w);
    if (!s)
        return 0;
    Prt_ReadBlackOutput(w);
    static const int kFormMessage[] = {5, 6, 7, 8, 9};
    // form is used directly as the index, so it must lie between 0 and 4.
    const std::string name = Prt_BannerText(w, Msg_GetText(kMsgPlot, kFormMessage[form]));
    const int32_t fill = Prt_FillMode(fillText);
    s->job.jobs = 0;
    PlotList* l = &s->macroList;
    if (selectedKeys(l).empty()) {
        // Nothing chosen (or only what PlotLayer@ refused) would print blank pages.
        Msg_ReportMessage(kSevError, kMsgPlot, 12);
        Prt_FreeEntries(l);
        return 0;
    }
    bool ok = false;
    switch (form) {
    case kPrtTiled:
        ok = tiled(w, l, name.c_str(), fill);
        break;
    case kPrtSeparateSheets:
        ok = separateSheets(w, l, name.c_str(), fill);
        break;
    case kPrtSameSheet:
        ok = sameSheet(w, l, name.c_str(), fill);
        break;
    case kPrtMultipleSeparate:
        ok = multiple(w, l, name.c_str(), fill, true);
        break;
    case kPrtMultipleSame:
        ok = multiple(w, l, name.c_str(), fill, false);
        break;
    }
    // The list serves one plot: it is emptied after success and failure alike, and a macro has to
    // add its layers again for the next form.
    Prt_FreeEntries(l);
    return ok ? 1 : 0;
}
