#pragma once
// The state of one NC export (the writer of nc_writer.cpp) and the pieces of it that the panel
// output (nc_writer_panel.cpp) shares: the points as they are written (through the image being
// written and the tooling origin, snapped as the reader reads them back), the tool and feed
// lines of an element, and the step-and-repeat pattern of a panel.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/geom_types.h"
#include "nc/files/nc_scan.h"
#include "nc/files/nc_writer.h"
#include "paneldata/pnl_data.h"
#include "platform/os/os_signal.h"

constexpr int kMsgNcExport = 468;

struct NcElement;
struct NcTool;
struct NcToolTable;

namespace ncw {

constexpr int32_t kDefaultFeed = 21166600; // 100 inches per minute

// A feed rate as inches per minute or millimetres per second, over 3 digits in the zero mode.
std::string feedNumber(const NcExportOptions& o, int32_t rate);

// One copy of a step-and-repeat pattern: its offset as written and its quarter turns.
struct PatternStep {
    int32_t x;
    int32_t y;
    int quarter;
};

struct Writer {
    Workspace* w;
    const Layer* layer;
    const NcToolTable* table;
    NcExportOptions o;
    NcExportResult* result;
    std::string out;
    bool sm = false;
    bool drillLayer = false; // the layer drills (see routInDrillOutput)
    bool reversed = false;
    int32_t lastX = 0, lastY = 0;
    bool first = true;
    bool force = true;
    int32_t lastFeed = -1; // none written yet
    bool milling = false;
    int pass = 3; // 3 drill, 2 mill
    const NcElement* previous = nullptr; // the last element written that is not a stop or message
    // Panels: the images in writing order (empty for the board alone), the image whose transform
    // the points go through (null: as they are), and the pattern state.
    std::vector<const PanelImage*> images;
    const PanelImage* image = nullptr;
    bool usePattern = false;
    bool patternWanted = false; // writing the board run of a pattern
    bool patternOpen = false;
    std::vector<PatternStep> steps; // the copies of a pattern (below)
    std::string pointSuffix; // added to the next point written (the SM pattern start)
    // Stops and messages go where the element they follow (or, first in the list, precede) goes.
    std::unordered_map<const NcElement*, const NcElement*> owners;
    // The id each used tool is written under where it is no file's tool id (T0 and below).
    std::unordered_map<const NcTool*, int32_t> ids;

    int32_t idOf(const NcTool* t) const
    {
        auto it = ids.find(t);
        return it == ids.end() ? t->id : it->second;
    }

    // A stop signal ends the writing at the next element or hit, as Cancel would; true once asked.
    bool stopping()
    {
        if (Os_StopSignal())
            result->stopped = 1;
        return result->stopped != 0;
    }

    void line(const std::string& text)
    {
        if (!out.empty())
            out += '\n';
        out += text;
    }

    // A board point where it is written: placed by the image, then moved by the tooling origin.
    GeomPoint placed(GeomPoint p) const
    {
        if (image)
            Pnl_ImageMapPoint(w, image, &p);
        return {NcFile_Add(p.x, -int64_t {o.toolingX}), NcFile_Add(p.y, -int64_t {o.toolingY})};
    }
    GeomPoint snapped(GeomPoint p) const
    {
        const GeomPoint q = placed(p);
        return {NcWriter_Snap(o, q.x), NcWriter_Snap(o, q.y)};
    }

    std::string point(int32_t x, int32_t y)
    {
        const GeomPoint s = snapped({x, y});
        const int32_t sx = s.x, sy = s.y;
        int32_t wx = sx, wy = sy;
        if (o.incremental && !first) {
            wx = NcFile_Add(sx, -int64_t {lastX});
            wy = NcFile_Add(sy, -int64_t {lastY});
        }
        bool writeX = true, writeY = true;
        if (o.modal && !force && !first) {
            writeX = sx != lastX;
            writeY = sy != lastY || !writeX;
        }
        std::string text;
        if (writeX)
            text += "X" + NcWriter_FormatCoord(o, wx);
        if (writeY)
            text += "Y" + NcWriter_FormatCoord(o, wy);
        lastX = sx;
        lastY = sy;
        first = false;
        force = false;
        text += pointSuffix;
        pointSuffix.clear();
        return text;
    }

    std::string feed(int32_t rate)
    {
        const int32_t f = rate == 0 ? kDefaultFeed : rate;
        if (f == lastFeed || (lastFeed < 0 && f == kDefaultFeed))
            return {};
        lastFeed = f;
        return "F" + feedNumber(o, f);
    }
};

bool isMarker(const NcElement* e); // an optional stop or an operator message
// Whether the element is written in the pass (3 drill, 2 mill); stops and messages are not.
bool belongsToPass(const Writer& wr, const NcElement* e, int pass);
// One element with the tool, feed and mode lines it needs (Excellon), or as its SM lines.
void excellonEmit(Writer& wr, const NcElement* e, const NcTool* tool, int pass);
void smElement(Writer& wr, const NcElement* e, const NcTool* tool);

// Panels (nc_writer_panel.cpp).
// The owner of every stop and message: the nearest element before it of its own kind (board or
// panel) that is not a stop or message, else the nearest one after it; none when there is none.
void findOwners(Writer& wr);
const NcElement* ownerOf(const Writer& wr, const NcElement* e);
// Fills the copies of the pattern; false when the images cannot be written as one (a turn no
// code says, a copy the reader would not make), so that they are written one by one.
bool patternSteps(Writer& wr);
void openPattern(Writer& wr);
void closePattern(Writer& wr);
// The elements of the tools in export order, in the pass: the board once, or once per image, or
// once as a pattern; the panel's own elements once.
void writePass(Writer& wr, const std::vector<const NcTool*>& used, int pass);

} // namespace ncw
