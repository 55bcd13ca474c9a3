/*
 * Turns the format's keywords into plain ints and back, so that the readers can switch on a word
 * instead of comparing text. A lookup takes a text to its number; the word functions take a number
 * back to its text, which the library reader puts into its messages about unexpected objects. Both
 * enums count from zero, so a number means nothing without its table: 12 is kZvBoxCross among the
 * value words and kZoAttr among the object words. The enums convert to int silently, so the
 * compiler does not notice a number of one table handed to a function of the other.
 */
#pragma once
// The two keyword tables of the Zarnoc ASCII format: value words (what an object says) and
// object words (what an object is). A word's number is its place in its table; the last entry is
// the end marker, whose number stands for a word the table does not hold. Lookups ignore case;
// the texts are the upper-case words the writer puts in files.

enum ZascValueWord : int {
    // No entry has an explicit value, so adding, removing or moving one shifts every number after
    // it. The text table has to change at the same place, or words are read as their neighbours.
    kZvZarnocAscii, kZvAdder, kZvAlphabetic, kZvAmplifier, kZvAnalog, kZvApp, kZvAsciieven, kZvAsciinone,
    kZvAstable, kZvAuthor, kZvAutobias, kZvBidirectional, kZvBoxCross, kZvBoxLine, kZvBoxT, kZvBoxV, kZvBoxX,
    kZvBoxY, kZvCenter, kZvCircleCross, kZvCircleLine, kZvCircleT, kZvCircleV, kZvCircleX, kZvCircleY, kZvClock,
    kZvComplex, kZvCross, kZvCurdate, kZvCurtime, kZvDashedline, kZvDate, kZvDemorgan, kZvDiamondCross,
    kZvDiamondLine, kZvDiamondT, kZvDiamondV, kZvDiamondX, kZvDiamondY, kZvDigital, kZvDirect, kZvDot,
    kZvDottedline, kZvDown, kZvDraw, kZvDrlsym, kZvEiaodd, kZvEllipse, kZvFalse, kZvFilename, kZvFlash,
    kZvFlashdraw, kZvFloat, kZvFlowbi, kZvFlowin, kZvFlowout, kZvGbr44, kZvGbr53, kZvGenerator, kZvHatch45pour,
    kZvHatch90pour, kZvHeterogeneous, kZvHomogeneous, kZvHorizbias, kZvHorizpour, kZvHour, kZvHysteresis,
    kZvIeee, kZvIn, kZvInput, kZvLeading, kZvLeft, kZvLowercenter, kZvLowerleft, kZvLowerright, kZvMil, kZvMm,
    kZvMthole, kZvMultiplier, kZvNone, kZvNonlogic, kZvNonsignal, kZvNormal, kZvNotherm, kZvNumeric,
    kZvNumsheets, kZvOpen, kZvOpenhigh, kZvOpenlow, kZvOpenh, kZvOpenl, kZvOutput, kZvOval, kZvPassive,
    // A layer entry's typeWord is compared with kZvPlane to decide whether the plane polygons and
    // the plane swell apply to that layer; entries with another word are passed over by both.
    kZvPassivedown, kZvPassiveup, kZvPassiveh, kZvPassivel, kZvPlane, kZvPolarityin, kZvPolarityout, kZvPolygon,
    // As a font family only kZvSerif is tested for: it picks the roman stroke font, while
    // kZvSanserif and other words lead to the simple one.
    kZvPostponed, kZvPower, kZvRect, kZvRev, kZvRight, kZvRndrect, kZvSanserif, kZvSerif, kZvSheetconnector,
    kZvSheetnumber, kZvShift, kZvSignal, kZvSideHour, kZvSizeA, kZvSizeA0, kZvSizeA1, kZvSizeA2, kZvSizeA3,
    kZvSizeA4, kZvSizeB, kZvSizeC, kZvSizeD, kZvSizeE, kZvSolidline, kZvSolidpour, kZvStroke, kZvT,
    kZvWendrelproAscii, kZvTarget, kZvTherm45, kZvTherm90, kZvThreestate, kZvThrm2, kZvThrm290, kZvThrm4,
    kZvThrm445, kZvTime, kZvTitle, kZvTrailing, kZvTrue, kZvUnknown, kZvUp, kZvUppercenter, kZvUpperleft,
    // Has to stay last, as its number equals the count of the words before it. A failed lookup is
    // recognised by this number and not by zero, since 0 is the valid word kZvZarnocAscii.
    kZvUpperright, kZvUser, kZvVertbias, kZvVertpour, kZvX, kZvY, kZvZzkeyend,
};

// The order is that of the table and not strictly alphabetical: kZoIsplane, for one, stands before
// kZoIsland. A search that needs sorted words cannot rely on it. The readers match these numbers
// by equality or in a switch, so what counts is that enum and table agree.
enum ZascObjectWord : int {
    kZoAlts, kZoAlttype, kZoApertureassn, kZoAperturedef, kZoApertureref, kZoApertureshape, kZoAperturetype,
    kZoArc, kZoAsciiheader, kZoAsciiversion, kZoAttachedpattern, kZoAttachedsymbol, kZoAttr, kZoAutoclear,
    kZoAutodrawaperturesize, kZoBus, kZoBusentry, kZoBusnameref, kZoCamqueueentry, kZoClearance, kZoCodeformat,
    kZoCompdef, kZoCompheader, kZoCompinst, kZoComposition, kZoComppin, kZoComppinref, kZoCompref, kZoComptype,
    kZoCompvalue, kZoCopperpour, kZoCopperpour95, kZoCopyright, kZoCurrentabsgrid, kZoCurrentlayer,
    kZoCurrentrelgrid, kZoCurrentviagrid, kZoCutout, kZoCutoutoutline, kZoDcode, kZoDefaultpindes,
    kZoDemorganalt, kZoDepth, kZoDesc, kZoDesignauthor, kZoDesigndate, kZoDesigninfo, kZoDesignrevision,
    kZoDesigntime, kZoDesigntitle, kZoDesignview, kZoDetail, kZoDiagram, kZoDimdimlinegraphics, kZoDimension,
    kZoDimensionref, kZoDimgraphic, kZoDimgraphics, kZoDimextlinegraphics, kZoDimtextgraphics, kZoDispname,
    kZoDisppindes, kZoDisppinname, kZoDrawborder, kZoDrawrotated, kZoDrillsym, kZoDrillsymsettings,
    kZoDrillsymsize, kZoEcorecording, kZoEcostate, kZoEmbedapertures, kZoEndrange, kZoExtent, kZoField,
    kZoFielddef, kZoFieldset, kZoFileauthor, kZoFileunits, kZoFillets, kZoFillpoly, kZoFirst, kZoFont,
    kZoFontface, kZoFontfamily, kZoFontheight, kZoFonttype, kZoFromto, kZoG54option, kZoGateeq,
    kZoGerbersettings, kZoGlobalattrs, kZoGluepoint, kZoGrid, kZoGriddfns, kZoGridstate, kZoHeaderstring,
    kZoHeight, kZoHolediam, kZoHoleoffset, kZoIeeealt, kZoIeeesymbol, kZoInfopoint, kZoInsidediam,
    kZoInsideedgestyle, kZoInsidestyle, kZoIsabsolutegrid, kZoIscoppertie, kZoIsdottedgrid, kZoIsdraft,
    kZoIsflipped, kZoIsholeplated, kZoIsplane, kZoIsland, kZoIslandoutline, kZoIslandremoval, kZoIspromptforrel,
    kZoIsrotated, kZoIsselected, kZoIsvisible, kZoIsvisiblegrid, kZoItemmnemonic, kZoJunction, kZoJustify,
    kZoLayerbias, kZoLayercontents, kZoLayerdef, kZoLayerdisabled, kZoLayerlist, kZoLayernum, kZoLayernumref,
    kZoLayerstate, kZoLayertype, kZoLibrary, kZoLine, kZoLinekeepout, kZoLinetolineclearance, kZoLocalswell,
    kZoMetafile, kZoMultilayer, kZoNcdrillsettings, kZoNet, kZoNetlist, kZoNetnameref, kZoNocopperpourconnect,
    kZoNode, kZoNumber, kZoNumformat, kZoNumpads, kZoNumparts, kZoNumpins, kZoNumtype, kZoOffset,
    kZoOnlinedrcenabled, kZoOnlinedrcreport, kZoOnlinedrcstate, kZoOrient, kZoOriginalname, kZoOutputconnect,
    kZoOutputcutout, kZoOutputdrillsym, kZoOutputgluedot, kZoOutputholes, kZoOutputkeepout, kZoOutputmirror,
    kZoOutputpads, kZoOutputpath, kZoOutputpickplace, kZoOutputrefdes, kZoOutputtype, kZoOutputvalue,
    kZoOutputvias, kZoOutsidediam, kZoOutsideedgestyle, kZoOutsidestyle, kZoPad, kZoPadnum, kZoPadpinmap,
    kZoPadshape, kZoPadshapetype, kZoPadstyledef, kZoPadstyleref, kZoPadtolineclearance, kZoPadtopadclearance,
    kZoPartnum, kZoPasteswell, kZoPattern, kZoPatterndef, kZoPatternname, kZoPatternnum, kZoPatternref,
    kZoPcbdesign, kZoPcbdesignheader, kZoPcbpoly, kZoPcbprintsettings, kZoPickpoint, kZoPin, kZoPindisplay,
    kZoPineq, kZoPinlength, kZoPinname, kZoPinnum, kZoPintype, kZoPlaneobj, kZoPlaneoutline, kZoPlaneswell,
    kZoPoly, kZoPolycutout, kZoPolykeepout, kZoPourbackoff, kZoPouroutline, kZoPourspacing, kZoPourtype,
    kZoPrintqueueentry, kZoProgram, kZoProgramstate, kZoPt, kZoRadius, kZoRefdesprefix, kZoRefdesref,
    kZoRefpoint, kZoRelorigin, kZoRoom, kZoRotation, kZoScaling, kZoSchdesignheader, kZoSchematicdesign,
    kZoSchematicprintsettings, kZoSeverity, kZoShapeheight, kZoShapeoutline, kZoShapewidth, kZoSheet,
    kZoSheetlist, kZoSheetnum, kZoSheetref, kZoSides, kZoSolderswell, kZoSourcelibrary, kZoSpokewidth,
    kZoStartangle, kZoStartrange, kZoStrokewidth, kZoStyle, kZoSweepangle, kZoSymbol, kZoSymboldef,
    kZoSymbolname, kZoSymbolref, kZoSympinnum, kZoTable, kZoText, kZoTextstyledef, kZoTextstyleref, kZoThermal,
    kZoThermaltype, kZoThermalwidth, kZoTienetvalue, kZoTimestamp, kZoTitlesheet, kZoToolassn, kZoToolcode,
    kZoTooldef, kZoTooldiam, kZoToolref, kZoUnits, kZoUseapertureholes, kZoUsearcs, kZoUseglobalswell,
    kZoVertex, kZoVia, kZoViashape, kZoViashapetype, kZoViastyledef, kZoViastyleref, kZoViewlog,
    kZoViatopadclearance, kZoViatolineclearance, kZoViatoviaclearance, kZoWidth, kZoWire, kZoWorkspacesize,
    // New object words go before kZoZzobjend, at the same place as in the text table.
    kZoZeroformat, kZoZzobjend,
};

// The table number of a word, or the end marker's number when the table does not hold it.
int Zasc_LookupValueWord(const char* text);
// The two end markers have different numbers, so a result from here is compared with kZoZzobjend
// and one from the value lookup with kZvZzkeyend.
int Zasc_LookupObjectWord(const char* text);
// The table text of a number; "" for a number outside the table.
const char* Zasc_ValueWord(int n);
// The readers pass the result straight into messages; a number outside the table then shows as an
// empty name and needs no test first.
const char* Zasc_ObjectWord(int n);
