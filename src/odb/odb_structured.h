#pragma once
// Structured files of an ODB++ product model (matrix, step header, attribute definitions and
// lists): lines of a key, "=" and a value, and blocks that a keyword and "{" open and "}" closes.
//
// A record keeps every key and value it was given, in order and as written (also the keys it
// does not know, which are reported): the record's typed fields are read from them and its
// setters change them, so nothing read is lost. A file that was read remembers its own text;
// while its blocks and keys are the ones it read, writing gives that text back with only the
// changed values replaced, byte for byte otherwise. A file made or reshaped by the program is
// written in the canonical form: four blanks of indentation per block, "KEY=value", and "}"
// followed by an empty line.
#include <memory>
#include <string>
#include <vector>

#include "odb/odb_object.h"
#include "odb/odb_text.h"

class OdbStructuredFile;

struct OdbKeyValue {
    std::string key;
    std::string value;
};

class OdbKeyRecord : public OdbObject {
public:
    bool IsStructured() const override { return true; }
    int LineCount() const override { return static_cast<int>(pairs_.size()); }
    void Clear() override { pairs_.clear(); }
    // Takes one key and value pair of this record's block; false (reported) for a key it does not
    // accept or a value it cannot take. The pair is kept either way.
    virtual bool ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value) = 0;
    // The record's lines: its keys, indented by the writer's depth.
    virtual void Write(OdbStructuredFile& writer) const;

    const std::vector<OdbKeyValue>& Pairs() const { return pairs_; }
    // The value of the first pair of that key (case ignored), or null.
    const std::string* Find(const std::string& key) const;
    // Sets the first pair of that key, or appends one.
    void Set(const std::string& key, const std::string& value);
    void Keep(const std::string& key, const std::string& value) { pairs_.push_back({key, value}); }
    std::string& ValueAt(size_t index) { return pairs_[index].value; }

    const std::string& Keyword() const { return keyword_; }
    void SetKeyword(std::string keyword) { keyword_ = std::move(keyword); }

private:
    std::vector<OdbKeyValue> pairs_;
    std::string keyword_; // the block keyword as written; empty for a file
};

// Reports message (833, 4) for a key or keyword the record does not accept.
void Odb_ReportUnknownKey(OdbTextFile& reader, const std::string& key);

// A block that its file does not know: reported, kept and written back.
class OdbUnknownBlock : public OdbKeyRecord {
public:
    OdbUnknownBlock* Clone() const override { return new OdbUnknownBlock(*this); }
    bool ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string& value) override;
};

// A whole structured file: its own keys, then its blocks (children) in file order.
class OdbKeyFile : public OdbKeyRecord {
public:
    OdbKeyFile() = default;
    OdbKeyFile(const OdbKeyFile& other);
    // Called for a keyword followed by "{": the child that receives the block's keys, appended to
    // the children; null only when none can be made. The default keeps an unknown block.
    virtual OdbKeyRecord* NewChild(OdbStructuredFile& reader, const std::string& keyword);
    void Write(OdbStructuredFile& writer) const override;
    void Clear() override;
    int LineCount() const override;

    const OdbList& Children() const { return children_; }
    void AppendChild(OdbKeyRecord* child);
    // Appends a new child of the block keyword as written and returns it (for NewChild).
    OdbKeyRecord* AdoptChild(OdbKeyRecord* child, const std::string& keyword);
    // The children of one record class, in file order.
    template <class T>
    std::vector<const T*> ChildrenOf() const
    {
        std::vector<const T*> out;
        for (OdbListNode* node = children_.First(); node; node = node->next()) {
            if (auto* child = dynamic_cast<const T*>(node))
                out.push_back(child);
        }
        return out;
    }
    // Removes and deletes a child.
    void RemoveChild(OdbKeyRecord* child);

    // What the reader remembers of the file's text (see above).
    struct Piece {
        size_t rawStart, rawEnd; // text before the value
        int record;              // -1 the file itself, else the child's position
        size_t pair;
    };
    struct Layout {
        std::string text;
        std::vector<Piece> pieces;
        size_t tailStart = 0;
        std::vector<size_t> shape; // pair counts: the file's, then each child's
        bool usable = true;
    };
    Layout& layout() { return layout_; }
    void ForgetLayout() { layout_ = Layout(); }
    std::vector<size_t> Shape() const;

private:
    OdbList children_;
    Layout layout_;
};

class OdbStructuredFile : public OdbTextFile {
public:
    explicit OdbStructuredFile(OdbKeyFile* handler) : OdbTextFile(handler), file_(handler) {}
    // The state machine over the tokens; true when no error was counted.
    bool ReadAll() override { return Parse(); }
    bool Parse();

    // Writing.
    void Indent();
    void BeginBlock(int keywordId);
    void BeginBlockText(const std::string& keyword);
    void EndBlock();
    void PutKeyText(const std::string& key, const std::string& value);
    void PutKeyLong(const std::string& key, long value);
    void PutKeyDouble(const std::string& key, double value);
    void PutKeywordText(int id, const std::string& value) { PutKeyText(Odb_Keyword(id), value); }
    void PutKeywordLong(int id, long value) { PutKeyLong(Odb_Keyword(id), value); }
    void PutKeywordDouble(int id, double value) { PutKeyDouble(Odb_Keyword(id), value); }
    // The handler's text: its remembered text when its shape is unchanged, else canonical.
    void WriteAll();

    int Depth() const { return depth_; }

private:
    bool NextToken(bool restOfLine);
    bool OpenBlock(const std::string& keyword);
    void CloseBlock();
    bool SetKeyValue(const std::string& key, OdbToken value);
    void SkipLine();
    void Finish(int state);
    int StateByDepth() const { return depth_ > 0 ? 4 : 1; }
    int StepState(int state);

    OdbKeyFile* file_;
    std::vector<OdbKeyRecord*> frames_;
    std::string previous_, current_;
    OdbToken currentToken_;
    int depth_ = 0;
    int skipDepth_ = 0;
    size_t lastPieceEnd_ = 0;
};

// Reads or writes a structured record file whole; false when it cannot be opened (reading) or
// replaced (writing). Reading errors go to the log, under the shown name (the path when empty).
bool Odb_ReadStructured(OdbKeyFile& file, const std::string& path, OdbErrorLog* log, const std::string& shown = "");
bool Odb_WriteStructured(const OdbKeyFile& file, const std::string& path);
// The same over text in memory (tests, fuzzing).
int Odb_ParseStructuredText(OdbKeyFile& file, const std::string& name, std::string text, OdbErrorLog* log);
std::string Odb_StructuredText(const OdbKeyFile& file);

// The value converters of ReadKey: false (reported) for an empty value; a value that holds no
// number leaves the target and is accepted.
bool Odb_ValueText(OdbTextFile& reader, const std::string& value, std::string* out);
bool Odb_ValueInt(OdbTextFile& reader, const std::string& value, int* out);
bool Odb_ValueLong(OdbTextFile& reader, const std::string& value, long* out);
bool Odb_ValueCount(OdbTextFile& reader, const std::string& value, long* out);
bool Odb_ValueDouble(OdbTextFile& reader, const std::string& value, double* out);
// As Odb_ValueDouble; a value that is not finite (inf, nan) also leaves the target.
bool Odb_ValueFinite(OdbTextFile& reader, const std::string& value, double* out);
