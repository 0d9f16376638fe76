/*
 * Accepts a URL as the app origin only when it is valid, has the app scheme and host, and has no
 * port and no user info.
 */
#include "web/AppOrigin.h"

namespace korvath {

bool isAppOrigin(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String(kAppScheme) && url.host() == QLatin1String(kAppHost)
        && url.port() == -1 && url.userInfo().isEmpty();
}

}  // namespace korvath
