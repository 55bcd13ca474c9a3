// Merging scans: the pieces of several scans that do not cross among themselves, swept together
// into one target scan.
#include <algorithm>

#include "geodra/sas/sas_proc.h"

int UPD_Data::AddScan(const SAS_Scan* source)
{
    if (!source) return 0;
    for (SAS_YSlider* s : sliders_)
        if (s->GetScan() == source) return 0;
    auto slider = std::make_unique<SAS_YSlider>();
    if (!slider->Init(source)) return 0;
    const int n = AddSl(slider.get());
    if (n) ownSliders_.push_back(std::move(slider));
    return n;
}

int UPD_Data::AddSl(SAS_YSlider* slider)
{
    if (!slider || !slider->GetScan() || int(sliders_.size()) >= kMaxSources) return 0;
    for (SAS_YSlider* s : sliders_)
        if (s == slider || s->GetScan() == slider->GetScan()) return 0;
    slider->GetFirstL();
    sliders_.push_back(slider);
    return int(sliders_.size());
}

void UPD_Data::ClearSliders()
{
    sliders_.clear();
    ownSliders_.clear();
}

int UPD_Data::InitLink()
{
    Init(nullptr);
    int total = 0;
    for (SAS_YSlider* s : sliders_) total += int(s->GetScan()->Items().size());
    return total;
}

int UPD_Data::UniteScan(SAS_Scan* into)
{
    target = into;
    InitLink();
    // Every source's geometry (or, for a scan of bare pieces, its pieces), in source order; the
    // database headers follow when every source has them.
    bool geometry = true, headers = true;
    for (SAS_YSlider* s : sliders_) {
        const SAS_Scan& src = *s->GetScan();
        geometry = geometry && (!src.Geoms().empty() || src.Pieces().empty());
        headers = headers && src.geomHeaders.size() == src.Geoms().size();
    }
    std::vector<SasGeom> geoms;
    std::vector<GeomSeg> pieces;
    std::vector<DBD_GeomHdr*> heads;
    int32_t geomBase = 0; // a source's geometry indexes follow those of the sources before it
    for (SAS_YSlider* s : sliders_) {
        const SAS_Scan& src = *s->GetScan();
        geoms.insert(geoms.end(), src.Geoms().begin(), src.Geoms().end());
        heads.insert(heads.end(), src.geomHeaders.begin(), src.geomHeaders.end());
        int32_t count = int32_t(src.Geoms().size());
        for (GeomSeg p : src.Pieces()) {
            if (p.geom >= 0) count = std::max(count, p.geom + 1), p.geom += geomBase;
            pieces.push_back(p);
        }
        geomBase += count;
    }
    const int spacing = into ? into->SnapshotSpacing() : 0;
    if (into) {
        if (geometry) into->Load(std::move(geoms));
        else into->LoadPieces(std::move(pieces));
        into->geomHeaders = headers && geometry ? std::move(heads) : std::vector<DBD_GeomHdr*>();
        into->modeWord = 0;
        if (spacing > 0) into->MakeSnapshots(spacing);
    }
    sliders_.clear();
    ownSliders_.clear();
    target = nullptr;
    scan = nullptr;
    input.clear();
    output.clear();
    return 1;
}
