// The programs' 8-bit text (Windows-1252) to and from the toolkit's Unicode strings.
#pragma once

#include <QString>

#include <cstddef>
#include <string>

// Each byte's character; the bytes the code page leaves undefined keep their C1 codes.
QString Cp1252ToQString(const char* text, std::size_t size);
// Each character's byte; a character the code page lacks becomes '?'.
std::string QStringToCp1252(const QString& text);
