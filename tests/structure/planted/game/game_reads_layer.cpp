// A game file that reads the layer's internals instead of the SDK-named headers.
#include "game/player.h"
#include "platform/user/window_object.h"
