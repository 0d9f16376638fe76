#pragma once

#include "config/BuildConfig.h"

#include <QList>
#include <QPair>
#include <QString>

namespace korvath {

// One directive and its sources, in the order they are written.
using PolicyDirective = QPair<QString, QStringList>;

QList<PolicyDirective> contentSecurityPolicyDirectives(const BuildConfig& config);

// The policy as the single line placed into served HTML documents.
QString contentSecurityPolicy(const BuildConfig& config);

}  // namespace korvath
