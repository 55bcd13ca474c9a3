// RS-274-X aperture macros, the aperture definition texts and the aperture block.
#include "gerber/gbr_write_macro.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "apertures/ap_write_plain.h"
#include "apertures/dcode_table.h"
#include "dialogs/dlg_msgbox.h"
#include "gerber/gbr_export_checks.h"
#include "gerber/gbr_write_out.h"
#include "gerber/internal/gbr_outline_split.h"
#include "gerber/internal/gbr_write_names.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/geom_arc.h"
#include "model/item.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "polyengine/poly_items.h"

namespace {

// Factor from an octagon's size to the diameter written in its "P" text, used by
// Gbr_OctagonApertureText.
constexpr double kOctagonCircumscribed = 1.082392824168533;
constexpr double kArcChordStep = 10.0; // degrees: arcs of macros become chords of at most this
constexpr int kOutlineVertexLimit = 50;
constexpr int kMacroModule = 579;

// One macro being written; after a failed write nothing more is written.
class MacroOut {
public:
    MacroOut(Workspace* w, FILE* f, const char* name) : w_(w), f_(f), name_(name) {}
    double U(int32_t length) const { return Gbr_ToPlotUnit(w_, length); }
    int Result() const { return r_; }
    // The attribute counts the hidden object pointer as argument 1, so the format is 2 and the
    // values start at 3. The first failed write stays in r_ and turns each later call into a
    // no-op, so callers may print a whole macro and ask for Result once.
    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (r_)
            return;
        char text[1024];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        // vsnprintf returns the length the text would have had, so the count is held to the 1,023
        // characters that fit the buffer; a negative result adds nothing.
        size_ += n > 0 ? std::min<size_t>(static_cast<size_t>(n), sizeof text - 1) : 0;
        r_ = Gbr_WriteText(f_, text);
    }
    size_t Size() const { return size_; }
    // Takes a diameter, not a radius, and the centre; lengths are converted to the plot unit here,
    // so callers pass model units.
    void Circle(int exposure, int32_t diameter, int32_t x, int32_t y)
    {
        Print("1,%d,%.5lf,%.5lf,%.5lf*\n", exposure, U(diameter), U(x), U(y));
    }
    // A line with square ends that stop at a and b; the closing 0.0 is the rotation.
    void Vector(int exposure, int32_t width, GeomPoint a, GeomPoint b)
    {
        Print("20,%d,%.5lf,%.5lf,%.5lf,%.5lf,%.5lf,%.5lf*\n", exposure, U(width), U(a.x), U(a.y), U(b.x), U(b.y), 0.0);
    }

    // Photoplotters commonly take outline primitives of up to 50 vertices: a larger one is written,
    // with one warning a macro, which the user may silence.
    void WarnOutlineVertices()
    {
        if (warned_)
            return;
        // Set before the message, so the further large pieces of this macro stay silent.
        warned_ = true;
        char text[kMsgBufferSize] = "";
        if (const char* format = Msg_GetText(kMacroModule, 15))
            Str_FormatChecked(text, sizeof text, format, name_ ? name_ : "");
        Gbr_ShowMessagesWarning(w_, "Export_AM_Polygon_Vertex_Warning", text, Msg_GetText(kMacroModule, 16));
    }

private:
    Workspace* w_;
    FILE* f_;
    const char* name_;
    int r_ = 0;
    size_t size_ = 0; // characters written
    bool warned_ = false;
};

// Photoplotters commonly take macros of up to 4,096 characters: a larger one is written, with a
// warning until the user switches it off for the rest of the export. A playing macro sees no box:
// nobody is there to answer it.
constexpr size_t kMacroSizeLimit = 4096;

void checkMacroSize(Workspace* w, const char* macroName, size_t size, GbrMacroNames* names)
{
    // The size includes the macro's header and its closing line. 4,098 characters pass without a
    // message and 4,099 bring it.
    if (!GbrNames_SizeWarningOn(names) || size <= kMacroSizeLimit + 2 || (w && w->command && w->command->busy))
        return;
    char text[kMsgBufferSize] = "";
    if (const char* format = Msg_GetText(kMacroModule, 13))
        Str_FormatChecked(text, sizeof text, format, macroName);
    // Starts as yes, so the warning stays on unless the box sets it to 0; the switch is kept in
    // names and therefore holds for the macros that follow with the same names.
    int showAgain = 1;
    Ui_ShowAgainBox(w && w->window ? w->window->mainWindow : nullptr, text, Msg_GetText(kMacroModule, 14),
                    kMbOk | kMbIconInformation, &showAgain);
    if (!showAgain)
        GbrNames_SwitchSizeWarningOff(names);
}

// Only 0 and 1 occur, which lets callers turn an exposure round with 1 - e.
int exposureOf(int32_t fill) { return (fill & kFillClear) ? 0 : 1; }

// A path of the width: vector lines between the vertices, with discs at the vertices when the
// ends are round.
void linePrimitives(MacroOut& m, const SList* vertices, int32_t width, int32_t fill)
{
    int e = exposureOf(fill);
    bool round = (fill & kFillRoundEnds) != 0;
    const Vertex* a = Vtx_First(vertices);
    if (!a)
        return;
    // The first disc is written before the loop and the loop adds one at the far end of each line:
    // three vertices give three discs and two lines. A single vertex with round ends leaves one
    // dot, with square ends nothing.
    if (round)
        m.Circle(e, width, a->x, a->y);
    for (const Vertex* b = Vtx_Next(a); b; a = b, b = Vtx_Next(b)) {
        m.Vector(e, width, GeomPoint{a->x, a->y}, GeomPoint{b->x, b->y});
        if (round)
            m.Circle(e, width, b->x, b->y);
    }
}

void outlinePiece(MacroOut& m, const std::vector<GeomPoint>& ring, int exposure)
{
    // The ring must hold at least one point, because its first point is read again to close the
    // outline.
    if (ring.size() > static_cast<size_t>(kOutlineVertexLimit))
        m.WarnOutlineVertices();
    // The count leaves out the closing point: a square is announced as 4 and followed by five
    // coordinate pairs. Each pair is a Print of its own, so the length of the outline does not
    // press on the text buffer.
    m.Print("4,%d,%d,", exposure, static_cast<int>(ring.size()));
    for (const GeomPoint& p : ring)
        m.Print("%.5lf,%.5lf,", m.U(p.x), m.U(p.y));
    m.Print("%.5lf,%.5lf,%.5lf*\n", m.U(ring.front().x), m.U(ring.front().y), 0.0);
}

// An outline of more vertices than readers keep goes as pieces that tile it; only an outline that
// cannot be cut (it touches itself) is written whole, with the warning.
void outlinePrimitive(MacroOut& m, const SList* vertices, int exposure)
{
    int n = Vtx_ListCount(vertices);
    if (n < 4)
        return; // an outline needs three points besides the closing one
    std::vector<GeomPoint> ring;
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        ring.push_back({v->x, v->y});
    // The cutting works on rings without a repeated end; outlinePiece writes the first point again
    // at the end of each piece.
    if (ring.front().x == ring.back().x && ring.front().y == ring.back().y)
        ring.pop_back(); // the closing point
    // A ring that passes a point twice is no simple outline to cut: its loops are, the lobes
    // written with its exposure and then the holes joined to it with the other.
    const std::vector<GbrOutlineLoop> loops = Gbr_OutlineLoops(ring);
    // Primitives act in the order written, so all lobes must come before the holes that are taken
    // out of them. For an outline of exposure 1 the lobes get 1 and the holes 0; for a void,
    // called with 0, it is the other way round.
    for (bool lobes : {true, false})
        for (const GbrOutlineLoop& loop : loops)
            if (loop.lobe == lobes)
                for (const std::vector<GeomPoint>& piece : Gbr_SplitOutline(loop.ring, kGbrOutlinePieceVertices))
                    outlinePiece(m, piece, lobes ? exposure : 1 - exposure);
}

void arcPrimitives(MacroOut& m, const Item* it)
{
    const ItemArcTail& a = it->arc;
    SList* chords = Node_NewList();
    if (!chords)
        return;
    // With steps of at most 10 degrees a quarter circle takes at least nine chords. The chord list
    // then goes through linePrimitives like any path, so the arc gets the same width, exposure and
    // end discs as a line.
    PolyEng_ArcToChords(GeomPoint{a.sx, a.sy}, GeomPoint{a.ex, a.ey}, GeomPoint{a.cx, a.cy}, kArcChordStep, 0, chords);
    Vtx_Append(chords, a.ex, a.ey, 0);
    // A negative width counts as 0, as it does for lines.
    linePrimitives(m, chords, it->width > 0 ? it->width : 0, it->fill);
    Vtx_FreeList(chords, 1);
}

void itemPrimitives(MacroOut& m, const Item* it)
{
    int e = exposureOf(it->fill);
    switch (it->kind & kItemKindMask) {
    case kItemLine: linePrimitives(m, it->line.vertices, it->width > 0 ? it->width : 0, it->fill); break;
    case kItemRect: {
        const Box& r = it->rect.rect;
        // The centre is averaged in the plot unit as floating point, so a box with an odd side
        // keeps its half unit.
        m.Print("21,%d,%.4lf,%.5lf,%.5lf,%.5lf,%.5lf*\n", e, m.U(r.xmax - r.xmin), m.U(r.ymax - r.ymin),
                (m.U(r.xmin) + m.U(r.xmax)) / 2.0, (m.U(r.ymin) + m.U(r.ymax)) / 2.0, 0.0);
        break;
    }
    // The item's own width plays no part: the circle is a full disc of its radius.
    case kItemCircle: m.Circle(e, 2 * it->circle.radius, it->circle.cx, it->circle.cy); break;
    case kItemArc: arcPrimitives(m, it); break;
    case kItemPolygon:
        outlinePrimitive(m, it->poly.outline, e);
        // Voids come after the outline and with the opposite exposure, since they act on what is
        // already drawn.
        for (const Item* v = Item_First(it->poly.voids); v; v = v->next)
            outlinePrimitive(m, v->poly.outline, 1 - e);
        break;
    default: break;
    }
}

// The macro block around the primitives that body writes; nothing when the name is written.
template <class Body>
int writeMacro(Workspace* w, FILE* f, const char* proposed, const char* macroName, GbrMacroNames* names,
               int* error, Body body)
{
    bool write = false;
    // A failure to register the name is returned at once and does not reach *error; a name that
    // needs no writing returns 0 without touching the file.
    int r = GbrNames_BeginMacro(names, proposed, macroName, &write);
    if (r || !write)
        return r;
    MacroOut m(w, f, macroName);
    m.Print("%%AM%s*\n", macroName);
    body(m);
    m.Print("%%\n");
    // The size is only judged for a macro that was written completely.
    if (!m.Result())
        checkMacroSize(w, macroName, m.Size(), names);
    if (m.Result() && error)
        *error = m.Result();
    return m.Result();
}

char* formatText(char* out, int size, const char* format, double a, double b, bool two)
{
    if (!out || size <= 0)
        return out;
    // The format must take exactly as many values as the flag says: one length for a round
    // aperture, two for a rectangle.
    if (two)
        Str_Format(out, static_cast<size_t>(size), format, a, b);
    else
        Str_Format(out, static_cast<size_t>(size), format, a);
    return out;
}

} // namespace

int Gbr_WriteItemsMacro(Workspace* w, FILE* f, const SList* items, const char* proposed, const char* macroName,
                        GbrMacroNames* names, int* error)
{
    // Items are written in list order, and that order matters: a clear item takes away only what
    // earlier items drew. The loop ends at the first failed write.
    return writeMacro(w, f, proposed, macroName, names, error, [&](MacroOut& m) {
        for (const Item* it = Item_First(items); it && !m.Result(); it = it->next)
            itemPrimitives(m, it);
    });
}

int Gbr_WriteThermalMacro(Workspace* w, FILE* f, int32_t outer, int32_t inner, int32_t gap, double angle,
                          const char* macroName, GbrMacroNames* names, int* error)
{
    return writeMacro(w, f, nullptr, macroName, names, error, [&](MacroOut& m) {
        // The four gaps look the same after a quarter turn, so the angle is normalized with 90
        // here, where the moire uses 360.
        m.Print("7,0,0,%.5lf,%.5lf,%.5lf,%.2lf*\n", m.U(outer), m.U(inner), m.U(gap), Geom_NormalizeAngle(angle, 90.0));
    });
}

int Gbr_WriteTargetMacro(Workspace* w, FILE* f, int32_t size, const char* macroName, GbrMacroNames* names,
                         int* error)
{
    return writeMacro(w, f, nullptr, macroName, names, error, [&](MacroOut& m) {
        double d = m.U(size);
        m.Print("1,1,%.5lf,0,0*\n", d / 2.0);
        m.Print("1,0,%.5lf,0,0*\n", d / 3.0);
        m.Print("20,1,%.5lf,0,%.3lf,0,%.3lf,0*\n", d / 12.0, d / 2.0, -d / 2.0);
        m.Print("20,1,%.5lf,%.3lf,0,%.3lf,0,0*\n", d / 12.0, d / 2.0, -d / 2.0);
    });
}

int Gbr_WriteMoireMacro(Workspace* w, FILE* f, int32_t outer, int32_t ringWidth, int32_t gap, int32_t count,
                        int32_t lineWidth, int32_t lineLength, double rotation, const char* macroName,
                        GbrMacroNames* names, int* error)
{
    return writeMacro(w, f, nullptr, macroName, names, error, [&](MacroOut& m) {
        // Rings go from the outside in, because each clear disc wipes everything within it. Outer
        // 100, ring width 10 and gap 5 give discs of 100, 70, 40 and 10 with clear discs of 80, 50
        // and 20; the last one is too small for a hole and stays solid. A fifth ring would be
        // negative and ends the loop.
        for (int32_t k = 0; k < count; ++k) {
            int32_t ring = outer - 2 * k * (ringWidth + gap);
            if (ring <= 0)
                break;
            m.Circle(1, ring, 0, 0);
            if (ring > 2 * ringWidth)
                m.Circle(0, ring - 2 * ringWidth, 0, 0);
        }
        double a = Geom_NormalizeAngle(rotation, 360.0);
        // The cross hairs are one rectangle written twice with its sides exchanged, after the
        // rings so that no clear disc removes them.
        m.Print("21,1,%.5lf,%.5lf,0,0,%.5lf*\n", m.U(lineLength), m.U(lineWidth), a);
        m.Print("21,1,%.5lf,%.5lf,0,0,%.5lf*\n", m.U(lineWidth), m.U(lineLength), a);
    });
}

char* Gbr_RoundApertureText(Workspace* w, int32_t diameter, char* out, int size)
{
    // The text stops before the end-of-block character; Gx_WriteApertures puts that and the D-code
    // round such texts.
    return formatText(out, size, "C,%.5lf", Gbr_ToPlotUnit(w, diameter), 0.0, false);
}

char* Gbr_DonutApertureText(Workspace* w, int32_t outer, int32_t inner, char* out, int size)
{
    return formatText(out, size, "C,%.5lfX%.5lf", Gbr_ToPlotUnit(w, outer), Gbr_ToPlotUnit(w, inner), true);
}

char* Gbr_RectApertureText(Workspace* w, int32_t x, int32_t y, char* out, int size)
{
    return formatText(out, size, "R,%.5lfX%.5lf", Gbr_ToPlotUnit(w, x), Gbr_ToPlotUnit(w, y), true);
}

char* Gbr_OblongApertureText(Workspace* w, int32_t x, int32_t y, char* out, int size)
{
    return formatText(out, size, "O,%.5lfX%.5lf", Gbr_ToPlotUnit(w, x), Gbr_ToPlotUnit(w, y), true);
}

char* Gbr_OctagonApertureText(Workspace* w, int32_t size, char* out, int outSize)
{
    char pref[16] = "";
    Pref_ReadString("Preferences", "Octagon", "New", pref, static_cast<int>(sizeof pref));
    // An empty setting counts as "New". A size of 0.1 then gives "P,0.10824X8X22.5", with the
    // diameter enlarged and the octagon turned; with another setting it gives "P,0.10000X8".
    if (Str_CompareNoCase(pref, "New") == 0 || !pref[0])
        return formatText(out, outSize, "P,%.5lfX8X22.5", Gbr_ToPlotUnit(w, size) * kOctagonCircumscribed, 0.0, false);
    return formatText(out, outSize, "P,%.5lfX8", Gbr_ToPlotUnit(w, size), 0.0, false);
}

char* Gbr_TargetMacroName(Workspace* w, int32_t size, char* out, int outSize)
{
    // The size in thousandths of the plot unit, without decimals: 0.05 gives "TARGET50".
    return formatText(out, outSize, "TARGET%.0lf", Gbr_ToPlotUnit(w, size) * 1000.0, 0.0, false);
}

int Gx_WriteApertures(Workspace* w, FILE* f)
{
    DcodeTable* table = Dcode_TableOf(w);
    if (!table)
        return 0;
    GbrMacroNames* names = Gbr_NewMacroNames();
    if (!names)
        return 2;
    int error = 0;
    // All macros go out before the first definition, because a definition may name a macro and the
    // reader must know it by then. Both passes share names, which is how the second learns what
    // the first has written.
    for (int32_t i = 0; i <= table->highestUsed && !error; ++i)
        if (table->IsUsed(i)) {
            int r = Ap_WriteGerberMacro(table->GetAperture(i), w, f, names, &error);
            // A failure can arrive through the pointer or as the return value; the one set through
            // the pointer is kept.
            error = error ? error : r;
        }
    char text[64];
    for (int32_t i = 0; i <= table->highestUsed && !error; ++i) {
        if (!table->IsUsed(i))
            continue;
        Ap_TakeMacroName(table->GetAperture(i), w, names, text, static_cast<int>(sizeof text));
        // An aperture without a text gets no definition. With number 10, text "C,0.05000" and "*"
        // as end of block the line is "%ADD10C,0.05000*%".
        if (text[0])
            error = Gbr_Printf(f, "%%ADD%d%s%c%%\n", ApBase_DcodeIndexToNumber(i), text, Gbr_ExportEob(w));
    }
    // The loops stop through their conditions instead of returning, so the names are released
    // after an error too.
    Gbr_FreeMacroNames(names);
    return error;
}
