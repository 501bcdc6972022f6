// The game reads resource/ from its working folder. Started by its full path from
// anywhere (a shortcut, another folder's prompt), the Windows program first looks beside
// itself.
#pragma once

// Makes the program's own folder the working folder when resource/ lies beside the
// program; otherwise the working folder stays as it was.
void EnterProgramFolder();
