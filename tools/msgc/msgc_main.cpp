// trazel_msgc -o out.msg in1.txt [in2.txt ...]
// Compiles message catalogue sources into the binary catalogue. Every error is written to standard
// error as "file:line: message"; any error leaves the output untouched and exits with 1 (2 for a
// wrong command line).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "msgc/msgc_compile.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: trazel_msgc -o out.msg source.txt [source.txt ...]\n");
    return 2;
}

// Writes beside the target and renames, so a failed run never leaves half a catalogue behind.
bool writeImage(const std::string& path, const std::vector<uint8_t>& image)
{
    std::string temporary = path + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    bool written = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    written = std::fclose(f) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int run(int argc, char** argv)
{
    std::string output;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else
            inputs.push_back(arg);
    }
    if (output.empty() || inputs.empty())
        return usage();

    MsgcCatalogue catalogue;
    std::vector<std::string> errors;
    for (const std::string& input : inputs)
        Msgc_ParseFile(input, catalogue, errors);
    std::vector<uint8_t> image;
    std::string error;
    if (errors.empty() && !Msgc_Write(catalogue, image, error))
        errors.push_back(output + ": " + error);
    if (errors.empty() && !writeImage(output, image))
        errors.push_back(output + ": cannot write the catalogue");
    for (const std::string& e : errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trazel_msgc: %s\n", e.what());
        return 1;
    }
}
