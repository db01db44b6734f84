#ifndef VELQTEST_TESTDOCUMENT_H
#define VELQTEST_TESTDOCUMENT_H

// Layout and style fixtures as JSON text, read the way the library reads
// its documents (comments allowed).

#include <QByteArray>
#include <QString>

#include <json/value.h>

namespace VelQtTest {

// The parsed document. A fixture that does not parse is a fault of the test
// itself: the process stops with the text, rather than testing a null value.
Json::Value parse(const QByteArray &text);
Json::Value parse(const char *text);
Json::Value parse(const QString &text);

} // namespace VelQtTest

#endif
