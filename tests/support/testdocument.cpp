/*
 * Both convenience overloads convert their text to bytes, UTF-8 for a QString, and hand it to the
 * one that parses and aborts on failure.
 */
#include "testdocument.h"

#include "resources/velqjson.h"

#include <QtGlobal>

namespace VelQtTest {

Json::Value parse(const QByteArray &text)
{
    Json::Value value;
    if (!VelQtLib::VelQJson::parseDocument(text.constData(), std::size_t(text.size()), value))
        qFatal("test document does not parse: %s", text.constData());
    return value;
}

Json::Value parse(const char *text)
{
    return parse(QByteArray(text));
}

Json::Value parse(const QString &text)
{
    return parse(text.toUtf8());
}

} // namespace VelQtTest
