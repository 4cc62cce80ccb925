// Reading the level-set file: the header, the level records, the two layers and the field area.
//
// Every block of a record is read whole into a buffer sized from its own length, and nothing is
// read past the end of a block: a field whose data runs past the field area is clipped there (its
// missing bytes read as zero), a layer that runs out of bytes leaves its remaining cells Floor,
// board codes above 0x6F load as Wall, link and creature entries with a coordinate above 31 are
// dropped, and texts are cut to the sizes of GameState's text fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files.h"
#include "levelset/LevelSetFormat.h"

inline constexpr int ListedCreatureMax = 127;

// Capacity that always holds a whole field area (its length is a 16-bit count).
inline constexpr uint32_t FieldAreaMaxLength = 65535;

// The number of levels of the bound level-set file; 0 when it cannot be opened or its header is
// not valid.
uint16_t GetLevelCount();

// Reads the six header bytes at the current position: LevelCount, or 0 when the header cannot be
// read whole, the magic is wrong or the form does not accept its FormatVariant.
uint16_t ReadDataFileHeader(FileHandle file);

// From just after the header, steps over the records of levels 1 to level - 1. 1 or 0.
int SkipLevelRecords(FileHandle file, uint16_t level);

// Loads one level of fileName into GameState. 1 or 0; values stored before a failing step stay.
int LoadLevelRecord(int16_t level, const char* fileName);

// With the file at the start of the record of level, reads its field area into buffer. On entry
// *length is the capacity of buffer, on success the area's length; an area longer than the
// capacity fails (FieldAreaMaxLength always fits). A successful call leaves the file at the start
// of the next record. 1 or 0.
int ReadLevelFieldArea(FileHandle file, uint16_t level, uint8_t* buffer, uint16_t* length);

// Applies a field area to GameState.
void ParseLevelFields(const uint8_t* area, uint16_t length);

// The index-th password field (ScrambledPasswordField or PlainPasswordField, counted in field
// order from 0) of a field area, unscrambled and cut to 9 characters, into password (10 bytes).
// 1 when there is one, else 0 and password untouched.
int FindPasswordField(const uint8_t* area, uint16_t length, int index, char* password);

// Unscrambles a zero-terminated text in place.
void DescramblePassword(char* text);

// Decodes one LayerRle block into 1024 cells. Cells that the block does not reach stay Floor;
// codes above 0x6F become Wall. Returns the number of cells the block filled.
int DecodeLayerRle(const uint8_t* data, size_t length, uint8_t* layer);

// Every cell of both layers Floor, the six list counts and ListedCreatureCount 0.
void ClearBoard();

// Loads level from the bound level-set file; on failure clears the board, reports the file as
// corrupt and posts the Exit command. Level of GameState becomes level in both cases.
// 1 when the level loaded, 0 when it failed.
int16_t LoadLevelOrQuit(int16_t level);

// The failure report of LoadLevelOrQuit: the bound corrupt-file message in the game's message box,
// then the posted Exit command.
void ReportCorruptLevelSet();
