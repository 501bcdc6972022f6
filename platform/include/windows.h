// The Win32 subset Gorvix is written against: one include for the base types,
// the kernel, the window system and GDI.
#pragma once
#include "windef.h"
#include "winerror.h"
#include "winbase.h"
#include "winuser.h"
#include "wingdi.h"
