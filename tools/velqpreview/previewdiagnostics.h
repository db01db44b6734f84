#ifndef VELQPREVIEW_PREVIEWDIAGNOSTICS_H
#define VELQPREVIEW_PREVIEWDIAGNOSTICS_H

#include <QByteArray>
#include <QString>
#include <QVector>

#include <json/value.h>

namespace VelQtPreview {

// One finding about the input, printed in compiler form:
//     file:line:col: error: message [category]
// A line of 0 leaves out the position (a whole-file finding).
struct Diagnostic
{
    enum Severity { Error, Warning };

    QString file;
    int line = 0;
    int column = 0;
    Severity severity = Error;
    QString message;
    QString category;

    QString toString() const;
};

using Diagnostics = QVector<Diagnostic>;

bool hasErrors(const Diagnostics &diagnostics);

// 1-based line and column (in bytes) of `offset` in `text`, counted the way
// JsonCpp counts them: "\r\n", "\r" and "\n" each end a line.
void lineAndColumn(const QByteArray &text, qint64 offset, int &line, int &column);

// Parses a document exactly as the library does (Json::Reader, comments kept,
// the text ending at the first zero byte); on failure appends the reader's
// errors, placed by line and column, under `file` with category "parse".
bool parseDocument(const QByteArray &bytes, const QString &file, Json::Value &root, Diagnostics &out);

} // namespace VelQtPreview

#endif
