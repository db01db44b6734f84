#include "previewdiagnostics.h"

#include "resources/velqjson.h"

#include <json/reader.h>

#include <algorithm>
#include <exception>

namespace VelQtPreview {

QString Diagnostic::toString() const
{
    QString text = file;
    if (line > 0)
        text += QStringLiteral(":%1:%2").arg(line).arg(column);
    text += severity == Error ? QStringLiteral(": error: ") : QStringLiteral(": warning: ");
    text += message;
    if (!category.isEmpty())
        text += QStringLiteral(" [%1]").arg(category);
    return text;
}

bool hasErrors(const Diagnostics &diagnostics)
{
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic &d) { return d.severity == Diagnostic::Error; });
}

void lineAndColumn(const QByteArray &text, qint64 offset, int &line, int &column)
{
    const qint64 end = std::clamp<qint64>(offset, 0, text.size());
    qint64 lineStart = 0;
    line = 1;
    for (qint64 i = 0; i < end; ++i) {
        const char c = text.at(int(i));
        if (c == '\r') {
            if (i + 1 < text.size() && text.at(int(i + 1)) == '\n')
                ++i;
            lineStart = i + 1;
            ++line;
        } else if (c == '\n') {
            lineStart = i + 1;
            ++line;
        }
    }
    column = int(end - lineStart) + 1;
}

bool parseDocument(const QByteArray &bytes, const QString &file, Json::Value &root, Diagnostics &out)
{
    // The library reads up to the first zero byte, so the diagnostics do too.
    const int zero = bytes.indexOf('\0');
    const QByteArray text = zero < 0 ? bytes : bytes.left(zero);
    const auto fail = [&](qint64 offset, const QString &message) {
        Diagnostic d;
        d.file = file;
        lineAndColumn(text, offset, d.line, d.column);
        d.message = message;
        d.category = QStringLiteral("parse");
        out.append(d);
    };
    std::vector<Json::Reader::StructuredError> errors;
    try {
        Json::Reader reader;
        Json::Value parsed;
        if (reader.parse(text.constData(), text.constData() + text.size(), parsed, true)) {
            root.swap(parsed);
            // The library's own parse decides; it agrees unless it has a
            // limit of its own.
            if (VelQtLib::VelQJson::parseDocument(text.constData(), std::size_t(text.size()), parsed))
                return true;
            fail(0, QStringLiteral("the library cannot read this document"));
            return false;
        }
        errors = reader.getStructuredErrors();
    } catch (const std::exception &error) {
        // The reader throws past its nesting limit.
        fail(0, QString::fromUtf8(error.what()));
        return false;
    }
    if (errors.empty())
        fail(0, QStringLiteral("the document does not parse"));
    for (const Json::Reader::StructuredError &error : errors)
        fail(error.offset_start, QString::fromStdString(error.message));
    return false;
}

} // namespace VelQtPreview
