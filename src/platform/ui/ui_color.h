#pragma once
// The system colour chooser: a modal chooser of one colour that also shows, and lets the user
// edit, a row of 16 custom colours. Colours are 0x00BBGGRR values (red in the low byte).
//
// The backend in force shows it: the desktop backend as a real chooser, the headless one through
// the responder (headless/ui_responder.h), which answers from a queued colour answer, else with
// Cancel, logged to standard error. While nobody is there to answer (Ui_IsUnattended) the chooser
// is not shown at all and answers Cancel, so a playing macro never waits for it.
#include <cstdint>

struct UiWindow;

constexpr int kUiCustomColors = 16;

// Shows the chooser owned by `owner`'s top-level window (null: no owner), which is disabled while
// it is shown. `initial` is the colour chosen when it opens; `caption` (null: the backend's own
// title) says what the colour is for. Returns 1 for OK, with `custom` holding the custom colours as
// the user left them and `*chosen` (when given) the colour picked in the chooser itself; 0 for
// Cancel or a null `custom`, with `custom` and `*chosen` untouched. Answers are cut to 24 bits.
int Ui_ChooseColor(UiWindow* owner, uint32_t initial, uint32_t custom[kUiCustomColors], const char* caption = nullptr,
                   uint32_t* chosen = nullptr);
