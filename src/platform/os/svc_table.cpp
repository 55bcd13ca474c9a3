/*
 * Links tables into one program-wide list and entries into their table's list as each is
 * constructed, so every walk follows construction order. Resetting, saving and the check for
 * unfilled entries all walk these lists. Reports pass through one set of texts, which lets each
 * line out once until the set is cleared.
 */
#include "platform/os/svc_table.h"

#include <cstdio>
#include <set>

namespace {

// Process-wide: the tables are made once each during static initialisation, so the list of them
// is the program's own; it is constant-initialised and so ready before the first table is made.
SvcTable* g_firstTable = nullptr;
SvcTable* g_lastTable = nullptr;

// Process-wide: a missing service is reported once per program run, whichever design is open.
std::set<std::string>& reportedTexts()
{
    // Made on first use, so a report during static initialisation finds it ready.
    static std::set<std::string> texts;
    return texts;
}

bool reportOnce(const std::string& line)
{
    if (!reportedTexts().insert(line).second)
        return false;
    std::fprintf(stderr, "%s\n", line.c_str());
    return true;
}

} // namespace

SvcEntry::SvcEntry(SvcTable& table, const char* name, SvcKind kind, const char* missing)
    : table_(table), name_(name), missing_(missing), kind_(kind)
{
    // Only the base part of the entry exists here, so add may link it but must not call its
    // virtual methods.
    table.add(this);
}

void SvcEntry::reportDefault() const
{
    // The flag spares later calls building the text; the set also silences a second entry with the
    // same text.
    reported_ = true;
    if (kind_ == kSvcStandIn) {
        Svc_StandIn(missing_ ? missing_ : (std::string(table_.boundary()) + "." + name_ + " is not built yet").c_str());
        return;
    }
    reportOnce(std::string("[unregistered] ") + table_.boundary() + "." + name_);
}

SvcTable::SvcTable(const char* boundary) : boundary_(boundary)
{
    if (g_lastTable)
        g_lastTable->next_ = this;
    else
        g_firstTable = this;
    g_lastTable = this;
}

void SvcTable::add(SvcEntry* entry)
{
    if (last_)
        last_->next_ = entry;
    else
        first_ = entry;
    last_ = entry;
}

void SvcTable::resetAll()
{
    for (SvcEntry* e = first_; e; e = e->next_)
        e->reset();
}

SvcTable::Saved SvcTable::save() const
{
    Saved saved;
    for (const SvcEntry* e = first_; e; e = e->next_) {
        saved.functions.push_back(e->held());
        saved.provided.push_back(e->provided());
    }
    return saved;
}

// Matches by position, and each function is cast back to its entry's own type, so saved must come
// from this same table.
void SvcTable::restore(const Saved& saved)
{
    size_t i = 0;
    // hold clears the entry's reported flag, but a line already in the set still stays unprinted.
    for (SvcEntry* e = first_; e && i < saved.functions.size(); e = e->next_, ++i)
        e->hold(saved.functions[i], saved.provided[i]);
}

std::vector<const SvcEntry*> SvcTable::entries() const
{
    std::vector<const SvcEntry*> list;
    for (const SvcEntry* e = first_; e; e = e->next_)
        list.push_back(e);
    return list;
}

std::vector<const SvcTable*> Svc_Tables()
{
    std::vector<const SvcTable*> list;
    for (const SvcTable* t = g_firstTable; t; t = t->next_)
        list.push_back(t);
    return list;
}

std::vector<std::string> Svc_Unregistered()
{
    std::vector<std::string> missing;
    for (const SvcTable* table : Svc_Tables())
        for (const SvcEntry* e : table->entries())
            if (e->kind() == kSvcRequired && !e->provided())
                missing.push_back(std::string(table->boundary()) + "." + e->name());
    return missing;
}

void Svc_ResetAllTables()
{
    for (SvcTable* t = g_firstTable; t; t = t->next_)
        t->resetAll();
}

void Svc_StandIn(const char* text) { reportOnce(std::string("[stand-in] ") + (text ? text : "")); }

bool Svc_StandInReported(const char* text)
{
    // The prefix must match the one Svc_StandIn adds, since the set holds whole lines.
    return reportedTexts().count(std::string("[stand-in] ") + (text ? text : "")) != 0;
}

void Svc_ForgetReports()
{
    reportedTexts().clear();
    // Clearing the set alone would leave entries that already reported silent, because their flag
    // is tested first.
    for (const SvcTable* table : Svc_Tables())
        for (const SvcEntry* e : table->entries())
            e->reported_ = false;
}
