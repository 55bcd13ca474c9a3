#pragma once
// The etch compensation of the station's frame images: the imaged area grown (a positive
// distance) or shrunk (a negative one) by the distance in pixels. Grown, a pixel is imaged when the
// centre of an imaged pixel lies within the distance of its centre; shrunk, when every pixel whose
// centre lies that near is imaged. Pixels outside the picture count as bare when growing and as
// imaged when shrinking, so a caller renders a margin of the distance round what it keeps.
#include <cstdint>

struct RenderBits;

void AoiImg_Etch(RenderBits* picture, double distance);
// The picture without `margin` pixels on every side.
void AoiImg_Crop(RenderBits* picture, int32_t margin);
