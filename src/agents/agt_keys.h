#pragma once
// The key vocabulary of the settings and job files: one row per key in the order the files are
// written, each saying where its value comes from when written and where it goes when read.
#include <cstdint>
#include <span>

enum class AgtKeyKind : uint8_t {
    MainText,        // a main-form text box
    MainCheck,       // a main-form check box, written "0" or "1"
    MainChoice,      // a main-form option group, written as its option number
    Units,           // "MIL", "INCH", "MM"
    Precision,       // the precision captions, read as numbers
    PanelText,       // written from the combo box, read into the plain text box
    MainList,        // settings: one line per entry; job: the combo's text; read: AddItemIfNew
    MainListDefault, // settings only: the combo's text
    HeldText,        // held; read also into an option form's text box (if any)
    HeldCheck,       // held; read also into an option form's check box
    HeldChoice,      // held; read also into an option form's option group
    HeldList,        // held; settings: one line per entry of the option form's combo; read: AddItemIfNew
    HeldListDefault, // settings only; held under `other`; read: the option form's combo text
    BoardThickness,  // "CopAThick": held; the option form shows the main board thickness if it has one
    ReadText,        // read only: a main-form text box
    ReadHeld,        // read only: held
};

struct AgtKeyRow {
    const char* section; // null for the read-only keys
    const char* key;
    AgtKeyKind kind;
    const char* control = nullptr;
    const char* other = nullptr; // PanelText: the combo; HeldListDefault: the held key
    int firstOption = 1;         // choices: the number of option 0
    int optionCount = 0;
    bool checksOnly = false;     // a check section's key (Rulora only)
};

std::span<const AgtKeyRow> Agt_KeyRows();
// The row of a key (exact, case included); null for a key no row has.
const AgtKeyRow* Agt_FindKey(const char* key, bool withChecks);
