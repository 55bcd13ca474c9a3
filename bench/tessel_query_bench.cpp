// The net of every pin of a generated design of 2,000 components with 4 pins each on 4,000 nets:
// through the sorted pin-to-net table (built once) against the search over every net's joins
// that the table replaces; and component names through the name cache against a search each time.
// And a container that grows by one form between lookups of a position: through the query's index
// of positions (linear in the forms added) against a walk of the list for each (quadratic); the
// same with searches by name through the query's index of names, taking the forms added, against
// the index made anew at each search as it was whenever the list had changed (quadratic). And
// values added to a form one at a time, against a copy of its whole list for each (quadratic), and
// to two forms of one key in turn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "tessel/addr_design.h"
#include "tessel/addr_ids.h"
#include "tessel/addr_query.h"
#include "tessel/sem_attr.h"

namespace {

constexpr int kComponents = 2000;
constexpr int kPins = 4;

std::string designText() {
    std::string components, nets;
    for (int c = 0; c < kComponents; ++c) {
        const std::string name = "U" + std::to_string(c);
        components += "(COMPONENT " + name + " (NAME \"" + name + "\") (COMPDEFN (PARTREF P)) (LOCATION)";
        for (int p = 0; p < kPins; ++p) components += " (COMPPIN P" + std::to_string(p) + " (ID " + std::to_string(p) + "))";
        components += ")\n";
    }
    // Net k joins pin k % 4 of components k / 2 and k / 2 + 1 (wrapping round).
    for (int k = 0; k < kComponents * 2; ++k) {
        const int a = k / 2, b = (a + 1) % kComponents, pin = k % kPins;
        nets += "(NET N" + std::to_string(k) + " (SIGNALREF N" + std::to_string(k) + ") (NETJOINS (COMPPINREF P" +
                std::to_string(pin) + " (COMPREF U" + std::to_string(a) + ")) (COMPPINREF P" + std::to_string(pin) +
                " (COMPREF U" + std::to_string(b) + "))))\n";
    }
    return "(VORLAX (FORMAT VORLAX 4 0) (DESIGN (DATASET) (PAPER (NAME \"p\") (BOX (PT 0 0) (PT 1 1)) (DESIGNORIGIN (PT 0 0)) "
           "(PAPERSCALE (E 1 0))) (SIGNALLIST) (TEXTINFO) (ZONEINFO (BOX (PT 0 0) (PT 1 1)) (HZONE 8 ZONE_NUM) (VZONE 6 ZONE_ALPHA)) "
           "(STYLEINFO (STYLESIZE 0)) (TECHNOLOGY (NAME \"t\") (MATERIALLIB) (LAYERSTACK) (GLOBALLAYERS) (PADCODELIB))\n" +
           components + nets + "(PART P (NAME \"part\")))" +
           " (FILEINFO (JOBFILE \"b\") (JOBNAME \"b\") (JOBDESC \"b\") (APPLICATION PCB) (TIMESTAMP 2026 12 31 23 59 58)"
           " (CREATETIME 1) (LASTEDITTIME 1) (ELAPSEDTIME 0) (VORLAXTIME 1)))";
}

struct Loaded {
    Loaded() {
        FDSnew("bench");
        const std::string text = designText();
        Addr_LoadDesign(Sem_GetSession(), 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &root);
        Addr_FillDesignState(q, root);
        Addr_BuildNameCaches(q);
        IterNode* c = Addr_NewIterator(q, 1019, q.state.design, 0);
        for (ObjectRef* r = Addr_IteratorNext(q, c); r->object; r = Addr_IteratorNext(q, c)) {
            names.push_back(FDSformGetEntity(r->object, 0));
            IterNode* p = Addr_NewIterator(q, 1021, r->object, 0);
            for (ObjectRef* pin = Addr_IteratorNext(q, p); pin->object; pin = Addr_IteratorNext(q, p)) pins.push_back(*pin);
            Addr_FreeIterator(q, p);
        }
        Addr_FreeIterator(q, c);
    }
    ~Loaded() { FDSkill(nullptr, "bench"); }
    FdsValue root = 0;
    AddrQuery q{Sem_GetSession()};
    std::vector<ObjectRef> pins;
    std::vector<FdsValue> names;
};

void BM_NetOfEveryPinByTable(benchmark::State& state) {
    Loaded d;
    for (auto _ : state) {
        Sem_ResetQueryState(d.q);
        Addr_BuildNameCaches(d.q);
        size_t joined = 0;
        for (const ObjectRef& pin : d.pins) joined += Addr_NetOfPin(d.q, pin).object != 0;
        benchmark::DoNotOptimize(joined);
    }
    state.counters["pins"] = static_cast<double>(d.pins.size());
}

void BM_NetOfEveryPinBySearch(benchmark::State& state) {
    Loaded d;
    for (auto _ : state) {
        size_t joined = 0;
        for (const ObjectRef& pin : d.pins) joined += Addr_SearchPinNet(d.q, pin.object) != 0;
        benchmark::DoNotOptimize(joined);
    }
}

void BM_ComponentNamesThroughTheCache(benchmark::State& state) {
    Loaded d;
    for (auto _ : state) {
        FdsValue object = 0;
        uint16_t at = 0;
        for (FdsValue name : d.names) Addr_CachedComponent(d.q, name, &object, &at);
        benchmark::DoNotOptimize(object);
    }
}

// A container grown form by form to the range's length, the position of the newest form and of the
// first looked up after each form added. Only the lookups are timed.
template <bool kIndexed>
void positionsAddingBetweenLookups(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        FDSnew("positions");
        AddrQuery q{Sem_GetSession()};
        FdsValue container = 0, first = 0;
        FDSformCreate(0, FDS_NOKEY, "DESIGN", &container);
        size_t sum = 0;
        std::chrono::steady_clock::duration looking{};
        for (int32_t i = 0; i < n; ++i) {
            FdsValue f = 0;
            FDSformCreateChild(container, FDS_LAST, FDS_NOKEY, "COMPONENT", &f);
            if (!first) first = f;
            const auto start = std::chrono::steady_clock::now();
            for (const FdsValue form : {f, first})
                sum += kIndexed ? Addr_PositionInOwner(q, container, form) : FDSformFindEntity(container, form);
            looking += std::chrono::steady_clock::now() - start;
        }
        benchmark::DoNotOptimize(sum);
        FDSkill(nullptr, "positions");
        state.SetIterationTime(std::chrono::duration<double>(looking).count());
    }
    state.SetComplexityN(n);
}

// The generated design grown by the range's number of named components, each searched for by name
// after it is added, and the first component too. Only the searches are timed.
template <bool kKept>
void namesAddingBetweenSearches(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        Loaded d;
        const FdsValue design = d.q.state.design, first = d.names.front();
        size_t found = 0;
        std::chrono::steady_clock::duration looking{};
        for (int32_t i = 0; i < n; ++i) {
            FdsValue f = 0, name = 0;
            FDSformCreateChild(design, FDS_LAST, FDS_NOKEY, "COMPONENT", &f);
            FDSidentAdd(f, FDS_LAST, ("X" + std::to_string(i)).c_str(), &name);
            const auto start = std::chrono::steady_clock::now();
            for (const FdsValue wanted : {name, first}) {
                if (!kKept) d.q.nameIndex.clear();
                FdsValue object = 0;
                uint16_t at = 0;
                Addr_FindByName(d.q, ADDR_T_DESIGN, ADDR_T_COMPONENT, design, wanted, &object, &at);
                found += object != 0;
            }
            looking += std::chrono::steady_clock::now() - start;
        }
        if (found != 2 * static_cast<size_t>(n)) state.SkipWithError("a component added was not found");
        state.SetIterationTime(std::chrono::duration<double>(looking).count());
    }
    state.SetComplexityN(n);
}

void BM_NamesAddingBetweenSearchesIndexed(benchmark::State& state) { namesAddingBetweenSearches<true>(state); }
void BM_NamesAddingBetweenSearchesIndexMadeAnew(benchmark::State& state) { namesAddingBetweenSearches<false>(state); }

// A form given the range's number of values one at a time: by the store, and by copying its whole
// list into a new block for each value as the store did.
template <bool kCopying>
void valuesAddedOneAtATime(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    std::vector<FdsValue> list;
    for (auto _ : state) {
        FDSnew("adds");
        FdsValue form = 0;
        FDSformCreate(0, FDS_NOKEY, "LIST", &form);
        for (int32_t i = 0; i < n; ++i) {
            FdsValue v = 0;
            FDSintCreate(i, &v);
            if (kCopying) {
                int32_t count = 0;
                const FdsValue* old = FDSformEntityPtr(form, &count);
                list.assign(old, old + count);
                list.push_back(v);
                FDSformClear(form);
                FDSformAddEntities(form, FDS_LAST, static_cast<int32_t>(list.size()), list.data());
            } else {
                FDSformAddEntities(form, FDS_LAST, 1, &v);
            }
        }
        if (FDSformGetCount(form) != n) state.SkipWithError("values lost");
        FDSkill(nullptr, "adds");
    }
    state.SetComplexityN(n);
}

// Two forms of one key given the range's number of values each, one at a time and in turn: each
// add goes to the list that does not end the key's store.
void BM_TwoListsOfAKeyAddedInTurn(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        FDSnew("turns");
        FdsValue forms[2] = {0, 0};
        for (FdsValue& f : forms) FDSformCreate(0, FDS_NOKEY, "LIST", &f);
        for (int32_t i = 0; i < n; ++i)
            for (const FdsValue f : forms) {
                FdsValue v = 0;
                FDSintCreate(i, &v);
                FDSformAddEntities(f, FDS_LAST, 1, &v);
            }
        if (FDSformGetCount(forms[0]) != n || FDSformGetCount(forms[1]) != n) state.SkipWithError("values lost");
        FDSkill(nullptr, "turns");
    }
    state.SetComplexityN(n);
}

void BM_ValuesAddedOneAtATime(benchmark::State& state) { valuesAddedOneAtATime<false>(state); }
void BM_ValuesAddedCopyingTheList(benchmark::State& state) { valuesAddedOneAtATime<true>(state); }

void BM_PositionsAddingBetweenLookupsIndexed(benchmark::State& state) { positionsAddingBetweenLookups<true>(state); }
void BM_PositionsAddingBetweenLookupsByWalk(benchmark::State& state) { positionsAddingBetweenLookups<false>(state); }

} // namespace

BENCHMARK(BM_NetOfEveryPinByTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetOfEveryPinBySearch)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ComponentNamesThroughTheCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PositionsAddingBetweenLookupsIndexed)->RangeMultiplier(4)->Range(1024, 16384)->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_PositionsAddingBetweenLookupsByWalk)->RangeMultiplier(4)->Range(1024, 16384)->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNSquared);
BENCHMARK(BM_NamesAddingBetweenSearchesIndexed)->RangeMultiplier(4)->Range(1024, 16384)->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_NamesAddingBetweenSearchesIndexMadeAnew)->RangeMultiplier(4)->Range(1024, 16384)->UseManualTime()->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNSquared);
BENCHMARK(BM_ValuesAddedOneAtATime)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_TwoListsOfAKeyAddedInTurn)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ValuesAddedCopyingTheList)->RangeMultiplier(4)->Range(1024, 16384)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNSquared);
