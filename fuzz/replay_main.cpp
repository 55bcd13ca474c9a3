// Corpus replayer: feeds every file of the folders or files named on the command line to the
// fuzz entry point, so that CTest re-checks the corpus on every build without libFuzzer. The
// inputs run twice, in name order and then in the reverse order; what a target notes of an input
// (fuzz_result.h) must be the same both times, or an input depends on what ran before it.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Process-wide: the notes of the input that runs now (FuzzResult_Note has no context to pass).
std::string g_notes;

bool readFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bytes.clear();
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    return true;
}

// The files named, folders read recursively; false when one cannot be read.
bool collect(const std::string& path, std::vector<std::string>& files)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        files.push_back(path);
        return true;
    }
    DIR* dir = opendir(path.c_str());
    if (!dir)
        return false;
    bool ok = true;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            ok = collect(path + "/" + name, files) && ok;
    }
    closedir(dir);
    return ok;
}

bool replay(const std::string& path, std::string& notes)
{
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes)) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    g_notes.clear();
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    notes = g_notes;
    return true;
}

// The line of each text at their first difference.
void showDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    auto lineAt = [at](const std::string& text) {
        size_t begin = text.rfind('\n', at == 0 ? 0 : at - 1);
        begin = begin == std::string::npos || at == 0 ? 0 : begin + 1;
        size_t end = text.find('\n', at);
        return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    };
    std::fprintf(stderr, "  in name order: %s\n  in reverse:    %s\n", lineAt(a).c_str(), lineAt(b).c_str());
}

} // namespace

extern "C" void FuzzResult_Note(const char* text, size_t size) { g_notes.append(text, size); }

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    bool ok = true;
    for (int i = 1; i < argc; ++i)
        ok = collect(argv[i], files) && ok;
    std::sort(files.begin(), files.end());
    std::vector<std::string> first(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        ok = replay(files[i], first[i]) && ok;
    for (size_t i = files.size(); i-- > 0;) {
        std::string again;
        ok = replay(files[i], again) && ok;
        if (again != first[i]) {
            std::fprintf(stderr, "replay: %s leaves another result after %s than in name order\n", files[i].c_str(),
                         i + 1 < files.size() ? files[i + 1].c_str() : "nothing");
            showDifference(first[i], again);
            ok = false;
        }
    }
    std::printf("replayed %zu inputs twice\n", files.size());
    return ok && !files.empty() ? 0 : 1;
}
