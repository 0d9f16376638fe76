#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace korvath::platform {

// Runs a program with administrator rights, behind the system's authorization prompt.
class PrivilegedRunner {
public:
    struct Outcome {
        bool started = false;    // false: the authorization program itself could not start
        QString startError;      // why it could not start
        bool succeeded = false;  // the program ran and ended normally with status 0
        int exitCode = 0;
    };
    using Done = std::function<void(const Outcome& outcome)>;

    virtual ~PrivilegedRunner() = default;

    // Whether this system offers the authorization prompt at all.
    virtual bool available() const = 0;

    // Starts the program without waiting; `done` runs once on `context`'s thread. Destroying
    // `context` first ends the run without an answer.
    virtual void run(const QString& program, const QStringList& arguments, QObject* context, Done done) = 0;
};

}  // namespace korvath::platform
