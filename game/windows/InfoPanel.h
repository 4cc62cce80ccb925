// The info panel's child windows: the three counters with their digit images, the inventory, the
// hint window, the refresh that brings them up to date, and the death message.
#pragma once

#include <cstdint>

#include "board/Inventory.h"
#include "board/Screen.h"
#include "board/TileCode.h"
#include "win16.h"

// Window words of CounterClass (byte offsets).
inline constexpr int CounterValue = 0;  // the unsigned value shown
inline constexpr int CounterFlags = 2;  // CounterHighlight | CounterDashes
inline constexpr uint16_t CounterHighlight = 0x01;
inline constexpr uint16_t CounterDashes = 0x02;
inline constexpr int CounterExtraBytes = 4;

// Digit images: 0-9 the digits, 10 blank, 11 a dash; +12 the highlighted set.
inline constexpr int16_t BlankDigit = 10;
inline constexpr int16_t DashDigit = 11;
inline constexpr int16_t HighlightedDigits = 12;
inline constexpr int16_t DigitImageCount = 24;
inline constexpr int16_t DigitWidth = 17;
inline constexpr int16_t DigitHeight = 23;
inline constexpr int DigitResource = 200;
inline constexpr uint16_t DibImageBytes = 4 * ((DigitWidth * 4 + 31) / 32) * DigitHeight;  // 276
inline constexpr uint16_t DigitHeaderBytes = 40 + 16 * 4;  // 104

// Byte offsets of the 24 images in the locked resource.
extern uint16_t DigitImageOffsets[DigitImageCount];

// The hint window; 0 while none exists.
extern HWND HintWindow;

void ShowHintWindow();
void HideHintWindow();

// The text for a DeathReason.
const char* DeathMessageText(int16_t reason);

int16_t LoadDigitImages();
void FreeDigitImages();
// Draws digit image `digit` (0-11), from the highlighted set when highlight is non-zero or the
// display is monochrome, at (x, y).
void DrawDigit(HDC dc, int16_t x, int16_t y, int16_t digit, int16_t highlight);

// The three images a counter shows for its value and flags, hundreds first.
void CounterImages(uint16_t value, uint16_t flags, int16_t images[3]);

// The item shown in each inventory slot, row 0 left to right, then row 1.
inline constexpr int InventorySlots = 8;
extern const TileCode InventorySlotItem[InventorySlots];

LRESULT COUNTERWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT INVENTORYWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT HINTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
