#include "Profile.h"

#include "Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

struct Line {
    enum Kind { Other, Section, Entry } kind = Other;
    std::string raw;  // the line's bytes in the file with its line end; empty for a line made here
    std::string text;  // the line as matched: without its line end and NUL bytes
    std::string name;  // section name or key, trimmed
    std::string value;  // entry value, trimmed
};

struct Profile {
    std::vector<Line> lines;
    bool crlf = true;  // line end to write: that of the file's first line, CR LF for a new file
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s, size_t from = 0, size_t to = std::string::npos)
{
    if (to > s.size())
        to = s.size();
    while (from < to && IsBlank(s[from])) ++from;
    while (to > from && IsBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

Line Classify(std::string text)
{
    Line line;
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    if (first < text.size() && text[first] == '[') {
        size_t close = text.find(']', first + 1);
        line.kind = Line::Section;
        line.name = Trim(text, first + 1, close);
    } else if (first < text.size() && text[first] != ';') {
        size_t eq = text.find('=', first);
        if (eq != std::string::npos) {
            line.kind = Line::Entry;
            line.name = Trim(text, first, eq);
            line.value = Trim(text, eq + 1);
        }
    }
    line.text = std::move(text);
    return line;
}

// keepText: keep each line's bytes as a write needs them; a reader needs only names and values.
void Parse(const std::string& content, Profile& profile, bool keepText)
{
    size_t pos = 0;
    bool first = true;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        bool ended = end != std::string::npos;
        if (!ended)
            end = content.size();
        std::string raw = content.substr(pos, ended ? end + 1 - pos : end - pos);
        // NUL bytes are not text, and every CR that ends the line goes with the line end: neither
        // is matched. A line that no write changes goes back into the file as it came.
        std::string text = raw.substr(0, end - pos);
        std::erase(text, '\0');
        bool cr = !text.empty() && text.back() == '\r';
        while (!text.empty() && text.back() == '\r') text.pop_back();
        if (first && ended)
            profile.crlf = cr;
        first = false;
        Line line = Classify(std::move(text));
        if (keepText)
            line.raw = std::move(raw);
        else
            line.text = std::string();
        profile.lines.push_back(std::move(line));
        pos = end + 1;
    }
}

bool Missing(int error) { return error == ENOENT || error == ENOTDIR; }

bool Readable(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_size >= 0 && static_cast<uintmax_t>(st.st_size) <= ProfileSizeLimit;
}

// 1: read (possibly empty), 0: no such file, -1: exists but cannot be read. Only a regular file
// (after links) of at most ProfileSizeLimit bytes is read: a pipe, a device or a huge file at the
// name is neither waited on nor read without end.
int Load(const std::string& path, Profile& profile, bool keepText = true)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return Missing(errno) ? 0 : -1;
    if (!Readable(st))
        return -1;
    // The name may be changed to a pipe or a terminal between the stat and the open: the open must
    // not wait for a writer nor take the terminal, and what was opened is checked again.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Missing(errno) ? 0 : -1;
    if (fstat(fd, &st) != 0 || !Readable(st)) {
        close(fd);
        return -1;
    }
    std::string content;
    char chunk[8192];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            close(fd);
            return -1;
        }
        if (n == 0)
            break;
        content.append(chunk, static_cast<size_t>(n));
        if (content.size() > ProfileSizeLimit) {  // grown since the check
            close(fd);
            return -1;
        }
    }
    close(fd);
    Parse(content, profile, keepText);
    return 1;
}

// Names are matched as the file's own names are: without their surrounding blanks.
std::string Name(const char* name) { return Trim(name ? name : ""); }

// A name as it is matched: byte by byte without regard to case, as strcasecmp compares.
std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// Where the first section of each name, and in it the first entry of each key, stands. Names
// from the file never hold a zero byte, so one parts the section from the key.
class Index {
public:
    explicit Index(const Profile& profile)
    {
        const std::string* section = nullptr;  // folded; null before the first header and in a repeat
        for (size_t i = 0; i < profile.lines.size(); ++i) {
            const Line& line = profile.lines[i];
            if (line.kind == Line::Section) {
                auto [at, first] = sections_.emplace(Folded(line.name), i);
                section = first ? &at->first : nullptr;
            } else if (line.kind == Line::Entry && section) {
                entries_.emplace(EntryKey(*section, Folded(line.name)), i);
            }
        }
    }

    // The line of the first header matching section, or -1.
    long Section(const char* section) const
    {
        auto at = sections_.find(Folded(Name(section)));
        return at == sections_.end() ? -1 : static_cast<long>(at->second);
    }
    // The line of the first entry matching key in the first section matching section, or -1.
    long Entry(const char* section, const char* key) const
    {
        auto at = entries_.find(EntryKey(Folded(Name(section)), Folded(Name(key))));
        return at == entries_.end() ? -1 : static_cast<long>(at->second);
    }

private:
    static std::string EntryKey(const std::string& section, const std::string& key)
    {
        std::string both;
        both.reserve(section.size() + 1 + key.size());
        both += section;
        both += '\0';
        both += key;
        return both;
    }

    std::unordered_map<std::string, size_t> sections_, entries_;
};

// One past the last line of the section whose header is at index header.
size_t SectionEnd(const Profile& profile, size_t header)
{
    size_t i = header + 1;
    while (i < profile.lines.size() && profile.lines[i].kind != Line::Section) ++i;
    return i;
}

uint32_t CopyOut(std::string_view text, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<uint32_t>(n);
}

// Names one after another, each with its zero byte, and one more zero byte at the end; names
// that do not fit whole are left out.
uint32_t CopyList(const std::vector<std::string>& names, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    if (size == 1) {
        buffer[0] = '\0';
        return 0;
    }
    uint32_t used = 0;
    for (const std::string& name : names) {
        if (used + name.size() + 2 > size)
            break;
        memcpy(buffer + used, name.data(), name.size());
        used += static_cast<uint32_t>(name.size());
        buffer[used++] = '\0';
    }
    buffer[used] = '\0';
    if (used == 0)
        buffer[1] = '\0';
    return used;
}

bool MakeFolders(const std::string& folder)
{
    if (folder.empty())
        return true;
    struct stat st;
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash)))
        return false;
    return mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// What a link at path points at, which a write replaces in place of the link itself.
std::string LinkTarget(const std::string& path)
{
    char real[PATH_MAX];
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(path.c_str(), real))
        return real;
    return path;
}

// Holds an exclusive lock for one read-change-save, so that writers of the same file (two programs,
// or two threads) do not lose each other's changes. The lock is on the folder: every save renames
// a new file into place, so a lock on the file itself would not be seen by the next writer.
// Where the folder cannot be opened or locked (no right to read it, a file system without locks),
// or another holder keeps it past LockWait, the write goes ahead unlocked, as it always could.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
    {
        fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0)
            return;
        // Polled, not waited on, so that a holder that never lets go cannot stop the program.
        auto giveUp = std::chrono::steady_clock::now() + LockWait;
        while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= giveUp) {
                close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~FolderLock()
    {
        if (fd_ >= 0)
            close(fd_);  // releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Far longer than any one read-change-save takes.
    static constexpr std::chrono::seconds LockWait{5};

private:
    int fd_ = -1;
};

bool Save(const std::string& path, const Profile& profile)
{
    std::string content;
    const char* eol = profile.crlf ? "\r\n" : "\n";
    for (size_t i = 0; i < profile.lines.size(); ++i) {
        const Line& line = profile.lines[i];
        if (line.raw.empty()) {
            content += line.text;
            content += eol;
        } else {
            content += line.raw;
            // The file's last line may have had no line end; one now follows it.
            if (line.raw.back() != '\n' && i + 1 < profile.lines.size())
                content += eol;
        }
    }
    // A file past the limit would read as unreadable from then on.
    if (content.size() > ProfileSizeLimit)
        return false;

    struct stat st;
    std::string temp = path + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    mode_t mode;
    if (stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    ok = ok && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok)
        ok = rename(name.data(), path.c_str()) == 0;
    if (!ok)
        unlink(name.data());
    return ok;
}

bool ValidSection(const std::string& s) { return !s.empty() && s.find_first_of("]\r\n") == std::string::npos; }

bool ValidKey(const std::string& k)
{
    return !k.empty() && k.find_first_of("=\r\n") == std::string::npos && k[0] != '[' && k[0] != ';';
}

}  // namespace

struct ProfileSnapshot::Data {
    explicit Data(const char* fileName) : index(Read(fileName, profile)) {}
    // A file that could not be read holds no lines.
    static const Profile& Read(const char* fileName, Profile& profile)
    {
        Load(ProfilePath(fileName), profile, false);
        return profile;
    }
    Profile profile;
    Index index;
};

ProfileSnapshot::ProfileSnapshot(const char* fileName) : data_(std::make_unique<const Data>(fileName)) {}
ProfileSnapshot::~ProfileSnapshot() = default;
ProfileSnapshot::ProfileSnapshot(ProfileSnapshot&&) noexcept = default;
ProfileSnapshot& ProfileSnapshot::operator=(ProfileSnapshot&&) noexcept = default;

const std::string* ProfileSnapshot::Find(const char* section, const char* key) const
{
    if (!section || !key)
        return nullptr;
    long entry = data_->index.Entry(section, key);
    return entry < 0 ? nullptr : &data_->profile.lines[static_cast<size_t>(entry)].value;
}

uint32_t ProfileSnapshot::GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                    uint32_t size) const
{
    const std::vector<Line>& lines = data_->profile.lines;
    if (!section || !key) {
        std::vector<std::string> names;
        if (!section) {
            for (const Line& line : lines)
                if (line.kind == Line::Section)
                    names.push_back(line.name);
        } else if (long header = data_->index.Section(section); header >= 0) {
            size_t end = SectionEnd(data_->profile, static_cast<size_t>(header));
            for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
                if (lines[i].kind == Line::Entry)
                    names.push_back(lines[i].name);
        }
        return CopyList(names, buffer, size);
    }
    const std::string* value = Find(section, key);
    return CopyOut(value ? std::string_view(*value) : std::string_view(defaultValue ? defaultValue : ""), buffer,
                   size);
}

uint32_t ProfileSnapshot::GetInt(const char* section, const char* key, int32_t defaultValue) const
{
    const std::string* value = Find(section, key);
    if (!value)
        return static_cast<uint32_t>(defaultValue);
    uint32_t result = 0;
    for (char c : *value) {
        if (c < '0' || c > '9')
            break;
        result = result * 10u + static_cast<uint32_t>(c - '0');
    }
    return result;
}

std::string ProfilePath(const char* fileName)
{
    std::string name = fileName ? fileName : "";
    if (name.find_first_of("/\\") != std::string::npos)
        return ResolvePath(name.c_str());
    char folder[PATH_MAX];
    GetWindowsDirectory(folder, sizeof folder);
    std::string path = folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    return ResolvePath((path + name).c_str());
}

uint32_t GetWindowsDirectory(char* buffer, uint32_t size)
{
    std::string folder;
    if (const char* windir = getenv("WINDIR"); windir && *windir) {
        folder = windir;
    } else if (const char* data = getenv("XDG_DATA_HOME"); data && *data == '/') {
        folder = std::string(data) + "/quibbix/windows";
    } else {
        const char* home = getenv("HOME");
        folder = std::string(home && *home ? home : ".") + "/.local/share/quibbix/windows";
    }
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    CopyOut(folder, buffer, size);
    return static_cast<uint32_t>(folder.size());
}

uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                 uint32_t size, const char* fileName)
{
    return ProfileSnapshot(fileName).GetString(section, key, defaultValue, buffer, size);
}

uint32_t GetPrivateProfileInt(const char* section, const char* key, int32_t defaultValue, const char* fileName)
{
    return ProfileSnapshot(fileName).GetInt(section, key, defaultValue);
}

int WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName)
{
    if (!section || !fileName || !*fileName)
        return 0;
    std::string sectionName = Name(section), keyName = Name(key);
    if (!ValidSection(sectionName) || (key && !ValidKey(keyName)))
        return 0;
    section = sectionName.c_str();
    if (key)
        key = keyName.c_str();
    std::string path = LinkTarget(ProfilePath(fileName));
    std::string folder = FolderOf(path);
    // A deletion from a file that is not there makes no folder.
    if (key && value && !MakeFolders(folder))
        return 0;
    FolderLock lock(folder);
    Profile profile;
    if (Load(path, profile) < 0)
        return 0;  // never replace a file that could not be read

    const Index index(profile);
    long header = index.Section(section);
    auto& lines = profile.lines;
    if (!key) {
        if (header < 0)
            return 1;
        size_t end = SectionEnd(profile, static_cast<size_t>(header));
        lines.erase(lines.begin() + header, lines.begin() + static_cast<long>(end));
    } else if (!value) {
        long entry = index.Entry(section, key);
        if (entry < 0)
            return 1;
        lines.erase(lines.begin() + entry);
    } else {
        std::string clean = value;
        std::erase_if(clean, [](char c) { return c == '\r' || c == '\n'; });
        Line line = Classify(std::string(key) + "=" + clean);
        long entry = index.Entry(section, key);
        if (entry >= 0) {
            lines[static_cast<size_t>(entry)] = std::move(line);
        } else if (header >= 0) {
            // After the section's last entry, before the blank lines that part it from the next.
            size_t at = SectionEnd(profile, static_cast<size_t>(header));
            while (at > static_cast<size_t>(header) + 1 && Trim(lines[at - 1].text).empty()) --at;
            lines.insert(lines.begin() + static_cast<long>(at), std::move(line));
        } else {
            if (!lines.empty() && !Trim(lines.back().text).empty())
                lines.push_back(Classify(""));
            lines.push_back(Classify("[" + std::string(section) + "]"));
            lines.push_back(std::move(line));
        }
    }
    return Save(path, profile) ? 1 : 0;
}
