/*
 * Checks that the spin box control stays a plain QSpinBox in look and values, whatever its layout
 * node holds. Controls arrive from the factory or the layout builder as QWidget pointers and are
 * cast before their values and rendered pixels are compared. The styles are loaded once into the
 * shared resource manager, and Qt warnings logged during a case make that case fail in cleanup().
 */
#include "controls/input/velqspinbox.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "resources/velqresourcemanager.h"
#include "velqtlib.h"

#include "inputtestsupport.h"
#include "qtwarningwatch.h"

#include <QElapsedTimer>
#include <QSpinBox>
#include <QtTest>

#include <memory>

using namespace VelQtLib;
using namespace InputTest;

class tst_VelQSpinBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void createdByTypeNames_data();
    void createdByTypeNames();
    void drawnByApplicationStyle_data();
    void drawnByApplicationStyle();
    void sizeBeyondAnyScreenCostsNothing();
};

void tst_VelQSpinBox::initTestCase()
{
    initializeLibrary();
    VelQResourceManager::instance()->loadStyles(parse(R"([
        {"type":1, "name":"red", "drawImg":false, "clr":"ffff0000"},
        {"type":2, "name":"bigText", "clr":"ff0000", "size":30}
    ])"));
    // Starts after the setup, so the watch covers the cases rather than the loading above.
    VelQtTest::watchQtWarnings();
}

void tst_VelQSpinBox::cleanup()
{
    const QString warnings = VelQtTest::takeQtWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
}

void tst_VelQSpinBox::createdByTypeNames_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("qtspinbox") << QByteArray("qtspinbox");
    QTest::newRow("spinbox") << QByteArray("spinbox");
    QTest::newRow("dnumedit") << QByteArray("dnumedit");
}

void tst_VelQSpinBox::createdByTypeNames()
{
    QFETCH(QByteArray, type);
    std::unique_ptr<QWidget> widget(createControl(type.constData(), Json::Value(Json::objectValue), nullptr));
    auto *box = qobject_cast<VelQSpinBox *>(widget.get());
    QVERIFY(box);
    // An alias is not kept as the name: a box made as "dnumedit" still reports "qtspinbox".
    QCOMPARE(box->typeName(), QStringLiteral("qtspinbox"));
}

void tst_VelQSpinBox::drawnByApplicationStyle_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::newRow("plain") << QByteArray(R"({"type":"qtspinbox"})");
    QTest::newRow("style entries have no effect")
        << QByteArray(R"({"type":"qtspinbox","style":[["red",0,0],["red",0,1],["bigText",0,4],["red",0,8]]})");
    // Had any of these keys been read, the value, the text or the range would differ from the 0,
    // "0" and 0 to 99 expected below.
    QTest::newRow("attr keys are not read")
        << QByteArray(R"({"type":"spinbox","attr":{"val":5,"value":5,"text":"7","max":3,"min":2}})");
    QTest::newRow("attr of a wrong kind") << QByteArray(R"({"type":"dnumedit","attr":5,"style":7})");
}

// Whatever the node holds, the box looks like a plain QSpinBox of the same
// size under the same style, and shows QSpinBox's defaults.
void tst_VelQSpinBox::drawnByApplicationStyle()
{
    QFETCH(QByteArray, node);
    std::unique_ptr<QWidget> widget(buildNode(parse(node), nullptr));
    auto *box = qobject_cast<VelQSpinBox *>(widget.get());
    QVERIFY(box);
    QCOMPARE(box->value(), 0);
    QCOMPARE(box->text(), QStringLiteral("0"));
    QCOMPARE(box->minimum(), 0);
    QCOMPARE(box->maximum(), 99);
    QCOMPARE(box->singleStep(), 1);

    // The builder shows a control; the plain box is shown beside it (without
    // focus, whose cursor blinks).
    QSpinBox plain;
    // Focus policy, size and exposure must match for both boxes, since any difference would show
    // up in the pixel comparison.
    for (QWidget *widget : {static_cast<QWidget *>(box), static_cast<QWidget *>(&plain)}) {
        widget->setFocusPolicy(Qt::NoFocus);
        widget->resize(90, 26);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
    }
    const QImage image = render(box);
    QCOMPARE(image, render(&plain));
    // Equal images alone would also pass if red had reached both boxes.
    QCOMPARE(countNear(image, 0xffff0000, 30), 0);
}

// The style caches the whole box as one image of its size; for sizes no
// screen has, that takes seconds or fails with a painter warning (which
// cleanup() catches). Screen sizes are still drawn by the style.
void tst_VelQSpinBox::sizeBeyondAnyScreenCostsNothing()
{
    // Only the top left 64 by 30 pixels are rendered. DrawChildren leaves out the window
    // background, so pixels the box does not paint keep the marker colour.
    const auto corner = [](QWidget *widget) {
        QImage image(64, 30, QImage::Format_ARGB32);
        image.fill(kMarker);
        widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };

    VelQSpinBox box;
    QElapsedTimer timer;
    timer.start();
    // 16777215 is Qt's largest widget side. The sizes stretch the height, the width and then both,
    // and share one limit of a second.
    for (const QSize &size : {QSize(1, 16776878), QSize(16777215, 3), QSize(16777215, 16777215)}) {
        box.resize(size);
        corner(&box);
    }
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));

    QSpinBox plain;
    for (QWidget *widget : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&plain)})
        widget->resize(3840, 30);
    QCOMPARE(corner(&box), corner(&plain));
    // At least one of the 1920 pixels must have lost the marker; otherwise two blank corners would
    // compare equal.
    QVERIFY(countNear(corner(&box), kMarker, 1) < 64 * 30);
}

QTEST_MAIN(tst_VelQSpinBox)
#include "tst_velqspinbox.moc"
