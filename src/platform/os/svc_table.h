#pragma once
// Services tables: how a lower module asks the modules above it for work (a message box, a
// repaint, the section of a later subsystem) without depending on them. The mechanism lives in
// the lowest module so that every module, the platform layers included, can declare its table.
//
// Glossary
//   boundary   a lower module that needs services of modules above it; it declares ONE table.
//   table      a struct derived from SvcTable whose members are Service<Signature> entries; one
//              object per boundary, reached through the boundary's accessor (e.g. Model_Services).
//   provider   the module above that fills an entry at start-up (in the shell's registration).
//   default    what an entry does before a provider fills it. Every entry has one, so a call
//              never tests for null:
//     kSvcRequired  a built module provides it; the default does the neutral thing and reports
//                   "[unregistered] <boundary>.<entry>" once: a wiring fault, which the wiring
//                   test catches (Svc_Unregistered).
//     kSvcStandIn   STAND-IN: the subsystem that provides it is not built yet; the default is the
//                   least behaviour and reports "[stand-in] <what is missing>" once.
//     kSvcOwn       the default is the boundary's own complete behaviour; a module above may
//                   replace it (e.g. the shell's message box in place of a logged line).
//
// Filling: `Model_Services().updateLayerBar = LyrBar_Update;` — assigning null puts the default
// back. Calling: `Model_Services().updateLayerBar(w);`.
//
// Tables are made during static initialisation and live for the program; they hold only
// function pointers and never design state.
#include <cstdint>
#include <string>
#include <vector>

enum SvcKind : uint8_t {
    kSvcRequired,
    kSvcStandIn,
    kSvcOwn,
};

class SvcTable;

// What the wiring check and the reports know of one entry; Service<> adds the function.
class SvcEntry {
public:
    SvcEntry(const SvcEntry&) = delete;
    SvcEntry& operator=(const SvcEntry&) = delete;

    const char* name() const { return name_; }
    SvcKind kind() const { return kind_; }
    bool provided() const { return provided_; }
    const SvcTable& table() const { return table_; }
    // Back to the default (tests).
    virtual void reset() = 0;

    // The function held now, in a form any entry can store and take back (tests that change a
    // table for one case and put it back).
    using AnyFn = void (*)();
    virtual AnyFn held() const = 0;
    virtual void hold(AnyFn fn, bool provided) = 0;

protected:
    // missing: for a stand-in, what is missing ("the text module is not built: ..."); else null.
    SvcEntry(SvcTable& table, const char* name, SvcKind kind, const char* missing);
    ~SvcEntry() = default;

    // The default runs: report it once, unless it is the boundary's own behaviour.
    void noteDefault() const
    {
        if (!provided_ && kind_ != kSvcOwn && !reported_)
            reportDefault();
    }
    void setProvided(bool provided)
    {
        provided_ = provided;
        reported_ = false;
    }

private:
    friend class SvcTable;
    friend void Svc_ForgetReports();
    void reportDefault() const;

    SvcTable& table_;
    const char* name_;
    const char* missing_;
    SvcKind kind_;
    bool provided_ = false;
    mutable bool reported_ = false;
    SvcEntry* next_ = nullptr;
};

class SvcTable {
public:
    explicit SvcTable(const char* boundary);
    SvcTable(const SvcTable&) = delete;
    SvcTable& operator=(const SvcTable&) = delete;

    const char* boundary() const { return boundary_; }
    // Every entry back to its default (tests that fill a table for one case).
    void resetAll();

    // What every entry holds now, and putting it back (tests that change a table for one case).
    struct Saved {
        std::vector<SvcEntry::AnyFn> functions;
        std::vector<bool> provided;
    };
    Saved save() const;
    void restore(const Saved& saved);
    // Entries in declaration order.
    std::vector<const SvcEntry*> entries() const;

protected:
    ~SvcTable() = default;

private:
    friend class SvcEntry;
    friend std::vector<const SvcTable*> Svc_Tables();
    friend void Svc_ResetAllTables();
    void add(SvcEntry* entry);

    const char* boundary_;
    SvcEntry* first_ = nullptr;
    SvcEntry* last_ = nullptr;
    SvcTable* next_ = nullptr;
};

template <class Signature>
class Service;

template <class R, class... A>
class Service<R(A...)> final : public SvcEntry {
public:
    using Fn = R (*)(A...);

    Service(SvcTable& table, const char* name, SvcKind kind, Fn fallback, const char* missing = nullptr)
        : SvcEntry(table, name, kind, missing), fn_(fallback), fallback_(fallback)
    {
    }

    // A provider fills the entry; null puts the default back.
    Service& operator=(Fn fn)
    {
        fn_ = fn ? fn : fallback_;
        setProvided(fn != nullptr);
        return *this;
    }

    R operator()(A... args) const
    {
        noteDefault();
        return fn_(static_cast<A>(args)...);
    }

    // The function the entry calls now (the default when no provider filled it).
    Fn function() const { return fn_; }
    void reset() override { *this = nullptr; }
    AnyFn held() const override { return reinterpret_cast<AnyFn>(fn_); }
    void hold(AnyFn fn, bool provided) override
    {
        fn_ = reinterpret_cast<Fn>(fn);
        setProvided(provided);
    }

private:
    Fn fn_;
    Fn fallback_;
};

// Every table of the program, in the order they were made.
std::vector<const SvcTable*> Svc_Tables();
// "<boundary>.<entry>" of every required entry no provider filled: empty once start-up wired all.
std::vector<std::string> Svc_Unregistered();
// Every entry of every table back to its default (the wiring test starts from nothing).
void Svc_ResetAllTables();

// Writes "[stand-in] <text>" to standard error the first time a text is given, so that a missing
// subsystem is never mistaken for one that did its work.
void Svc_StandIn(const char* text);
// Whether the text was reported (tests), and forgetting what was reported (tests).
bool Svc_StandInReported(const char* text);
void Svc_ForgetReports();
