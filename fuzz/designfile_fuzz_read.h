#pragma once
// The read the design file's fuzz targets share: any bytes read into the run's workspace as a new
// design; the read either succeeds or leaves the design as it was, and never crashes. An open sets
// the boxes of the lines it reads a batch at a time: each must be the box its vertices and
// attribute give, whatever the read did.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "designfile/dsn_file.h"
#include "designfile/dsn_lex.h"
#include "designfile_fuzz_workspace.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_extents.h"

inline void Fuzz_CheckLineBoxes(Workspace* w)
{
    for (const Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        if (!Item_LineBoxIsCurrent(i)) {
            std::fprintf(stderr, "a line read has the box %d %d %d %d, not the one its vertices give\n", i->box.xmin,
                         i->box.ymin, i->box.xmax, i->box.ymax);
            std::abort();
        }
}

// The bytes read from a source into a new design of the run's workspace, whose boxes are checked;
// the workspace is the caller's until Fuzz_DoneDesignWorkspace.
inline Workspace* Fuzz_ReadDesign(const DsnSource* source, DsnReadResult* result)
{
    Workspace* w = Fuzz_DesignWorkspace();
    *result = Dsn_ReadSource(w, source, "fuzz", 1);
    Fuzz_CheckLineBoxes(w);
    return w;
}

// The same bytes read where they lie, as a file that fits the view is read.
inline Workspace* Fuzz_ReadDesignInPlace(const uint8_t* data, size_t size, DsnReadResult* result)
{
    const DsnMemorySource inPlace(reinterpret_cast<const char*>(data), size, 0, kDsnViewSpan, 0);
    return Fuzz_ReadDesign(&inPlace, result);
}

// A refused read leaves the design as it was: a new design, which saves as one.
inline void Fuzz_CheckRefusedLeftNewDesign(Workspace* w, const DsnReadResult& result)
{
    if (result.result == 1)
        return;
    DsnOut out;
    Dsn_Write(w, &out, "fuzz");
    if (out.text != Fuzz_NewDesignText()) {
        std::fprintf(stderr, "a read refused with %d/%d at line %d changed the design it refused to replace\n",
                     result.module, result.number, result.line);
        std::abort();
    }
}
