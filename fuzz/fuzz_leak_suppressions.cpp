// The sanitizers' defaults of the fuzz build, linked into every fuzzer.
//
// The fuzzers that read into a workspace keep the font engine up from the first input that shows
// a box to the end of the run (fuzz_workspace.h), and libFuzzer looks for leaks after inputs. The
// font configuration library holds its caches through offsets rather than pointers, so the leak
// checker, which follows pointers, takes them for leaks while they are in use; they are given back
// when the engine shuts down at the end. The corpus replay of the normal sanitizer build checks
// leaks at the end of its run without this list, after the engine has shut down.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// The address sanitizer records the stack of every allocation and free, for the report of a
// fault on that memory; five frames (of the default thirty) still name the allocating function
// and its callers, and the recording was a tenth to a third of the time of the targets that
// allocate thousands of times an input. Only the allocation and free stacks of a report get
// shorter: what is checked is the same, and the stack of the fault itself is whole. ASAN_OPTIONS
// given to a run still rule (malloc_context_size=30 for the long stacks of a reproducer).
extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=5";
}
