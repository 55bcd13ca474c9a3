#pragma once
// Rulora's check option forms: one small form per check, opened from its button on the main form,
// holding the check's parameters. OK stores the controls into the job values and writes the
// settings file, so they become the next start's defaults; Cancel only goes back. The forms'
// controls live in the session's `checks` form (their names do not repeat across forms).
#include <initializer_list>
#include <span>
#include <string>

#include "agents/agt_session.h"

// One control of an option form, in the order OK reads them. Its kind and control name come from
// the key's row of the settings files (agt_keys.h).
struct AgtCheckControl {
    const char* key;
    const char* caption;             // a check box's, a field's label or an option group's frame
    const char* unitLabel = nullptr; // the label beside a field that names the job's unit
    std::initializer_list<const char*> options = {}; // an option group's captions
    bool beside = false; // a field that stands right of the control before it, on its line
};

// A row of column headings above the control of the key: a title with the label that names the
// job's unit, and the headings of the value and filter columns (null: none).
struct AgtColumnHeads {
    const char* beforeKey;
    const char* title;
    const char* unitLabel;
    const char* valueHead;
    const char* filterHead;
};

struct AgtCheckForm {
    const char* name;    // "frmAcid"
    const char* button;  // the main form's button that opens it
    const char* caption;
    std::initializer_list<AgtCheckControl> controls;
    const char* note = nullptr;
    std::initializer_list<AgtColumnHeads> heads = {};
};

std::span<const AgtCheckForm> Agt_CheckForms();
// The form that the main form's button opens; null for none.
const AgtCheckForm* Agt_CheckFormOf(const std::string& button);
// The form of that name; null for none.
const AgtCheckForm* Agt_CheckFormNamed(const std::string& name);

// The forms' controls as they stand before any value is loaded.
void Agt_LoadCheckForms(AgtSession& s);
// The main form's button: the form shows (activated) and the main form hides.
void Agt_OpenCheckForm(AgtSession& s, const std::string& button);
// Activate: the unit labels from the job's unit.
void Agt_ActivateCheckForm(AgtSession& s, const AgtCheckForm& form);
void Agt_CheckFormOk(AgtSession& s);
void Agt_CheckFormCancel(AgtSession& s);
