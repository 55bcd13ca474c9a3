/*
 * Joins a compile-time folder and the given path without adding a separator, so callers pass a
 * leading slash.
 */
#include "support/test_paths.h"

std::string Test_DataPath(const std::string& relative) { return TRAZEL_TEST_DATA_DIR + relative; }

std::string Test_BinPath(const std::string& relative) { return TRAZEL_BIN_DIR + relative; }

std::string Test_SourcePath(const std::string& relative) { return TRAZEL_SOURCE_DIR + relative; }
