// The boxes of a graphic section's lines, a batch at a time.
#include "designfile/internal/dsn_line_boxes.h"

#include "model/item_extents.h"

void DsnLineBoxes::finish()
{
    Item_SetLineBoxes(lines_, count_);
    count_ = 0;
}
