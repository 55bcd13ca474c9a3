// The writer operations of the oblong, ellipse, donut, butterfly and diamond apertures.
#include "apertures/ap_butterfly.h"
#include "apertures/ap_donut.h"
#include "apertures/ap_oblong.h"
#include "apertures/internal/ap_write_util.h"
#include "model/aperture_writers.h"
#include "model/cap_build.h"
#include "model/model_services.h"
#include "model/vertex.h"

using apwrite::AtRightAngle;
using apwrite::BySide;
using apwrite::QuarterTurn;
using apwrite::RelativeAngle;
using apwrite::TurnOf;
using apwrite::Upright;
using apwrite::ViaTurn;

namespace {

} // namespace

// Oblong: the formats' obround, finger and oval forms upright or on its side.

int ApOblong::WriteGerberX(Workspace* w, FILE* f, int32_t index) const
{
    // The obround form carries no angle, so the sides are given in the order that fits the turn.
    // At a slanted angle the base class writes the shape instead.
    return BySide(
        QuarterTurn(rotation), width, height,
        [&](int32_t x, int32_t y) {
            return Model_Services().gbrOblongComment(w, f, x, y, index);
        },
        [&] { return Aperture::WriteGerberX(w, f, index); });
}

int ApOblong::WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error)
{
    // No macro is needed at right angles, where WriteGerberX can use the obround form.
    return AtRightAngle(rotation) ? 0 : Aperture::WriteGerberMacro(w, f, names, error);
}

char* ApOblong::TakeMacroName(Workspace* w, GbrMacroNames*, char* out, int size)
{
    return apwrite::SizedMacroName(this, Model_Services().gbrOblongText, out, size, w, rotation, width, height);
}

int ApOblong::WriteVoltrace(VtrPadOut* out, double angleOffset, int mode, const VtrPadArgs* args) const
{
    // Rotation 270.3 with offset 180 leaves 90.3, which rounds to 90 and counts as a quarter turn.
    // The last remainder brings a value rounded up to 360 back to 0.
    int a = Geom_Round(Geom_NormalizeAngle(rotation - angleOffset, 360.0)) % 360;
    return BySide(
        TurnOf(a), width, height,
        [&](int32_t x, int32_t y) { return Model_Services().vtrOblongPad(out, x, y); },
        [&] { return Aperture::WriteVoltrace(out, angleOffset, mode, args); });
}

int ApOblong::WriteVoltrace2(VtrPadOut* out, int angle) const
{
    // A slanted oblong is reduced to its longer side here, whereas WriteVoltrace passes it to the
    // base class.
    return BySide(
        ViaTurn(Geom_Round(rotation) - angle), width, height,
        [&](int32_t x, int32_t y) { return Model_Services().vtrOblongPad(out, x, y); },
        [&] { return Model_Services().vtrOtherPad(out, GetMaxSize()); });
}

int ApOblong::WriteVorlax(FILE* f, int number, int indent, int angle) const
{
    // The finger form takes the angle, so width and height go out in their stored order at every
    // rotation.
    return Model_Services().vlxFingerPad(f, number, indent, width, height, Geom_Round(rotation) - angle);
}

// At other angles the oblong's own outline (arcs as chords) turned by the relative angle.
int ApOblong::WriteZarnoc(ZrnPadOut* out, int kind, double angle) const
{
    // In whole degrees; it both picks the form and turns the outline below, so the two cannot
    // disagree.
    int a = RelativeAngle(rotation, angle);
    return BySide(
        TurnOf(a), width, height,
        [&](int32_t x, int32_t y) { return Model_Services().zrnOvalPad(out, kind, x, y); },
        [&] {
            // The vertices are built from the width and height alone, so the whole turn has to
            // come from the relative angle. No list means nothing to write, and the answer is 1.
            SList* outline = Obj_OblongVertices(width, height, 0, 0);
            if (!outline)
                return 1;
            // The points are moved in place, which is fine because the list was made for this call
            // alone.
            for (Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v)) {
                GeomPoint p = Geom_RotateVector(v->x, v->y, a);
                Vtx_SetPoint(v, p.x, p.y);
            }
            const SList* turned = outline;
            int r = Model_Services().zrnOutlinePad(out, kind, turned);
            // The list is owned here and freed once the pad has been written, so the result is
            // held in r until then.
            Vtx_FreeList(outline, 1);
            return r;
        });
}

int ApOblong::WriteGencad(GencadPadOut* out, const char* name, int* approximated, double angle) const
{
    return BySide(
        TurnOf(RelativeAngle(rotation, angle)), width, height,
        [&](int32_t x, int32_t y) {
            return Model_Services().gencadFingerPad(out, name, x, y);
        },
        [&] { return Aperture::WriteGencad(out, name, approximated, angle); });
}

int ApOblong::WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int extra) const
{
    // ipcOblong gets no angle, so a rotation that changes the shape must go to the base class.
    if (!IsRotationInvariant(static_cast<int>(rotation)))
        return Aperture::WriteIpc350(w, f, dcode, extra);
    return Model_Services().ipcOblong(w, f, dcode, width, height);
}

int ApOblong::WriteDxf(DxfWriter* writer) const
{
    return Model_Services().dxfOblongFlash(writer, width, height, rotation);
}

ContourBlock* ApOblong::WriteContour(ContourBlock** out) const
{
    return ApBase_StoreBlock(out, Model_Services().contourOblong(width, height, rotation));
}

int ApEllipse::WriteZarnoc(ZrnPadOut* out, int kind, double angle) const
{
    // Upright or on its side the ellipse has its own pad form; other angles use the base class.
    return BySide(
        TurnOf(RelativeAngle(rotation, angle)), width, height,
        [&](int32_t x, int32_t y) { return Model_Services().zrnEllipsePad(out, kind, x, y); },
        [&] { return Aperture::WriteZarnoc(out, kind, angle); });
}

// Donuts: the CAD exports know only a round annulus, so the square donut is written as one of the
// same sizes there.

int ApDonut::WriteGerberX(Workspace* w, FILE* f, int32_t index) const
{
    // The rotation is not used, which holds for a round ring only. The square donut therefore
    // overrides the Gerber, DXF and contour writers further down.
    return Model_Services().gbrDonutComment(w, f, outer, inner, index);
}

int ApDonut::WriteGerberMacro(Workspace*, FILE*, GbrMacroNames*, int*) { return 0; }

char* ApDonut::TakeMacroName(Workspace* w, GbrMacroNames*, char* out, int size)
{
    return Model_Services().gbrDonutText(w, outer, inner, out, size);
}

int ApDonut::WriteVoltrace(VtrPadOut* out, double, int, const VtrPadArgs*) const
{
    return Model_Services().vtrAnnularPad(out, outer, inner);
}

int ApDonut::WriteVoltrace2(VtrPadOut* out, int) const
{
    return Model_Services().vtrAnnularPad(out, outer, inner);
}

int ApDonut::WriteVorlax(FILE* f, int number, int indent, int) const
{
    return Model_Services().vlxAnnularPad(f, number, indent, outer, inner);
}

int ApDonut::WriteZarnoc(ZrnPadOut* out, int kind, double) const
{
    // This form takes a single size, so the inner one is not passed on.
    return Model_Services().zrnTargetPad(out, kind, GetSizeX());
}

int ApDonut::WriteGencad(GencadPadOut* out, const char* name, int*, double) const
{
    // The import reads an ANNULAR circle as the ring's middle (outer 8/7, inner 6/7 of it): the
    // outer size would grow the ring by 8/7 on every round trip.
    const int32_t middle = static_cast<int32_t>((static_cast<int64_t>(GetSizeX()) + inner) / 2);
    // An 800 ring with a 600 hole gives 700, read back as 800 and 600. Other proportions keep the
    // middle but not the ring's width: 800 and 400 give 600, read back as about 686 and 514. The
    // sum is made in 64 bits so that two large sizes cannot overflow before the halving.
    return Model_Services().gencadAnnularPad(out, name, middle);
}

int ApDonut::WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int) const
{
    return Model_Services().ipcDonut(w, f, dcode, outer, inner);
}

int ApDonut::WriteDxf(DxfWriter* writer) const
{
    return Model_Services().dxfDonutFlash(writer, outer, inner);
}

ContourBlock* ApDonut::WriteContour(ContourBlock** out) const
{
    return ApBase_StoreBlock(out, Model_Services().contourDonut(outer, inner));
}

int ApDonutSquare::WriteGerberX(Workspace* w, FILE* f, int32_t index) const
{
    // Goes past the donut's version, which would describe a round ring. The pad writers that are
    // not overridden here stay those of the round donut.
    return Aperture::WriteGerberX(w, f, index);
}

// The round donut answers 0 without a macro; the square one leaves the macro to the base class.
int ApDonutSquare::WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error)
{
    return Aperture::WriteGerberMacro(w, f, names, error);
}

// The name has to come from the same class as the macro, so it also goes to the base class instead
// of using the donut text.
char* ApDonutSquare::TakeMacroName(Workspace* w, GbrMacroNames* names, char* out, int size)
{
    return Aperture::TakeMacroName(w, names, out, size);
}

int ApDonutSquare::WriteDxf(DxfWriter* writer) const { return Aperture::WriteDxf(writer); }

ContourBlock* ApDonutSquare::WriteContour(ContourBlock** out) const { return Aperture::WriteContour(out); }

// Butterflies: a square pad of their size in the Zarnoc export, whatever the angle. Diamond: a
// solid of its four corners in the DXF export.

int ApButterfly::WriteZarnoc(ZrnPadOut* out, int kind, double) const
{
    // The angle is dropped and the sizes are never exchanged, so a turned butterfly gives the same
    // pad.
    return Model_Services().zrnRectPad(out, kind, GetSizeX(), GetSizeY());
}

int ApDiamond::WriteDxf(DxfWriter* writer) const
{
    // No angle goes along, so the turn has to be in the corners already.
    return Model_Services().dxfSolid(writer, corners);
}
