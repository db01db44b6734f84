#ifndef VELQTEST_ZEROPNG_H
#define VELQTEST_ZEROPNG_H

#include <QByteArray>

namespace VelQtTest {

// A complete, valid PNG of w x h pixels that are all zero (transparent
// black), built without ever holding its pixels: the image data is one
// deflate block of repeated back references, so even 20,000 x 20,000 RGBA
// takes about 10 MB and decodes to the full 1.6 GB. `bitDepth` and
// `colourType` are the IHDR fields (8 and 6: 8-bit RGBA; 0 grey, 2 RGB).
QByteArray zeroPng(quint32 w, quint32 h, int bitDepth = 8, int colourType = 6);

// One PNG chunk: length, type, data and CRC.
QByteArray pngChunk(const char *type, const QByteArray &data);
// `value` as four bytes, most significant first, as PNG stores numbers.
void appendBigEndian(QByteArray &out, quint32 value);

} // namespace VelQtTest

#endif
