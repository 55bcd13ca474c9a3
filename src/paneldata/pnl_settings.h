#pragma once
// The production panel's parameters: panel size, border spacing, minimum image spacing and the
// step-and-repeat parameters of the images, with the layout derivations every user of the record
// needs. Lengths are internal units (2 nm); a rectangle is {left, top, right, bottom} in Box order.
//
// Glossary. Outline: the panel rectangle. Usable area: the outline less the borders. Image size:
// the step image's width and height after the rotation (quarter turns). Step: the distance from
// one image origin to the next. Copies: how many images fit along x and y; either the copies are
// computed from the spacing (computeCopies 1) or the spacing from the copies.
#include <cstdint>

#include "model/geom_types.h"

struct PanelPair {
    int32_t x;
    int32_t y;
};

struct PanelSettings {
    int32_t width = 0;
    int32_t height = 0;
    int32_t border = 0;
    uint8_t separateBorders = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t minSpacingX = 0;
    int32_t minSpacingY = 0;
    uint8_t manualImages = 0;
    int32_t rotation = 0; // quarter turns 0-3
    int32_t spacingX = 0;
    int32_t spacingY = 0;
    uint8_t spaceBetween = 1; // 1: spacing is the gap; 0: spacing is the pitch
    double copiesFracX = 0.0;
    double copiesFracY = 0.0;
    int32_t copiesX = 0;
    int32_t copiesY = 0;
    uint8_t computeCopies = 1;
    uint8_t fitsX = 0;
    uint8_t fitsY = 0;
    uint8_t setupDone = 0;
    uint8_t defaultsDone = 0;
    Box designBox = {0, 63500000, 63500000, 0};
    int32_t designWidth = 63500000;
    int32_t designHeight = 63500000;
    Box imageBox = {0, 63500000, 63500000, 0};
    int32_t imageWidth = 63500000;
    int32_t imageHeight = 63500000;

    PanelSettings() = default;
    // Every field but the results of the last computation (fractional copies and fits).
    PanelSettings(const PanelSettings& other);
    PanelSettings& operator=(const PanelSettings& other);

    static void CopySetup(PanelSettings* dst, const PanelSettings* src);
    void SetCopies(int32_t nx, int32_t ny);
    Box BorderRect() const; // {left, top, right, bottom} border values
    PanelPair BorderSums() const;
    Box Outline() const;
    Box UsableArea() const;
    PanelPair ImageSize() const;
    PanelPair MaxCopies() const;
    PanelPair ImageStep() const;
    PanelPair FirstImageOrigin() const;
    void ComputeCopies();
    void ComputeSpacing();
    void Recompute();
    void InitDefaults();
};

// The most copies the image step page offers along each axis for the settings: the usable room
// over the image size plus one, at least 1; an image size of 0 counts as the 50 mil minimum.
PanelPair Pnl_StepPageMaxCopies(const PanelSettings* settings);
