// Errors, number conversions and text conversions shared by the manager's units.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// The errors that end an event handler and reach the application's error box.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A file error; Code is the system's error number (ReadPastEnd for a read beyond the end).
class EInOutError : public Exception {
public:
    explicit EInOutError(int code);
    int Code;
};
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// The strict conversion: leading blanks, an optional sign, then decimal digits, or hexadecimal
// digits after "$" or "0x"; the value must fit 32 bits (hexadecimal up to $FFFFFFFF). Anything
// else raises EConvertError "'%s' is not a valid integer value".
int32_t StrToInt(const std::string& text);
std::optional<int32_t> TryStrToInt(const std::string& text);

// The text of the application's error box: the message, with "." appended when its last
// character sorts after ".".
std::string ErrorBoxText(const std::string& message);

// File contents are 8-bit text (Windows-1252); Qt's strings are Unicode.
QString ToQ(const std::string& text);
std::string FromQ(const QString& text);
// Paths and command-line words are the file system's own bytes (in the locale's encoding), not
// Windows-1252 text: these convert them, and PathAsText gives a path as it reads inside a text.
QString PathToQ(const std::string& path);
std::string PathFromQ(const QString& path);
std::string PathAsText(const std::string& path);

// The folder part of a path with its trailing separator, and the name part.
std::string ExtractFilePath(const std::string& path);
std::string ExtractFileName(const std::string& path);
// The path without the extension of its file name (from the last "." of the name on).
std::string ChangeFileExtToNothing(const std::string& path);
// The extension of the file name, with its dot ("" when none).
std::string ExtractFileExt(const std::string& path);
std::string LowerCase(std::string text);
