// Geometry text files are test input that anyone may hand-edit: any bytes must parse without
// harm, and what parses must write and parse back to the same geometry; read into a database,
// every block becomes one temporary polygon. Otherwise the target aborts.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_boxes.h"
#include "fuzz_result.h"
#include "fuzz_temp.h"
#include "geodra/sas/sas_text.h"
#include "geodra/sdb/sdb_database.h"
#include "platform/os/os_path.h"
#include "platform/os/os_temp.h"

namespace {

class TextDatabase : public DBS_Database {
public:
    TextDatabase() : DBS_Database(2, 2, 1) {}
    DBS_Database* GetDB() override { return this; }
};

// Makes one string of all blocks, so that two parses can be compared with a plain string test. A
// block with flags 0 and straight corners (0,0) and (10,0) gives "[0 0,0 10,0 ]". Centre and
// radius are written for arc corners alone, so a difference in them on a straight corner does not
// count.
std::string describe(const std::vector<SasTextBlock>& blocks)
{
    std::string out;
    for (const SasTextBlock& b : blocks) {
        out += "[" + std::to_string(b.geom.flags);
        for (const SasCorner& c : b.geom.corners) {
            out += " " + std::to_string(c.p.x) + "," + std::to_string(c.p.y);
            if (c.arc) out += " C" + std::to_string(c.centre.x) + "," + std::to_string(c.centre.y) + "," + std::to_string(c.radius);
        }
        out += " ]";
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    std::vector<SasTextBlock> blocks;
    int32_t skipped = 0;
    SasParseGeomText(reinterpret_cast<const char*>(data), size, blocks, &skipped);

    const std::string& folder = Fuzz_TempFolder("geomtext_fuzz_");
    char path[kPathMax];
    int fd = folder.empty() ? -1 : Os_MakeTempFile(folder.c_str(), "text", path, sizeof path);
    // Failing to get a scratch file says nothing about the parser, so the input is passed over
    // instead of aborting.
    if (fd < 0) return 0;
    ::close(fd);
    std::vector<SasGeom> geoms;
    for (const SasTextBlock& b : blocks) geoms.push_back(b.geom);
    // With no blocks nothing is written, and the new file stays empty: the second parse must then
    // find no blocks either.
    if (!geoms.empty() && F_Poly(geoms, path, "L") != int(geoms.size())) std::abort();

    std::string text;
    if (std::FILE* f = std::fopen(path, "rb")) {
        // An int holds the result, so that a byte 0xFF is not taken for EOF.
        for (int c; (c = std::fgetc(f)) != EOF;) text += char(c);
        std::fclose(f);
    }
    std::vector<SasTextBlock> again;
    int32_t skippedAgain = 0;
    SasParseGeomText(text.data(), text.size(), again, &skippedAgain);
    const std::string first = describe(blocks);
    // The input may have skipped parts, but text we wrote ourselves must parse with none.
    if (skippedAgain != 0 || describe(again) != first) std::abort();

    TextDatabase db;
    SDB::SetDefaultDB(&db);
    // Starts at -1, which no block count equals, so a read that never sets it aborts even when
    // there are no blocks.
    int32_t count = -1;
    ReadGeomText(path, &count);
    // The database is a local of this call, so the default must not point to it after the return.
    SDB::SetDefaultDB(nullptr);
    ::unlink(path);
    if (count != int32_t(blocks.size())) std::abort();
    Fuzz_NoteResult(first + " skipped " + std::to_string(skipped));
    return 0;
}
