#pragma once

#include <QString>

namespace korvath {

// The shell's own settings (INI): $XDG_CONFIG_HOME/korvath/settings.ini
// (~/.config/korvath/settings.ini). The user may edit it; the shell adds only its own flags.
QString shellSettingsFile();

}  // namespace korvath
