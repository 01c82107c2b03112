/*
 * Builds IFF "PBM " picture files byte by byte. Local helpers append big-endian values and
 * four-character tags. IffBitmapHeader lays out the BMHD data, ByteRun1 packs bytes, and IffBody
 * gathers a picture's rows, raw or packed. IffForm wraps tagged chunks in a FORM, and
 * IffPictureFile chains these steps, setting compression 1 for either packed mode and 0 for Raw.
 */
#include "tools/fixturegen/IffFixtures.h"

namespace fixturegen {

namespace {

// Writes only the low 16 bits of v, high byte first; for example, 0x1234 gives 0x12 then 0x34.
void BigEndian16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void BigEndian32(std::vector<uint8_t>& out, uint32_t v)
{
    BigEndian16(out, v >> 16);
    BigEndian16(out, v & 0xFFFF);
}

// Pads tags shorter than four characters with spaces and cuts longer ones to four.
void Tag(std::vector<uint8_t>& out, const std::string& tag)
{
    for (size_t i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(i < tag.size() ? tag[i] : ' '));
}

} // namespace

std::vector<uint8_t> IffBitmapHeader(int32_t width, int32_t height, int compression)
{
    std::vector<uint8_t> d;
    // A negative width wraps through uint32_t and keeps only its low 16 bits.
    BigEndian16(d, static_cast<uint32_t>(width));
    BigEndian16(d, static_cast<uint32_t>(height));
    BigEndian16(d, 0); // x
    BigEndian16(d, 0); // y
    d.push_back(8);    // planes
    d.push_back(0);    // masking
    d.push_back(static_cast<uint8_t>(compression));
    d.push_back(0);    // pad
    BigEndian16(d, 0); // transparent colour
    d.push_back(1);    // aspect x
    d.push_back(1);    // aspect y
    BigEndian16(d, static_cast<uint32_t>(width));
    BigEndian16(d, static_cast<uint32_t>(height));
    return d;
}

std::vector<uint8_t> ByteRun1(const uint8_t* bytes, size_t count)
{
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < count) {
        size_t same = 1;
        // Capping a run at 128 keeps the header 257 - same within 129..254. For example, five
        // bytes of 7 give the header 252 followed by 7.
        while (i + same < count && same < 128 && bytes[i + same] == bytes[i])
            ++same;
        // A run of only two equal bytes stays in a literal run.
        if (same >= 3) {
            out.push_back(static_cast<uint8_t>(257 - same));
            out.push_back(bytes[i]);
            i += same;
            continue;
        }
        // Literal bytes up to the next run of 3 or 128 bytes.
        size_t n = 0;
        while (i + n < count && n < 128) {
            // Stops the literal before three equal bytes, so they can become a repeat run.
            if (i + n + 2 < count && bytes[i + n] == bytes[i + n + 1] && bytes[i + n] == bytes[i + n + 2])
                break;
            ++n;
        }
        // n is at least 1, because the first byte cannot start a run of three here. For example,
        // the bytes 1, 2, 3 give 2, 1, 2, 3.
        out.push_back(static_cast<uint8_t>(n - 1));
        out.insert(out.end(), bytes + i, bytes + i + n);
        i += n;
    }
    return out;
}

std::vector<uint8_t> IffBody(const Picture8& picture, IffPacking packing, bool padRows)
{
    std::vector<uint8_t> rows;
    const size_t width = static_cast<size_t>(picture.width);
    for (int32_t y = 0; y < picture.height; ++y) {
        const uint8_t* row = picture.pixels.data() + static_cast<size_t>(y) * width;
        std::vector<uint8_t> line(row, row + width);
        // With padRows, an odd-width row gets a zero byte at its end, so every row has even
        // length.
        if (padRows && width % 2 != 0)
            line.push_back(0);
        if (packing == IffPacking::RowByRow) {
            const std::vector<uint8_t> packed = ByteRun1(line.data(), line.size());
            rows.insert(rows.end(), packed.begin(), packed.end());
        } else {
            rows.insert(rows.end(), line.begin(), line.end());
        }
    }
    // Packs all rows together once, so runs may cross row ends, while RowByRow restarts at each
    // row.
    if (packing == IffPacking::Stream)
        return ByteRun1(rows.data(), rows.size());
    return rows;
}

std::vector<uint8_t> IffForm(const std::vector<IffChunk>& chunks)
{
    std::vector<uint8_t> body;
    Tag(body, "PBM ");
    for (const IffChunk& c : chunks) {
        Tag(body, c.tag);
        BigEndian32(body, static_cast<uint32_t>(c.data.size()));
        body.insert(body.end(), c.data.begin(), c.data.end());
        // The fill byte is left out of the chunk's length but is counted in the FORM length.
        if (c.data.size() % 2 != 0)
            body.push_back(0);
    }
    std::vector<uint8_t> out;
    Tag(out, "FORM");
    // Counts "PBM " and every chunk header, data and fill byte, but not the FORM's own 8-byte
    // header.
    BigEndian32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> IffPictureFile(const Picture8& picture, const std::vector<uint8_t>& rgb, IffPacking packing)
{
    return IffForm({{"BMHD", IffBitmapHeader(picture.width, picture.height, packing == IffPacking::Raw ? 0 : 1)},
                    {"CMAP", rgb},
                    {"BODY", IffBody(picture, packing)}});
}

} // namespace fixturegen
