// Deep copies, moves to another key and property lists of forms.
#include "tessel/fds_internal.h"

namespace {

// Returns a snapshot, since the pointer from FDSformEntityPtr leads into the key's store or the
// form's record, and creating or filling forms may move what it points at. A bad handle gives an
// empty list.
std::vector<FdsValue> copyOfEntities(FdsValue form) {
    int32_t count;
    const FdsValue* list = FDSformEntityPtr(form, &count);
    return list ? std::vector<FdsValue>(list, list + count) : std::vector<FdsValue>{};
}

} // namespace

// Sets the copy's owner but does not enter it in the owner's entity list; that is left to the
// caller. out stays 0 on every failure.
int FDSformCopy(FdsValue source, FdsValue owner, uint16_t key, const char* keyword, FdsValue* out) {
    *out = 0;
    FdsKeyEntry* e;
    FdsForm* f;
    if (int rc = Fds_FormPtr(source, "FDSformCopy", &e, &f)) return rc;
    // Read before FDSformCreate, which may add a record to the same key; f is not used after that.
    FdsValue plist = f->plist;
    FdsValue copy;
    if (int rc = FDSformCreate(owner, key, keyword, &copy)) return rc;
    // An empty property list is not copied. FDSplistGet answers 0x7FFFFFFF for the copy either
    // way.
    if (FdsIsValue(plist) && FDSformGetCount(plist) > 0) {
        FdsValue plistCopy;
        if (int rc = FDSformCopy(plist, copy, FdsFormKey(plist), nullptr, &plistCopy)) return rc;
        FDSformSetPlist(copy, plistCopy);
    }
    std::vector<FdsValue> list = copyOfEntities(source);
    // Each form in the snapshot is overwritten by the handle of its copy, whoever owns the
    // original; other values keep their handles, so source and copy share them.
    for (FdsValue& v : list) {
        if (FdsKindOf(v) != FDS_FORM) continue;
        if (int rc = FDSformCopy(v, copy, FdsFormKey(v), nullptr, &v)) {
            FDSformKill(copy, 1, 0);
            return rc;
        }
    }
    if (int rc = FDSformAddEntities(copy, FDS_LAST, static_cast<int32_t>(list.size()), list.data())) {
        FDSformKill(copy, 1, 0);
        return rc;
    }
    *out = copy;
    return 0;
}

// The new form takes the old one's place in its owner's list, and its sub-forms and property list
// name it as their owner: left naming the freed record, they would point at a dead handle.
int FDSformChangeKey(FdsValue form, uint16_t key, const char* keyword, int redirect, FdsValue* out) {
    *out = 0;
    FdsKeyEntry* e;
    FdsForm* f;
    if (int rc = Fds_FormPtr(form, "FDSformChangeKey", &e, &f)) return rc;
    // Taken now because the new form may be created under the same key, and because the old record
    // is emptied at the end.
    FdsValue owner = f->owner, plist = f->plist;
    std::vector<FdsValue> list = copyOfEntities(form);
    FdsValue moved;
    if (int rc = FDSformCreate(0, key, keyword, &moved)) return rc;
    if (int rc = FDSformAddEntities(moved, FDS_LAST, static_cast<int32_t>(list.size()), list.data())) {
        // Killed without sub-forms: those in the list still belong to the old form, which stays as
        // it was.
        FDSformKill(moved, 0, 0);
        return rc;
    }
    FDSformSetPlist(moved, plist);
    if (FdsIsValue(owner)) {
        // The old form is still listed here, so its position can be found and the new one keeps
        // the order. A form its owner does not list, such as a property list, only gets the owner.
        uint16_t at = FDSformFindEntity(owner, form);
        if (at != FDS_LAST) FDSformSetEntity(owner, at, moved);
        FDSformSetOwner(moved, owner);
    }
    // A form that is merely referenced has another owner and keeps it.
    for (FdsValue v : list)
        if (FdsKindOf(v) == FDS_FORM && FDSformGetOwner(v) == form) FDSformSetOwner(v, moved);
    if (FdsIsValue(plist)) FDSformSetOwner(plist, moved);
    if (redirect) {
        FdsPool* pool = Fds_CurrentPool();
        // Visits the live forms of every key, as a reference may stand in any list.
        // FDSformSetEntity leaves the length alone, so count holds throughout the inner loop.
        for (uint16_t k = 0; k < pool->keys.size(); ++k) {
            for (FdsValue g = Fds_KeyLiveForms(k, 0); g; g = Fds_KeyLiveForms(k, FdsFormIndex(g) + 1)) {
                int32_t count;
                FDSformEntityPtr(g, &count);
                for (int32_t i = 0; i < count; ++i)
                    if (FDSformGetEntity(g, static_cast<uint16_t>(i)) == form) FDSformSetEntity(g, static_cast<uint16_t>(i), moved);
            }
        }
    }
    // Free the old record without touching what now belongs to the new form.
    FDSformSetPlist(form, 0);
    FDSformClear(form);
    FDSformSetOwner(form, 0);
    // The record joins its key's free list and the old handle may later name a new form, so
    // callers must go on with out.
    FDSformKill(form, 0, 0);
    *out = moved;
    return 0;
}

// The list alternates keys and values: in 5, 40, 7, 12 the key 7 is met at i = 2 and gives 12.
// 0x7FFFFFFF means absent, so a stored value of that size cannot be told from a missing one.
int32_t FDSplistGet(FdsValue form, int32_t key) {
    FdsValue plist = FDSformGetPlist(form);
    if (!FdsIsValue(plist)) return 0x7FFFFFFF;
    int32_t count;
    const FdsValue* list = FDSformEntityPtr(plist, &count);
    for (int32_t i = 0; list && i + 1 < count; i += 2)
        if (FDSintGetValue(list[i]) == key) return FDSintGetValue(list[i + 1]);
    return 0x7FFFFFFF;
}

int FDSplistSet(FdsValue form, int32_t key, int32_t value) {
    FdsValue plist = FDSformGetPlist(form);
    if (!FdsIsValue(plist)) {
        // The list names the form as its owner but hangs on its plist field, not among its
        // entities.
        if (int rc = FDSformCreate(form, FDS_NOKEY, "PLIST", &plist)) return rc;
        FDSformSetPlist(form, plist);
    }
    FdsValue pair[2];
    // Both handles are made before the list pointer is taken. The search below compares handles,
    // where FDSplistGet compares the integers.
    if (int rc = FDSintCreate(key, &pair[0])) return rc;
    if (int rc = FDSintCreate(value, &pair[1])) return rc;
    int32_t count;
    const FdsValue* list = FDSformEntityPtr(plist, &count);
    for (int32_t i = 0; list && i + 1 < count; i += 2)
        if (list[i] == pair[0]) return FDSformSetEntity(plist, static_cast<uint16_t>(i + 1), pair[1]);
    // Key and value go in with one call, so that the pairs stay aligned on even positions.
    return FDSformAddEntities(plist, FDS_LAST, 2, pair);
}

int FDSplistDelete(FdsValue form, int32_t key) {
    FdsValue plist = FDSformGetPlist(form);
    if (!FdsIsValue(plist)) return 0;
    FdsValue k;
    if (int rc = FDSintCreate(key, &k)) return rc;
    int32_t count;
    const FdsValue* list = FDSformEntityPtr(plist, &count);
    // Returns at the first hit, as the deletion shifts the entities under list. A key that is not
    // there counts as success.
    for (int32_t i = 0; list && i + 1 < count; i += 2)
        if (list[i] == k) return FDSformDeleteEntities(plist, static_cast<uint16_t>(i), 2);
    return 0;
}

int FDSplistClear(FdsValue form) {
    FdsValue plist = FDSformGetPlist(form);
    // Only the entities go; the emptied list stays attached and FDSplistSet fills it again.
    return FdsIsValue(plist) ? FDSformClear(plist) : 0;
}

// Copied forms are deep copies owned by the destination.
int FDSformCopyEntities(FdsValue source, uint16_t position, int32_t n, FdsValue destination, uint16_t at) {
    if (n <= 0) return 0;
    // The snapshot also lets source and destination be the same form.
    std::vector<FdsValue> list = copyOfEntities(source);
    // FDS_LAST names the last entity, so it only goes with n = 1: in a list of 5, from is 4 and 4
    // + 2 would pass the end. A range too long is an error and is not cut short.
    int32_t from = position == FDS_LAST ? static_cast<int32_t>(list.size()) - 1 : position;
    if (from < 0 || from + n > static_cast<int32_t>(list.size())) return FDSerror("FDSformCopyEntities", FDS_EBADPOS);
    std::vector<FdsValue> copied(list.begin() + from, list.begin() + from + n);
    for (FdsValue& v : copied) {
        if (FdsKindOf(v) != FDS_FORM) continue;
        if (int rc = FDSformCopy(v, destination, FdsFormKey(v), nullptr, &v)) return rc;
    }
    return FDSformAddEntities(destination, at, n, copied.data());
}
