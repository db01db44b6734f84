// Every key the loader reads and every "style" slot code a control declares
// carries a meaning for the layout reference, declared where the key is read
// or the slot declared: a key or code added without one fails here, with
// the place to write it.

#include "velqprobe.h"

#include "layout/velqcontrolregistry.h"
#include "velqtlib.h"

#include <QtTest>

#include <set>

using namespace VelQLint;

namespace {

enum class Subject { Control, Window, SkinEntry, TextEntry };

// `where` names the object read; `keys` holds its keys under "" and those
// of its nested objects under their names.
void keysWithout(QStringList &out, const std::map<std::string, KeyTable> &keys, const QString &where)
{
    for (const auto &path : keys) {
        const QString object =
            path.first.empty() ? where : QStringLiteral("%1 \"%2\"").arg(where, QString::fromStdString(path.first));
        for (const auto &key : path.second) {
            if (key.second.meaning.empty())
                out << QStringLiteral("%1: key \"%2\" has no meaning; declare one where the key is read: "
                                      "{\"%2\", \"what it does\"}")
                           .arg(object, QString::fromStdString(key.first));
        }
    }
}

void slotsWithout(QStringList &out, const std::vector<VelQtLib::VelQStyleSlotInfo> &table, const QString &where)
{
    for (const VelQtLib::VelQStyleSlotInfo &slot : table) {
        if (!slot.meaning || !*slot.meaning)
            out << QStringLiteral("%1: \"style\" slot code %2 (%3) has no meaning; declare it in its "
                                  ".role(\"%3\", \"what it paints\")")
                       .arg(where)
                       .arg(slot.code)
                       .arg(QString::fromUtf8(slot.role ? slot.role : "unnamed"));
    }
}

} // namespace

class tst_VelQReference : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyKeyAndSlotHasAMeaning_data();
    void everyKeyAndSlotHasAMeaning();
};

void tst_VelQReference::initTestCase()
{
    VelQtLib::initializeLibrary();
}

void tst_VelQReference::everyKeyAndSlotHasAMeaning_data()
{
    QTest::addColumn<int>("subject");
    QTest::addColumn<QString>("type");

    QTest::newRow("window keys") << int(Subject::Window) << QString();
    QTest::newRow("skin style entry") << int(Subject::SkinEntry) << QString();
    QTest::newRow("text style entry") << int(Subject::TextEntry) << QString();
    // One row a control; its other names read the same keys.
    std::set<QString> seen;
    for (const QString &name : VelQtLib::registeredControlTypes()) {
        const TypeProbe probe = probeType(name);
        const QString typeName = probe.typeName.isEmpty() ? name : probe.typeName;
        if (seen.insert(typeName).second)
            QTest::newRow(qPrintable(typeName)) << int(Subject::Control) << name;
    }
}

void tst_VelQReference::everyKeyAndSlotHasAMeaning()
{
    QFETCH(int, subject);
    QFETCH(QString, type);

    QStringList missing;
    switch (Subject(subject)) {
    case Subject::Window:
        keysWithout(missing, {{"", probeWindowKeys()}}, QStringLiteral("window document root"));
        break;
    case Subject::SkinEntry:
        keysWithout(missing, {{"", probeStyleEntryKeys(1)}}, QStringLiteral("skin style entry"));
        break;
    case Subject::TextEntry:
        keysWithout(missing, {{"", probeStyleEntryKeys(2)}}, QStringLiteral("text style entry"));
        break;
    case Subject::Control: {
        const TypeProbe probe = probeType(type);
        QVERIFY(probe.registered);
        keysWithout(missing, probe.keys, type);
        slotsWithout(missing, probe.slotTable, type);
        if (probe.takesScrollBars) {
            const QString bar = type + QStringLiteral(" scroll-bar child");
            keysWithout(missing, probe.scrollBarKeys, bar);
            slotsWithout(missing, probe.scrollBarSlotTable, bar);
        }
        break;
    }
    }
    // One line each: a failure message would be cut short.
    for (const QString &line : missing)
        qWarning("%s", qPrintable(line));
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 without a meaning, listed above").arg(missing.size())));
}

QTEST_MAIN(tst_VelQReference)
#include "tst_velqreference.moc"
