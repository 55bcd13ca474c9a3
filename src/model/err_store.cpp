// The analysis results store: adding with merging, deleting and purging, walking, fix support and
// the design file's "*ERROR_LISTS" block.
#include "model/err_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/ws_settings.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/cmpst.h"
#include "model/drc_data.h"
#include "model/internal/err_add_index.h"
#include "model/layer.h"
#include "model/model_undo.h"
#include "model/workspace.h"

namespace {

// Process-wide: filled once at start-up by the modules that own the fix objects, as the journal's
// kinds are.
ErrFixLookups gLookups;

constexpr int kUndoKindFix = kUndoKindAnalysisError;

// The saved sections of a kind: result section, record keyword, end keyword, long record form;
// the run list section and its end keyword (null for the kinds without one).
struct KindFile {
    const char* section;
    const char* record;
    const char* end;
    // The long form also saves fixKind and extra. For the other kinds these two are not written
    // and come back with their defaults.
    bool longForm;
    const char* runSection;
    const char* runEnd;
};

// The row position is the kind: the writer and the reader both index this table by kind number,
// and kOldSections refers to it as well. Moving a row would file records under another kind.
const KindFile kKindFiles[kErrSavedKindCount] = {
    {"*ACID_TRAPS2", "ACID_TRAP", "*END_ACID_TRAPS", false, "*ACID_TRAP_ERROR", "*ACID_TRAP_ERROR_END"},
    {"*SLIVERS2", "SLIVER", "*END_SLIVERS", false, "*SLIVER_ERROR", "*SLIVER_ERROR_END"},
    {"*BRIDGES2", "BRIDGE", "*END_BRIDGES", true, "*BRIDGE_ERROR", "*BRIDGE_ERROR_END"},
    {"*LYR_COMPARE1", "LYR_COMPARE", "*END_LYR_COMPARE", false, "*LYR_COMPARE_ERROR", "*LYR_COMPARE_ERROR_END"},
    {"*STARVED_THERMALS2", "STARVED_THERMAL", "*END_STARVED_THERMAL", true, "*STARVED_THERMAL_ERROR",
     "*STARVED_THERMAL_ERROR_END"},
    {"*DRILL_ERRORS1", "DRILL_ERROR", "*END_DRILL_ERRORS", false, nullptr, nullptr},
    {"*MILL_ERRORS1", "MILL_ERROR", "*END_MILL_ERRORS", false, nullptr, nullptr},
    {"*SILKSCR_ERRORS", "SILKSCR_ERROR", "*END_SILKSCR_ERRORS", false, "*LYR_LYRCH_ERROR", "*LYR_LYRCH_ERROR_END"},
    {"*ELECSOLD_ERRORS", "ELECSOLD_ERROR", "*END_ELECSOLD_ERRORS", false, nullptr, nullptr},
    {"*PART2PART_ERRORS", "PART2PART_ERROR", "*END_PART2PART_ERRORS", false, nullptr, nullptr},
    {"*PIN_HOLES", "PIN_HOLE", "*END_PIN_HOLES", false, "*PIN_HOLE_ERROR", "*PIN_HOLE_ERROR_END"},
};

// Record forms of the sections: the numbers after the record keyword.
enum Form : int { kForm7 = 7, kForm9 = 9, kForm10 = 10, kForm12 = 12 };

struct OldSection {
    const char* section;
    int kind;
    // How many numbers follow the record keyword, one of the Form values; readRecord works out
    // from it which fields are there.
    int form;
};

// The top-level sections of older design files (outside any block).
const OldSection kOldSections[] = {
    {"*STARVED_THERMALS2", 4, kForm12}, {"*ACID_TRAPS2", 0, kForm10},        {"*SLIVERS2", 1, kForm10},
    {"*BRIDGES1", 2, kForm10},          {"*LYR_COMPARE1", 3, kForm10},       {"*STARVED_THERMALS1", 4, kForm10},
    {"*SILKSCR_ERRORS", 7, kForm10},    {"*ELECSOLD_ERRORS", 8, kForm10},    {"*PART2PART_ERRORS", 9, kForm10},
    {"*DRILL_ERRORS1", 5, kForm10},     {"*MILL_ERRORS1", 6, kForm10},       {"*ACID_TRAPS1", 0, kForm9},
    {"*SLIVERS1", 1, kForm9},           {"*BRIDGES", 2, kForm9},             {"*LYR_COMPARE", 3, kForm9},
    {"*STARVED_THERMALS", 4, kForm9},   {"*DRILL_ERRORS", 5, kForm9},        {"*MILL_ERRORS", 6, kForm9},
    {"*ACID_TRAPS", 0, kForm7},         {"*SLIVERS", 1, kForm7},
};

// The panel kind is -1 when none is set. That fails here, which is how the functions working on
// the current kind come to do nothing.
bool validKind(int kind) { return kind >= 0 && kind < kErrKindCount; }

// Compares without regard to case. The casts to unsigned char are needed because tolower is
// undefined for negative char values.
bool sameText(std::string_view a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool inside(const ErrBox& a, const ErrBox& b) // a inside b, edges included
{
    return a.xmin >= b.xmin && a.xmax <= b.xmax && a.ymin >= b.ymin && a.ymax <= b.ymax;
}

// Computed in double, since the sides and their product can exceed 32 bits.
double area(const ErrBox& b) { return (double(b.xmax) - b.xmin) * (double(b.ymax) - b.ymin); }

// The share is measured against the fresh box alone. For a fresh box of 100 by 100, a common part
// of 60 by 100 gives 6000 > 5000 and counts; 50 by 100 gives exactly 5000 and does not.
bool overlapsMoreThanHalf(const ErrBox& record, const ErrBox& fresh)
{
    ErrBox cut{std::max(record.xmin, fresh.xmin), std::min(record.ymax, fresh.ymax),
               std::min(record.xmax, fresh.xmax), std::max(record.ymin, fresh.ymin)};
    if (cut.xmin > cut.xmax || cut.ymin > cut.ymax)
        return false;
    return area(cut) > area(fresh) / 2;
}

// What the Err_Go functions answer when there is no record to go to.
ErrBox noBox() { return ErrBox{kErrNoBox, -kErrNoBox, -kErrNoBox, kErrNoBox}; }

using Iter = std::list<AnalysisResult>::iterator;

// Compares addresses and does not look into r, so a pointer to a record that is no longer in the
// list simply gives end().
Iter iterOf(ResultList* l, const AnalysisResult* r)
{
    for (Iter it = l->records.begin(); it != l->records.end(); ++it)
        if (&*it == r)
            return it;
    return l->records.end();
}

bool liveOn(const AnalysisResult& r, ErrPlace place) { return !r.deleted && r.place == place; }

// Records marked deleted count too, so a number is not given out again while its record is still
// in the list.
int32_t highestNumber(const ResultList* l, ErrPlace place)
{
    int32_t n = 0;
    for (const AnalysisResult& r : l->records)
        if (r.place == place)
            n = std::max(n, r.number);
    return n;
}

// The deleted flag is not looked at, so a record marked deleted can match and be revived by
// addResult. The tolerance acts as a switch: any nonzero value grows both boxes by kErrMarkerGrow,
// whatever its size.
bool mergesWith(const AnalysisResult& r, ErrPlace place, int32_t parameter, int32_t fixObject, int32_t fixKind,
                int32_t extra, const ErrBox& match, int32_t tolerance, bool byOverlap)
{
    if (r.place != place || r.parameter != parameter || r.fixObject != fixObject || r.fixKind != fixKind ||
        r.extra != extra)
        return false;
    const ErrBox other = tolerance ? Err_GrownBox(r.box, kErrMarkerGrow) : r.box;
    return inside(match, other) || inside(other, match) || (byOverlap && overlapsMoreThanHalf(other, match));
}

// Answers 1 when the list gained a live record, either new or revived, and 0 when the result went
// into a record that was already live or could not be stored. The kind is the store's current one,
// so it must be set before results are added.
int addResult(Workspace* w, ErrPlace place, int32_t parameter, int32_t fixState, int32_t fixObject, ErrBox box,
              int32_t tolerance, int32_t fixKind, int32_t extra, bool byOverlap)
{
    ErrStore* s = Err_Store(w);
    if (!s)
        return 0;
    App_SetModified(w);
    if (!validKind(s->currentKind))
        return 0;
    ResultList* l = &s->lists[s->currentKind];
    ErrAddIndex* index = Err_AddIndexOf(l);
    const ErrBox match = tolerance ? Err_GrownBox(box, kErrMarkerGrow) : box;
    // The first record in list order it merges with: among the index's candidates, or the whole
    // list for a box the cells cannot hold.
    AnalysisResult* merged = nullptr;
    // Both boxes are grown before they are compared, so two boxes can meet although their stored
    // edges lie up to twice the growth apart. The lookup has to reach that far to miss none.
    const int64_t reach = tolerance ? 2 * int64_t{kErrMarkerGrow} : 0;
    auto merges = [&](const AnalysisResult& r) {
        return mergesWith(r, place, parameter, fixObject, fixKind, extra, match, tolerance, byOverlap);
    };
    if (Err_AddIndexReaches(box, reach)) {
        std::vector<AnalysisResult*> candidates;
        Err_AddIndexCandidates(index, box, reach, &candidates);
        // The candidates come in list order, so the first match here is the same record that the
        // full scan below would find.
        for (AnalysisResult* r : candidates)
            if (merges(*r)) {
                merged = r;
                break;
            }
    } else {
        for (AnalysisResult& r : l->records)
            if (merges(r)) {
                merged = &r;
                break;
            }
    }
    if (merged) {
        AnalysisResult& r = *merged;
        // The old box is kept because Err_AddIndexRefile needs it to find where the record was
        // filed. The merged record takes the union of both boxes but keeps its number and fix
        // state.
        const ErrBox before = r.box;
        r.box = ErrBox{std::min(r.box.xmin, box.xmin), std::max(r.box.ymax, box.ymax), std::max(r.box.xmax, box.xmax),
                       std::min(r.box.ymin, box.ymin)};
        Err_AddIndexRefile(index, &r, before);
        // A deleted record that is found again becomes live under its old number and counts as a
        // new result.
        if (r.deleted) {
            r.deleted = 0;
            return 1;
        }
        return 0;
    }
    AnalysisResult r;
    r.box = box;
    r.place = place;
    // The highest number includes deleted records: with 1, 2 and a deleted 3 at the place, the new
    // record gets 4.
    r.number = Err_AddIndexHighest(index, place) + 1;
    r.parameter = parameter;
    r.fixState = fixState;
    r.fixObject = fixObject;
    r.fixKind = fixKind;
    r.extra = extra;
    l->records.push_back(r);
    // The index must get the address of the list's own element, not of the local r. The version is
    // not raised, because the index is brought up to date here; raising it would force a rebuild
    // on every add.
    Err_AddIndexFile(index, &l->records.back());
    return 1;
}

// Only sets the flag, and counts the records that were live until now. Err_Purge does the actual
// removal.
int markDeleted(ResultList* l, ErrPlace place)
{
    int count = 0;
    for (AnalysisResult& r : l->records)
        if (liveOn(r, place)) {
            r.deleted = 1;
            ++count;
        }
    return count;
}

// When known comes back false, no lookup could answer and the returned value means nothing.
// Callers have to test known first.
bool objectPresent(Workspace* w, const AnalysisResult& r, bool* known)
{
    *known = false;
    if (r.fixKind >= kErrFixObjFlash && r.fixKind <= kErrFixObjItem) {
        if (!gLookups.objectExists)
            return false;
        *known = true;
        return gLookups.objectExists(w, r.fixKind, r.fixObject);
    }
    // For drill hits the lookup goes by layer number, so a record on a composite gets no answer.
    if (r.fixKind == kErrFixObjPlatedHit || r.fixKind == kErrFixObjUnplatedHit) {
        if (!gLookups.drillHitExists || r.place.composite)
            return false;
        *known = true;
        // The repair is present while no hit of the tool remains at the place.
        return !gLookups.drillHitExists(w, r.place.number, r.fixKind, r.extra, Err_BoxCentreX(r.box),
                                        Err_BoxCentreY(r.box));
    }
    return false;
}

// Undo of a fix: the entry holds a copy of the record and the kind.
void fixUndoLink(Workspace* w, const UndoEntry* e)
{
    // The kind travels as an integer inside the entry's first pointer, as Err_RecordFixUndo put it
    // there, so it is cast back and never dereferenced.
    Err_UndoFix(w, static_cast<const AnalysisResult*>(e->object), static_cast<int>(reinterpret_cast<intptr_t>(e->first)));
}

void fixUndoUnlink(Workspace* w, const UndoEntry* e)
{
    Err_RedoFix(w, static_cast<const AnalysisResult*>(e->object), static_cast<int>(reinterpret_cast<intptr_t>(e->first)));
}

// Frees the copy that Err_RecordFixUndo allocated; the journal entry owns it from the moment it is
// recorded.
void fixUndoFree(Workspace*, const UndoEntry* e) { delete static_cast<AnalysisResult*>(e->object); }

// Reading.
bool readRecord(Workspace* w, ErrTokens* t, int kind, int form, ErrMakePlace makePlace)
{
    // Sized for the longest form, so the shorter ones fit as well.
    int32_t f[kForm12] = {};
    if (!t->readInts(f, form))
        return false;
    AnalysisResult r;
    // Any nonzero flag becomes 1, because places are compared by value and a stored 2 would not
    // equal the 1 of Err_OnComposite.
    r.place = ErrPlace{f[0], f[1] ? 1 : 0};
    r.number = f[2];
    int at = 3;
    // The forms share the first three numbers and the last four. Between them form 7 has nothing,
    // form 9 has parameter and fix state (3 + 2 + 4), form 10 adds the fix object (3 + 3 + 4), and
    // form 12 adds fix kind and extra (3 + 5 + 4).
    if (form != kForm7) {
        r.parameter = f[at++];
        r.fixState = f[at++];
    }
    if (form == kForm10 || form == kForm12)
        r.fixObject = f[at++];
    if (form == kForm12) {
        r.fixKind = f[at++];
        r.extra = f[at++];
    }
    // The order is xmin, ymax, xmax, ymin, the same as in writeRecord; the two must be changed
    // together.
    r.box = ErrBox{f[at], f[at + 1], f[at + 2], f[at + 3]};
    // The caller may have the place made before the record is stored. A refusal makes the whole
    // read fail as malformed.
    if (makePlace && !makePlace(w, r.place))
        return t->failMalformed();
    return Err_StoreResultOfKind(w, kind, r) != nullptr || t->failMalformed();
}

// Records while the token is the record keyword; the first other token ends the section and is
// consumed. False when a record is cut short or the file ends inside.
bool readRecords(Workspace* w, ErrTokens* t, int kind, const char* record, int form, ErrMakePlace makePlace)
{
    for (std::string_view tok = t->next();; tok = t->next()) {
        if (tok.empty())
            return t->failTruncated();
        // The record keyword is compared exactly, unlike the section keywords, which are matched
        // without regard to case.
        if (tok != record)
            return true;
        if (!readRecord(w, t, kind, form, makePlace))
            return false;
    }
}

// A run list section is kept as the bytes read, from the section keyword through the line of its
// end keyword, and written back as it is: the checks that own the lists (the fabrication checks'
// parameter sets, layer compare, silk to solder) read and extend that text themselves, and a
// design keeps a list through a save whatever its layout.
bool readRunList(ErrStore* s, ErrTokens* t, int kind)
{
    const KindFile& k = kKindFiles[kind];
    // Must be taken before the next token is read: the current token is still the section keyword,
    // where the kept text begins.
    const size_t from = t->tokenStart();
    for (std::string_view tok = t->next();; tok = t->next()) {
        if (tok.empty())
            return t->failTruncated();
        // The block ends inside the section: its end is missing.
        if (sameText(tok, "*ERROR_LISTS_END"))
            return t->failMalformed();
        if (!sameText(tok, k.runEnd))
            continue;
        std::string text = t->throughLineEnd(from);
        if (text.empty())
            return t->failTruncated();
        // A last line without a line break gets one, so that a text appended after it starts on
        // its own line.
        if (text.back() != '\n')
            text += '\n';
        // Appended and not assigned, so several sections of the same kind in one file are all
        // kept.
        s->runLists[kind] += text;
        return true;
    }
}

// The layer (or with `value` the value) of the first (or last) entry of a run list whose key
// matches: an entry is the record keyword and then "<key> <layer> <value>", read token by token
// as the list's own reader does.
int32_t runField(const std::string& text, const char* record, int32_t key, bool last, bool value)
{
    // The answer when no entry matches: -1 for a layer, 0 for a value.
    int32_t found = value ? 0 : -1;
    const size_t recordLength = std::strlen(record);
    // With the text "BRIDGE_ERROR 3 2 500 BRIDGE_ERROR 3 5 800" and key 3, the last entry gives
    // layer 5 and value 800, the first gives layer 2 and value 500.
    const char* p = text.c_str();
    auto token = [&p](size_t* length) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
            ++p;
        *length = static_cast<size_t>(p - start);
        return start;
    };
    for (size_t length = 0;;) {
        const char* t = token(&length);
        if (length == 0)
            return found;
        // Tokens other than the record keyword, such as section and end keywords, are passed over
        // one at a time.
        if (length != recordLength || std::strncmp(t, record, length) != 0)
            continue;
        // strtoll, not scanf: an out-of-range number is defined, and then matches nothing.
        char* end = nullptr;
        const long long lineKey = std::strtoll(p, &end, 10);
        // Nothing was converted, so p stays where it is and the scan goes on with the token that
        // was not a number.
        if (end == p)
            continue;
        p = end;
        const long long layer = std::strtoll(p, &end, 10);
        if (end == p)
            continue;
        p = end;
        long long field = layer;
        if (value) {
            field = std::strtoll(p, &end, 10);
            if (end == p)
                continue;
            p = end;
        }
        // The fields are checked against the 32-bit range before the cast, so an entry with an
        // oversized number is skipped and not cut down to a wrong one.
        if (lineKey == key && layer >= INT32_MIN && layer <= INT32_MAX && field >= INT32_MIN && field <= INT32_MAX) {
            found = static_cast<int32_t>(field);
            if (!last)
                return found;
        }
    }
}

// Passes on the answer of put, where nonzero means that writing failed.
int writeRecord(const std::function<int(std::string_view)>& put, const KindFile& k, const AnalysisResult& r)
{
    // Large enough for the long form: twelve numbers of at most 11 characters with a space each
    // make 144, plus the keyword and the line break.
    char line[256];
    if (k.longForm)
        std::snprintf(line, sizeof line, "%s %d %d %d %d %d %d %d %d %d %d %d %d\n", k.record, r.place.number,
                      r.place.composite, r.number, r.parameter, r.fixState, r.fixObject, r.fixKind, r.extra,
                      r.box.xmin, r.box.ymax, r.box.xmax, r.box.ymin);
    else
        std::snprintf(line, sizeof line, "%s %d %d %d %d %d %d %d %d %d %d\n", k.record, r.place.number,
                      r.place.composite, r.number, r.parameter, r.fixState, r.fixObject, r.box.xmin, r.box.ymax,
                      r.box.xmax, r.box.ymin);
    return put(line);
}

} // namespace

// The arguments stand in the order xmin, ymax, xmax, ymin. Growing {0, 50, 80, 10} by 100 gives
// {-100, 150, 180, -90}.
ErrBox Err_GrownBox(const ErrBox& b, int64_t by)
{
    // 64-bit so that a box at the edge of the coordinate range cannot wrap.
    auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return ErrBox{clamp(b.xmin - by), clamp(b.ymax + by), clamp(b.xmax + by), clamp(b.ymin - by)};
}

// The second value tells layers (0) from composites (1), so layer 3 and composite 3 are different
// places. A null layer gives number -1.
ErrPlace Err_OnLayer(const Layer* layer) { return ErrPlace{layer ? layer->number : -1, 0}; }

ErrPlace Err_OnComposite(const Composite* composite) { return ErrPlace{composite ? composite->number : -1, 1}; }

namespace {

int32_t runListField(Workspace* w, int kind, int32_t key, bool value)
{
    const int32_t none = value ? 0 : -1;
    const ErrStore* s = Err_Store(w);
    if (!s)
        return none;
    // Bridges and layer compare take the last entry with the key, the two solder kinds the first.
    // Those two also share one list, which is kept under kErrKindSilkToSolder.
    switch (kind) {
    case kErrKindBridges: return runField(s->runLists[kind], "BRIDGE_ERROR", key, true, value);
    case kErrKindLayerCompare: return runField(s->runLists[kind], "LYR_COMPARE_ERROR", key, true, value);
    case kErrKindSilkToSolder:
    case kErrKindSolderToTrace:
        return runField(s->runLists[kErrKindSilkToSolder], "LYR_LYRCH_ERROR", key, false, value);
    default: return none;
    }
}

} // namespace

int32_t Err_RunListLayer(Workspace* w, int kind, int32_t key) { return runListField(w, kind, key, false); }

int32_t Err_RunListValue(Workspace* w, int kind, int32_t key) { return runListField(w, kind, key, true); }

// The store is a member of the rule check settings, so it lives and goes with them. Asking for it
// can make the settings; a plain query should go through listIfStored instead.
ErrStore* Err_Store(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    return s ? &s->store : nullptr;
}

ResultList* Err_List(Workspace* w, int kind)
{
    ErrStore* s = Err_Store(w);
    return s && validKind(kind) ? &s->lists[kind] : nullptr;
}

// An invalid kind leaves the previous choice standing. Err_ClearPanelKind is the way to have none.
void Err_SetPanelKind(Workspace* w, int kind)
{
    ErrStore* s = Err_Store(w);
    if (s && validKind(kind))
        s->currentKind = kind;
}

int Err_PanelKind(Workspace* w)
{
    ErrStore* s = Err_Store(w);
    return s ? s->currentKind : -1;
}

void Err_ClearPanelKind(Workspace* w)
{
    if (ErrStore* s = Err_Store(w))
        s->currentKind = -1;
}

namespace {

// The list of the kind where the workspace has a store: a count asks without making one (a save
// of a design that never held results left a fresh store behind it).
const ResultList* listIfStored(const Workspace* w, int kind)
{
    return w && w->drcSettings && validKind(kind) ? &w->drcSettings->store.lists[kind] : nullptr;
}

} // namespace

// Counts live records only, while Err_CountStored also includes those marked deleted and not yet
// purged.
int Err_CountResults(Workspace* w, int kind)
{
    const ResultList* l = listIfStored(w, kind);
    if (!l)
        return 0;
    return static_cast<int>(std::count_if(l->records.begin(), l->records.end(),
                                          [](const AnalysisResult& r) { return !r.deleted; }));
}

int Err_CountCurrentResults(Workspace* w) { return Err_CountResults(w, Err_PanelKind(w)); }

int Err_CountStored(Workspace* w, int kind)
{
    const ResultList* l = listIfStored(w, kind);
    return l ? static_cast<int>(l->records.size()) : 0;
}

// Looks only at the kinds that are saved to the design file; results of the remaining kinds do not
// count here.
int Err_AnyResults(Workspace* w)
{
    for (int k = 0; k < kErrSavedKindCount; ++k)
        if (Err_CountResults(w, k))
            return 1;
    return 0;
}

// The corners go into the box in the order x1 = xmin, y1 = ymax, x2 = xmax, y2 = ymin. The result
// lands in the list of the current kind.
int Err_AddResult(Workspace* w, ErrPlace place, int32_t parameter, int32_t fixState, int32_t fixObject, int32_t x1,
                  int32_t y1, int32_t x2, int32_t y2, int32_t tolerance, int32_t fixKind, int32_t extra)
{
    return addResult(w, place, parameter, fixState, fixObject, ErrBox{x1, y1, x2, y2}, tolerance, fixKind, extra,
                     false);
}

// The fix kind follows from the object number: zero means there is no object, anything else is an
// item.
int Err_AddItemResult(Workspace* w, ErrPlace place, int32_t parameter, int32_t fixState, int32_t fixObject, int32_t x1,
                      int32_t y1, int32_t x2, int32_t y2, int32_t tolerance)
{
    return addResult(w, place, parameter, fixState, fixObject, ErrBox{x1, y1, x2, y2}, tolerance,
                     fixObject ? kErrFixObjItem : kErrFixObjNone, -1, false);
}

int Err_AddResultByOverlap(Workspace* w, ErrPlace place, int32_t parameter, int32_t fixState, int32_t fixObject,
                           int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t tolerance)
{
    return addResult(w, place, parameter, fixState, fixObject, ErrBox{x1, y1, x2, y2}, tolerance, kErrFixObjNone, -1,
                     true);
}

// Stores the record as it is, without merging or numbering, which is what reading a file needs.
// The add index is not told, so the version is raised to have it rebuilt before the next add.
AnalysisResult* Err_StoreResultOfKind(Workspace* w, int kind, const AnalysisResult& r)
{
    ResultList* l = Err_List(w, kind);
    if (!l)
        return nullptr;
    l->records.push_back(r);
    ++l->version;
    return &l->records.back();
}

AnalysisResult* Err_StoreResult(Workspace* w, const AnalysisResult& r)
{
    return Err_StoreResultOfKind(w, Err_PanelKind(w), r);
}

int Err_Purge(Workspace* w, int kind)
{
    ResultList* l = Err_List(w, kind);
    if (!l)
        return 0;
    int purged = 0;
    for (Iter it = l->records.begin(); it != l->records.end();) {
        if (!it->deleted) {
            ++it;
            continue;
        }
        // The current pointer is cleared before the record is erased; otherwise the next step of
        // the walk would read freed memory.
        if (l->current == &*it)
            l->current = nullptr;
        it = l->records.erase(it);
        // The add index may still point at the erased record, so it must not be used again as it
        // is.
        ++l->version;
        App_SetModified(w);
        ++purged;
    }
    return purged;
}

int Err_DeleteLayerResults(Workspace* w, int kind, ErrPlace place)
{
    ResultList* l = Err_List(w, kind);
    if (!l)
        return 0;
    // Counts just the records marked by this call. The purge that follows also removes records of
    // this kind that were marked earlier, on whatever place.
    const int count = markDeleted(l, place);
    Err_Purge(w, kind);
    return count;
}

int Err_DeleteCurrentKindOnLayer(Workspace* w, ErrPlace place)
{
    return Err_DeleteLayerResults(w, Err_PanelKind(w), place);
}

int Err_DeleteAllKindsOnLayer(Workspace* w, ErrPlace place)
{
    int count = 0;
    // Runs to kErrKindCount and not to the saved count, so the kinds that are not written to the
    // file are cleared too.
    for (int k = 0; k < kErrKindCount; ++k)
        count += Err_DeleteLayerResults(w, k, place);
    return count;
}

// Layer number -1 stands for all layers of the current list. Results on composites stay in either
// case, since each place is made with composite 0.
int Err_DeleteErrorListOp(Workspace* w, int kind, int32_t layerNumber)
{
    if (!w || !validKind(kind))
        return 0;
    if (layerNumber != -1)
        return Err_DeleteLayerResults(w, kind, ErrPlace{layerNumber, 0});
    int count = 0;
    LayerList* layers = Layer_CurrentList(w);
    for (Layer* layer = layers ? layers->head : nullptr; layer; layer = layer->next)
        count += Err_DeleteLayerResults(w, kind, Err_OnLayer(layer));
    return count;
}

void Err_ResetAll(Workspace* w)
{
    ErrStore* s = Err_Store(w);
    if (!s)
        return;
    // The panels are closed while the records still exist; the lists are emptied after that.
    if (gLookups.closePanels)
        gLookups.closePanels(w);
    for (ResultList& l : s->lists)
        l = ResultList{};
    for (std::string& run : s->runLists)
        run.clear();
    s->panel = ErrPanel{};
}

int32_t Err_HighestNumber(Workspace* w, ErrPlace place)
{
    ResultList* l = Err_List(w, Err_PanelKind(w));
    return l ? highestNumber(l, place) : 0;
}

// The search starts from 0, so a place without records, or with negative parameters only, gives 0.
// Deleted records count as well.
int32_t Err_HighestParam(Workspace* w, ErrPlace place)
{
    ResultList* l = Err_List(w, Err_PanelKind(w));
    int32_t p = 0;
    if (l)
        for (const AnalysisResult& r : l->records)
            if (r.place == place)
                p = std::max(p, r.parameter);
    return p;
}

AnalysisResult* Err_FirstLive(Workspace* w, int kind, ErrPlace place)
{
    ResultList* l = Err_List(w, kind);
    if (l)
        for (AnalysisResult& r : l->records)
            if (liveOn(r, place))
                return &r;
    return nullptr;
}

AnalysisResult* Err_LastLive(Workspace* w, int kind, ErrPlace place)
{
    ResultList* l = Err_List(w, kind);
    if (l)
        for (auto it = l->records.rbegin(); it != l->records.rend(); ++it)
            if (liveOn(*it, place))
                return &*it;
    return nullptr;
}

namespace {

// The next (step 1) or previous (step -1) live record of the record's place, round the list; the
// record itself when there is no other.
AnalysisResult* liveCircular(Workspace* w, int kind, const AnalysisResult* from, int step)
{
    ResultList* l = Err_List(w, kind);
    if (!l || !from)
        return nullptr;
    // The record is looked up by address, so one that has left the list gives null and not a walk
    // from a wrong position.
    Iter start = iterOf(l, from);
    if (start == l->records.end())
        return nullptr;
    Iter it = start;
    // Each round steps before it tests, so the starting record is tested last. With live records
    // A, B and C, going forward from C gives A; if C is the only one left, it gives C again.
    do {
        if (step > 0) {
            if (++it == l->records.end())
                it = l->records.begin();
        } else {
            // Stepping back from the first element is undefined, so the iterator is moved to the
            // end first.
            if (it == l->records.begin())
                it = l->records.end();
            --it;
        }
        if (liveOn(*it, from->place))
            return &*it;
    } while (it != start);
    // Reached when no record of the place is live, the starting one included; the start is still
    // returned, so the caller gets a record and not null.
    return &*start;
}

} // namespace

AnalysisResult* Err_NextLiveCircular(Workspace* w, int kind, const AnalysisResult* from)
{
    return liveCircular(w, kind, from, 1);
}

AnalysisResult* Err_PrevLiveCircular(Workspace* w, int kind, const AnalysisResult* from)
{
    return liveCircular(w, kind, from, -1);
}

// Finds deleted records too. Err_UndoFix depends on that to revive a record that is marked but not
// yet purged.
AnalysisResult* Err_FindNumber(Workspace* w, int kind, ErrPlace place, int32_t number)
{
    ResultList* l = Err_List(w, kind);
    if (l)
        for (AnalysisResult& r : l->records)
            if (r.place == place && r.number == number)
                return &r;
    return nullptr;
}

int Err_CountLiveOn(Workspace* w, int kind, ErrPlace place)
{
    ResultList* l = Err_List(w, kind);
    if (!l)
        return 0;
    return static_cast<int>(
        std::count_if(l->records.begin(), l->records.end(), [&](const AnalysisResult& r) { return liveOn(r, place); }));
}

ErrBox Err_GoFirstBox(Workspace* w, ErrPlace place)
{
    ResultList* l = Err_List(w, Err_PanelKind(w));
    AnalysisResult* r = Err_FirstLive(w, Err_PanelKind(w), place);
    if (!l || !r)
        return noBox();
    // Remembered as the position from which Err_GoNextBox and Err_GoPrevBox step.
    l->current = r;
    return r->box;
}

ErrBox Err_GoLastBox(Workspace* w, ErrPlace place)
{
    ResultList* l = Err_List(w, Err_PanelKind(w));
    AnalysisResult* r = Err_LastLive(w, Err_PanelKind(w), place);
    if (!l || !r)
        return noBox();
    l->current = r;
    return r->box;
}

ErrBox Err_GoNextBox(Workspace* w)
{
    ResultList* l = Err_List(w, Err_PanelKind(w));
    if (!l || !l->current)
        return noBox(); // no current record: nothing to step from
    // The walk stays on the place of the current record. It does not answer null as long as
    // current is in this list, which Err_Purge ensures by clearing current when it erases that
    // record.
    l->current = Err_NextLiveCircular(w, Err_PanelKind(w), l->current);
    return l->current->box;
}

ErrBox Err_GoPrevBox(Workspace* w)
{
    ResultList* l = Err_List(w, Err_PanelKind(w));
    if (!l || !l->current)
        return noBox();
    l->current = Err_PrevLiveCircular(w, Err_PanelKind(w), l->current);
    return l->current->box;
}

// Start with a null cursor and pass back each result to go through the live records of all places
// in list order. A cursor that is no longer in the list ends the walk.
const AnalysisResult* Err_NextReportResult(Workspace* w, const AnalysisResult* cursor)
{
    ResultList* l = Err_List(w, Err_PanelKind(w));
    if (!l)
        return nullptr;
    Iter it = cursor ? iterOf(l, cursor) : l->records.begin();
    if (cursor && it != l->records.end())
        ++it;
    for (; it != l->records.end(); ++it)
        if (!it->deleted)
            return &*it;
    return nullptr;
}

bool Err_BoxesNearlyEqual(const ErrBox& a, const ErrBox& b)
{
    // The allowance is a tenth of the longest side of either box. For boxes of 100 by 40 it is 10,
    // so each edge may differ by up to 9 units.
    const int64_t t = std::max({int64_t {a.xmax} - a.xmin, int64_t {a.ymax} - a.ymin, int64_t {b.xmax} - b.xmin,
                                int64_t {b.ymax} - b.ymin}) /
                      10;
    auto near = [t](int32_t p, int32_t q) { return std::abs(int64_t {p} - q) < t; };
    return near(a.xmin, b.xmin) && near(a.ymax, b.ymax) && near(a.xmax, b.xmax) && near(a.ymin, b.ymin);
}

// Replaces the whole set. A callback may be left null, as each use tests for it first.
void Err_RegisterFixLookups(const ErrFixLookups& lookups) { gLookups = lookups; }

void Err_RefreshFixState(Workspace* w, AnalysisResult* r)
{
    if (!r || r->fixKind < kErrFixObjFlash || r->fixKind > kErrFixObjUnplatedHit || !r->fixObject)
        return;
    bool known = false;
    const bool present = objectPresent(w, *r, &known);
    // Without the owner's lookup the state is left as it stands.
    if (!known)
        return;
    // The state only moves between done and possible, to agree with what the design now holds.
    // Records with any other state are left alone.
    if (r->fixState == kErrFixDone && !present)
        r->fixState = kErrFixPossible;
    else if (r->fixState == kErrFixPossible && present)
        r->fixState = kErrFixDone;
}

// Drops references to things that have gone. A missing object clears the number and makes the fix
// possible again; a missing drill tool only clears extra, which holds the tool for the hit kinds.
void Err_ValidateFixObjects(Workspace* w)
{
    ErrStore* s = Err_Store(w);
    if (!s)
        return;
    for (ResultList& l : s->lists)
        for (AnalysisResult& r : l.records) {
            if (r.fixObject && r.fixKind >= kErrFixObjFlash && r.fixKind <= kErrFixObjItem && gLookups.objectExists &&
                !gLookups.objectExists(w, r.fixKind, r.fixObject)) {
                r.fixObject = 0;
                r.fixState = kErrFixPossible;
            }
            if ((r.fixKind == kErrFixObjPlatedHit || r.fixKind == kErrFixObjUnplatedHit) && !r.place.composite &&
                gLookups.toolExists && !gLookups.toolExists(w, r.place.number, r.extra))
                r.extra = 0;
        }
}

// Forgets the object of the fix but keeps the record's box, number and fix kind.
void Err_ResetFix(AnalysisResult* r)
{
    if (!r)
        return;
    r->fixState = kErrFixPossible;
    r->fixObject = 0;
}

int Err_RecordFixUndo(Workspace* w, const AnalysisResult* r, int kind)
{
    if (!r || !validKind(kind))
        return 0;
    // The journal needs its own copy, because the record can be purged before the undo takes
    // place.
    auto* copy = new (std::nothrow) AnalysisResult(*r);
    if (!copy)
        return 0;
    if (Undo_Record(w, kUndoOpRemoved, kUndoKindFix, Err_List(w, kind), copy,
                    reinterpret_cast<void*>(static_cast<intptr_t>(kind)), nullptr))
        return 1;
    // The entry was not recorded, so nobody else owns the copy.
    delete copy;
    return 0;
}

void Err_UndoFix(Workspace* w, const AnalysisResult* copy, int kind)
{
    ResultList* l = Err_List(w, kind);
    if (!l || !copy)
        return;
    // The record is looked up by place and number, not by address, since it may have been purged
    // and stored anew.
    if (AnalysisResult* r = Err_FindNumber(w, kind, copy->place, copy->number)) {
        r->deleted = 0;
        r->fixState = kErrFixPossible;
        return;
    }
    // Gone since the fix: a fresh copy goes before the first record of the place with a higher
    // number, else before the place's first record, else (no record of the place left) at the end.
    AnalysisResult fresh = *copy;
    fresh.deleted = 0;
    fresh.fixState = kErrFixPossible;
    // With numbers 1, 2 and 5 at the place, number 3 goes in before 5. Number 7 finds no higher
    // one and goes in before 1.
    Iter at = l->records.end(), first = l->records.end();
    for (Iter it = l->records.begin(); it != l->records.end(); ++it) {
        if (it->place != copy->place)
            continue;
        if (first == l->records.end())
            first = it;
        if (it->number > copy->number) {
            at = it;
            break;
        }
    }
    l->records.insert(at != l->records.end() ? at : first, fresh);
    // The new record stands in the middle of the list and the add index does not know it, so the
    // index has to be rebuilt.
    ++l->version;
}

// A record that has gone stays gone; redo only sets the state of one that is still in the list.
void Err_RedoFix(Workspace* w, const AnalysisResult* copy, int kind)
{
    if (!copy)
        return;
    if (AnalysisResult* r = Err_FindNumber(w, kind, copy->place, copy->number))
        r->fixState = kErrFixDone;
}

// Must run before the first fix is recorded, so that the journal knows how to apply and free such
// entries. Link undoes a fix and unlink does it again.
void Err_RegisterUndoKind()
{
    UndoKindOps ops{};
    ops.link = fixUndoLink;
    ops.unlink = fixUndoUnlink;
    ops.freeObject = fixUndoFree;
    ops.freeSaved = fixUndoFree;
    Undo_RegisterKind(kUndoKindFix, ops);
}

void Err_TransferResults(Workspace* w, ErrPlace place, int32_t object, int fromKind, int toKind)
{
    ResultList* from = Err_List(w, fromKind);
    ResultList* to = Err_List(w, toKind);
    // With the same list on both sides the loop below would append to the list it is walking.
    if (!from || !to || from == to)
        return;
    for (const AnalysisResult& f : from->records) {
        if (!liveOn(f, place) || f.fixObject != object)
            continue;
        AnalysisResult* hit = nullptr;
        for (AnalysisResult& t : to->records)
            if (liveOn(t, place) && t.fixObject == object && Err_BoxesNearlyEqual(t.box, f.box)) {
                hit = &t;
                break;
            }
        if (hit) {
            // Recorded before the state changes, so that the copy holds the record as it was.
            Err_RecordFixUndo(w, hit, toKind);
            hit->fixState = kErrFixNone;
            continue;
        }
        AnalysisResult r;
        r.box = f.box;
        r.place = place;
        // Scanned afresh for each record, so that records appended in earlier rounds are counted.
        r.number = highestNumber(to, place) + 1;
        r.parameter = f.parameter;
        r.fixState = kErrFixNone;
        r.fixObject = object;
        to->records.push_back(r);
        ++to->version;
    }
    // Matched and added records now have state none. Those of the object that are still marked
    // possible have no counterpart in the source list, so they are taken as done.
    for (AnalysisResult& t : to->records)
        if (liveOn(t, place) && t.fixObject == object && t.fixState == kErrFixPossible) {
            Err_RecordFixUndo(w, &t, toKind);
            t.fixState = kErrFixDone;
        }
}

// Answers 1 as soon as put reports a failure, and 0 when all was written.
int Err_WriteResults(Workspace* w, const std::function<int(std::string_view)>& put)
{
    ErrStore* s = Err_Store(w);
    if (!s)
        return 0;
    for (int k = 0; k < kErrSavedKindCount; ++k) {
        const KindFile& f = kKindFiles[k];
        // Run lists are written even when the kind has no live results, because they are
        // independent of the records.
        if (!s->runLists[k].empty() && put(s->runLists[k]))
            return 1;
        if (!Err_CountResults(w, k))
            continue;
        if (put(std::string(f.section) + "\n"))
            return 1;
        for (const AnalysisResult& r : s->lists[k].records)
            if (!r.deleted && writeRecord(put, f, r))
                return 1;
        if (put(std::string(f.end) + "\n\n"))
            return 1;
    }
    return 0;
}

// Expects the block's opening keyword to have been read already. Keywords it does not know are
// passed over token by token, so an unknown section does not make the read fail.
bool Err_ReadResults(Workspace* w, ErrTokens* t, ErrMakePlace makePlace)
{
    ErrStore* s = Err_Store(w);
    if (!s || !t)
        return false;
    for (std::string_view tok = t->next();; tok = t->next()) {
        if (tok.empty())
            return t->failTruncated();
        if (sameText(tok, "*ERROR_LISTS_END"))
            return true;
        bool ok = true, known = false;
        for (int k = 0; k < kErrSavedKindCount && !known; ++k) {
            const KindFile& f = kKindFiles[k];
            if (sameText(tok, f.section)) {
                known = true;
                ok = readRecords(w, t, k, f.record, f.longForm ? kForm12 : kForm10, makePlace);
            } else if (f.runSection && sameText(tok, f.runSection)) {
                known = true;
                ok = readRunList(s, t, k);
            }
        }
        // The earlier bridge section with ten numbers, which can also stand inside the block; its
        // records go to the same list.
        if (!known && sameText(tok, "*BRIDGES1"))
            ok = readRecords(w, t, kErrKindBridges, "BRIDGE", kForm10, makePlace);
        if (!ok)
            return false;
    }
}

bool Err_IsOldSection(std::string_view keyword)
{
    return std::any_of(std::begin(kOldSections), std::end(kOldSections),
                       [&](const OldSection& o) { return sameText(keyword, o.section); });
}

// Answers 1 when the section was read, -1 when it was cut short or malformed, and 0 when the
// keyword is not an old section. The panel kind is left at the kind of the section.
int Err_ReadOldSection(Workspace* w, ErrTokens* t, std::string_view keyword, ErrMakePlace makePlace)
{
    for (const OldSection& o : kOldSections)
        if (sameText(keyword, o.section)) {
            Err_SetPanelKind(w, o.kind);
            return readRecords(w, t, o.kind, kKindFiles[o.kind].record, o.form, makePlace) ? 1 : -1;
        }
    return 0;
}
