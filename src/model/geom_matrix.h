#pragma once
// XfMatrix: an affine transformation of the plane as a 3x3 matrix of doubles, row by row. A point
// (x, y) is the column (x, y, 1): x' = m00*x + m01*y + m02, y' = m10*x + m11*y + m12; the third row
// stays (0, 0, 1) and is not used when applying. Held by value. Angles are in degrees at the
// interface unless named radians; integer results are rounded half away from zero.
#include "model/geom_types.h"

struct XfMatrix {
    double m[3][3];
};

XfMatrix XfMatrix_Identity();
XfMatrix XfMatrix_Rotation(double radians); // counter-clockwise about the origin for positive
XfMatrix XfMatrix_Translation(double tx, double ty);

void XfMatrix_Reset(XfMatrix* matrix);
XfMatrix* XfMatrix_Copy(XfMatrix* matrix, const XfMatrix* other);
// matrix becomes p x matrix: p applied after what the matrix already does.
void XfMatrix_Multiply(XfMatrix* matrix, const XfMatrix* p);
void XfMatrix_RotateRadians(XfMatrix* matrix, double radians);
void XfMatrix_RotateDegrees(XfMatrix* matrix, double degrees);
void XfMatrix_Translate(XfMatrix* matrix, double tx, double ty);
void XfMatrix_TranslateInt(XfMatrix* matrix, int32_t dx, int32_t dy);
void XfMatrix_ApplyF(const XfMatrix* matrix, double* x, double* y);
int32_t XfMatrix_ApplyInt(const XfMatrix* matrix, int32_t* x, int32_t* y); // returns the new y
void XfMatrix_ApplyPoint(const XfMatrix* matrix, GeomPoint* point);
// The box of all four transformed corners, so a box turned by any angle still holds what it held.
void XfMatrix_ApplyBox(const XfMatrix* matrix, Box* box);
// The report writers' point mapping: XfMatrix_ApplyPoint in place; nothing for a null argument.
void XfMatrix_TransformPoint(const XfMatrix* matrix, GeomPoint* point);
