// The analysis database: its building on the first user, its teardown after the last, and the
// unit conversion at its boundary.
#include "analysis/fab_db.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "apertures/ap_temp.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "chekra/chk_handle.h"
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "geodra/sgu/sgu_check.h"
#include "geodra/sgu/sgu_polylist.h"
#include "model/layer.h"

namespace {

// Database units per design unit, the divisor on the way back out of the database.
constexpr int32_t kScale = QUARN_Check::kDbUnitsPerMil / QUARN_Check::kDesignUnitsPerMil;

} // namespace

int32_t Fab_ToDb(int32_t designUnits) { return QUARN_Check::FromDesignUnits(designUnits); }

int32_t Fab_FromDb(int32_t dbUnits)
{
    // In 64 bits neither adding half the scale nor negating the lowest 32-bit value can overflow.
    const int64_t v = dbUnits;
    // Rounds to the nearest design unit, halves away from zero, alike on both sides of it. With a
    // scale of 10, 14 would give 1, 15 would give 2 and -15 would give -2.
    return int32_t(v >= 0 ? (v + kScale / 2) / kScale : -((-v + kScale / 2) / kScale));
}

// An area carries the scale twice, so it is divided by the square.
double Fab_AreaFromDb(double dbArea) { return dbArea / double(kScale * kScale); }

void* AnalysisDb::operator new(size_t size)
{
    void* block = Mem_AllocSystem(int(size));
    // Throwing brings a failed allocation to the catch in Fab_OpenAnalysisDb.
    if (!block)
        throw std::bad_alloc();
    return block;
}

void AnalysisDb::operator delete(void* block, size_t size) { Mem_FreeSystem(block, int(size)); }

AnalysisDb::AnalysisDb(int32_t layerCount) : DBS_Database(20, layerCount, 1), layerCount_(layerCount), section_(this)
{
}

AnalysisDb::~AnalysisDb()
{
    // The section's lists, composite layers and objects and the cached shapes go before the
    // controllers and the database.
    section_.DeleteAll(0);
    section_.ComLayers.ClearComDB();
    for (auto& entry : flashes_)
        SGU_ListDelete(entry.second);
    // The flag is set only once the controllers are all built, so a database deleted half-way
    // skips this step.
    if (controllers_)
        section_.DestructControllers();
}

void AnalysisDb::ConstructControllers()
{
    section_.ConstructControllers();
    controllers_ = true;
}

void Fab_OpenAnalysisDb(Workspace* w)
{
    // Later users share the database already there; each open needs its own close.
    if (AnalysisDb* db = Fab_DefaultDb()) {
        ++db->users;
        return;
    }
    // Layer numbers start at 0, so a highest number of 5 needs 6 layers; without a workspace the
    // count is 0.
    const int32_t layers = std::max<int32_t>((w ? Layer_MaxNumber(w->layers) : -1) + 1, 0);
    AnalysisDb* db = nullptr;
    try {
        db = new AnalysisDb(layers);
        db->ConstructControllers();
    } catch (...) {
        // If the allocation itself failed, db is still null and the delete does nothing.
        delete db;
        db = nullptr;
    }
    if (!db) {
        std::fprintf(stderr, "analysis database: not built (out of memory); the next use tries again\n");
        SDB::SetDefaultDB(nullptr);
        return;
    }
    db->users = 1;
    SDB::SetDefaultDB(db);
}

void Fab_CloseAnalysisDb(Workspace* w)
{
    AnalysisDb* db = Fab_DefaultDb();
    if (!db || db->users <= 0)
        return;
    if (--db->users > 0)
        return;
    // The cached objects must go while the database still exists and is the default one; deleted
    // first, it would leave them pointing into freed memory.
    Dcode_ReleaseCachedObjects(Dcode_TableOf(w));
    TempAp_ReleaseCachedObjects(TempAp_Of(w));
    SDB::SetDefaultDB(nullptr);
    delete db;
}

int32_t Fab_AnalysisDbUsers(Workspace*)
{
    AnalysisDb* db = Fab_DefaultDb();
    return db ? db->users : 0;
}

// A default database of another class gives null, just as having none does.
AnalysisDb* Fab_DefaultDb() { return dynamic_cast<AnalysisDb*>(SDB::GetDefaultDB()); }

FabSection* Fab_DefaultSection()
{
    AnalysisDb* db = Fab_DefaultDb();
    return db ? &db->Section() : nullptr;
}

int32_t Fab_LayerNumber(const Layer* layer) { return layer ? Layer_GetNumber(layer) : -1; }

void Fab_DeleteLayerObjects(Layer* layer)
{
    if (FabSection* s = Fab_DefaultSection())
        s->DeleteAll(Fab_LayerNumber(layer));
}

void Fab_SetNegativeLayer(int32_t layer)
{
    if (FabSection* s = Fab_DefaultSection())
        s->SetNegativeLayer(layer, 1);
}
