// A settings window: package/Settings.json lays out a tab strip with three
// pages, package/style.json skins it. The program fills the combo box and
// the grid, ties the slider to the progress bar and reads every value back
// through the controls' own API; when the window closes it prints them.

#include "controls/basic/velqlabel.h"
#include "controls/containers/velqtabwidget.h"
#include "controls/input/velqswitch.h"
#include "controls/views/velqtableview.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"
#include "window/velqwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>

#include <cstdio>

using namespace VelQtLib;

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString notificationsHint(bool on)
{
    return on ? QStringLiteral("You hear when a transfer ends.") : QStringLiteral("Transfers end quietly.");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    initializeLibrary();
    VelQResourceManager::instance()->loadPackage(QCoreApplication::applicationDirPath()
                                                 + QStringLiteral("/settings.data"));

    VelQWindow window;
    loadLayoutFile(&window, QStringLiteral("Settings.json"));

    // The strip's "pages" shows the page of the current tab by itself; the
    // program only listens.
    auto *tabs = window.findChild<VelQTabWidget *>(QStringLiteral("tabs"));
    auto *userName = window.findChild<QLineEdit *>(QStringLiteral("userName"));
    auto *language = window.findChild<QComboBox *>(QStringLiteral("language"));
    auto *notifications = window.findChild<VelQSwitch *>(QStringLiteral("notifications"));
    auto *hint = window.findChild<VelQLabel *>(QStringLiteral("notificationsHint"));
    auto *uploadLimit = window.findChild<QSlider *>(QStringLiteral("uploadLimit"));
    auto *uploadShare = window.findChild<QProgressBar *>(QStringLiteral("uploadShare"));
    auto *folders = window.findChild<VelQTableView *>(QStringLiteral("folders"));
    auto *done = window.findChild<QPushButton *>(QStringLiteral("done"));
    auto *close = window.findChild<QPushButton *>(QStringLiteral("close"));
    if (!tabs || !userName || !language || !notifications || !hint || !uploadLimit || !uploadShare || !folders
        || !done || !close)
        return 1;

    QObject::connect(tabs, &VelQTabWidget::currentChanged, tabs,
                     [tabs](int index) { say(QStringLiteral("page %1 %2").arg(index).arg(tabs->itemText(index))); });

    // A document's combo box holds at most one item; the choices are the
    // program's.
    language->addItems({QStringLiteral("English"), QStringLiteral("Deutsch"), QStringLiteral("Français"),
                        QStringLiteral("Español")});
    // On Linux a screen reader names a combo box by the label it is the
    // buddy of, not by its accessibleName.
    if (auto *languageLabel = window.findChild<QLabel *>(QStringLiteral("languageLabel")))
        languageLabel->setBuddy(language);

    // setFullText, not QLabel::setText: the label puts its full text back,
    // elided to its width, whenever it is resized.
    hint->setFullText(notificationsHint(notifications->isOn()));
    QObject::connect(notifications, &VelQSwitch::toggled, hint, [hint](bool on) {
        hint->setFullText(notificationsHint(on));
        say(QStringLiteral("notifications %1").arg(on ? QStringLiteral("on") : QStringLiteral("off")));
    });

    uploadShare->setValue(uploadLimit->value());
    QObject::connect(uploadLimit, &QSlider::valueChanged, uploadShare, &QProgressBar::setValue);

    auto *model = new QStandardItemModel(0, 3, &window);
    model->setHorizontalHeaderLabels({QStringLiteral("Folder"), QStringLiteral("Files"), QStringLiteral("Size")});
    const struct
    {
        const char *folder;
        int files;
        const char *size;
    } rows[] = {{"Documents", 214, "1.2 GB"}, {"Photos", 1830, "8.7 GB"}, {"Projects", 96, "340 MB"}};
    for (const auto &row : rows) {
        model->appendRow({new QStandardItem(QString::fromLatin1(row.folder)),
                          new QStandardItem(QString::number(row.files)),
                          new QStandardItem(QString::fromLatin1(row.size))});
    }
    folders->setModel(model);
    folders->setColumnWidth(0, 200);
    folders->setColumnWidth(1, 100);
    folders->setColumnWidth(2, 100);

    QObject::connect(done, &QPushButton::clicked, &window, &QWidget::close);
    QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);

    window.show();
    const int result = app.exec();

    say(QStringLiteral("name: %1").arg(userName->text()));
    say(QStringLiteral("language: %1").arg(language->currentText()));
    say(QStringLiteral("notifications: %1").arg(notifications->isOn() ? QStringLiteral("on") : QStringLiteral("off")));
    say(QStringLiteral("upload limit: %1").arg(uploadLimit->value()));
    say(QStringLiteral("page: %1").arg(tabs->itemText(tabs->currentIndex())));
    return result;
}
