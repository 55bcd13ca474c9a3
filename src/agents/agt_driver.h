#pragma once
// A headless driver for the agents: message boxes and file dialogs answered from queues, every
// question logged. Tests and batch runs drive a session through it.
#include <deque>
#include <string>
#include <vector>

#include "agents/agt_session.h"

struct AgtDriver {
    std::deque<AgtAnswer> answers;  // the next message boxes' answers; empty: the box's first button
    std::deque<std::string> files;  // the next file dialogs' choices; "" or none: cancelled
    std::vector<std::string> shown; // every message box's text, in order
    int fileDialogs = 0;            // how many file dialogs were shown
    std::vector<std::string> presets; // each file dialog's preset file name, in order
    std::vector<std::string> filters; // each file dialog's filter, in order
};

// The view that answers through the driver.
AgtUi Agt_DriverUi(AgtDriver* driver);
