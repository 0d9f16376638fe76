#pragma once

// Calls a bridge command and runs the event loop until it answers (or a time-out passes).

#include "bridge/Bridge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QTimer>

#include <functional>

struct BridgeAnswer {
    bool answered = false;
    bool ok = false;
    QVariant value;
};

inline BridgeAnswer callAndWait(korvath::bridge::Bridge& bridge, const QString& command, const QJsonObject& args,
                                int timeoutMs = 15000)
{
    static int nextId = 1000;
    const int id = ++nextId;
    BridgeAnswer answer;
    QEventLoop loop;
    const auto connection = QObject::connect(&bridge, &korvath::bridge::Bridge::replied,
                                             [&](int requestId, bool ok, const QVariant& value) {
                                                 if (requestId != id)
                                                     return;
                                                 answer = {true, ok, value};
                                                 loop.quit();
                                             });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    bridge.invoke(id, command, args);
    if (!answer.answered)
        loop.exec();
    QObject::disconnect(connection);
    return answer;
}

// Runs the event loop until `done` holds or the time-out passes; returns `done()`.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    QTimer tick;  // wakes the wait below while nothing else happens
    tick.start(20);
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}
