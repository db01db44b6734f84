/*
 * Pins down which type names a layout document may use and what each one builds. One table drives
 * all the tests: its names are compared with the registry, then each is built on its own, and at
 * last all of them together as children of one container. The library must be initialised first,
 * as the tests expect its built-in types in the registry. Adding or removing a type means changing
 * the table and the two counts in the registry test.
 */
#include "layout/ivelqcontrolbase.h"
#include "layout/velqcontrolregistry.h"
#include "layout/velqlayoutloader.h"
#include "velqtlib.h"

#include "testdocument.h"

#include <QApplication>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace VelQtLib;
using VelQtTest::parse;

namespace {

// Every type name a layout document may use, the class it builds and what
// that class reports as its type.
const struct TypeRow
{
    // The name as written in a document. It must occur once only, since the sorted names are
    // compared one to one with the registry. Case matters, as in "templateList".
    const char *name;
    // The class name as the meta-object gives it, including the namespace.
    const char *className;
    // What typeName() returns. Aliases share one value, so it may differ from the name asked for:
    // "image" and "picture" both report "qtpicture", and "dnumedit" reports "qtspinbox".
    const char *reported;
} kTypes[] = {
    {"qtcontainer", "VelQtLib::VelQContainer", "qtcontainer"},
    {"container", "VelQtLib::VelQContainer", "qtcontainer"},
    {"qtscrollview", "VelQtLib::VelQScrollView", "qtscrollview"},
    {"scrollview", "VelQtLib::VelQScrollView", "qtscrollview"},
    {"qtpicture", "VelQtLib::VelQImage", "qtpicture"},
    {"picture", "VelQtLib::VelQImage", "qtpicture"},
    {"image", "VelQtLib::VelQImage", "qtpicture"},
    {"qtbutton", "VelQtLib::VelQPushButton", "qtbutton"},
    {"button", "VelQtLib::VelQPushButton", "qtbutton"},
    {"qtmenubar", "VelQtLib::VelQMenuBar", "qtmenubar"},
    {"menubar", "VelQtLib::VelQMenuBar", "qtmenubar"},
    {"qtlabel", "VelQtLib::VelQLabel", "qtlabel"},
    {"label", "VelQtLib::VelQLabel", "qtlabel"},
    {"qtcheckbox", "VelQtLib::VelQCheckBox", "qtcheckbox"},
    {"checkbox", "VelQtLib::VelQCheckBox", "qtcheckbox"},
    {"qtlistview", "VelQtLib::VelQListView", "qtlistview"},
    {"listview", "VelQtLib::VelQListView", "qtlistview"},
    {"templateList", "VelQtLib::VelQListView", "qtlistview"},
    {"qtprogressbar", "VelQtLib::VelQProgressBar", "qtprogressbar"},
    {"progressbar", "VelQtLib::VelQProgressBar", "qtprogressbar"},
    {"qtradiobox", "VelQtLib::VelQRadioButton", "qtradiobox"},
    {"radio", "VelQtLib::VelQRadioButton", "qtradiobox"},
    {"radiobox", "VelQtLib::VelQRadioButton", "qtradiobox"},
    {"qtslider", "VelQtLib::VelQSlider", "qtslider"},
    {"slider", "VelQtLib::VelQSlider", "qtslider"},
    {"qttab", "VelQtLib::VelQTabWidget", "qttab"},
    {"tab", "VelQtLib::VelQTabWidget", "qttab"},
    {"qtdedit", "VelQtLib::VelQLineEdit", "qtdedit"},
    {"dedit", "VelQtLib::VelQLineEdit", "qtdedit"},
    {"qtcombobox", "VelQtLib::VelQComboBox", "qtcombobox"},
    {"combobox", "VelQtLib::VelQComboBox", "qtcombobox"},
    {"qtlist", "VelQtLib::VelQList", "qtlist"},
    {"list", "VelQtLib::VelQList", "qtlist"},
    {"qttree", "VelQtLib::VelQTreeView", "qttree"},
    {"tree", "VelQtLib::VelQTreeView", "qttree"},
    {"qtdatagrid", "VelQtLib::VelQTableView", "qtdatagrid"},
    {"datagrid", "VelQtLib::VelQTableView", "qtdatagrid"},
    {"qtgroupbox", "VelQtLib::VelQGroupBox", "qtgroupbox"},
    {"groupbox", "VelQtLib::VelQGroupBox", "qtgroupbox"},
    {"qtspinbox", "VelQtLib::VelQSpinBox", "qtspinbox"},
    {"spinbox", "VelQtLib::VelQSpinBox", "qtspinbox"},
    {"dnumedit", "VelQtLib::VelQSpinBox", "qtspinbox"},
    {"qtlcdnumber", "VelQtLib::VelQLCDNumber", "qtlcdnumber"},
    {"qtsplitter", "VelQtLib::VelQSplitter", "qtsplitter"},
    {"splitter", "VelQtLib::VelQSplitter", "qtsplitter"},
    {"qtswitch", "VelQtLib::VelQSwitch", "qtswitch"},
    {"switch", "VelQtLib::VelQSwitch", "qtswitch"},
    {"qtscrollbar", "VelQtLib::VelQScrollBar", "qtscrollbar"},
    {"qttext", "VelQtLib::VelQTextEdit", "qttext"},
    {"qtlabelex", "VelQtLib::VelQLabelEx", "qtlabelex"},
    {"canvas", "VelQtLib::VelQCanvas", "canvas"},
};

} // namespace

// The whole set of built-in type names, from the registry that documents use.
class tst_VelQControlTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void registryHoldsExactlyTheBuiltinNames();
    void everyNameBuildsItsClass_data();
    void everyNameBuildsItsClass();
    void documentsBuildEveryTypeButTheStandAloneBar();
};

void tst_VelQControlTypes::initTestCase()
{
    // Runs once before the other tests; they look types up in the registry and do not register any
    // themselves.
    initializeLibrary();
}

void tst_VelQControlTypes::registryHoldsExactlyTheBuiltinNames()
{
    // Comparing whole lists catches a difference in both directions: a type missing from the
    // registry as well as one registered without a row here.
    QStringList expected;
    for (const TypeRow &row : kTypes)
        expected << QString::fromLatin1(row.name);
    // The registry sorts by plain byte comparison, as std::sort on QString
    // does for these ASCII names.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(registeredControlTypes(), expected);

    // Counts the names by their first two characters, so "qtlist" is in this group and "list" in
    // the other.
    const int qtNames = int(std::count_if(std::begin(kTypes), std::end(kTypes),
                                          [](const TypeRow &row) { return std::strncmp(row.name, "qt", 2) == 0; }));
    // The fixed numbers, 25 and 26 for 51 rows, catch a name that was dropped from the registry
    // and the table together, which the list comparison would not see.
    QCOMPARE(qtNames, 25);
    QCOMPARE(int(std::size(kTypes)) - qtNames, 26);
}

void tst_VelQControlTypes::everyNameBuildsItsClass_data()
{
    QTest::addColumn<QByteArray>("typeName");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QString>("reported");
    // The type name also labels the row, so a failure report says which type broke.
    for (const TypeRow &row : kTypes)
        QTest::newRow(row.name) << QByteArray(row.name) << QByteArray(row.className)
                                << QString::fromLatin1(row.reported);
}

void tst_VelQControlTypes::everyNameBuildsItsClass()
{
    QFETCH(QByteArray, typeName);
    QFETCH(QByteArray, className);
    QFETCH(QString, reported);

    // Owns the control built below and deletes it at the end of the row, also when a check fails
    // early.
    QWidget parent;
    QWidget *widget = createControl(typeName.constData(), parse(R"({"name":"probe","x":3,"y":4,"w":60,"h":30})"),
                                    &parent);
    QVERIFY(widget);
    // Compares the class of the object itself, so a subclass or base class of the expected one
    // does not pass.
    QCOMPARE(QByteArray(widget->metaObject()->className()), className);
    QCOMPARE(widget->parentWidget(), &parent);
    IVelQControlBase *control = asControl(widget);
    QVERIFY(control);
    QCOMPARE(control->typeName(), reported);
    QVERIFY(control->impl());
    QCOMPARE(widget->objectName(), QStringLiteral("probe"));
    // The common geometry reached the control as well.
    control->controlBase()->relayout();
    // The probe's x, y, w and h come back unchanged as position (3,4) and size 60 by 30, whichever
    // class was built.
    QCOMPARE(widget->geometry(), QRect(3, 4, 60, 30));
}

void tst_VelQControlTypes::documentsBuildEveryTypeButTheStandAloneBar()
{
    QString children;
    for (const TypeRow &row : kTypes) {
        if (!children.isEmpty())
            children += QLatin1Char(',');
        // Both places marked %1 are filled by the same argument, so the type "label" gets the name
        // "n_label". Aliases of one class thus stay distinguishable.
        children += QStringLiteral(R"({"type":"%1","name":"n_%1","w":40,"h":20})").arg(QLatin1String(row.name));
    }
    const QByteArray document = QStringLiteral(R"({"type":"qtcontainer","name":"root","child":[%1]})")
                                    .arg(children)
                                    .toUtf8();
    QWidget parent;
    // One document holds every name at once. The root must be built even though one of its
    // children, the scroll bar, is refused.
    QWidget *root = buildNode(parse(document.constData()), &parent);
    QVERIFY(root);
    for (const TypeRow &row : kTypes) {
        const QString name = QStringLiteral("n_%1").arg(QLatin1String(row.name));
        // Looks at direct children only, so a widget nested inside another control cannot be taken
        // for the one the document asked for.
        QWidget *built = root->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
        // Scroll bars exist only as the bars of scroll-area controls.
        if (std::strcmp(row.name, "qtscrollbar") == 0)
            QVERIFY2(!built, qPrintable(name));
        else
            QVERIFY2(built && QByteArray(built->metaObject()->className()) == row.className, qPrintable(name));
    }
}

// Provides the main function and the application object. The .moc include has to follow because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_VelQControlTypes)
#include "tst_velqcontroltypes.moc"
