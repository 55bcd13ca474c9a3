#pragma once
// The all-or-nothing read: the open design (container, layer lists, D-code and padstack tables,
// settings, view, drawing attributes and the kept sections) is set aside, the file is read into a
// fresh design, and only when the read succeeds is the old design freed; otherwise the fresh one
// is freed and the old one put back exactly as it was.
#include <memory>

struct Workspace;
struct DsnSwap;

struct DsnSwapDeleter {
    void operator()(DsnSwap* swap) const;
};
using DsnSwapPtr = std::unique_ptr<DsnSwap, DsnSwapDeleter>;

DsnSwapPtr Dsn_BeginSwap(Workspace* w);
void Dsn_EndSwap(Workspace* w, DsnSwapPtr swap, bool keepNew);
// Memory ran short for a list or table of the fresh design (its D-code or padstack table, an
// attribute list, a library): a read into it would drop what the file puts there, so the caller
// fails it as out of memory.
bool Dsn_SwapShort(const DsnSwap* swap);
// Frees the workspace's design container and layer lists with what they hold (notes and fonts
// included), without undo.
void Dsn_FreeDesign(Workspace* w);
