/*
 * Turns fixture text into trees: every overload converts its argument to bytes and ends in
 * document(), the one place that parses and stops the process on bad text.
 */
#include "testdocument.h"

#include "resources/velqjson.h"

#include <QtGlobal>

namespace VelQtTest {

VelQtLib::VelQDocument document(const QByteArray &text)
{
    VelQtLib::VelQDocument parsed;
    if (!VelQtLib::VelQJson::parseDocument(text.constData(), std::size_t(text.size()), parsed))
        qFatal("test document does not parse: %s", text.constData());
    return parsed;
}

Json::Value parse(const QByteArray &text)
{
    // The temporary document owns the root and lives until toJson() has returned.
    return document(text).root()->toJson();
}

TestNode node(const QByteArray &text)
{
    return TestNode(document(text));
}

TestNode node(const char *text)
{
    return node(QByteArray(text));
}

TestNode node(const QString &text)
{
    return node(text.toUtf8());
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
