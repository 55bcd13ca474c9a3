// Address texts: the chain of keywords and positions from the top form down to a value, grown as
// long as the chain is.
#include <cstdio>
#include <string>
#include <vector>

#include "tessel/dml_message.h"
#include "tessel/fds_print.h"
#include "tessel/fds_search.h"

namespace {

// The text of a named form's name: its first string or identifier through first entities.
const char* nameOf(const SemFormTypeDesc* t, FdsValue form) {
    FdsValue name = 0;
    // Accepts a null type, so callers can pass on the result of typeOfForm untested.
    if (!t || t->nameClass != SEM_NAMED || FDSformFirstName(form, &name)) return nullptr;
    return FDSstringGetPtrValue(name);
}

const SemFormTypeDesc* typeOfForm(const ReaderSession& s, FdsValue form) {
    int32_t code;
    return DMLkeyFormType(s, FdsFormKey(form), &code) ? nullptr : Sem_FormType(s, code);
}

// Leaves its parenthesis open for the caller to close. An unknown type shows its keyword between
// question marks, and a named form shows its name in place of the position.
std::string formItem(const ReaderSession& s, FdsValue form, const std::string& prefix) {
    const char* keyword = FDSformGetKeywordPtr(form);
    const SemFormTypeDesc* t = typeOfForm(s, form);
    if (!t) return "(" + prefix + "?" + (keyword ? keyword : "") + "? ";
    if (const char* name = nameOf(t, form))
        return std::string("(") + keyword + " \"" + name + "\" ";
    return "(" + prefix + keyword + " ";
}

// A top form has no owner and gives FDS_LAST, which DMLaddressItem takes as no position to print.
uint16_t positionInOwner(FdsValue form) {
    const FdsValue owner = FDSformGetOwner(form);
    return owner ? FDSformFindEntity(owner, form) : FDS_LAST;
}

} // namespace

// Each item but the bare prefix ends in a space. A point closes its own parenthesis; only a form
// leaves one open.
std::string DMLaddressItem(const ReaderSession& s, FdsValue v, uint16_t position) {
    const std::string prefix = position == FDS_LAST ? "" : "[" + std::to_string(position) + "]";
    switch (FdsKindOf(v)) {
    case FDS_BIGINT:
    case FDS_NEGINT:
    case FDS_POSINT: return prefix + std::to_string(FDSintGetValue(v)) + " ";
    case FDS_STRING: return prefix + "\"" + FDSstringGetPtrValue(v) + "\" ";
    case FDS_IDENT: return prefix + FDSstringGetPtrValue(v) + " ";
    case FDS_REAL: return prefix + Fds_RealText(FDSrealGetValue(v)) + " ";
    case FDS_POINT: {
        int32_t x, y;
        FDSpointGetValue(v, &x, &y);
        return "(" + prefix + "PT " + std::to_string(x) + " " + std::to_string(y) + ") ";
    }
    case FDS_FORM: return formItem(s, v, prefix);
    default: return prefix;
    }
}

int DMLformAddress(const ReaderSession& s, FdsValue value, uint16_t position, std::string* out) {
    out->clear();
    if (FdsKindOf(value) != FDS_FORM) {
        *out = DMLaddressItem(s, value, position);
        return 0;
    }
    // Positions count from 0, so the count itself is already out of range. *out stays empty in
    // that case.
    if (position != FDS_LAST && position >= FDSformGetCount(value)) {
        DMLmessage(reinterpret_cast<void*>(static_cast<uintptr_t>(value)), 0xFFFF, 9770011, 3, std::to_string(position).c_str());
        return 1;
    }
    std::vector<FdsValue> chain;
    // Collected from the value outwards; the cap ends the climb if the owners form a ring.
    for (FdsValue f = value; f && chain.size() < 100000; f = FDSformGetOwner(f)) chain.push_back(f);
    size_t opened = 0;
    // Read backwards, so that the outermost form is printed first.
    for (size_t i = chain.size(); i-- > 0;) {
        *out += DMLaddressItem(s, chain[i], i + 1 == chain.size() ? FDS_LAST : positionInOwner(chain[i]));
        ++opened;
    }
    if (position != FDS_LAST) {
        const FdsValue entity = FDSformGetEntity(value, position);
        *out += DMLaddressItem(s, entity, position);
        // An entity that is a form opened one more parenthesis, which has to be counted.
        if (FdsKindOf(entity) == FDS_FORM) ++opened;
    }
    // Closes what was opened. Position 1 holding 7 in a net named A, inside an unnamed board,
    // gives (board (net "A" [1]7 )).
    out->append(opened, ')');
    return 0;
}

std::string DMLformAddressLong(const ReaderSession& s, FdsValue value) {
    std::string out = "Form Address :- ";
    if (FdsKindOf(value) != FDS_FORM) return out + "Not a Form";
    size_t steps = 0;
    // Runs from the form outwards, the reverse of DMLformAddress: the same net gives net
    // "A"::board 0 after the heading.
    for (FdsValue f = value; f && steps < 100000; f = FDSformGetOwner(f), ++steps) {
        if (steps) out += "::";
        const SemFormTypeDesc* t = typeOfForm(s, f);
        const char* name = nameOf(t, f);
        const uint16_t at = positionInOwner(f);
        // A form without an owner shows 0, the same number as a first entity.
        const int32_t shown = at == FDS_LAST ? 0 : at;
        if (name)
            out += std::string(t->name) + " \"" + name + "\"";
        else
            out += std::string(t ? t->name : "BAD_KEYWORD") + " " + std::to_string(shown);
    }
    return out;
}
