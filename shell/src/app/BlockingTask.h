#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <optional>
#include <type_traits>

namespace korvath {

// Runs `work` on `pool` and hands its result to `done` on `context`'s thread; std::nullopt
// when the work threw. `context` must outlive the pool's tasks (own the pool in it).
template <typename Work, typename Done>
void runBlocking(QThreadPool& pool, QObject* context, Work work, Done done)
{
    using Result = std::invoke_result_t<Work>;
    pool.start([context, work = std::move(work), done = std::move(done)]() mutable {
        std::optional<Result> result;
        try {
            result.emplace(work());
        } catch (...) {
            result.reset();
        }
        QMetaObject::invokeMethod(
            context, [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
            Qt::QueuedConnection);
    });
}

}  // namespace korvath
