#pragma once
// A save, an open of that save and a second save, in memory: what the program saves must open
// again to the same design, so the second save is the first.
#include <string>

#include "designfile/dsn_file.h"
#include "support/design_dump.h"

// "" when the second save is the first; else what failed, or the two saves' difference.
inline std::string Test_SaveOpenSaveDiff(Workspace* w)
{
    DsnOut first;
    if (Dsn_Write(w, &first, "board") != 0)
        return "the first save failed";
    if (Dsn_ReadBuffer(w, first.text.data(), first.text.size(), "board", 1).result != 1)
        return "the open refused the save";
    DsnOut second;
    if (Dsn_Write(w, &second, "board") != 0)
        return "the second save failed";
    return Dump_Diff(first.text, second.text);
}
