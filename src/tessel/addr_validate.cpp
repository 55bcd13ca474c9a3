// Validation of a form tree against the schema: every entity of a form must be accounted for by
// its type's descriptors, matched sub-forms are validated in turn, and named forms must be unique
// among their siblings. Each schema error is a message with the address it concerns, or, when
// collecting, one ERROR form of an ERRORLST holding the location and the texts reported for it.
#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tessel/addr_design.h"
#include "tessel/dml_check.h"
#include "tessel/dml_message.h"
#include "tessel/fds_print.h"
#include "tessel/fds_search.h"
#include "tessel/sem_attr.h"

namespace {

struct Slot {
    int result = 0;  // 0 unmatched, else a DMLcheckType result
    FdsValue sub = 0;
    int32_t type = -1;
};

// What one validation works with; the message hooks reach it through the pointer below.
struct Validation {
    ReaderSession& session;
    bool collecting = false;
    FdsValue errors = 0;
    FdsValue current = 0;
    DmlMessageHook previous = nullptr;
};

// Process-wide: the validation running now; the message hooks have no other way to it.
Validation* g_active = nullptr;

constexpr uint16_t kWhole = 0xFFFF;
// Deeper than any text the reader takes; a tree built deeper is refused rather than recursed into.
constexpr int kDeepest = 1000;

int tooDeep(FdsValue form) {
    DMLmessage(reinterpret_cast<void*>(static_cast<uintptr_t>(form)), kWhole, DML_MSG_TOO_DEEP, 0, "",
               std::to_string(kDeepest).c_str());
    return 1;
}

// The schema errors, and a form of the wrong type where validation starts: each is located.
bool isSchemaError(int32_t id) { return (id >= 9770065 && id <= 9770069) || id == 9770003 || id == 9770007; }

void schemaError(FdsValue form, uint16_t index, int32_t id, const char* arg = nullptr) {
    g_active->current = 0;
    DMLmessage(reinterpret_cast<void*>(static_cast<uintptr_t>(form)), index, id, 4, arg);
}

FdsValue refValue(int32_t ref) {
    FdsValue v = 0;
    FDSintCreate(ref, &v);
    return v;
}

void errorText(const char* line, int) {
    Validation& v = *g_active;
    if (!v.errors) FDSformCreate(0, FDS_NOKEY, "ERRORLST", &v.errors);
    if (!v.current) FDSformCreateChild(v.errors, FDS_LAST, FDS_NOKEY, "ERROR", &v.current);
    const int32_t ref = v.session.nextErrorRef++;
    v.session.errorTexts[ref] = line;
    FdsValue text = refValue(ref);
    FDSformAddEntities(v.current, FDS_LAST, 1, &text);
}

void validationHook(void* object, uint16_t tag, int32_t id, int severity, const char* const* args, int count) {
    Validation& v = *g_active;
    if (v.collecting || !v.previous) Dml_Output(id, severity, args, count);
    else v.previous(object, tag, id, severity, args, count);
    if (!isSchemaError(id)) return;
    const FdsValue form = static_cast<FdsValue>(reinterpret_cast<uintptr_t>(object));
    if (v.collecting) {
        if (!v.current) errorText("", severity);
        const int32_t ref = v.session.nextErrorRef++;
        v.session.errorLocations[ref] = {form, tag};
        FdsValue loc = refValue(ref);
        FDSformAddEntities(v.current, 0, 1, &loc);
        return;
    }
    std::string address;
    DMLformAddress(v.session, form, tag, &address);
    DMLmessage(object, tag, 9770064, 4, address.c_str());
}

struct Slots {
    std::vector<Slot> slot;
    int32_t unmatched = 0;
};
// The slots of each depth of the tree, kept through one validation (a list made for every form
// was most of its allocations); a deque, so that a deeper level added keeps the shallower in place.
using SlotsByDepth = std::deque<Slots>;

void mark(const ReaderSession& s, Slots& t, int32_t i, FdsValue entity, int result, const SemAttrDesc& d) {
    Slot& slot = t.slot[static_cast<size_t>(i)];
    slot.result = result;
    --t.unmatched;
    if (result != DML_FITS || FdsKindOf(entity) != FDS_FORM) return;
    int32_t code = -1;
    if (d.kind == SEM_K_FORM) code = d.reference;
    else if (DMLkeyFormType(s, FdsFormKey(entity), &code)) return;
    slot.sub = entity;
    slot.type = code;
}

int checkRequired(const ReaderSession& s, const SemFormTypeDesc& t, FdsValue form, Slots& slots) {
    int failed = 0;
    const int32_t count = FDSformGetCount(form);
    for (int32_t i = 0; i < t.count[0]; ++i) {
        if (i >= count) {
            schemaError(form, kWhole, 9770067);
            return 1;
        }
        const SemAttrDesc& d = s.tables->attributes[0][t.first[0] + i];
        const FdsValue v = FDSformGetEntity(form, static_cast<uint16_t>(i));
        // The mismatch's own message belongs to the error it starts.
        g_active->current = 0;
        const int rc = DMLcheckType(s, d, v, 1, s.validationMode);
        if (rc == DML_MISFIT) {
            DMLmessage(reinterpret_cast<void*>(static_cast<uintptr_t>(form)), static_cast<uint16_t>(i), 9770068, 4);
            failed = 1;
        }
        mark(s, slots, i, v, rc, d);
    }
    return failed;
}

void checkOptional(const ReaderSession& s, const SemFormTypeDesc& t, FdsValue form, Slots& slots) {
    int32_t at = t.count[0];
    const int32_t count = FDSformGetCount(form);
    for (int32_t j = 0; j < t.count[1] && at < count; ++j) {
        const SemAttrDesc& d = s.tables->attributes[1][t.first[1] + j];
        const FdsValue v = FDSformGetEntity(form, static_cast<uint16_t>(at));
        const int rc = DMLcheckType(s, d, v, 0, s.validationMode);
        if (rc == DML_MISFIT) continue;
        mark(s, slots, at, v, rc, d);
        if (slots.unmatched == 0) return;
        ++at;
    }
}

int checkOnce(const ReaderSession& s, const SemFormTypeDesc& t, FdsValue form, Slots& slots) {
    int failed = 0;
    const int32_t count = FDSformGetCount(form);
    for (int32_t j = 0; j < t.count[2]; ++j) {
        const SemAttrDesc& d = s.tables->attributes[2][t.first[2] + j];
        bool seen = false;
        for (int32_t i = t.count[0]; i < count; ++i) {
            if (slots.slot[static_cast<size_t>(i)].result) continue;
            const FdsValue v = FDSformGetEntity(form, static_cast<uint16_t>(i));
            const int rc = DMLcheckType(s, d, v, 0, s.validationMode);
            if (rc == DML_MISFIT) continue;
            if (!seen) {
                mark(s, slots, i, v, rc, d);
                seen = true;
                continue;
            }
            schemaError(form, static_cast<uint16_t>(i), 9770066);
            mark(s, slots, i, v, DML_MISFIT, d);
            failed = 1;
        }
    }
    return failed;
}

int checkZeroOrMore(const ReaderSession& s, const SemFormTypeDesc& t, FdsValue form, Slots& slots) {
    int failed = 0;
    const int32_t count = FDSformGetCount(form);
    for (int32_t i = t.count[0]; i < count; ++i) {
        if (slots.slot[static_cast<size_t>(i)].result) continue;
        const FdsValue v = FDSformGetEntity(form, static_cast<uint16_t>(i));
        bool taken = false;
        for (int32_t j = 0; j < t.count[3] && !taken; ++j) {
            const SemAttrDesc& d = s.tables->attributes[3][t.first[3] + j];
            const int rc = DMLcheckType(s, d, v, 0, s.validationMode);
            if (rc != DML_MISFIT) {
                mark(s, slots, i, v, rc, d);
                taken = true;
            }
        }
        if (!taken) {
            schemaError(form, static_cast<uint16_t>(i), 9770065);
            slots.slot[static_cast<size_t>(i)].result = DML_MISFIT;
            --slots.unmatched;
            failed = 1;
        }
    }
    return failed;
}

int validateStructure(const ReaderSession& s, int32_t type, FdsValue form, int depth, SlotsByDepth& room) {
    if (depth > kDeepest) return tooDeep(form);
    const SemFormTypeDesc* t = Sem_FormType(s, type);
    const uint16_t key = Sem_FormTypeKey(s, type);
    if (!t || DMLcheckForm(form, DML_FORM_OF, 1, &key)) return 1;
    if (room.size() <= static_cast<size_t>(depth)) room.resize(static_cast<size_t>(depth) + 1);
    Slots& slots = room[static_cast<size_t>(depth)];
    const int32_t count = FDSformGetCount(form);
    slots.slot.assign(static_cast<size_t>(count), Slot{});
    slots.unmatched = count;
    int failed = checkRequired(s, *t, form, slots);
    if (slots.unmatched > 0 && !failed) checkOptional(s, *t, form, slots);
    if (slots.unmatched > 0) failed |= checkOnce(s, *t, form, slots);
    if (slots.unmatched > 0) failed |= checkZeroOrMore(s, *t, form, slots);
    for (const Slot& slot : slots.slot)
        if (slot.result == DML_FITS && slot.sub)
            failed |= validateStructure(s, slot.type, slot.sub, depth + 1, room);
    return failed;
}

// What the unique-name check looks for of one named type, found once for the whole design (the
// type's lookup by code was most of a validation): the key of a form type, else the handle of an
// identifier or string type.
struct NamedType {
    bool form;
    uint32_t match;
};

std::vector<NamedType> namedTypesOf(const ReaderSession& s, const std::vector<int32_t>& named) {
    std::vector<NamedType> types;
    for (int32_t code : named) {
        if (Sem_FormType(s, code)) {
            types.push_back({true, Sem_FormTypeKey(s, code)});
            continue;
        }
        const uint32_t table = static_cast<uint32_t>(code) & SEM_TABLE_MASK;
        if (table != static_cast<uint32_t>(SEM_IDENT) && table != static_cast<uint32_t>(SEM_STRING)) continue;
        if (const uint32_t handle = Util_SchemaHandle(s, code)) types.push_back({false, handle});
    }
    return types;
}

// The named types by what their members show, so that a form's members are sorted into the
// named types they belong to in one pass over the form: a group for each distinct form key or
// value handle, and the named types (their places in the list) that each group belongs to.
struct NamedLookup {
    std::vector<int32_t> groupOfKey;                 // by form key; -1: no named type
    std::unordered_map<uint32_t, int32_t> groupOfHandle;
    std::vector<std::vector<int32_t>> typesOfGroup;  // each in the list's order
};

NamedLookup namedLookupOf(const std::vector<NamedType>& types) {
    NamedLookup l;
    l.groupOfKey.assign(static_cast<size_t>(FDS_MAX_KEYS) + 1, -1);
    for (size_t i = 0; i < types.size(); ++i) {
        const NamedType& t = types[i];
        int32_t* group = nullptr;
        if (t.form) {
            if (t.match >= l.groupOfKey.size()) continue;  // no key: no member has it
            group = &l.groupOfKey[t.match];
        } else {
            group = &l.groupOfHandle.emplace(t.match, -1).first->second;
        }
        if (*group < 0) {
            *group = static_cast<int32_t>(l.typesOfGroup.size());
            l.typesOfGroup.emplace_back();
        }
        l.typesOfGroup[static_cast<size_t>(*group)].push_back(static_cast<int32_t>(i));
    }
    return l;
}

int32_t groupOf(const NamedLookup& l, FdsValue v) {
    const uint32_t kind = FdsKindOf(v);
    if (kind == FDS_FORM) {
        const uint16_t key = FdsFormKey(v);
        return key < l.groupOfKey.size() ? l.groupOfKey[key] : -1;
    }
    if (kind != FDS_IDENT && kind != FDS_STRING) return -1;
    const auto found = l.groupOfHandle.find(v);
    return found == l.groupOfHandle.end() ? -1 : found->second;
}

// The lists of one unique-name check, kept from form to form: lists made for every form were most
// of its allocations. A form's members are copied at each depth (a message while collecting adds forms
// to the store, which may move them); the others serve one form at a time.
struct UniqueRoom {
    std::deque<std::vector<FdsValue>> members;  // by depth
    std::vector<std::pair<int32_t, FdsValue>> named;
    std::vector<std::pair<int32_t, std::pair<size_t, size_t>>> checks;
    std::vector<FdsValue> group;
};

int uniqueNamesIn(const NamedLookup& l, FdsValue form, int depth, UniqueRoom& room) {
    if (depth > kDeepest) return tooDeep(form);
    int failed = 0;
    int32_t n = 0;
    const FdsValue* entities = FDSformEntityPtr(form, &n);
    if (n <= 0) return 0;
    if (room.members.size() <= static_cast<size_t>(depth)) room.members.resize(static_cast<size_t>(depth) + 1);
    std::vector<FdsValue>& all = room.members[static_cast<size_t>(depth)];
    all.assign(entities, entities + n);
    // The form's named members by their group, each group in the form's order.
    auto& named = room.named;
    named.clear();
    for (FdsValue v : all)
        if (const int32_t g = groupOf(l, v); g >= 0) named.emplace_back(g, v);
    if (named.size() >= 2) {
        std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // The groups of two members or more, in the order of the named types they belong to.
        auto& checks = room.checks;
        checks.clear();
        for (size_t i = 0; i < named.size();) {
            size_t k = i + 1;
            while (k < named.size() && named[k].first == named[i].first) ++k;
            if (k - i >= 2)
                for (int32_t type : l.typesOfGroup[static_cast<size_t>(named[i].first)]) checks.push_back({type, {i, k}});
            i = k;
        }
        std::sort(checks.begin(), checks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& check : checks) {
            std::vector<FdsValue>& members = room.group;
            members.clear();
            for (size_t i = check.second.first; i < check.second.second; ++i) members.push_back(named[i].second);
            std::stable_sort(members.begin(), members.end(),
                             [](FdsValue a, FdsValue b) { return Fds_CmpFirstLeaf(&a, &b) < 0; });
            for (size_t i = 0; i < members.size();) {
                size_t k = i + 1;
                while (k < members.size() && Fds_CmpFirstLeaf(&members[i], &members[k]) == 0) ++k;
                if (k - i >= 2) {
                    schemaError(members[i], kWhole, 9770069, std::to_string(k - i).c_str());
                    failed = 1;
                }
                i = k;
            }
        }
    }
    for (FdsValue v : all)
        if (FdsKindOf(v) == FDS_FORM) failed |= uniqueNamesIn(l, v, depth + 1, room);
    return failed;
}

int checkUniqueNames(const ReaderSession& s, FdsValue form) {
    if (!s.uniqueNames || !s.uniqueNameCheck) return 0;
    const std::vector<NamedType> types = namedTypesOf(s, DMLnamedFormTypes(s));
    if (types.empty()) return 0;
    UniqueRoom room;
    return uniqueNamesIn(namedLookupOf(types), form, 0, room);
}

} // namespace

int Addr_ValidateForm(ReaderSession& s, int32_t formType, FdsValue form, FdsValue* errors) {
    Validation v{s};
    Validation* outer = g_active;
    g_active = &v;
    v.previous = DMLsetMessageHook(validationHook);
    DmlTextHook text = nullptr;
    if (errors) {
        *errors = 0;
        v.collecting = true;
        text = Dml_SetTextHook(errorText);
    }
    SlotsByDepth room;
    int rc = validateStructure(s, formType, form, 0, room);
    if (!rc) rc = checkUniqueNames(s, form);
    if (errors) {
        Dml_SetTextHook(text);
        if (rc) *errors = v.errors;
        else if (v.errors) Addr_FreeErrorList(s, v.errors);
    }
    DMLsetMessageHook(v.previous);
    g_active = outer;
    return rc;
}

void Addr_RestrictionChecksOn(ReaderSession& s) { s.validationMode = DML_WITH_DOMAIN; }
void Addr_RestrictionChecksOff(ReaderSession& s) { s.validationMode = DML_KIND_ONLY; }
void Addr_UniqueNamesOn(ReaderSession& s) { s.uniqueNameCheck = true; }
void Addr_UniqueNamesOff(ReaderSession& s) { s.uniqueNameCheck = false; }

std::vector<FdsValue> Addr_ErrorListEntries(FdsValue errors) {
    std::vector<FdsValue> out;
    const int32_t n = FdsKindOf(errors) == FDS_FORM ? FDSformGetCount(errors) : 0;
    for (int32_t i = 0; i < n; ++i) out.push_back(FDSformGetEntity(errors, static_cast<uint16_t>(i)));
    return out;
}

int Addr_ReadErrorEntry(const ReaderSession& s, FdsValue error, FdsValue* form, uint16_t* index, int32_t* texts,
                        uint16_t* firstText) {
    if (FdsKindOf(error) != FDS_FORM || FDSformGetCount(error) < 1) return 1;
    auto it = s.errorLocations.find(FDSintGetValue(FDSformGetEntity(error, 0)));
    if (it == s.errorLocations.end()) return 1;
    *form = it->second.form;
    *index = it->second.index;
    *texts = FDSformGetCount(error) - 1;
    *firstText = 1;
    return 0;
}

const char* Addr_ErrorText(const ReaderSession& s, FdsValue text) {
    auto it = s.errorTexts.find(FDSintGetValue(text));
    return it == s.errorTexts.end() ? nullptr : it->second.c_str();
}

void Addr_FreeErrorList(ReaderSession& s, FdsValue errors) {
    for (FdsValue e : Addr_ErrorListEntries(errors)) {
        int32_t n = 0;
        const FdsValue* refs = FDSformEntityPtr(e, &n);
        for (int32_t i = 0; i < n; ++i) {
            s.errorLocations.erase(FDSintGetValue(refs[i]));
            s.errorTexts.erase(FDSintGetValue(refs[i]));
        }
    }
    if (FdsKindOf(errors) == FDS_FORM) FDSformKill(errors, 0, 0);
}

bool Addr_HasTypeKey(const ReaderSession& s, int32_t formType, FdsValue value) {
    return FdsKindOf(value) == FDS_FORM && Sem_FormType(s, formType) && FdsFormKey(value) == Sem_FormTypeKey(s, formType);
}
