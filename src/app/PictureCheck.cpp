#include "app/PictureCheck.hpp"

#include <cstring>

#include <SDL/SDL_image.h>

namespace {
Uint32 bigEndian16(const Uint8* p) { return (Uint32(p[0]) << 8) | p[1]; }
Uint32 bigEndian32(const Uint8* p) { return (Uint32(p[0]) << 24) | (Uint32(p[1]) << 16) | (Uint32(p[2]) << 8) | p[3]; }
Uint32 littleEndian32(const Uint8* p) { return (Uint32(p[3]) << 24) | (Uint32(p[2]) << 16) | (Uint32(p[1]) << 8) | p[0]; }
Uint32 littleEndian16(const Uint8* p) { return (Uint32(p[1]) << 8) | p[0]; }

bool sizeAcceptable(Sint64 width, Sint64 height)
{
    return width > 0 && height > 0 && width <= MAX_PICTURE_SIDE && height <= MAX_PICTURE_SIDE &&
           width * height <= MAX_PICTURE_PIXELS;
}

// Reads the first `size` bytes and goes back to where the stream was.
bool peek(SDL_RWops* in, Uint8* header, int size)
{
    int start = SDL_RWtell(in);
    int read = SDL_RWread(in, header, 1, size);
    SDL_RWseek(in, start, RW_SEEK_SET);
    return read == size;
}

// Every chunk up to IEND lies whole within the file: the image library reads
// on past the end of a cut-off file as if it had got the bytes, and then
// reads the same chunk again for ever.
bool pngChunksWhole(SDL_RWops* in)
{
    int start = SDL_RWtell(in);
    Sint64 end = SDL_RWseek(in, 0, RW_SEEK_END);
    bool whole = false;
    // After the signature: length, type, data, checksum.
    for (Sint64 at = start + 8; at + 12 <= end;) {
        Uint8 chunk[8];
        if (SDL_RWseek(in, static_cast<int>(at), RW_SEEK_SET) < 0 || SDL_RWread(in, chunk, 1, 8) != 8) break;
        at += 12 + static_cast<Sint64>(bigEndian32(chunk));
        if (at > end) break;
        if (memcmp(chunk + 4, "IEND", 4) == 0) {
            whole = true;
            break;
        }
    }
    SDL_RWseek(in, start, RW_SEEK_SET);
    return whole;
}

bool pngAcceptable(SDL_RWops* in)
{
    // Signature, the IHDR chunk's length and type, then width and height.
    Uint8 header[24];
    if (!peek(in, header, sizeof(header)) || memcmp(header + 12, "IHDR", 4) != 0) return false;
    return sizeAcceptable(bigEndian32(header + 16), bigEndian32(header + 20)) && pngChunksWhole(in);
}

// Besides the size, only uncompressed BMP files: the image library's
// run-length decoders are the part least to be trusted with a damaged file.
bool bmpAcceptable(SDL_RWops* in)
{
    // File header, the information header's size, then width, height,
    // planes, bits per pixel and compression (or the old header's 16-bit
    // width and height).
    Uint8 header[34];
    if (!peek(in, header, sizeof(header))) return false;
    Uint32 infoSize = littleEndian32(header + 14);
    if (infoSize == 12) return sizeAcceptable(littleEndian16(header + 18), littleEndian16(header + 20));
    if (infoSize < 40) return false;
    Uint32 compression = littleEndian32(header + 30);
    const Uint32 uncompressed = 0, bitFields = 3;
    if (compression != uncompressed && compression != bitFields) return false;
    // A negative height means rows stored top down.
    Sint64 height = static_cast<Sint32>(littleEndian32(header + 22));
    return sizeAcceptable(static_cast<Sint32>(littleEndian32(header + 18)), height < 0 ? -height : height);
}

// Reads a stream a buffer at a time: a JPEG's compressed data has to be
// walked byte by byte to find the markers after it.
class ByteReader {
public:
    explicit ByteReader(SDL_RWops* in) : in(in) {}
    bool next(Uint8& byte)
    {
        if (at == filled) {
            filled = SDL_RWread(in, buffer, 1, sizeof(buffer));
            at = 0;
            if (filled <= 0) {
                filled = 0;
                return false;
            }
        }
        byte = buffer[at++];
        return true;
    }
    bool skip(Uint32 count)
    {
        Uint8 byte;
        for (; count > 0 && at < filled; count--) at++;
        if (count == 0) return true;
        // The rest lies beyond the buffer: seek to its last byte and read it,
        // which fails when the file ends first.
        if (count > 1 && SDL_RWseek(in, static_cast<int>(count - 1), RW_SEEK_CUR) < 0) return false;
        at = filled = 0;
        return next(byte);
    }

private:
    SDL_RWops* in;
    Uint8 buffer[4096];
    int filled = 0;
    int at = 0;
};

// JPEG markers (the byte after 0xff).
const Uint8 JPEG_SOI = 0xd8, JPEG_EOI = 0xd9, JPEG_SOS = 0xda, JPEG_RST0 = 0xd0, JPEG_RST7 = 0xd7, JPEG_TEM = 0x01;

// Frames the image library's JPEG reader decodes: baseline, extended and
// progressive, with Huffman coding.
bool jpegFrameMarker(Uint8 marker) { return marker == 0xc0 || marker == 0xc1 || marker == 0xc2; }
// The other start-of-frame markers (lossless, hierarchical, arithmetic);
// 0xc4, 0xc8 and 0xcc are tables and reserved, not frames.
bool otherFrameMarker(Uint8 marker)
{
    return marker >= 0xc3 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// One frame of a size within the limits, at most MAX_JPEG_SCANS scans, and
// every segment whole up to the end-of-picture marker: given a cut-off file
// the decoder makes up the missing data and shows a broken picture.
bool jpegWhole(SDL_RWops* in)
{
    ByteReader reader(in);
    Uint8 byte = 0;
    if (!reader.next(byte) || byte != 0xff || !reader.next(byte) || byte != JPEG_SOI) return false;
    bool frame = false;
    int scans = 0;
    // The marker found at the end of a scan's compressed data, if any.
    int pending = -1;
    for (;;) {
        Uint8 marker = 0;
        if (pending >= 0) {
            marker = static_cast<Uint8>(pending);
            pending = -1;
        } else {
            if (!reader.next(byte) || byte != 0xff) return false;
            // Any number of fill bytes may come before a marker.
            do {
                if (!reader.next(marker)) return false;
            } while (marker == 0xff);
        }
        if (marker == JPEG_EOI) return frame && scans > 0;
        if (marker == JPEG_TEM || (marker >= JPEG_RST0 && marker <= JPEG_RST7)) continue;
        if (marker == JPEG_SOI || otherFrameMarker(marker)) return false;

        Uint8 length[2];
        if (!reader.next(length[0]) || !reader.next(length[1])) return false;
        Uint32 remaining = bigEndian16(length);
        if (remaining < 2) return false;
        remaining -= 2;
        if (jpegFrameMarker(marker)) {
            // Precision, height, width: a height of 0 (given later, in a DNL
            // segment) is refused with the other sizes.
            Uint8 size[5];
            if (frame || remaining < sizeof(size)) return false;
            for (Uint8& b : size)
                if (!reader.next(b)) return false;
            if (!sizeAcceptable(bigEndian16(size + 3), bigEndian16(size + 1))) return false;
            frame = true;
            remaining -= sizeof(size);
        }
        if (!reader.skip(remaining)) return false;
        if (marker != JPEG_SOS) continue;

        if (!frame || ++scans > MAX_JPEG_SCANS) return false;
        // Compressed data up to the next marker: a 0xff in the data is
        // followed by 0, and restart markers lie within it.
        for (bool afterFf = false;;) {
            if (!reader.next(byte)) return false;
            if (afterFf && byte != 0 && byte != 0xff && (byte < JPEG_RST0 || byte > JPEG_RST7)) {
                pending = byte;
                break;
            }
            afterFf = byte == 0xff;
        }
    }
}

bool jpegAcceptable(SDL_RWops* in)
{
    int start = SDL_RWtell(in);
    bool acceptable = jpegWhole(in);
    SDL_RWseek(in, start, RW_SEEK_SET);
    return acceptable;
}
}

PictureFormat checkPicture(SDL_RWops* in)
{
    if (IMG_isPNG(in)) return pngAcceptable(in) ? PICTURE_PNG : PICTURE_REFUSED;
    if (IMG_isBMP(in)) return bmpAcceptable(in) ? PICTURE_BMP : PICTURE_REFUSED;
    // The image library's own test for a JPEG walks the whole file, seeking
    // back at every byte of its compressed data.
    Uint8 magic[3];
    if (peek(in, magic, sizeof(magic)) && magic[0] == 0xff && magic[1] == JPEG_SOI && magic[2] == 0xff)
        return jpegAcceptable(in) ? PICTURE_JPEG : PICTURE_REFUSED;
    return PICTURE_REFUSED;
}
