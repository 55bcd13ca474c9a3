// The photoplot writers that the apertures' output operations call, entered in the model's table.
#include "gerber/gbr_write_comment.h"
#include "gerber/gbr_write_contour.h"
#include "gerber/gbr_write_macro.h"
#include "gerber/gbr_write_services.h"
#include "model/model_services.h"

// Each slot is simply overwritten, so a second call changes nothing and the order of the
// assignments is free.
void Gbr_RegisterApertureWriters()
{
    // The table must be held by reference, since filling a copy would leave the model's own slots
    // untouched.
    ModelServices& s = Model_Services();
    s.gbrRoundComment = Gbr_WriteRoundComment;
    s.gbrSquareComment = Gbr_WriteSquareComment;
    s.gbrRectComment = Gbr_WriteRectComment;
    s.gbrRoundedRectComment = Gbr_WriteRoundedRectComment;
    s.gbrOblongComment = Gbr_WriteOblongComment;
    s.gbrDonutComment = Gbr_WriteDonutComment;
    s.gbrOctagonComment = Gbr_WriteOctagonComment;
    s.gbrTargetComment = Gbr_WriteTargetComment;
    s.gbrThermalComment = Gbr_WriteThermalComment;
    s.gbrItemsComment = Gbr_WriteItemsDefinition;
    s.gbrItemsMacro = Gbr_WriteItemsMacro;
    s.gbrThermalMacro = Gbr_WriteThermalMacro;
    s.gbrTargetMacro = Gbr_WriteTargetMacro;
    s.gbrMoireMacro = Gbr_WriteMoireMacro;
    // These two enter a name without marking it written, which leaves the macro writers above free
    // to write its macro once. An operation should therefore name its aperture first and pass the
    // resulting name to the writer with the same list.
    s.gbrNoteMacroName = Gbr_NoteMacroName;
    s.gbrUniqueMacroName = Gbr_UniqueMacroName;
    s.gbrRoundText = Gbr_RoundApertureText;
    s.gbrRectText = Gbr_RectApertureText;
    s.gbrOblongText = Gbr_OblongApertureText;
    s.gbrDonutText = Gbr_DonutApertureText;
    s.gbrOctagonText = Gbr_OctagonApertureText;
    s.gbrTargetMacroName = Gbr_TargetMacroName;
    s.contourRound = Contour_Round;
    s.contourSquare = Contour_Square;
    s.contourRect = Contour_Rect;
    s.contourOblong = Contour_Oblong;
    s.contourDonut = Contour_Donut;
    s.contourOctagon = Contour_Octagon;
    s.contourItems = Cont_ItemsToBlock;
}
