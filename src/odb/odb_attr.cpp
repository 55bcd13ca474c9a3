/*
 * Reads attribute definitions and attribute values from keyword and value pairs and turns them
 * into typed fields. OdbAttrDefFile makes one OdbAttrDef for each block whose keyword names a
 * kind, and that definition takes the keys inside the block. OdbAttrDictionary joins a system and
 * a user file for lookup by name. OdbAttrValueList resolves each key through the dictionary and
 * parses the value by the definition's kind, so definitions must be loaded before values.
 */
#include "odb/odb_attr.h"

#include <cstdio>

#include "odb/odb_string.h"

namespace {

// A word's place is its bit in the entity mask, for reading and writing alike: LAYER is at place 3
// and has the value 8. Reordering would change the meaning of masks.
const char* const kEntityWords[] = {"JOB", "STEP", "SYMBOL", "LAYER", "STACKUP", "WHEEL", "FEATURE", "COMPONENT"};

// Leaves *out as it was when the value is neither word.
bool yesNo(const std::string& value, bool* out)
{
    if (Odb_EqualsNoCase(value, "YES"))
        *out = true;
    else if (Odb_EqualsNoCase(value, "NO"))
        *out = false;
    else
        return false;
    return true;
}

// Returns false so that it can close an || chain: the report is made only if parsing failed.
bool badWord(OdbStructuredFile& reader)
{
    reader.Report(Odb_Message(kOdbMsgAttr, 2));
    return false;
}

bool emptyList(OdbStructuredFile& reader)
{
    reader.Report(Odb_Message(kOdbMsgAttr, 1));
    return false;
}

} // namespace

// A mask of 65 gives "JOB;FEATURE". A full mask lists all eight words, not ALL.
std::string Odb_EntityText(unsigned entities)
{
    std::string text;
    for (int bit = 0; bit < 8; ++bit) {
        if (entities & (1u << bit)) {
            if (!text.empty())
                text += ';';
            text += kEntityWords[bit];
        }
    }
    return text;
}

// Sets the fields and the matching text keys together so that both agree; an empty prompt gets no
// key.
void OdbAttrDef::Define(const std::string& name, const std::string& prompt, unsigned entities)
{
    name_ = name, prompt_ = prompt, entities_ = entities;
    Set("NAME", name);
    if (!prompt.empty())
        Set("PROMPT", prompt);
    Set("ENTITY", Odb_EntityText(entities));
}

int OdbAttrDef::FindOption(const std::string& text) const
{
    for (size_t i = 0; i < options_.size(); ++i) {
        if (Odb_EqualsNoCase(options_[i], text))
            return static_cast<int>(i);
    }
    return -1;
}

// Adds bits to those already set. An unknown word is reported and makes the result false, but the
// known ones still count: STEP, a bad word and LAYER add 2 and 8.
bool OdbAttrDef::readEntities(OdbStructuredFile& reader, const std::string& value)
{
    bool ok = true, known = false;
    for (std::string_view item : Odb_SplitItems(value)) {
        if (Odb_EqualsNoCase(item, "ALL")) {
            entities_ = 0xFF, known = true;
            continue;
        }
        bool found = false;
        for (int bit = 0; bit < 8; ++bit) {
            if (Odb_EqualsNoCase(item, kEntityWords[bit]))
                entities_ |= 1u << bit, found = known = true;
        }
        if (!found)
            ok = badWord(reader);
    }
    if (!known)
        return emptyList(reader);
    return ok;
}

// `handled` separates a key that is not common from a common key with a bad value; both return
// false, but only the first may go on to readKindKey.
bool OdbAttrDef::readCommon(OdbStructuredFile& reader, const std::string& key, const std::string& value,
                            bool* handled)
{
    *handled = true;
    if (Odb_IsKeyword(key, 66))
        return Odb_ValueText(reader, value, &name_);
    if (Odb_IsKeyword(key, 104))
        return Odb_ValueText(reader, value, &prompt_);
    if (Odb_IsKeyword(key, 34))
        return readEntities(reader, value);
    *handled = false;
    return false;
}

bool OdbAttrDef::readOptions(OdbStructuredFile& reader, const std::string& key, const std::string& value)
{
    std::vector<std::string_view> items = Odb_SplitItems(value);
    if (items.empty())
        return emptyList(reader);
    // A new option list clears all deletion flags.
    if (Odb_IsKeyword(key, 94)) {
        options_.assign(items.begin(), items.end());
        deleted_.assign(items.size(), false);
        return true;
    }
    // Flags match options by position, so the options must be read first. Extra flags are ignored,
    // and options without one keep their value.
    for (size_t i = 0; i < items.size() && i < deleted_.size(); ++i) {
        bool flag = false;
        if (!yesNo(std::string(items[i]), &flag))
            return badWord(reader);
        deleted_[i] = flag;
    }
    return true;
}

// Keys that do not fit the kind leave the switch and are reported as unknown. For limits, text
// accepts keys 59 and 55, while numbers accept 60 and 56.
bool OdbAttrDef::readKindKey(OdbStructuredFile& reader, const std::string& key, const std::string& value)
{
    bool isDef = Odb_IsKeyword(key, 21);
    bool isMin = Odb_IsKeyword(key, 60) || Odb_IsKeyword(key, 59);
    bool isMax = Odb_IsKeyword(key, 56) || Odb_IsKeyword(key, 55);
    switch (kind_) {
    case OdbAttrKind::Boolean:
        if (isDef)
            return yesNo(value, &boolDefault_) || badWord(reader);
        break;
    case OdbAttrKind::Text:
        if (Odb_IsKeyword(key, 59) || Odb_IsKeyword(key, 55)) {
            limits_ = true;
            return Odb_ValueLong(reader, value, Odb_IsKeyword(key, 59) ? &minLong_ : &maxLong_);
        }
        if (isDef)
            return Odb_ValueText(reader, value, &textDefault_);
        break;
    case OdbAttrKind::Option:
        if (Odb_IsKeyword(key, 94) || Odb_IsKeyword(key, 23))
            return readOptions(reader, key, value);
        if (isDef) {
            // The default is looked up among the options read so far, so it must follow them in
            // the file.
            defaultOption_ = FindOption(value);
            return defaultOption_ >= 0 || badWord(reader);
        }
        break;
    case OdbAttrKind::Integer:
    case OdbAttrKind::Float:
        if ((isMin || isMax) && !Odb_IsKeyword(key, 59) && !Odb_IsKeyword(key, 55)) {
            limits_ = true;
            if (kind_ == OdbAttrKind::Integer)
                return Odb_ValueLong(reader, value, isMin ? &minLong_ : &maxLong_);
            return Odb_ValueDouble(reader, value, isMin ? &minDouble_ : &maxDouble_);
        }
        if (isDef && kind_ == OdbAttrKind::Integer)
            return Odb_ValueLong(reader, value, &longDefault_);
        if (isDef)
            return Odb_ValueDouble(reader, value, &doubleDefault_);
        if (kind_ == OdbAttrKind::Float && Odb_IsKeyword(key, 133)) {
            unitsGiven_ = true;
            // The unit is stored as its place in this table, 0 to 2, so the order is part of the
            // meaning of units_.
            static const int kUnitWords[] = {71, 46, 58};
            for (int u = 0; u < 3; ++u) {
                if (Odb_IsKeyword(value, kUnitWords[u]))
                    return units_ = u, true;
            }
            return false;
        }
        break;
    }
    Odb_ReportUnknownKey(reader, key);
    return false;
}

bool OdbAttrDef::ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value)
{
    bool handled = false;
    bool ok = readCommon(reader, key, value, &handled);
    return handled ? ok : readKindKey(reader, key, value);
}

bool OdbAttrDefFile::ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value)
{
    if (Odb_IsKeyword(key, 41))
        return yesNo(value, &forceLib_) || badWord(reader);
    Odb_ReportUnknownKey(reader, key);
    return false;
}

OdbKeyRecord* OdbAttrDefFile::NewChild(OdbStructuredFile& reader, const std::string& keyword)
{
    // Keys outside any named block belong to the file itself.
    if (keyword.empty())
        return this;
    static const struct {
        int id;
        OdbAttrKind kind;
    } kKinds[] = {{9, OdbAttrKind::Boolean}, {126, OdbAttrKind::Text}, {93, OdbAttrKind::Option},
                  {47, OdbAttrKind::Integer}, {40, OdbAttrKind::Float}};
    for (const auto& k : kKinds) {
        if (Odb_IsKeyword(keyword, k.id)) {
            auto* def = new OdbAttrDef(k.kind);
            AppendChild(def);
            return def;
        }
    }
    return OdbKeyFile::NewChild(reader, keyword);
}

const OdbAttrDef* OdbAttrDefFile::Find(const std::string& name) const
{
    for (OdbListNode* node = Children().First(); node; node = node->next()) {
        // Children of other types are skipped; the first definition with the name wins, ignoring
        // case.
        auto* def = dynamic_cast<OdbAttrDef*>(node);
        if (def && Odb_EqualsNoCase(def->Name(), name))
            return def;
    }
    return nullptr;
}

// A leading dot selects the system file, any other name the user file; the other file is not tried
// when the name is missing.
const OdbAttrDef* OdbAttrDictionary::FindDefinition(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    return name[0] == '.' ? system.Find(name) : user.Find(name);
}

// Options are written as their index and floats with six decimals, 1.5 as "1.500000". A value
// without a definition is written as its text.
std::string OdbAttrValue::FormatValue() const
{
    char number[64];
    switch (definition ? definition->Kind() : OdbAttrKind::Text) {
    case OdbAttrKind::Boolean: return boolean ? "YES" : "NO";
    case OdbAttrKind::Option: return std::to_string(option);
    case OdbAttrKind::Integer: return std::to_string(integer);
    case OdbAttrKind::Float: std::snprintf(number, sizeof number, "%f", real); return number;
    default: return this->text;
    }
}

// Differs from FormatValue only for options, which show their word, or nothing when the index is
// out of range.
std::string OdbAttrValue::DisplayText() const
{
    if (definition && definition->Kind() == OdbAttrKind::Option) {
        const auto& options = definition->Options();
        return option >= 0 && static_cast<size_t>(option) < options.size() ? options[static_cast<size_t>(option)] : "";
    }
    return FormatValue();
}

// The stored value points to its definition, so the dictionary must outlive the list. Unknown
// names are reported and not stored.
bool OdbAttrValueList::ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value)
{
    if (!dictionary_)
        return false;
    const OdbAttrDef* def = dictionary_->FindDefinition(key);
    if (!def) {
        reader.Report(Odb_Message(kOdbMsgAttr, 3, key.c_str()));
        return false;
    }
    OdbAttrValue v;
    v.definition = def;
    bool ok = true;
    switch (def->Kind()) {
    case OdbAttrKind::Boolean: ok = yesNo(value, &v.boolean) || badWord(reader); break;
    case OdbAttrKind::Text: v.text = value; break;
    case OdbAttrKind::Option:
        // An unmatched word leaves -1, which DisplayText shows as empty.
        v.option = def->FindOption(value);
        ok = v.option >= 0 || badWord(reader);
        break;
    case OdbAttrKind::Integer: ok = Odb_ValueLong(reader, value, &v.integer); break;
    case OdbAttrKind::Float: ok = Odb_ValueDouble(reader, value, &v.real); break;
    }
    // A value that failed to parse is stored too; only the result tells the caller.
    values_.push_back(std::move(v));
    return ok;
}

// Returns the list even for an unknown keyword, so the keys of that block are still read as
// attributes.
OdbKeyRecord* OdbAttrValueList::NewChild(OdbStructuredFile& reader, const std::string& keyword)
{
    if (!keyword.empty())
        Odb_ReportUnknownKey(reader, keyword);
    return this;
}

void OdbAttrValueList::Clear()
{
    OdbKeyFile::Clear();
    values_.clear();
}

// The first of several values with the name wins. The pointer leads into values_, so do not keep
// it past the next ReadKey or Clear.
const OdbAttrValue* OdbAttrValueList::FindValue(const std::string& name) const
{
    for (const OdbAttrValue& v : values_) {
        if (v.definition && Odb_EqualsNoCase(v.definition->Name(), name))
            return &v;
    }
    return nullptr;
}
