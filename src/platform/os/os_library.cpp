// Libraries mapped when first needed (os_library.h).
#include "platform/os/os_library.h"

#include <dlfcn.h>

// RTLD_LOCAL keeps the library's symbols from satisfying references in libraries loaded later, so
// its functions are reached only through Os_LibraryFunction.
void* Os_OpenLibrary(const char* file, std::string* error)
{
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library && error) {
        // Reading dlerror also clears it, so the text is fetched once.
        const char* reason = dlerror();
        *error = reason ? reason : "unknown error";
    }
    return library;
}

void* Os_LibraryFunction(void* library, const char* name) { return library ? dlsym(library, name) : nullptr; }

void Os_CloseLibrary(void* library)
{
    if (library)
        dlclose(library);
}
