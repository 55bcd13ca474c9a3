// The frames' run-length images.
#include "aoi/aoi_img.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "aoi/aoi_etch.h"
#include "aoi/aoi_frames.h"
#include "aoi/aoi_out.h"
#include "aoi/aoi_path.h"
#include "aoi/aoi_setup.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "dialogs/dlg_meter.h"
#include "display/disp_render.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"

namespace {

// Turns the frames of a tiled scan shape into run-length files and notes two sample frames.
// AoiImg_WriteImages fills one set of render options and writeFrames walks the frame list; for
// each frame the window is set, the picture drawn and etched, holes cleared, the lines coded in
// scan order and the file written. The options and one picture buffer are shared by the whole
// walk, so each frame overwrites what the one before left there. Holes are cleared after the etch
// and before the coding, so their size is not etched and the copper count takes them into account.
constexpr int kModule = 632;

// A run of one colour as run bytes of at most 127 pixels each.
void putRun(int32_t length, bool colour, std::string* out, int64_t* copper)
{
    // The count comes first because the loop below uses length up.
    if (colour)
        *copper += length;
    // A run of 300 copper pixels becomes 127, 127 and 46, the bytes 0xFF, 0xFF and 0xAE. A length
    // of 0 adds nothing, so no zero byte gets into a line.
    while (length > 0) {
        const int32_t piece = length > 127 ? 127 : length;
        out->push_back(static_cast<char>(piece | (colour ? 0x80 : 0)));
        length -= piece;
    }
}

// Appends the runs of one line, whose pixel i is copper when at(i) says so.
template <class At>
void putRuns(int32_t count, At at, std::string* out, int64_t* copper)
{
    // A pixel that ends one run is asked for again as the start of the next, so at must give the
    // same answer both times.
    for (int32_t i = 0; i < count;) {
        const bool colour = at(i);
        int32_t j = i + 1;
        while (j < count && at(j) == colour)
            j++;
        putRun(j - i, colour, out, copper);
        i = j;
    }
}

// A picture row from its first pixel: runs are found a whole byte at a time where the byte is all
// of the run's colour (most of a frame is), bit by bit elsewhere. The same bytes as putRuns.
void putRowForwards(const RenderBits& p, int32_t row, bool negative, std::string* out, int64_t* copper)
{
    const uint8_t* bits = p.bits.data() + static_cast<size_t>(row) * static_cast<size_t>(p.stride);
    // The leftmost pixel is the byte's highest bit: pixel 10 is bit 5 of byte 1. On a negative
    // layer the comparison swaps copper and bare.
    const auto copperAt = [&](int32_t i) { return (((bits[i / 8] >> (7 - i % 8)) & 1) != 0) != negative; };
    for (int32_t i = 0; i < p.width;) {
        const bool colour = copperAt(i);
        // Copper on a negative layer means clear bits, so the byte to look for there is 0x00.
        const uint8_t whole = (colour != negative) ? 0xFF : 0x00; // the byte of eight such pixels
        int32_t j = i + 1;
        while (j < p.width) {
            // A byte is compared only when j stands at its first pixel and all eight lie within
            // the width, so padding bits past the row's end do not count. In a row of 20 equal
            // pixels, 1 to 7 go bit by bit, 8 to 15 as one byte and 16 to 19 bit by bit again.
            if (j % 8 == 0 && j + 8 <= p.width && bits[j / 8] == whole)
                j += 8;
            else if (copperAt(j) == colour)
                j++;
            else
                break;
        }
        putRun(j - i, colour, out, copper);
        i = j;
    }
}

// The layers the set-up pictures: its design layer, or every layer of its composite.
bool sourceLayers(const AoiOutRun& run, std::vector<int32_t>* numbers)
{
    const AoiLayerSetup* l = run.layer;
    if (l->isComposite == 1) {
        const DesignData* d = Dsn_Of(run.w);
        const Composite* c = d ? Cmpst_Find(d->composites, l->compositeId) : nullptr;
        // An entry without a layer is passed over; a composite that is not found, or has only such
        // entries, adds nothing and ends as a missing source.
        for (const CompositeEntry* e = c ? c->first : nullptr; e; e = e->next)
            if (e->layer)
                numbers->push_back(e->layer->number);
    } else if (run.w && run.w->layers && Layer_Find(run.w->layers, l->designLayer)) {
        numbers->push_back(l->designLayer);
    }
    return !numbers->empty();
}

bool writeImage(const AoiOutRun& run, const std::string& name, const std::string& bytes)
{
    const std::string path = AoiPath_Join(run.folder, name);
    // An empty name opens nothing and counts as a failed write.
    FILE* f = name.empty() ? nullptr : fopen(path.c_str(), "wb");
    const bool ok = f && fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fwrite may only have filled the buffer, so an error such as a full disk can first show in
    // fclose; a failed close therefore fails the image. The file is closed even after a short
    // write.
    if (f && fclose(f) != 0)
        return false;
    if (!ok)
        Msg_ReportMessage(kSevError, kModule, 6, path.c_str());
    return ok;
}

// Distance from half coverage on either side: 30 % and 70 % both give 20.
double offHalf(const AoiFrame* f) { return std::fabs(f->coverage - 50.0); }

bool startsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

// Clears the pixels whose centres lie inside a drill hole of the design (every NC layer's plated
// and non-plated hits), as the station sees the drilled board.
void clearHoles(const AoiOutRun& run, const Box& window, int32_t dpi, RenderBits* p)
{
    // Design units per pixel; dividing by it turns design lengths into pixel lengths.
    const double perPixel = static_cast<double>(kUnitsPerInch) / dpi;
    for (const Layer* l = run.w->layers ? run.w->layers->head : nullptr; l; l = l->next) {
        if (l->type != kLayerTypeNc)
            continue;
        for (const NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next) {
            const NcTool* tool = NcTool_FindTool(l->ncTable, e->tool);
            // Only drill hits with a tool of known, positive size clear anything.
            if ((e->type != kNcPlatedDrill && e->type != kNcUnplatedDrill) || !tool || tool->size <= 0)
                continue;
            const double r = tool->size / 2.0;
            for (const NcPoint* pt = e->points ? static_cast<const NcPoint*>(e->points->head) : nullptr; pt; pt = pt->next) {
                // Design y grows upwards and picture rows downwards, hence the subtraction from
                // the height: a hole at the window's lower left corner gets cx 0 and cy equal to
                // the height.
                const double cx = (pt->x - window.xmin) / perPixel, cy = p->height - (pt->y - window.ymin) / perPixel;
                const double rp = r / perPixel;
                // The hole's bounding square is clipped to the picture. For a hole wholly to one
                // side the first column passes the last and the loop does not run.
                const int32_t c0 = std::max(0, static_cast<int32_t>(std::floor(cx - rp))), c1 = std::min(p->width - 1, static_cast<int32_t>(std::ceil(cx + rp)));
                const int32_t r0 = std::max(0, static_cast<int32_t>(std::floor(cy - rp))), r1 = std::min(p->height - 1, static_cast<int32_t>(std::ceil(cy + rp)));
                for (int32_t row = r0; row <= r1; row++)
                    for (int32_t c = c0; c <= c1; c++) {
                        // The half moves from the pixel's corner to its centre. With a radius of 2
                        // pixels round (10, 10), pixel (11, 10) gives 2.5, below 4, and is
                        // cleared; pixel (11, 11) gives 4.5 and stays.
                        const double dx = c + 0.5 - cx, dy = row + 0.5 - cy;
                        if (dx * dx + dy * dy < rp * rp)
                            p->bits[static_cast<size_t>(row) * static_cast<size_t>(p->stride) + static_cast<size_t>(c / 8)] &=
                                static_cast<uint8_t>(~(0x80u >> (c % 8)));
                    }
            }
        }
    }
}

} // namespace

// No end byte is added here, since it belongs after the last line of an image, and an empty line
// adds nothing.
void AoiImg_PutLine(const std::vector<bool>& pixels, std::string* out, int64_t* copper)
{
    putRuns(static_cast<int32_t>(pixels.size()), [&](int32_t i) { return static_cast<bool>(pixels[static_cast<size_t>(i)]); },
            out, copper);
}

std::string AoiImg_Encode(const AoiLayerSetup* layer, const RenderBits& p, int64_t* copper)
{
    AoiScanOrder order;
    *copper = 0;
    // The empty string tells failure from an image, because a coded image holds at least its end
    // byte.
    if (!AoiLayer_ScanOrder(layer, &order))
        return "";
    const bool negative = layer->polarity != 0;
    const int32_t lines = order.linesAreColumns ? p.width : p.height;
    const int32_t length = order.linesAreColumns ? p.height : p.width;
    std::string out;
    // Room for about eight runs a line, only a starting size; the string grows when a line needs
    // more.
    out.reserve(static_cast<size_t>(lines) * 8 + 1);
    for (int32_t n = 0; n < lines; n++) {
        // Design rows count from the bottom; the picture's rows from the top.
        const int32_t line = order.linesFromEnd ? lines - 1 - n : n;
        // Here a line is a picture column and its pixels are counted from the bottom. In a picture
        // 100 high, pixel 0 is read from row 99, or from row 0 when pixelsFromEnd is set.
        if (order.linesAreColumns) {
            putRuns(length, [&](int32_t i) {
                const int32_t fromBottom = order.pixelsFromEnd ? length - 1 - i : i;
                return p.imaged(line, p.height - 1 - fromBottom) != negative;
            }, &out, copper);
        } else if (!order.pixelsFromEnd) {
            // The only case that reads a picture row from left to right, the order in which whole
            // bytes can be compared.
            putRowForwards(p, p.height - 1 - line, negative, &out, copper);
        } else {
            const int32_t row = p.height - 1 - line;
            putRuns(length, [&](int32_t i) { return p.imaged(length - 1 - i, row) != negative; }, &out, copper);
        }
    }
    // Run bytes are at least 1, so this 0 cannot be taken for a run.
    out.push_back('\0');
    return out;
}

// Lines decoded before an error stay in the output, so the result must be checked before they are
// used.
bool AoiImg_Decode(const std::string& bytes, int32_t lineLength, std::vector<std::vector<bool>>* lines)
{
    lines->clear();
    if (bytes.empty() || bytes.back() != '\0' || lineLength <= 0)
        return false;
    std::vector<bool> line;
    // The loop stops short of the end byte; a 0 met earlier has run length 0 and is refused.
    for (size_t i = 0; i + 1 < bytes.size(); i++) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const size_t run = b & 0x7F;
        if (run == 0 || line.size() + run > static_cast<size_t>(lineLength))
            return false;
        line.insert(line.end(), run, (b & 0x80) != 0);
        // Lines carry no mark of their own: one ends when its runs add up to lineLength, so a
        // wrong length shows as a run that crosses a line's end or as a rest after the last one.
        if (line.size() == static_cast<size_t>(lineLength)) {
            lines->push_back(line);
            line.clear();
        }
    }
    return line.empty();
}

void AoiImg_FrameWindow(const AoiOutRun& run, const AoiFrame& frame, Box* window, int32_t* width, int32_t* height)
{
    const AoiMachine& m = run.ctx->machine;
    // In a turned layer the camera's width axis runs along the design's Y, so the two sizes change
    // places.
    const bool turned = run.layer->rotation != kAoiRotNone;
    *width = turned ? m.frameHeight : m.frameWidth;
    *height = turned ? m.frameWidth : m.frameHeight;
    // Held in 64 bits like the products below, which can pass 32 bits before the division.
    const int64_t dpi = AoiLayer_Dpi(m, run.layer);
    // Whole pixels from the frame's lower left corner: the picture is exactly the camera's.
    const int64_t w = *width * int64_t {kUnitsPerInch} / dpi, h = *height * int64_t {kUnitsPerInch} / dpi;
    *window = Box {frame.box.xmin, static_cast<int32_t>(frame.box.ymin + h), static_cast<int32_t>(frame.box.xmin + w),
                   frame.box.ymin};
}

// With coverages of 30, 45 and 52 the first frame fills both places, the second takes A and leaves
// 30 in B, and the third takes A and moves 45 to B. On a tie with A the earlier frame stays.
void AoiImg_RateFrame(AoiFrame* f, AoiFrame** a, AoiFrame** b)
{
    if (!*a) {
        *a = *b = f;
    } else if (offHalf(*a) <= offHalf(f)) {
        if (offHalf(*b) > offHalf(f))
            *b = f;
    } else {
        if (offHalf(*b) > offHalf(*a))
            *b = *a;
        *a = f;
    }
}

namespace {

// The frame's picture, grown or shrunk by the layer's etch compensation: drawn with a margin of
// the etch round it, so that what lies just outside the frame grows into it, then cut back.
bool renderEtched(const AoiOutRun* run, RenderOptions* o, int32_t width, int32_t height, RenderBits* picture)
{
    // Mils to pixels: an etch of 2 mils at 2540 dpi is 5.08 pixels, which needs a margin of 6.
    const double etchPixels = run->layer->etch * o->dpi / 1000.0;
    const int32_t margin = std::fabs(run->layer->etch) > 0.000001f ? static_cast<int32_t>(std::ceil(std::fabs(etchPixels))) : 0;
    const Box frame = o->window;
    if (margin > 0) {
        const int64_t m = int64_t {margin} * kUnitsPerInch / o->dpi;
        o->window = Box {static_cast<int32_t>(frame.xmin - m), static_cast<int32_t>(frame.ymax + m),
                         static_cast<int32_t>(frame.xmax + m), static_cast<int32_t>(frame.ymin - m)};
    }
    const bool drawn = Disp_RenderToBits(run->w, *o, picture) != 0;
    // The frame's own window goes back before any return, because clearHoles later measures from
    // it.
    o->window = frame;
    // Etching and cropping rely on the picture being exactly the frame plus its margins, so any
    // other size fails the frame.
    if (!drawn || picture->width != width + 2 * margin || picture->height != height + 2 * margin)
        return false;
    AoiImg_Etch(picture, etchPixels);
    AoiImg_Crop(picture, margin);
    return true;
}

// One frame: pictured, holes cleared, coded, its file written when it has copper; rated.
bool writeFrame(AoiOutRun* run, AoiShape* shape, AoiFrame* f, RenderOptions* o, bool holes, RenderBits* picture)
{
    int32_t width = 0, height = 0;
    AoiImg_FrameWindow(*run, *f, &o->window, &width, &height);
    if (!renderEtched(run, o, width, height, picture))
        return false;
    if (holes)
        clearHoles(*run, o->window, o->dpi, picture);
    int64_t copper = 0;
    const std::string bytes = AoiImg_Encode(run->layer, *picture, &copper);
    if (bytes.empty())
        return false;
    // Coverage is a percentage of the station's own pixel count where it gives one, else of the
    // picture's size.
    const int64_t pixels = run->ctx->framePixels > 0 ? run->ctx->framePixels : int64_t {width} * height;
    f->coverage = static_cast<float>(static_cast<double>(copper) * 100.0 / static_cast<double>(pixels));
    // A bare frame is a success, so the run goes on; its coverage of 0 still enters the rating.
    if (copper == 0) {
        f->skipped = 1;
        return true;
    }
    if (!writeImage(*run, AoiOut_FileName(*run, kAoiOutImage, shape, f), bytes))
        return false;
    // The end byte is left out of the total.
    run->imageBytes += static_cast<int64_t>(bytes.size()) - 1;
    return true;
}

// Every frame in list order under the progress meter, in steps of 5 %; false at the first
// frame that failed or when the meter's Cancel was pressed.
bool writeFrames(AoiOutRun* run, AoiShape* shape, RenderOptions* o, AoiFrame** a, AoiFrame** b)
{
    const bool holes = !startsWith(run->layer->drill, "Not selected") && !startsWith(run->layer->drill, "None");
    const int32_t count = shape->frames.count;
    RenderBits picture;
    int32_t written = 0, shown = 0;
    for (AoiNode<AoiFrame>* n = shape->frames.head; n; n = n->next) {
        if (!writeFrame(run, shape, n->data, o, holes, &picture))
            return false;
        AoiImg_RateFrame(n->data, a, b);
        const int32_t percent = static_cast<int32_t>(int64_t {++written} * 100 / count);
        // The meter moves only when a new 5 % step is reached: of 200 frames the tenth gives 5 %
        // and calls it, while the nine before do not.
        if (percent / 5 != shown / 5) {
            shown = percent;
            if (!Meter_Update(nullptr, percent))
                return false;
        }
    }
    return true;
}

} // namespace

bool AoiImg_WriteImages(AoiOutRun* run, AoiShape* shape)
{
    RenderOptions o;
    // Checked before the meter is started, so this return has no meter to end.
    if (!sourceLayers(*run, &o.layers)) {
        Msg_ReportMessage(kSevError, kModule, 7);
        return false;
    }
    o.fit = false;
    // The same resolution sizes the frame window, so the drawn picture can match the expected
    // pixel counts.
    o.dpi = AoiLayer_Dpi(run->ctx->machine, run->layer);
    char title[kAoiTextSize + 24];
    snprintf(title, sizeof title, "CAMTEK for Layer - %s", run->layer->name);
    Meter_Update(title, 0);
    AoiFrame *a = nullptr, *b = nullptr;
    const bool ok = writeFrames(run, shape, &o, &a, &b);
    // Called after failure and cancel as well, so the meter is ended on every path from here.
    Meter_Update(nullptr, -1);
    // Samples change only after a complete run; a shape without frames leaves a null and keeps
    // those it had.
    if (ok && a) {
        shape->sample1 = {a->column, a->row};
        shape->sample2 = {b->column, b->row};
        shape->sample1Number = a->sequence;
        shape->sample2Number = b->sequence;
    }
    return ok;
}
