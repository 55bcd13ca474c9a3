// Script variables: scalars made on first use, arrays made by DIM.
//
// A stored name always ends in its type suffix: '%' long, '#' double, '$' string. A name without
// one takes the default type of its first letter (DEFINT, DEFREAL, DEFSTRING; long when none), so
// "count" and "count%" are one variable. Stored names hold at most 31 characters: a longer name
// keeps its first 30 characters and the suffix. Names compare without regard to letter case.
#include <cstring>
#include <new>

#include "script/internal/bas_state.h"

namespace {

char suffixOf(int type) { return type == kBasDouble ? '#' : type == kBasString ? '$' : '%'; }

int typeOfSuffix(char c) { return c == '#' ? kBasDouble : c == '$' ? kBasString : c == '%' ? kBasLong : -1; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string keyOf(const char* name)
{
    std::string key(name);
    for (char& c : key)
        c = lower(c);
    return key;
}

BasVar* findVar(BasInterp* s, const char* name)
{
    auto it = s->vars.find(keyOf(name));
    return it == s->vars.end() ? nullptr : &it->second;
}

BasVar* newVar(BasInterp* s, const BasVarRef* ref)
{
    try {
        BasVar& var = s->vars[keyOf(ref->name)];
        std::memcpy(var.name, ref->name, sizeof var.name);
        var.type = ref->type;
        var.dims = 0;
        var.count = 1;
        if (ref->type == kBasString)
            Bas_SetString(&var.scalar, "");
        else if (ref->type == kBasDouble)
            Bas_SetDouble(&var.scalar, 0.0);
        else
            Bas_SetLong(&var.scalar, 0);
        return &var;
    } catch (const std::bad_alloc&) {
        Bas_RaiseError(s, 38);
    }
}

// The element index of a reference's subscripts, or raises error 36.
int32_t elementOf(BasInterp* s, const BasVar* var, const BasVarRef* ref)
{
    if (ref->count != var->dims)
        Bas_RaiseError(s, 36);
    int64_t index = 0;
    for (int i = 0; i < var->dims; ++i) {
        int32_t sub = ref->subs[i];
        if (sub < var->lower[i] || sub > var->upper[i])
            Bas_RaiseError(s, 36);
        index += static_cast<int64_t>(sub - var->lower[i]) * var->stride[i];
    }
    return static_cast<int32_t>(index);
}

// The variable of a reference: an existing one of the same stored name (error 54 when its type
// differs), else a new scalar; subscripts on an unknown or scalar name, or none on an array,
// raise error 36.
BasVar* resolve(BasInterp* s, const BasVarRef* ref)
{
    BasVar* var = findVar(s, ref->name);
    if (!var) {
        if (ref->count > 0)
            Bas_RaiseError(s, 36);
        var = newVar(s, ref);
    }
    if (var->type != ref->type)
        Bas_RaiseError(s, 54);
    if ((var->dims == 0) != (ref->count == 0))
        Bas_RaiseError(s, 36);
    return var;
}

} // namespace

int Bas_VarType(const BasInterp* s, const char* name)
{
    size_t length = std::strlen(name);
    if (length > 0) {
        int type = typeOfSuffix(name[length - 1]);
        if (type >= 0)
            return type;
    }
    char first = lower(name[0]);
    if (first >= 'a' && first <= 'z' && s->letterDefault[first - 'a'] >= 0)
        return s->letterDefault[first - 'a'];
    return kBasLong;
}

void Bas_MakeRef(const BasInterp* s, const char* name, BasVarRef* ref)
{
    ref->type = Bas_VarType(s, name);
    ref->count = 0;
    size_t length = std::strlen(name);
    bool suffixed = length > 0 && typeOfSuffix(name[length - 1]) >= 0;
    size_t base = suffixed ? length - 1 : length;
    if (base > kBasNameSize - 2)
        base = kBasNameSize - 2;
    for (size_t i = 0; i < base; ++i)
        ref->name[i] = lower(name[i]);
    ref->name[base] = suffixOf(ref->type);
    ref->name[base + 1] = '\0';
}

int Bas_ParseSubscripts(BasInterp* s, BasVarRef* ref)
{
    ref->count = 0;
    Bas_NextToken(s);
    if (!Bas_IsDelim(s, '(')) {
        Bas_PutBack(s);
        return 0;
    }
    for (;;) {
        BasValue v {};
        if (Bas_EvalExpr(s, &v) == kBasString)
            Bas_RaiseError(s, 15);
        Bas_ConvertValue(kBasLong, &v);
        if (ref->count == kBasMaxSubscripts) // no array has that many dimensions
            Bas_RaiseError(s, 36);
        ref->subs[ref->count++] = v.l;
        Bas_NextToken(s);
        if (Bas_IsDelim(s, ')'))
            return ref->count;
        if (!Bas_IsDelim(s, ','))
            Bas_RaiseError(s, 1);
    }
}

void Bas_ParseVarRef(BasInterp* s, BasVarRef* ref)
{
    Bas_NextToken(s);
    if (s->tok.cls != kTokName)
        Bas_RaiseError(s, 4);
    Bas_MakeRef(s, s->tok.text, ref);
    Bas_ParseSubscripts(s, ref);
}

int Bas_ReadVar(BasInterp* s, const BasVarRef* ref, BasValue* value)
{
    BasVar* var = resolve(s, ref);
    if (var->dims == 0) {
        *value = var->scalar;
        return value->type;
    }
    int32_t at = elementOf(s, var, ref);
    if (var->type == kBasString)
        Bas_SetString(value, var->texts[static_cast<size_t>(at)].c_str());
    else if (var->type == kBasDouble)
        Bas_SetDouble(value, var->numbers[static_cast<size_t>(at)]);
    else
        Bas_SetLong(value, static_cast<int32_t>(var->numbers[static_cast<size_t>(at)]));
    return value->type;
}

void Bas_WriteVar(BasInterp* s, const BasVarRef* ref, const BasValue* value)
{
    BasVar* var = resolve(s, ref);
    BasValue v = *value;
    Bas_ConvertValue(var->type, &v);
    if (var->dims == 0) {
        var->scalar = v;
        return;
    }
    size_t at = static_cast<size_t>(elementOf(s, var, ref));
    try {
        if (var->type == kBasString)
            var->texts[at] = v.s;
        else
            var->numbers[at] = var->type == kBasDouble ? v.d : v.l;
    } catch (const std::bad_alloc&) {
        Bas_RaiseError(s, 38);
    }
}

void Bas_DimArray(BasInterp* s, const char* name, int dims, const int32_t* lower, const int32_t* upper)
{
    BasVarRef ref {};
    Bas_MakeRef(s, name, &ref);
    if (findVar(s, ref.name))
        Bas_RaiseError(s, 53);
    int64_t count = 1;
    for (int i = dims - 1; i >= 0; --i) {
        int64_t extent = static_cast<int64_t>(upper[i]) - lower[i] + 1;
        count *= extent;
        if (count > kBasMaxArrayElements)
            Bas_RaiseError(s, 38);
    }
    BasVar* var = newVar(s, &ref);
    var->dims = dims;
    var->count = static_cast<int32_t>(count);
    int64_t stride = 1;
    for (int i = dims - 1; i >= 0; --i) {
        var->lower[i] = lower[i];
        var->upper[i] = upper[i];
        var->stride[i] = static_cast<int32_t>(stride);
        stride *= static_cast<int64_t>(upper[i]) - lower[i] + 1;
    }
    try {
        if (ref.type == kBasString)
            var->texts.assign(static_cast<size_t>(count), std::string());
        else
            var->numbers.assign(static_cast<size_t>(count), 0.0);
    } catch (const std::bad_alloc&) {
        s->vars.erase(keyOf(ref.name));
        Bas_RaiseError(s, 38);
    }
}
