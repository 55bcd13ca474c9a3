#pragma once
// The control ids of the script's input and suspend boxes, for tests and macros that answer them
// through the responder (platform/ui/headless/ui_responder.h).
//
// Input box: caption "INPUT"; the prompt (static kBasInputPromptId), the answer (edit
// kBasInputEditId, at most 511 characters), OK (kIdOk) and Cancel (kIdCancel; also Escape).
// Suspend box: caption "Macro suspended..."; the text (static kBasSuspendTextId), "Resume"
// (kBasSuspendResumeId) and "End Macro" (kBasSuspendEndId). Both are matched by their captions
// while the shell has not registered its own boxes (bas_services.h); an unanswered input box takes
// OK with an empty answer, an unanswered suspend box resumes.
constexpr int kBasInputEditId = 1000;
constexpr int kBasInputPromptId = 1001;
constexpr int kBasSuspendTextId = 2000;
constexpr int kBasSuspendResumeId = 1998;
constexpr int kBasSuspendEndId = 1999;
