#pragma once

#include <QByteArray>
#include <QString>

namespace korvath::assets {

// Places <meta http-equiv="Content-Security-Policy"> as the first child of <head>, before any
// script. Qt 6.4 cannot set response headers on a custom scheme (Qt 6.6 can), so the policy
// travels inside the document instead.
QByteArray injectPolicyMeta(const QByteArray& html, const QString& policy);

}  // namespace korvath::assets
