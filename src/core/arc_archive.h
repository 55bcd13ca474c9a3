#pragma once
// Archives of product models: unpacking zip, tar and compressed archives into a fresh folder,
// packing a folder into a ".tgz", and starting other programs.
//
// The kind of an archive comes from its extension, compared without regard to case:
//   zip         "zip"
//   compressed  "tgz", "taz", "gz", "z", or any extension whose last letter is 'z' or 'Z'
//   tar         "tar"
// A compressed archive unpacks to its decompressed name: "tgz" and "taz" give the extension
// "tar", "gz" and "z" are dropped, any other extension loses its last letter ("b.tar.Z" gives
// "b.tar"). A decompressed name with the extension "tar" is unpacked as a tar; any other is
// written as that single file.
//
// Extraction goes into a new folder named after the unpacked name without extension, inside the
// extraction folder (Arc_ExtractDir; when that begins with '.', the archive's own folder). When
// a file or folder of that name is already there, a new folder "<name>XXXXXX" with a unique
// suffix is made instead. The new folder is private (mode 0700). Nothing is written outside it:
// members that could are refused (see platform/os/os_archive.h) and reported.
//
// Every failure is reported to the user with a catalogue message (module 900) before the call
// returns 0; an archive of an unknown kind is only answered with 0 (the caller reports it).
#include <cstddef>
#include <string>

#include "platform/os/os_path.h"

enum ArcKind : int {
    kArcUnknown = 0,
    kArcZip = 1,
    kArcCompressed = 2,
    kArcTar = 3,
};

// The kind of an archive path by its extension; kArcUnknown for a null path.
ArcKind Arc_KindOf(const char* archive);

// The decompressed name of a compressed archive (the archive path with the extension changed as
// above); the path unchanged for other kinds. Cut to size - 1 characters.
void Arc_DecompressedName(const char* archive, char* out, size_t size = kPathMax);

// Unpacks the archive; targetOut (null allowed) receives the folder it was unpacked into, cut to
// size - 1 characters: after success, and after a failure that left something in it (a folder
// left empty is removed again, and targetOut is then empty). 1 when every member was unpacked,
// 0 for an unknown kind, a folder that could not be made, an unreadable archive or any member
// refused.
int Arc_Extract(const char* archive, char* targetOut, size_t size = kPathMax);

// Packs the file or folder tree source: a tar (the archive path with the extension "tar", an old
// one deleted first) whose members start with the source's last component, then that tar
// gzipped into the archive path with the extension "tgz". The tar file is left beside it. 1 when
// both were written.
int Arc_CreateTgz(const char* archive, const char* source);

// The extraction folder, found once per run: "EXTRACT_DIR" of section "Archivers" when it is not
// empty, otherwise the temporary folder ($TMPDIR or /tmp). Never null.
std::string Arc_ExtractDir();

// Forgets the extraction folder, so the next Arc_ExtractDir reads the settings again (tests).
void Arc_ResetExtractDir();

// 1 when the folder exists or was made with all its missing parents; 0 for a null or empty path,
// when a file stands in the way, or when a folder could not be made.
int Arc_MakePath(const char* folder);

// Runs the program argv[0] with its arguments (a null-terminated vector, never a command line)
// in workDir (null: the current folder), its standard output into outputFile when one is named
// (created or replaced), and waits for it. 1 when the program was started and has ended, 0
// when it could not be started; its exit status is not examined.
int Arc_RunProgram(const char* const argv[], const char* workDir, const char* outputFile);
