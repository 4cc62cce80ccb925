// The manager's small pictures, drawn at start-up: one per program number, and the glyphs of
// "&Open..." and "E&xit".
#pragma once

#include <QIcon>
#include <QPixmap>

#include <vector>

std::vector<QPixmap> MakeProgramImages();
QIcon MakeOpenGlyph();
QIcon MakeExitGlyph();
