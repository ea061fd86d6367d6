#pragma once
// Qt's own dialogs (file, print, message boxes) speak German whatever the
// user's locale: Qt's German translation is compiled into the program.

// Installs it into the running application; false when it cannot be read.
bool SprichDeutsch();
