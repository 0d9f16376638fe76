#pragma once

#include "transfers/SaveLocationPicker.h"

namespace korvath::transfers {

// The Qt save dialog (the desktop's own where the platform theme offers one): the proposed
// name filled in, no start folder, no filters, not attached to the main window. It is shown
// without a nested event loop; several may be open at once.
class FileDialogSaveLocationPicker final : public SaveLocationPicker {
public:
    void pick(const QString& proposedName, Done done) override;
};

}  // namespace korvath::transfers
