#include "app/Application.h"

#include "app/AppContext.h"
#include "app/Logging.h"
#include "app/SettingsFile.h"
#include "app/StartArguments.h"
#include "bridge/Bridge.h"
#include "bridge/BridgeScript.h"
#include "config/Identity.h"
#include "credentials/CredentialService.h"
#include "links/ExternalLinkService.h"
#include "notifications/CloseToTrayNotice.h"
#include "notifications/NotificationService.h"
#include "platform/FreedesktopNotifier.h"
#include "platform/PkexecRunner.h"
#include "platform/SingleInstance.h"
#include "platform/X11GlobalShortcutBackend.h"
#include "platform/XdgAutostart.h"
#include "platform/XdgOpenBrowserLauncher.h"
#include "services/AppInfoService.h"
#include "services/AutostartService.h"
#include "services/DeepLinkService.h"
#include "services/GlobalShortcutService.h"
#include "transfers/FileDialogSaveLocationPicker.h"
#include "transfers/TransferService.h"
#include "tray/SystemTray.h"
#include "tray/TrayFallback.h"
#include "tray/TrayMenuState.h"
#include "updater/UpdaterService.h"
#include "web/AppOrigin.h"
#include "web/AppProfile.h"
#include "web/AppScheme.h"
#include "web/WebPage.h"
#include "web/WebView.h"
#include "window/MainWindow.h"
#include "window/NativePageDialogs.h"
#include "window/WindowService.h"

#ifdef KORVATH_TEST_HOOKS
#include "window/DialogTestHook.h"
#endif

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>

#include <cstdio>
#include <memory>
#include <optional>

// The shell's resources live in a static library: nothing references them, so the linker would
// drop their registration without this call (which must sit outside any namespace).
static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace korvath {

Q_LOGGING_CATEGORY(lcApp, "korvath.app")

namespace {

#ifdef KORVATH_TEST_HOOKS
constexpr TestHooks kTestHooks = TestHooks::Included;
#else
constexpr TestHooks kTestHooks = TestHooks::Excluded;
#endif

// Remote debugging exists for the end-to-end tests only: a build without the test hooks refuses
// the argument and has no code that opens the port. Anything inherited from the environment is
// dropped so a normal run never exposes it.
bool configureRemoteDebugging(const RawArguments& args)
{
    qunsetenv("QTWEBENGINE_REMOTE_DEBUGGING");
    const auto argument = testDevToolsPort(args, kTestHooks);
    if (!argument.error.empty()) {
        std::fprintf(stderr, "korvath: %s\n", argument.error.c_str());
        return false;
    }
#ifdef KORVATH_TEST_HOOKS
    if (argument.port)
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", "127.0.0.1:" + QByteArray::number(*argument.port));
#endif
    return true;
}

}  // namespace

int run(int argc, char** argv, const BuildConfig& config, std::span<const assets::EmbeddedAsset> assets)
{
    // The authorised installation of an update runs this executable with its own arguments only.
    if (const int installed = updater::runPrivilegedInstallIfAsked(argc, argv, config.updaterPublicKey); installed >= 0)
        return installed;
    const RawArguments rawArgs = rawArguments(argc, argv);
    installLogging(qgetenv("KORVATH_LOG"));
    if (!configureRemoteDebugging(rawArgs))
        return 2;

    initShellResources();
    web::registerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("korvath"));
    QApplication::setApplicationVersion(QString::fromLatin1(identity::kVersion));
    QApplication::setDesktopFileName(QStringLiteral("korvath"));
    // Closing the window hides it; only an explicit quit ends the process.
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList args = toStringList(rawArgs);
    // Without a directory only this user can use, the launch does not take part: a socket
    // elsewhere could hand its links to another user.
    std::unique_ptr<platform::SingleInstance> instance;
    const auto instanceDirectory = platform::SingleInstance::defaultDirectory();
    if (!instanceDirectory.problem.isEmpty()) {
        qCWarning(lcApp) << "running without the single-instance check:" << instanceDirectory.problem;
    } else {
        instance = std::make_unique<platform::SingleInstance>(instanceDirectory.path);
        switch (instance->start(args)) {
        case platform::SingleInstance::Start::Running:
            break;
        case platform::SingleInstance::Start::Forwarded:
            return 0;
        case platform::SingleInstance::Start::Failed:
            std::fprintf(stderr, "korvath: another instance is running but does not answer\n");
            return 1;
        }
    }

    const auto built = buildAppContextOnLargeStack(config, assets);
    if (!built.context) {
        std::fprintf(stderr, "korvath: cannot build the application context: %s\n", qPrintable(built.error));
        return 101;
    }
    const AppContext& context = *built.context;

    // Web side: profile with the app scheme, the page and its bridge.
    auto* schemeHandler = new web::AppSchemeHandler(context.assets, context.contentPolicy, &app);
    QWebEngineProfile* profile = web::createAppProfile(schemeHandler, &app);
    window::MainWindow mainWindow;
    window::NativePageDialogs pageDialogs(mainWindow);
    auto* page = new web::WebPage(profile, pageDialogs, &mainWindow);

    const QPointer<web::WebPage> guardedPage(page);
    auto* bridge =
        new bridge::Bridge([guardedPage] { return guardedPage && isAppOrigin(guardedPage->url()); }, &mainWindow);

    // The desktop's facilities on Linux, behind the interfaces the services use.
    platform::FreedesktopNotifier notifier;
    // Key grabs need an X server (XWayland included); without one, registering rejects.
    const auto shortcutBackend = platform::X11GlobalShortcutBackend::connectTo();
    platform::XdgAutostart autostartEntry(QCoreApplication::applicationFilePath(),
                                          platform::XdgAutostart::defaultAutostartDirectory());
    platform::XdgOpenBrowserLauncher browserLauncher;
    transfers::FileDialogSaveLocationPicker savePicker;

    services::DeepLinkService deepLinks;
    deepLinks.setStartupArguments(args);
    notifications::NotificationService notificationService(notifier);
    services::GlobalShortcutService globalShortcuts(shortcutBackend.get());
    services::AutostartService autostart(autostartEntry);
    std::optional<updater::InstallLocation> restartInto;
    updater::UpdaterEnvironment updaterEnvironment{updater::updaterSettingsFrom(context.config),
                                                   updater::InstallLocation::running(),
                                                   std::make_shared<platform::PkexecRunner>()};
    updaterEnvironment.downloadCache =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/updates");
    updaterEnvironment.restart = [&restartInto, &mainWindow](const updater::InstallLocation& location) {
        restartInto = location;
        mainWindow.allowClose();
        QCoreApplication::exit(0);
    };
    updater::UpdaterService updates(std::move(updaterEnvironment));
    services::AppInfoService appInfo;
    window::WindowService windowService(mainWindow);
    credentials::CredentialService credentialStore;
    transfers::TransferSettings transferSettings = transfers::loadTransferSettings();
    transferSettings.maxUploadBytes = context.config.uploadMaxBytes;
    transfers::TransferService fileTransfers(savePicker, transferSettings);
    links::ExternalLinkService externalLinks(browserLauncher);
    bridge::BridgeService* const bridgeServices[] = {
        &deepLinks, &notificationService, &globalShortcuts, &autostart,     &updates,
        &appInfo,   &windowService,       &credentialStore, &fileTransfers, &externalLinks};
    for (bridge::BridgeService* service : bridgeServices)
        service->registerWith(*bridge);

    auto* channel = new QWebChannel(page);
    channel->registerObject(QString::fromLatin1(bridge::kChannelObjectName), bridge);
    page->setWebChannel(channel);
    const auto script = bridge::bridgeScript();
    if (!script) {
        std::fprintf(stderr, "korvath: the bridge script is missing from this build\n");
        return 101;
    }
    page->scripts().insert(*script);

    auto* view = new web::WebView(page);
    mainWindow.setContent(view);

    const auto quit = [&mainWindow] {
        // Straight to the event loop's exit: asking the windows first would turn the quit
        // into a hide, since a close request only hides the window.
        mainWindow.allowClose();
        QCoreApplication::exit(0);
    };
    QObject::connect(&mainWindow, &window::MainWindow::quitRequested, &app, quit);

    // Setup: the tray first, then the start-hidden argument.
    tray::SystemTray systemTray(QIcon(QStringLiteral(":/korvath/icons/32x32.png")));
    tray::TrayMenuState trayState(systemTray, mainWindow);
    trayState.registerWith(*bridge);
    QObject::connect(&systemTray, &tray::SystemTray::menuActionTriggered, &trayState,
                     &tray::TrayMenuState::handleMenuAction);
    QObject::connect(&systemTray, &tray::SystemTray::leftClicked, &trayState, &tray::TrayMenuState::handleLeftClick);
    QObject::connect(&trayState, &tray::TrayMenuState::quitRequested, &app, quit);
    systemTray.show();

    // A later launch: its korvath: URLs go to the page (the window stays as it is); a launch
    // without any brings the window back.
    if (instance)
        QObject::connect(instance.get(), &platform::SingleInstance::openRequested, &app,
                         [&deepLinks, &mainWindow](const QStringList& forwarded) {
                             if (!deepLinks.handleOpenRequest(forwarded))
                                 mainWindow.showMainWindow();
                         });

    page->load(QUrl(QString::fromLatin1(kEntryUrl)));
    const auto behaviour =
        tray::windowBehaviour(QSystemTrayIcon::isSystemTrayAvailable(), hasStartHiddenArgument(rawArgs));
    if (!behaviour.logNote.isEmpty())
        qCWarning(lcApp).noquote() << behaviour.logNote;
    mainWindow.setCloseQuits(behaviour.closeQuits);
    // Without a tray a close quits, so there is nothing to tell.
    notifications::CloseToTrayNotice closeNotice(notifier, shellSettingsFile());
    QObject::connect(&mainWindow, &window::MainWindow::closedToTray, &closeNotice,
                     &notifications::CloseToTrayNotice::windowClosedToTray);
#ifdef KORVATH_TEST_HOOKS
    window::DialogTestHook dialogHook;
    dialogHook.install();
#endif
    switch (behaviour.initial) {
    case tray::InitialWindow::Shown:
        mainWindow.show();
        break;
    case tray::InitialWindow::Hidden:
        // Shown once, then hidden: the window and its web view are set up as in a normal start.
        mainWindow.show();
        mainWindow.hide();
        break;
    case tray::InitialWindow::Minimized:
        mainWindow.showMinimized();
        break;
    }

    qCInfo(lcApp) << "started" << identity::kVersion << "profile" << context.config.profile;
    const int status = app.exec();
    // The page must go before its profile.
    delete view;
    if (restartInto) {
        // The new version must find no running instance to hand its arguments to. Links of this
        // start were handled already.
        if (instance)
            instance->close();
        QStringList restartArgs = args.mid(1);
        restartArgs.removeIf([](const QString& arg) { return arg.startsWith(QLatin1String("korvath:")); });
        if (!updater::launchInstalledApp(*restartInto, restartArgs))
            qCWarning(lcApp) << "could not start the updated application";
    }
    return status;
}

}  // namespace korvath
