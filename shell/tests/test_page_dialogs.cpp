/*
 * Checks the native message and input dialogs built for a page's alerts, confirmations and
 * prompts. Each test builds a dialog over a plain main window that has its own title and a red
 * icon. It then inspects the dialog's title, icons, parent, modality, button texts and roles, and
 * text format. The shell language is switched per case and restored to Turkish in teardown.
 */
#include "app/ShellTexts.h"
#include "window/NativePageDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace korvath;
using window::NativePageDialogs;

namespace {

class PageDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A real icon on the parent lets the test confirm the box carries a non-null window icon.
        // The parent's title differs from the expected box title, so a passing title cannot have
        // been taken from the window.
        QPixmap icon(32, 32);
        icon.fill(Qt::red);
        mainWindow.setWindowTitle("main window");
        mainWindow.setWindowIcon(QIcon(icon));
    }
    void TearDown() override { setShellLanguage(ShellLanguage::Turkish); }

    // Sorted so the comparison ignores the platform's order of buttons.
    static QStringList buttonTexts(const QMessageBox& box)
    {
        QStringList out;
        for (auto* button : box.buttons())
            out << button->text();
        out.sort();
        return out;
    }

    QWidget mainWindow;
};

TEST_F(PageDialogsTest, BoxesCarryTheAppsNameIconAndLanguageOverTheWindow)
{
    struct Case {
        ShellLanguage language;
        bool withCancel;
        QStringList buttons;  // sorted
    };
    const std::vector<Case> cases = {
        {ShellLanguage::English, true, {"Cancel", "OK"}},
        {ShellLanguage::Turkish, true, {"Tamam", "Vazgeç"}},
        {ShellLanguage::English, false, {"OK"}},
    };
    for (const auto& [language, withCancel, buttons] : cases) {
        setShellLanguage(language);
        // Labels every failure with the case's button list.
        const auto what = testing::Message() << buttons.join(',').toStdString();
        const auto box = NativePageDialogs::messageBox(mainWindow, "Delete this message?", withCancel);
        EXPECT_EQ(box->windowTitle(), "Korvath") << what;
        EXPECT_FALSE(box->windowIcon().isNull()) << what;
        EXPECT_FALSE(box->iconPixmap().isNull()) << what;
        EXPECT_EQ(box->parentWidget(), &mainWindow) << what;
        EXPECT_EQ(box->windowModality(), Qt::WindowModal) << what;
        EXPECT_EQ(box->text(), "Delete this message?") << what;
        EXPECT_EQ(buttonTexts(*box), buttons) << what;
        // Escape answers "no" to a question; an alert has only the one answer.
        EXPECT_EQ(box->buttonRole(box->escapeButton()), withCancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole)
            << what;
        // The default button accepts, whether or not a cancel button is present.
        EXPECT_EQ(box->buttonRole(box->defaultButton()), QMessageBox::AcceptRole) << what;
    }
}

TEST_F(PageDialogsTest, ThePagesTextIsNeverMarkup)
{
    // The markup and the image tag must be shown as literal text.
    const QString text = "<b>bold</b> <img src=x onerror=alert(1)>";
    const auto box = NativePageDialogs::messageBox(mainWindow, text, true);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);

    setShellLanguage(ShellLanguage::English);
    const auto input = NativePageDialogs::inputDialog(mainWindow, text, "default");
    EXPECT_EQ(input->windowTitle(), "Korvath");
    EXPECT_EQ(input->windowModality(), Qt::WindowModal);
    EXPECT_EQ(input->textValue(), "default");
    EXPECT_EQ(input->okButtonText(), "OK");
    EXPECT_EQ(input->cancelButtonText(), "Cancel");
    bool labelled = false;
    // Every label in the prompt must use plain text, and at least one must show the page's text
    // exactly.
    for (auto* label : input->findChildren<QLabel*>()) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        labelled = labelled || label->text() == text;
    }
    EXPECT_TRUE(labelled);
}

}  // namespace

int main(int argc, char** argv)
{
    // Test discovery runs the executable without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication is used rather than QCoreApplication because the tests create widgets.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
