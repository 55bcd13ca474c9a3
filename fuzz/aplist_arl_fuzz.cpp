// Fuzz target of the template header reader of the template catalogue: any bytes as an ".arl"
// file give a name and an extension within their fields, or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "apertures/aplist_catalogue.h"
#include "fuzz_boxes.h"
#include "fuzz_temp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    const std::string& folder = Fuzz_TempFolder("aplist_arl_fuzz_");
    if (folder.empty())
        return 0;
    static const std::string path = folder + "/input.arl";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    char name[kArlTextSize], extension[kArlTextSize];
    if (ApFile_ReadHeader(path.c_str(), name, extension)) {
        ArlEntry* list = ApFile_AddEntry(name, path.c_str(), extension, nullptr);
        Ap_FreeListFileNames(list);
    }
    std::remove(path.c_str());
    return 0;
}
