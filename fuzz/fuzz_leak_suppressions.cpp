// The leak checker's suppressions of the fuzz build, linked into every fuzzer.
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
