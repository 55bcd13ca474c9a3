/*
 * Builds affine maps, chains them and applies them to points and boxes. The rotate and translate
 * calls each make a matrix and pass it to XfMatrix_Multiply, so steps act on a point in the order
 * they were called. Applying ends in XfMatrix_ApplyF, and the integer forms round only its result.
 */
#include "model/geom_matrix.h"

#include <algorithm>
#include <cmath>

#include "model/geom_box.h"

XfMatrix XfMatrix_Identity()
{
    return XfMatrix{{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};
}

XfMatrix XfMatrix_Rotation(double radians)
{
    XfMatrix r = XfMatrix_Identity();
    r.m[0][0] = std::cos(radians);
    r.m[0][1] = -std::sin(radians);
    r.m[1][0] = std::sin(radians);
    r.m[1][1] = std::cos(radians);
    return r;
}

XfMatrix XfMatrix_Translation(double tx, double ty)
{
    XfMatrix t = XfMatrix_Identity();
    t.m[0][2] = tx;
    t.m[1][2] = ty;
    return t;
}

void XfMatrix_Reset(XfMatrix* matrix)
{
    if (matrix)
        *matrix = XfMatrix_Identity();
}

XfMatrix* XfMatrix_Copy(XfMatrix* matrix, const XfMatrix* other)
{
    if (matrix && other)
        *matrix = *other;
    return matrix;
}

void XfMatrix_Multiply(XfMatrix* matrix, const XfMatrix* p)
{
    if (!matrix || !p)
        return;
    // The old value is copied because the loop overwrites it while still needing it. p is read in
    // place, so it has to be a different matrix. Example: translate by (10, 0), then rotate by 90
    // degrees; the origin goes to (10, 0) and on to (0, 10).
    const XfMatrix m = *matrix;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            matrix->m[i][j] = p->m[i][0] * m.m[0][j] + p->m[i][1] * m.m[1][j] + p->m[i][2] * m.m[2][j];
}

void XfMatrix_RotateRadians(XfMatrix* matrix, double radians)
{
    XfMatrix r = XfMatrix_Rotation(radians);
    XfMatrix_Multiply(matrix, &r);
}

void XfMatrix_RotateDegrees(XfMatrix* matrix, double degrees)
{
    // acos(-1) is pi and the last factor is 1/180.
    XfMatrix_RotateRadians(matrix, degrees * std::acos(-1.0) * 0.005555555555555556);
}

void XfMatrix_Translate(XfMatrix* matrix, double tx, double ty)
{
    XfMatrix t = XfMatrix_Translation(tx, ty);
    XfMatrix_Multiply(matrix, &t);
}

void XfMatrix_TranslateInt(XfMatrix* matrix, int32_t dx, int32_t dy) { XfMatrix_Translate(matrix, dx, dy); }

void XfMatrix_ApplyF(const XfMatrix* matrix, double* x, double* y)
{
    if (!matrix || !x || !y)
        return;
    // Both old coordinates are kept, since y' needs the x that is overwritten first.
    double ox = *x;
    double oy = *y;
    *x = matrix->m[0][0] * ox + matrix->m[0][1] * oy + matrix->m[0][2];
    *y = matrix->m[1][0] * ox + matrix->m[1][1] * oy + matrix->m[1][2];
}

int32_t XfMatrix_ApplyInt(const XfMatrix* matrix, int32_t* x, int32_t* y)
{
    if (!matrix || !x || !y)
        return y ? *y : 0;
    double fx = *x;
    double fy = *y;
    XfMatrix_ApplyF(matrix, &fx, &fy);
    *x = Geom_Round(fx);
    *y = Geom_Round(fy);
    return *y;
}

void XfMatrix_ApplyPoint(const XfMatrix* matrix, GeomPoint* point)
{
    if (point)
        XfMatrix_ApplyInt(matrix, &point->x, &point->y);
}

void XfMatrix_ApplyBox(const XfMatrix* matrix, Box* box)
{
    if (!matrix || !box)
        return;
    GeomPoint corners[] = {{box->xmin, box->ymin}, {box->xmin, box->ymax}, {box->xmax, box->ymax}, {box->xmax, box->ymin}};
    // Starting empty lets the corners set new limits. A 10 by 10 box at the origin turned by 45
    // degrees becomes (-7, 0) to (7, 14).
    Box out = kGeomEmptyBox;
    for (GeomPoint& c : corners) {
        XfMatrix_ApplyPoint(matrix, &c);
        Geom_BoxAddPoint(&out, c);
    }
    *box = out;
}
