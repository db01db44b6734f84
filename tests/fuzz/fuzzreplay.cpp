// Runs a fuzz target without libFuzzer: every file named on the command
// line and every file inside the folders named there, in name order, is
// fed to LLVMFuzzerTestOneInput once. The corpus regression test of each
// target, built by any compiler. Fails when there was nothing to replay.

#include "fuzzsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList inputs;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QFileInfo info(path);
        if (info.isDir()) {
            QStringList found;
            QDirIterator it(info.absoluteFilePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                found << it.next();
            found.sort();
            inputs << found;
        } else if (info.isFile()) {
            inputs << info.absoluteFilePath();
        } else {
            std::fprintf(stderr, "fuzzreplay: no such file or folder: %s\n", qPrintable(path));
            return 1;
        }
    }
    LLVMFuzzerInitialize(&argc, &argv);
    for (const QString &input : qAsConst(inputs)) {
        QFile file(input);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "fuzzreplay: cannot read %s\n", qPrintable(input));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        // Named first, so that a crash report says which input it was.
        std::fprintf(stderr, "%s\n", qPrintable(input));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
    }
    if (inputs.isEmpty()) {
        std::fputs("fuzzreplay: nothing to replay\n", stderr);
        return 1;
    }
    std::fprintf(stderr, "fuzzreplay: %d inputs\n", int(inputs.size()));
    return 0;
}
