// Differential target for the profile writer and reader. The input is a starting file and a
// sequence of writes, key deletions and section deletions, made one by one and again as one batch.
// After each one: the file is, byte for byte, what a plain model of the rules leaves; the written
// key reads back as written, a deleted key is gone (or the next key of that name shows), every
// other key reads as before, and the reader agrees with a plain reading of the rules for every
// name in the file. The batch leaves the same bytes as the separate writes.
#include <strings.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Profile.h"

namespace {

// A folder of its own under TMPDIR, removed when the run ends.
const std::string& Folder()
{
    static const std::string folder = [] {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qxfuzz.XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data()))
            abort();
        std::string made = name.data();
        setenv("WINDIR", made.c_str(), 1);
        return made;
    }();
    static const int removed = atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    (void)removed;
    return folder;
}

void Check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "profile writer: %s\n", what);
        abort();
    }
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// ---- The plain model: a file is its lines, each kept with its line end. ----

bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && Blank(s[a])) ++a;
    while (b > a && Blank(s[b - 1])) --b;
    return s.substr(a, b - a);
}

bool Same(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && !strncasecmp(a.data(), b.data(), a.size());
}

struct ModelLine {
    std::string raw;  // with its line end, if it had one
    enum { Other, Section, Entry } kind = Other;
    std::string name, value;
    bool blank = false;
};

ModelLine Read(const std::string& raw)
{
    ModelLine line;
    line.raw = raw;
    std::string text;
    for (char c : raw)
        if (c != '\0')
            text += c;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    while (!text.empty() && text.back() == '\r') text.pop_back();
    std::string lead = text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
    line.blank = lead.empty();
    if (!lead.empty() && lead[0] == '[') {
        line.kind = ModelLine::Section;
        line.name =
            Trim(lead.substr(1, lead.find(']') == std::string::npos ? std::string::npos : lead.find(']') - 1));
    } else if (!lead.empty() && lead[0] != ';' && lead.find('=') != std::string::npos) {
        line.kind = ModelLine::Entry;
        line.name = Trim(lead.substr(0, lead.find('=')));
        line.value = Trim(lead.substr(lead.find('=') + 1));
    }
    return line;
}

std::vector<ModelLine> Lines(const std::string& content)
{
    std::vector<ModelLine> lines;
    for (size_t pos = 0; pos < content.size();) {
        size_t end = content.find('\n', pos);
        end = end == std::string::npos ? content.size() : end + 1;
        lines.push_back(Read(content.substr(pos, end - pos)));
        pos = end;
    }
    return lines;
}

// The first header named section, and one past its last line.
std::optional<std::pair<size_t, size_t>> SectionAt(const std::vector<ModelLine>& lines, const std::string& section)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == ModelLine::Section && Same(lines[i].name, section)) {
            size_t end = i + 1;
            while (end < lines.size() && lines[end].kind != ModelLine::Section) ++end;
            return std::make_pair(i, end);
        }
    return std::nullopt;
}

// The nth entry named key in the first section named section.
std::optional<size_t> EntryAt(const std::vector<ModelLine>& lines, const std::string& section,
                              const std::string& key, int nth = 0)
{
    auto range = SectionAt(lines, section);
    if (!range)
        return std::nullopt;
    for (size_t i = range->first + 1; i < range->second; ++i)
        if (lines[i].kind == ModelLine::Entry && Same(lines[i].name, key) && nth-- == 0)
            return i;
    return std::nullopt;
}

std::optional<std::string> ModelGet(const std::string& content, const std::string& section, const std::string& key,
                                    int nth = 0)
{
    std::vector<ModelLine> lines = Lines(content);
    auto at = EntryAt(lines, Trim(section), Trim(key), nth);
    return at ? std::optional<std::string>(lines[*at].value) : std::nullopt;
}

struct Op {
    std::string section, key, value;
    bool hasKey, hasValue;
};

bool Valid(const Op& op)
{
    std::string s = Trim(op.section), k = Trim(op.key);
    if (s.empty() || s.find_first_of("]\r\n") != std::string::npos)
        return false;
    return !op.hasKey ||
           (!k.empty() && k.find_first_of("=\r\n") == std::string::npos && k[0] != '[' && k[0] != ';');
}

// What one write leaves of content.
std::string ModelWrite(const std::string& content, const Op& op)
{
    if (!Valid(op))
        return content;
    std::vector<ModelLine> lines = Lines(content);
    bool crlf = true;
    if (!lines.empty() && lines[0].raw.back() == '\n') {
        std::string first;
        for (char c : lines[0].raw)
            if (c != '\0')
                first += c;
        crlf = first.size() >= 2 && first[first.size() - 2] == '\r';
    }
    const std::string eol = crlf ? "\r\n" : "\n";
    const std::string section = Trim(op.section), key = Trim(op.key);
    auto range = SectionAt(lines, section);
    if (!op.hasKey) {
        if (range)
            lines.erase(lines.begin() + long(range->first), lines.begin() + long(range->second));
    } else if (!op.hasValue) {
        if (auto at = EntryAt(lines, section, key))
            lines.erase(lines.begin() + long(*at));
    } else {
        std::string value;
        for (char c : op.value)
            if (c != '\r' && c != '\n')
                value += c;
        ModelLine made = Read(key + "=" + value + eol);
        if (auto at = EntryAt(lines, section, key)) {
            lines[*at] = made;
        } else if (range) {
            size_t at = range->second;
            while (at > range->first + 1 && lines[at - 1].blank) --at;
            lines.insert(lines.begin() + long(at), made);
        } else {
            if (!lines.empty() && !lines.back().blank)
                lines.push_back(Read(eol));
            lines.push_back(Read("[" + section + "]" + eol));
            lines.push_back(made);
        }
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        out += lines[i].raw;
        if (lines[i].raw.back() != '\n' && i + 1 < lines.size())
            out += eol;
    }
    return out;
}

// ---- The system under test ----

std::optional<std::string> Get(const std::string& section, const std::string& key, const char* file)
{
    static char buffer[8192];
    const char* missing = "\x01missing";
    GetPrivateProfileString(section.c_str(), key.c_str(), missing, buffer, sizeof buffer, file);
    return std::string(buffer) == missing ? std::nullopt : std::optional<std::string>(buffer);
}

std::vector<std::string> NameList(const char* section, const char* file)
{
    static char buffer[65536];
    uint32_t n = GetPrivateProfileString(section, nullptr, "", buffer, sizeof buffer, file);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < n; i += uint32_t(names.back().size()) + 1) names.emplace_back(buffer + i);
    return names;
}

// The reader, through both of its doors, against the model for every name in the file.
void Agree(const std::string& content, const char* file,
           const std::vector<std::pair<std::string, std::string>>& asked)
{
    std::vector<ModelLine> lines = Lines(content);
    const ProfileSnapshot snapshot(file);
    for (const auto& [section, key] : asked) {
        std::optional<std::string> model = ModelGet(content, section, key);
        Check(Get(section, key, file) == model, "a read differs from the model");
        const std::string* found = snapshot.Find(section.c_str(), key.c_str());
        Check((found ? std::optional<std::string>(*found) : std::nullopt) == model, "a snapshot differs");
    }
    std::vector<std::string> sections;
    for (const ModelLine& line : lines)
        if (line.kind == ModelLine::Section)
            sections.push_back(line.name);
    Check(NameList(nullptr, file) == sections, "the section names differ");
    for (const auto& [section, key] : asked) {
        std::vector<std::string> keys;
        if (auto range = SectionAt(lines, Trim(section)))
            for (size_t i = range->first + 1; i < range->second; ++i)
                if (lines[i].kind == ModelLine::Entry)
                    keys.push_back(lines[i].name);
        Check(NameList(section.c_str(), file) == keys, "the key names differ");
    }
}

// Reads input bytes one at a time; zero once they run out.
struct Input {
    const uint8_t* data;
    size_t size, at = 0;
    uint8_t Next() { return at < size ? data[at++] : 0; }
    bool Done() const { return at >= size; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in{data, size};
    size_t length = (size_t(in.Next()) | size_t(in.Next()) << 8) % (size + 1);
    length = std::min(length, size - in.at);
    const std::string start(reinterpret_cast<const char*>(data) + in.at, length);
    in.at += length;

    // The names asked for: those of the file, odd ones, and invalid ones.
    std::vector<std::string> names = {"S", "k", "New Key", " padded ", "a=b", ";c", "[x", "", "K]"};
    for (const ModelLine& line : Lines(start))
        if (line.kind != ModelLine::Other)
            names.push_back(line.name);
    auto name = [&](uint8_t pick) {
        std::string n = names[pick % names.size()];
        if (pick & 0x40)
            for (char& c : n) c = char(c ^ (std::isalpha(static_cast<unsigned char>(c)) ? 0x20 : 0));
        return (pick & 0x80) ? " " + n + "\t" : n;
    };
    std::vector<Op> ops;
    while (!in.Done() && ops.size() < 16) {
        uint8_t kind = in.Next() % 4;  // 0, 1: a key set; 2: a key deleted; 3: a section deleted
        Op op{name(in.Next()), name(in.Next()), "", kind != 3, kind < 2};
        for (uint8_t n = in.Next() % 24; n > 0; --n) op.value += char(in.Next());
        op.value = op.value.c_str();  // a C string ends at its first zero byte
        ops.push_back(op);
    }

    const std::string path = Folder() + "/fuzz.ini", batched = Folder() + "/batch.ini";
    std::vector<std::pair<std::string, std::string>> asked;
    for (const ModelLine& line : Lines(start))
        if (line.kind == ModelLine::Entry)
            for (const ModelLine& header : Lines(start))
                if (header.kind == ModelLine::Section)
                    asked.emplace_back(header.name, line.name);
    if (asked.size() > 64)
        asked.resize(64);
    for (const Op& op : ops) asked.emplace_back(op.section, op.key);

    WriteAll(path, start);
    Agree(start, "fuzz.ini", asked);
    std::string now = start;
    std::vector<std::string> after;
    for (const Op& op : ops) {
        const std::string before = now;
        int result = WritePrivateProfileString(op.section.c_str(), op.hasKey ? op.key.c_str() : nullptr,
                                               op.hasValue ? op.value.c_str() : nullptr, "fuzz.ini");
        Check(result == (Valid(op) ? 1 : 0), "a write answered wrongly");
        now = ReadAll(path);
        Check(now == ModelWrite(before, op), "the file differs from the model");
        after.push_back(now);
        if (!result)
            continue;
        // The changed key, and every other one.
        if (op.hasValue) {
            std::string expected;
            for (char c : op.value)
                if (c != '\r' && c != '\n')
                    expected += c;
            Check(Get(op.section, op.key, "fuzz.ini") == Trim(expected), "a written key does not read back");
        } else if (op.hasKey) {
            Check(Get(op.section, op.key, "fuzz.ini") == ModelGet(before, op.section, op.key, 1),
                  "a deleted key is still read");
        }
        for (const auto& [section, key] : asked) {
            bool touched = Same(Trim(section), Trim(op.section)) && (!op.hasKey || Same(Trim(key), Trim(op.key)));
            if (!touched)
                Check(ModelGet(now, section, key) == ModelGet(before, section, key), "another key changed");
        }
        Agree(now, "fuzz.ini", asked);
    }

    // The same writes as one batch: reads see each as it is made; the save leaves the same bytes.
    WriteAll(batched, start);
    {
        ProfileBatch batch;
        for (size_t i = 0; i < ops.size(); ++i) {
            const Op& op = ops[i];
            WritePrivateProfileString(op.section.c_str(), op.hasKey ? op.key.c_str() : nullptr,
                                      op.hasValue ? op.value.c_str() : nullptr, "batch.ini");
            Check(Get(op.section, op.key, "batch.ini") == ModelGet(after[i], op.section, op.key),
                  "a read in a batch misses its writes");
        }
        Check(ReadAll(batched) == start, "a batch saved before its end");
        Check(batch.End(), "a batch was not saved");
    }
    Check(ReadAll(batched) == now, "a batch leaves other bytes than separate writes");
    return 0;
}
