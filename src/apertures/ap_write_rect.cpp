// The writer operations of the round, square and rectangle apertures: the formats' own round,
// square and rectangle forms where the rotation allows them, the draw list or outline otherwise.
#include <cmath>
#include <vector>

#include "apertures/ap_rect.h"
#include "apertures/ap_round_square.h"
#include "apertures/internal/ap_write_util.h"
#include "model/aperture_writers.h"
#include "model/model_services.h"
#include "platform/kyvexpe/poly_wrap.h"

using apwrite::AtRightAngle;
using apwrite::BySide;
using apwrite::QuarterTurn;
using apwrite::RelativeAngle;
using apwrite::TurnOf;
using apwrite::Upright;
using apwrite::ViaTurn;

namespace {

// The outline of the shape at the origin as its edges and arcs, each point turned by the angle
// (degrees, counter-clockwise); empty when the shape has none.
std::vector<ApOutlineSegment> outlineSegments(const Aperture* ap, double angle)
{
    std::vector<ApOutlineSegment> out;
    // A null aperture or a missing geometry leaves both handles null; the loop is then skipped and
    // the empty list returned.
    PEGeom g = ap ? ap->NewGeometryAt(0, 0) : nullptr;
    PESegScan scan = g ? Poly_StartSegScan(g) : nullptr;
    // Angles within the tolerance of 0 or 360 pass the points through untouched, which spares them
    // a needless rotation.
    const bool turned = std::fabs(angle) > kApAngleTolerance && std::fabs(angle - 360.0) > kApAngleTolerance;
    auto turn = [&](const cs_POINTREC& p) {
        return turned ? Geom_RotateVector(p.x, p.y, angle) : GeomPoint {p.x, p.y};
    };
    cs_POINTREC s, e, c;
    int32_t r = 0;
    int32_t cw = 0;
    while (scan) {
        // Kind 0 ends the scan, kind 2 is an arc and the other kinds are kept as straight edges.
        // The centre and direction are filled in only for arcs. The direction is copied as it is,
        // since a rotation does not reverse an arc.
        const int32_t kind = Poly_NextSegment(scan, &s, &e, &c, &r, &cw);
        if (kind == 0)
            break;
        ApOutlineSegment segment;
        segment.start = turn(s);
        segment.end = turn(e);
        segment.arc = kind == 2;
        if (segment.arc) {
            segment.centre = turn(c);
            segment.clockwise = cw != 0;
        }
        out.push_back(segment);
    }
    // The scan walks the geometry, so it is closed first. Both handles belong to this function and
    // have to be released on the way out.
    if (scan)
        Poly_CloseSegScan(scan);
    if (g)
        Poly_DeleteGeom(g);
    return out;
}

} // namespace

// Round.

int ApRound::WriteGerberX(Workspace* w, FILE* f, int32_t index) const
{
    return Model_Services().gbrRoundComment(w, f, diameter, index);
}

// A round aperture needs no macro at any angle: nothing is written, and its name comes from the
// diameter alone.
int ApRound::WriteGerberMacro(Workspace*, FILE*, GbrMacroNames*, int*) { return 0; }

char* ApRound::TakeMacroName(Workspace* w, GbrMacroNames*, char* out, int size)
{
    return Model_Services().gbrRoundText(w, diameter, out, size);
}

// The angle, mode and extra arguments are left unnamed because turning a circle changes nothing.
// The other round pads below drop their angles for the same reason.
int ApRound::WriteVoltrace(VtrPadOut* out, double, int, const VtrPadArgs*) const
{
    return Model_Services().vtrRoundPadLimited(out, diameter);
}

int ApRound::WriteVoltrace2(VtrPadOut* out, int) const
{
    return Model_Services().vtrRoundPadLimited(out, diameter);
}

int ApRound::WriteVorlax(FILE* f, int number, int indent, int) const
{
    return Model_Services().vlxRoundPad(f, number, indent, diameter);
}

int ApRound::WriteZarnoc(ZrnPadOut* out, int kind, double) const
{
    return Model_Services().zrnRoundPad(out, kind, diameter);
}

int ApRound::WriteGencad(GencadPadOut* out, const char* name, int*, double) const
{
    return Model_Services().gencadRoundPad(out, name, diameter);
}

// Rounds write no record of their own here and answer 0, as a null aperture does.
int ApRound::WriteIpc350(Workspace*, FILE*, int32_t, int) const { return 0; }

int ApRound::WriteDxf(DxfWriter* writer) const
{
    return Model_Services().dxfRoundFlash(writer, diameter);
}

ContourBlock* ApRound::WriteContour(ContourBlock** out) const
{
    return ApBase_StoreBlock(out, Model_Services().contourRound(diameter));
}

// Square.

int ApSquare::WriteGerberX(Workspace* w, FILE* f, int32_t index) const
{
    // A square looks the same after each quarter turn, so one plain form covers those angles; at
    // the others the base class writes the shape.
    if (!AtRightAngle(rotation))
        return Aperture::WriteGerberX(w, f, index);
    return Model_Services().gbrSquareComment(w, f, side, index);
}

int ApSquare::WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error)
{
    // Answers 0 with nothing written exactly where WriteGerberX uses the plain square form. Both
    // use the same test and must keep agreeing, or a flash could lack its macro.
    return AtRightAngle(rotation) ? 0 : Aperture::WriteGerberMacro(w, f, names, error);
}

char* ApSquare::TakeMacroName(Workspace* w, GbrMacroNames*, char* out, int size)
{
    // A kept macro name comes first. Otherwise the square is named as a rectangle with two equal
    // sides.
    if (ApBase_TakeKeptMacroName(this, out, size))
        return out;
    return Model_Services().gbrRectText(w, side, side, out, size);
}

int ApSquare::WriteVoltrace(VtrPadOut* out, double angleOffset, int mode, const VtrPadArgs* args) const
{
    // The difference is rounded to a whole degree before the test: rotation 30 with offset 300
    // normalises to 90 and takes the rectangle pad, 89.6 also counts as 90, and 45 goes to the
    // base class.
    if (Geom_Round(Geom_NormalizeAngle(rotation - angleOffset, 360.0)) % 90 != 0)
        return Aperture::WriteVoltrace(out, angleOffset, mode, args);
    return Model_Services().vtrRectPad(out, side, side);
}

int ApSquare::WriteVoltrace2(VtrPadOut* out, int angle) const
{
    // This form has no outline to fall back on, so a slanted square is reduced to one size, its
    // side. The difference may be negative, which the remainder test allows: -90 leaves 0 and -45
    // does not.
    if ((Geom_Round(rotation) - angle) % 90 != 0)
        return Model_Services().vtrOtherPad(out, side);
    return Model_Services().vtrRectPad(out, side, side);
}

int ApSquare::WriteVorlax(FILE* f, int number, int indent, int angle) const
{
    // Rotation 30 against angle 90 gives -60. That is no quarter turn, so the square goes out as
    // an oblong pad with equal sides, which carries the signed angle.
    int c = Geom_Round(rotation) - angle;
    if (c % 90 == 0)
        return Model_Services().vlxSquarePad(f, number, indent, side);
    return Model_Services().vlxOblongPad(f, number, indent, side, side, c);
}

int ApSquare::WriteZarnoc(ZrnPadOut* out, int kind, double angle) const
{
    if (RelativeAngle(rotation, angle) % 90 != 0)
        return Aperture::WriteZarnoc(out, kind, angle);
    return Model_Services().zrnRectPad(out, kind, side, side);
}

int ApSquare::WriteGencad(GencadPadOut* out, const char* name, int* approximated, double angle) const
{
    if (RelativeAngle(rotation, angle) % 90 != 0)
        return Aperture::WriteGencad(out, name, approximated, angle);
    return Model_Services().gencadRectPad(out, name, side, side);
}

int ApSquare::WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int extra) const
{
    // Unlike the rectangle, the square takes the general form at every angle, 0 included.
    return Aperture::WriteIpc350(w, f, dcode, extra);
}

int ApSquare::WriteDxf(DxfWriter* writer) const
{
    // The rotation goes along with the sides, so no angle has to be singled out. The contour below
    // works the same way.
    return Model_Services().dxfRectFlash(writer, side, side, rotation);
}

ContourBlock* ApSquare::WriteContour(ContourBlock** out) const
{
    return ApBase_StoreBlock(out, Model_Services().contourSquare(side, rotation));
}

// Rectangle; the chamfered rectangle takes the pad forms of the CAD exports from it, the rounded
// one only when no corner is rounded (below), and both their own outline everywhere else.

int ApRectangle::WriteGerberX(Workspace* w, FILE* f, int32_t index) const
{
    // The plain rectangle form has no angle, so the turn must show in the order of the sides: 600
    // by 200 at 90 degrees covers 200 by 600. BySide gets the turn and both sizes; the first
    // function writes the plain form from the pair (x, y), the second hands other angles to the
    // base class.
    return BySide(
        QuarterTurn(rotation), width, height,
        [&](int32_t x, int32_t y) {
            return Model_Services().gbrRectComment(w, f, x, y, index);
        },
        [&] { return Aperture::WriteGerberX(w, f, index); });
}

int ApRectangle::WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error)
{
    return AtRightAngle(rotation) ? 0 : Aperture::WriteGerberMacro(w, f, names, error);
}

char* ApRectangle::TakeMacroName(Workspace* w, GbrMacroNames*, char* out, int size)
{
    // Uses the same text function as the square, passed on as a function for SizedMacroName to
    // use.
    return apwrite::SizedMacroName(this, Model_Services().gbrRectText, out, size, w, rotation, width, height);
}

int ApRectangle::WriteVoltrace(VtrPadOut* out, double angleOffset, int mode, const VtrPadArgs* args) const
{
    // The last remainder is needed because rounding comes after normalising: 359.7 rounds to 360
    // and must become 0 to count as upright.
    int a = Geom_Round(Geom_NormalizeAngle(rotation - angleOffset, 360.0)) % 360;
    return BySide(
        TurnOf(a), width, height,
        [&](int32_t x, int32_t y) { return Model_Services().vtrRectPad(out, x, y); },
        [&] { return Aperture::WriteVoltrace(out, angleOffset, mode, args); });
}

int ApRectangle::WriteVoltrace2(VtrPadOut* out, int angle) const
{
    // At a slanted angle only the longer side is passed on, so 600 by 200 at 45 degrees is written
    // with the size 600.
    return BySide(
        ViaTurn(Geom_Round(rotation) - angle), width, height,
        [&](int32_t x, int32_t y) { return Model_Services().vtrRectPad(out, x, y); },
        [&] { return Model_Services().vtrOtherPad(out, GetMaxSize()); });
}

int ApRectangle::WriteVorlax(FILE* f, int number, int indent, int angle) const
{
    // This pad form takes the angle itself, so the sides keep their order and no fallback is
    // needed.
    return Model_Services().vlxOblongPad(f, number, indent, width, height, Geom_Round(rotation) - angle);
}

int ApRectangle::WriteZarnoc(ZrnPadOut* out, int kind, double angle) const
{
    return BySide(
        TurnOf(RelativeAngle(rotation, angle)), width, height,
        [&](int32_t x, int32_t y) { return Model_Services().zrnRectPad(out, kind, x, y); },
        [&] { return Aperture::WriteZarnoc(out, kind, angle); });
}

int ApRectangle::WriteGencad(GencadPadOut* out, const char* name, int* approximated, double angle) const
{
    return BySide(
        TurnOf(RelativeAngle(rotation, angle)), width, height,
        [&](int32_t x, int32_t y) { return Model_Services().gencadRectPad(out, name, x, y); },
        [&] { return Aperture::WriteGencad(out, name, approximated, angle); });
}

int ApRectangle::WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int extra) const
{
    // ipcRect is given no angle, so it serves only rotations that leave the rectangle unchanged.
    // The sides are not exchanged for a quarter turn here, as the other writers do through BySide.
    if (!IsRotationInvariant(static_cast<int>(rotation)))
        return Aperture::WriteIpc350(w, f, dcode, extra);
    return Model_Services().ipcRect(w, f, dcode, width, height);
}

int ApRectangle::WriteDxf(DxfWriter* writer) const
{
    return Model_Services().dxfRectFlash(writer, width, height, rotation);
}

ContourBlock* ApRectangle::WriteContour(ContourBlock** out) const
{
    return ApBase_StoreBlock(out, Model_Services().contourRect(width, height, rotation));
}

// Names Aperture explicitly to pass over the rectangle's version. Without this override, and the
// four after it, the plain rectangle would be written and the shape of the corners lost.
int ApRectCornered::WriteGerberX(Workspace* w, FILE* f, int32_t index) const
{
    return Aperture::WriteGerberX(w, f, index);
}

// The rectangle answers 0 at right angles because it needs no macro there; with shaped corners the
// base class is asked at every angle.
int ApRectCornered::WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error)
{
    return Aperture::WriteGerberMacro(w, f, names, error);
}

int ApRectCornered::WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int extra) const
{
    return Aperture::WriteIpc350(w, f, dcode, extra);
}

int ApRectCornered::WriteDxf(DxfWriter* writer) const { return Aperture::WriteDxf(writer); }

ContourBlock* ApRectCornered::WriteContour(ContourBlock** out) const { return Aperture::WriteContour(out); }

int ApRectRounded::WriteGerberX(Workspace* w, FILE* f, int32_t index) const
{
    // The form names each corner by its place and takes no angle. Even a quarter turn would move a
    // rounded corner to another place, so only a rotation of practically zero qualifies and 90 or
    // 180 go to the base class.
    if (std::fabs(rotation) > 0.001)
        return Aperture::WriteGerberX(w, f, index);
    return Model_Services().gbrRoundedRectComment(w, f, width, height, cornerSize, static_cast<int>(upperLeft),
                                                  static_cast<int>(upperRight), static_cast<int>(lowerLeft),
                                                  static_cast<int>(lowerRight), index);
}

// Rounded: written as a rectangle, a pad of rounded corners came back with square ones (an 0402
// pad of 0.1 mm corners 0.0086 mm2 larger, each corner 0.41 of the radius further out). Its
// outline goes out instead, as the format's arcs where it has them (GenCAD), else as chords within
// the aperture deviation. A Voltrace flash (mode 0) has no outline form and keeps the rectangle.

int ApRectRounded::WriteVoltrace(VtrPadOut* out, double angleOffset, int mode, const VtrPadArgs* args) const
{
    if (!HasRoundCorners() || mode == 0)
        return ApRectangle::WriteVoltrace(out, angleOffset, mode, args);
    return Aperture::WriteVoltrace(out, angleOffset, mode, args);
}

int ApRectRounded::WriteVorlax(FILE* f, int number, int indent, int angle) const
{
    // With no corner rounded the shape is a plain rectangle, and the pad form is exact.
    if (!HasRoundCorners())
        return ApRectangle::WriteVorlax(f, number, indent, angle);
    return Aperture::WriteVorlax(f, number, indent, angle);
}

int ApRectRounded::WriteZarnoc(ZrnPadOut* out, int kind, double angle) const
{
    if (!HasRoundCorners())
        return ApRectangle::WriteZarnoc(out, kind, angle);
    return Aperture::WriteZarnoc(out, kind, angle);
}

int ApRectRounded::WriteGencad(GencadPadOut* out, const char* name, int* approximated, double angle) const
{
    if (!HasRoundCorners())
        return ApRectangle::WriteGencad(out, name, approximated, angle);
    // Only the export's angle is passed, with its sign changed; the aperture's own rotation is not
    // added. With angle 90 a point at (100, 0) moves to (0, -100).
    const std::vector<ApOutlineSegment> segments = outlineSegments(this, -angle);
    // No segments means that no geometry could be made or that it had no edges, and the general
    // form takes over.
    if (segments.empty())
        return Aperture::WriteGencad(out, name, approximated, angle);
    // The segments live in a local vector, so the pointer is good only during this call.
    return Model_Services().gencadSegmentsPad(out, name, segments.data(), static_cast<int>(segments.size()));
}
