// Making value handles and forms from plain values by the schema.
#include <cctype>
#include <string>
#include <vector>

#include "tessel/dml_check.h"
#include "tessel/dml_message.h"
#include "tessel/fds_search.h"
#include "tessel/sem_attr.h"

namespace {

void note(FdsValue object, int32_t id, int severity, const char* a = nullptr) {
    DMLmessage(reinterpret_cast<void*>(static_cast<uintptr_t>(object)), 0xFFFF, id, severity, a);
}

bool plainName(const char* t) {
    for (; *t; ++t)
        if (!isalnum(static_cast<unsigned char>(*t)) && *t != '_') return false;
    return true;
}

void fold(char* t, int32_t mode) {
    for (; mode && *t; ++t) {
        const unsigned char c = static_cast<unsigned char>(*t);
        if (mode == 1 && c >= 'a' && c <= 'z') *t = static_cast<char>(c - 'a' + 'A');
        else if (mode != 1 && c >= 'A' && c <= 'Z') *t = static_cast<char>(c - 'A' + 'a');
    }
}

int identValue(const ReaderSession& s, char* text, FdsValue* out) {
    if (!text) return 1;
    if (s.options.ampNames && !plainName(text)) {
        note(0, 9770005, 3, text);
        return 1;
    }
    fold(text, s.options.caseFolding);
    return FDSidentCreate(text, out) ? 1 : 0;
}

int makeByKind(const ReaderSession& s, int32_t kind, FdsValue* out, const SemPlain& plain) {
    switch (kind) {
    case SEM_K_POINT: return FDSpointCreate(plain.x, plain.y, out) ? 1 : 0;
    case SEM_K_REAL: return FDSrealCreate(plain.real, out) ? 1 : 0;
    case SEM_K_INT: return FDSintCreate(plain.integer, out) ? 1 : 0;
    case SEM_K_STRING: return plain.text && !FDSstringCreate(plain.text, out) ? 0 : 1;
    case SEM_K_IDENT: return identValue(s, plain.text, out);
    default: return 0;
    }
}

} // namespace

int Sem_MakeValue(ReaderSession& s, int32_t valueType, FdsValue* out, const SemPlain& plain) {
    *out = 0;
    int32_t row;
    int rc = DMLvalueTypeDesc(s, valueType, &row);
    FdsValue made = 0;
    if (!rc) {
        const SemValueTypeDesc& vt = s.tables->valueTypes[row];
        rc = makeByKind(s, vt.kind, &made, plain);
        if (!rc && s.checkValues && vt.domain != SEM_NO_DOMAIN)
            rc = DMLcheckDomain(s, vt.domain, made, 1) == DML_MISFIT ? 1 : 0;
    }
    if (rc) {
        note(0, 9770026, 0);
        return 1;
    }
    *out = made;
    return 0;
}

int Sem_CopyHandles(int32_t count, const FdsValue* const* values, FdsValue* out) {
    const uint16_t n = static_cast<uint16_t>(count);
    for (uint16_t i = 0; i < n; ++i) out[i] = *values[i];
    return 0;
}

int Sem_CreateForm(ReaderSession& s, int32_t formType, FdsValue* out, const FdsValue* const* values, int32_t count) {
    *out = 0;
    const SemFormTypeDesc* t = Sem_FormType(s, formType);
    int rc = !t || count != t->count[0] ? 1 : 0;
    for (int32_t i = 0; !rc && s.checkValues && i < count; ++i) {
        const SemAttrDesc& d = *Sem_Descriptor(s, SEM_REQUIRED, t->first[0] + i);
        if (DMLcheckType(s, d, *values[i], 0, DML_WITH_DOMAIN) == DML_MISFIT) {
            note(*values[i], 9770004, 3, std::to_string(i).c_str());
            rc = 1;
        }
    }
    for (int32_t i = 0; !rc && i < count; ++i) rc = DMLcheckDetached(*values[i]);
    FdsValue form = 0;
    if (!rc) rc = FDSformCreate(0, Sem_FormTypeKey(s, formType), nullptr, &form) ? 1 : 0;
    std::vector<FdsValue> handles(static_cast<size_t>(count));
    if (!rc && count > 0) {
        Sem_CopyHandles(count, values, handles.data());
        rc = FDSformAddEntities(form, FDS_LAST, count, handles.data()) ? 1 : 0;
    }
    for (int32_t i = 0; !rc && i < count; ++i)
        if (FdsKindOf(handles[i]) == FDS_FORM) rc = FDSformSetOwner(handles[i], form) ? 1 : 0;
    if (rc) {
        if (form) FDSformKill(form, 0, 1);
        note(0, 9770025, 0);
        return 1;
    }
    *out = form;
    return 0;
}

int Sem_FindAncestor(ReaderSession& s, FdsValue object, int32_t formType, FdsValue* out) {
    *out = 0;
    if (DMLcheckForm(object, DML_FORM, 0, nullptr)) return 1;
    *out = FDSformAncestor(object, Sem_FormTypeKey(s, formType), 0, nullptr);
    return 0;
}
