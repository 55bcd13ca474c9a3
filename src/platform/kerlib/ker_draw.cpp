#include "platform/kerlib/ker_draw.h"

UI_DrawArea* UI_NullDrawArea()
{
    // Process-wide: the one null drawing area that stands for none.
    static UI_DrawArea area;
    return &area;
}

void CDynamic::PenMode(int32_t mode)
{
    if (area_)
        area_->SetPenMode(mode);
}

int32_t CDynamic::GetPenMode() const
{
    return area_ ? area_->GetPenMode() : 0;
}
