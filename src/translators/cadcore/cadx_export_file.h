#pragma once
// The frame of a CAD export's file: the file is written beside its target and takes its place only
// once written whole, with the export notice and the wait cursor shown meanwhile and the writer's
// edits kept out of the undo journal.
#include <cstdio>
#include <functional>

struct Workspace;

// `notice` is the catalogue format (one %s: the path) the notice shows; `write` answers nonzero
// when it failed. A file that cannot be made or put in place reports message (module, number) as an
// ERROR. 1 when the file was written, else 0 (the target then stays as it was).
int Cadx_ExportWhole(Workspace* w, const char* path, const char* notice, int module, int number,
                     const std::function<int(std::FILE* f)>& write);
