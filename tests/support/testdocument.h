#ifndef VELQTEST_TESTDOCUMENT_H
#define VELQTEST_TESTDOCUMENT_H

// Layout and style fixtures as JSON text, read the way the library reads
// its documents (comments allowed).

#include <QByteArray>
#include <QString>

#include "resources/velqdocument.h"

#include <json/value.h>

#include <utility>

namespace VelQtTest {

// The document's tree, as the library reads it.
VelQtLib::VelQDocument document(const QByteArray &text);

// A parsed fixture that stands for its root node where a `const VelQNode &`
// is asked for; it keeps its document alive.
class TestNode
{
public:
    explicit TestNode(VelQtLib::VelQDocument document)
        : m_document(std::move(document))
    {
    }
    const VelQtLib::VelQNode &root() const { return *m_document.root(); }
    operator const VelQtLib::VelQNode &() const { return root(); }
    const VelQtLib::VelQNode *operator->() const { return m_document.root(); }

private:
    VelQtLib::VelQDocument m_document;
};

TestNode node(const QByteArray &text);
TestNode node(const char *text);
TestNode node(const QString &text);

// The parsed document as a JsonCpp value (offsets kept). A fixture that does not parse is a fault of the test
// itself: the process stops with the text, rather than testing a null value.
Json::Value parse(const QByteArray &text);
Json::Value parse(const char *text);
Json::Value parse(const QString &text);

} // namespace VelQtTest

#endif
