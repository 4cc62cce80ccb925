/*
 * Holds the names and level numbers that bind the program to a level set, and hands them out on
 * request. The block gets its shipped contents from MakeBlock. Each accessor then reads the
 * volatile bytes again, so values rewritten in a program file take effect without a rebuild.
 */
#include "form/BindingPlaces.h"

namespace {

constexpr BindingPlacesBlock MakeBlock()
{
    // Zeroes the whole block, Spare included. That gives every text its zero byte, since put
    // copies only the characters.
    BindingPlacesBlock b{};
    // Has no width check: a text must be shorter than its field, as the 7 characters of DRX.dat
    // are in 10 bytes.
    auto put = [](char* field, const char* text) {
        for (size_t i = 0; text[i]; ++i) field[i] = text[i];
    };
    for (size_t i = 0; i < BindingMarkerBytes; ++i) b.Marker[i] = BindingMarker[i];
    put(b.SettingsFileNameField, "DRX.ini");
    put(b.SettingsSectionField, "Quibbix");
    put(b.DataFileNameField, "DRX.dat");
    put(b.CorruptFileMessage, "Corrupt or inaccessible QUIBS.DAT file.");
    for (auto& v : b.TransitionLevelValue) {
        v[0] = 38;
        v[1] = 0;
    }
    for (auto& v : b.LastLevelValue) {
        v[0] = 40;
        v[1] = 0;
    }
    return b;
}

// Reads a place byte by byte (volatile) into buf, cutting it at width so a place without a zero
// byte of its own still ends.
const char* CopyPlace(char* buf, const volatile char* place, size_t width)
{
    size_t i = 0;
    for (; i < width; ++i) {
        char c = place[i];
        if (c == 0)
            break;
        buf[i] = c;
    }
    // i can equal width here, so buf needs width + 1 bytes, as the accessors' static buffers have.
    buf[i] = 0;
    return buf;
}

// Low byte first: bytes 44 and 1 give 44 + 256 = 300.
uint16_t ReadLevelValue(const volatile uint8_t* value) { return uint16_t(value[0] | (value[1] << 8)); }

}  // namespace

volatile BindingPlacesBlock BindingPlaces = MakeBlock();

const char* SettingsFileName()
{
    static char buf[SettingsFileNameWidth + 1];
    return CopyPlace(buf, BindingPlaces.SettingsFileNameField, SettingsFileNameWidth);
}

const char* SettingsSection()
{
    static char buf[SettingsSectionWidth + 1];
    return CopyPlace(buf, BindingPlaces.SettingsSectionField, SettingsSectionWidth);
}

const char* DataFileName()
{
    static char buf[DataFileNameWidth + 1];
    return CopyPlace(buf, BindingPlaces.DataFileNameField, DataFileNameWidth);
}

const char* CorruptFileMessage()
{
    static char buf[CorruptFileMessageBytes + 1];
    return CopyPlace(buf, BindingPlaces.CorruptFileMessage, CorruptFileMessageBytes);
}

uint16_t TransitionLevel(int instance)
{
    if (instance < 1 || instance > TransitionLevelInstances)
        return 0;
    return ReadLevelValue(BindingPlaces.TransitionLevelValue[instance - 1]);
}

uint16_t LastLevel(int instance)
{
    if (instance < 1 || instance > LastLevelInstances)
        return 0;
    return ReadLevelValue(BindingPlaces.LastLevelValue[instance - 1]);
}
