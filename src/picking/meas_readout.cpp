// The measure read-out: the lines of the object-information box and their values.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/msg_catalog.h"
#include "dispatch/cmd_services.h"
#include "picking/cur_cursor.h"
#include "picking/inp_services.h"
#include "picking/internal/inp_state.h"
#include "picking/meas_cmd.h"
#include "model/geom_box.h"
#include "model/units.h"

namespace {


MeasState& measureOf(Workspace* w) { return Inp_State(w)->measure; }

// The destination must hold kMeasLineSize characters, the title as well as each label and value.
// Longer text is cut to fit with its terminator, and a null text becomes an empty string.
void copyText(char* out, const char* text)
{
    std::snprintf(out, kMeasLineSize, "%s", text ? text : "");
}

const char* message(int number) { return Msg_GetText(kMeasMsgModule, number); }

// A line number outside the box is dropped without a word, so a caller may count its lines upward
// without checking for room. Nothing reaches the screen here; the change shows at the next
// present().
void setLine(Workspace* w, int line, const char* label, const char* value)
{
    if (line < 0 || line >= kMeasLineCount)
        return;
    MeasInfoBox& box = measureOf(w).box;
    copyText(box.label[line], label);
    copyText(box.value[line], value);
}

void present(Workspace* w)
{
    MeasInfoBox& box = measureOf(w).box;
    box.unit = Units_CurrentUnit(w) == kUnitsMm ? kUnitsMm : kUnitsInch;
    Inp_Services().measShowInfoBox(w, &box);
}

// Millimetres with the workspace precision, else inches with the precision times 1,000 (kept
// within the finest resolution shown).
void shownUnit(Workspace* w, int* unit, int* precision)
{
    int u = Units_CurrentUnit(w);
    int64_t p = Units_CurrentPrecision(w);
    *unit = u == kUnitsMm ? kUnitsMm : kUnitsInch;
    // The product is taken in 64 bits and then capped: a precision of 100 becomes 100,000, while
    // 20,000 would give 20,000,000 and is held at 10,000,000.
    if (u != kUnitsMm)
        p = std::min<int64_t>(p * 1000, 10000000);
    *precision = int(p);
}

UnitsText pointText(Workspace* w, GeomPoint p)
{
    int unit = 0, precision = 0;
    shownUnit(w, &unit, &precision);
    return Units_FormatPairFixed(p.x, p.y, unit, precision);
}

// Takes 64 bits because the difference of two 32-bit coordinates can exceed 32 bits; it is
// narrowed only for formatting.
UnitsText lengthText(Workspace* w, int64_t len)
{
    int unit = 0, precision = 0;
    shownUnit(w, &unit, &precision);
    return Units_FormatValue(Geom_Narrow(len), unit, precision);
}

// Lines 0 to 5 of Point-Point, handed over once with the `measured` mark given.
void showPoints(Workspace* w, GeomPoint p1, GeomPoint p2, int labelsOnly, int measured)
{
    int64_t dx = int64_t(p2.x) - p1.x, dy = int64_t(p2.y) - p1.y;
    char angle[32];
    // The angle runs from -180 to 180 degrees, counter-clockwise from the positive x axis, and is
    // 0.00 when the points coincide. From (0, 0) to (300, 400) the lines read 300, 400, a length
    // of 500 and 53.13.
    std::snprintf(angle, sizeof angle, "%.2f", std::atan2(double(dy), double(dx)) * 180.0 / M_PI);
    const UnitsText values[6] = {pointText(w, p1), pointText(w, p2), lengthText(w, dx), lengthText(w, dy),
                                 lengthText(w, Geom_Distance(p1.x, p1.y, p2.x, p2.y)), UnitsText{}};
    for (int i = 0; i < 6; ++i)
        setLine(w, i, message(8 + i), labelsOnly ? "" : i == 5 ? angle : values[i].text);
    // Set before Meas_ClearLines, which is what hands the box over. Its argument of 6 is above 0,
    // so it keeps this mark and the last result.
    measureOf(w).box.measured = measured;
    Meas_ClearLines(w, 6);
}

} // namespace

const MeasInfoBox* Meas_InfoBox(Workspace* w) { return w ? &measureOf(w).box : nullptr; }


MeasResult Meas_LastResult(Workspace* w) { return w ? measureOf(w).result : MeasResult{}; }

// A box that is already open keeps its title and lines; the title message counts only for the call
// that opens it.
void Meas_OpenInfoBox(Workspace* w, int titleMessage)
{
    if (!w)
        return;
    MeasInfoBox& box = measureOf(w).box;
    if (box.open)
        return;
    box = MeasInfoBox{};
    box.open = 1;
    copyText(box.title, message(titleMessage));
    present(w);
}

// Only the box is reset, so Meas_LastResult still answers after closing.
void Meas_CloseInfoBox(Workspace* w)
{
    if (!w)
        return;
    MeasInfoBox& box = measureOf(w).box;
    if (!box.open)
        return;
    box = MeasInfoBox{};
    present(w);
}

// Also the publishing step of the show functions, which fill their lines first and then clear the
// rest. A line of 0 or less drops the result and the measured mark too; a closed box is changed
// but not presented.
void Meas_ClearLines(Workspace* w, int line)
{
    if (!w)
        return;
    if (line <= 0) {
        measureOf(w).result = MeasResult{};
        measureOf(w).box.measured = 0;
    }
    for (int i = line < 0 ? 0 : line; i < kMeasLineCount; ++i)
        setLine(w, i, "", "");
    if (measureOf(w).box.open)
        present(w);
}

void Meas_ShowPoints(Workspace* w, GeomPoint p1, GeomPoint p2, int labelsOnly)
{
    if (w)
        showPoints(w, p1, p2, labelsOnly, 0);
}

void Meas_ShowMeasuredPoints(Workspace* w, GeomPoint p1, GeomPoint p2)
{
    if (w)
        showPoints(w, p1, p2, 0, 1);
}

// A clearance of 0 or less means the shapes touch or overlap: it is shown as 0, the point and
// delta lines stay blank, and the rubber band is removed.
void Meas_ShowClearance(Workspace* w, int32_t clearance, GeomPoint q1, GeomPoint q2)
{
    if (!w)
        return;
    int32_t c = clearance > 0 ? clearance : 0;
    // Opening comes before any line is set, since opening a closed box wipes its contents.
    Meas_OpenInfoBox(w, 1);
    const UnitsText values[4] = {pointText(w, q1), pointText(w, q2), lengthText(w, int64_t(q2.x) - q1.x),
                                 lengthText(w, int64_t(q2.y) - q1.y)};
    for (int i = 0; i < 4; ++i)
        setLine(w, i, message(8 + i), c ? values[i].text : "");
    Cur_Hide(w);
    if (c)
        Cur_SetRubberBand(w, &q1, &q2, kMeasFixedShape);
    else
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Cur_Show(w);
    setLine(w, 4, message(12), lengthText(w, c).text);
    measureOf(w).result = MeasResult{1, c, c ? q1 : GeomPoint{}, c ? q2 : GeomPoint{}};
    measureOf(w).box.measured = 1;
    Meas_ClearLines(w, 5);
}

void Meas_ShowNotMeasurable(Workspace* w, int typeA, int typeB, int line)
{
    if (!w)
        return;
    Meas_OpenInfoBox(w, 1);
    measureOf(w).box.measured = 0;
    setLine(w, line++, message(7), message(14));
    if (typeA == 0)
        setLine(w, line++, message(15), message(17));
    if (typeB == 0)
        setLine(w, line++, message(16), message(17));
    measureOf(w).result = MeasResult{};
    Meas_ClearLines(w, line);
}
