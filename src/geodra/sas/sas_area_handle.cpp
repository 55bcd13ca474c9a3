/*
 * Forwards area calculations to a calculator that is either the shared one from SAS_Globals or one
 * the handle makes itself. A handle without a calculator gets one at its first add call:
 * AddPolygon and AddGeomCent make a new one, while AddGeom attaches to the shared one. The other
 * forwarding calls do nothing, or return 0 or null, while there is none. Counted handles keep the
 * calculator's refCount, and release() uses it to decide on deletion.
 */
#include "geodra/sas/sas_area_handle.h"

#include <new>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_proc.h"

namespace {

// The shared calculator, without making the engine's state.
AreaData* sharedCalculator()
{
    return SAS_Globals::Get().area;
}

} // namespace

SAS_Area::SAS_Area() : calc_(sharedCalculator()) {}

SAS_Area::SAS_Area(AreaData* calc, bool counted) : calc_(calc), counted_(counted && calc)
{
    if (counted_) ++calc_->refCount;
}

SAS_Area::SAS_Area(const SAS_Area& other) : calc_(other.calc_) {}

SAS_Area::~SAS_Area() { release(); }

void SAS_Area::release()
{
    // The count drops for every counted handle, but deletion also needs created_ and a calculator
    // other than the shared one. calc_ keeps its old value, so both assignments overwrite it
    // afterwards.
    if (counted_ && calc_ && --calc_->refCount <= 0 && calc_ != sharedCalculator() && created_) delete calc_;
    counted_ = false;
}

SAS_Area& SAS_Area::operator=(const SAS_Area& other)
{
    AreaData* calc = other.calc_;
    const bool created = other.created_;
    if (calc) ++calc->refCount; // before the release: self-assignment keeps the calculator
    release();
    calc_ = calc, counted_ = calc != nullptr, created_ = created;
    return *this;
}

SAS_Area& SAS_Area::operator=(const SAS_Area* other)
{
    if (!other) {
        release();
        calc_ = nullptr;
        return *this;
    }
    return *this = *other;
}

bool SAS_Area::own()
{
    if (calc_) return true;
    // Failed allocation gives false rather than an exception, and the add calls then return 0.
    calc_ = new (std::nothrow) AreaData;
    if (!calc_) return false;
    calc_->refCount = 1;
    counted_ = created_ = true;
    return true;
}

int SAS_Area::AddPolygon(DBD_GeomHdr* geometry, int32_t offset, int16_t sign, int16_t orientation)
{
    if (!own()) return 0;
    return calc_->AddPolygon(geometry, offset, sign, orientation);
}

int SAS_Area::AddGeomCent(DBD_GeomHdr* geometry, int16_t mark)
{
    if (!own()) return 0;
    return calc_->AddGeomCent(geometry, mark);
}

int SAS_Area::AddGeom(DBD_GeomHdr* geometry, int16_t first, int16_t second, int16_t mark)
{
    if (!calc_) {
        calc_ = sharedCalculator();
        if (!calc_) return 0;
        ++calc_->refCount;
        // created_ stays false so that release() only gives back the count.
        counted_ = true, created_ = false;
    }
    return geometry ? calc_->AddGeom(geometry, first, second, mark) : 0; // it ignores fewer than 2 points
}

void SAS_Area::Clear()
{
    if (calc_) calc_->ClearLists();
}

void SAS_Area::SetDecMode(int32_t mode)
{
    if (calc_) calc_->decMode = mode;
}

void SAS_Area::SetBars(BarHdrs* bars, uint32_t flags)
{
    if (calc_) calc_->SetBars(bars, flags);
}

void SAS_Area::SetStaticSl(int step)
{
    if (calc_) calc_->SetStaticSl(step);
}

void SAS_Area::SetChkFunc(SasAreaLists::VisibilityFunc callback)
{
    if (calc_) calc_->SetChkFunc(callback);
}

int SAS_Area::CalculateAreas() { return calc_ ? calc_->CalculateAreas() : 0; }

int SAS_Area::MultiAreas() { return calc_ ? calc_->MultiAreas() : 0; }

DB_GeomGroup* SAS_Area::CreateTree() { return calc_ ? calc_->CreateTree() : nullptr; }
