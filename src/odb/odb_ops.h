#pragma once
// The ODB++ operations, which are also macro statements: the import (import_odb@, its rollback and
// the conversion into the design) and the export (export_odb_initinfo@, export_odb@ and its
// rollback). Each workspace holds one import and one export job between the operations.
//
// The export writes the design as a job (odb_export.h).
// A job read with errors shows them first (odb_import_dialogs.h); Cancel there rolls back.
// The conversion (odb_import.h) asks for the step to convert and replaces the design.
#include <cstdint>
#include <string>

#include "core/ws_records.h"

struct Workspace;
struct CmdOpCall;
class OdbJob;
struct OdbJobOptions;

constexpr int32_t kOpOdbImport = 10980;
constexpr int32_t kOpOdbImportRollback = 10981;
constexpr int32_t kOpOdbImportConvert = 10982;
constexpr int32_t kOpOdbExport = 10983;
constexpr int32_t kOpOdbExportInitInfo = 10984;
constexpr int32_t kOpOdbExportRollback = 10985;

// True when the path is a job folder (its matrix file, or its "fonts" and "matrix" folders) or its
// extension names an archive (zip, taz, tgz, gz, z, tar; case ignored).
bool Odb_IsJobPath(const std::string& path);

// The workspace's jobs: null when none is prepared.
OdbJob* Odb_ImportJob(Workspace* w);
OdbJob* Odb_ExportJob(Workspace* w);
// Options every job of the workspace is made with (tests: the program folder, the temporary root,
// the error boxes).
void Odb_SetJobOptions(Workspace* w, const OdbJobOptions& options);

uint8_t OdbOp_Import(Workspace* w, const CmdOpCall& call);
uint8_t OdbOp_ImportRollback(Workspace* w, const CmdOpCall& call);
uint8_t OdbOp_ImportConvert(Workspace* w, const CmdOpCall& call);
uint8_t OdbOp_Export(Workspace* w, const CmdOpCall& call);
uint8_t OdbOp_ExportInitInfo(Workspace* w, const CmdOpCall& call);
uint8_t OdbOp_ExportRollback(Workspace* w, const CmdOpCall& call);

// Registers the six operations; the number registered.
int Odb_RegisterOps();
