// The registry of the 32-bit platform, kept in one text file: the local-machine root's keys and
// their string and 32-bit integer values. The file lives in the Windows folder ("Registry.ini")
// unless QX_REGISTRY_FILE names another; every write replaces the file atomically.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// Raised when a value cannot be written or has another type than the one asked for.
class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The path of the file that holds the registry.
std::string RegistryFilePath();

// A registry object on the local-machine root, used like the platform's registry class: open one
// key, read or write its values, close it.
class TRegistry {
public:
    TRegistry();
    ~TRegistry();

    // Opens key (a path like "SOFTWARE\\Maker\\Tool\\Sub"); creates it when asked. False when the key
    // is absent and not to be created, or could not be created.
    bool OpenKey(const std::string& key, bool canCreate);
    void CloseKey();
    const std::string& CurrentPath() const { return FCurrentPath; }

    bool ValueExists(const std::string& name) const;
    // Absent values read as "" and 0. A value of the other type raises ERegistryException.
    std::string ReadString(const std::string& name) const;
    int32_t ReadInteger(const std::string& name) const;
    bool ReadBool(const std::string& name) const { return ReadInteger(name) != 0; }
    // Raise ERegistryException when no key is open or the file cannot be written.
    void WriteString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, int32_t value);
    void WriteBool(const std::string& name, bool value) { WriteInteger(name, value ? 1 : 0); }

private:
    std::optional<std::string> Raw(const std::string& name) const;
    void WriteRaw(const std::string& name, const std::string& encoded);
    std::string FCurrentPath;
    bool FOpen = false;
};
