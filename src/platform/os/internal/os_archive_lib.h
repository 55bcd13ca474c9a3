/*
 * Gives the archive code a table of libarchive functions that is filled at run time, and two
 * accessors that hand it out. One list of names drives both sides: the table's members here and
 * the lookup in os_archive_lib.cpp that fills them. library() does the mapping at its first call
 * and then returns the same table, or null, for the rest of the process; la() dereferences that
 * result without a test. A caller therefore goes through library() first and stops on null, as
 * runReported() does before it runs its function, and only code reached from there uses la().
 */
#pragma once
// libarchive, mapped when first needed: only the archive functions use it (ODB++ jobs, zip and tar
// files), and at every start it and what it pulls in (the compressors, libxml2, ICU and its data) were a dozen libraries to
// map and relocate, a sixth of a headless import of a small file. The table holds the library's
// functions under their own names.
#include <archive.h>
#include <archive_entry.h>

#include <string>

#include "platform/os/os_library.h"

// The list is expanded twice, each time with another macro as X: in Library to declare the members
// and in resolve() to look them up. A further libarchive function needs only its name added here;
// until then la().name does not compile. Types and constants such as ARCHIVE_EOF come from the two
// libarchive headers and need no line. The list puts nothing between its items, so X must bring
// its own punctuation. Each line except the last ends in a backslash, so a name added at the end
// needs one on the line above it.
#define TRAZEL_ARCHIVE_FUNCTIONS(X)                                                                                    \
    X(archive_entry_filetype)                                                                                          \
    X(archive_entry_free)                                                                                              \
    X(archive_entry_hardlink)                                                                                          \
    X(archive_entry_new)                                                                                               \
    X(archive_entry_pathname)                                                                                          \
    X(archive_entry_pathname_utf8)                                                                                     \
    X(archive_entry_perm)                                                                                              \
    X(archive_entry_set_filetype)                                                                                      \
    X(archive_entry_set_hardlink)                                                                                      \
    X(archive_entry_set_mtime)                                                                                         \
    X(archive_entry_set_pathname)                                                                                      \
    X(archive_entry_set_perm)                                                                                          \
    X(archive_entry_set_size)                                                                                          \
    X(archive_entry_set_symlink)                                                                                       \
    X(archive_entry_symlink)                                                                                           \
    X(archive_error_string)                                                                                            \
    X(archive_filter_count)                                                                                            \
    X(archive_read_data)                                                                                               \
    X(archive_read_data_block)                                                                                         \
    X(archive_read_data_skip)                                                                                          \
    X(archive_read_free)                                                                                               \
    X(archive_read_new)                                                                                                \
    X(archive_read_next_header)                                                                                        \
    X(archive_read_open_filename)                                                                                      \
    X(archive_read_support_filter_compress)                                                                            \
    X(archive_read_support_filter_gzip)                                                                                \
    X(archive_read_support_format_empty)                                                                               \
    X(archive_read_support_format_raw)                                                                                 \
    X(archive_read_support_format_tar)                                                                                 \
    X(archive_read_support_format_zip)                                                                                 \
    X(archive_write_add_filter_gzip)                                                                                   \
    X(archive_write_close)                                                                                             \
    X(archive_write_data)                                                                                              \
    X(archive_write_data_block)                                                                                        \
    X(archive_write_disk_new)                                                                                          \
    X(archive_write_disk_set_options)                                                                                  \
    X(archive_write_finish_entry)                                                                                      \
    X(archive_write_free)                                                                                              \
    X(archive_write_header)                                                                                            \
    X(archive_write_new)                                                                                               \
    X(archive_write_open_fd)                                                                                           \
    X(archive_write_set_bytes_in_last_block)                                                                           \
    X(archive_write_set_format_pax_restricted)                                                                         \
    X(archive_write_set_format_raw)

namespace os_archive {

// The one instance in use sits in a static inside library() and is handed out as const, so threads
// can share it without a lock once it is built. It is reachable only after resolve() has
// succeeded: when mapping fails, library() returns null instead of a partly filled table. A
// failure is kept as well, and later calls report the same text without trying again.
struct Library {
    // Expands to one member for each listed name, which is why calls read like the library's own,
    // for example la().archive_read_new(). Nothing else belongs here, because resolve() fills only
    // what the list names.
    TRAZEL_ARCHIVE_FUNCTIONS(TRAZEL_OS_LIBRARY_MEMBER)
};

// The library's table, mapping it at the first call; null when it cannot be had, with *error (when
// given) saying why.
const Library* library(std::string* error = nullptr);

// The table of a library that library() has mapped.
inline const Library& la() { return *library(); }

} // namespace os_archive
