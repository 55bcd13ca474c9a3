#pragma once
// The text blocks of the fixture records: the fixture blocks of the design file
// ("Test_Fixture_Component_Side" / "Test_Fixture_Solder_Side" through "End_of_Test_Fixture") with
// their TFVIEW, TFPLATES, TFPINS, TFTOOLPINS, TFGRIDS and TFERRORS blocks, the shorter block of
// the fixture configuration file, and the *TESTFIXTURE_RULE section of the configuration with
// its definition lists (TFPINDEFS, TFTOOLDEFS).
//
// Writers append the text with "\n" line ends, one keyword and its values a line; they answer 0
// (1 for a null output). Readers take words from a TpTokens after the block's opening word,
// compare keywords without regard to case and pass over words they do not know; they answer a
// TpfReadResult and, on failure, the tokens' line() names the line at fault. A word longer than
// kTfTokenMax, a value that is no number of its field, or the input ending before the block's
// end keyword fails the read: the caller reads into records of its own and keeps them only when
// the whole read succeeded, so a bad file leaves the design as it was.
#include <string>

#include "model/fixture_rec.h"
#include "model/tp_filter.h"

constexpr size_t kTfTokenMax = 79;

int Tf_WriteView(const TfView* view, std::string* out); // nothing for a null view
int Tf_PlateListWrite(const TfPlate* list, std::string* out);
// `name` is "TFPINS" or "TFTOOLPINS"; both blocks end with END_TFPINS.
int Tf_PinListWrite(const TfPin* list, std::string* out, const char* name);
// `name` is "TFPINDEFS" or "TFTOOLDEFS"; both blocks end with END_TFPINDEFS.
int Tf_PinDefListWrite(const TfPinDef* list, std::string* out, const char* name);
int Tf_WriteGrids(const TfGrid* list, std::string* out);
int Tf_WriteErrors(const TfViolation* list, std::string* out);
// The design file's block of the fixture, its side line first; nothing for a null fixture.
int Tf_WriteSection(const TestFixture* fixture, std::string* out);
// The configuration file's block: side line, size, view, plates and grids.
int Tf_WriteConfigBlock(const TestFixture* fixture, std::string* out);
int Tf_WriteRuleSection(const FixtureConfig* config, std::string* out);

int Tf_ReadView(TpTokens& tokens, TfView* view);
// Empties the list first (as the configuration's plates and definitions are replaced whole).
int Tf_PlateListRead(TpTokens& tokens, TfPlate** list);
int Tf_PinDefListRead(TpTokens& tokens, TfPinDef** list);
// Appends to the list; the pins belong to `fixture` (may be null).
int Tf_PinListRead(TpTokens& tokens, TfPin** list, TestFixture* fixture);
int Tf_ReadGrids(TpTokens& tokens, TfGrid** list);
int Tf_ReadErrors(TpTokens& tokens, TfViolation** list);
// The rest of a design-file fixture block after its side line; the caller sets the side. Width
// and height go into the fixture (the caller makes them the last used size). The violations'
// probes are looked up among the fixture's probes once the block is read.
int Tf_ReadSection(TpTokens& tokens, TestFixture* fixture);
// The configuration file's form: only size, view, plates and grids are taken; a design-file
// block read so drops its probes, stiffeners, violations and drilled state.
int Tf_ReadConfigBlock(TpTokens& tokens, TestFixture* fixture);
// The section after *TESTFIXTURE_RULE through *END_TESTFIXTURE_RULE. An old file's *DRILLTOOLS1
// list inside it is passed over through *END_DRILLTOOLS (the design reader takes those tools).
int Tf_ReadRuleSection(TpTokens& tokens, FixtureConfig* config);
