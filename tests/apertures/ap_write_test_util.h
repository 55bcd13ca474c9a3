#pragma once
// Helpers of the writer tests: a shape with given sizes, and the text a writer puts into a file.
#include <cstdio>
#include <functional>
#include <string>

#include "apertures/ap_donut.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"

namespace aptest {

// A new shape of the type with its sizes (a donut's outer and inner diameter) and rotation.
inline Aperture* newShape(int type, int32_t x, int32_t y, double rotation)
{
    Aperture* a = Ap_NewOfType(type);
    if (auto* donut = dynamic_cast<ApDonut*>(a)) {
        donut->outer = x;
        donut->inner = y;
        ApBase_Rebuild(donut);
    } else {
        Ap_SetSizeX(a, x);
        Ap_SetSizeY(a, y);
    }
    Ap_SetRotation(a, rotation);
    return a;
}

// Everything the writer put into a scratch file.
inline std::string written(const std::function<void(FILE*)>& write)
{
    FILE* f = std::tmpfile();
    write(f);
    std::string text;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

} // namespace aptest
