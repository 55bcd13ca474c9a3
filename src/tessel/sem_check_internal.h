#pragma once
// What the semantic checks share: the read of one member with its status traced under the check's
// source unit and line, the counted reports, and the standard reference tests that most checks
// apply to each object of their list.
#include <cstdint>

#include "tessel/addr_ids.h"
#include "tessel/addr_query.h"

constexpr const char* SEM_UNIT0 = "semantic0";
constexpr const char* SEM_UNIT1 = "semantic1";

inline FdsValue Sem_Read(AddrQuery& q, const char* type, FdsValue form, const char* member, int line,
                         uint16_t* position = nullptr) {
    return Addr_NamedMember(q, type, form, member, SEM_UNIT0, line, position);
}
// The name a reference form holds (its fixed member): reference form of the object, then name.
FdsValue Sem_ReadRefName(AddrQuery& q, const char* type, FdsValue object, const char* refType, const char* nameType,
                         int line);
// The number of direct members of a form type (0 for a form 0), its status traced.
uint16_t Sem_CountOf(AddrQuery& q, FdsValue form, const char* type, int line);

// Report without argument and count.
void Sem_Error(AddrQuery& q, int32_t id);
void Sem_Warning(AddrQuery& q, int32_t id);

using SemLookup = int (*)(AddrQuery& q, FdsValue name);
using SemNamedReport = void (*)(AddrQuery& q, FdsValue object, int32_t id);

enum SemRefKind : int {
    SEM_REF_LAYER, SEM_REF_FONT, SEM_REF_UNIT, SEM_REF_SYMBOL, SEM_REF_TEXTSTYLE, SEM_REF_GROUP, SEM_REF_SIGNAL,
    SEM_REF_PARTIALPP, SEM_REF_SUBCIRCUITGROUP, SEM_REF_DIMREF, SEM_REF_CHECKINGERRORS, SEM_REF_END
};
// One reference test: its message, for DIMREF the end member and the resolver's warning, and a
// report that names the object (null: no argument).
struct SemRefTest {
    SemRefKind kind;
    int32_t id = 0;
    const char* member = nullptr;
    int32_t warning = 0;
    SemNamedReport named = nullptr;
};
// The tests in order on one object of the type; the reads take lines from the first line up.
void Sem_RunRefTests(AddrQuery& q, const char* type, FdsValue object, const SemRefTest* tests, int line);
// Each member of a DESIGN list, in list order.
void Sem_ForEachOfDesign(AddrQuery& q, const char* type, int line, void (*each)(AddrQuery& q, FdsValue object));

// The read of a member traced under the second source unit.
inline FdsValue Sem_Read1(AddrQuery& q, const char* type, FdsValue form, const char* member, int line,
                          uint16_t* position = nullptr) {
    return Addr_NamedMember(q, type, form, member, SEM_UNIT1, line, position);
}
// 1 when the value is a form of the named type.
bool Sem_IsForm(AddrQuery& q, const char* type, FdsValue value);
// The first member of the type in the container whose name is the identifier, else 0.
FdsValue Sem_FindNamed(AddrQuery& q, const char* containerType, FdsValue container, const char* type, FdsValue name,
                       const char* unit, int line);
// The text of an object's NAME form; empty when it has none.
const char* Sem_NameText(AddrQuery& q, const char* type, FdsValue object, int line);

// The messages of the subcircuit agreement of a part or package alternate with its package.
struct SemFit {
    int32_t notFound, packageNot, objectNot;
};
// Looks the package of the PACKREF up (held by the object, or by its PARTDESC) and compares the
// subcircuit flags; reports through the named report and counts. The package, or 0.
FdsValue Sem_CheckSubcircuitFit(AddrQuery& q, const char* type, FdsValue object, FdsValue packRefOwner,
                                const SemFit& fit, SemNamedReport report, int line);
// Each member of a list of the owner, in list order, its reads traced under the second source unit.
template <typename Each>
void Sem_ForEach1(AddrQuery& q, const char* type, FdsValue owner, const char* member, int line, Each each) {
    for (uint16_t at = 0;; ++at) {
        const FdsValue object = Sem_Read1(q, type, owner, member, line, &at);
        if (!object) return;
        each(object);
    }
}
