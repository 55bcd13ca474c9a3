// The shared state of the area engine, the order tables and the processor's run set-up.
#include "geodra/sas/sas_proc.h"

#include <algorithm>

#include "geodra/sas/sas_area.h"
#include "geodra/sas/sas_bars.h"

// Row: class of the lower piece, column: class of the upper one.
const int OrderTableDefault[49] = {
    0,  1,  -1, 1,  -1, 1,  -1, //
    -1, 0,  1,  1,  -1, 1,  -1, //
    1,  -1, 0,  1,  -1, 1,  -1, //
    -1, -1, -1, 0,  1,  1,  -1, //
    1,  1,  1,  -1, 0,  1,  -1, //
    -1, -1, -1, -1, -1, 0,  1,  //
    1,  1,  1,  1,  1,  -1, 0,  //
};

// Differs from the default only inside the pairs 1/2, 3/4 and 5/6, where the signs are reversed:
// class 1 against 2 gives 1 there and -1 here.
const int OrderTableAlt[49] = {
    0,  1,  -1, 1,  -1, 1,  -1, //
    -1, 0,  -1, 1,  -1, 1,  -1, //
    1,  1,  0,  1,  -1, 1,  -1, //
    -1, -1, -1, 0,  -1, 1,  -1, //
    1,  1,  1,  1,  0,  1,  -1, //
    -1, -1, -1, -1, -1, 0,  -1, //
    1,  1,  1,  1,  1,  1,  0,  //
};

// step1 wins over the other steps, and without multi it is the only one looked at. A positive step
// gives the odd class of its pair: step1 0 and step2 -1 give 6 with multi, otherwise 0.
int OperandClass(const SAS_Seg& piece, int multi)
{
    if (piece.step1 != 0) return piece.step1 > 0 ? 1 : 2;
    if (!multi) return 0;
    if (piece.step2 != 0) return piece.step2 > 0 ? 5 : 6;
    if (piece.step3 != 0) return piece.step3 > 0 ? 3 : 4;
    return 0;
}

int UPD_Proc::InitProc(SAS_Scan* boundScan, int runMode)
{
    // The input list is set aside during Init and put back, so the queued items survive the reset.
    std::vector<XItem> keep = std::move(input);
    Init(boundScan);
    input = std::move(keep);
    mode = runMode;
    crossTests = 1;
    receiver = nullptr;
    return 0;
}

int UPD_Proc::MultyAreaOverlap(const SAS_Seg& p, const SAS_Seg& q) const
{
    const int* table = SAS_Globals::Get().orderTable;
    const int order = table[7 * OperandClass(p, mode) + OperandClass(q, mode)];
    if (mode) return order > 0 ? 1 : 0;
    if (order > 0) return 1;
    // Without mode, a table tie still counts when p is vertical and q ends lower than p.
    return order == 0 && p.kind == GeomSeg::kVertical && q.y2 < p.y2 ? 1 : 0;
}

namespace {

SAS_Globals*& globals()
{
    // Process-wide: the engine's one shared processor and calculator (see SAS_Globals).
    static SAS_Globals* g = nullptr;
    return g;
}

} // namespace

SAS_Globals& SAS_Globals::Get()
{
    SAS_Globals*& g = globals();
    if (!g) {
        // The pointer must be set before Reset runs, because Reset calls Get again and would
        // otherwise recurse without end.
        g = new SAS_Globals;
        Reset();
    }
    return *g;
}

void SAS_Globals::Reset()
{
    SAS_Globals& g = Get();
    g.bars = nullptr;
    g.orderTable = OrderTableDefault;
    g.widenWindow = 0;
    g.sliderStep = 500;
    g.rebuildLimit = 300;
    // The processor and area lists are created once; later resets empty and reuse the same
    // objects.
    if (!g.proc) g.proc = new UPD_Proc;
    g.proc->Init(nullptr);
    if (!g.area) g.area = new AreaData;
    else g.area->ClearLists();
}

// Unlike Reset, this deletes the bars and leaves the window, step and limit settings alone.
void SAS_Globals::Clear()
{
    SAS_Globals& g = Get();
    delete g.bars;
    g.bars = nullptr;
    if (g.proc) g.proc->Init(nullptr);
    if (g.area) g.area->ClearLists();
    g.orderTable = OrderTableDefault;
}

std::string SAS_Globals::DebugPath(const char* name)
{
    const std::string& folder = Get().debugFolder;
    if (folder.empty() || !name || !*name) return {};
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string SAS_Globals::SafeDebugPath(const char* path)
{
    if (!path) return {};
    const bool drive = ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':';
    if (!drive) return path;
    const char* name = path + 2;
    for (const char* c = name; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    return DebugPath(name);
}

// References obtained from Get are invalid afterwards; the next Get builds a new state.
void SAS_Globals::Destroy()
{
    SAS_Globals*& g = globals();
    if (!g) return;
    delete g->bars;
    delete g->proc;
    delete g->area;
    delete g;
    g = nullptr;
}

UPD_Data::UPD_Data() : merged_(std::make_unique<SAS_Scan>()) {}
UPD_Data::~UPD_Data() = default;

void UPD_Data::Init(SAS_Scan* boundScan)
{
    scan = boundScan;
    // A non-null scan keeps the input, while the output and the guard piece are reset either way.
    if (!boundScan) input.clear();
    output.clear();
    guard = SAS_Seg();
    guard.kind = GeomSeg::kLine;
}
