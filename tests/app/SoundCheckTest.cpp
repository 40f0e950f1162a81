/*
 * Builds small sound files byte by byte and checks which of them checkSound() takes for a wave or
 * an Ogg stream and which it refuses, giving a reason. The helpers nest: put16() and put32() write
 * the numbers, format() makes the body of a format chunk, chunk() puts a name and length before a
 * body, and riff() wraps the finished chunks. A second test checks that the stream's position is
 * kept and that files on disk are judged by name.
 */
#include "app/SoundCheck.hpp"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "TestSupport.hpp"

namespace {

// RIFF numbers are stored low byte first: 22050, which is 0x5622, goes out as 0x22 and then 0x56.
// Bits above the sixteenth are dropped.
void put16(std::string& s, uint32_t v)
{
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string& s, uint32_t v)
{
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

std::string chunk(const char* id, const std::string& body)
{
    // Takes exactly four characters, so the id needs that many; "fmt " carries its trailing space
    // for this reason.
    std::string c(id, 4);
    put32(c, static_cast<uint32_t>(body.size()));
    // An odd body gets a zero byte that the length leaves out: "abc" is given as 3 but takes 4, so
    // the next chunk starts at an even offset.
    return c + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string format(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits)
{
    std::string f;
    put16(f, tag);
    put16(f, channels);
    put32(f, rate);
    // Bytes per second, then bytes per frame: 16-bit mono at 22050 gives 44100 and 2.
    put32(f, rate * channels * bits / 8);
    put16(f, channels * bits / 8);
    put16(f, bits);
    return f;
}

std::string riff(const std::string& chunks)
{
    std::string r = "RIFF";
    // The length counts "WAVE" and the chunks, but not the eight bytes of "RIFF" and the length
    // itself.
    put32(r, static_cast<uint32_t>(4 + chunks.size()));
    return r + "WAVE" + chunks;
}

const std::string SAMPLES(400, '\x10');

std::string goodWave() { return riff(chunk("fmt ", format(1, 1, 22050, 16)) + chunk("data", SAMPLES)); }

// A data chunk whose header gives `length` over samples of SAMPLES' size.
std::string waveWithDataLength(uint32_t length)
{
    // Put together by hand because chunk() would write the true length. The RIFF length still fits
    // the bytes, so only the data length is false.
    std::string data = "data";
    put32(data, length);
    return riff(chunk("fmt ", format(1, 1, 22050, 16)) + data + SAMPLES);
}

// One Ogg page of `body` bytes (in segments of 255) starting a Vorbis stream.
std::string oggPage(const std::string& body)
{
    std::string page = "OggS";
    page += '\0';
    page += '\x02';
    // These bytes, the page's checksum among them, stay zero.
    page += std::string(20, '\0');
    // The last segment must be shorter than 255 to end the packet: 600 bytes give 255, 255 and 90,
    // and exactly 255 give 255 and 0.
    size_t segments = body.size() / 255 + 1;
    page += static_cast<char>(segments);
    for (size_t i = 0; i + 1 < segments; i++) page += '\xff';
    page += static_cast<char>(body.size() % 255);
    return page + body;
}

// The lengths are given because the text holds zero bytes; together they make the 30 bytes of a
// Vorbis identification header.
const std::string VORBIS_HEADER = std::string("\x01vorbis", 7) + std::string(23, '\0');

SoundFormat check(const std::string& bytes, const char** reason)
{
    // The stream reads the string's own memory, so bytes must outlive it.
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // No stream at all for no bytes: refused all the same.
    SoundFormat format = checkSound(in, reason);
    if (in) SDL_RWclose(in);
    return format;
}

}  // namespace

class SoundCheckTest : public TempDirTest {};

// The mixer's readers trust every length a header gives: a data length of
// 0xFFFFFFFF ended the game with a double free inside the mixer's loader, a
// float32 effect ended it at the first shot.
TEST_F(SoundCheckTest, OnlyWholeWavesOfIntegerSamplesAndWholeOggStreamsReachTheMixer)
{
    std::string riffTooLong = goodWave();
    riffTooLong[4] = '\x7f';
    // The chunk gives its length truthfully as 10, so the fault is the missing fields and not a
    // false length.
    std::string cutFormat = riff(chunk("fmt ", format(1, 1, 22050, 16).substr(0, 10)) + chunk("data", SAMPLES));
    struct Case {
        const char* what;
        std::string bytes;
        SoundFormat expected;
    };
    // A good wave has 12 bytes of RIFF header and 8 of chunk header before the format, so a cut at
    // 30 leaves 10 of the 16 format bytes. The first Ogg page takes 58 bytes, so a cut at 300
    // falls inside the second.
    const Case cases[] = {
        {"whole 16-bit mono", goodWave(), SOUND_WAV},
        {"8-bit stereo", riff(chunk("fmt ", format(1, 2, 44100, 8)) + chunk("data", SAMPLES)), SOUND_WAV},
        {"a chunk the mixer skips before the data", riff(chunk("fmt ", format(1, 1, 22050, 16)) + chunk("LIST", "abc") +
                                                        chunk("data", SAMPLES)), SOUND_WAV},
        {"data length 0xFFFFFFFF", waveWithDataLength(0xFFFFFFFFu), SOUND_REFUSED},
        {"data length one past the file", waveWithDataLength(static_cast<uint32_t>(SAMPLES.size()) + 1), SOUND_REFUSED},
        {"data length 0", waveWithDataLength(0), SOUND_REFUSED},
        {"cut inside the data", goodWave().substr(0, goodWave().size() - 10), SOUND_REFUSED},
        {"cut inside the format", goodWave().substr(0, 30), SOUND_REFUSED},
        {"cut inside the RIFF header", goodWave().substr(0, 10), SOUND_REFUSED},
        {"RIFF length past the file", riffTooLong, SOUND_REFUSED},
        {"format chunk too short", cutFormat, SOUND_REFUSED},
        {"float32 samples", riff(chunk("fmt ", format(3, 1, 22050, 32)) + chunk("data", SAMPLES)), SOUND_REFUSED},
        {"24-bit samples", riff(chunk("fmt ", format(1, 1, 22050, 24)) + chunk("data", SAMPLES)), SOUND_REFUSED},
        {"ADPCM", riff(chunk("fmt ", format(2, 1, 22050, 4)) + chunk("data", SAMPLES)), SOUND_REFUSED},
        {"no channels", riff(chunk("fmt ", format(1, 0, 22050, 16)) + chunk("data", SAMPLES)), SOUND_REFUSED},
        {"sample rate 0", riff(chunk("fmt ", format(1, 1, 0, 16)) + chunk("data", SAMPLES)), SOUND_REFUSED},
        {"data before format", riff(chunk("data", SAMPLES) + chunk("fmt ", format(1, 1, 22050, 16))), SOUND_REFUSED},
        {"two formats", riff(chunk("fmt ", format(1, 1, 22050, 16)) + chunk("fmt ", format(1, 1, 22050, 16)) +
                             chunk("data", SAMPLES)), SOUND_REFUSED},
        {"no data", riff(chunk("fmt ", format(1, 1, 22050, 16))), SOUND_REFUSED},
        {"whole Ogg Vorbis pages", oggPage(VORBIS_HEADER) + oggPage(std::string(600, 'v')), SOUND_OGG},
        {"an Ogg page cut off", (oggPage(VORBIS_HEADER) + oggPage(std::string(600, 'v'))).substr(0, 300), SOUND_REFUSED},
        {"an Ogg header cut off", oggPage(VORBIS_HEADER) + "OggS", SOUND_REFUSED},
        {"Ogg but not Vorbis", oggPage(std::string("\x7f" "FLAC", 5) + std::string(30, '\0')), SOUND_REFUSED},
        {"MIDI", std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14), SOUND_REFUSED},
        {"empty", "", SOUND_REFUSED},
    };
    for (const Case& c : cases) {
        // Starts as null so that the check below proves it was set, for accepted sounds as well as
        // refused ones.
        const char* reason = nullptr;
        EXPECT_EQ(check(c.bytes, &reason), c.expected) << c.what;
        ASSERT_NE(reason, nullptr);
        if (c.expected == SOUND_REFUSED) {
            EXPECT_STRNE(reason, "") << c.what;
        }
    }
}

TEST_F(SoundCheckTest, TheStreamStaysWhereItWasAndFilesAreLookedAtFirst)
{
    // Two stray bytes put the wave at offset 2, so it is recognised only if the check starts from
    // the stream's position and not from its beginning.
    std::string bytes = "xx" + goodWave();
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_RWseek(in, 2, RW_SEEK_SET);
    EXPECT_EQ(checkSound(in), SOUND_WAV);
    // A loader can then read the sound from the same stream without seeking back.
    EXPECT_EQ(SDL_RWtell(in), 2);
    SDL_RWclose(in);

    writeFile("good.wav", goodWave());
    EXPECT_EQ(checkSoundFile("good.wav"), SOUND_WAV);
    const char* reason = nullptr;
    EXPECT_EQ(checkSoundFile("absent.wav", &reason), SOUND_REFUSED);
    EXPECT_STREQ(reason, "it is not a file that can be read");
    EXPECT_EQ(checkSoundFile(".", &reason), SOUND_REFUSED) << "a directory";
    EXPECT_EQ(checkSoundFile(sourcePath("data/themes/default/fire.wav").c_str()), SOUND_WAV);
    EXPECT_EQ(checkSoundFile(sourcePath("data/themes/default/meadow.ogg").c_str()), SOUND_OGG);
    EXPECT_EQ(checkSoundFile(sourcePath("data/snd/mainmenu.ogg").c_str()), SOUND_OGG);
}
