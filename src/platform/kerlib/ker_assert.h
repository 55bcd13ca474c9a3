#pragma once
// The base library's report of a broken invariant, and its exception.
//
// SSM_AssertFailed is for invariants only, never for validating input. It hands the report to the
// installed handler and answers what the handler answers: 0 means "stop here" (the caller then
// calls SSM_Throw), nonzero "go on as the caller's contract says". The default handler writes one
// line to standard error and answers 0. Geodra reports with kind 2.
//
// SSM_Throw raises SYS_Exception. The exception belongs to the library's contract with its direct
// caller, which catches it at its own entry: it never travels further.
#include <cstdint>
#include <exception>

class SYS_Exception : public std::exception {
public:
    explicit SYS_Exception(const char* message = nullptr);
    const char* what() const noexcept override { return message_; }
    const char* GetMessage() const { return message_; }

private:
    char message_[256];
};

using SSM_AssertHandler = int (*)(const char* message, const char* source, int line, int kind, int32_t value);

// Installs a handler (null: the default one) and returns the one it replaces.
SSM_AssertHandler SSM_SetAssertHandler(SSM_AssertHandler handler);

int SSM_AssertFailed(const char* message, const char* source, int line, int kind, int32_t value = 0);

// Raises SYS_Exception with the message of the last failed check.
[[noreturn]] void SSM_Throw();
// Raises SYS_Exception with the given message.
[[noreturn]] void SSM_Throw(const char* message);
