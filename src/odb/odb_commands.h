#pragma once
// The ODB++ menu commands: File > Import > ODB++ (a compressed job, a job folder) and File >
// Export > ODB++ (a compressed file, an existing folder, a new folder). Each asks for its path
// and runs the import or export statement, so that a recorded macro repeats it.
//
// Paths keep their case. Replacing an existing folder asks first, naming the folder as chosen;
// the old folder is set aside, and removed (never through a link) only once the export has
// written the new job; when the export fails it is put back as it was.
#include <cstdint>
#include <string>

struct Workspace;
struct UiDlgTemplate;

constexpr int32_t kCmdOdbImportArchive = 190;
constexpr int32_t kCmdOdbImportFolder = 191;
constexpr int32_t kCmdOdbExportExistingDir = 192;
constexpr int32_t kCmdOdbExportNewDir = 193;
constexpr int32_t kCmdOdbExportArchive = 194;

constexpr int kFileTypeOdbArchive = 1032;
constexpr int kOdbMsgImport = 805;
constexpr int kOdbMsgExport = 806;

// The "ODB++ Export New Directory" dialog's controls.
constexpr int kOdbNewDirEdit = 1709;
constexpr int kOdbNewDirBrowse = 1710;
constexpr int kOdbNewDirOk = 1998;
constexpr int kOdbNewDirCancel = 1999;

int32_t OdbCmd_ImportArchive(Workspace* w);
int32_t OdbCmd_ImportDirectory(Workspace* w);
int32_t OdbCmd_ExportExistingDir(Workspace* w);
int32_t OdbCmd_ExportNewDir(Workspace* w);
int32_t OdbCmd_ExportArchive(Workspace* w);

// The new-folder dialog preset with `path`: true on OK, with the folder typed or browsed in *path.
bool Odb_AskNewExportFolder(Workspace* w, std::string* path);
const UiDlgTemplate* Odb_NewDirTemplate();

// Replaces the folder by what `write` makes there: the folder is moved aside first and removed
// only when `write` answered true and the folder exists again; otherwise what `write` left is
// removed and the old folder put back. Refused (false, nothing touched): a link, a relative path,
// "/", the home folder and the temporary root.
bool Odb_ReplaceFolder(const std::string& folder, bool (*write)(void* context), void* context);

// Registers commands 190 to 194.
int Odb_RegisterCommands();
