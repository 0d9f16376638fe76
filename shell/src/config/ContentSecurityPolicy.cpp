/*
 * Builds the content security policy from the build configuration. contentSecurityPolicyDirectives
 * assembles each directive's source list, adding loopback hosts and 'unsafe-eval' only under the
 * Development policy, and contentSecurityPolicy joins those directives into one line. The helpers
 * put a scheme in front of each host in a list. The product hosts are the exact web host plus a
 * wildcard over every subdomain of the product domain.
 */
#include "config/ContentSecurityPolicy.h"

#include "web/AppOrigin.h"

namespace korvath {

namespace {

QStringList https(const QStringList& hosts)
{
    QStringList out;
    for (const auto& host : hosts)
        out << QStringLiteral("https://") + host;
    return out;
}

QStringList withScheme(const QString& scheme, const QStringList& hosts)
{
    QStringList out;
    for (const auto& host : hosts)
        out << scheme + QStringLiteral("://") + host;
    return out;
}

// Loopback by name and by address, any port, for the given schemes.
QStringList loopback(const QStringList& schemes)
{
    QStringList out;
    for (const auto& host : {QStringLiteral("localhost"), QStringLiteral("127.0.0.1")})
        for (const auto& scheme : schemes)
            out << scheme + QStringLiteral("://") + host + QStringLiteral(":*");
    return out;
}

}  // namespace

QList<PolicyDirective> contentSecurityPolicyDirectives(const BuildConfig& config)
{
    const bool development = config.policy == PolicyKind::Development;
    // Two entries: for example, webHost example.com and productDomain example.com give example.com
    // and *.example.com. A wildcard alone would not cover the bare domain, which is why the web
    // host is listed as well.
    const QStringList productHosts = {config.webHost, QStringLiteral("*.") + config.productDomain};
    const QStringList httpLoopback = loopback({QStringLiteral("http"), QStringLiteral("https")});

    QStringList images = {QStringLiteral("'self'"), QStringLiteral("asset:"), QStringLiteral("data:"),
                          QStringLiteral("blob:")};
    images << https(productHosts) << https({config.gifMediaHost});
    if (development)
        images << httpLoopback;

    QStringList fonts = {QStringLiteral("'self'"), QStringLiteral("data:")};
    fonts << https(productHosts);
    if (development)
        fonts << httpLoopback;

    QStringList scripts = {QStringLiteral("'self'"), QStringLiteral("'wasm-unsafe-eval'")};
    if (development)
        scripts << QStringLiteral("'unsafe-eval'");

    // The bridge talks over the web channel's native transport, so its origin is the app's own.
    QStringList connect = {QStringLiteral("'self'"), QStringLiteral("ipc:"), QString::fromLatin1(kAppOrigin)};
    // WebSocket connections to the product hosts are allowed only as wss; plain ws shows up only
    // in the development loopback list below.
    connect << https(productHosts) << withScheme(QStringLiteral("wss"), productHosts) << https({config.gifApiHost});
    if (development)
        connect << loopback(
            {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ws"), QStringLiteral("wss")});

    // img-src and media-src share one list, so any source allowed for images may also serve audio
    // or video.
    return {
        {QStringLiteral("default-src"), {"'self'", "asset:", "data:", "blob:"}},
        {QStringLiteral("base-uri"), {"'self'"}},
        {QStringLiteral("form-action"), {"'self'"}},
        {QStringLiteral("object-src"), {"'none'"}},
        {QStringLiteral("frame-ancestors"), {"'none'"}},
        {QStringLiteral("img-src"), images},
        {QStringLiteral("media-src"), images},
        {QStringLiteral("font-src"), fonts},
        {QStringLiteral("style-src"), {"'self'", "'unsafe-inline'"}},
        {QStringLiteral("script-src"), scripts},
        {QStringLiteral("worker-src"), {"'self'", "blob:"}},
        {QStringLiteral("connect-src"), connect},
    };
}

QString contentSecurityPolicy(const BuildConfig& config)
{
    QStringList parts;
    // Each directive becomes its name followed by its sources separated by spaces, e.g.
    // "object-src 'none'". Directives keep the order of the list and are joined with "; ".
    for (const auto& [name, sources] : contentSecurityPolicyDirectives(config))
        parts << name + QLatin1Char(' ') + sources.join(QLatin1Char(' '));
    return parts.join(QStringLiteral("; "));
}

}  // namespace korvath
