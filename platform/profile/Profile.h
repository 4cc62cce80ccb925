// Private profile (INI) files, shared by every program of the family.
//
// A file holds "[Section]" lines and "key=value" lines. Sections and keys match without regard to
// case; the first matching section, and in it the first matching key, wins. Values are trimmed of
// blanks. A key present with an empty value is not a missing key. A bare file name lives in the
// Windows folder (GetWindowsDirectory); a name with a folder is used as given, "\" or "/" alike.
// Reads never fail: a missing or unreadable file reads as missing keys; a name that is not a regular
// file (after links), or a file larger than ProfileSizeLimit, counts as unreadable and is never
// written. Reads answer from the file as last parsed, parsed again whenever it has changed on disk.
// Writes rewrite the file as a whole through a temporary file that has no name until it is
// complete, so it is never left half-written, and keep every line they do not change byte for byte.
// Writers of one file take turns on a lock file beside it (".<name>.lock") that only those who may
// write the file can open, waiting for as long as a living writer holds it, so that two programs
// writing one file lose nothing and no outsider can hold them up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The largest profile file read. The shared score file holds a section per level set, and a set of
// 32,767 levels fills about a megabyte on its own; the bound leaves room for many such sets while
// a device or a runaway file is still never read without end.
constexpr size_t ProfileSizeLimit = 16u << 20;

// The value of key in section into buffer (at most size - 1 characters and a zero byte), or
// defaultValue (null: empty) when the key is missing. The result is the length copied.
// A null key copies the names of the section's keys, each ended by a zero byte, with a further zero
// byte after the last; a null section copies the section names the same way.
uint32_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                 uint32_t size, const char* fileName);

// The value's leading decimal digits as a number (wrapping modulo 2^32); 0 when the value has
// none; defaultValue when the key is missing.
uint32_t GetPrivateProfileInt(const char* section, const char* key, int32_t defaultValue, const char* fileName);

// Sets key in section to value, creating the file and the section when needed and keeping every
// other line. A null value deletes the key; a null key deletes the whole section. CR and LF are
// dropped from the value. A section name holding "]", CR or LF, or a key holding "=", CR or LF
// (or starting with "[" or ";", or empty) is refused. 1 on success, 0 when nothing was written.
// Inside a ProfileBatch, 1 means the write was taken into the batch.
int WritePrivateProfileString(const char* section, const char* key, const char* value, const char* fileName);

// Gathers the writes that one step of a program makes on this thread, and saves each file they
// touch once, when the outermost batch ends: the file is left as the same writes made one after
// another would leave it, whole or not at all. Reads made meanwhile see the gathered writes.
// Batches nest; an inner one joins the outer one.
class ProfileBatch {
public:
    ProfileBatch();
    ~ProfileBatch();  // ends the batch when End was not called
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

    // Ends the batch now: the outermost one saves. False when a file could not be saved.
    bool End();

private:
    bool ended_ = false;
};

// The steps of a save at which the test hook is called, in this order: the writer holds the lock;
// the new file is written (it has no name yet where the file system allows); it is linked under its
// temporary name, to be renamed over the file next.
enum class ProfileSaveStep { Locked, Written, Linked };
// For tests, which slow or stop a save at its steps; null (the default) calls nothing.
void SetProfileSaveHook(void (*hook)(ProfileSaveStep));

struct ParsedProfile;

// One profile file as it stood when read, for a reader with many questions about it (the manager
// reads a set's progress for every level of the set). GetString and GetInt answer as
// GetPrivateProfileString and GetPrivateProfileInt would have then: those two read through the
// same parsed form of the file. A lookup does not go through the file's lines.
class ProfileSnapshot {
public:
    explicit ProfileSnapshot(const char* fileName);  // reads the file now; never fails
    ~ProfileSnapshot();
    ProfileSnapshot(ProfileSnapshot&&) noexcept;
    ProfileSnapshot& operator=(ProfileSnapshot&&) noexcept;

    uint32_t GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                       uint32_t size) const;
    uint32_t GetInt(const char* section, const char* key, int32_t defaultValue) const;
    // The whole value of key in section; null when the key is missing (or section or key is null).
    const std::string* Find(const char* section, const char* key) const;

private:
    std::shared_ptr<const ParsedProfile> data_;
};

// The Windows folder, where profile files with bare names live: the environment variable WINDIR,
// else $XDG_DATA_HOME/quibbix/windows, else ~/.local/share/quibbix/windows. No trailing slash
// unless it is the root. Copies at most size - 1 characters and a zero byte; the result is the
// full length of the path (larger than size - 1 when it did not fit).
uint32_t GetWindowsDirectory(char* buffer, uint32_t size);

// The local path of the profile file that fileName names (see above).
std::string ProfilePath(const char* fileName);
