#pragma once
// Names and texts of an ODB++ product model: legal entity names (the only names that may become
// parts of a path), the ";"-separated item lists of attribute values, and the dynamic texts
// ("$$date", "$$job", "$$<attribute>") that text features carry.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kOdbNameMax = 64;

// 1 to 64 characters, each an ASCII letter, a digit or one of "-_.+".
bool Odb_IsLegalName(std::string_view text);
// Every character that may not stand in a name becomes "_".
void Odb_MakeLegalName(std::string& text);
// Makes `name` legal and different (case ignored) from every name in `taken`: cut to 60 when
// longer than 64, illegal characters replaced, then "_1", "_2", ... until it is free.
void Odb_MakeLegalUnique(std::string& name, const std::vector<std::string>& taken);
// Whole-text comparison with case ignored (ASCII).
bool Odb_EqualsNoCase(std::string_view a, std::string_view b);

// The items of a ";"-separated text, taken as they stand: "a;;b;" has the items "a", "", "b" and
// ""; an empty text has none.
std::vector<std::string_view> Odb_SplitItems(std::string_view text);
int Odb_CountItems(std::string_view text);

// What a dynamic text expands from. attribute answers the text of the named attribute from the
// layer, step or job (false when none of them has it).
struct OdbDynamicContext {
    std::string job, step, layer;
    double xInch = 0, yInch = 0;
    int decimals = 4;
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0;
    std::function<bool(std::string_view name, std::string* text)> attribute;
};

// The local time now into the context's date fields.
void Odb_SetNow(OdbDynamicContext& context);
// The text with every dynamic text replaced by its expansion.
std::string Odb_ExpandDynamicText(std::string_view text, const OdbDynamicContext& context);
