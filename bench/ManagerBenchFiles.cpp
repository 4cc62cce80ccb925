/*
 * Builds a level set and its matching score file in memory as byte strings, then writes each in
 * one go. The set is a header followed by one size-prefixed record per level. Both writers return
 * what Save reports.
 */
#include "ManagerBenchFiles.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "levelset/LevelSetFormat.h"

namespace {

// Appends the low 16 bits of v, low byte first: 300 goes out as 0x2C 0x01. Higher bits are
// dropped.
void Word(std::string& out, unsigned v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

int Save(const char* path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    // Closing flushes the buffer, so the check below also catches a write that fails late, as on a
    // full disk.
    file.close();
    if (!file) {
        std::fprintf(stderr, "bench_manager_start: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

// Empty layers: the work of the manager's level list is what the bench measures.
int WriteSet(long count, const char* path)
{
    if (count < 0 || count > 65535) {
        std::fprintf(stderr, "bench_manager_start: a set holds 0 to 65535 levels\n");
        return 2;
    }
    std::string out;
    Word(out, LevelSetMagic);
    Word(out, 0x0002);
    Word(out, unsigned(count));
    for (long n = 1; n <= count; ++n) {
        std::string area;
        auto field = [&area](LevelFieldType type, const std::string& text) {
            area += char(type);
            // The length byte counts the closing zero too: "PASS" gives 5.
            area += char(text.size() + 1);
            area += text;
            area += '\0';
        };
        field(TitleField, "Level number " + std::to_string(n));
        field(HintField, "A hint for level " + std::to_string(n));
        std::string password = "PASS";
        for (char& c : password) c = char(uint8_t(c) ^ PasswordScrambleByte);
        field(ScrambledPasswordField, password);
        std::string body;
        Word(body, unsigned(n));
        Word(body, 300);
        Word(body, 10);
        Word(body, 0);
        Word(body, 0);
        Word(body, 0);
        Word(body, unsigned(area.size()));
        body += area;
        // The size leaves out its own word: level 1 has seven words and 45 bytes of fields, so 59.
        Word(out, unsigned(body.size()));
        out += body;
    }
    return Save(path, out);
}

// The set's section as the manager names it: the first 16 characters of the file name.
int WriteScores(long count, const char* setPath, const char* path)
{
    std::string section = std::filesystem::path(setPath).filename().string().substr(0, 16);
    std::string out = "[" + section + "]\r\nCurrent Score=12345\r\nHighest Level=" + std::to_string(count) +
                      "\r\nCurrent Level=1\r\n";
    // The password stands here unscrambled; level 2 gets 2 * 500 + 1230 = 2230.
    for (long n = 1; n <= count; ++n)
        out += "Level" + std::to_string(n) + "=PASS,123," + std::to_string(n * 500 + 1230) + "\r\n";
    std::printf("%s: %zu bytes\n", path, out.size());
    return Save(path, out);
}
