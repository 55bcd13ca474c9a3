#pragma once
// The analysis database: one Geodra database with the fabrication-analysis section in it, on
// which every fabrication check, sizing and merged-area operation of the program runs.
//
// Life cycle: Fab_OpenAnalysisDb adds a user and builds the database on the first one;
// Fab_CloseAnalysisDb removes one and tears it down after the last. The user count lives in the
// database itself, which Geodra keeps as its default database (one per process, as Geodra has one
// default): no database means no user. Everything else of the fabrication analysis reaches the
// database and its section only through that default.
//
// Units: Geodra's checks are written for 38,100 units to the mil, the design has 12,700. The one
// conversion sits here, at the boundary: Fab_ToDb on every coordinate, radius, width and size that
// enters the database, Fab_FromDb on every one that leaves it. Everything else of the analysis
// speaks design units.
//
// A failed build (out of memory, a constructor that threw) leaves no database and no user: the
// count is raised only on success, so the next open tries again.
#include <cstddef>
#include <cstdint>
#include <map>

#include "analysis/fab_section.h"
#include "geodra/sdb/sdb_database.h"

class Aperture;
struct Layer;
struct Workspace;

// Design length to database length (times 3), clamped to Geodra's coordinate range.
int32_t Fab_ToDb(int32_t designUnits);
// Database length to design length, rounded half away from zero.
int32_t Fab_FromDb(int32_t dbUnits);
// Database area (square database units) to square design units.
double Fab_AreaFromDb(double dbArea);

class AnalysisDb : public DBS_Database, public ChkSectionHost {
public:
    // slots 20, layers highest design layer number + 1, one colour.
    explicit AnalysisDb(int32_t layerCount);
    ~AnalysisDb() override;
    AnalysisDb(const AnalysisDb&) = delete;
    AnalysisDb& operator=(const AnalysisDb&) = delete;

    // The database is a program table: its memory counts in the system total, and a request
    // that cannot be served throws std::bad_alloc.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    DBS_Database* GetDB() override { return this; }
    FabSection& Section() { return section_; }
    QUARN_Section& GetSection() override { return section_; }
    // The users of the database (Fab_OpenAnalysisDb, Fab_CloseAnalysisDb); at least 1 while it
    // is the default.
    int32_t users = 0;
    // The section's controllers of the nine analysis types go into their type's slots.
    void ConstructControllers();
    int32_t LayerCount() const { return layerCount_; }
    // Each aperture's shape at the origin (a polygon list), made on its first flash.
    std::map<const Aperture*, DBD_GeomHdr*>& FlashCache() { return flashes_; }

private:
    int32_t layerCount_;
    FabSection section_;
    std::map<const Aperture*, DBD_GeomHdr*> flashes_;
    bool controllers_ = false;
};

// Adds a user; the first builds the database (the others find it). A failed build reports
// itself on standard error and leaves the count as it was.
void Fab_OpenAnalysisDb(Workspace* w);
// Removes a user; the last tears the database down (aperture caches first). A close with no
// user is ignored.
void Fab_CloseAnalysisDb(Workspace* w);
// The user count (tests and callers that check their pairing).
int32_t Fab_AnalysisDbUsers(Workspace* w);
// The analysis database when it is Geodra's default; null otherwise.
AnalysisDb* Fab_DefaultDb();
// The section of the default analysis database; null without one.
FabSection* Fab_DefaultSection();

// The database layer of a design layer: its own number; -1 for null.
int32_t Fab_LayerNumber(const Layer* layer);
// Deletes every analysis object of the layer's database number (before it is copied in again).
void Fab_DeleteLayerObjects(Layer* layer);
// Marks a database layer negative (dark field) for the checks that follow.
void Fab_SetNegativeLayer(int32_t layer);
