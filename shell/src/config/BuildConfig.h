#pragma once

#include <QString>

namespace korvath {

enum class PolicyKind { Production, Development };

// Values chosen by the build profile (config/*.env). Each executable links exactly one
// generated definition of buildConfig().
struct BuildConfig {
    QString profile;
    PolicyKind policy = PolicyKind::Production;
    QString apiHost;           // e.g. https://api.korvath.app
    QString webOrigin;         // e.g. https://korvath.app
    QString productDomain;     // e.g. korvath.app (its subdomains are trusted too)
    QString webHost;           // e.g. korvath.app
    QString gifApiHost;        // GIF provider's API host
    QString gifMediaHost;      // GIF provider's static media host
    QString updaterEndpoint;   // release manifest URL; empty leaves the updater unconfigured
    QString updaterPublicKey;  // base64 of the minisign public-key file that signs releases
    // The largest file the storage service takes, in bytes.
    qint64 uploadMaxBytes = 0;
};

const BuildConfig& buildConfig();

}  // namespace korvath
