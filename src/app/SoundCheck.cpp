/*
 * Decides from headers and lengths alone whether a sound may go to the decoder; no sample is
 * decoded here. checkSoundFile tests the size on disk, opens the file and hands the stream to
 * checkSound, which reads the first 12 bytes and picks the WAVE or the Ogg walk. Both walks jump
 * from header to header by absolute position and test each length against the end before moving
 * on. Every refusal yields SOUND_REFUSED, with a text for the caller that asked for one.
 */
#include "app/SoundCheck.hpp"

#include <cstring>

#include "app/DataFiles.hpp"


namespace {
const Uint16 WAVE_PCM = 1;
// Only these 16 bytes of a format chunk are read; a longer chunk is accepted and its extra bytes
// are skipped.
const Uint32 MIN_FORMAT_LENGTH = 16;
const Uint32 MIN_RATE = 1000;
const Uint32 MAX_RATE = 192000;
const Uint32 RIFF_HEADER = 12;
const Uint32 CHUNK_HEADER = 8;
const Uint32 OGG_PAGE_HEADER = 27;
// An Ogg page holds at most 255 segments of 255 bytes.
const Uint32 MAX_OGG_SEGMENTS = 255;

// Put together byte by byte, so neither the processor's byte order nor the alignment of p matters.
Uint32 littleEndian16(const Uint8* p) { return (Uint32(p[1]) << 8) | p[0]; }
Uint32 littleEndian32(const Uint8* p) { return (Uint32(p[3]) << 24) | (Uint32(p[2]) << 16) | (Uint32(p[1]) << 8) | p[0]; }

// True only when all the bytes arrived, so a short read counts as a failure. A size of 0 succeeds,
// which an Ogg page without segments relies on.
bool readAt(SDL_RWops* in, Sint64 at, Uint8* out, int size)
{
    return SDL_RWseek(in, static_cast<int>(at), RW_SEEK_SET) >= 0 && SDL_RWread(in, out, 1, size) == size;
}

// The texts are string literals: they outlive the call and are not to be freed.
SoundFormat refused(const char** reason, const char* why)
{
    if (reason) *reason = why;
    return SOUND_REFUSED;
}

// Every chunk lies within the RIFF chunk and the file; one "fmt " of integer
// samples the mixer converts comes before a "data" chunk that is not empty.
SoundFormat checkWave(SDL_RWops* in, Sint64 start, Sint64 end, const char** reason)
{
    Uint8 header[RIFF_HEADER];
    if (!readAt(in, start, header, sizeof(header))) return refused(reason, "cut off in its header");
    // The stored length leaves out the 8 bytes before it: 136 means a chunk of 144 bytes. The sum
    // is 64-bit, so a length of 0xFFFFFFFF cannot wrap round to a small end.
    Sint64 riffEnd = start + CHUNK_HEADER + static_cast<Sint64>(littleEndian32(header + 4));
    if (riffEnd > end) return refused(reason, "its RIFF length goes past the end of the file");
    bool haveFormat = false;
    // Ends when fewer than 8 bytes are left, too few for another chunk header.
    for (Sint64 at = start + RIFF_HEADER; at + CHUNK_HEADER <= riffEnd;) {
        Uint8 chunk[CHUNK_HEADER];
        if (!readAt(in, at, chunk, sizeof(chunk))) return refused(reason, "a chunk is cut off");
        Sint64 length = static_cast<Sint64>(littleEndian32(chunk + 4));
        Sint64 dataStart = at + CHUNK_HEADER;
        if (dataStart + length > riffEnd) return refused(reason, "a chunk goes past the end of the file");
        if (memcmp(chunk, "fmt ", 4) == 0) {
            Uint8 format[MIN_FORMAT_LENGTH];
            if (haveFormat) return refused(reason, "two format chunks");
            if (length < MIN_FORMAT_LENGTH || !readAt(in, dataStart, format, sizeof(format)))
                return refused(reason, "its format chunk is too short");
            Uint32 tag = littleEndian16(format);
            Uint32 channels = littleEndian16(format + 2);
            Uint32 rate = littleEndian32(format + 4);
            Uint32 blockAlign = littleEndian16(format + 12);
            Uint32 bits = littleEndian16(format + 14);
            if (tag != WAVE_PCM || (bits != 8 && bits != 16))
                return refused(reason, "its samples are not 8- or 16-bit integers");
            if (channels < 1 || channels > 2) return refused(reason, "not one or two channels");
            if (rate < MIN_RATE || rate > MAX_RATE) return refused(reason, "its sample rate is out of range");
            // A block is one sample for each channel: 16-bit stereo needs 2 * 16 / 8 = 4 bytes.
            if (blockAlign != channels * bits / 8) return refused(reason, "its block size does not fit its samples");
            haveFormat = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return refused(reason, "its data comes before its format");
            if (length == 0) return refused(reason, "it holds no samples");
            return SOUND_WAV;
        }
        // Chunks are padded to an even length; the last pad byte may be missing.
        at = dataStart + length + (length & 1);
    }
    return refused(reason, haveFormat ? "it has no data chunk" : "it has no format chunk");
}

// Every page's header and segments lie within the file, and the first page
// begins a Vorbis stream.
SoundFormat checkOgg(SDL_RWops* in, Sint64 start, Sint64 end, const char** reason)
{
    bool first = true;
    for (Sint64 at = start; at < end;) {
        Uint8 page[OGG_PAGE_HEADER];
        if (at + OGG_PAGE_HEADER > end || !readAt(in, at, page, sizeof(page)))
            return refused(reason, "an Ogg page is cut off");
        if (memcmp(page, "OggS", 4) != 0 || page[4] != 0) return refused(reason, "not an Ogg page");
        // One byte, so at most 255: the table below always has room.
        Uint32 segments = page[26];
        Uint8 table[MAX_OGG_SEGMENTS];
        if (!readAt(in, at + OGG_PAGE_HEADER, table, static_cast<int>(segments)))
            return refused(reason, "an Ogg page is cut off");
        Sint64 body = 0;
        // The page's body is as long as its segment lengths together: 255, 255 and 10 make 520
        // bytes.
        for (Uint32 i = 0; i < segments; i++) body += table[i];
        Sint64 bodyStart = at + OGG_PAGE_HEADER + segments;
        if (bodyStart + body > end) return refused(reason, "an Ogg page goes past the end of the file");
        // Only the first page must carry the identification: the byte 1, then "vorbis".
        if (first) {
            Uint8 identification[7];
            if (body < 7 || !readAt(in, bodyStart, identification, sizeof(identification)) ||
                memcmp(identification, "\x01vorbis", 7) != 0)
                return refused(reason, "not a Vorbis stream");
            first = false;
        }
        // Moves on by at least the 27 header bytes, so the loop ends even when pages are empty.
        // Stray bytes after the last page are read as a page and refused.
        at = bodyStart + body;
    }
    return SOUND_OGG;
}
}

SoundFormat checkSound(SDL_RWops* in, const char** reason)
{
    // Cleared first, so an accepted sound leaves an empty text, not one from an earlier call.
    if (reason) *reason = "";
    if (!in) return refused(reason, "it cannot be opened");
    int start = SDL_RWtell(in);
    Sint64 end = SDL_RWseek(in, 0, RW_SEEK_END);
    SoundFormat format;
    Uint8 magic[RIFF_HEADER];
    // The size counts from the stream's position, not from the beginning of the file.
    if (start < 0 || end < 0 || end - start > MAX_SOUND_FILE_BYTES) format = refused(reason, "it is too large");
    else if (!readAt(in, start, magic, sizeof(magic))) format = refused(reason, "it is too short");
    else if (memcmp(magic, "RIFF", 4) == 0 && memcmp(magic + 8, "WAVE", 4) == 0) format = checkWave(in, start, end, reason);
    else if (memcmp(magic, "OggS", 4) == 0) format = checkOgg(in, start, end, reason);
    else format = refused(reason, "neither a WAVE nor an Ogg Vorbis file");
    // The walks leave the stream wherever they last read, so it is put back after a refusal too.
    SDL_RWseek(in, start, RW_SEEK_SET);
    return format;
}

SoundFormat checkSoundFile(const char* file, const char** reason)
{
    // Both size tests come before the file is opened.
    long long size = regularFileSize(file);
    if (size < 0) {
        if (reason) *reason = "it is not a file that can be read";
        return SOUND_REFUSED;
    }
    if (size > MAX_SOUND_FILE_BYTES) {
        if (reason) *reason = "it is too large";
        return SOUND_REFUSED;
    }
    SDL_RWops* in = SDL_RWFromFile(file, "rb");
    // A failed open gives null, which checkSound refuses with its own reason; only the close needs
    // a test.
    SoundFormat format = checkSound(in, reason);
    if (in) SDL_RWclose(in);
    return format;
}
