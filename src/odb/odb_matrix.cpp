/*
 * Turns the STEP and LAYER blocks of a job's matrix into typed records and lists them for the code
 * that walks the job. While the file is read, NewChild makes a record for each block and ReadKey
 * stores its values by keyword id. Steps and Layers then pick their own kind out of the one child
 * list that both share. Step and layer names are lowered on the way in, so later lookups and paths
 * use one spelling.
 */
#include "odb/odb_matrix.h"

#include <cctype>

#include "odb/odb_string.h"

namespace {

// The position is the layer's type number, so SIGNAL is 6. Reordering would change the meaning of
// stored types, and the limit 9 is repeated in Odb_MatrixTypeWord and in the layer's ReadKey.
const char* const kTypeWords[] = {"COMPONENT", "DOCUMENT", "DRILL", "MIXED", "POWER_GROUND",
                                  "ROUT", "SIGNAL", "SILK_SCREEN", "SOLDER_MASK", "SOLDER_PASTE"};

std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

int shortValue(OdbStructuredFile& reader, const std::string& value, int current)
{
    // Starting from the current value means that a number Odb_ValueInt does not store leaves the
    // field as it was.
    int v = current;
    Odb_ValueInt(reader, value, &v);
    return v;
}

} // namespace

const char* Odb_MatrixTypeWord(int type)
{
    return type >= 0 && type <= 9 ? kTypeWords[type] : "DOCUMENT";
}

OdbMatrixStep::OdbMatrixStep(int columnNumber, const std::string& stepName) : column(columnNumber), name(lowered(stepName))
{
    SetKeyword("STEP");
    Set("COL", std::to_string(column));
    Set("NAME", name);
}

bool OdbMatrixStep::ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value)
{
    // In the keyword table 16 is COL and 66, below, is NAME.
    if (Odb_IsKeyword(key, 16)) {
        column = shortValue(reader, value, column);
        return true;
    }
    if (Odb_IsKeyword(key, 66)) {
        name = lowered(value);
        return true;
    }
    Odb_ReportUnknownKey(reader, key);
    return false;
}

OdbMatrixLayer::OdbMatrixLayer(int rowNumber, const std::string& layerName, int layerType, bool isNegative)
    : row(rowNumber), type(layerType), negative(isNegative), name(lowered(layerName))
{
    SetKeyword("LAYER");
    Set("ROW", std::to_string(row));
    Set("CONTEXT", "BOARD");
    Set("TYPE", Odb_MatrixTypeWord(type));
    Set("NAME", name);
    Set("POLARITY", negative ? "NEGATIVE" : "POSITIVE");
    Set("START_NAME", "");
    Set("END_NAME", "");
    Set("OLD_NAME", "");
}

bool OdbMatrixLayer::ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value)
{
    // The ids tested in turn are ROW (110), CONTEXT (18), TYPE (132), NAME (66), POLARITY (101),
    // START_NAME (121), END_NAME (33) and OLD_NAME (80).
    if (Odb_IsKeyword(key, 110)) {
        row = shortValue(reader, value, row);
    } else if (Odb_IsKeyword(key, 18)) {
        // Only MISC (63) takes the layer off the board; any other word counts as board.
        board = !Odb_IsKeyword(value, 63);
    } else if (Odb_IsKeyword(key, 132)) {
        // A word that is not in the table leaves the type unchanged, and the key still counts as
        // read.
        for (int t = 0; t <= 9; ++t) {
            if (Odb_EqualsNoCase(value, kTypeWords[t]))
                type = t;
        }
    } else if (Odb_IsKeyword(key, 66)) {
        name = lowered(value);
    } else if (Odb_IsKeyword(key, 101)) {
        negative = Odb_IsKeyword(value, 67);
    } else if (Odb_IsKeyword(key, 121)) {
        startName = value;
    } else if (Odb_IsKeyword(key, 33)) {
        endName = value;
    } else if (Odb_IsKeyword(key, 80)) {
        oldName = value;
    } else {
        Odb_ReportUnknownKey(reader, key);
        return false;
    }
    return true;
}

bool OdbMatrixFile::ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string&)
{
    // The matrix has no keys of its own outside its blocks, so any found there is reported.
    Odb_ReportUnknownKey(reader, key);
    return false;
}

OdbKeyRecord* OdbMatrixFile::NewChild(OdbStructuredFile& reader, const std::string& keyword)
{
    OdbKeyRecord* record = nullptr;
    // 122 is STEP and 50 is LAYER; other blocks are left to the base class.
    if (Odb_IsKeyword(keyword, 122))
        record = new OdbMatrixStep();
    else if (Odb_IsKeyword(keyword, 50))
        record = new OdbMatrixLayer();
    else
        return OdbKeyFile::NewChild(reader, keyword);
    AppendChild(record);
    return record;
}

std::vector<const OdbMatrixStep*> OdbMatrixFile::Steps() const
{
    std::vector<const OdbMatrixStep*> steps;
    for (OdbListNode* node = Children().First(); node; node = node->next()) {
        // The steps come in file order, not sorted by column, and the pointers refer to the file's
        // own records, so they must not outlive them.
        if (auto* step = dynamic_cast<const OdbMatrixStep*>(node))
            steps.push_back(step);
    }
    return steps;
}

std::vector<const OdbMatrixLayer*> OdbMatrixFile::Layers() const
{
    std::vector<const OdbMatrixLayer*> layers;
    for (OdbListNode* node = Children().First(); node; node = node->next()) {
        if (auto* layer = dynamic_cast<const OdbMatrixLayer*>(node))
            layers.push_back(layer);
    }
    return layers;
}
