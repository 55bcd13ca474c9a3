#pragma once
// What AutoImport asks of the importers that are built above or beside it: one services table.
#include "platform/os/svc_table.h"

struct Workspace;
struct Layer;

struct AutoImpServices : SvcTable {
    AutoImpServices();

    // Reads an NC drill (mill 0) or mill (mill 1) file into the layer with a new tool table named
    // after the file, in the NC format slot AutoImport set. 0 when the job goes on (the import
    // reports a file it refuses), else the import status. Filled by the shell with the NC import;
    // default (unregistered, reported): nothing is read.
    Service<int(Workspace* w, Layer* layer, const char* path, int mill)> importNc;
    // Reads a DXF file onto layers of its own choice (filled by the shell with the DXF import, which
    // reports a file it refuses); 0 when the job goes on. Default (unregistered, reported): nothing is read.
    Service<int(Workspace* w, const char* path)> importDxf;
    // Reads an IPC-D-356 netlist into the design's nets (filled by the shell with the netlist
    // import). 0 when the job goes on. Default (unregistered, reported): nothing is read.
    Service<int(Workspace* w, const char* path)> importNetlist;
};

AutoImpServices& AutoImp_Services();
