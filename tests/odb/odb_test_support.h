#pragma once
// Shared helpers of the ODB++ tests: the catalogue, job options that never show a box and keep
// every private folder inside a scratch root, and file reading.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "odb/odb_job.h"
#include "support/archive_fixtures.h"
#include "support/test_paths.h"

namespace odb_test {

inline void openCatalogue()
{
    if (!Msg_IsOpen())
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
}

// The shared real jobs, or empty when they are not beside the tree.
inline std::string realJob(const std::string& name)
{
    const char* dir = std::getenv("TRAZEL_ODB_JOBS_DIR");
    if (!dir || !*dir)
        return "";
    std::string path = std::string(dir) + "/" + name;
    return archive_test::exists(path) ? path : "";
}

// A real job by its file name: the minimal job from the test data, the others shared.
inline std::string jobPath(const std::string& name)
{
    return name == "minimal-test-odb.zip" ? Test_DataPath("/odb/minimal-test-odb.zip") : realJob(name);
}

inline OdbJobOptions optionsIn(const std::string& tempRoot, std::vector<std::string>* asked = nullptr)
{
    OdbJobOptions options;
    options.programDir = Test_SourcePath("/resources/odb");
    options.tempRoot = tempRoot;
    options.ask = [asked](const std::string& text, const std::string&) {
        if (asked)
            asked->push_back(text);
        return true;
    };
    return options;
}

// A real job read from a scratch folder; no job when it is not beside the source tree.
struct RealJobRead {
    explicit RealJobRead(const std::string& name)
    {
        openCatalogue();
        std::string path = jobPath(name);
        if (path.empty())
            return;
        job = std::make_unique<OdbJob>(optionsIn(root.path()));
        read = job->Init(path, false) && job->Read();
    }
    archive_test::ScratchFolder root;
    std::unique_ptr<OdbJob> job;
    bool read = false;
};

} // namespace odb_test
