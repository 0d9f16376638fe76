#pragma once

#include "platform/PrivilegedRunner.h"

namespace korvath::platform {

// Administrator rights through polkit's pkexec: the program and its arguments follow the
// authorization command, and the program's error output goes to this process's.
class PkexecRunner final : public PrivilegedRunner {
public:
    // `authorization` is the program and leading arguments that gain the rights.
    explicit PkexecRunner(QStringList authorization = {QStringLiteral("pkexec")});

    bool available() const override;
    void run(const QString& program, const QStringList& arguments, QObject* context, Done done) override;

private:
    QStringList m_authorization;
};

}  // namespace korvath::platform
