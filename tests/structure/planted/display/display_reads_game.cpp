// A display file that reaches up into the game's objects: the game's folders run one way.
#include "display/display.h"
#include "game/game_objects.h"
