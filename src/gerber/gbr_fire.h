#pragma once
// Fire 9XXX photoplot files: RS-274-D data whose set-up travels in comment blocks that begin with
// "G04%". A parameter section (G04%PAR. ... G04%EOA.) sets the number format, units, scaling,
// mirror, offsets, polygon D-codes, sub-files and the next file of a set; its aperture table
// (G04%APR) defines every D-code as a combination of simple shapes.
//
// Glossary of the aperture table:
//   divisor      aperture values are integers in 1/divisor inch (1000 by default: mils)
//   sweep        arc angles in thousandths of an arc second (1,296,000,000 a full turn)
//   description  the text after "G04%A<dcode>": shapes such as CIR,10. or CIR,20;-CIR,10. that may
//                continue over further "G04%" blocks; '.' ends it, ';' announces a further shape
//   clear shape  a shape led by '-'
//
// Everything read here is bounded: a count or size that leaves its range is refused with a notice,
// a description cannot hold more than kGbrFireMaxItems shapes, and a chain of NEXT files stops at
// kGbrFireMaxChain files or at a file already read in the chain.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct GbrFile;
struct GbrParseContext;
struct GbrRun;
struct Workspace;

enum GbrFireKeyword : int {
    kFireOther = 0, kFirePar, kFireMode, kFireUnit, kFireZero, kFireForm, kFireImtp, kFireCros, kFireXscl,
    kFireYscl, kFireMirr, kFireXofs, kFireYofs, kFireFsze, kFireNext, kFireInty, kFirePnch, kFireEmul, kFireAdrs,
    kFireSxof, kFireSyof, kFireMrge, kFireNflg, kFireCorr, kFireFont, kFirePoex, kFirePoin, kFireDelf, kFireSubf,
    kFireEop, kFireApr, kFireEoa,
};

enum GbrFireShape : int {
    kFireShapeNone = 0, kFireCir, kFireSqr, kFireRec, kFireLne, kFireRel, kFireArc, kFireRea, kFireDia, kFirePol,
    kFireStr, kFireCur,
};

constexpr int kGbrFireMaxItems = 4096;    // shapes of one aperture description
constexpr int kGbrFireMaxVertices = 65536; // corners of one polygon outline
constexpr int kGbrFireMaxChain = 64;       // files of one NEXT chain
constexpr int kGbrFireNameMax = 261;       // characters of a NEXT or SUBF file name

// What the Fire reads of an import run keep beside their parse contexts: set anew when a top-level
// Fire read of the run starts, shared by the files of its NEXT chain and its sub-files.
struct GbrFireState {
    int32_t divisor = 1000;
    int32_t filmWidth = 0;
    int32_t filmHeight = 0;
    std::vector<int32_t> exteriorDcodes; // newest first
    std::vector<int32_t> interiorDcodes;
    std::string nextFile;  // without directory; empty: none
    std::string filePath;  // the Fire file being read
    GbrFile* source = nullptr;
    int chainDepth = 0;              // NEXT files being read below the first of the chain
    std::set<std::string> chainSeen; // the chain's files by resolved path
    bool entering = false;           // the Fire read hands its source to the Gerber reader
    int32_t chainComposite = -1;     // the composite of the set, once a read named a next file
};

// The keyword of a block (its first eight characters) and the shape code of three characters.
int Gbr_FireKeyword(const char* block);
int Gbr_FireShapeCode(const char* text);

// A G04 block of a Fire read (the block buffer holds it): 1 unless it is G04%PAR., whose section is
// then read with Gbr_ReadFireParameters.
int Gbr_FireComment(Workspace* w, GbrFile* file, GbrParseContext* ctx);
// The parameter section after G04%PAR.: 0 at its end or the end of the file, 18 for a D-code
// outside the table in its aperture table.
int Gbr_ReadFireParameters(Workspace* w, GbrFile* file, GbrParseContext* ctx);
// The aperture table after G04%APR: 0 at G04%EOA. or after a description that ended early, 1 at
// the end of the file or a malformed line, 18 for a D-code outside the table.
int Gbr_ReadFireApertures(Workspace* w, GbrFile* file, GbrParseContext* ctx);

// An aperture value in 1/divisor of the unit (0 inch, 1 mm) in internal units, rounded half away
// from zero and clamped to the coordinate range. A divisor below 1 reads as 1000.
int32_t Gbr_FireToInternal(int32_t units, int32_t value, int32_t divisor);
// The D-codes of a POEX/POIN value ("=50,51/2,52"), each put at the front of the list; numbers
// outside D10 to D9999 are dropped. The count added.
int Gbr_ParseDcodeList(const char* text, std::vector<int32_t>* list);
// 1 exterior, -1 interior, 0 neither: the polygon mode a D-code of the run's lists selects.
int Gbr_FirePolygonMode(const GbrRun* run, int32_t dcode);

// The Fire read of a source in the run: the set-up comments applied while its blocks are read by
// the Gerber reader, then the next file of a set read onto a new layer in the same run. Results as
// Gbr_ReadSource.
int Gbr_FireReadSource(GbrRun* run, Workspace* w, GbrFile* file, const char* name, int32_t composite, int srIndex,
                       int32_t originX, int32_t originY, GbrParseContext* ctx);
// True when Gbr_FireReadSource of the run has just handed its source to the Gerber reader (which
// then reads the blocks itself); asking takes the answer.
bool Gbr_FireReading(GbrRun* run);
// The data-block side: a G04 block met by the block interpreter of a Fire read; the result of
// Gbr_FireComment (18 stops the read).
int Gbr_FireDataComment(Workspace* w, GbrParseContext* ctx);
