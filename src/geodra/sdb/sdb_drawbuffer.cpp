// The draw buffer: geometry handed to the drawing side through the work array of its layer's
// scanner.
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_iter.h"
#include "geodra/sdb/sdb_layer.h"

void DBD_GeomHdr::AddToDrawGeomBuffer(const SYS_Transform* transform)
{
    DBS_Database* db = GetDB();
    DBL_MultiLayer* stack = db ? db->GetLayerStackTable(GetLayerNumber()) : nullptr;
    DBL_Layer* prime = stack ? stack->GetPrimeLayer() : nullptr;
    if (!prime || !data)
        return;
    if (node.kind == SGN_GROUP) {
        DB_GeomGroup* group = DB_GeomGroup::Of(this);
        for (int32_t i = 0; i < group->GetItmCount(); ++i) {
            DBD_GGroupData item = group->Item(i);
            if (auto* member = Db_To<SYS_GeomNode>(item.node); member && member->kind != SGN_OWNER)
                Db_To<DBD_GeomHdr>(item.node - 8)->AddToDrawGeomBuffer(transform);
            if (auto* sub = Db_To<DBD_GeomHdr>(item.group))
                sub->AddToDrawGeomBuffer(transform);
        }
        return;
    }
    if (GetPointCount() < 1 || IsErased() || !node.GetNextRoot(SGN_OWNER))
        return;
    SDB_Scanner* scanner = prime->GetScanner(GetParentType());
    if (!scanner)
        return;
    DBD_GeomHdr* drawn = this;
    if (transform) {
        drawn = node.kind == SGN_CIRCLE ? DB_Circle::CreateTemp(*DB_Circle::Of(this)) : Copy(nullptr);
        if (!drawn)
            return;
        drawn->SetFilledFlag(IsFilled());
        drawn->GetWidth() = GetWidth();
        ODB_PolyGeomIter(drawn->node).LinConvGeom(*transform);
    }
    CVC_Array& work = scanner->GetWorkArray();
    if (work.GetSecSize() != int(sizeof(ODB_PolyGeomIter)))
        work.Init(sizeof(ODB_PolyGeomIter), 1024);
    ODB_PolyGeomIter item(drawn->node);
    work.Create(&item, 1);
}
