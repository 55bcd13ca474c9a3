#pragma once
// STAND-IN: layers, layer stacks and their spatial scanners come with the layer step. This layer
// is a geometry controller with its number and depth; its four scanner hooks report "Layer
// scanner is not available" through SSM_AssertFailed and change nothing.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_geomctl.h"

class GEODRA_API DBL_Layer : public DBC_GeomCtl {
public:
    DBL_Layer(DBS_Database* db, int32_t number, int32_t depth) : db_(db), number_(number), depth_(depth) {}

    DBS_Database* GetDB() override { return db_; }
    DBL_Layer* GetLayer() override { return this; }
    int32_t GetLayerDepth() override { return depth_; }
    int32_t GetLayerNumber() override { return number_; }

    void InsertGeomIntoScanner(DBD_GeomHdr* header, int32_t type);
    void RemoveGeomFromScanner(DBD_GeomHdr* header, int32_t type);
    void ModifyGeomInScanner(DBD_GeomHdr* header, int32_t type);
    void SetScannerUpdateFlag(int32_t type);

private:
    DBS_Database* db_;
    int32_t number_;
    int32_t depth_;
};
