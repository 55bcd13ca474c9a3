// The paper table: the paper codes 1 to 68 with sheet width and length in 0.1 mm.
#include "reports/prt_paper.h"

namespace {

// clang-format off
const PaperRow kPapers[] = {
    {1, 2159, 2794, 1, "Letter, 8 1/2 x 11 in."},
    {2, 2159, 2794, 1, "Letter Small, 8 1/2 x 11 in."},
    {3, 2794, 4318, 1, "Tabloid, 11 x 17 in."},
    {4, 4318, 2794, 1, "Ledger, 17 x 11 in."},
    {5, 2159, 3556, 1, "Legal, 8 1/2 x 14 in."},
    {6, 1397, 2159, 1, "Statement, 5 1/2 x 8 1/2 in."},
    {7, 1905, 2667, 1, "Executive, 7 1/2 x 10 1/2 in."},
    {8, 2970, 4200, 2, "A3, 297 x 420 mm"},
    {9, 2100, 2970, 2, "A4, 210 x 297 mm"},
    {10, 2100, 2970, 2, "A4 Small, 210 x 297 mm"},
    {11, 1480, 2100, 2, "A5, 148 x 210 mm"},
    {12, 2500, 3540, 2, "B4, 250 x 354 mm"},
    {13, 1820, 2570, 2, "B5, 182 x 257 mm"},
    {14, 2159, 3302, 1, "Folio, 8 1/2 x 13 in."},
    {15, 2150, 2750, 2, "Quarto, 215 x 275 mm"},
    {16, 2540, 3556, 1, "10 x 14 in."},
    {17, 2794, 4318, 1, "11 x 17 in."},
    {18, 2159, 2794, 1, "Note, 8 1/2 x 11 in."},
    {19, 984, 2254, 1, "Envelope #9, 3 7/8 x 8 7/8 in."},
    {20, 1047, 2413, 1, "Envelope #10, 4 1/8 x 9 1/2 in."},
    {21, 1143, 2635, 1, "Envelope #11, 4 1/2 x 10 3/8 in."},
    {22, 1143, 2794, 1, "Envelope #12, 4 1/2 x 11 in."},
    {23, 1270, 2921, 1, "Envelope #14, 5 x 11 1/2 in."},
    {24, 4318, 5588, 1, "C size sheet 17 x 22 in."},
    {25, 5588, 8636, 1, "D size sheet 22 x 34 in."},
    {26, 8636, 11176, 1, "E size sheet 34 x 44 in."},
    {27, 1100, 2200, 2, "Envelope DL, 110 x 220 mm"},
    {28, 1620, 2290, 2, "Envelope C5, 162 x 229 mm"},
    {29, 3240, 4580, 2, "Envelope C3, 324 x 458 mm"},
    {30, 2290, 3240, 2, "Envelope C4, 229 x 324 mm"},
    {31, 1140, 1620, 2, "Envelope C6, 114 x 162 mm"},
    {32, 1140, 2290, 2, "Envelope C65, 114 x 229 mm"},
    {33, 2500, 3530, 2, "Envelope B4, 250 x 353 mm"},
    {34, 1760, 2500, 2, "Envelope B5, 176 x 250 mm"},
    {35, 1760, 1250, 2, "Envelope B6, 176 x 125 mm"},
    {36, 1100, 2300, 2, "Envelope, 110 x 230 mm"},
    {37, 984, 1905, 1, "Envelope Monarch, 3 7/8 x 7 1/2 in."},
    {38, 920, 1651, 1, "Envelope, 3 5/8 x 6 1/2 in."},
    {39, 3778, 2794, 1, "U.S. Standard Fanfold, 14 7/8 x 11in."},
    {40, 2159, 3048, 1, "German Standard Fanfold, 8 1/2 x 12 in."},
    {41, 2159, 3302, 1, "German Legal Fanfold, 8 1/2 x 13 in."},
    {42, 2500, 3530, 2, "B4 (ISO) 250 x 353 mm"},
    {43, 1000, 1480, 2, "Japanese Postcard 100 x 148 mm"},
    {44, 2286, 2794, 1, "9 x 11 in"},
    {45, 2540, 2794, 1, "10 x 11 in."},
    {46, 3810, 2794, 1, "15 x 11 in"},
    {47, 2200, 2200, 2, "Envelope Invite 220 x 220 mm"},
    {48, 0, 0, 0, "RESERVED--DO NOT USE"},
    {49, 0, 0, 0, "RESERVED--DO NOT USE"},
    {50, 3118, 3048, 1, "Letter Extra 9.275 x 12 in"},
    {51, 3118, 3810, 1, "Legal Extra 9.275 x 15 in"},
    {52, 2969, 4572, 1, "Tabloid Extra 11.69 x 18 in"},
    {53, 2355, 3223, 1, "A4 Extra 9.27 x 12.69 in"},
    {54, 2102, 2794, 1, "Letter Transverse 8.275 x 11 in"},
    {55, 2100, 2970, 2, "A4 Transverse 210 x 297 mm"},
    {56, 3118, 3048, 1, "Letter Extra Transverse 9.275 x 12 in"},
    {57, 2270, 3560, 2, "SuperA/SuperA/A4 227 x 356 mm"},
    {58, 3050, 4870, 2, "SuperB/SuperB/A3 305 x 487 mm"},
    {59, 2159, 3223, 1, "Letter Plus 8.5 x 12.69 in"},
    {60, 2100, 3300, 2, "A4 Plus 210 x 330 mm"},
    {61, 1480, 2100, 2, "A5 Transverse 148 x 210 mm"},
    {62, 1820, 2570, 2, "B5 (JIS) Transverse 182 x 257 mm"},
    {63, 3220, 4450, 2, "A3 Extra 322 x 445 mm"},
    {64, 1740, 2350, 2, "A5 Extra 174 x 235 mm"},
    {65, 2010, 2760, 2, "B5 (ISO) Extra 201 x 276 mm"},
    {66, 4200, 5940, 2, "A2 420 x 594 mm"},
    {67, 2970, 4200, 2, "A3 Transverse 297 x 420 mm"},
    {68, 3220, 4450, 2, "A3 Extra Transverse 322 x 445 mm"},
};
// clang-format on

} // namespace

// Searches on the code field, so a row's position carries no meaning and a new paper can go
// anywhere in the table. The pointer refers to static constant data: it stays valid for the whole
// run and must not be freed. A found row is not yet a usable paper, because the reserved codes 48
// and 49 return rows with zero sizes and unit 0. sheetSize and Prt_ValidatePaperSize therefore
// test the width as well as the pointer, and a new caller that divides by or prints on these sizes
// has to do the same.
const PaperRow* Prt_PaperFromTable(int32_t code)
{
    // Iterates by reference because the row's address is handed out; a copy in the loop variable
    // would be gone on return. If a code were entered twice, the first row would win.
    for (const PaperRow& row : kPapers)
        if (row.code == code)
            return &row;
    // Reached for 0, negative codes and anything above 68. Callers treat this as an ordinary
    // answer: sheetSize goes on to the block's explicit dimensions.
    return nullptr;
}

// Counted from the array, so it follows when rows are added or removed. The 68 it gives now
// includes the two reserved rows, so it is not the number of papers a user could choose.
int Prt_PaperTableSize() { return int(sizeof kPapers / sizeof kPapers[0]); }
