#pragma once
// Exclusion zones of a scan shape and the step-and-repeat set-up of a panel: zones added, found
// and cut away, the images of the master rectangle, and zones copied into every image. The
// picking of images on screen (whether a candidate lands on data) belongs to the picking modes.
#include <cstdint>

#include "aoi/aoi_job.h"

struct Workspace;

AoiExclZone* AoiZone_Add(AoiList<AoiExclZone>* list, const Box& box);
AoiExclZone* AoiZone_InList(const AoiList<AoiExclZone>* list, const Box& box); // holds box wholly
AoiExclZone* AoiZone_AtPoint(const AoiList<AoiExclZone>* list, int32_t x, int32_t y);
int AoiZone_Equal(const AoiExclZone* a, const AoiExclZone* b);
// Cuts the box out of every zone it overlaps: each such zone is replaced by up to four strips
// (bottom and top of full width, left and right of the cut's height), appended at the end.
bool AoiSr_SubtractBox(AoiList<AoiExclZone>* list, const Box& box);

AoiShape* AoiShape_Containing(const AoiList<AoiShape>* list, const Box& box);
bool AoiShape_AnyAligned(const AoiList<AoiShape>* list);
AoiShape* AoiShape_FirstAligned(const AoiList<AoiShape>* list);
void AoiShape_KeepLastAlign(AoiList<AoiShape>* list);

// A master rectangle that is not degenerate, holding its reference point, and one image at least.
bool AoiSr_IsDefined(const AoiSrSetup* sr);
AoiSrImage* AoiSr_AddImage(AoiSrSetup* sr, int32_t x, int32_t y, double angle);
void AoiSr_RemoveLastImage(AoiSrSetup* sr);
// Fewer than three images: the last goes; more: back to the first two.
void AoiSr_UndoImages(AoiSrSetup* sr);
AoiSrImage* AoiSr_LastImage(const AoiSrSetup* sr);
// A rectangle carried from the master into the image: moved by the reference points' difference,
// turned about the image's reference point by its angle.
Box AoiSr_ImageBox(const AoiSrSetup* sr, const Box& rect, const AoiSrImage& image);
// 1 when the image's box overlaps or touches another image's (or the master's); a message unless quiet.
int AoiSr_ImageOverlaps(const AoiSrSetup* sr, const AoiSrImage* image, int quiet);
int AoiSr_ImageHitsMaster(const AoiSrSetup* sr, const AoiSrImage* image, int quiet);
// The master rectangle when it holds the point (or the box), else the first image box that does:
// 0 and the box in *out; 1 when none does.
int AoiSr_BoxAtPoint(const AoiSrSetup* sr, int32_t x, int32_t y, Box* out);
int AoiSr_BoxHolding(const AoiSrSetup* sr, const Box& box, Box* out);
// Whether the box of two corners, shrunk by one unit on every side, meets no zone of the list.
int AoiBox_IsFree(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const AoiList<AoiExclZone>* list);
// Zones outside every image: the shape's box less the master and every image, added to its zones.
bool AoiSr_AddOutsideZones(AoiShape* shape, const AoiSrSetup* sr);
// The zone box copied into (or its copies removed from) the shape holding it in each image.
void AoiSr_AddSrZones(const AoiSrSetup* sr, const Box& zone, AoiList<AoiShape>* shapes);
void AoiSr_RemoveSrZones(const AoiSrSetup* sr, const Box& zone, AoiList<AoiShape>* shapes);
// The set-up from the design's step-and-repeat table: the master the data of the first index in
// use with data, one image at each of its offsets. Nothing when the design uses none.
bool AoiSr_FromDesign(Workspace* w, AoiSrSetup* sr);
