/*
 * Maps shared libraries by file name through Os_MapLibrary, which lets a fill function look up
 * each function and store it in a table. The tests follow the successful path, a library that
 * cannot be found and a function that is lacking, and check the error text, the table and whether
 * the library stays mapped.
 */
#include "platform/os/os_library.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The leading :: is needed because each member bears the name of the function whose type it takes.
struct MathTable {
    decltype(&::cos) cos = nullptr;
    decltype(&::sin) sin = nullptr;
};

// A fill function returns null on success or the name of the function it could not find. The macro
// is given nothing but that name, so the parameters must be called library and table.
const char* fillBoth(void* library, MathTable* table)
{
    TRAZEL_OS_LIBRARY_RESOLVE(cos)
    TRAZEL_OS_LIBRARY_RESOLVE(sin)
    return nullptr;
}

// The second entry asks for a function the library lacks.
const char* fillWithMissing(void* library, MathTable* table)
{
    // cos is stored before the lookup that fails, so the table is half filled when this function
    // reports the failure.
    TRAZEL_OS_LIBRARY_RESOLVE(cos)
    table->sin = reinterpret_cast<decltype(table->sin)>(Os_LibraryFunction(library, "trazel_no_such_function"));
    return table->sin ? nullptr : "trazel_no_such_function";
}

TEST(MapLibrary, FillsEveryFunctionOfAMappedLibrary)
{
    MathTable table;
    std::string error;
    ASSERT_TRUE(Os_MapLibrary("libm.so.6", &table, fillBoth, &error)) << error;
    ASSERT_NE(table.cos, nullptr);
    ASSERT_NE(table.sin, nullptr);
    EXPECT_EQ(table.cos(0.0), 1.0);
    EXPECT_EQ(table.sin(0.0), 0.0);
}

TEST(MapLibrary, MissingLibraryGivesTheLoadersReasonAndAnEmptyTable)
{
    MathTable table;
    std::string error;
    EXPECT_FALSE(Os_MapLibrary("libtrazel-not-installed.so.0", &table, fillBoth, &error));
    EXPECT_NE(error.find("libtrazel-not-installed.so.0"), std::string::npos) << error;
    EXPECT_EQ(table.cos, nullptr);
}

TEST(MapLibrary, MissingFunctionIsNamedAndNoHalfFilledTableIsLeft)
{
    MathTable table;
    std::string error;
    EXPECT_FALSE(Os_MapLibrary("libm.so.6", &table, fillWithMissing, &error));
    EXPECT_EQ(error, "trazel_no_such_function");
    // The fill function had set cos, so a null here shows that Os_MapLibrary cleared the table
    // after the failure.
    EXPECT_EQ(table.cos, nullptr);
    EXPECT_EQ(table.sin, nullptr);
}

// A library the test has not mapped otherwise: after a failed fill it is mapped no longer.
TEST(MapLibrary, LibraryLackingAFunctionIsUnmappedAgain)
{
    constexpr const char* kFile = "libpng16.so.16";
    // RTLD_NOLOAD gives a handle just when the library is mapped already; in that case the last
    // check could prove nothing.
    if (dlopen(kFile, RTLD_NOW | RTLD_NOLOAD))
        GTEST_SKIP() << kFile << " is mapped already";
    struct Table {
        void* f = nullptr;
    } table;
    std::string error;
    EXPECT_FALSE(Os_MapLibrary(kFile, &table, [](void*, Table*) { return "trazel_no_such_function"; }, &error));
    // On a machine without the library the error is the loader's text and the fill function never
    // ran, so there is nothing to test.
    if (error.find("cannot open") != std::string::npos)
        GTEST_SKIP() << kFile << " is not installed";
    EXPECT_EQ(dlopen(kFile, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// A null handle passed on to dlsym would search the program's global symbols and might well find
// cos.
TEST(MapLibrary, FunctionOfNoLibraryIsNull) { EXPECT_EQ(Os_LibraryFunction(nullptr, "cos"), nullptr); }

} // namespace
