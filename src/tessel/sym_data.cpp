// Finding a named member (figure, label or text) of a symbol's data form.
#include "tessel/sem_attr.h"

namespace {

const char* const kMemberTypes[] = {"SYMFIG", "SYMLABEL", "SYMTEXT"};

int32_t code(const ReaderSession& s, const char* name) {
    int32_t c = -1;
    DMLformTypeCode(s, name, &c);
    return c;
}

// The name of a member of one of the three types, or 0.
FdsValue memberName(ReaderSession& s, FdsValue member) {
    for (const char* type : kMemberTypes) {
        const int32_t c = code(s, type);
        if (!Util_IsFormType(s, c, member)) continue;
        FdsValue name = 0;
        // The name is taken from the type's first required attribute, whose descriptor row is
        // first[0]. A failed read gives 0.
        const int rc = Sem_GetAttribute(s, c, member, SEM_REQUIRED, Sem_FormType(s, c)->first[0], &name, nullptr, nullptr);
        return Sem_CheckStatus(s, rc, "symdatref0", __LINE__) ? 0 : name;
    }
    return 0;
}

} // namespace

// The result is 0 whether or not a member was found; callers must test *member, which stays 0 when
// there is none. SEM_QUERY_FAILED means a read or count failed.
int Sym_FindDataRef(ReaderSession& s, FdsValue data, FdsValue name, FdsValue* member, uint16_t* position) {
    *member = 0;
    *position = FDS_LAST;
    const int32_t type = code(s, "SYMDATA");
    int32_t members = 0;
    for (const char* t : kMemberTypes) {
        uint16_t n = 0;
        // The total over the three types limits the loop below.
        if (Sem_CheckStatus(s, Util_CountMembers(s, data, code(s, t), &n), "symdatref0", __LINE__)) return SEM_QUERY_FAILED;
        members += n;
    }
    const int32_t id = Sem_FormType(s, type)->first[3];
    uint16_t at = 0;
    for (int32_t tries = 0; tries < members; ++tries) {
        FdsValue v = 0;
        const int rc = Sem_GetAttribute(s, type, data, SEM_ZERO_OR_MORE, id, &v, nullptr, &at);
        if (Sem_CheckStatus(s, rc, "symdatref0", __LINE__)) return SEM_QUERY_FAILED;
        if (!v) break;
        // Names are compared as handles, not as text.
        if (memberName(s, v) == name) {
            *member = v;
            *position = at;
            return 0;
        }
        // Steps past the member just read, so the next read goes on from there.
        ++at;
    }
    return 0;
}
