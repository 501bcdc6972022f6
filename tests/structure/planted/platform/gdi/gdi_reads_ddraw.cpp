// A GDI file that reaches up into DirectDraw: the rule must refuse it.
#include "platform/gdi/gdi_object.h"
#include "platform/ddraw/ddraw_object.h"
