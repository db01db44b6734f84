#include "zeropng.h"

namespace VelQtTest {

namespace {

quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}


// Deflate's bit order: fields are packed from the least significant bit,
// Huffman codes from their most significant bit.
class BitWriter
{
public:
    void bits(quint32 value, int count)
    {
        m_buffer |= quint64(value) << m_count;
        m_count += count;
        while (m_count >= 8) {
            m_out.append(char(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_count -= 8;
        }
    }
    void code(quint32 code, int length)
    {
        quint32 reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1u) << (length - 1 - i);
        bits(reversed, length);
    }
    QByteArray finish()
    {
        if (m_count > 0)
            m_out.append(char(m_buffer & 0xFF));
        m_buffer = 0;
        m_count = 0;
        return m_out;
    }

private:
    QByteArray m_out;
    quint64 m_buffer = 0;
    int m_count = 0;
};

// A zlib stream of `length` zero bytes: one fixed-Huffman block holding a
// literal zero, then copies of 258 bytes from distance 1.
QByteArray zlibZeros(quint64 length)
{
    const quint32 literalZero = 0x30; // 8 bits
    const quint32 length258 = 0xC5;   // code 285, 8 bits, no extra bits
    const quint32 distance1 = 0;      // 5 bits, no extra bits
    BitWriter writer;
    writer.bits(1, 1); // last block
    writer.bits(1, 2); // fixed Huffman codes
    quint64 left = length;
    if (left > 0) {
        writer.code(literalZero, 8);
        --left;
    }
    for (; left >= 258; left -= 258) {
        writer.code(length258, 8);
        writer.code(distance1, 5);
    }
    for (; left > 0; --left)
        writer.code(literalZero, 8);
    writer.code(0, 7); // end of block
    QByteArray out("\x78\x01", 2);
    out += writer.finish();
    // Adler-32 of zeros: the first sum stays 1, the second grows by 1 a byte.
    appendBigEndian(out, quint32((length % 65521) << 16) | 1u);
    return out;
}

} // namespace

void appendBigEndian(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray out;
    appendBigEndian(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    out += typed;
    appendBigEndian(out, crc32Of(typed));
    return out;
}

QByteArray zeroPng(quint32 w, quint32 h, int bitDepth, int colourType)
{
    const int channels = colourType == 6 ? 4 : colourType == 2 ? 3 : colourType == 4 ? 2 : 1;
    const quint64 rowBytes = 1 + (quint64(w) * channels * bitDepth + 7) / 8; // filter byte first
    QByteArray header;
    appendBigEndian(header, w);
    appendBigEndian(header, h);
    header += char(bitDepth);
    header += char(colourType);
    header += QByteArray(3, '\0'); // deflate, adaptive filtering, no interlace
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
        + pngChunk("IDAT", zlibZeros(rowBytes * h)) + pngChunk("IEND", QByteArray());
}

} // namespace VelQtTest
