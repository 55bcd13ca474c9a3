#pragma once
// What the aperture-list readers share: the read context, the length conversion of the import
// unit and the ways a reader defines or removes an entry.
#include <cstdint>
#include <string_view>

struct DcodeTable;
struct Workspace;

// The type codes the layouts produce.
enum ApListType : int { kRound = 1, kSquare = 2, kRect = 3, kTarget = 4, kThermal = 5, kDonut = 7, kOctagon = 8,
                        kOblong = 9, kNull = 29 };

// The code of the first name equal to the word, ignoring case; other when none is.
int ApList_WordCode(const char* word, const char* const* names, const int* codes, int count, int other);

struct ApListCtx {
    Workspace* w;
    DcodeTable* table;
    int unit;               // the reader's unit after its family mapping: 0 mil, 1 mm, 2 inch, 3 internal
    int positionsSkipped;   // positions outside 1 to 9,990 met in this read
    int firstSkippedLine;
};

int32_t ApList_Length(const ApListCtx& c, double value); // rounded half away, clamped
// Type 29 empties the entry; other types define it (sizes in internal units). Nothing for an
// invalid index.
void ApList_DefineIndex(ApListCtx& c, int32_t index, int type, int32_t x, int32_t y);
void ApList_DefineDcode(ApListCtx& c, int32_t dcode, int type, int32_t x, int32_t y);
void ApList_RemoveDcode(ApListCtx& c, int32_t dcode);
// The table index of a list position (1 = first): false, counted for one warning at the end of
// the read, for a position outside 1 to 9,990 (such a number would index past the table).
bool ApList_PositionIndex(ApListCtx& c, int32_t position, int line, int32_t* index);

// The layouts, each over the file's bytes; results 0 read, 1 wrong layout or early end.
int ApList_ReadFormat1(ApListCtx& c, std::string_view text);
int ApList_ReadFormat2(ApListCtx& c, std::string_view text); // also format 10
int ApList_ReadFormat3(ApListCtx& c, std::string_view text);
int ApList_ReadFormat4(ApListCtx& c, std::string_view text);
int ApList_ReadFormat5(ApListCtx& c, std::string_view text);
int ApList_ReadFormat6(ApListCtx& c, std::string_view text);
int ApList_ReadFormat7(ApListCtx& c, std::string_view text);
int ApList_ReadFormat8(ApListCtx& c, std::string_view text);
int ApList_ReadFormat9(ApListCtx& c, std::string_view text);
int ApList_ReadFormat11(ApListCtx& c, std::string_view text);
int ApList_ReadFormat12(ApListCtx& c, std::string_view text);
int ApList_ReadFormat13(ApListCtx& c, std::string_view text);
int ApList_ReadFormat14(ApListCtx& c, std::string_view text);
int ApList_ReadFormat15(ApListCtx& c, std::string_view text);
