// Point locations in a scan of database geometry: for each point the boundary just below it and
// the one just above it. A few points are located one by one; many are sorted and met by one walk
// of the events, so that the cost is that of a single replay.
#include <algorithm>

#include "geodra/sas/sas_area_lists.h"
#include "geodra/sas/sas_order.h"
#include "geodra/sas/sas_scan.h"

namespace {

// Up to this many points each is positioned on its own.
constexpr int kDirectLimit = 15;

DBD_GeomHdr* HeaderOf(const SAS_Scan& scan, const GeomSeg* piece)
{
    if (!piece || piece->geom < 0 || size_t(piece->geom) >= scan.geomHeaders.size()) return nullptr;
    return scan.geomHeaders[size_t(piece->geom)];
}

bool PointBefore(const SYS_Point& a, const SYS_Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

void LocateDirect(const SAS_Scan& scan, SAS_YSlider& slider, SasPointLocation& r)
{
    // Below everything the lowest piece is still above the point, as the sorted walk finds it.
    const int a = slider.GoL({r.x, r.y});
    if (a < 0) return;
    r.below = HeaderOf(scan, slider.GetSegAt(a));
    r.above = HeaderOf(scan, slider.GetSegAt(a + 1));
}

// Halving search on the line as it stands: the point lies above the pieces of the lower part.
void LocateOnLine(const SAS_Scan& scan, SAS_YSlider& slider, SasPointLocation& r)
{
    const SYS_Point p{r.x, r.y};
    int lo = 1, hi = slider.GetYCount() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const GeomSeg* s = slider.GetSegAt(mid);
        const int side = s ? PointVsSeg(p, *s) : 1;
        if (side == 0) {
            r.below = r.above = HeaderOf(scan, s);
            return;
        }
        if (side > 0) lo = mid + 1;
        else hi = mid - 1;
    }
    r.below = HeaderOf(scan, slider.GetSegAt(lo - 1));
    r.above = HeaderOf(scan, slider.GetSegAt(lo));
}

void LocateSorted(const SAS_Scan& scan, SAS_YSlider& slider, SasPointLocation* records, int count)
{
    const std::vector<XItem>& events = scan.Items();
    slider.GetFirstL();
    for (int k = 0; k < count; ++k) {
        SasPointLocation& r = records[k];
        while (slider.GetEventIndex() < int(events.size()) &&
               PointBefore(events[size_t(slider.GetEventIndex())].GetPnt(), {r.x, r.y}))
            slider.GetNextL();
        // Past the last event nothing is on the line: the rest stay unlocated.
        if (slider.GetEventIndex() >= int(events.size())) return;
        if (slider.GetYCount() > 1) LocateOnLine(scan, slider, r);
    }
}

} // namespace

int PointsLocations(SAS_Scan* scan, SasPointLocation* records, int count, int sorted)
{
    if (!scan || !records || count <= 0 || scan->Items().size() <= 2) return 0;
    for (int k = 0; k < count; ++k) records[k].below = records[k].above = nullptr;
    SAS_YSlider slider;
    if (!slider.Init(scan) || !scan->HasListData()) return 0;
    if (count <= kDirectLimit) {
        for (int k = 0; k < count; ++k) LocateDirect(*scan, slider, records[k]);
        return 1;
    }
    if (!sorted)
        std::sort(records, records + count, [](const SasPointLocation& a, const SasPointLocation& b) {
            return PointBefore({a.x, a.y}, {b.x, b.y});
        });
    LocateSorted(*scan, slider, records, count);
    return 1;
}
