// A tile sheet of the program's resources is replaced by bytes that are no picture for one test,
// then put back.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "ResourceTable.h"
#include "win16.h"

// Holds the sheet broken for as long as the object lives. The original is first rebuilt as a BMP
// file, because a loaded bitmap resource lacks the file header that the bytes registered again
// need.
class UnloadableTileSheet {
public:
    UnloadableTileSheet(HINSTANCE instance, const char* name) : name_(name)
    {
        HRSRC found = FindResource(instance, name, MAKEINTRESOURCE(2));
        HGLOBAL loaded = found ? LoadResource(instance, found) : 0;
        const auto* dib = static_cast<const uint8_t*>(loaded ? LockResource(loaded) : nullptr);
        // Nothing has been replaced yet, so file_ stays null and the destructor has nothing to
        // restore.
        if (!dib)
            return;
        const DWORD size = SizeofResource(instance, found);
        const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
        // A biClrUsed of 0 means a full palette up to 8 bits per pixel, such as 256 colours at 8
        // bits, and none above that.
        const DWORD colours = header->biClrUsed ? header->biClrUsed
                                                : (header->biBitCount <= 8 ? 1u << header->biBitCount : 0u);
        // The pixels follow the 14-byte file header, the info header and four bytes per colour: 14
        // + 40 + 16 * 4 = 118 for 16 colours.
        const DWORD offset = 14 + header->biSize + colours * 4;
        std::vector<uint8_t> file = {'B', 'M'};
        // Three little-endian values after "BM" complete the 14 bytes: file size, reserved zero
        // and pixel offset.
        for (DWORD v : {DWORD(14 + size), DWORD(0), offset})
            for (int b = 0; b < 4; ++b) file.push_back(uint8_t(v >> (8 * b)));
        file.insert(file.end(), dib, dib + size);
        // A list never moves its elements, so this pointer holds while later copies are added.
        file_ = &Kept().emplace_back(std::move(file));
        FreeResource(loaded);
        FreeResource(found);
        static const uint8_t junk[] = {'n', 'o', 'n', 'e'};
        const ResourceDef broken = {2, name_.c_str(), junk, sizeof junk};
        RegisterResources(&broken, 1);
    }
    ~UnloadableTileSheet()
    {
        if (!file_)
            return;
        const ResourceDef original = {2, name_.c_str(), file_->data(), file_->size()};
        RegisterResources(&original, 1);
    }
    UnloadableTileSheet(const UnloadableTileSheet&) = delete;
    UnloadableTileSheet& operator=(const UnloadableTileSheet&) = delete;
    // False when the sheet was not found, in which case the resource is unchanged.
    bool Ready() const { return file_ != nullptr; }

private:
    // Copies live on: the resource table keeps pointers to them.
    static std::list<std::vector<uint8_t>>& Kept()
    {
        static std::list<std::vector<uint8_t>> kept;
        return kept;
    }
    std::string name_;
    const std::vector<uint8_t>* file_ = nullptr;
};
