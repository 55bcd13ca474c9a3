#pragma once
// The headless backend keeps a record of every box shown until it is cleared (the tests read it).
// A harness clears it at the end of each input: grown from input to input, it made libFuzzer look
// for leaks after nearly every input that showed a box, which was most of such a target's time.
#include "platform/ui/headless/ui_responder.h"

struct FuzzClearBoxes {
    FuzzClearBoxes() = default;
    ~FuzzClearBoxes() { UiResponder_Clear(); }
    FuzzClearBoxes(const FuzzClearBoxes&) = delete;
    FuzzClearBoxes& operator=(const FuzzClearBoxes&) = delete;
};
