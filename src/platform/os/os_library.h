#pragma once
// Libraries mapped when first needed. A library that only some work uses (archives, fonts,
// pictures) and that the program named in its own file would be mapped, relocated and bound at
// every start, with everything it pulls in, even by a batch run that never calls it.
//
// A library is looked for by its versioned name the way the dynamic linker looks for one the
// program names (never in the working folder), resolved whole when it is mapped, and never
// unmapped once its table is filled.
#include <string>

// Null, with *error set to the loader's reason, when the library cannot be mapped.
void* Os_OpenLibrary(const char* file, std::string* error);
// The function of that name in a mapped library; null when it has none.
void* Os_LibraryFunction(void* library, const char* name);
void Os_CloseLibrary(void* library);

// Maps the library and fills the table through fill(library, table), which answers the name of
// the first function the library lacks (null when it has them all). False with *error set to the
// loader's reason or the missing function's name; the library is then unmapped again.
template <class Table, class Fill>
bool Os_MapLibrary(const char* file, Table* table, Fill fill, std::string* error)
{
    void* library = Os_OpenLibrary(file, error);
    if (!library)
        return false;
    if (const char* missing = fill(library, table)) {
        *error = missing;
        *table = Table {};
        Os_CloseLibrary(library);
        return false;
    }
    return true;
}

// The body of a fill function over a list macro X(name): each member of the table named after the
// function it holds.
#define TRAZEL_OS_LIBRARY_MEMBER(name) decltype(&::name) name = nullptr;
#define TRAZEL_OS_LIBRARY_RESOLVE(name)                                                                                \
    table->name = reinterpret_cast<decltype(table->name)>(Os_LibraryFunction(library, #name));                        \
    if (!table->name)                                                                                                  \
        return #name;
