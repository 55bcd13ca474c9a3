/*
 * Formats a catalogue text with the caller's arguments and returns the report box's answer.
 */
#pragma once
#include "core/str_text.h"

template <class... Args>
int Msg_ReportMessage(int severity, int module, int number, Args... args)
{
    int helpId = 0;
    const char* text = nullptr;
    char buffer[kMsgBufferSize];
    /* A number absent from an open catalogue warns here first; kMsgNotAvailable is then reported
       too. */
    Msg_Prepare(module, number, &helpId, &text);
    Str_FormatChecked(buffer, sizeof buffer, text, args...);
    return Msg_Report(buffer, severity, helpId);
}
