#include "model/aperture_base.h"

Aperture::~Aperture() = default;

int32_t Aperture::GetWidth() const
{
    Box b = GetExtents();
    return b.xmax - b.xmin;
}

int32_t Aperture::GetHeight() const
{
    Box b = GetExtents();
    return b.ymax - b.ymin;
}

int32_t Aperture::GetHalfWidth() const { return GetWidth() / 2; }
int32_t Aperture::GetHalfHeight() const { return GetHeight() / 2; }

Aperture* Ap_NullAperture()
{
    static ApNull instance;
    return &instance;
}

int Ap_GetType(const Aperture* ap) { return ap ? ap->GetType() : 0; }
int32_t Ap_GetSizeX(const Aperture* ap) { return ap ? ap->GetSizeX() : 0; }
int32_t Ap_GetSizeY(const Aperture* ap) { return ap ? ap->GetSizeY() : 0; }
Box Ap_GetExtents(const Aperture* ap) { return ap ? ap->GetExtents() : Box{0, 0, 0, 0}; }

int32_t Dcode_IndexToNumber(int32_t index)
{
    if (index < 0)
        return -1;
    if (index <= 9)
        return index + 10;
    if (index <= 11)
        return index + 60;
    if (index <= 21)
        return index + 8;
    if (index <= 23)
        return index + 50;
    if (index <= 63)
        return index + 6;
    return index + 10;
}

int32_t Dcode_NumberToIndex(int32_t number)
{
    if (number < 10 || number > 9999)
        return -1;
    if (number <= 19)
        return number - 10;
    if (number <= 29)
        return number - 8;
    if (number <= 69)
        return number - 6;
    if (number <= 71)
        return number - 60;
    if (number <= 73)
        return number - 50;
    return number - 10;
}
