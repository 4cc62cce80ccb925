#include "Profile.h"

#include "Files.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

struct Line {
    enum Kind { Other, Section, Entry } kind = Other;
    bool blank = false;  // nothing but blanks (and NUL bytes)
    std::string raw;  // the line's bytes in the file with its line end; empty for a line made here
    std::string text;  // the line as matched: without its line end and NUL bytes
    std::string name;  // section name or key, trimmed
    std::string value;  // entry value, trimmed
};

struct Profile {
    std::vector<Line> lines;
    bool crlf = true;  // line end to write: that of the file's first line, CR LF for a new file
    bool unended = false;  // the file's last line as read has no line end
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
    line.blank = first == text.size();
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
        profile.unended = !ended;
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
// name is neither waited on nor read without end. opened receives the state of the file read.
int Load(const std::string& path, Profile& profile, bool keepText, struct stat* opened = nullptr)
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
    if (opened)
        *opened = st;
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
    Index() = default;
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

uint32_t FromDigits(const std::string& value)
{
    uint32_t result = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            break;
        result = result * 10u + static_cast<uint32_t>(c - '0');
    }
    return result;
}

// Without regard to case, as Folded compares.
bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// One write: a key set (hasValue) or deleted, or a whole section deleted (no key). Names are
// trimmed and valid.
struct Change {
    std::string section, key, value;
    bool hasKey = false, hasValue = false;
};

enum class Effect { None, InPlace, Moved };  // Moved: lines came or went, so their places changed

// A line made by a write, ended as the file's lines are ended at the time of the write.
Line Made(const Profile& profile, std::string text)
{
    Line line = Classify(std::move(text));
    line.raw = line.text + (profile.crlf ? "\r\n" : "\n");
    return line;
}

// Brings the lines to what reading their file back after a save would give, so that the next write
// of a batch acts as it would after a save of its own: the last line of the file as read, when it
// had no line end and is no longer last, has one now; and the line end to write is that of the
// new first line.
void Settle(Profile& profile)
{
    auto& lines = profile.lines;
    if (profile.unended) {
        size_t i = lines.size();
        while (i > 0 && lines[i - 1].raw.back() == '\n') --i;
        if (i > 0 && i < lines.size())
            lines[i - 1].raw += profile.crlf ? "\r\n" : "\n";
        profile.unended = i > 0 && i == lines.size();
    }
    if (lines.empty() || lines[0].raw.empty() || lines[0].raw.back() != '\n') {
        profile.crlf = true;
        return;
    }
    const std::string& first = lines[0].raw;
    size_t end = first.size() - 1;
    while (end > 0 && first[end - 1] == '\0') --end;
    profile.crlf = end > 0 && first[end - 1] == '\r';
}

// Makes one write on the lines, finding names as Index does, in the first section of the name.
Effect Apply(Profile& profile, const Change& change)
{
    auto& lines = profile.lines;
    long header = -1;
    for (size_t i = 0; i < lines.size() && header < 0; ++i)
        if (lines[i].kind == Line::Section && SameName(lines[i].name, change.section))
            header = static_cast<long>(i);
    if (!change.hasKey) {
        if (header < 0)
            return Effect::None;
        size_t end = SectionEnd(profile, static_cast<size_t>(header));
        lines.erase(lines.begin() + header, lines.begin() + static_cast<long>(end));
        return Effect::Moved;
    }
    long entry = -1;
    if (header >= 0) {
        size_t end = SectionEnd(profile, static_cast<size_t>(header));
        for (size_t i = static_cast<size_t>(header) + 1; i < end && entry < 0; ++i)
            if (lines[i].kind == Line::Entry && SameName(lines[i].name, change.key))
                entry = static_cast<long>(i);
    }
    if (!change.hasValue) {
        if (entry < 0)
            return Effect::None;
        lines.erase(lines.begin() + entry);
        return Effect::Moved;
    }
    std::string clean = change.value;
    std::erase_if(clean, [](char c) { return c == '\r' || c == '\n'; });
    Line line = Made(profile, change.key + "=" + clean);
    if (entry >= 0) {
        lines[static_cast<size_t>(entry)] = std::move(line);
        return Effect::InPlace;
    }
    if (header >= 0) {
        // After the section's last entry, before the blank lines that part it from the next.
        size_t at = SectionEnd(profile, static_cast<size_t>(header));
        while (at > static_cast<size_t>(header) + 1 && lines[at - 1].blank) --at;
        lines.insert(lines.begin() + static_cast<long>(at), std::move(line));
    } else {
        if (!lines.empty() && !lines.back().blank)
            lines.push_back(Made(profile, ""));
        lines.push_back(Made(profile, "[" + change.section + "]"));
        lines.push_back(std::move(line));
    }
    return Effect::Moved;
}

std::string Serialized(const Profile& profile)
{
    std::string content;
    for (const Line& line : profile.lines) content += line.raw;  // each settled after its write
    return content;
}

std::atomic<void (*)(ProfileSaveStep)> SaveHook{nullptr};

void Step(ProfileSaveStep step)
{
    if (auto hook = SaveHook.load())
        hook(step);
}

std::string RandomSuffix()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[12];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // No randomness to be had: the clock and the process still make names apart.
        auto seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (static_cast<uint64_t>(getpid()) << 32);
        for (unsigned char& b : bytes) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            b = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string suffix;
    for (unsigned char b : bytes) suffix += Letters[b % (sizeof Letters - 1)];
    return suffix;
}

// Read and write for each class of users that may write the file, nothing for the others: the
// owner always.
mode_t WriterRights(mode_t fileMode)
{
    mode_t rights = S_IRUSR | S_IWUSR;
    if (fileMode & S_IWGRP)
        rights |= S_IRGRP | S_IWGRP;
    if (fileMode & S_IWOTH)
        rights |= S_IROTH | S_IWOTH;
    return rights;
}

// Lets one writer of a file at a time read, change and save it, so that writers of the same file
// (two programs, or two threads) do not lose each other's changes. The lock is a file of its own
// beside the profile: every save renames a new file into place, so a lock on the profile itself
// would not be seen by the next writer, and anyone who may read a file or a folder could lock
// that one. The lock file is made readable and writable only by those who may write the profile,
// so no one else can hold a writer up. The wait is in the kernel's queue for as long as the holder
// lives; the lock of a writer that dies goes with it. Where no lock can be had (the lock file
// cannot be made or opened, is not a plain file of one link, was made by someone other than the
// profile's owner or is open to others, or the file system has no locks), the writer goes ahead
// unlocked, as it always could.
//
// The holder also records in the lock file the temporary name its save is about to give the new
// file, so that the next holder removes what a save killed between naming and renaming left.
class WriterLock {
public:
    explicit WriterLock(const std::string& target)
    {
        size_t slash = target.rfind('/');
        folder_ = FolderOf(target);
        std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
        prefix_ = "." + base + ".new-";
        std::string path = folder_ + "/." + base + ".lock";
        const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        fd_ = open(path.c_str(), flags);
        // Made with the owner's rights alone, so that no one else opens it before it has its own.
        if (fd_ < 0 && errno == ENOENT)
            fd_ = open(path.c_str(), flags | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
        if (fd_ < 0 && errno == EEXIST)
            fd_ = open(path.c_str(), flags);
        struct stat lock, file;
        if (fd_ < 0)
            return;
        if (fstat(fd_, &lock) != 0 || !S_ISREG(lock.st_mode) || lock.st_nlink != 1) {
            Drop();
            return;
        }
        const bool haveFile = stat(target.c_str(), &file) == 0;
        const mode_t rights = WriterRights(haveFile ? file.st_mode : lock.st_mode);
        if (lock.st_uid == geteuid()) {
            if ((lock.st_mode & 07777) != rights)
                fchmod(fd_, rights);
        } else if (!haveFile || lock.st_uid != file.st_uid || (lock.st_mode & 0777 & ~rights) != 0) {
            // Made by someone who does not own the settings file, or open to those who may not
            // write it: whoever planted it could hold it for ever, so it is not waited on.
            Drop();
            return;
        }
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        while (fcntl(fd_, F_OFD_SETLKW, &whole) != 0) {
            if (errno != EINTR) {
                Drop();
                return;
            }
        }
        RemoveLeftover();
    }
    ~WriterLock() { Drop(); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

    const std::string& Folder() const { return folder_; }
    // The temporary name of a new file: prefix_ and a random suffix.
    std::string NewName() const { return prefix_ + RandomSuffix(); }

    // Records the temporary name about to be used (and the file's inode, 0 when not yet known).
    void Record(const std::string& name, ino_t inode)
    {
        if (fd_ < 0)
            return;
        std::string record = name + "\n" + std::to_string(inode) + "\n";
        if (pwrite(fd_, record.data(), record.size(), 0) == static_cast<ssize_t>(record.size()))
            (void)!ftruncate(fd_, static_cast<off_t>(record.size()));
    }
    void Clear()
    {
        if (fd_ >= 0)
            (void)!ftruncate(fd_, 0);
    }

private:
    void Drop()
    {
        if (fd_ >= 0)
            close(fd_);  // releases the lock
        fd_ = -1;
    }

    // Only a name of this file's own pattern, and only the file that was recorded, is removed.
    void RemoveLeftover()
    {
        char buffer[512];
        ssize_t n = pread(fd_, buffer, sizeof buffer - 1, 0);
        if (n <= 0)
            return;
        std::string_view record(buffer, static_cast<size_t>(n));
        size_t end = record.find('\n');
        if (end != std::string_view::npos) {
            std::string name(record.substr(0, end));
            unsigned long long inode = std::strtoull(buffer + end + 1, nullptr, 10);
            struct stat st;
            std::string path = folder_ + "/" + name;
            if (name.size() > prefix_.size() && name.compare(0, prefix_.size(), prefix_) == 0 &&
                name.find('/') == std::string::npos && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                (inode == 0 || st.st_ino == inode))
                unlink(path.c_str());
        }
        Clear();
    }

    std::string folder_, prefix_;
    int fd_ = -1;
};

bool WriteAll(int fd, const std::string& content)
{
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A new file keeps the rights of the file it replaces; a first file gets those the umask leaves.
bool Finish(int fd, const std::string& content, const struct stat* replaced)
{
    return WriteAll(fd, content) && (!replaced || fchmod(fd, replaced->st_mode & 07777) == 0) && fsync(fd) == 0;
}

// Writes content into a new file in the lock's folder and names it there; the name, or empty when
// it could not be made.
std::string NewFile(WriterLock& lock, const std::string& content, const struct stat* replaced)
{
    const std::string& folder = lock.Folder();
    const mode_t mode = replaced ? replaced->st_mode & 0777 : 0666;
    // Where the file system allows, the file has no name until it is complete, so a save killed
    // meanwhile leaves nothing behind.
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
        struct stat st;
        bool ok = Finish(fd, content, replaced) && fstat(fd, &st) == 0;
        Step(ProfileSaveStep::Written);
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0; ok && attempt < 8; ++attempt) {
            std::string name = lock.NewName();
            lock.Record(name, st.st_ino);
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, (folder + "/" + name).c_str(), AT_SYMLINK_FOLLOW) == 0) {
                close(fd);
                return name;
            }
            if (errno != EEXIST)
                break;
        }
        close(fd);
        lock.Clear();
        if (!ok)
            return "";
        // Linking refused (no /proc): a file named from the start.
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = lock.NewName();
        std::string path = folder + "/" + name;
        lock.Record(name, 0);  // before the name exists, so that it is never left unrecorded
        fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno == EEXIST)
            continue;
        bool ok = fd >= 0 && Finish(fd, content, replaced);
        ok = fd >= 0 && close(fd) == 0 && ok;
        if (fd >= 0)
            Step(ProfileSaveStep::Written);
        if (ok)
            return name;
        if (fd >= 0)
            unlink(path.c_str());
        break;
    }
    lock.Clear();
    return "";
}

bool Save(const std::string& target, const Profile& profile, const struct stat* replaced, WriterLock& lock)
{
    std::string content = Serialized(profile);
    // A file past the limit would read as unreadable from then on.
    if (content.size() > ProfileSizeLimit)
        return false;
    std::string name = NewFile(lock, content, replaced);
    if (name.empty())
        return false;
    Step(ProfileSaveStep::Linked);
    std::string temp = lock.Folder() + "/" + name;
    bool ok = rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    lock.Clear();
    return ok;
}

bool ValidSection(const std::string& s) { return !s.empty() && s.find_first_of("]\r\n") == std::string::npos; }

bool ValidKey(const std::string& k)
{
    return !k.empty() && k.find_first_of("=\r\n") == std::string::npos && k[0] != '[' && k[0] != ';';
}

}  // namespace

// A file's lines as parsed for reading, and where each name stands among them.
struct ParsedProfile {
    Profile profile;
    Index index;
    bool indexed = false;  // index matches the lines

    void Reindex()
    {
        if (!indexed)
            index = Index(profile);
        indexed = true;
    }
    const std::string* Find(const char* section, const char* key) const
    {
        if (!section || !key)
            return nullptr;
        long entry = index.Entry(section, key);
        return entry < 0 ? nullptr : &profile.lines[static_cast<size_t>(entry)].value;
    }
    uint32_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                       uint32_t size) const
    {
        const std::vector<Line>& lines = profile.lines;
        if (!section || !key) {
            std::vector<std::string> names;
            if (!section) {
                for (const Line& line : lines)
                    if (line.kind == Line::Section)
                        names.push_back(line.name);
            } else if (long header = index.Section(section); header >= 0) {
                size_t end = SectionEnd(profile, static_cast<size_t>(header));
                for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i)
                    if (lines[i].kind == Line::Entry)
                        names.push_back(lines[i].name);
            }
            return CopyList(names, buffer, size);
        }
        const std::string* value = Find(section, key);
        return CopyOut(value ? std::string_view(*value) : std::string_view(defaultValue ? defaultValue : ""),
                       buffer, size);
    }
    uint32_t GetInt(const char* section, const char* key, int32_t defaultValue) const
    {
        const std::string* value = Find(section, key);
        return value ? FromDigits(*value) : static_cast<uint32_t>(defaultValue);
    }
};

namespace {

// What a file's name showed when it was read: a file that shows the same again has not changed.
struct FileState {
    int known = 0;  // 1: a file's state; 0: no file; -1: the name could not be looked at
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    static FileState Of(const struct stat& st)
    {
        return {1, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    static FileState At(const std::string& path)
    {
        struct stat st;
        if (stat(path.c_str(), &st) == 0)
            return Of(st);
        FileState state;
        state.known = Missing(errno) ? 0 : -1;
        return state;
    }
    bool operator==(const FileState& o) const
    {
        return known == o.known && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

bool Before(const timespec& a, const timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The files last read, each parsed once and read again only when its name shows another state.
class ReadCache {
public:
    std::shared_ptr<const ParsedProfile> Current(const std::string& path) { return Fresh(path); }

    // The file as it stands now, for the caller to change: taken from the cache when no one else
    // holds it, else copied.
    std::unique_ptr<ParsedProfile> Take(const std::string& path)
    {
        std::shared_ptr<ParsedProfile> parsed = Fresh(path);
        std::lock_guard<std::mutex> guard(mutex_);
        auto at = Locate(path);
        if (at != entries_.end() && at->parsed == parsed && parsed.use_count() == 2) {
            entries_.erase(at);
            return std::make_unique<ParsedProfile>(std::move(*parsed));
        }
        return std::make_unique<ParsedProfile>(*parsed);
    }

    void Forget(const std::string& path)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (auto at = Locate(path); at != entries_.end())
            entries_.erase(at);
    }

private:
    struct Entry {
        std::string path;
        FileState state;
        // Changed in the same tick of the file clock as it was read: a change made later in that
        // tick would show the same times, so it is read again.
        bool racy = false;
        std::shared_ptr<ParsedProfile> parsed;
    };
    // Enough for the few files a program reads; each may be large.
    static constexpr size_t Kept = 8;

    std::vector<Entry>::iterator Locate(const std::string& path)
    {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.path == path; });
    }

    std::shared_ptr<ParsedProfile> Fresh(const std::string& path)
    {
        const FileState now = FileState::At(path);
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (auto at = Locate(path); at != entries_.end()) {
                if (at->state == now && !at->racy) {
                    std::rotate(entries_.begin(), at, at + 1);
                    return entries_.front().parsed;
                }
                entries_.erase(at);
            }
        }
        timespec readAt{};
        clock_gettime(CLOCK_REALTIME_COARSE, &readAt);
        Entry entry{path, now, false, std::make_shared<ParsedProfile>()};
        struct stat st;
        int loaded = Load(path, entry.parsed->profile, false, &st);
        entry.parsed->Reindex();
        if (loaded > 0) {
            entry.state = FileState::Of(st);
            entry.racy = !Before(st.st_mtim, readAt) || !Before(st.st_ctim, readAt);
        } else if (loaded == 0) {
            entry.state = FileState{};
        }
        std::shared_ptr<ParsedProfile> parsed = entry.parsed;
        std::lock_guard<std::mutex> guard(mutex_);
        if (auto at = Locate(path); at != entries_.end())
            entries_.erase(at);
        entries_.insert(entries_.begin(), std::move(entry));
        if (entries_.size() > Kept)
            entries_.pop_back();
        return parsed;
    }

    std::mutex mutex_;
    std::vector<Entry> entries_;  // the most recently used first
};

ReadCache& Cache()
{
    static ReadCache cache;
    return cache;
}

// Reads, changes and saves one file under its lock: the changes in their order, as one save.
bool Commit(const std::string& path, const std::vector<Change>& changes)
{
    std::string target = LinkTarget(path);
    // A deletion from a file that is not there makes no folder.
    bool sets = std::any_of(changes.begin(), changes.end(), [](const Change& c) { return c.hasValue; });
    if (sets && !MakeFolders(FolderOf(target)))
        return false;
    WriterLock lock(target);
    Step(ProfileSaveStep::Locked);
    Profile profile;
    struct stat st;
    int loaded = Load(target, profile, true, &st);
    if (loaded < 0)
        return false;  // never replace a file that could not be read
    bool changed = false;
    for (const Change& change : changes) {
        if (Apply(profile, change) == Effect::None)
            continue;
        changed = true;
        Settle(profile);
    }
    if (!changed)
        return true;
    bool ok = Save(target, profile, loaded > 0 ? &st : nullptr, lock);
    Cache().Forget(path);
    return ok;
}

// The writes of this thread's open batch, file by file in the order first written.
struct PendingFile {
    std::string path;
    std::vector<Change> changes;
    std::unique_ptr<ParsedProfile> parsed;  // what reads see: the file as first written, changed
};

struct BatchState {
    int depth = 0;
    std::vector<PendingFile> files;

    PendingFile* Find(const std::string& path)
    {
        for (PendingFile& file : files)
            if (file.path == path)
                return &file;
        return nullptr;
    }
};

thread_local BatchState Batch;

// The parsed file that reads of fileName answer from.
template <typename Answer>
auto Ask(const char* fileName, Answer&& answer)
{
    std::string path = ProfilePath(fileName);
    if (PendingFile* pending = Batch.Find(path)) {
        pending->parsed->Reindex();
        return answer(*pending->parsed);
    }
    return answer(*Cache().Current(path));
}

}  // namespace

ProfileSnapshot::ProfileSnapshot(const char* fileName)
{
    std::string path = ProfilePath(fileName);
    if (PendingFile* pending = Batch.Find(path)) {
        pending->parsed->Reindex();
        data_ = std::make_shared<const ParsedProfile>(*pending->parsed);
    } else {
        data_ = Cache().Current(path);
    }
}
ProfileSnapshot::~ProfileSnapshot() = default;
ProfileSnapshot::ProfileSnapshot(ProfileSnapshot&&) noexcept = default;
ProfileSnapshot& ProfileSnapshot::operator=(ProfileSnapshot&&) noexcept = default;

const std::string* ProfileSnapshot::Find(const char* section, const char* key) const
{
    return data_->Find(section, key);
}

uint32_t ProfileSnapshot::GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                    uint32_t size) const
{
    return data_->GetString(section, key, defaultValue, buffer, size);
}

uint32_t ProfileSnapshot::GetInt(const char* section, const char* key, int32_t defaultValue) const
{
    return data_->GetInt(section, key, defaultValue);
}

ProfileBatch::ProfileBatch() { ++Batch.depth; }

ProfileBatch::~ProfileBatch() { End(); }

bool ProfileBatch::End()
{
    if (ended_)
        return true;
    ended_ = true;
    if (--Batch.depth > 0)
        return true;
    std::vector<PendingFile> files = std::move(Batch.files);
    Batch.files.clear();
    bool ok = true;
    for (const PendingFile& file : files) ok = Commit(file.path, file.changes) && ok;
    return ok;
}

void SetProfileSaveHook(void (*hook)(ProfileSaveStep)) { SaveHook = hook; }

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
    return Ask(fileName,
               [&](const ParsedProfile& p) { return p.GetString(section, key, defaultValue, buffer, size); });
}

uint32_t GetPrivateProfileInt(const char* section, const char* key, int32_t defaultValue, const char* fileName)
{
    return Ask(fileName, [&](const ParsedProfile& p) { return p.GetInt(section, key, defaultValue); });
}

int WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName)
{
    if (!section || !fileName || !*fileName)
        return 0;
    Change change;
    change.section = Name(section);
    change.key = Name(key);
    change.value = value ? value : "";
    change.hasKey = key != nullptr;
    change.hasValue = key && value;
    if (!ValidSection(change.section) || (key && !ValidKey(change.key)))
        return 0;
    std::string path = ProfilePath(fileName);
    if (Batch.depth == 0)
        return Commit(path, {change}) ? 1 : 0;
    PendingFile* pending = Batch.Find(path);
    if (!pending) {
        Batch.files.push_back({path, {}, Cache().Take(path)});
        pending = &Batch.files.back();
    }
    if (Apply(pending->parsed->profile, change) == Effect::Moved)
        pending->parsed->indexed = false;
    pending->changes.push_back(std::move(change));
    return 1;
}
