#pragma once
// Builds ustar archives member by member, so a test can make the hostile archive it needs: names
// that climb or are absolute, links of both kinds and devices beside a real job's files.
#include <cstdio>
#include <cstring>
#include <string>

namespace odb_test {

class TarBuilder {
public:
    void file(const std::string& name, const std::string& data) { add(name, '0', data, ""); }
    void folder(const std::string& name) { add(name, '5', "", ""); }
    void symlink(const std::string& name, const std::string& target) { add(name, '2', "", target); }
    void hardlink(const std::string& name, const std::string& target) { add(name, '1', "", target); }
    void device(const std::string& name) { add(name, '3', "", ""); }
    // The minimal job: a matrix with one step and one layer, and the step header.
    void job(const std::string& root)
    {
        folder(root + "/");
        folder(root + "/matrix/");
        file(root + "/matrix/matrix", "STEP {\n    COL=1\n    NAME=pcb\n}\n\nLAYER {\n    ROW=1\n    NAME=top\n}\n");
        folder(root + "/steps/");
        folder(root + "/steps/pcb/");
        file(root + "/steps/pcb/stephdr", "UNITS=INCH\n");
    }
    std::string bytes() const { return data_ + std::string(1024, '\0'); }

private:
    static void octal(char* field, size_t size, unsigned long value)
    {
        std::snprintf(field, size, "%0*lo", static_cast<int>(size - 1), value);
    }

    void add(const std::string& name, char type, const std::string& data, const std::string& link)
    {
        char h[512] = {};
        std::strncpy(h, name.c_str(), 99);
        octal(h + 100, 8, type == '5' ? 0755 : 0644);
        octal(h + 108, 8, 0);
        octal(h + 116, 8, 0);
        octal(h + 124, 12, data.size());
        octal(h + 136, 12, 0);
        h[156] = type;
        std::strncpy(h + 157, link.c_str(), 99);
        std::memcpy(h + 257, "ustar\0" "00", 8);
        std::memset(h + 148, ' ', 8);
        unsigned long sum = 0;
        for (unsigned char c : h)
            sum += c;
        std::snprintf(h + 148, 8, "%06lo", sum);
        data_.append(h, sizeof h);
        data_ += data;
        data_.append((512 - data.size() % 512) % 512, '\0');
    }

    std::string data_;
};

} // namespace odb_test
