// Fuzz target of the fixture configuration file reader: any bytes are read into fresh fixtures
// and a fresh configuration; a read either succeeds or fails with a result, and never crashes;
// what a successful read gave is written, read again and written again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_result.h"
#include "model/tf_config.h"
#include "model/tf_config_file.h"
#include "model/tf_fixture.h"

namespace {

struct Records {
    FixtureConfig* config = Tf_ConfigNew();
    TestFixture* top = Tf_New(config);
    TestFixture* bottom = Tf_New(config);
    Records()
    {
        top->side = 1;
        bottom->side = 2;
        Tf_Free(nullptr, top);
        Tf_Free(nullptr, bottom);
    }
    ~Records()
    {
        Tf_Destroy(top);
        Tf_Destroy(bottom);
        Tf_ConfigDestroy(config);
    }
    int read(const std::string& text)
    {
        TpTextTokens tokens(text);
        return Tf_ReadConfigFileText(tokens, top, bottom, config);
    }
    std::string write() const
    {
        std::string out;
        Tf_ConfigFileText(top, bottom, config, &out);
        return out;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    Records first;
    const int result = first.read(input);
    std::string written = result == kTpfReadOk ? first.write() : std::string();
    if (result == kTpfReadOk) {
        Records second;
        if (second.read(written) != kTpfReadOk || second.write() != written) {
            std::fprintf(stderr, "a configuration file written from what was read does not read back the same\n");
            std::abort();
        }
    }
    if (Fuzz_WantsResult())
        Fuzz_NoteResult(std::to_string(result) + "\n" + written);
    return 0;
}
