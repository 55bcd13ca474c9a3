#pragma once
// What an input left behind, for the replayer's check that no input depends on the ones before
// it (the targets that keep one workspace for every input reset it between inputs, and a reset
// that forgets something shows here). The replayer defines FuzzResult_Note and replays its corpus
// in two orders, comparing each input's notes; under libFuzzer nothing defines it, and the
// targets do not make the note at all.
#include <cstddef>
#include <string>

extern "C" void FuzzResult_Note(const char* text, size_t size) __attribute__((weak));

inline bool Fuzz_WantsResult() { return FuzzResult_Note != nullptr; }

inline void Fuzz_NoteResult(const std::string& text)
{
    if (FuzzResult_Note)
        FuzzResult_Note(text.data(), text.size());
}
