#pragma once

#include <QString>

#include <functional>

namespace korvath::transfers {

// Asks the user where to save a file. Answers once, later, on the GUI thread, so a command
// waiting for it blocks nothing else.
class SaveLocationPicker {
public:
    enum class Outcome { Chosen, Cancelled, Failed };
    using Done = std::function<void(Outcome outcome, const QString& path)>;

    virtual ~SaveLocationPicker() = default;
    virtual void pick(const QString& proposedName, Done done) = 0;
};

}  // namespace korvath::transfers
