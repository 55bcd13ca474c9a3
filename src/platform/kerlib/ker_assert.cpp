#include "platform/kerlib/ker_assert.h"

#include <cstdio>

namespace {

// Process-wide: the text of the assertion being thrown, kept alive for the exception that carries it.
char g_lastMessage[256] = "";

int defaultHandler(const char* message, const char* source, int line, int kind, int32_t value)
{
    std::fprintf(stderr, "assertion failed: %s (%s:%d, kind %d, value %d)\n", message ? message : "",
                 source ? source : "", line, kind, static_cast<int>(value));
    return 0;
}

// Process-wide: the assertion handler of the program; tests replace it to see assertions.
SSM_AssertHandler g_handler = defaultHandler;

void copyMessage(char* out, size_t size, const char* message)
{
    std::snprintf(out, size, "%s", message ? message : "");
}

} // namespace

SYS_Exception::SYS_Exception(const char* message)
{
    copyMessage(message_, sizeof message_, message);
}

SSM_AssertHandler SSM_SetAssertHandler(SSM_AssertHandler handler)
{
    SSM_AssertHandler previous = g_handler;
    g_handler = handler ? handler : defaultHandler;
    return previous;
}

int SSM_AssertFailed(const char* message, const char* source, int line, int kind, int32_t value)
{
    copyMessage(g_lastMessage, sizeof g_lastMessage, message);
    return g_handler(message, source, line, kind, value);
}

void SSM_Throw()
{
    throw SYS_Exception(g_lastMessage);
}

void SSM_Throw(const char* message)
{
    throw SYS_Exception(message);
}
