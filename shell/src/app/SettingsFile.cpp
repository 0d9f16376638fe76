/*
 * Builds the path of the shell's INI settings file under the user's generic configuration
 * directory.
 */
#include "app/SettingsFile.h"

#include <QStandardPaths>

namespace korvath {

QString shellSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/korvath/settings.ini");
}

}  // namespace korvath
