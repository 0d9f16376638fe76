#pragma once

#include <QString>

#include <optional>

namespace korvath::services {

// A key combination as the page writes it, e.g. "CommandOrControl+Shift+K" or "F12": modifier
// names and one key joined by "+", names read without regard to case.
struct Accelerator {
    enum Modifier : unsigned {
        Control = 1u << 0,  // CommandOrControl, CmdOrCtrl, Control, Ctrl
        Alt = 1u << 1,      // Alt, Option
        Shift = 1u << 2,
        Super = 1u << 3,  // Super, Meta, Command, Cmd
    };

    unsigned modifiers = 0;
    // Canonical key name: "A"-"Z", "0"-"9", "F1"-"F24", "Space", "Up", "Down", "Left", "Right",
    // "Escape", "Enter", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown".
    QString key;

    static std::optional<Accelerator> parse(const QString& text);

    // One spelling per combination ("Control+Alt+Shift+Super+Key"), for lookups.
    QString canonical() const;

    friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

}  // namespace korvath::services
