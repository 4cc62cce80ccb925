/*
 * Holds the text of the game's help as a fixed table of HTML fragments and looks a page up by its
 * keyword. The pages link to one another by using keywords as href values, so the same strings
 * serve as lookup keys and as link targets. A lookup always yields a page, because anything that
 * matches no keyword gets the first entry. Nothing here changes at run time, and the table needs
 * no set-up call before use.
 */
#include "HelpPages.h"

#include <strings.h>

namespace {

// Both members point at string literals, which live as long as the program, so nothing is
// allocated or freed.
struct Page {
    // Compared without regard to case, but spaces count: "how to play" finds "How To Play",
    // "HowToPlay" does not.
    const char* keyword;
    const char* html;
};

// The contents page must stay first, since the lookup falls back on entry 0. When a keyword
// changes, change the href values that name it too: a stale one raises no error and just looks up
// the contents page. Adjacent literals are joined with nothing between them, so a sentence that
// runs on to the next line needs its trailing space.
const Page pages[] = {
    {"Contents",
     "<h2>Quibbix Help</h2>"
     "<p>Guide Quib through each level of tiles to the exit. Collect enough quibs to open the socket, "
     "pick up keys for the doors and boots for water, fire, ice and force floors, and keep away from "
     "bombs and creatures.</p>"
     "<ul><li><a href=\"How To Play\">How to play</a></li>"
     "<li><a href=\"Commands\">Commands</a></li>"
     "<li><a href=\"Using Help\">Using help</a></li></ul>"},
    {"How To Play",
     "<h2>How to Play</h2>"
     "<p>Move Quib with the arrow keys, or click a cell of the board to walk there. Every level shows "
     "its title and password at the start: write the password down, it lets you come back to the "
     "level later.</p>"
     "<p>The panel on the right shows the level number, the seconds left on a timed level and the "
     "quibs you still need. Keys and boots you carry appear below the counters.</p>"
     "<p>Blocks can be pushed into water to make a path. Buttons work traps, cloners and walls. "
     "Teleports carry you across the board. When the time runs out or a creature catches you, "
     "the level starts again.</p>"
     "<h3>On the board</h3>"
     "<table cellpadding=2>"
     "<tr><td><b>Quibs</b></td><td>Collect them; once the counter reaches zero the socket opens.</td></tr>"
     "<tr><td><b>Keys and doors</b></td><td>A key opens the door of its colour. Most keys are used up; "
     "the green one opens every green door.</td></tr>"
     "<tr><td><b>Boots</b></td><td>Flippers for water, fire boots for fire, ice boots for ice and "
     "force floor boots for the arrows.</td></tr>"
     "<tr><td><b>Water and fire</b></td><td>Deadly without the right boots. A block pushed into water "
     "turns it into soil.</td></tr>"
     "<tr><td><b>Ice</b></td><td>You slide until you reach firm ground; corners turn you.</td></tr>"
     "<tr><td><b>Force floors</b></td><td>Carry you the way their arrows point; the random one "
     "throws you any way.</td></tr>"
     "<tr><td><b>Thief</b></td><td>Takes all your boots.</td></tr>"
     "<tr><td><b>Bombs</b></td><td>Blow up Quib when he steps on one; a block pushed onto a bomb "
     "goes up with it.</td></tr>"
     "<tr><td><b>Traps</b></td><td>Hold whatever enters until their trap button is pressed.</td></tr>"
     "<tr><td><b>Buttons</b></td><td>The toggle button swaps the toggle walls, the cloner button "
     "makes its cloner send out a copy, the trap button opens its trap, the turn-around button "
     "turns certain creatures around.</td></tr>"
     "<tr><td><b>Hints</b></td><td>Stand on a question mark to read the level's hint.</td></tr>"
     "</table>"
     "<p><a href=\"Contents\">Back to the contents</a></p>"},
    {"Commands",
     "<h2>Commands</h2>"
     "<table cellpadding=3>"
     "<tr><td><b>F2</b></td><td>New game from level 1</td></tr>"
     "<tr><td><b>F3</b></td><td>Pause and resume</td></tr>"
     "<tr><td><b>Ctrl+R</b></td><td>Restart the level</td></tr>"
     "<tr><td><b>Ctrl+N</b></td><td>Next level</td></tr>"
     "<tr><td><b>Ctrl+P</b></td><td>Previous level</td></tr>"
     "<tr><td><b>Esc</b></td><td>Minimize the game (it pauses)</td></tr>"
     "<tr><td><b>F1</b></td><td>This help</td></tr></table>"
     "<p>The Level menu's Go To command takes you to any level whose password you know. "
     "Best Times lists your results.</p>"
     "<p><a href=\"Contents\">Back to the contents</a></p>"},
    {"Using Help",
     "<h2>Using Help</h2>"
     "<p>Click an underlined link to go to its page. The help window stays open beside the game "
     "and closes when the game ends.</p>"
     "<p><a href=\"Contents\">Back to the contents</a></p>"},
};

}  // namespace

// Scans the table in order and returns the first match; "commands" misses two entries and stops at
// the third. The caller gets a pointer into static storage and must not free it.
const char* HelpPage(const char* keyword)
{
    // strcasecmp needs two valid strings, so a null keyword skips the search.
    if (keyword)
        for (const Page& p : pages)
            if (strcasecmp(p.keyword, keyword) == 0)
                return p.html;
    // Reached for a null or unknown keyword, so the result is never null.
    return pages[0].html;
}
