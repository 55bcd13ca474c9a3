// The database object: construction, layers, routing of records, and the library's entry.
#include "geodra/sdb/sdb_database.h"

#include <new>

#include "geodra/sdb/sdb_layer.h"
#include "platform/kerlib/ker_assert.h"

// Process-wide: the library's default database, which record operations use.
DBS_Database* SDB::default_db = nullptr;
// Process-wide: the library's prime database.
DBS_Database* SDB::prime_db = nullptr;
// Process-wide: the library's temporary database.
DBS_Database* SDB::temp_db = nullptr;

namespace {

// A failure of the database: reported; SYS_Exception when the handler answers 0.
void fail(const char* message, int line)
{
    // A nonzero answer returns to the caller, so the code after each fail call must leave usable
    // state or an early return.
    if (!SSM_AssertFailed(message, "sdb/SDB_Database", line, 2))
        SSM_Throw();
}

// The highlight table holds colour indexes of the table itself: a complementary colour outside
// 0 .. count - 1 (the rule gives negative ones for 16 colours) is clamped into it.
int32_t clampColor(int32_t color, int32_t count)
{
    return color < 0 ? 0 : color >= count ? count - 1 : color;
}

} // namespace

DBS_Database::DBS_Database()
{
    sketch_.SetColor(14);
    xorSketch_.SetColor(15);
}

// A constructor that throws never reaches its own destructor, so the tables are released by hand
// before the exception goes on. AddDB comes last, which keeps a half-built database out of the
// list.
DBS_Database::DBS_Database(int32_t slots, int32_t layers, int32_t colors)
{
    sketch_.SetColor(14);
    xorSketch_.SetColor(15);
    SetDBModified(0);
    try {
        buildTables(slots, layers, colors);
    } catch (...) {
        releaseTables();
        throw;
    }
    SDB::AddDB(this);
}

// Serves both the failed constructor and the destructor. Pointers end null and counts zero, so a
// repeated call does nothing.
void DBS_Database::releaseTables()
{
    for (int32_t i = 0; layers_ && i < layerCount_; ++i)
        delete layers_[i];
    delete[] layers_;
    layers_ = nullptr;
    layerCount_ = 0;
    delete[] slots_;
    slots_ = nullptr;
    slotCount_ = 0;
    delete[] visibility_;
    visibility_ = nullptr;
    delete[] highlight_;
    highlight_ = nullptr;
    colorCount_ = 0;
}

void DBS_Database::buildTables(int32_t slots, int32_t layers, int32_t colors)
{
    // The extra element keeps the array non-empty for zero slots, and the trailing () starts every
    // slot at null.
    slots_ = new (std::nothrow) DBC_Ctl*[static_cast<size_t>(slots > 0 ? slots : 0) + 1]();
    if (!slots_)
        fail("Out of memory", __LINE__);
    unitType_ = SYS_UNIT_MIL;
    // Must precede CreateAllLayers, which hands slotCount_ to each stack. If the allocation failed
    // and fail returned, 0 makes IsValidDbType refuse every type.
    slotCount_ = slots_ && slots > 0 ? slots : 0;
    CreateAllLayers(layers);
    visibility_ = new (std::nothrow) unsigned char[static_cast<size_t>(slotCount_) + 1]();
    if (!visibility_)
        fail("Out of memory", __LINE__);
    for (int32_t type = 0; visibility_ && type < slotCount_; ++type)
        SetVisible(type, 1, -1);
    sketch_.SetVisible(1);
    xorSketch_.SetVisible(1);
    selected_ = 0;
    if (colors < 0) {
        fail("Negative number of colors", __LINE__);
        colors = 0;
    }
    colorCount_ = colors;
    if (colors) {
        highlight_ = new (std::nothrow) int32_t[static_cast<size_t>(colors)];
        if (!highlight_) {
            // Zeroed before fail, so the count never promises entries that do not exist, and the
            // loop below runs no times if fail returns.
            colorCount_ = 0;
            fail("Out of memory", __LINE__);
        }
        for (int32_t i = 0; i < colorCount_; ++i)
            highlight_[i] = i == 0 ? 14 : clampColor(GetComplimentaryColor(i, colorCount_), colorCount_);
    }
}

DBS_Database::~DBS_Database()
{
    // Has to come before the stacks are deleted, since the scanners are ended by walking them.
    TerminateScanner(0);
    for (int32_t i = 0; layers_ && i < layerCount_; ++i) {
        delete layers_[i];
        layers_[i] = nullptr;
    }
    // The controllers are not owned, so they are only forgotten. RemoveDB may still call
    // OnDBActivate on this database, and the null entries here and in layers_ are the ones
    // forEachSlotCtl and forEachStack skip.
    for (int32_t type = 0; slots_ && type < slotCount_; ++type)
        slots_[type] = nullptr;
    SDB::RemoveDB(this);
    // RemoveDB replaces the prime database only when this one is also the default, and it never
    // touches temp_db, so each pointer is checked on its own.
    if (SDB::prime_db == this)
        SDB::prime_db = nullptr;
    if (SDB::temp_db == this)
        SDB::temp_db = nullptr;
    if (SDB::default_db == this)
        SDB::default_db = nullptr;
    releaseTables();
    addressTable_.TerminateAddressTable();
}

void DBS_Database::CreateAllLayers(int32_t count)
{
    count = count > 0 ? count : 0;
    layers_ = new (std::nothrow) DBL_MultiLayer*[static_cast<size_t>(count) + 1]();
    if (!layers_) {
        fail("Out of memory", __LINE__);
        return;
    }
    // Set before the loop: if fail throws midway, releaseTables still deletes the stacks already
    // made. A stack that could not be allocated stays null in the table, so users of layers_ test
    // the entry.
    layerCount_ = count;
    for (int32_t i = 0; i < count; ++i) {
        layers_[i] = new (std::nothrow) DBL_MultiLayer;
        if (!layers_[i]) {
            fail("Out of memory", __LINE__);
            continue;
        }
        layers_[i]->InitiateLayerStacks(this, slotCount_, i, count);
    }
}

// Both allocations are made before any member changes, so a failure leaves the layers as they were
// and answers -1. With 3 layers the new stack gets number 3 and is initiated with a count of 4;
// then stacks 0 to 2 are told of it.
int32_t DBS_Database::CreateLayer()
{
    auto** grown = new (std::nothrow) DBL_MultiLayer*[static_cast<size_t>(layerCount_) + 2]();
    auto* stack = new (std::nothrow) DBL_MultiLayer;
    if (!grown || !stack) {
        delete[] grown;
        delete stack;
        fail("Out of memory", __LINE__);
        return -1;
    }
    for (int32_t i = 0; i < layerCount_; ++i)
        grown[i] = layers_[i];
    delete[] layers_;
    layers_ = grown;
    int32_t number = layerCount_++;
    layers_[number] = stack;
    stack->InitiateLayerStacks(this, slotCount_, number, number + 1);
    for (int32_t i = 0; i < number; ++i)
        layers_[i]->OnCreatePrimeLayer();
    return number;
}

// Answers the layer already at that depth or creates it. Only a new one is announced, and only to
// stacks with higher numbers: in a database of 5, one created on layer 2 is reported to 3 and 4.
DBL_Layer* DBS_Database::CreateLayerStack(int32_t layer, int32_t depth)
{
    DBL_MultiLayer* stack = GetLayerStackTable(layer);
    if (!stack)
        return nullptr;
    if (DBL_Layer* existing = stack->GetLayerStack(depth))
        return existing;
    DBL_Layer* created = stack->CreateLayerStack(depth);
    if (!created)
        return nullptr;
    for (int32_t higher = layer + 1; higher < layerCount_; ++higher)
        if (layers_[higher])
            layers_[higher]->OnCreateLayerStack(created);
    return created;
}

// The range check shared by the layer lookups; the answer can also be null for a number in range
// whose stack was never allocated.
DBL_MultiLayer* DBS_Database::GetLayerStackTable(int32_t layer) const
{
    return layer >= 0 && layer < layerCount_ && layers_ ? layers_[layer] : nullptr;
}

DBL_Layer* DBS_Database::GetLayer(int32_t layer) const
{
    DBL_MultiLayer* stack = GetLayerStackTable(layer);
    return stack ? stack->GetPrimeLayer() : nullptr;
}

int32_t DBS_Database::GetAllLayers(int32_t layer, DBL_Layer*** list) const
{
    DBL_MultiLayer* stack = GetLayerStackTable(layer);
    if (!stack) {
        if (list)
            *list = nullptr;
        return 0;
    }
    return stack->GetAllLayers(list);
}

// A type outside the slot table is ignored silently; a null ctl empties the slot.
void DBS_Database::SetCtl(int32_t type, DBC_Ctl* ctl)
{
    if (DBC_Ctl** slot = GetCtlSlot(type))
        *slot = ctl;
}

// A missing depth is created on demand, so the failure branch means a layer without a stack or a
// layer that could not be created.
DBD_GeomHdr* DBS_Database::CreateGeom(int32_t size, int32_t layer, SGN_Type kind, int32_t depth)
{
    DBL_Layer* target = CreateLayerStack(layer, depth);
    if (!target) {
        fail("Bad parameter", __LINE__);
        return nullptr;
    }
    return target->CreateGeom(size, kind);
}

DBD_GeomData* DBS_Database::CreateGeomData(int32_t size, int32_t layer, int32_t depth)
{
    DBL_Layer* target = CreateLayerStack(layer, depth);
    if (!target) {
        fail("Bad parameter", __LINE__);
        return nullptr;
    }
    return target->CreateGeomData(size);
}

// The controller comes from the header itself, not from this database's tables; a null header or
// one without a controller is ignored.
void DBS_Database::DeleteGeom(DBD_GeomHdr* header)
{
    if (DBC_GeomCtl* ctl = header ? header->GetGeomCtl() : nullptr)
        ctl->DeleteObject(header);
}

void DBS_Database::DeleteGeomData(DBD_GeomHdr* header)
{
    if (DBC_GeomCtl* ctl = header ? header->GetGeomCtl() : nullptr)
        ctl->DeleteData(header->data.get());
}

// Only the slot controllers are asked. Without a slot table the answer is 1.
int DBS_Database::IsEmpty() const
{
    for (int32_t type = 0; slots_ && type < slotCount_; ++type)
        if (slots_[type] && slots_[type]->GetObjectCount())
            return 0;
    return 1;
}

// Built on the first call, so a database constructed during static initialization finds the list
// ready.
DBS_DatabaseList& SDB::GetDBList()
{
    // Process-wide: the library's list of open databases.
    static auto* list = new DBS_DatabaseList; // outlives every database, statics included
    return *list;
}

// Moves the prime database along with the default but leaves temp_db alone. Setting the current
// default again sends it OnDBActivate 0 and then 1.
void SDB::SetDefaultDB(DBS_Database* db)
{
    if (default_db)
        default_db->OnDBActivate(0);
    default_db = prime_db = db;
    if (db)
        db->OnDBActivate(1);
}

// Does nothing unless a temporary database is in use. Unlike SetDefaultDB, this and the two
// switches below send no OnDBActivate.
void SDB::SetPrimeDB()
{
    if (temp_db)
        default_db = prime_db;
}

void SDB::SetTempDB()
{
    if (temp_db)
        default_db = temp_db;
}

// Passing null ends the temporary use and returns the default to prime_db.
void SDB::UseTempDB(DBS_Database* db)
{
    temp_db = db;
    default_db = db ? db : prime_db;
}

void SDB::AddDB(DBS_Database* db)
{
    GetDBList().AddTail(db);
}

void SDB::RemoveDB(DBS_Database* db)
{
    DBS_DatabaseList& list = GetDBList();
    // The departing database is still in the list here, so GetFirst may answer db itself; the
    // comparison keeps it from being made the default again.
    if (db && db == default_db)
        SetDefaultDB(list.GetFirst() == db ? nullptr : list.GetFirst());
    if (list.IsEmpty())
        return;
    list.Remove(db);
}

DBS_Database* SDB::GetNextDB(DBS_Database* db)
{
    return GetDBList().GetNext(db);
}
